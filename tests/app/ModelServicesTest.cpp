/*
 * Checks that a CModelServices object gives model code a visible progress window and a wait
 * cursor. Both are bound to a scope: they appear when the scope object is built and must be gone
 * after its block.
 */
#include "app/ModelServices.h"
#include "core/ProgressService.h"
#include "core/WaitCursor.h"
#include "ui/WorkingDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The progress scope does not hand out its window, so it is searched for among the top-level
// widgets. Null means that none is visible.
CWorkingDlg* OpenWorkingDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<CWorkingDlg*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST(ModelServices, ProgressShowsTheWorkingWindowWithItsCaption)
{
    CModelServices services;
    {
        CProgressScope progress(true, 62876, 100, true);
        CWorkingDlg* dialog = OpenWorkingDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Loading in progress...");
        progress.Step(50, 100);
        EXPECT_FALSE(progress.IsCancelled());
        // The STOP button cancels the running work.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // Every button that can be pressed is clicked, so the test does not depend on a
            // caption.
            if (button->isVisible() && button->isEnabled())
                button->click();
        }
        EXPECT_TRUE(progress.IsCancelled());
    }
    EXPECT_EQ(OpenWorkingDialog(), nullptr);
}

TEST(ModelServices, WaitCursorOverridesTheCursor)
{
    CModelServices services;
    {
        CWaitCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
