// The CAM window: its three panes, what activation publishes and restores,
// the snap bar's place in the status bar, the stored splitter sizes.
#include "CamGuiFixture.h"

#include "drawing/styles/ColorTable.h"
#include "ui/StoredSplitterWnd.h"
#include "ui/bars/ControlStatusBar.h"

#include <QLabel>
#include <QTreeWidget>

// Opens CAM windows in the fixture's frame and checks what follows the active one: the
// program-wide tolerance and unit factor, the active palette, each view's cursor flag and the
// single snap bar. The two windows differ because the inches flag and TollUnits are set just
// before each Open, so a later switch shows whose values are in force. The second test closes a
// window and expects the next one to take over its tree column's width.
TEST_F(CamGui, TheActiveWindowPublishesItsProjectAndHostsTheSnapBar)
{
    auto* statusBar = new CControlStatusBar;
    statusBar->SetIndicators({0});
    frame.setStatusBar(statusBar);
    int made = 0;
    CChildFrameCam::SetSnapBarMaker([&](CViewCam&) {
        ++made;
        return new QLabel(QStringLiteral("snap bar"));
    });
    inches = true;
    g_Opzioni.TollUnits = 0.003;
    CChildFrameCam* inch = Open();
    inches = false;
    g_Opzioni.TollUnits = 0.04;
    CChildFrameCam* mm = Open();
    ASSERT_TRUE(inch && mm);
    EXPECT_EQ(frame.GetMdiArea()->activeSubWindow(), mm);
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.04);
    EXPECT_DOUBLE_EQ(ProgramContext().CurrentUnitFactor, 1.0);
    // The status bar starts with one indicator at index 0, so the snap bar's pane lands at index
    // 1.
    EXPECT_EQ(statusBar->CommandToIndex(CChildFrameCam::kSnapBarPaneId), 1);
    EXPECT_EQ(statusBar->GetControlCount(), 1);

    frame.GetMdiArea()->setActiveSubWindow(inch);
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.003);
    EXPECT_DOUBLE_EQ(ProgramContext().GeometricTolerance, 0.003);
    EXPECT_DOUBLE_EQ(ProgramContext().CurrentUnitFactor, 25.4);
    EXPECT_EQ(GetActivePalette(), &inch->GetDocument()->GetCamDrawing()->m_colors);
    EXPECT_EQ(inch->GetView()->m_bCursorSet, 1);
    EXPECT_EQ(mm->GetView()->m_bCursorSet, 0);
    // One snap bar, replaced at each activation.
    EXPECT_EQ(statusBar->GetCount(), 2);
    EXPECT_EQ(statusBar->GetControlCount(), 1);
    EXPECT_GE(made, 2);
    EXPECT_EQ(inch->GetView()->m_nDecimals, 3);
    EXPECT_DOUBLE_EQ(inch->GetView()->m_dBridgeLength, 0.2);
    EXPECT_EQ(mm->GetView()->m_nDecimals, 1);

    // With no active window the tolerance must be neither 0.003 nor 0.04, and the snap bar's pane
    // must go, leaving just the indicator.
    frame.GetMdiArea()->setActiveSubWindow(nullptr);
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.02);
    EXPECT_EQ(statusBar->GetCount(), 1);
}

TEST_F(CamGui, TheTreeColumnKeepsItsWidthAcrossWindows)
{
    CChildFrameCam* child = Open();
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child->GetTreePane(), nullptr);
    EXPECT_EQ(child->GetEditPanel()->GetOwnerView(), child->GetView());
    child->GetOuterSplitter()->setSizes({321, 700});
    // The width is read back, not taken as 321, because a splitter may adjust the requested sizes
    // to the space it has.
    const int width = child->GetOuterSplitter()->sizes().at(0);
    ASSERT_TRUE(child->close());
    CChildFrameCam* next = Open();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetOuterSplitter()->sizes().at(0), width);
}
