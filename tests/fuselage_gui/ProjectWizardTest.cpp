/*
 * Runs the eleven-page project wizard without a user: the tests type into edits, click buttons,
 * and check the project object, the recorded messages and the files on disk. The pages put what
 * was typed into the CProgetto the sheet was built on, and saving turns it into files that a
 * second CProgetto can read back. Answers to questions are listed in advance and modal dialogs are
 * driven by a zero timer, so both must be set up before the click or call that raises them. Page
 * indexes start at 0, while the numbers in the messages start at 1.
 */
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/dialogs/ImageCalibrationDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/ProgettoPageGen.h"
#include "fuselage/gui/wizard/ProgettoPageImages.h"
#include "fuselage/gui/wizard/ProgettoPageOutlines.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"

#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "common/UnitsScope.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

namespace {

// A plan whose fuselage axis runs from (20, 80) to (280, 40).
bool SavePlan(const std::string& path)
{
    QImage picture(300, 120, QImage::Format_RGB888);
    picture.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // picture is saved.
    QPainter(&picture).drawLine(20, 80, 280, 40);
    return picture.save(QString::fromStdString(path));
}

// The calibration dialog about to open: nose and tail of the plan clicked
// and OK (ok), or Cancel.
void CalibrateNextDialog(bool ok)
{
    // The zero timer fires only once an event loop runs, which here is the loop of the modal
    // dialog itself. Call this right before the step that opens the dialog, once per dialog;
    // without it the dialog would wait for a user and the test would hang.
    QTimer::singleShot(0, [ok] {
        auto* dialog = qobject_cast<CImageCalibrationDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        if (ok) {
            // Only the nose mode is set by hand: the dialog takes the second click as the tail.
            dialog->SetClickMode(CImageCalibrationDlg::kNose);
            dialog->OnPictureClick({20, 80}, false);
            dialog->OnPictureClick({280, 40}, false);
            dialog->GetOkButton()->click();
        } else {
            dialog->reject();
        }
    });
}

std::string Message(int id)
{
    // Matches the entries of f.Texts(), so only the first 30 characters of a message count and
    // values filled in further on don't matter.
    return LoadString(id).substr(0, 30);
}

} // namespace

TEST(ProjectWizard, WizardButtonsFollowThePage)
{
    WizardFixture f;
    EXPECT_EQ(f.sheet.GetPageCount(), 11);
    // Formers have to exist before the jumps to pages 9 and 10, since a forward move across the
    // formers page with none opens a dialog for the initial ones.
    f.AddFormers();
    f.TypeName("Glider");
    f.sheet.GetNextButton()->click();
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 1);
    EXPECT_EQ(f.project.m_strName, "Glider");
    struct Case {
        int page;
        bool back, next, finish;
    };
    // The order matters: from page 1 the moves go forward to 9 and 10, then straight back to 0, so
    // the buttons must also return to their first-page state after Finish has been shown.
    for (const Case& c : {Case{1, true, true, false}, Case{9, true, true, false}, Case{10, true, false, true},
                          Case{0, false, true, false}}) {
        f.project.GoToPage(c.page);
        ASSERT_EQ(f.sheet.GetActivePageIndex(), c.page);
        EXPECT_EQ(f.sheet.GetBackButton()->isEnabled(), c.back) << c.page;
        // The sheet is never shown here, so isVisible() would be false throughout; isVisibleTo()
        // tells whether the button would appear with the sheet. A Next that is hidden and one that
        // is greyed both count as not available.
        EXPECT_EQ(f.sheet.GetNextButton()->isVisibleTo(&f.sheet) && f.sheet.GetNextButton()->isEnabled(),
                  c.next)
            << c.page;
        EXPECT_EQ(f.sheet.GetFinishButton()->isVisibleTo(&f.sheet), c.finish) << c.page;
    }
    // Back and Next move one page through the project.
    f.project.GoToPage(10);
    f.sheet.GetBackButton()->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 9);
    f.sheet.GetNextButton()->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 10);
    EXPECT_TRUE(f.messages.messages.empty());
}

TEST(ProjectWizard, ExpertModeShowsTheNavigationAndEveryButtonMoves)
{
    WizardFixture f;
    f.TypeName("Glider");
    CProgettoPageBase* page = f.sheet.GetPage(0);
    for (int n = 0; n < CProgettoPageBase::kNavButtons; ++n)
        EXPECT_FALSE(page->GetNavButton(n)->isVisibleTo(page));
    page->GetExpertModeBox()->click();
    EXPECT_EQ(f.project.ExpertMode, 1);
    // A fresh settings object with default 0 reads the value, so 1 can only come from what the
    // click stored.
    EXPECT_EQ(CSettingsFile().GetInt("Navigazione", "ExpertMode", 0), 1);
    for (int n = 0; n < CProgettoPageBase::kNavButtons; ++n) {
        EXPECT_TRUE(page->GetNavButton(n)->isVisibleTo(page));
        // Page 0 is the current page, so its own button is greyed and, as checked below, pressed;
        // the others stay enabled.
        EXPECT_EQ(page->GetNavButton(n)->isEnabled(), n != 0);
    }
    EXPECT_TRUE(page->GetNavButton(0)->isChecked());

    // Forward jumps recompute on the way; going back only shows the page.
    f.AddFormers();
    // The steps are 0 to 3 and 3 to 10 forward, 10 to 1 and 1 to 0 back, then 0 to 6 forward. Each
    // page has its own row of buttons, so the click has to go to the row of the page that is
    // active at that moment.
    for (int target : {3, 10, 1, 0, 6}) {
        f.sheet.GetPage(f.sheet.GetActivePageIndex())->GetNavButton(target)->click();
        EXPECT_EQ(f.sheet.GetActivePageIndex(), target);
        CProgettoPageBase* shown = f.sheet.GetPage(target);
        EXPECT_TRUE(shown->GetNavButton(target)->isChecked());
        EXPECT_FALSE(shown->GetNavButton(target)->isEnabled());
        // The box was clicked on page 0 only; the other pages must pick up the mode from the
        // project when they are shown.
        EXPECT_TRUE(shown->GetExpertModeBox()->isChecked());
    }
    EXPECT_TRUE(f.messages.messages.empty());

    // A jump over a page whose check fails stops there: the initial
    // formers dialog cancelled leaves no formers.
    f.project.m_Ordinate.clear();
    // Going back recomputes nothing, so the emptied list of formers is still empty when the
    // forward jump starts from page 0.
    f.sheet.GetPage(6)->GetNavButton(0)->click();
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(QApplication::activeModalWidget());
        QApplication::activeModalWidget()->close();
    });
    // The jump aims at page 8 but ends on page 3, the one whose check fails, with a single
    // message.
    f.sheet.GetPage(0)->GetNavButton(8)->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 3);
    EXPECT_EQ(f.Texts(), std::vector<std::string>{Message(64592)});
}

// The expert-mode box at each page's top right stands clear of the page's
// group frames: no frame line runs under it.
TEST(ProjectWizard, TheExpertModeBoxStandsClearOfEveryGroupFrame)
{
    WizardFixture f;
    // The smallest size leaves the least room between box and frames. The sheet is then shown so
    // that the layouts have run and the geometries compared are the real ones.
    f.sheet.resize(f.sheet.minimumSize());
    f.sheet.show();
    for (int i = 0; i < f.sheet.GetPageCount(); ++i) {
        CProgettoPageBase* page = f.sheet.GetPage(i);
        const QRect box = page->GetExpertModeBox()->geometry();
        for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
            // The frame's top line runs through the middle of the title.
            const QRect frame = group->geometry().adjusted(0, group->fontMetrics().height() / 2, 0, 0);
            EXPECT_FALSE(box.intersects(frame)) << "page " << i + 1 << ", group " << GetCtrlId(group);
        }
    }
}

TEST(ProjectWizard, SaveButtonOnPageOneStoresTheTypedSizes)
{
    WizardFixture f;
    CProgettoPageGen* page = f.General();
    // The input is untidy on purpose: the name must lose its outer spaces and the length its minus
    // sign, giving "Piper" and 812.5.
    f.TypeName("  Piper  ");
    page->GetDescriptionEdit()->setPlainText("Cub\nscale 1:6");
    page->GetLengthEdit()->setText("-812.5");
    page->GetHeightEdit()->setText("120");
    page->GetWidthEdit()->setText("95");
    // The last navigation button saves instead of moving to a page. No Next is clicked before it,
    // so the save itself has to fetch what was typed on the page.
    page->GetNavButton(CProgettoPageBase::kNavButtons - 1)->click();
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_EQ(f.project.m_strName, "Piper");
    EXPECT_DOUBLE_EQ(f.project.LunghezzaMM, 812.5);
    EXPECT_DOUBLE_EQ(f.project.AltezzaApproxMM, 120.0);
    EXPECT_DOUBLE_EQ(f.project.LarghezzaApproxMM, 95.0);

    CProgetto reopened("Piper");
    EXPECT_DOUBLE_EQ(reopened.LunghezzaMM, 812.5);
    // The line break typed as \n is stored as \r\n, while the one-line reading below turns it into
    // a space.
    EXPECT_EQ(reopened.Descrizione, "Cub\r\nscale 1:6");
    EXPECT_EQ(CProgetto::ReadProjectDescription("Piper"), "Cub scale 1:6");
}

// A length too short for any fuselage keeps page one with its length edit
// in focus; typed back to what the page showed first, it is taken again,
// and the height and width are still what they were.
TEST(ProjectWizard, ALengthTooShortKeepsPageOne)
{
    WizardFixture f;
    f.sheet.show();
    f.TypeName("Glider");
    // Copied before the bad length is entered, so that a size altered by the refused Next can't
    // pass as the original.
    const double height = f.project.AltezzaApproxMM, width = f.project.LarghezzaApproxMM;
    CLengthEdit* length = f.General()->GetLengthEdit();
    const QString shown = length->text();
    length->setText("0.4");
    f.sheet.GetNextButton()->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 0);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, "The Fuselage length 0.40 mm is not possible: it must be at least "
                                           "1.00 mm.\nPlease correct it in the '1 - General setting' panel.");
    // The sheet's own focus widget is asked, not the application's, which would depend on the
    // window being active on the desktop.
    EXPECT_EQ(f.sheet.focusWidget(), length);
    length->setText(shown);
    f.sheet.GetNextButton()->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 1);
    // Still the one message from the first try: the corrected length is accepted silently.
    EXPECT_EQ(f.messages.messages.size(), 1u);
    EXPECT_DOUBLE_EQ(f.project.LunghezzaMM, shown.toDouble());
    EXPECT_DOUBLE_EQ(f.project.AltezzaApproxMM, height);
    EXPECT_DOUBLE_EQ(f.project.LarghezzaApproxMM, width);
}

// A length typed shorter than the height or the width (2e1 for 1000) is
// told and page one stays; nothing is cut to it, and once the length is
// corrected the wizard goes on, and comes back, with the sizes as they were.
TEST(ProjectWizard, ALengthShorterThanTheSizesIsToldAndShrinksNothing)
{
    WizardFixture f;
    f.sheet.show();
    f.TypeName("Glider");
    CProgettoPageGen* page = f.General();
    const QString height = page->GetHeightEdit()->text(), width = page->GetWidthEdit()->text();
    const double heightMM = f.project.AltezzaApproxMM, widthMM = f.project.LarghezzaApproxMM;
    CLengthEdit* length = page->GetLengthEdit();
    // The exponent form is read as 20 mm. That passes the 1 mm minimum, so it reaches the second
    // check, the one against height and width.
    length->setText("2e1");
    f.sheet.GetNextButton()->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 0);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text,
              "The Fuselage length 20.00 mm is shorter than its height " + height.toStdString() +
                  " mm or its width " + width.toStdString() +
                  " mm: no fuselage is taller or wider than it is long.\nPlease correct them in the '1 - "
                  "General setting' panel.");
    EXPECT_EQ(f.sheet.focusWidget(), length);
    EXPECT_DOUBLE_EQ(f.project.AltezzaApproxMM, heightMM);
    EXPECT_DOUBLE_EQ(f.project.LarghezzaApproxMM, widthMM);

    length->setText("1000");
    f.sheet.GetNextButton()->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 1);
    f.sheet.GetBackButton()->click();
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 0);
    EXPECT_EQ(f.messages.messages.size(), 1u);
    // Coming back to page one fills the edits from the project again, so comparing the texts as
    // well as the numbers would reveal a size that was cut or rounded on the way.
    EXPECT_EQ(page->GetHeightEdit()->text(), height);
    EXPECT_EQ(page->GetWidthEdit()->text(), width);
    EXPECT_DOUBLE_EQ(f.project.AltezzaApproxMM, heightMM);
    EXPECT_DOUBLE_EQ(f.project.LarghezzaApproxMM, widthMM);
}

TEST(ProjectWizard, CancelAndTheCloseBoxAskTheProject)
{
    for (const bool closeBox : {false, true}) {
        const auto close = [closeBox](CProgettoSheet& sheet) {
            if (closeBox) {
                // What the window system sends for the close box.
                QCloseEvent event;
                // sendEvent delivers at once, so the outcome can be checked as soon as the lambda
                // returns.
                QApplication::sendEvent(&sheet, &event);
            } else
                sheet.GetCancelButton()->click();
        };
        {
            // Unmodified: closes without a question.
            WizardFixture f;
            f.sheet.show();
            close(f.sheet);
            EXPECT_TRUE(f.messages.messages.empty());
            EXPECT_EQ(f.sheet.result(), IDCANCEL);
        }
        {
            // Modified without a name: Cancel of 64439 stays; Yes fails to save and
            // No to 64610 keeps the wizard open; Yes to 64610 leaves unsaved.
            WizardFixture f;
            f.sheet.show();
            f.TypeName("");
            f.project.m_bModified = 1;
            // One answer is listed for each message expected, in order of appearance. Here Cancel
            // meets the question 64439 and nothing further is asked.
            f.messages.answers = {IDCANCEL};
            close(f.sheet);
            EXPECT_TRUE(f.sheet.isVisible());
            // Yes goes to 64439, the two OKs to 64073, which comes twice because the project has
            // no name, and No to 64610. The recorder keeps the message of the first attempt too,
            // hence five texts below with 64439 at the front.
            f.messages.answers = {IDYES, IDOK, IDOK, IDNO};
            close(f.sheet);
            EXPECT_TRUE(f.sheet.isVisible());
            EXPECT_EQ(f.Texts(), (std::vector<std::string>{Message(64439), Message(64439), Message(64073),
                                                           Message(64073), Message(64610)}));
            f.messages.answers = {IDYES, IDOK, IDOK, IDYES};
            close(f.sheet);
            EXPECT_FALSE(f.sheet.isVisible());
            // Yes was answered to saving twice, yet without a name nothing may be written, not
            // even an empty project folder.
            EXPECT_TRUE(std::filesystem::is_empty(f.folders.projects.folder()));
        }
    }
}

TEST(ProjectWizard, FinishSavesOrAsksWhetherToLeave)
{
    WizardFixture f;
    f.sheet.show();
    f.AddFormers();
    f.TypeName("Glider");
    f.sheet.GetNextButton()->click();
    f.project.GoToPage(10);
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 10);
    // The name is cleared only now, because page one had to be passed with a valid one. Finish
    // then fails to save, which gives one 64073 followed by 64610, and No keeps the sheet open.
    f.project.m_strName.clear();
    f.messages.answers = {IDOK, IDNO};
    f.sheet.GetFinishButton()->click();
    EXPECT_TRUE(f.sheet.isVisible());
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{Message(64073), Message(64610)}));

    f.project.m_strName = "Glider";
    f.sheet.GetFinishButton()->click();
    EXPECT_FALSE(f.sheet.isVisible());
    // A result of its own lets the caller tell a finished wizard from a cancelled one, which ends
    // with IDCANCEL.
    EXPECT_EQ(f.sheet.result(), CProgettoSheet::kFinished);
    EXPECT_TRUE(std::filesystem::exists(CProgetto::GetProjectSettingsPath("Glider")));
}

TEST(ProjectWizard, PicturesAreCalibratedIntoTheWorkingFolderAndSavedWithTheProject)
{
    WizardFixture f;
    f.TypeName("Spitfire");
    f.sheet.GetNextButton()->click();
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 1);
    auto* page = static_cast<CProgettoPageImages*>(f.sheet.GetPage(1));
    EXPECT_EQ(f.project.m_bPicturesChanged, 1) << "no full view yet";
    // Reset by hand, so that the flag can show below that a cancelled calibration leaves it at 0
    // and an accepted one sets it to 1.
    f.project.m_bPicturesChanged = 0;

    const std::string plan = f.folders.user.file("plan.png");
    ASSERT_TRUE(SavePlan(plan));

    // Cancel in the calibration dialog changes nothing.
    CalibrateNextDialog(false);
    page->SetImageFrom(1, plan);
    EXPECT_FALSE(page->HasPicture(1));
    EXPECT_EQ(f.project.m_bPicturesChanged, 0);
    // With argument 1 the path is that of the working copy; with 0, used after reopening below, it
    // is that of the saved project.
    EXPECT_FALSE(std::filesystem::exists(f.project.GetProjectSideViewPath(1)));

    // Side 1 is the side view and 0 the top view. Each turn opens its own dialog and so needs its
    // own timer.
    for (int side : {1, 0}) {
        CalibrateNextDialog(true);
        page->SetImageFrom(side, plan);
        EXPECT_TRUE(page->HasPicture(side));
    }
    EXPECT_EQ(f.project.m_bPicturesChanged, 1);
    EXPECT_EQ(page->IsModified(), 1);
    const CPixelPoint nose = f.project.Punto1ImmagineSidePixel, tail = f.project.Punto2ImmagineSidePixel;
    EXPECT_LE(std::abs(nose.y - tail.y), 1);
    // Calibration turns the picture until the axis is level and keeps its scale: the axis from
    // (20, 80) to (280, 40) is about 263.1 pixels long. Without the turn, x would differ by only
    // 260, outside the tolerance of 1.
    EXPECT_NEAR(tail.x - nose.x, std::hypot(260.0, 40.0), 1.0);
    EXPECT_TRUE(std::filesystem::exists(f.project.GetProjectTopViewPath(1)));

    page->DeleteImage(0);
    EXPECT_FALSE(page->HasPicture(0));
    EXPECT_FALSE(std::filesystem::exists(f.project.GetProjectTopViewPath(1)));

    // A missing file is reported.
    page->SetImageFrom(1, f.folders.user.file("missing.png"));
    ASSERT_EQ(f.messages.messages.size(), 1u);
    // Finding the text at position 0 means the message starts with it; what follows is left open.
    EXPECT_EQ(f.messages.messages[0].text.rfind(LoadString(63908), 0), 0u);

    ASSERT_EQ(f.project.SaveWithChecks(), 1);
    CProgetto reopened("Spitfire");
    EXPECT_EQ(reopened.Punto2ImmagineSidePixel.x, tail.x);
    EXPECT_TRUE(std::filesystem::exists(reopened.GetProjectSideViewPath(0)));
    // The top view was deleted before the save, so it must not turn up in the saved project.
    EXPECT_FALSE(std::filesystem::exists(reopened.GetProjectTopViewPath(0)));
}

TEST(ProjectWizard, OutlinesPageShowsTheDrawingAndImportsTemplates)
{
    WizardFixture f;
    f.TypeName("Mustang");
    f.sheet.GetNextButton()->click();
    f.sheet.GetNextButton()->click();
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 2);
    auto* page = static_cast<CProgettoPageOutlines*>(f.sheet.GetPage(2));
    // Pointers are compared: the preview shows the project's own drawing, not a copy that could
    // fall behind.
    EXPECT_EQ(page->GetPreview()->GetViewDrawing(), f.project.m_pDrawing.get());
    EXPECT_FALSE(page->IsTransparencyShown()) << "no picture, no transparency";

    const std::string dfo = f.folders.user.file("Mine.dfo");
    page->ExportOutlines(dfo);
    ASSERT_TRUE(std::filesystem::exists(dfo));

    // A file that is no outline template: refused, nothing flagged.
    const std::string bad = f.folders.user.file("bad.dfo");
    {
        CCadDrawing empty;
        empty.Attach(std::string(), nullptr);
        // This is a drawing file written by the program itself, so the refusal has to come from
        // its content and not from an unreadable file.
        ASSERT_TRUE(empty.SaveFile(bad, false));
    }
    f.project.m_bModified = 0;
    page->ImportOutlines(CProgettoPageOutlines::kSide, bad);
    EXPECT_EQ(f.project.m_bModified, 0);
    EXPECT_EQ(page->IsModified(), 0);
    ASSERT_EQ(f.messages.messages.size(), 1u);

    page->ImportOutlines(CProgettoPageOutlines::kBoth, dfo);
    EXPECT_EQ(f.project.m_bModified, 1);
    EXPECT_EQ(page->IsModified(), 1);
    // The count stays at the one refusal, so the good template was imported without a message.
    EXPECT_EQ(f.messages.messages.size(), 1u);
}

namespace {

std::string FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // A file that can't be opened gives the same empty string as an empty one. Callers therefore
    // check that the first reading isn't empty, or two missing files would compare as equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

TEST(ProjectWizard, ReopeningAndFinishingWithoutEditsLeavesTheFolderAsItWas)
{
    WizardFolders folders;
    MessageRecorder messages;
    const std::string plan = folders.user.file("plan.png");
    ASSERT_TRUE(SavePlan(plan));
    {
        // The block ends the first session completely, project and sheet included, before the
        // files are read and the project is opened again.
        CProgetto project("");
        // Formers as a loaded project has them (a load zeroes the split gap).
        for (double station : {0.2, 0.5, 0.8}) {
            COrdinata* former = project.m_Ordinate.AddNew();
            former->PosPerc = station;
            former->SplitOffsetMM = 0.0;
        }
        CProgettoSheet sheet(project);
        sheet.InitDialog();
        static_cast<CProgettoPageGen*>(sheet.GetPage(0))->GetNameEdit()->setText("Corsair");
        sheet.GetNextButton()->click();
        CalibrateNextDialog(true);
        static_cast<CProgettoPageImages*>(sheet.GetPage(1))->SetImageFrom(1, plan);
        project.GoToPage(10);
        ASSERT_EQ(sheet.GetActivePageIndex(), 10);
        sheet.GetFinishButton()->click();
        ASSERT_EQ(sheet.result(), CProgettoSheet::kFinished);
    }
    const std::string settings = CProgetto::GetProjectSettingsPath("Corsair");
    const std::string side = CProgetto::GetProjectFolder("Corsair") + "SideView.gif";
    const std::string settingsBefore = FileBytes(settings), sideBefore = FileBytes(side);
    ASSERT_FALSE(settingsBefore.empty());
    ASSERT_FALSE(sideBefore.empty());
    {
        // The second session only passes through the pages. A picture compressed again or a number
        // rounded differently on saving would show up in the byte comparison.
        CProgetto project("Corsair");
        CProgettoSheet sheet(project);
        sheet.InitDialog();
        EXPECT_EQ(static_cast<CProgettoPageGen*>(sheet.GetPage(0))->GetNameEdit()->text(), "Corsair");
        sheet.GetNextButton()->click();
        EXPECT_TRUE(static_cast<CProgettoPageImages*>(sheet.GetPage(1))->HasPicture(1));
        project.GoToPage(10);
        ASSERT_EQ(sheet.GetActivePageIndex(), 10);
        sheet.GetFinishButton()->click();
        ASSERT_EQ(sheet.result(), CProgettoSheet::kFinished);
    }
    EXPECT_EQ(FileBytes(settings), settingsBefore);
    EXPECT_EQ(FileBytes(side), sideBefore);
    EXPECT_TRUE(messages.messages.empty());
}

// The shipped sample run through every page and finished with no edit, in
// either unit: its folder keeps every byte but the drawing's save time. So
// does the sample as another program saved it, its spars' ends stored to
// that program's roundings.
TEST(ProjectWizard, TheSampleFinishedWithoutEditsKeepsItsFiles)
{
    // The sample's settings with the other program's spars, kept with CR line ends.
    std::string otherProgram;
    // Each lone CR becomes CR LF and other characters are copied, so "a\rb" turns into "a\r\nb".
    for (char c : FileBytes(std::string(TF_TEST_DATA_DIR) + "/projects/stored_text/e_cr.ini"))
        otherProgram += c == '\r' ? std::string("\r\n") : std::string(1, c);
    ASSERT_FALSE(otherProgram.empty());
    for (const bool shipped : {true, false})
        for (int unit : {CUnitsDialog::unitMillimetres, CUnitsDialog::unitInches}) {
            SCOPED_TRACE(unit == CUnitsDialog::unitInches ? "inches" : "millimetres");
            SCOPED_TRACE(shipped ? "shipped" : "another program's");
            // The unit has to be set before the project is loaded and the pages filled, since a
            // round trip through inches is where sizes could pick up rounding.
            UnitsScope units(unit);
            WizardFolders folders;
            MessageRecorder messages;
            const std::filesystem::path folder =
                std::filesystem::path(folders.projects.folder()) / "SampleFuselage";
            std::filesystem::copy(TF_SAMPLE_PROJECT, folder, std::filesystem::copy_options::recursive);
            const std::string settings = (folder / "Settings.ini").string(),
                              drawing = (folder / "MainDraw.mk1").string();
            if (!shipped)
                WriteAll(settings, otherProgram);
            // Read after the settings may have been replaced, so each case is compared with the
            // files it really started from.
            const std::string settingsBefore = FileBytes(settings), drawingBefore = FileBytes(drawing);
            {
                CProgetto project("SampleFuselage");
                // The save time is the 4 bytes that start 20 bytes before the drawing's end.
                // Fixing it to the old value makes the new file comparable byte for byte, as the
                // time would otherwise change with each save.
                std::memcpy(&project.m_pDrawing->m_tFixedSaveTime,
                            drawingBefore.data() + drawingBefore.size() - 20, 4);
                CProgettoSheet sheet(project);
                sheet.InitDialog();
                project.GoToPage(10);
                ASSERT_EQ(sheet.GetActivePageIndex(), 10);
                sheet.GetFinishButton()->click();
                ASSERT_EQ(sheet.result(), CProgettoSheet::kFinished);
            }
            // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
            EXPECT_TRUE(FileBytes(settings) == settingsBefore);
            EXPECT_TRUE(FileBytes(drawing) == drawingBefore);
            EXPECT_TRUE(messages.messages.empty());
        }
}
