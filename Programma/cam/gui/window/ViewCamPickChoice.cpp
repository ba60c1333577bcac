// Several elements under a click: the pick dialog lists them and the one
// under its cursor blinks in the view until one is chosen.
#include "cam/gui/window/ViewCam.h"

#include "core/MessageService.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>

int32_t CViewCam::ChoosePickCandidate(std::vector<uint32_t> ids, std::vector<uint32_t> kinds)
{
    // The stock block is never picked.
    if (const auto stock = std::find(ids.begin(), ids.end(), 1u); stock != ids.end()) {
        const auto at = stock - ids.begin();
        ids.erase(stock);
        if (size_t(at) < kinds.size())
            kinds.erase(kinds.begin() + at);
    }
    FinishSelection();
    if (ids.empty())
        return 0;
    if (ids.size() == 1)
        return int32_t(ids.front());
    CSelectObjectDlg chooser(this, this);
    chooser.ids.assign(ids.begin(), ids.end());
    chooser.kinds.assign(kinds.begin(), kinds.end());
    // No cross-hair or cursor tips while the dialog is up.
    g_nOverlaySwitch = 0;
    const int answer = RunDialog(chooser);
    g_nOverlaySwitch = 1;
    viewport()->repaint();
    if (answer != IDOK || chooser.chosen < 0 || size_t(chooser.chosen) >= ids.size())
        return -1;
    return int32_t(ids[size_t(chooser.chosen)]);
}

void CViewCam::RedrawCandidates()
{
    viewport()->repaint();
}
