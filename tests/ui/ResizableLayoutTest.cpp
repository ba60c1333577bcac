/*
 * Checks that controls anchored by percentages follow a window as it grows and return when it
 * shrinks, that a dialog stops at its designed size, and that callback controls are placed after
 * anchored ones. A single table feeds both the dialog under test and the expectations, so a
 * control and its table row share one index. The callback test runs a layout over a plain widget
 * instead, and therefore has to ask for repositioning itself. The last test follows the size grip
 * through maximising and a change of layout direction.
 */
#include "ui/ResizableLayout.h"
#include "ui/ControlId.h"
#include "ui/ResizableDialog.h"

#include <QLineEdit>
#include <QSizeGrip>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first anchor sets what share of the growth the left and top edges take, the second does the
// same for the right and bottom edges. With AnchorNone as the second, the control moves but keeps
// its size.
struct AnchorCase {
    const char* name;
    CAnchor topLeft;
    CAnchor bottomRight;
    QRect designed;
    QRect afterGrowth; // after growing 400 x 300 by 7 x 10
};

// In "right column" the left edge takes all 7 pixels of width growth (320 to 327) and so does the
// right, leaving the width at 60, while only the bottom edge takes the 10, so the height goes from
// 200 to 210.
const AnchorCase kAnchorCases[] = {
    {"stays", AnchorTopLeft, AnchorTopLeft, QRect(10, 10, 50, 20), QRect(10, 10, 50, 20)},
    {"stretches", AnchorTopLeft, AnchorBottomRight, QRect(10, 40, 100, 50), QRect(10, 40, 107, 60)},
    // growth 7 moves by 3 (truncated), growth 10 by 5
    {"stays centred", AnchorMiddleCenter, AnchorNone, QRect(150, 120, 40, 20), QRect(153, 125, 40, 20)},
    {"follows the corner", AnchorBottomRight, AnchorNone, QRect(300, 250, 75, 23), QRect(307, 260, 75, 23)},
    {"right column", AnchorTopRight, AnchorBottomRight, QRect(320, 10, 60, 200), QRect(327, 10, 60, 210)},
    {"bottom row", AnchorBottomLeft, AnchorBottomRight, QRect(10, 280, 200, 2), QRect(10, 290, 207, 2)},
};

class AnchorDialog : public CResizableDialog
{
public:
    AnchorDialog() : CResizableDialog(500)
    {
        for (const AnchorCase& c : kAnchorCases)
            controls.push_back(CreateControl<QLineEdit>(this, 1000 + int(controls.size()), c.designed));
        // The expected rectangles in the table are worked out from this size, so the two must
        // change together.
        resize(400, 300);
    }
    std::vector<QWidget*> controls;

protected:
    bool OnInitDialog() override
    {
        CResizableDialog::OnInitDialog();
        // Index i pairs a control with its row because the constructor created the controls in
        // table order.
        for (size_t i = 0; i < controls.size(); ++i)
            AddAnchor(controls[i], kAnchorCases[i].topLeft, kAnchorCases[i].bottomRight);
        return true;
    }
};

// A layout over a plain widget whose callback entry places a control just
// below an anchored one.
class CallbackLayout : public CResizableLayout
{
public:
    explicit CallbackLayout(QWidget* window) : m_window(window) {}
    QWidget* follower = nullptr;
    QWidget* leader = nullptr;

protected:
    QWidget* GetLayoutWnd() const override { return m_window; }
    bool FillCallbackEntry(LayoutEntry& entry) override
    {
        if (entry.callbackId != 7)
            return false;
        // The geometry is read at the moment of the call, so the result is right only if the
        // leader has already been moved.
        const QRect lead = leader->geometry();
        entry.control = follower;
        // With both corners anchored to the top left, the margins below are plain window
        // coordinates.
        entry.topLeft = entry.bottomRight = AnchorTopLeft;
        // top() + height() is the first row below the leader; QRect::bottom() would be one less
        // and make the two overlap.
        entry.topLeftMargin = QPoint(lead.left(), lead.top() + lead.height());
        entry.bottomRightMargin = entry.topLeftMargin + QPoint(lead.width(), 10);
        return true;
    }

private:
    QWidget* m_window;
};

} // namespace

TEST(ResizableLayoutTest, AnchoredControlsFollowTheWindowByTheirPercentages)
{
    AnchorDialog dialog;
    dialog.show();
    dialog.resize(407, 310);
    for (size_t i = 0; i < dialog.controls.size(); ++i)
        EXPECT_EQ(dialog.controls[i]->geometry(), kAnchorCases[i].afterGrowth) << kAnchorCases[i].name;

    // Going back must give the exact designed rectangles: the half pixel truncated from a growth
    // of 7 may not pile up.
    dialog.resize(400, 300);
    for (size_t i = 0; i < dialog.controls.size(); ++i)
        EXPECT_EQ(dialog.controls[i]->geometry(), kAnchorCases[i].designed) << kAnchorCases[i].name;
}

TEST(ResizableLayoutTest, DialogNeverShrinksBelowItsDesignedSize)
{
    AnchorDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.GetMinTrackSize(), QSize(400, 300));
    dialog.resize(200, 100);
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    dialog.resize(900, 700);
    EXPECT_EQ(dialog.size(), QSize(900, 700));
}

TEST(ResizableLayoutTest, CallbacksRunAfterTheAnchoredControlsHaveMoved)
{
    QWidget window;
    window.resize(200, 100);
    auto* leader = new QWidget(&window);
    leader->setGeometry(10, 10, 50, 20);
    auto* follower = new QWidget(&window);
    CallbackLayout layout(&window);
    layout.leader = leader;
    layout.follower = follower;
    layout.AddLayoutCallback(7);
    // The 200 x 100 window is the reference for the leader's distance from the lower right corner.
    layout.AddAnchor(leader, AnchorBottomRight); // added later, still placed first
    ASSERT_EQ(layout.GetLayoutEntries().size(), 2u);
    EXPECT_EQ(layout.GetLayoutEntries()[0].control, leader);
    EXPECT_EQ(layout.GetLayoutEntries()[1].callbackId, 7u);

    window.resize(250, 140);
    // The plain QWidget does not tell the layout about its resize. The window grew by 50 x 40, so
    // the leader goes from (10, 10) to (60, 50), and the follower starts at 50 + 20 = 70.
    layout.RepositionControls();
    EXPECT_EQ(leader->geometry(), QRect(60, 50, 50, 20));
    EXPECT_EQ(follower->geometry(), QRect(60, 70, 50, 10));
}

TEST(ResizableLayoutTest, GripSitsInTheLowerCornerAndIsDisabledWhileMaximised)
{
    AnchorDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSizeGrip* grip = dialog.GetGrip();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->geometry().bottomRight(), dialog.rect().bottomRight());
    EXPECT_TRUE(grip->isEnabled());

    dialog.showMaximized();
    // The change of window state may arrive through the event loop, so it gets a moment to run
    // before the grip is read.
    QTest::qWait(10);
    ASSERT_TRUE(dialog.isMaximized());
    EXPECT_FALSE(grip->isEnabled());
    dialog.showNormal();
    QTest::qWait(10);
    EXPECT_TRUE(grip->isEnabled());
    EXPECT_EQ(grip->geometry().bottomRight(), dialog.rect().bottomRight());

    // Right-to-left layout mirrors the dialog, which puts the grip in the lower left corner.
    dialog.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(grip->geometry().bottomLeft(), dialog.rect().bottomLeft());
}
