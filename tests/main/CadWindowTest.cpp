// Drawings in the program's CAD windows: File > New, opening drawing and
// DXF files, stopping a long DXF load, and the recent files they leave.
#include "ProgramFixture.h"

#include "app/MyView.h"
#include "app/SingleInstance.h"
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCad.h"
#include "cam/gui/window/ChildFrameCam.h"
#include "common/MessageRecorder.h"
#include "core/ProgramGlobals.h"
#include "core/ProgressService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/TextStyleTable.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kEveryKind = std::string(TF_DXF_TEST_DATA) + "/every_kind.dxf";

// The progress window of a user who stops the load at its first step, with
// Esc or with the window's stop button.
class StoppingProgress : public IProgressService
{
public:
    enum class Stop { escKey, stopButton };
    StoppingProgress(Stop how, QWidget* focus)
        : m_how(how), m_focus(focus), m_previous(SetProgressService(this))
    {
    }
    ~StoppingProgress() override { SetProgressService(m_previous); }

    void Begin(int, int64_t, bool canCancel) override { cancellable = canCancel; }
    void Step(int64_t, int64_t) override
    {
        if (steps++ == 0 && m_how == Stop::escKey) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(m_focus, &esc);
        }
    }
    void End() override {}
    bool IsCancelled() override { return m_how == Stop::stopButton && steps > 0; }

    bool cancellable = false;
    int steps = 0;

private:
    Stop m_how;
    QWidget* m_focus;
    IProgressService* m_previous;
};

class CadWindow : public ProgramFixture
{
protected:
    CNewMDIFrameWnd& Frame() const { return *windows->frame; }
    int WindowCount() const { return int(Frame().GetMdiArea()->subWindowList().size()); }
    CChildFrameCad* ActiveCadWindow() const
    {
        return qobject_cast<CChildFrameCad*>(Frame().GetActiveChild());
    }

    std::vector<std::string> RecentFiles() const
    {
        std::vector<std::string> files;
        for (const QString& file : app.GetRecentFiles())
            files.push_back(file.toStdString());
        return files;
    }

    // The drawing's extents lie in the view and fill its width or height.
    static void ExpectFitted(CChildFrameCad& window)
    {
        CDoubleRect extents;
        ASSERT_TRUE(window.GetDocument()->GetDrawing()->GetZoomAllRect(extents));
        const CDoubleRect shown = window.GetView()->GetClientWorldRect();
        EXPECT_LE(shown.left, extents.left);
        EXPECT_GE(shown.right, extents.right);
        EXPECT_LE(std::min(shown.top, shown.bottom), std::min(extents.top, extents.bottom));
        EXPECT_GE(std::max(shown.top, shown.bottom), std::max(extents.top, extents.bottom));
        EXPECT_GT(std::max(extents.Width() / shown.Width(), std::fabs(extents.Height() / shown.Height())),
                  0.8);
    }
};

} // namespace

TEST_F(CadWindow, NewDrawingsOpenInACadWindowWithTheShippedStyles)
{
    ASSERT_TRUE(Frame().OnCommand(ID_FILE_NEW));
    CChildFrameCad* window = ActiveCadWindow();
    ASSERT_NE(window, nullptr);
    // The shell reaches the document through the view inside the splitter.
    EXPECT_EQ(GetDocumentView(window), window->GetView());
    EXPECT_EQ(GetActiveDocument(&Frame()), window->GetDocument());
    EXPECT_EQ(window->GetDocument()->GetPrintDrawing(), window->GetDocument()->GetDrawing());
    EXPECT_EQ(window->windowTitle(), "Untitled");

    // The styles the program loaded from its seed folders are the drawing's.
    const CProgramStyles& styles = GetProgramStyles();
    ASSERT_GT(styles.lineTypes.GetCount(), 1);
    ASSERT_GT(styles.hatchStyles.GetCount(), 1);
    const CDDKCurves* curves = window->GetDocument()->GetDrawing()->GetCurves();
    for (int i = 0; i < std::min(70, styles.lineTypes.GetCount()); ++i)
        EXPECT_GE(curves->GetLineTypeTable()->Find(styles.lineTypes.GetAt(i)->name), 0)
            << styles.lineTypes.GetAt(i)->name;
    for (int i = 0; i < std::min(11, styles.hatchStyles.GetCount()); ++i)
        EXPECT_GE(curves->GetHatchStyles()->Find(styles.hatchStyles.GetAt(i)->name), 0)
            << styles.hatchStyles.GetAt(i)->name;
    EXPECT_NE(curves->GetTextStyleTable()->Find("Standard"), nullptr);
}

TEST_F(CadWindow, DrawingAndDxfFilesOpenFittedAndTheImportTakesItsDrawingName)
{
    CCadDrawing saved;
    saved.Attach({}, new CDDKCurves());
    saved.GetCurves()->AddNew()->SetLine(-40, 10, 360, 90);
    saved.GetCurves()->RecalcExtents(false);
    const std::string plan = g_strDocumentsFolder + "plan.mk1";
    ASSERT_TRUE(saved.SaveFile(plan, false));
    const std::string dxf = g_strDocumentsFolder + "Every Kind.DXF";
    std::filesystem::copy_file(kEveryKind, dxf);

    MessageRecorder messages;
    ASSERT_TRUE(app.OpenDocumentFile(plan));
    ASSERT_NE(ActiveCadWindow(), nullptr);
    ExpectFitted(*ActiveCadWindow());

    ASSERT_TRUE(app.OpenDocumentFile(dxf));
    CChildFrameCad* window = ActiveCadWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_GT(window->GetDocument()->GetDrawing()->GetCurves()->CountValid(), 10);
    ExpectFitted(*window);
    // The import is a drawing file beside the DXF; the recent files list
    // it once it exists, above the DXF file that was opened.
    const std::string mk1 = g_strDocumentsFolder + "Every Kind.mk1";
    EXPECT_EQ(window->GetDocument()->GetPathName(), mk1);
    EXPECT_EQ(window->windowTitle().toStdString(), mk1);
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{dxf, plan}));
    ASSERT_TRUE(window->GetDocument()->OnFileSave());
    EXPECT_TRUE(std::filesystem::exists(mk1));
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{mk1, dxf, plan}));
    // What the import left out (the entities of its hidden layers) is told.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("on a layer that is off or frozen"), std::string::npos);
}

TEST_F(CadWindow, AStoppedOrFailedDxfLoadLeavesNoWindowAndNoRecentEntry)
{
    const std::string junk = g_strDocumentsFolder + "junk.dxf";
    WriteAll(junk, "\x01\x02 not a drawing exchange file");
    const std::string good = g_strDocumentsFolder + "good.dxf";
    std::filesystem::copy_file(kEveryKind, good);
    const std::string notDxf = "The file '" + junk + "' is not a DXF file: it holds no section of one.";
    const struct {
        const char* name;
        std::string path;
        StoppingProgress::Stop stop;
        const char* message; // null: none, the user stopped it
    } cases[] = {
        {"Esc", good, StoppingProgress::Stop::escKey, nullptr},
        {"stop button", good, StoppingProgress::Stop::stopButton, nullptr},
        {"damaged file", junk, StoppingProgress::Stop::escKey, notDxf.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        StoppingProgress progress(c.stop, &Frame());
        EXPECT_FALSE(app.OpenDocumentFile(c.path));
        EXPECT_EQ(WindowCount(), 0);
        EXPECT_TRUE(app.GetRecentFiles().isEmpty());
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, c.message);
        } else {
            EXPECT_TRUE(progress.cancellable);
            EXPECT_GT(progress.steps, 0);
            EXPECT_TRUE(messages.messages.empty());
        }
    }
    // An Esc pressed before the load does not stop it: it ends by telling
    // what it left out.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &esc);
    MessageRecorder told;
    EXPECT_TRUE(app.OpenDocumentFile(good));
    EXPECT_EQ(told.messages.size(), 1u);
}

// File > Save As with a DXF name writes a drawing file named as one, and
// replaces a file of that name only when told to; every file opens by what
// it holds, whatever its name says, in the window of its kind.
TEST_F(CadWindow, ADrawingSavedUnderADxfNameKeepsADrawingsNameAndFilesOpenByWhatTheyHold)
{
    MessageRecorder messages;
    app.OnFileNewCad();
    CChildFrameCad* window = ActiveCadWindow();
    ASSERT_NE(window, nullptr);
    CDocCad* document = window->GetDocument();
    document->GetDrawing()->GetCurves()->AddNew()->SetLine(0, 0, 100, 50);
    const std::string typed = g_strDocumentsFolder + "x.dxf";
    CDocCad::SetSaveFileChooser([&typed](const std::string&, std::string& chosen) {
        chosen = typed;
        return true;
    });
    ASSERT_TRUE(document->OnFileSaveAs());
    const std::string saved = typed + ".mk1";
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(std::filesystem::exists(typed));
    EXPECT_EQ(document->GetPathName(), saved);
    EXPECT_EQ(window->windowTitle().toStdString(), saved);
    EXPECT_TRUE(messages.messages.empty());
    // Saved again as "x.dxf", the drawing file of that name is replaced only on Yes.
    const std::string before = ReadAll(saved);
    document->GetDrawing()->GetCurves()->AddNew()->SetLine(0, 50, 100, 0);
    messages.answers = {IDNO};
    EXPECT_FALSE(document->OnFileSaveAs());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "The file '" + saved + "' already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadAll(saved), before);
    // Return takes the default button, No: the file stays.
    messages.messages.clear();
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(ReadAll(saved), before);
    CDocCad::SetSaveFileChooser(nullptr);
    messages.answers = {IDNO};
    Frame().GetMdiArea()->closeAllSubWindows();
    messages.messages.clear();

    const std::string drawingAsDxf = g_strDocumentsFolder + "plan.dxf";
    std::filesystem::copy_file(saved, drawingAsDxf);
    const std::string dxfAsDrawing = g_strDocumentsFolder + "every kind.mk1";
    std::filesystem::copy_file(kEveryKind, dxfAsDrawing);
    CCadDrawing zipped;
    zipped.Attach({}, new CDDKCurves());
    zipped.GetCurves()->AddNew()->SetLine(0, 0, 10, 10);
    const std::string zippedAsCam = g_strDocumentsFolder + "zipped.mk2";
    ASSERT_TRUE(zipped.SaveFile(zippedAsCam, true));
    const struct {
        std::string path;
        int curves; // at least
    } cases[] = {{drawingAsDxf, 2}, {dxfAsDrawing, 10}, {zippedAsCam, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(app.OpenDocumentFile(c.path));
        ASSERT_NE(ActiveCadWindow(), nullptr);
        EXPECT_GE(ActiveCadWindow()->GetDocument()->GetDrawing()->GetCurves()->CountValid(), c.curves);
    }
    // A CAM drawing under a drawing's name opens in a CAM window; recent
    // files open by what they hold too.
    CCamDrawing machining;
    machining.Attach({}, new CDDKCurves());
    const std::string camAsDrawing = g_strDocumentsFolder + "mill.mk1";
    ASSERT_TRUE(machining.SaveFile(camAsDrawing, false));
    ASSERT_TRUE(app.OpenDocumentFile(camAsDrawing));
    EXPECT_NE(qobject_cast<CChildFrameCam*>(Frame().GetActiveChild()), nullptr);
    Frame().GetMdiArea()->closeAllSubWindows();
    ASSERT_EQ(RecentFiles().at(2), dxfAsDrawing);
    ASSERT_TRUE(app.OpenRecentFile(2));
    EXPECT_GE(ActiveCadWindow()->GetDocument()->GetDrawing()->GetCurves()->CountValid(), 10);
    // Only the import's message of what it left out was told.
    for (const auto& message : messages.messages)
        EXPECT_NE(message.text.find("on a layer that is off or frozen"), std::string::npos) << message.text;
}

// A file already open is not opened again, by any way a user opens it (its
// path written otherwise, through a link, the recent files, a drop on the
// frame, the hand-over from a later start): its window comes forward, of
// every kind. Saved under another name, the window no longer shows the file
// it was read from, which then opens in a window of its own.
TEST_F(CadWindow, AFileAlreadyOpenComesForwardInItsWindowWhicheverWayItIsOpened)
{
    MessageRecorder messages;
    namespace fs = std::filesystem;
    const std::string folder = g_strDocumentsFolder;
    fs::create_directory(folder + "sub");
    CCadDrawing plan;
    plan.Attach({}, new CDDKCurves());
    plan.GetCurves()->AddNew()->SetLine(0, 0, 100, 50);
    ASSERT_TRUE(plan.SaveFile(folder + "plan.mk1", false));
    fs::copy_file(kEveryKind, folder + "every kind.dxf");
    CCamDrawing mill;
    mill.Attach({}, new CDDKCurves());
    ASSERT_TRUE(mill.SaveFile(folder + "mill.mk2", false));
    const std::vector<std::string> files = {folder + "plan.mk1", folder + "every kind.dxf",
                                            folder + "mill.mk2"};
    std::vector<QMdiSubWindow*> shown;
    for (const std::string& file : files) {
        ASSERT_TRUE(app.OpenDocumentFile(file));
        shown.push_back(Frame().GetActiveChild());
        fs::create_symlink(file, folder + "link to " + fs::path(file).filename().string());
    }
    ASSERT_EQ(WindowCount(), 3);
    const size_t told = messages.messages.size();

    const auto drop = [this](const std::string& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        // A drop goes where the drag entered.
        for (const QEvent::Type type : {QEvent::DragEnter, QEvent::Drop}) {
            QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier, type);
            QCoreApplication::sendEvent(&Frame(), &event);
        }
    };
    const auto handOver = [](const std::string& file) {
        CSingleInstance later(QStringLiteral("tavroFoam"));
        ASSERT_FALSE(later.TryLock());
        ASSERT_TRUE(later.SendPath(file));
    };
    const struct {
        const char* way;
        std::function<void(const std::string&)> open;
    } ways[] = {
        {"File > Open", [this](const std::string& file) { app.OpenDocumentFile(file); }},
        {"through another folder",
         [&](const std::string& file) {
             app.OpenDocumentFile(folder + "sub/../" + fs::path(file).filename().string());
         }},
        {"through a link",
         [&](const std::string& file) {
             app.OpenDocumentFile(folder + "link to " + fs::path(file).filename().string());
         }},
        {"the recent files",
         [this](const std::string& file) {
             app.OpenRecentFile(int(app.GetRecentFiles().indexOf(QString::fromStdString(file))));
         }},
        {"dropped on the frame", drop},
        {"handed over by a later start", handOver},
    };
    for (const auto& way : ways)
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(std::string(way.way) + ": " + files[i]);
            Frame().GetMdiArea()->setActiveSubWindow(shown[(i + 1) % shown.size()]);
            way.open(files[i]);
            QElapsedTimer waited;
            waited.start();
            while (Frame().GetActiveChild() != shown[i] && waited.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_EQ(Frame().GetActiveChild(), shown[i]);
            EXPECT_EQ(WindowCount(), 3);
        }
    EXPECT_EQ(messages.messages.size(), told);

    // Saved under another name, the drawing's window shows that file; the
    // one it was read from opens in a window of its own.
    auto* planWindow = qobject_cast<CChildFrameCad*>(shown[0]);
    ASSERT_NE(planWindow, nullptr);
    const std::string renamed = folder + "plan 2.mk1";
    CDocCad::SetSaveFileChooser([&renamed](const std::string&, std::string& chosen) {
        chosen = renamed;
        return true;
    });
    ASSERT_TRUE(planWindow->GetDocument()->OnFileSaveAs());
    CDocCad::SetSaveFileChooser(nullptr);
    ASSERT_TRUE(app.OpenDocumentFile(renamed));
    EXPECT_EQ(Frame().GetActiveChild(), planWindow);
    EXPECT_EQ(WindowCount(), 3);
    ASSERT_TRUE(app.OpenDocumentFile(files[0]));
    EXPECT_NE(Frame().GetActiveChild(), planWindow);
    EXPECT_EQ(WindowCount(), 4);
}
