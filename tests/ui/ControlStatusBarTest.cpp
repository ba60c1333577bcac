/*
 * Checks a status bar whose panes can be inserted and removed at run time and can hold widgets.
 * Panes are addressed by index for their data but by id for removal and for attaching controls, so
 * a control stays with its pane when indexes shift. The tests cover what a pane keeps when others
 * come and go, which controls are deleted with it, and how controls follow its rectangle and
 * disabled style.
 */
#include "ui/bars/ControlStatusBar.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

constexpr unsigned kPaneA = 40001;
constexpr unsigned kPaneB = 40002;

// Each test starts with a single pane of id 0 in a visible frame. The frame owns the bar once
// setStatusBar has it, so m_bar is never deleted here.
class ControlStatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bar = new CControlStatusBar;
        m_frame.setStatusBar(m_bar);
        m_bar->SetIndicators({0});
        m_frame.resize(800, 600);
        m_frame.show();
    }

    std::vector<unsigned> Ids() const
    {
        std::vector<unsigned> ids;
        for (int i = 0; i < m_bar->GetCount(); ++i)
            ids.push_back(m_bar->GetItemID(i));
        return ids;
    }

    QMainWindow m_frame;
    CControlStatusBar* m_bar = nullptr;
};

TEST_F(ControlStatusBarTest, InsertAndRemoveKeepTheOtherPanes)
{
    ASSERT_TRUE(m_bar->InsertPane(kPaneA, 1)); // at the count: appended
    CStatusPaneInfo info;
    info.id = kPaneA;
    info.width = 120;
    info.style = SBPS_POPOUT;
    info.text = QStringLiteral("A text");
    ASSERT_TRUE(m_bar->SetPaneInfoEx(1, info));
    m_bar->SetPaneText(0, QStringLiteral("message"));

    // Pane A moves from index 1 to 2 and must bring its width, style and text along; the new pane
    // starts with width 0 and no text.
    ASSERT_TRUE(m_bar->InsertPane(kPaneB, 1)); // between the two
    EXPECT_EQ(Ids(), (std::vector<unsigned>{0, kPaneB, kPaneA}));
    CStatusPaneInfo got;
    ASSERT_TRUE(m_bar->GetPaneInfoEx(2, got));
    EXPECT_EQ(got.width, 120);
    EXPECT_EQ(got.style, unsigned(SBPS_POPOUT));
    EXPECT_EQ(got.text, QStringLiteral("A text"));
    ASSERT_TRUE(m_bar->GetPaneInfoEx(1, got));
    EXPECT_EQ(got.width, 0);
    EXPECT_TRUE(got.text.isEmpty());
    EXPECT_EQ(m_bar->GetPaneText(0), QStringLiteral("message"));

    // Refusals change nothing.
    EXPECT_FALSE(m_bar->InsertPane(kPaneA, 0));
    // With three panes the valid insert positions are 0 to 3, so 4 is refused, while reading at
    // index 3 fails because the last pane is at 2.
    EXPECT_FALSE(m_bar->InsertPane(40003, 4));
    EXPECT_FALSE(m_bar->InsertPane(40003, -1));
    EXPECT_FALSE(m_bar->RemovePane(40003));
    EXPECT_FALSE(m_bar->GetPaneInfoEx(3, got));
    EXPECT_FALSE(m_bar->SetPaneInfoEx(-1, info));
    EXPECT_EQ(Ids(), (std::vector<unsigned>{0, kPaneB, kPaneA}));

    ASSERT_TRUE(m_bar->RemovePane(kPaneB));
    ASSERT_TRUE(m_bar->GetPaneInfoEx(1, got));
    EXPECT_EQ(got.id, kPaneA);
    EXPECT_EQ(got.width, 120);
    ASSERT_TRUE(m_bar->RemovePane(0));
    EXPECT_FALSE(m_bar->RemovePane(kPaneA)); // the only pane stays
}

TEST_F(ControlStatusBarTest, RemovingAPaneDropsAllItsControls)
{
    ASSERT_TRUE(m_bar->InsertPane(kPaneA, 1));
    ASSERT_TRUE(m_bar->InsertPane(kPaneB, 2));
    // A QPointer turns null when its widget is deleted, which shows whether the bar deleted the
    // controls it was given to own.
    QPointer<QLineEdit> owned1 = new QLineEdit;
    QPointer<QLineEdit> owned2 = new QLineEdit;
    // Lives on the stack, so the bar must not delete it. It is added with false for ownership and
    // is only hidden when its pane goes.
    QLineEdit borrowed;
    QPointer<QLineEdit> other = new QLineEdit;
    // A refused control is not taken over: the same widget is added to pane B further down.
    EXPECT_FALSE(m_bar->AddPaneControl(other, 40003, true)); // no such pane
    ASSERT_TRUE(m_bar->AddPaneControl(owned1, kPaneA, true));
    ASSERT_TRUE(m_bar->AddPaneControl(&borrowed, kPaneA, false));
    ASSERT_TRUE(m_bar->AddPaneControl(owned2, kPaneA, true));
    ASSERT_TRUE(m_bar->AddPaneControl(other, kPaneB, true));

    ASSERT_TRUE(m_bar->RemovePane(kPaneA));
    EXPECT_TRUE(owned1.isNull());
    EXPECT_TRUE(owned2.isNull());
    EXPECT_FALSE(borrowed.isVisible());
    // All three controls of pane A are gone, though they were added one after another; a removal
    // that skips entries while looping would leave one behind.
    ASSERT_EQ(m_bar->GetControlCount(), 1);
    EXPECT_EQ(m_bar->GetControlPaneId(0), kPaneB);
    EXPECT_TRUE(other->isVisible());
}

TEST_F(ControlStatusBarTest, ControlsFollowTheirPaneAndItsDisabledStyle)
{
    ASSERT_TRUE(m_bar->InsertPane(kPaneA, 1));
    // The info is read first and written back with one change, so the id and style of the pane
    // stay as they were.
    CStatusPaneInfo info;
    ASSERT_TRUE(m_bar->GetPaneInfoEx(1, info));
    info.width = 200;
    ASSERT_TRUE(m_bar->SetPaneInfoEx(1, info));
    auto* edit = new QLineEdit;
    ASSERT_TRUE(m_bar->AddPaneControl(edit, kPaneA, true));

    // The last pane without stretching: text width plus three edges, inset
    // by an edge on every side.
    for (int width : {800, 500, 1000}) {
        m_frame.resize(width, 600);
        m_bar->resize(width, m_bar->height()); // as the frame's layout does
        // Read again after each resize, as the pane may move with the bar. The widths shrink and
        // then grow, so a control that follows in one direction only fails.
        const QRect pane = m_bar->GetItemRect(1);
        const int e = CControlStatusBar::kEdge;
        EXPECT_EQ(edit->geometry(),
                  QRect(pane.left() + e, pane.top() + e, 200 + e + 1, pane.height() - 2 * e))
            << width;
        EXPECT_TRUE(m_bar->rect().contains(edit->geometry())) << width;
    }

    info.style |= SBPS_DISABLED;
    ASSERT_TRUE(m_bar->SetPaneInfoEx(1, info));
    EXPECT_FALSE(edit->isEnabled());
    // Clears just the disabled bit and leaves the other style bits; the cast keeps the complement
    // unsigned like the style.
    info.style &= ~unsigned(SBPS_DISABLED);
    ASSERT_TRUE(m_bar->SetPaneInfoEx(1, info));
    EXPECT_TRUE(edit->isEnabled());
}

} // namespace
