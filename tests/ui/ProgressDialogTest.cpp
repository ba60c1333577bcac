/*
 * Runs the progress dialogs against a real main window and reads their child controls by id. The
 * tests cover percent arithmetic, the stop flag shared with the caller, and the disabling and
 * restoring of the main window over a dialog's life. The main window has to be registered before a
 * dialog is built, since dialogs created without a parent find it that way. Restoring is checked
 * after normal destruction, early closing and an exception.
 */
#include "ui/ControlId.h"
#include "ui/LoadProgressDlg.h"
#include "ui/MainWindow.h"
#include "ui/ProgressDlg.h"
#include "ui/WorkingDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// A shown main window for one test.
class MainWindowScope
{
public:
    MainWindowScope()
    {
        window.resize(640, 480);
        window.show();
        SetMainWindow(&window);
    }
    // Runs before the window member is destroyed, so the registered pointer never outlives the
    // window.
    ~MainWindowScope() { SetMainWindow(nullptr); }
    QWidget window;
};

// The cast is unchecked: id must name a progress bar that exists in the dialog.
int BarValue(QWidget* dialog, int id)
{
    return static_cast<QProgressBar*>(GetDlgItem(dialog, id))->value();
}

} // namespace

TEST(ProgressDialogTest, StepsShowTheirPercentWithinTheRange)
{
    // Percentages are truncated and clamped: 2 of 3 gives 66, 3 of 2 gives 100, -1 of 10 gives 0.
    // A zero or negative total gives 0 instead of dividing.
    struct Case {
        int done, total, percent;
    } cases[] = {{3, 2, 100}, {-1, 10, 0}, {1, 3, 33}, {5, 0, 0}, {0, 0, 0}, {2, 3, 66}, {5, -10, 0}};
    CWorkingDlg working(nullptr, nullptr, 0, 0);
    CProgressDlg progress(0u);
    for (const Case& c : cases) {
        working.SetProgress(c.done, c.total);
        EXPECT_EQ(BarValue(&working, CWorkingDlg::IDC_PROGRESS), c.percent) << c.done << "/" << c.total;
        progress.SetProgress(c.done, c.total);
        EXPECT_EQ(BarValue(&progress, CProgressDlg::IDC_PROGRESS), c.percent) << c.done << "/" << c.total;
    }
}

TEST(ProgressDialogTest, StopSetsTheCallersFlag)
{
    // A nonzero start value proves that the constructor resets the caller's flag. The dialog
    // writes through this pointer, so the variable must outlive it.
    int stop = 7;
    CWorkingDlg working(&stop, nullptr, 0, 0);
    EXPECT_EQ(stop, 0);
    EXPECT_FALSE(working.IsStopped());
    auto* button = static_cast<QPushButton*>(GetDlgItem(&working, IDOK));
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(stop, 1);
    EXPECT_TRUE(working.IsStopped());
    // A stop request is not a quit: pumping still reports true, and the caller has to look at the
    // flag.
    EXPECT_TRUE(working.PumpMessages());
}

TEST(ProgressDialogTest, WithoutAFlagThereIsNoStop)
{
    CWorkingDlg fromIds(nullptr, nullptr, 0, 0);
    QWidget* stop = GetDlgItem(&fromIds, IDOK);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(stop->isVisible());

    // Built from texts, the dialog shows its stop button disabled; built from ids, it hides the
    // button.
    CWorkingDlg fromTexts(nullptr, "Saving", "Writing the drawing", nullptr);
    stop = GetDlgItem(&fromTexts, IDOK);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ(fromTexts.windowTitle(), "Saving");
    EXPECT_EQ(static_cast<QLabel*>(GetDlgItem(&fromTexts, CWorkingDlg::IDC_STATUS))->text(),
              "Writing the drawing");
}

TEST(ProgressDialogTest, MainWindowIsDisabledWhileRunningAndRestoredAfterAFailure)
{
    MainWindowScope main;
    try {
        CProgressDlg progress("Computing");
        EXPECT_FALSE(main.window.isEnabled());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        for (int i = 0; i < 5; ++i)
            progress.SetProgress(i, 5);
        // Unwinding destroys the dialog, so its destructor alone must re-enable the window and
        // remove the wait cursor.
        throw std::runtime_error("the operation failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(main.window.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    {
        int stop = 0;
        CWorkingDlg working(&stop, &main.window, 0, 0);
        EXPECT_FALSE(main.window.isEnabled());
        EXPECT_TRUE(working.isEnabled());
        // Close() restores the window early; the destructor that follows must leave it enabled.
        working.Close();
        EXPECT_TRUE(main.window.isEnabled());
        EXPECT_FALSE(working.isVisible());
    }
    EXPECT_TRUE(main.window.isEnabled());
}

TEST(ProgressDialogTest, AMainWindowThatWasDisabledStaysDisabled)
{
    MainWindowScope main;
    // The dialog has to put back the state it found, not simply enable the window.
    main.window.setEnabled(false);
    {
        CProgressDlg progress(0u);
    }
    EXPECT_FALSE(main.window.isEnabled());
}

TEST(ProgressDialogTest, PumpingStopsOnceTheApplicationIsAskedToQuit)
{
    int stop = 0;
    CWorkingDlg working(&stop, nullptr, 0, 0);
    // Queued, so the quit event arrives while PumpMessages() is processing events. The second call
    // has no new quit event and must still return false, so the request is remembered.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        },
        Qt::QueuedConnection);
    EXPECT_FALSE(working.PumpMessages());
    EXPECT_FALSE(working.PumpMessages());
}

TEST(LoadProgressDialogTest, PercentTextFollowsThePosition)
{
    MainWindowScope main;
    CLoadProgressDlg load;
    ASSERT_TRUE(load.Create(nullptr));
    EXPECT_FALSE(main.window.isEnabled());
    EXPECT_EQ(load.windowTitle(), "Loading in progress...");
    EXPECT_FALSE(GetDlgItem(&load, IDCANCEL)->isEnabled());
    auto* percent = static_cast<QLabel*>(GetDlgItem(&load, CLoadProgressDlg::IDC_PERCENT));
    EXPECT_EQ(percent->text(), " 0 %");

    struct Case {
        int position;
        const char* text;
        int bar;
    } cases[] = {{50, "50%", 50}, {100, "100%", 100}, {150, "100%", 100}, {-20, "0%", 0}};
    // SetPos() returns the previous position after clamping. The calls return 0, 50, 100 and 100:
    // the third stored 100 for 150.
    int previous = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(load.SetPos(c.position), previous);
        EXPECT_EQ(percent->text(), c.text) << c.position;
        EXPECT_EQ(BarValue(&load, CLoadProgressDlg::IDC_PROGRESS), c.bar) << c.position;
        previous = c.bar;
    }
    // The percentage is relative to the range: (15 - 10) / (20 - 10) is 50%. The empty range 5 to
    // 5 gives 0% instead of a division by zero.
    load.SetRange(10, 20);
    load.SetPos(15);
    EXPECT_EQ(percent->text(), "50%");
    load.SetRange(5, 5);
    load.SetPos(5);
    EXPECT_EQ(percent->text(), "0%");

    // The main window must be released here, while the dialog object still exists.
    load.DestroyWindow();
    EXPECT_TRUE(main.window.isEnabled());
}

TEST(LoadProgressDialogTest, CancelIsRememberedAndTheDialogStays)
{
    CLoadProgressDlg load(0, true);
    ASSERT_TRUE(load.Create(nullptr));
    auto* cancel = static_cast<QPushButton*>(GetDlgItem(&load, IDCANCEL));
    ASSERT_TRUE(cancel->isEnabled());
    // Cancelling just records the wish; the dialog stays open until its owner reacts to
    // IsCancelled().
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(load.IsCancelled());
    EXPECT_TRUE(load.isVisible());
}
