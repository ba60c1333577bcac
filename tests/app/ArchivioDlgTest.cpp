/*
 * Tests the project archive dialog against real files in a temporary folder: listing, deleting,
 * cloning, export and import, the wizard, 3D views and the cutting buttons. The fixture points the
 * program's folder globals at that folder and saves the projects \"G\" and \"Zeppelin\". Tests
 * call the dialog's handlers or click its buttons, then compare the list, the recorded messages
 * and the files on disk. Where a click opens a modal window, a timer queued beforehand acts inside
 * it, since the click returns only when the window closes.
 */
#include "app/ArchivioDlg.h"
#include "ZipFixture.h"
#include "app/ProjectArchive.h"
#include "app/ZipUnpack.h"
#include "common/FileSizeLimit.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/FileChoiceService.h"
#include "core/IniDocument.h"
#include "core/ProgramGlobals.h"
#include "core/TextFile.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/ProgettoPageGen.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/project/ProjectFiles.h"
#include "hotwire/gui/wizard/CutBlocksDlg.h"
#include "preview3d/Scene3D.h"
#include "preview3d/ScenePreview.h"
#include "ui/ControlId.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Answers the question for a save path with a fixed one and keeps the path that was offered. It is
// in force only while the object lives, so tests put it in a block around the export.
class SaveChoice : public IFileChoiceService
{
public:
    explicit SaveChoice(std::string answer)
        : m_answer(std::move(answer)), m_previous(SetFileChoiceService(this))
    {
    }
    ~SaveChoice() override { SetFileChoiceService(m_previous); }
    bool ChooseSaveFile(std::string& path, const std::string&, const std::string&) override
    {
        // The path is both input and output: the offer has to be kept before the answer overwrites
        // it.
        proposed = path;
        path = m_answer;
        return true;
    }
    std::string proposed;

private:
    std::string m_answer;
    IFileChoiceService* m_previous;
};

// The program's folders in a temporary folder, and two saved projects
// besides a folder that is no project.
class ArchivioDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* sub : {"Projects", "TempProject", "Temp", "User"})
            fs::create_directories(m_root.file(sub));
        // TearDown restores these by index, so the order here and there must agree.
        m_saved = {g_strProjectsFolder, g_strTempProjectFolder, g_strTempFolder, g_strUserDataFolder};
        // The globals end in a slash because the program and these tests append names directly.
        g_strProjectsFolder = m_root.file("Projects") + "/";
        g_strTempProjectFolder = m_root.file("TempProject") + "/";
        g_strTempFolder = m_root.file("Temp") + "/";
        g_strUserDataFolder = m_root.file("User") + "/";
        // Saving uses the folder globals, so this must follow the assignments above. The line
        // break in the description is there for the list test.
        SaveProject("G", "First line\r\nsecond line");
        SaveProject("Zeppelin", "");
        // An empty folder, which the list must leave out.
        fs::create_directories(g_strProjectsFolder + "NotAProject");
    }
    void TearDown() override
    {
        g_strProjectsFolder = m_saved[0];
        g_strTempProjectFolder = m_saved[1];
        g_strTempFolder = m_saved[2];
        g_strUserDataFolder = m_saved[3];
    }
    static void SaveProject(const std::string& name, const std::string& description)
    {
        CProgetto project("");
        project.m_strName = name;
        project.Descrizione = description;
        // A failed save ends only this helper; the test itself goes on.
        ASSERT_EQ(project.SaveWithChecks(), 1);
    }
    // Returns the first column in display order, so comparisons check the sorting as well as the
    // contents.
    static std::vector<std::string> Names(const CArchivioDlg& dialog)
    {
        std::vector<std::string> names;
        for (int i = 0; i < dialog.GetList()->topLevelItemCount(); ++i)
            names.push_back(dialog.GetList()->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    TempDir m_root;
    std::vector<std::string> m_saved;
};

} // namespace

TEST_F(ArchivioDlgTest, ListsTheProjectsWithOneLineDescriptionsAndFollowsTheSelection)
{
    CArchivioDlg dialog;
    dialog.InitDialog();
    ASSERT_EQ(Names(dialog), (std::vector<std::string>{"G", "Zeppelin"}));
    // The line break, two characters in the file, becomes a single space.
    EXPECT_EQ(dialog.GetList()->topLevelItem(0)->text(1).toStdString(), "First line second line");
    // Nothing was selected by the test: the dialog starts on its first project.
    EXPECT_EQ(dialog.GetSelectedProjectName(), "G");

    // The preview stays empty until asked for, then shows the selected drawing.
    EXPECT_EQ(dialog.GetPreviewDrawing()->GetCurves()->GetCount(), 0);
    // Changing the check box fires its signal, which fills the preview as a user's click would.
    dialog.findChild<QCheckBox*>()->setChecked(true);
    ASSERT_TRUE(dialog.GetPreviewDrawing()->GetCurves());
    const int shown = dialog.GetPreviewDrawing()->GetCurves()->GetCount();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(dialog.GetPreview()->GetViewDrawing(), dialog.GetPreviewDrawing());
    CCadDrawing* first = dialog.GetPreviewDrawing();
    dialog.SelectProject("Zeppelin");
    // The selection brings a new drawing object; the old one is not refilled.
    EXPECT_NE(dialog.GetPreviewDrawing(), first) << "the preview follows the selection";
    dialog.findChild<QCheckBox*>()->setChecked(false);
    EXPECT_EQ(dialog.GetPreviewDrawing()->GetCurves()->GetCount(), 0);
}

TEST_F(ArchivioDlgTest, DeletesOnlyAfterTwoYesAnswers)
{
    CArchivioDlg dialog;
    dialog.InitDialog();
    MessageRecorder messages;
    // Return (no answer scripted) takes the default button of both, No.
    for (const std::deque<int>& answers :
         {std::deque<int>{}, std::deque<int>{IDNO}, std::deque<int>{IDYES}, std::deque<int>{IDYES, IDNO}}) {
        // Each script must end in No: an empty one takes the default twice, and a lone IDYES
        // leaves the second box to its default.
        messages.answers = answers;
        dialog.OnDeleteProject();
        EXPECT_TRUE(fs::exists(g_strProjectsFolder + "G/Settings.ini"));
    }
    // The refused attempts left messages too; without this the count of two below would be wrong.
    messages.messages.clear();
    messages.answers = {IDYES, IDYES};
    dialog.OnDeleteProject();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "Are you sure you want remove this Project?");
    EXPECT_NE(messages.messages[1].text.find("critical command"), std::string::npos);
    EXPECT_FALSE(fs::exists(g_strProjectsFolder + "G"));
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"Zeppelin"});
    // After a deletion the selection moves on to a remaining project, which keeps the buttons
    // usable.
    EXPECT_EQ(dialog.GetSelectedProjectName(), "Zeppelin");
    EXPECT_TRUE(GetDlgItem(&dialog, CArchivioDlg::IDC_CUT_PARTS)->isEnabled());

    // Deletes the last project, to see the dialog with an empty list.
    messages.answers = {IDYES, IDYES};
    dialog.OnDeleteProject();
    EXPECT_TRUE(Names(dialog).empty());
    // These commands need a selected project; importing does not and stays enabled.
    for (int id : {CArchivioDlg::IDC_DELETE, CArchivioDlg::IDC_CLONE, CArchivioDlg::IDC_EXPORT,
                   CArchivioDlg::IDC_DRAW_PARTS, CArchivioDlg::IDC_CUT_PARTS})
        EXPECT_FALSE(GetDlgItem(&dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(GetDlgItem(&dialog, CArchivioDlg::IDC_IMPORT)->isEnabled());
}

TEST_F(ArchivioDlgTest, ClonesNumberOnAndCopyEveryFile)
{
    CArchivioDlg dialog;
    dialog.InitDialog();
    dialog.OnCloneProject();
    EXPECT_EQ(dialog.GetSelectedProjectName(), "G~1");
    // A clone becomes the selected project, so the original has to be selected again for the
    // second clone.
    dialog.SelectProject("G");
    dialog.OnCloneProject();
    EXPECT_EQ(dialog.GetSelectedProjectName(), "G~2");
    // This clones \"G~2\", and the result is \"G~3\" rather than \"G~2~1\": the number at the end
    // is counted on.
    dialog.OnCloneProject();
    EXPECT_EQ(dialog.GetSelectedProjectName(), "G~3");
    std::string original, copy;
    ASSERT_TRUE(ReadFileBytes(g_strProjectsFolder + "G/MainDraw.mk1", original));
    ASSERT_TRUE(ReadFileBytes(g_strProjectsFolder + "G~3/MainDraw.mk1", copy));
    EXPECT_EQ(original, copy);

    // The folder names a clone takes, one free path at a time.
    const std::set<std::string> taken = {"/p/A", "/p/A~1", "/p/B~0", "/p/C~1234567", "/p/D~9"};
    const auto exists = [&](const std::string& path) { return taken.count(path) > 0; };
    // A free path is returned as it is. \"/p/A\" skips the taken \"~1\" and gets \"~2\", and
    // \"~9\" grows to \"~10\". \"~0\" and the seven-digit ending are not counted on: they get a
    // fresh \"~1\" behind them.
    const std::pair<const char*, const char*> cases[] = {
        {"/p/A", "/p/A~2"},     {"/p/Free", "/p/Free"},
        {"/p/B~0", "/p/B~0~1"}, {"/p/C~1234567", "/p/C~1234567~1"},
        {"/p/D~9", "/p/D~10"},
    };
    for (const auto& [from, expected] : cases)
        EXPECT_EQ(NextCloneFolder(from, exists), expected) << from;
}

TEST_F(ArchivioDlgTest, ExportedArchiveImportsUnderAFreeName)
{
    CArchivioDlg dialog;
    dialog.InitDialog();
    const std::string archive = m_root.file("G.tvfp");
    {
        SaveChoice choice(archive);
        dialog.OnExportProject();
        // The offer is the project's name with the archive ending, in the documents folder.
        EXPECT_EQ(choice.proposed, g_strDocumentsFolder + "G.tvfp");
    }
    const std::string unpacked = m_root.file("unpacked") + "/";
    fs::create_directories(unpacked);
    EXPECT_EQ(UnpackArchive(archive, unpacked), 2); // Settings.ini and MainDraw.mk1

    MessageRecorder messages;
    dialog.ImportProjectFile(archive);
    // \"G\" is taken, so the import adds \"_1\"; clones use \"~\" instead.
    EXPECT_EQ(dialog.GetSelectedProjectName(), "G_1");
    dialog.ImportProjectFile(archive);
    EXPECT_EQ(dialog.GetSelectedProjectName(), "G_2");
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "A new Project named 'G_1' has been added to the archive");
    std::string original, imported;
    ASSERT_TRUE(ReadFileBytes(g_strProjectsFolder + "G/Settings.ini", original));
    ASSERT_TRUE(ReadFileBytes(g_strProjectsFolder + "G_1/Settings.ini", imported));
    // The new name is only that of the folder: the settings are carried over byte for byte.
    EXPECT_EQ(original, imported);

    // A file that is no archive adds nothing.
    WriteTextFileLines(m_root.file("Broken.tvfp"), {"not a zip"});
    messages.messages.clear();
    dialog.ImportProjectFile(m_root.file("Broken.tvfp"));
    // A file that is no zip at all is passed over in silence, unlike the damaged archive in a
    // later test.
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(fs::exists(g_strProjectsFolder + "Broken"));
}

TEST_F(ArchivioDlgTest, NewAndModifyRunTheWizardAndListTheSavedProject)
{
    CArchivioDlg dialog;
    dialog.InitDialog();
    MessageRecorder messages;
    EXPECT_TRUE(GetDlgItem(&dialog, CArchivioDlg::IDC_NEW)->isEnabled());
    EXPECT_TRUE(GetDlgItem(&dialog, CArchivioDlg::IDC_MODIFY)->isEnabled());

    // In the wizard: what the page shows, then a name typed, saved and closed.
    std::string shownName;
    // Queues what the user does in the wizard and must be called before the click that opens it.
    // The name is captured by value because this function has returned by the time the timer
    // fires; shownName lives in the test, so a reference will do.
    const auto inWizard = [&shownName](const QString& name) {
        QTimer::singleShot(0, [&shownName, name] {
            auto* sheet = qobject_cast<CProgettoSheet*>(QApplication::activeModalWidget());
            ASSERT_TRUE(sheet);
            auto* page = static_cast<CProgettoPageGen*>(sheet->GetPage(0));
            shownName = page->GetNameEdit()->text().toStdString();
            // An empty name means look only: the page is read and the wizard cancelled without
            // saving.
            if (!name.isEmpty()) {
                page->GetNameEdit()->setText(name);
                page->GetDescriptionEdit()->setPlainText("A new one");
                // The last navigation button, which saves the project.
                page->GetNavButton(CProgettoPageBase::kNavButtons - 1)->click();
            }
            // Closes the wizard so that the click can return. A project saved before this stays
            // saved.
            sheet->GetCancelButton()->click();
        });
    };
    inWizard("Hawk");
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, CArchivioDlg::IDC_NEW))->click();
    EXPECT_EQ(shownName, "");
    // The dialog lists the new project without being reopened, in its sorted place, and selects
    // it.
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"G", "Hawk", "Zeppelin"}));
    EXPECT_EQ(dialog.GetSelectedProjectName(), "Hawk");
    EXPECT_EQ(dialog.GetList()->topLevelItem(1)->text(1).toStdString(), "A new one");

    dialog.SelectProject("Zeppelin");
    inWizard(QString());
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, CArchivioDlg::IDC_MODIFY))->click();
    // Modify opens the wizard filled from the selected project, whereas New showed an empty name.
    EXPECT_EQ(shownName, "Zeppelin");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ArchivioDlgTest, ViewButtonsShowTheSelectedProjectIn3D)
{
    {
        CProgetto project("");
        project.m_strName = "Formers";
        // Six positions 100 apart bound five pieces, which is the number of foam blocks expected
        // below.
        project.m_Ordinate.CreateEvenlySpaced(6, 100.0, 100.0, 0);
        ASSERT_EQ(project.SaveWithChecks(), 1);
    }
    CArchivioDlg dialog;
    dialog.InitDialog();
    dialog.SelectProject("Formers");
    std::vector<std::pair<std::string, size_t>> shown; // the group with most objects, and their number
    // Receives each scene in place of a preview window and notes its largest group.
    SetScenePreviewHandler([&shown](CScene3D* scene) {
        std::pair<std::string, size_t> most;
        for (const auto& group : scene->groups) {
            const size_t n = group->surfaces.size() + group->meshes.size() + group->primitives.size();
            // Strictly greater, so the first of equal groups wins; a scene with no objects gives
            // an empty name and 0.
            if (n > most.second)
                most = {group->name, n};
        }
        shown.push_back(most);
    });
    for (int id :
         {CArchivioDlg::IDC_VIEW3D_EXTERNAL, CArchivioDlg::IDC_VIEW3D_BLOCKS, CArchivioDlg::IDC_VIEW3D_ALL}) {
        ASSERT_TRUE(GetDlgItem(&dialog, id)->isEnabled()) << id;
        qobject_cast<QPushButton*>(GetDlgItem(&dialog, id))->click();
    }
    // The handler refers to a local of this test and must be removed before that goes out of
    // scope.
    SetScenePreviewHandler(nullptr);
    ASSERT_EQ(shown.size(), 3u);
    // Only the group's name is checked for the outer view; the block views are checked for their
    // number as well.
    EXPECT_EQ(shown[0].first, "Formers");
    EXPECT_EQ(shown[1], (std::pair<std::string, size_t>{"Foam Blocks", 5}));
    EXPECT_EQ(shown[2], (std::pair<std::string, size_t>{"Foam Blocks", 5}));
}

// The cutting buttons: a project without slots is refused by name, and the
// blocks button opens the block list of the prepared project.
TEST_F(ArchivioDlgTest, CuttingButtonsReachTheBlockListAndRefuseMissingSlots)
{
    {
        CProgetto project("");
        project.m_strName = "Formers";
        // Only positions are set, with no wing or canopy slot, so both slot buttons must refuse.
        project.m_Ordinate.CreateEvenlySpaced(6, 100.0, 100.0, 0);
        ASSERT_EQ(project.SaveWithChecks(), 1);
    }
    CArchivioDlg dialog;
    dialog.InitDialog();
    dialog.SelectProject("Formers");
    MessageRecorder messages;
    for (int id : {CArchivioDlg::IDC_CUT_WING_SLOT, CArchivioDlg::IDC_CUT_CANOPY_SLOT}) {
        // The buttons are enabled even so: the refusal comes on the click, as a message naming the
        // project.
        ASSERT_TRUE(GetDlgItem(&dialog, id)->isEnabled()) << id;
        qobject_cast<QPushButton*>(GetDlgItem(&dialog, id))->click();
    }
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "The Project 'Formers' doesn't include Wing slots");
    EXPECT_EQ(messages.messages[1].text, "The Project 'Formers' doesn't include Canopy slots");

    // Stays at -1 if the block list never opens, which tells that case from an empty list.
    int rows = -1;
    QTimer::singleShot(0, [&rows] {
        if (auto* blocks = qobject_cast<CCutBlocksDlg*>(QApplication::activeModalWidget())) {
            rows = blocks->GetList()->topLevelItemCount();
            // Closes the list without cutting, which lets the click below return.
            blocks->reject();
        }
    });
    ASSERT_TRUE(GetDlgItem(&dialog, CArchivioDlg::IDC_CUT_BLOCKS)->isEnabled());
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, CArchivioDlg::IDC_CUT_BLOCKS))->click();
    EXPECT_EQ(rows, 5);
}

// A project whose settings cannot be read is listed, but no command opens
// it: each says why, once, and nothing else happens; its folder stays as it
// was.
TEST_F(ArchivioDlgTest, AnUnreadableProjectIsNeverOpened)
{
    const std::string settings = g_strProjectsFolder + "G/Settings.ini";
    // One byte over the limit is enough to make the file unreadable to the program.
    fs::resize_file(settings, CIniDocument::kMaxFileBytes + 1);
    // Taken after the resize, so that a later difference can only come from the dialog.
    const auto written = fs::last_write_time(settings);
    const std::string drawing = ReadAll(g_strProjectsFolder + "G/MainDraw.mk1");
    CArchivioDlg dialog;
    dialog.InitDialog();
    dialog.SelectProject("G");
    MessageRecorder messages;
    int windows = 0;
    for (int id : {CArchivioDlg::IDC_MODIFY, CArchivioDlg::IDC_VIEW3D_EXTERNAL, CArchivioDlg::IDC_CUT_BLOCKS,
                   CArchivioDlg::IDC_CUT_WING_SLOT, CArchivioDlg::IDC_DRAW_PARTS, CArchivioDlg::IDC_CUT_PARTS,
                   CArchivioDlg::IDC_REPORT}) {
        messages.messages.clear();
        // Closes and counts a window that a command opens by mistake; otherwise the click would
        // wait for ever.
        QTimer::singleShot(0, [&windows] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                ++windows;
                window->close();
            }
        });
        qobject_cast<QPushButton*>(GetDlgItem(&dialog, id))->click();
        // If no window opened, the timer has not fired yet. It must do so here, before the next
        // command queues its own.
        QApplication::processEvents();
        ASSERT_EQ(messages.messages.size(), 1u) << id;
        EXPECT_EQ(messages.messages[0].text.rfind("The Project 'G' cannot be opened", 0), 0u) << id;
        // The message has to give both the file's full path and the reason.
        EXPECT_NE(messages.messages[0].text.find("cannot be opened:\n" + settings + "\nFile too large"),
                  std::string::npos)
            << messages.messages[0].text;
    }
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(fs::file_size(settings), CIniDocument::kMaxFileBytes + 1);
    // Size and time together show that no command wrote the settings file again.
    EXPECT_EQ(fs::last_write_time(settings), written);
    EXPECT_EQ(ReadAll(g_strProjectsFolder + "G/MainDraw.mk1"), drawing);
}

// A copy, an export or an import that cannot be written says which file
// failed and why, and leaves nothing of itself behind.
TEST_F(ArchivioDlgTest, CopiesExportsAndImportsThatFailSayWhyAndLeaveNothing)
{
    CArchivioDlg dialog;
    dialog.InitDialog();
    const std::string archive = m_root.file("G.tvfp");
    {
        SaveChoice choice(archive);
        // Exported once with no limit in force, so that the failing export below has an existing
        // archive to preserve.
        dialog.OnExportProject();
    }
    ASSERT_TRUE(fs::exists(archive));
    const std::string packed = ReadAll(archive);
    dialog.SelectProject("G");
    MessageRecorder messages;
    {
        // While this object lives, writing fails beyond a size of 100. The clone, the export and
        // the import each run into it and leave one message, in that order.
        FileSizeLimit full(100);
        dialog.OnCloneProject();
        SaveChoice choice(archive);
        dialog.OnExportProject();
        dialog.ImportProjectFile(archive);
    }
    ASSERT_EQ(messages.messages.size(), 3u);
    const std::string copied = g_strProjectsFolder + "G~1/";
    // The path goes on after the folder, since the message names the file that failed inside it.
    EXPECT_EQ(messages.messages[0].text.rfind("Failure on " + copied, 0), 0u) << messages.messages[0].text;
    EXPECT_EQ(messages.messages[1].text, "Failure on " + archive + "\nFile too large");
    EXPECT_EQ(messages.messages[2].text.rfind("Failure on " + g_strProjectsFolder + "G_1/", 0), 0u)
        << messages.messages[2].text;
    // The ending is 15 characters: the line break and the 14 of the reason.
    for (const auto& message : messages.messages)
        EXPECT_EQ(message.text.substr(message.text.size() - 15), "\nFile too large") << message.text;
    EXPECT_FALSE(fs::exists(copied));
    EXPECT_FALSE(fs::exists(g_strProjectsFolder + "G_1"));
    // The failed export left the earlier archive as it was.
    EXPECT_EQ(ReadAll(archive), packed);
    // The four folders made by the fixture and the archive G.tvfp make five; a leftover temporary
    // file would be a sixth.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root.path()), {}), 5) << "no temporary left";
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"G", "Zeppelin"}));
    // The failed clone and import did not move the selection.
    EXPECT_EQ(dialog.GetSelectedProjectName(), "G");
}

// An archive whose list of entries breaks off part way imports nothing, and
// says why: a project read in part would be missing what came after.
TEST_F(ArchivioDlgTest, AnArchiveReadInPartImportsNothingAndSaysSo)
{
    CArchivioDlg dialog;
    dialog.InitDialog();
    // The two files a project needs come first, so they could still be read from the damaged
    // archive. The import has to refuse because of the entries that follow.
    std::vector<ZipEntry> entries{{"Settings.ini", ReadAll(g_strProjectsFolder + "G/Settings.ini")},
                                  {"MainDraw.mk1", ReadAll(g_strProjectsFolder + "G/MainDraw.mk1")}};
    // Makes the list of entries long, so that it can break off part way through.
    for (int i = 0; i < 2000; ++i)
        entries.push_back({"note" + std::to_string(i) + ".txt", "text"});
    const std::string whole = m_root.file("Whole.tvfp"), broken = m_root.file("Broken.tvfp");
    ASSERT_TRUE(WriteZip(whole, entries));
    WriteAll(broken, BreakEntryList(ReadAll(whole), 96));
    MessageRecorder messages;
    dialog.ImportProjectFile(broken);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "Failure on " + broken +
                  "\nOnly part of the archive's entries could be read: it is damaged "
                  "or cut short. Nothing of it was unpacked.");
    EXPECT_FALSE(fs::exists(g_strProjectsFolder + "Broken"));
    // The list is unchanged too: no half-imported project shows up.
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"G", "Zeppelin"}));
}

// Clone, export, import and delete work on the project's own files: a file
// of the folder (or entry of an archive) that the program does not know is
// the user's and stays where it is, named in a message; what a save stopped
// half-way left is neither carried nor named.
TEST_F(ArchivioDlgTest, TheUsersFilesStayWhereTheyAreAndAreNamed)
{
    const std::string g = g_strProjectsFolder + "G/";
    WriteAll(g + "notes.txt", "the user's");
    WriteAll(g + "Settings.ini.tmpAbC123", "left by a stopped save");
    // 64 shifted by 20 bits is 67108864 bytes, or 64 MB.
    constexpr uint64_t kPicture = uint64_t(64) << 20;
    // A sparse file has the full size but takes up hardly any disk space.
    WriteSparseFile(g + "TopView.gif", kPicture);
    const std::string told =
        "Files that are not part of the Project were left where they are, in '" + g + "':\nnotes.txt";
    CArchivioDlg dialog;
    dialog.InitDialog();
    MessageRecorder messages;

    dialog.OnCloneProject();
    ASSERT_EQ(dialog.GetSelectedProjectName(), "G~1");
    // The picture belongs to the project and is copied; the user's note and the leftover of the
    // save are not.
    EXPECT_EQ(ListPlainFiles(g_strProjectsFolder + "G~1"),
              (std::vector<std::string>{"MainDraw.mk1", "Settings.ini", "TopView.gif"}));

    dialog.SelectProject("G");
    const std::string archive = m_root.file("G.tvfp");
    {
        SaveChoice choice(archive);
        dialog.OnExportProject();
    }
    // Packs in a child process so that its peak memory can be measured by itself. The limit of 32
    // MB is half the picture, so reading the picture whole would fail the test.
    EXPECT_LT(PeakGrowthMbInChild([&] {
                  if (!PackProject("G", m_root.file("again.tvfp")))
                      _exit(255);
              }),
              32)
        << "the picture packed in pieces";
    const std::string unpacked = m_root.file("unpacked") + "/";
    fs::create_directories(unpacked);
    // Three files: settings, drawing and picture. The note and the leftover did not get into the
    // archive.
    EXPECT_EQ(UnpackArchive(archive, unpacked, {kPicture, 2 * kPicture}), 3);
    EXPECT_EQ(fs::file_size(unpacked + "TopView.gif"), kPicture);

    // An archive made elsewhere, with the user's file, a leftover and a
    // second entry of a name in it: the first is unpacked, the second told.
    const std::string foreign = m_root.file("Foreign.tvfp");
    ASSERT_TRUE(WriteZip(foreign, {{"Settings.ini", ReadAll(g + "Settings.ini")},
                                   {"MainDraw.mk1", ReadAll(g + "MainDraw.mk1")},
                                   {"notes.txt", "the user's"},
                                   {"old/Settings.ini", "an older copy"},
                                   {"MainDraw.mk1.old4242_0", "left by a stopped save"}}));
    // Entries are matched by name without their folder, so \"old/Settings.ini\" counts as a second
    // Settings.ini.
    dialog.ImportProjectFile(foreign);
    EXPECT_EQ(dialog.GetSelectedProjectName(), "Foreign");
    EXPECT_EQ(ListPlainFiles(g_strProjectsFolder + "Foreign"),
              (std::vector<std::string>{"MainDraw.mk1", "Settings.ini"}));
    // The first entry won; the older copy did not overwrite it.
    EXPECT_EQ(ReadAll(g_strProjectsFolder + "Foreign/Settings.ini"), ReadAll(g + "Settings.ini"));

    dialog.SelectProject("G");
    messages.answers = {IDYES, IDYES};
    dialog.OnDeleteProject();
    // The folder remains because of the user's note, while the leftover of the stopped save is
    // deleted with the project.
    EXPECT_EQ(ListPlainFiles(g), std::vector<std::string>{"notes.txt"});
    // \"G\" is no longer listed although its folder still exists.
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"Foreign", "G~1", "Zeppelin"}));

    // One message each from the clone, the export and the import, then the two questions of the
    // deletion and its report. The child process adds none here.
    ASSERT_EQ(messages.messages.size(), 6u);
    EXPECT_EQ(messages.messages[0].text, told);
    EXPECT_EQ(messages.messages[1].text, told);
    // One message carries all three parts: the new name, the unknown file and the repeated entry.
    // The leftover is not mentioned.
    EXPECT_EQ(messages.messages[2].text,
              "A new Project named 'Foreign' has been added to the archive\n\n"
              "Files that are not part of the Project were left where they are, in '" +
                  foreign + "':\nnotes.txt\n\nThe archive '" + foreign +
                  "' holds more than one entry of the same name: the first of each was unpacked, these "
                  "were left out:\nold/Settings.ini");
    EXPECT_EQ(messages.messages[5].text, told);
}
