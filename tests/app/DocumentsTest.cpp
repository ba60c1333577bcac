/*
 * Drives the app and its main frame through the new, open, drop and recent-file commands and
 * checks the windows, documents and messages that result. A file's extension picks one of two
 * document templates, and a successful open ends in a child window of the frame and an entry in
 * the recent list. Failures end as text in the message recorder, which also lets the tests count
 * them. The fixture starts the app before it loads the frame and attaches it, and the tests reach
 * the documents through the active child.
 */
#include "AppFixture.h"

#include "app/DocumentWindows.h"
#include "app/RecentFileMenu.h"
#include "app/TavroFoamApp.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "core/ProgramGlobals.h"
#include "ui/menu/NewFrame.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

#include <filesystem>

namespace {

// Member order counts: the recorder and both templates are built before the app and outlive it,
// while the frame, declared last, is destroyed first. ExitInstance runs in TearDown, when all of
// them still exist.
class Documents : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app.m_bWindowServices = false;
        ASSERT_TRUE(app.InitInstance({}, program));
        ASSERT_TRUE(frame.LoadFrame(128));
        app.AttachMainFrame(&frame);
    }
    void TearDown() override
    {
        app.ExitInstance();
        AppFixture::TearDown();
    }

    // The recent-file items of the File menu as it opens: id, text, enabled.
    std::vector<std::tuple<unsigned, QString, bool>> RecentItems()
    {
        CNewMenu* file = frame.m_NewMenu.GetSubMenu(0);
        // This brings the recent entries up to date as opening the menu would, so the items must
        // be counted and read after it.
        frame.UpdateMenuCommands(file);
        std::vector<std::tuple<unsigned, QString, bool>> items;
        for (int i = 0; i < file->GetMenuItemCount(); ++i) {
            const unsigned id = file->GetMenuItemID(i);
            // Recent files take consecutive ids from ID_FILE_MRU_FILE1, with the upper bound
            // itself left out; the menu's other commands are skipped.
            if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFileCount)
                items.emplace_back(id, file->GetItemAction(i)->text(), file->GetItemAction(i)->isEnabled());
        }
        return items;
    }

    CMyDocument* ActiveDocument() const { return GetActiveDocument(&frame); }

    MessageRecorder messages;
    CNewMultiDocTemplate cad{278};
    CNewMultiDocTemplate cam{469};
    CTavroFoamApp app;
    CNewMDIFrameWnd frame;
};

} // namespace

TEST_F(Documents, NewDocumentsOfBothKindsShareOneRunningNumber)
{
    app.OnFileNewCad();
    CMyDocument* first = ActiveDocument();
    ASSERT_NE(first, nullptr);
    // The start value is not assumed, just the steps: with n here, the CAM document gets n + 1 and
    // the later CAD one n + 2. Closing the windows in between gives no number back.
    const int number = first->m_nDocNumber;
    EXPECT_EQ(frame.GetActiveChild()->GetTemplate(), &cad);

    app.OnFileNewCam();
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->m_nDocNumber, number + 1);
    EXPECT_EQ(frame.GetActiveChild()->GetTemplate(), &cam);
    EXPECT_EQ(app.m_dNewDocA, -1.0);

    frame.GetMdiArea()->closeAllSubWindows();
    // Serves as an address to compare with: the app keeps the caller's pointer, not a copy of what
    // it points to.
    int data = 0;
    CDoubleRect extents(1, 2, 3, 4);
    app.NewCadDocumentFrom("Part", &data, "part.mk1", &extents);
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->m_nDocNumber, number + 2);
    EXPECT_EQ(app.m_pNewDocData, &data);
    // The rectangle's third value is its right side.
    EXPECT_EQ(app.m_rcNewDocExtents.right, 3.0);
    // Only "New Cam Project..." sets the two values.
    EXPECT_EQ(app.m_dNewDocB, -1.0);
}

TEST_F(Documents, FilesOpenInTheWindowOfTheirKind)
{
    // Position 1 is the CAD template and 2 the CAM one; 0 means no template takes the file. Upper
    // and lower case count as the same, as "PLAN.DXF" and "mill.Mk2" show.
    const struct {
        const char* name;
        int position;
    } cases[] = {{"plan.mk1", 1}, {"PLAN.DXF", 1}, {"mill.Mk2", 2}, {"notes.txt", 0}, {"noextension", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TemplatePositionForFile(c.name), c.position) << c.name;

    const std::string camFile = g_strDocumentsFolder + "mill.MK2";
    WriteAll(camFile, "cam");
    EXPECT_TRUE(app.OpenDocumentFile(camFile));
    EXPECT_EQ(frame.GetActiveChild()->GetTemplate(), &cam);
    // The document keeps the full path with its case, while the window title below shows the bare
    // file name.
    EXPECT_EQ(ActiveDocument()->GetPathName(), camFile);
    EXPECT_EQ(frame.GetActiveChild()->windowTitle(), "mill.MK2");

    const std::string plan = g_strDocumentsFolder + "plan.mk1";
    SaveEmptyDrawing(plan);
    EXPECT_TRUE(app.OpenDocumentFile(plan));
    EXPECT_EQ(frame.GetActiveChild()->GetTemplate(), &cad);
    EXPECT_EQ(frame.GetMdiArea()->subWindowList().size(), 2);
}

// Each says what it found; a file of 3 GiB without a line end is answered
// from its first bytes: the kind looked at once, and the reader stopping at
// the longest line a drawing exchange file holds.
TEST_F(Documents, AFailedOpenSaysWhyAndLeavesNoWindowAndNoRecentEntry)
{
    // Widened before the shift, since 3 << 30 is 3,221,225,472 and does not fit a 32-bit int.
    constexpr uint64_t kHuge = uint64_t(3) << 30;
    // The rows go from no file at all to wrong content. "mk1" is too little to be recognised,
    // while "mk1V0" passes as a drawing and then fails for want of anything after it. Each DXF row
    // meets a different refusal: no section, no bytes, or an endless line.
    const struct {
        const char* name;
        const char* content; // null: no such file
        const char* message;
        uint64_t size = 0; // of zeros, in place of a content
    } cases[] = {
        {"missing.mk1", nullptr, "File not found"},
        {"junk.mk1", "not a drawing at all", "Unknown file format"},
        {"short.mk1", "mk1", "Unknown file format"},
        {"kind only.mk1", "mk1V0", "is damaged: nothing of it could be read"},
        {"plan.dxf", "\x01\x02 not a drawing exchange file", "is not a DXF file: it holds no section of one"},
        {"empty.dxf", "", "is empty: it holds no drawing"},
        {"notes.txt", "text", "Invalid file format"},
        {"huge.mk1", nullptr, "Unknown file format", kHuge},
        {"huge.dxf", nullptr, "is not a DXF file: a line of it runs on past", kHuge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = g_strDocumentsFolder + c.name;
        if (c.content)
            WriteAll(path, c.content);
        // A row with neither content nor size writes nothing, which gives the missing file.
        if (c.size)
            WriteSparseFile(path, c.size);
        // Cleared for each row, so the count of one below belongs to this open alone.
        messages.messages.clear();
        const uint64_t read = BytesReadSoFar();
        EXPECT_FALSE(app.OpenDocumentFile(path));
        // The counter runs on across the rows, so the difference is what counts. The limit of 5 <<
        // 19 is 2,621,440 bytes, or 2.5 MiB, far below the 3 GiB of the huge files.
        EXPECT_LT(BytesReadSoFar() - read, uint64_t(5) << 19);
        EXPECT_TRUE(frame.GetMdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(app.GetRecentFiles().isEmpty());
        // Stops here if nothing was reported, as the next line reads the first message.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find(c.message), std::string::npos) << messages.messages[0].text;
    }
}

TEST_F(Documents, EachDocumentKeepsTheTilingSettingsOfItsCreation)
{
    app.OnFileNewCad();
    CMyDocument* first = ActiveDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->m_pTilingSettings, nullptr);
    EXPECT_DOUBLE_EQ(first->m_pTilingSettings->overlapX, 10.0);

    // The first document started with 10.0; once 3.5 is changed and saved, the next new document
    // starts with that, even though it is of the other kind.
    first->m_pTilingSettings->overlapX = 3.5;
    first->m_pTilingSettings->Save();
    app.OnFileNewCam();
    ASSERT_NE(ActiveDocument(), first);
    EXPECT_DOUBLE_EQ(ActiveDocument()->m_pTilingSettings->overlapX, 3.5);
}

TEST_F(Documents, TheFileMenuListsTheRecentFilesLatestFirst)
{
    using Item = std::tuple<unsigned, QString, bool>;
    // An empty list still shows one disabled placeholder, under the first recent-file id.
    EXPECT_EQ(RecentItems(), (std::vector<Item>{{ID_FILE_MRU_FILE1, "Recent File", false}}));

    const std::string wing = g_strDocumentsFolder + "wing.mk2";
    const std::string mill = g_strDocumentsFolder + "R&D mill.mk2";
    WriteAll(wing, "cam");
    WriteAll(mill, "cam");
    ASSERT_TRUE(app.OpenDocumentFile(wing));
    ASSERT_TRUE(app.OpenDocumentFile(mill));
    // Qt takes a single "&" in menu text as the shortcut mark, so the one in "R&D" is doubled.
    // This comes after the shortening, so the extra character does not count towards the length.
    const QString shownMill = AbbreviatePath(QString::fromStdString(mill)).replace("&", "&&");
    EXPECT_EQ(RecentItems(),
              (std::vector<Item>{
                  {ID_FILE_MRU_FILE1, "&1 " + shownMill, true},
                  {ID_FILE_MRU_FILE1 + 1, "&2 " + AbbreviatePath(QString::fromStdString(wing)), true}}));

    // Choosing the second opens it again and moves it to the top.
    frame.GetMdiArea()->closeAllSubWindows();
    // The ids follow the order shown: the mill file was opened last and is first, so the second id
    // is the wing file.
    EXPECT_TRUE(frame.OnCommand(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(ActiveDocument()->GetPathName(), wing);
    EXPECT_EQ(app.GetRecentFiles().front(), QString::fromStdString(wing));

    // A file gone since is reported and leaves the list.
    std::filesystem::remove(mill);
    // The same id now means the mill file, which slid to second place when the wing file moved up.
    EXPECT_TRUE(frame.OnCommand(ID_FILE_MRU_FILE1 + 1));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Failure on " + mill + "\nFile not found");
    EXPECT_EQ(RecentItems().size(), 1u);
}

TEST(RecentFileMenu, LongPathsKeepTheirRootAndLastFolders)
{
    // The cases fit a limit of 30 characters, with folders kept from the end while they fit.
    // "/.../Projects/Glider/a.mk1" has 27, and one more folder, "/TavroFoam", would make 37. The
    // relative path stops at 25, as "/quite" would make 31, and gets no leading slash. When not
    // even one folder fits, the file name stands alone, whole even if it is longer than the limit.
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/u/plan.mk1", "/home/u/plan.mk1"},
        {"/home/user/Documents/TavroFoam/plan.mk1", "/.../TavroFoam/plan.mk1"},
        {"/home/user/Documents/TavroFoam/Projects/Glider/a.mk1", "/.../Projects/Glider/a.mk1"},
        {"/home/a_folder_name_that_is_long/a_drawing_with_a_long_name.mk1", "a_drawing_with_a_long_name.mk1"},
        {"/a/b/a_drawing_name_longer_than_thirty.mk1", "a_drawing_name_longer_than_thirty.mk1"},
        {"relative/folder/with/quite/a/few/levels/plan.mk1", ".../a/few/levels/plan.mk1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbbreviatePath(QString::fromLatin1(c.path)), QLatin1String(c.shown)) << c.path;
    // The index counts from zero and the shown number from one, so 2 gives "&3".
    EXPECT_EQ(RecentFileMenuText(2, "/tmp/R&D.mk1"), "&3 /tmp/R&&D.mk1");
}

TEST_F(Documents, FilesDroppedOnTheFrameOpen)
{
    const std::string plan = g_strDocumentsFolder + "plan.mk1";
    const std::string notes = g_strDocumentsFolder + "notes.txt";
    SaveEmptyDrawing(plan);
    WriteAll(notes, "text");
    // sendEvent returns after the frame has handled the event, so the data and the event can live
    // on the stack. The result tells whether the frame accepted it.
    const auto drop = [this](const QList<QUrl>& urls, QEvent::Type type) {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier, type);
        QCoreApplication::sendEvent(&frame, &event);
        return event.isAccepted();
    };
    const QUrl web(QStringLiteral("https://example.org/plan.mk1"));
    // A drag with nothing but a web address is turned down on entry, so the user sees that it
    // cannot be dropped.
    EXPECT_FALSE(drop({web}, QEvent::DragEnter));
    EXPECT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(plan))}, QEvent::DragEnter));
    EXPECT_TRUE(frame.acceptDrops());

    drop({web, QUrl::fromLocalFile(QString::fromStdString(notes)),
          QUrl::fromLocalFile(QString::fromStdString(plan))},
         QEvent::Drop);
    // Only the drawing has a window to open in; the text file is refused with its reason.
    ASSERT_EQ(frame.GetMdiArea()->subWindowList().size(), 1);
    // Three addresses were dropped and one message came: the web address is passed over silently,
    // and the refused text file does not stop the drawing after it.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Invalid file format");
    EXPECT_EQ(ActiveDocument()->GetPathName(), plan);
}
