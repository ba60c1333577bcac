/*
 * Exercises the splash window's life, splitter panes that store their sizes, and dialogs that move
 * their controls and remember their position. The splash tests work on one static instance and a
 * static switch, so they turn the switch off again when done. The splitter and dialog tests share
 * a fixture that sends settings to a temporary folder; they let one object write on its way out,
 * then read the stored values directly or through a new object.
 */
#include "common/TempDir.h"

#include "ui/DynamicDialog.h"
#include "ui/SplashWnd.h"
#include "ui/StoredSplitterWnd.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(SplashWndTest, ShownOnceOnlyWhenEnabled)
{
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen();
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen();
    CSplashWnd* splash = CSplashWnd::GetSplashWnd();
    ASSERT_NE(splash, nullptr);
    // A second call while the splash is up keeps the existing window instead of making another.
    CSplashWnd::ShowSplashScreen();
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), splash);
    EXPECT_EQ(splash->size(), QSize(685, 230));
    CSplashWnd::CloseSplash();
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    CSplashWnd::CloseSplash(); // nothing left: nothing happens
    // The switch is static and outlives the test, so it goes back to off.
    CSplashWnd::EnableSplashScreen(false);
}

TEST(SplashWndTest, ClicksAndKeysLeaveItTheTimerClosesIt)
{
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen();
    // The splash is destroyed when it closes, and QPointer turns null at that point, where a plain
    // pointer would dangle.
    QPointer<CSplashWnd> splash = CSplashWnd::GetSplashWnd();
    ASSERT_TRUE(splash);
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(splash, Qt::Key_Escape);
    // Gives a close that a click or key might have queued the chance to happen before the splash
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(splash && splash->isVisible());
    EXPECT_EQ(splash->GetTimer()->interval(), 10000);
    EXPECT_TRUE(splash->GetTimer()->isActive());
    // Restarting the window's own timer with 1 ms takes the same path as the real 10 seconds
    // without the wait.
    splash->GetTimer()->start(1); // the same timeout, sooner
    EXPECT_TRUE(QTest::qWaitFor([&splash] { return splash.isNull(); }, 3000));
    EXPECT_FALSE(splash);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    // After the timer has closed the splash, an explicit close must find nothing to do.
    CSplashWnd::CloseSplash();
    CSplashWnd::EnableSplashScreen(false);
}

class StoredSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points user settings at this test's own folder. It has to come before the first
        // QSettings object, since the path does not affect existing ones.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(temp.folder()));
        QCoreApplication::setOrganizationName(QStringLiteral("MarlekTeam software"));
        QCoreApplication::setApplicationName(QStringLiteral("StoredSettingsTest"));
        QSettings().clear();
    }
    // The organisation name belongs to the whole process, so it is cleared for the tests that
    // follow.
    void TearDown() override { QCoreApplication::setOrganizationName(QString()); }
    TempDir temp;
};

using StoredSplitterTest = StoredSettingsTest;

TEST_F(StoredSplitterTest, SizesAndHiddenPanePersistWithTheNestedLevel)
{
    QString expected0, expected1;
    {
        CStoredSplitterWnd outer(0);
        // The second pane is left empty here because the nested splitter fills it on the next
        // line.
        outer.CreateSplit(new QWidget, nullptr, true);
        outer.CreateNestedSplit(1, new QWidget, new QWidget, false);
        outer.resize(600, 400);
        outer.show();
        outer.setSizes({200, 395});
        outer.GetNested(1)->setSizes({250, 145});
        EXPECT_FALSE(outer.HasStoredPanes());
        // Read back rather than assumed, since a splitter may adjust the sizes it is given. The
        // expected strings are built from these.
        const QList<int> s0 = outer.sizes(), s1 = outer.GetNested(1)->sizes();
        EXPECT_EQ(s0[0], 200);
        // The first number is the hidden pane, with -1 for none; the second and fourth are the
        // sizes of the two panes.
        expected0 = QStringLiteral("-1 %1 -1 %2").arg(s0[0]).arg(s0[1]);
        expected1 = QStringLiteral("-1 %1 -1 %2").arg(s1[0]).arg(s1[1]);
    }
    // The values are there only after the block has ended, because the splitter writes them as it
    // goes away. The outer splitter, made with level 0, uses Panes_0 and the nested one Panes_1.
    EXPECT_EQ(QSettings().value("SplitterWnd/Panes_0").toString(), expected0);
    EXPECT_EQ(QSettings().value("SplitterWnd/Panes_1").toString(), expected1);

    // Stored by hand: pane 1 hidden, sizes 180 and 400.
    QSettings().setValue("SplitterWnd/Panes_0", "1 180 -1 400");
    {
        CStoredSplitterWnd outer(0);
        outer.CreateSplit(new QWidget, new QWidget, true);
        outer.resize(600, 400);
        outer.show();
        ASSERT_TRUE(outer.HasStoredPanes());
        outer.LoadPaneSizes();
        EXPECT_EQ(outer.GetHiddenColumn(), 1);
        EXPECT_FALSE(outer.widget(1)->isVisible());
        outer.TogglePane(0); // another pane is hidden: nothing
        EXPECT_TRUE(outer.widget(0)->isVisible());
    }
    // A hidden pane is not measured: the value goes back unchanged.
    EXPECT_EQ(QSettings().value("SplitterWnd/Panes_0").toString(), QStringLiteral("1 180 -1 400"));
}

TEST_F(StoredSplitterTest, OutOfRangeStoredValuesFallBackToDefaults)
{
    // In turn: a pane number that does not exist, negative numbers, text that is not a number, and
    // a valid hidden pane with the sizes missing.
    const char* bad[] = {"7 180 -1 400", "-5 3 2 -20", "x y z w", "1"};
    for (const char* value : bad) {
        QSettings().setValue("SplitterWnd/Panes_0", value);
        CStoredSplitterWnd outer(0);
        outer.CreateSplit(new QWidget, new QWidget, true);
        outer.LoadPaneSizes();
        const bool validHidden = std::string(value) == "1";
        EXPECT_EQ(outer.GetHiddenColumn(), validHidden ? 1 : -1) << value;
        // Whatever was stored, both sizes end up at 10 or more, so that neither pane can come back
        // too small to see.
        EXPECT_GE(outer.GetFirstSize(), 10) << value;
        EXPECT_GE(outer.GetSecondSize(), 10) << value;
        // Toggling twice hides and shows again, or the reverse. It must name the pane that is
        // already hidden, if there is one, because a toggle of another pane is ignored.
        outer.TogglePane(validHidden ? 1 : 0);
        outer.TogglePane(validHidden ? 1 : 0);
        QSettings().remove("SplitterWnd");
    }
}

using DynamicDialogTest = StoredSettingsTest;

TEST_F(DynamicDialogTest, ControlsFollowTheGrowthByPercent)
{
    cdxCDynamicDialog dialog(472);
    dialog.resize(200, 100);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setGeometry(140, 70, 50, 20);
    auto* list = new QWidget(&dialog);
    list->setGeometry(10, 10, 120, 50);
    dialog.AddControlModes(ok, cdxCDynamicDialog::mdRepos, cdxCDynamicDialog::mdRepos);
    dialog.AddControlModes(list, cdxCDynamicDialog::mdResize, cdxCDynamicDialog::mdRelative);
    // The section name holds the dialog's number in eight hex digits: 472 is 0x1d8.
    EXPECT_EQ(dialog.GetPositionSection(), QStringLiteral("WindowPositions/ID=0x000001d8"));
    // Comes after the geometry and modes are set, as the growth is counted from the 200 x 100
    // layout.
    dialog.InitLayout();
    dialog.show();
    dialog.resize(301, 151);
    // The dialog grew by 101 x 51. The button takes all of it as movement: 140 + 101 = 241 and 70
    // + 51 = 121.
    EXPECT_EQ(ok->geometry(), QRect(241, 121, 50, 20));
    // The width takes all 101 (120 + 101 = 221); vertically the control moves by half of 51,
    // truncated to 25, so its top goes from 10 to 35.
    EXPECT_EQ(list->geometry(), QRect(10, 35, 221, 50));
    // A place with no width is parked out of sight.
    QRect parked;
    // Shrinking by 130 would leave a width of 120 - 130 = -10. The call still succeeds and returns
    // a rectangle left of the visible area.
    EXPECT_TRUE(dialog.ComputeControlRect(list, QSize(-130, 0), &parked));
    EXPECT_EQ(parked.left(), -10);
    EXPECT_LT(parked.right(), 0);
    // The dialog itself was never given modes, so there is no place to compute.
    EXPECT_FALSE(dialog.ComputeControlRect(&dialog, QSize(), &parked));
}

TEST_F(DynamicDialogTest, WindowPositionPersists)
{
    {
        cdxCDynamicDialog dialog(472);
        dialog.resize(200, 100);
        dialog.show();
        dialog.setGeometry(40, 50, 260, 180);
        dialog.accept();
    }
    QSettings settings;
    settings.beginGroup("WindowPositions/ID=0x000001d8");
    EXPECT_EQ(settings.value("(valid)").toInt(), 1);
    // Right is stored as the edge after the last pixel, so the difference is the full width;
    // QRect::right() would give 259.
    EXPECT_EQ(settings.value("Right").toInt() - settings.value("Left").toInt(), 260);
    EXPECT_EQ(settings.value("State").toInt(), -1);
    settings.endGroup();

    // The same number finds the stored position, which replaces the 200 x 100 set before show.
    // Number 473 has a section of its own with nothing in it and keeps its size.
    cdxCDynamicDialog again(472);
    again.resize(200, 100);
    again.show();
    EXPECT_EQ(again.size(), QSize(260, 180));
    cdxCDynamicDialog other(473);
    other.resize(200, 100);
    other.show();
    EXPECT_EQ(other.size(), QSize(200, 100));
}

} // namespace
