/*
 * Drives the drawing viewer and its preview dialog through their menus, commands and mouse events,
 * without starting a CAD program. A recorder takes the place of the CAD service and keeps the
 * paths handed to it, while the program's temporary and user folders point into a test folder.
 * Both put the earlier global state back when they go out of scope, so they have to outlive the
 * viewer actions that depend on them. The drawing is built in memory and passed to the viewer by
 * pointer.
 */
#include "fuselage/gui/views/ChildCadViewer.h"
#include "common/TempDir.h"
#include "core/CadProgramService.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/DrawingPreviewDlg.h"
#include "ui/ControlId.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Registers itself as the CAD service for its lifetime and restores the previous one at the end,
// so nested recorders must end in reverse order. m_previous is declared last: available and opened
// are already constructed when the object is registered.
class CadProgramRecorder : public ICadProgramService
{
public:
    explicit CadProgramRecorder(bool isAvailable)
        : available(isAvailable), m_previous(SetCadProgramService(this))
    {
    }
    ~CadProgramRecorder() override { SetCadProgramService(m_previous); }
    bool IsAvailable() override { return available; }
    // Keeps the path and opens nothing, so a test can count the hand-overs and read the files
    // itself.
    void OpenFile(const std::string& path) override { opened.push_back(path); }
    bool available;
    std::vector<std::string> opened;

private:
    ICadProgramService* m_previous;
};

// The command numbers in menu order, read from each action's data. Separators are left out, as
// they carry no command.
std::vector<unsigned> MenuIds(QMenu& menu)
{
    std::vector<unsigned> ids;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            ids.push_back(action->data().toUInt());
    return ids;
}

// A drawing of one line from (0, 0) to (100, 50).
struct LineDrawing {
    CCadDrawing drawing;
    LineDrawing()
    {
        drawing.Attach(std::string(), nullptr);
        CElement line(0);
        line.MakeSegment(CPointListPoint(0, 0), CPointListPoint(100, 50), ELEM_LINE);
        drawing.GetCurves()->AddCopy(line, 0);
    }
};

// The viewer keeps its settings, and hands drawings over, in a folder of the test's own.
struct ViewerFolders {
    TempDir dir;
    // These initialisers run before the constructor's body, so they catch the folders before it
    // replaces them.
    std::string savedTemp = g_strTempFolder, savedUser = g_strUserDataFolder;
    ViewerFolders() { g_strTempFolder = g_strUserDataFolder = dir.folder(); }
    ~ViewerFolders()
    {
        g_strTempFolder = savedTemp;
        g_strUserDataFolder = savedUser;
    }
};

} // namespace

TEST(ChildCadViewer, TheHandOverIsOfferedOnlyWithACadProgram)
{
    ViewerFolders folders;
    LineDrawing line;
    {
        CChildCadViewer viewer;
        viewer.resize(400, 300);
        // A new recorder in each pass starts with an empty list, so the second pass expects
        // exactly one path.
        for (const bool available : {false, true}) {
            CadProgramRecorder program(available);
            viewer.SetDrawing(&line.drawing);
            // Built anew after the service is set, since the offer depends on the program being
            // available.
            std::unique_ptr<QMenu> menu = viewer.BuildContextMenu();
            const std::vector<unsigned> ids = MenuIds(*menu);
            EXPECT_EQ(std::count(ids.begin(), ids.end(), unsigned(CChildCadViewer::ID_OPEN_IN_CAD)),
                      available ? 1 : 0);
            // Run in both passes, also when the menu lacks the entry: the command itself must hand
            // nothing over without a program.
            viewer.RunCommand(CChildCadViewer::ID_OPEN_IN_CAD);
            ASSERT_EQ(program.opened.size(), available ? 1u : 0u);
            if (!available)
                continue;
            // The handed-over file is a drawing of its own with the line in it.
            EXPECT_EQ(std::filesystem::path(program.opened[0]).parent_path(),
                      std::filesystem::path(folders.dir.folder()).parent_path());
            CCadDrawing copy;
            // Stops the test on failure, as the count below means something only for a drawing
            // that was read.
            ASSERT_TRUE(copy.OpenFile(program.opened[0], true, 0));
            EXPECT_EQ(copy.GetCurves()->GetCount(), 1);
        }
        // Without a drawing nothing is handed over.
        CadProgramRecorder program(true);
        // The program is available here, so the missing drawing alone must keep the list empty.
        viewer.SetDrawing(nullptr);
        viewer.RunCommand(CChildCadViewer::ID_OPEN_IN_CAD);
        EXPECT_TRUE(program.opened.empty());
    }
}

TEST(ChildCadViewer, TwoClicksMeasureAndTheReadOutStays)
{
    ViewerFolders folders;
    LineDrawing line;
    {
        CChildCadViewer viewer;
        viewer.resize(400, 300);
        viewer.show();
        viewer.SetDrawing(&line.drawing);
        // The events go straight to the viewport, and sendEvent returns after they are handled, so
        // the state can be checked on the next line.
        const auto press = [&](QPoint p) {
            QMouseEvent down(QEvent::MouseButtonPress, p, viewer.viewport()->mapToGlobal(p), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewer.viewport(), &down);
        };
        const auto move = [&](QPoint p) {
            QMouseEvent moved(QEvent::MouseMove, p, viewer.viewport()->mapToGlobal(p), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewer.viewport(), &moved);
        };
        press({50, 100});
        EXPECT_EQ(viewer.IsMeasuring(), 1);
        // Moves 100 pixels sideways at the same height, hence dy = 0.00. The length of dx is left
        // open, since it depends on the scale of the view.
        move({150, 100});
        const QString readOut = viewer.GetReadOut();
        EXPECT_TRUE(readOut.startsWith("dx = ")) << readOut.toStdString();
        EXPECT_TRUE(readOut.contains("dy = 0.00 mm")) << readOut.toStdString();
        // Pressed where the last move ended, so the finished measure must give the same text as
        // the one before it.
        press({150, 100});
        EXPECT_EQ(viewer.IsMeasuring(), 0);
        EXPECT_EQ(viewer.GetReadOut(), readOut) << "the read-out stays a while after the second click";
    }
}

TEST(ChildCadViewer, ThePreviewDialogOpensNoFurtherPreview)
{
    ViewerFolders folders;
    LineDrawing line;
    {
        // A viewer on its own offers the full-screen preview even with no drawing set; this is the
        // counterpart to the dialog's menu below.
        CChildCadViewer viewer;
        std::unique_ptr<QMenu> menu = viewer.BuildContextMenu();
        std::vector<unsigned> ids = MenuIds(*menu);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), unsigned(CChildCadViewer::ID_FULL_SCREEN)), 1);

        CDrawingPreviewDlg dialog(&line.drawing, true);
        // Sets the dialog up without showing it. That is why the transparency control is asked
        // with isVisibleTo, which tells whether it would appear along with the dialog; isVisible
        // would be false for any control here.
        dialog.InitDialog();
        // The dialog's viewer holds the caller's drawing and not a copy, so the drawing must
        // outlive the dialog.
        EXPECT_EQ(dialog.GetViewer()->GetViewDrawing(), &line.drawing);
        menu = dialog.GetViewer()->BuildContextMenu();
        ids = MenuIds(*menu);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), unsigned(CChildCadViewer::ID_FULL_SCREEN)), 0);
        // No background picture: no transparency to set.
        EXPECT_FALSE(GetDlgItem(&dialog, CDrawingPreviewDlg::IDC_TRANSPARENCY)->isVisibleTo(&dialog));
    }
}
