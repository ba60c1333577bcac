// The parts-milling export driven from the projects dialog with the
// keyboard, as a user goes Next, Next, Next with Return and no tool chosen:
// the tool message, then the same page of the same wizard, and nothing
// else opens.
#include "main/ProgramFixture.h"

#include "RoadModals.h"
#include "app/ArchivioDlg.h"
#include "cam/gui/ToolDatabaseDlg.h"
#include "common/MessageRecorder.h"
#include "core/StringTable.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "ui/ControlId.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>
#include <set>

namespace {

const std::set<std::string> kExpected = {"CArchivioDlg", "CExportCamWizardSheet", "CToolDatabaseDlg"};

class MillingExportKeys : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        messages = std::make_unique<MessageRecorder>();
        // Every modal window that shows, by class, as it shows; one of
        // another class is closed, so that the test goes on to report it.
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            const std::string name = modal->metaObject()->className();
            shown.insert(name);
            if (!kExpected.count(name))
                ModalCloser::Dismiss(modal);
        });
        m_watch.start(2);
    }

    // Return pressed where the keyboard focus is in the window.
    static void PressReturn(QWidget* window)
    {
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_Return);
    }

    std::unique_ptr<MessageRecorder> messages;
    std::set<std::string> shown;

private:
    QTimer m_watch;
};

TEST_F(MillingExportKeys, TheToolMessageKeepsTheWizardOnItsPage)
{
    int page = -1;
    bool wizardOpen = false;
    OnModal<CArchivioDlg>("projects dialog", [&](CArchivioDlg* projects) {
        projects->SelectProject("SampleFuselage");
        // Return in the projects dialog as it opens starts nothing.
        PressReturn(projects);
        OnModal<CExportCamWizardSheet>("milling export", [&](CExportCamWizardSheet* wizard) {
            // The tool database opened after the message is left with Cancel.
            OnModal<CToolDatabaseDlg>("tool database", [](CToolDatabaseDlg* tools) { tools->reject(); });
            for (int press = 0; press < 3; ++press)
                PressReturn(wizard);
            QTest::qWait(300);
            page = wizard->GetPage();
            wizardOpen = wizard->isVisible();
            wizard->reject();
        });
        qobject_cast<QAbstractButton*>(GetDlgItem(projects, CArchivioDlg::IDC_CUT_PARTS))->click();
        projects->reject();
    });
    ASSERT_TRUE(windows->frame->OnCommand(32771));
    WaitForModalsDone();

    EXPECT_TRUE(wizardOpen);
    EXPECT_EQ(page, 2);
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].text, LoadString(64384));
    EXPECT_EQ(shown, kExpected);
}

} // namespace
