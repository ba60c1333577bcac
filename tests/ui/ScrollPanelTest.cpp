/*
 * Places a scroll panel over a placeholder control and checks its bars, step sizes and scroll
 * range as the content size changes. Most tests share a shown dialog and first fit the panel to
 * the 200 x 150 placeholder, which fixes the numbers they expect. Each call that sets the content
 * size recomputes the bars and pulls the scroll position back into range.
 */
#include "ui/ScrollPanel.h"
#include "ui/ControlId.h"
#include "ui/ScrollBarMetrics.h"

#include <QFrame>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The dialog is the parent of both the placeholder and the panel, so they are destroyed with it.
// It is shown at once because isVisible() is false for the children of a hidden window, and
// HasBars relies on it.
struct PanelScope {
    PanelScope()
    {
        dialog.resize(400, 300);
        placeholder = CreateControl<QFrame>(&dialog, 1200, QRect(20, 30, 200, 150));
        panel = new CScrollPanel(&dialog);
        dialog.show();
    }
    bool HasBars() const
    {
        return panel->horizontalScrollBar()->isVisible() || panel->verticalScrollBar()->isVisible();
    }
    QWidget dialog;
    QFrame* placeholder;
    CScrollPanel* panel;
};

} // namespace

TEST(ScrollPanelTest, FitsOntoItsPlaceholderWithContentThatNeedsNoBars)
{
    PanelScope s;
    const QRect before = s.panel->geometry();
    // With an id that matches no control, the call fails and leaves the panel where it was.
    EXPECT_FALSE(s.panel->FitToPlaceholder(4242));
    EXPECT_EQ(s.panel->geometry(), before);
    // Without a parent there is nowhere to look for the placeholder.
    CScrollPanel orphan;
    EXPECT_FALSE(orphan.FitToPlaceholder(1200));

    ASSERT_TRUE(s.panel->FitToPlaceholder(1200));
    EXPECT_EQ(s.panel->geometry(), QRect(20, 30, 200, 150));
    // The starting content leaves room for a bar on each axis, so it fits and neither bar shows.
    EXPECT_EQ(s.panel->GetTotalSize(), QSize(200 - GetVScrollBarWidth(), 150 - GetHScrollBarHeight()));
    EXPECT_FALSE(s.HasBars());
    EXPECT_EQ(s.panel->GetScrollPosition(), QPoint(0, 0));
}

TEST(ScrollPanelTest, DefaultPageIsATenthAndLineATenthOfThePage)
{
    CScrollPanel panel;
    panel.SetScrollSizes(1000, 500);
    // The default page is 1000 / 10 by 500 / 10, and the default line a tenth of that again.
    EXPECT_EQ(panel.GetPageSize(), QSize(100, 50));
    EXPECT_EQ(panel.GetLineSize(), QSize(10, 5));
    panel.SetScrollSizes(1000, 500, QSize(30, 0), QSize(0, 2));
    EXPECT_EQ(panel.GetPageSize(), QSize(30, 50));
    EXPECT_EQ(panel.GetLineSize(), QSize(3, 2));
}

TEST(ScrollPanelTest, BarsAppearAsTheContentOutgrowsThePanel)
{
    PanelScope s;
    ASSERT_TRUE(s.panel->FitToPlaceholder(1200));
    QScrollBar* h = s.panel->horizontalScrollBar();
    QScrollBar* v = s.panel->verticalScrollBar();
    const int bar = GetVScrollBarWidth();

    s.panel->SetScrollSizes(500, 100);
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(h->maximum(), 500 - 200);

    // The horizontal bar takes enough height that the content needs the vertical one too.
    s.panel->SetScrollSizes(500, 150 - bar / 2);
    // With bars of 16 pixels the content is 142 high: it fits the bare 150 but not the 134 left
    // above the horizontal bar. The vertical bar then narrows the view to 184, which makes the
    // horizontal maximum 316.
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(h->maximum(), 500 - (200 - bar));
}

TEST(ScrollPanelTest, ShrinkingTheContentPullsThePositionBackToTheLimit)
{
    PanelScope s;
    ASSERT_TRUE(s.panel->FitToPlaceholder(1200));
    s.panel->SetScrollSizes(1000, 2000);
    // A position far past the end stops at the maximum of each bar.
    s.panel->ScrollToPosition(QPoint(100000, 100000));
    const QPoint end = s.panel->GetScrollPosition();
    EXPECT_EQ(end,
              QPoint(s.panel->horizontalScrollBar()->maximum(), s.panel->verticalScrollBar()->maximum()));
    EXPECT_GT(end.x(), 0);

    s.panel->SetScrollSizes(600, 400);
    EXPECT_EQ(s.panel->GetScrollPosition(),
              QPoint(s.panel->horizontalScrollBar()->maximum(), s.panel->verticalScrollBar()->maximum()));
    EXPECT_LT(s.panel->GetScrollPosition().y(), end.y());

    // Content smaller than the panel leaves nothing to scroll, so the position must return to the
    // origin along with the bars going away.
    s.panel->SetScrollSizes(100, 100);
    EXPECT_EQ(s.panel->GetScrollPosition(), QPoint(0, 0));
    EXPECT_FALSE(s.HasBars());
}

TEST(ScrollPanelTest, LargeContentScrollsBeyond16Bits)
{
    PanelScope s;
    ASSERT_TRUE(s.panel->FitToPlaceholder(1200));
    s.panel->SetScrollSizes(100, 200000);
    // 150000 is more than a 16-bit number can hold (65535 at most), so a position cut to 16 bits
    // would show here.
    s.panel->ScrollToPosition(QPoint(0, 150000));
    EXPECT_EQ(s.panel->GetScrollPosition(), QPoint(0, 150000));
}

TEST(ScrollPanelTest, PageStepsUseThePanelsPageSizeAndTheWheelDoesNothing)
{
    PanelScope s;
    ASSERT_TRUE(s.panel->FitToPlaceholder(1200));
    s.panel->SetScrollSizes(100, 3000, QSize(0, 70));
    QScrollBar* v = s.panel->verticalScrollBar();
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(s.panel->GetScrollPosition(), QPoint(0, 70));
    // No line size was given, so it is a tenth of the page: 70 / 10 = 7, and 70 + 7 = 77.
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.panel->GetScrollPosition(), QPoint(0, 77));

    // The wheel is tried over the content and over the bar itself, since either could scroll. A
    // delta of -120 is one notch downwards.
    for (QWidget* target : {static_cast<QWidget*>(s.panel->viewport()), static_cast<QWidget*>(v)}) {
        const QPointF at(5, 5);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so the position can be checked without running the
        // event loop.
        QApplication::sendEvent(target, &wheel);
    }
    EXPECT_EQ(s.panel->GetScrollPosition(), QPoint(0, 77));
}
