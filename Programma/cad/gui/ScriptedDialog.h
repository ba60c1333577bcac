#pragma once

#include <functional>

// Runs a dialog modally, or, when a runner is set (tests), initialises it
// and lets the runner end it with accept() or reject(). The dialog's result.
template <class Dialog> int RunModalOrScripted(Dialog& dialog, const std::function<void(Dialog&)>& runner)
{
    if (!runner)
        return dialog.DoModal();
    dialog.InitDialog();
    runner(dialog);
    return dialog.result();
}
