// Every page of the fuselage wizard, the parts exports and the hot-wire
// cuts, and the windows their buttons open, shows its texts whole at the
// size the program gives it, opened from the projects dialog as a user
// opens them on the sample project and on a new one.
#include "main/ProgramFixture.h"

#include "RoadModals.h"
#include "app/ArchivioDlg.h"
#include "common/TextFit.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/gui/export/ExportWizardSheet.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/ProgettoPageInterpolazione.h"
#include "fuselage/gui/wizard/ProgettoPageOrdinate.h"
#include "fuselage/gui/wizard/ProgettoPageOutlines.h"
#include "fuselage/gui/wizard/ProgettoPageSlots.h"
#include "fuselage/gui/wizard/ProgettoPageSpars.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "hotwire/gui/CutSettingsDialogs.h"
#include "hotwire/gui/wizard/BlockCutWizard.h"
#include "hotwire/gui/wizard/BlockPage3.h"
#include "hotwire/gui/wizard/BlockPage4.h"
#include "hotwire/gui/wizard/CutBlocksDlg.h"
#include "hotwire/gui/wizard/SlotCutPage1.h"
#include "hotwire/gui/wizard/SlotCutWizard.h"
#include "hotwire/gui/wizard/SlotOutputPage.h"
#include "ui/ControlId.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <set>

namespace {

// The windows the test drives itself; every other modal window is checked
// and closed as it shows.
bool Driven(const QWidget* window)
{
    // A cast of null gives null, so this is also false for no window. A class added here is passed
    // by in InspectModal, so its own handler in the test has to check and close it, or the modal
    // loop stays open.
    return qobject_cast<const CArchivioDlg*>(window) || qobject_cast<const CProgettoSheet*>(window) ||
           qobject_cast<const CExportWizardSheet*>(window) ||
           qobject_cast<const CExportCamWizardSheet*>(window) || qobject_cast<const CCutBlocksDlg*>(window) ||
           qobject_cast<const CBlockCutWizard*>(window) || qobject_cast<const CSlotCutWizard*>(window);
}

// The help line's tips as the viewer paints them: whole inside it.
std::vector<std::string> TipsThatDoNotFit(const QWidget* window)
{
    // The tips are measured with this font and not with the widget's own, so it has to match what
    // the viewer paints with.
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    std::vector<std::string> found;
    for (CChildCadViewer* viewer : window->findChildren<CChildCadViewer*>()) {
        // isVisibleTo asks whether the viewer would show if the window did, so viewers on the
        // hidden pages of a stack are left out.
        if (!viewer->isVisibleTo(window) || !viewer->m_bShowHelpLine)
            continue;
        // Stepping the viewer itself leaves it on another tip than before. An empty tip line is
        // passed over.
        for (int tip = 0; tip < 6; ++tip) {
            viewer->ShowNextTip();
            // Ten pixels are added to the bare text width: a tip 290 wide needs 300 and is
            // reported in a viewport of 299.
            const int needs = metrics.horizontalAdvance(viewer->GetTipLine()) + 10;
            if (!viewer->GetTipLine().isEmpty() && needs > viewer->viewport()->width())
                found.push_back("tip '" + viewer->GetTipLine().toStdString() + "': needs " +
                                std::to_string(needs) + ", has " +
                                std::to_string(viewer->viewport()->width()));
        }
    }
    return found;
}

// Two parties share the work: handlers in the test body drive the large windows, while a timer
// looks for any other modal window, checks it and closes it. Both go through Check, which gathers
// results in two sets that the test reads once the windows are gone.
class WizardTexts : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        InstallCutSettingsDialogs();
        // Starting before connecting loses nothing, since a timeout is delivered only when an
        // event loop runs. The timer is a member, so the connection that captures this ends with
        // the fixture.
        m_inspector.start(5);
        QObject::connect(&m_inspector, &QTimer::timeout, [this] { InspectModal(); });
    }

    void Check(QWidget* window, const std::string& where)
    {
        // Pending layout and resize events have to run first, or the texts would be measured
        // against sizes the window is about to give up.
        QCoreApplication::processEvents();
        const std::string name = where + " '" + window->windowTitle().toStdString() + "' ";
        for (const std::string& text : TextsThatDoNotFit(window))
            clipped.insert(name + text);
        for (const std::string& text : TipsThatDoNotFit(window))
            clipped.insert(name + text);
        // The meta object gives the class of the actual window, not of the QWidget pointer, and
        // the list at the end of the test is compared with these names.
        checked.insert(window->metaObject()->className());
    }

    // Clicks the button of the window part, opening a window that the
    // inspector checks and closes.
    static void Open(QWidget* part, int id)
    {
        // A missing control and one that is no button both give null here. The assertion leaves
        // only this function, so the caller goes on with its next button.
        auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(part, id));
        ASSERT_NE(button, nullptr) << id;
        // A disabled button is passed over without a failure; if its window was needed, the class
        // list at the end of the test reports it. Where the click runs a modal loop, it returns
        // only after that window has closed, and the inspector's timer fires inside that loop.
        if (button->isEnabled())
            button->click();
    }

    // Takes the first stacked widget found under the wizard, so the wizard must have one and its
    // pages must be in it.
    static QWidget* StackPage(QWidget* wizard)
    {
        return wizard->findChild<QStackedWidget*>()->currentWidget();
    }

    // Being a set, it keeps a text found twice in the same place and window as one entry.
    std::set<std::string> clipped;
    std::set<std::string> checked;

private:
    // A message box is answered No where it asks (no saving, no deleting),
    // any other window cancelled.
    void InspectModal()
    {
        // The active modal window is the innermost one, so a box raised by another window is dealt
        // with first and its opener on a later tick. A window not yet visible is left for a later
        // tick too.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || Driven(modal) || !modal->isVisible())
            return;
        Check(modal, modal->metaObject()->className());
        // button() gives null when the box has no No button, as with a plain notice, and such a
        // box is dismissed like other windows.
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::No))
            box->button(QMessageBox::No)->click();
        else
            ModalCloser::Dismiss(modal);
    }

    QTimer m_inspector;
};

// The pages' buttons that open windows, by page of the fuselage wizard.
const std::vector<std::vector<int>> kPageWindows = {
    {},
    {},
    {CProgettoPageOutlines::IDC_EDIT},
    {CProgettoPageOrdinate::IDC_EDIT_FORMERS},
    {CProgettoPageInterpolazione::IDC_CUSTOM, CProgettoPageInterpolazione::IDC_SYNCHRO_POINTS,
     CProgettoPageInterpolazione::IDC_AUTOMATIC},
    {CProgettoPagePreview::IDC_PREVIEW_CUSTOM},
    {CProgettoPageSpars::IDC_MODIFY, CProgettoPagePreview::IDC_PREVIEW_CUSTOM},
    {1220},
    {CProgettoPageSlots::IDC_MODIFY, CProgettoPageSlots::IDC_PREVIEW_CUSTOM},
    {CProgettoPageSlots::IDC_MODIFY},
    {},
};

// The handlers are nested as the windows are: the one for the projects dialog sets up one for each
// window it is about to open.
TEST_F(WizardTexts, EveryWizardPageAndItsWindowsShowTheirTextsWhole)
{
    // In each of these helpers the handler is set up before Open clicks, because the click may not
    // return until the window has closed. The handlers capture locals by reference, so they must
    // have run before the helper returns.
    const auto fuselageWizard = [&](CArchivioDlg* projects, int button, bool sample) {
        OnModal<CProgettoSheet>("project wizard", [&](CProgettoSheet* wizard) {
            for (int page = 0; page < wizard->GetPageCount(); ++page) {
                // Makes sure that Next really moved on, so the buttons below are looked up on the
                // page they belong to.
                ASSERT_EQ(wizard->GetActivePageIndex(), page);
                Check(wizard, "wizard page " + std::to_string(page + 1));
                if (!sample)
                    break;
                // The table has eleven rows, indexed from 0, so a wizard with more pages needs a
                // row for each new one.
                for (int id : kPageWindows[size_t(page)])
                    Open(wizard->GetPage(page), id);
                // This dialog is opened by a direct call, not through a button of the table.
                if (page == 3)
                    wizard->RunInitialFormersDialog();
                if (wizard->GetNextButton()->isVisible())
                    wizard->GetNextButton()->click();
            }
            wizard->GetCancelButton()->click();
        });
        Open(projects, button);
    };
    const auto drawingExport = [&](CArchivioDlg* projects) {
        OnModal<CExportWizardSheet>("drawing export", [&](CExportWizardSheet* wizard) {
            // The loop also ends when Next did not advance, so a page is not checked twice under a
            // wrong number.
            for (int page = 0; page < 4 && wizard->GetPage() == page; ++page) {
                Check(wizard, "drawing export page " + std::to_string(page + 1));
                const std::vector<int> opens[4] = {{1224}, {1164}, {}, {}};
                for (int id : opens[page])
                    Open(StackPage(wizard), id);
                wizard->Next();
            }
            wizard->reject();
        });
        Open(projects, CArchivioDlg::IDC_DRAW_PARTS);
    };
    const auto millingExport = [&](CArchivioDlg* projects) {
        OnModal<CExportCamWizardSheet>("milling export", [&](CExportCamWizardSheet* wizard) {
            for (int page = 0; page < 4 && wizard->GetPage() == page; ++page) {
                Check(wizard, "milling export page " + std::to_string(page + 1));
                const std::vector<int> opens[4] = {{1224}, {1164}, {2194, 2195}, {}};
                for (int id : opens[page])
                    Open(StackPage(wizard), id);
                // Filled in before each Next, so the wizard has a tool description whenever it
                // moves on.
                wizard->Settings().cuttingTool.m_strDescription = "Flat end mill 3 mm";
                wizard->Next();
            }
            wizard->reject();
        });
        Open(projects, CArchivioDlg::IDC_CUT_PARTS);
    };
    const auto blockWizard = [&](CCutBlocksDlg* blocks, int button, const std::string& name) {
        OnModal<CBlockCutWizard>("block wizard", [&](CBlockCutWizard* wizard) {
            const std::vector<int> opens[5] = {
                {}, {}, {CBlockPage3::IDC_MACHINE}, {CBlockPage4::IDC_POST_CUT}, {1259, 1288}};
            for (int page = 0; page < 5 && wizard->GetActiveIndex() == page; ++page) {
                Check(wizard, name + " page " + std::to_string(page + 1));
                for (int id : opens[page])
                    Open(wizard->GetActivePage(), id);
                // The first four pages go on with Next and the fifth cancels. If a page refuses to
                // advance, the loop ends without the cancel and the visibility check below fails.
                Open(wizard, page < 4 ? int(ID_WIZNEXT) : int(IDCANCEL));
            }
            EXPECT_FALSE(wizard->isVisible());
        });
        Open(blocks, button);
    };
    const auto blockCuts = [&](CArchivioDlg* projects) {
        OnModal<CCutBlocksDlg>("block list", [&](CCutBlocksDlg* blocks) {
            Check(blocks, "block list");
            QTreeWidget* list = blocks->GetList();
            // The first run must see one selected block only, whatever the list selected on
            // opening.
            list->clearSelection();
            list->topLevelItem(5)->setSelected(true);
            blockWizard(blocks, CCutBlocksDlg::IDC_RUN_BLOCK_WIZARD, "block wizard");
            // The selection is not cleared in between, so row 6 joins row 5 for the run over
            // several blocks. Rows count from 0, so the list needs at least seven.
            list->topLevelItem(6)->setSelected(true);
            blockWizard(blocks, CCutBlocksDlg::IDC_RUN_BLOCKS_WIZARD, "blocks wizard");
            blocks->reject();
        });
        Open(projects, CArchivioDlg::IDC_CUT_BLOCKS);
    };
    const auto slotWizard = [&](CArchivioDlg* projects, int button, const std::string& name) {
        OnModal<CSlotCutWizard>(name.c_str(), [&](CSlotCutWizard* wizard) {
            Check(wizard, name + " page 1");
            Open(wizard->GetPage1(), CSlotCutPage1::IDC_MACHINE);
            Open(wizard, ID_WIZNEXT);
            Check(wizard, name + " page 2");
            for (int id : {CSlotOutputPage::IDC_ADVANCED_PATH, CSlotOutputPage::IDC_STRATEGY})
                Open(wizard->GetPage2(), id);
            Open(wizard, IDCANCEL);
        });
        Open(projects, button);
    };

    OnModal<CArchivioDlg>("projects dialog", [&](CArchivioDlg* projects) {
        Check(projects, "projects");
        projects->SelectProject("SampleFuselage");
        fuselageWizard(projects, CArchivioDlg::IDC_MODIFY, true);
        fuselageWizard(projects, CArchivioDlg::IDC_NEW, false);
        // Selected again because the run for a new project came in between, and the exports below
        // are meant for the sample.
        projects->SelectProject("SampleFuselage");
        drawingExport(projects);
        millingExport(projects);
        blockCuts(projects);
        slotWizard(projects, CArchivioDlg::IDC_CUT_WING_SLOT, "wing slot wizard");
        slotWizard(projects, CArchivioDlg::IDC_CUT_CANOPY_SLOT, "canopy slot wizard");
        // The window behind this button is not a driven one, so the inspector checks and closes
        // it.
        Open(projects, CArchivioDlg::IDC_EXPORT_MOULD);
        projects->reject();
    });
    // The handler above has to be in place before this command, which sets off the whole chain.
    ASSERT_TRUE(windows->frame->OnCommand(32771));
    // The sets are complete only after the last window has closed.
    WaitForModalsDone();

    // The windows the buttons opened were reached.
    for (const char* window :
         {"COutlinesEditDlg", "CFormersShapeDlg", "CInitialFormersDlg", "CSynchroPointsDlg",
          "CPreviewCustomizationDlg", "CSparSettingsDlg", "CWingSlotDlg", "CCanopySlotDlg",
          "CSheetingPartsDlg", "CToolDatabaseDlg", "CCncDimensionDlg", "CPostCutPathDlg", "CAdvancedPathDlg",
          "CGCodeStrategyDlg", "CMouldExportDlg"})
        EXPECT_TRUE(checked.count(window)) << window;
    // One failure for each text, so a single run lists them all instead of stopping at the first.
    for (const std::string& text : clipped)
        ADD_FAILURE() << "clipped: " << text;
}

} // namespace
