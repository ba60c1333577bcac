// The CAM view: what it paints, zoom and scrolling, typing, and the
// crash-recovery backups its timers start.
#include "CamGuiFixture.h"

#include "drawing/cam/ElementAttachment.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Opens a CAM child window and drives its view directly, through timer ticks, wheel steps, typed
// characters and zoom calls, then reads back pixels, world rectangles, panel text or backup files.
// Time comes from the one field "now", which feeds both of the view's clocks, so a test moves time
// on by adding seconds to it and ticking. Set-up replaces the clocks and input readers before the
// first tick, so that tick already runs on them. The backup tests build on the same fixture and
// add a worker thread that has to be waited for.
class CamView : public CamGui
{
protected:
    void SetUp() override
    {
        CamGui::SetUp();
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        view->m_clockSeconds = [this] { return now; };
        view->m_clockMs = [this] { return int64_t(now) * 1000; };
        view->m_keyState = [] { return Qt::KeyboardModifiers(); };
        view->m_buttonState = [] { return Qt::MouseButtons(); };
        // Stamped before the first tick, so the time since the last backup starts from zero.
        drawing->m_tLastBackup = int32_t(now);
        // The first tick fits the stock.
        view->OnTimer(1);
    }

    QImage Picture() const { return view->viewport()->grab().toImage(); }

    bool IsBackground(QRgb pixel) const { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

    CChildFrameCam* child = nullptr;
    CViewCam* view = nullptr;
    CCamDrawing* drawing = nullptr;
    // The drawing stamps its backups with the real time.
    std::time_t now = std::time(nullptr);
};

} // namespace

// Each thing painted is probed at a world point turned into a client pixel. The bridge sits at x =
// 100 and the toolpath is read at x = 130 on the same line, far enough from the 5 wide bridge to
// show its own colour.
TEST_F(CamView, TheStockBridgesAndHintArePaintedWhereTheyLie)
{
    // A part with one bridge on its outline.
    CElement* part = AddLine(*drawing, 50, 50, 150, 50);
    part->GetAttachment(true)->bridges.AddNew(CPointListPoint{100.0, 50.0, 1}, 5.0, 2.0, -1);
    // A toolpath along it, in the working colour.
    CToolpath path;
    path.m_nKind = 3;
    path.m_nId = 1;
    path.m_curveIds = {uint32_t(part->GetId())};
    path.m_tool.m_dDiameter = 6;
    path.m_dFinalDepth = 5;
    path.ComputeStage1(drawing->GetCurves(), true);
    drawing->m_toolpaths.AddCopy(path);
    drawing->GetCurves()->RecalcExtents(false);
    view->RefreshView(true);
    QImage image = Picture();
    const QPoint stock = view->WorldToClient(74.0, 150.0);
    const QPoint outside = view->WorldToClient(-5.0, 150.0);
    const QPoint bridge = view->WorldToClient(100.0, 50.0);
    ASSERT_TRUE(image.rect().contains(stock) && image.rect().contains(outside))
        << image.width() << "x" << image.height() << " " << stock.x() << "," << stock.y() << " "
        << outside.x() << "," << outside.y();
    EXPECT_FALSE(IsBackground(image.pixel(stock)));
    EXPECT_TRUE(IsBackground(image.pixel(outside)));
    EXPECT_EQ(image.pixel(bridge) & 0xFFFFFF, 0xFF8000u);
    const QPoint toolpath = view->WorldToClient(130.0, 50.0);
    EXPECT_EQ(image.pixel(toolpath) & 0xFFFFFF, 0x008000u);

    // The grid: a small cross at every node.
    const QPoint node = view->WorldToClient(200.0, 150.0);
    // The node has to be light before the grid is switched on, or the dark pixel found afterwards
    // would prove nothing. The pixel 2 to the right lies on an arm of the cross, the one 3 off
    // both ways lies between the arms.
    EXPECT_GT(qGray(image.pixel(node)), 100);
    view->OnShowGrid();
    image = Picture();
    EXPECT_LT(qGray(image.pixel(node)), 100);
    EXPECT_LT(qGray(image.pixel(node + QPoint(2, 0))), 100);
    EXPECT_GT(qGray(image.pixel(node + QPoint(3, 3))), 100);
    // Switches the grid off again, so that its dark crosses are not counted as hint text below.
    view->OnShowGrid();
    image = Picture();

    // Fewer than three elements: the hint across the stock's centre row.
    auto hintPixels = [&](const QImage& picture) {
        // Counts dark pixels in a box 300 wide and 10 high that ends on the centre row. The bounds
        // test keeps pixel() from being asked for a point outside the image.
        const QPoint centre = view->WorldToClient(148.0, 100.0);
        int dark = 0;
        for (int x = centre.x() - 150; x < centre.x() + 150; ++x)
            for (int y = centre.y() - 9; y <= centre.y(); ++y)
                if (picture.rect().contains(x, y) && qGray(picture.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    };
    EXPECT_EQ(hintPixels(image), 0);
    // The part was added last, so taking the last curve away removes it and brings the count under
    // the hint's limit.
    drawing->GetCurves()->RemoveAt(drawing->GetCurves()->GetCount() - 1);
    view->RefreshView(true);
    EXPECT_GT(hintPixels(Picture()), 20);
}

TEST_F(CamView, ZoomsKeepWorkingAndIgnoreAWindowWithoutSize)
{
    const CDoubleRect before = view->GetClientWorldRect();
    view->ZoomToWorldRect(CDoubleRect(10, 10, 10, 10), true);
    // This window is 1e-9 wide and high: not quite empty, yet it must be ignored like the empty
    // one above.
    view->ZoomToWorldRect(CDoubleRect(10, 10 + 1e-9, 10 + 1e-9, 10), true);
    const CDoubleRect after = view->GetClientWorldRect();
    EXPECT_DOUBLE_EQ(after.left, before.left);
    EXPECT_DOUBLE_EQ(after.Width(), before.Width());

    // A real window shows about itself.
    view->ZoomToWorldRect(CDoubleRect(100, 120, 140, 80), true);
    const CDoubleRect window = view->GetClientWorldRect();
    EXPECT_NEAR((window.left + window.right) / 2, 120.0, 1.0);
    EXPECT_LT(window.Height(), 60.0);

    // Far past the largest page: the world shrinks instead, nothing breaks.
    for (int i = 0; i < 80; ++i)
        view->Zoom(1.5, false);
    EXPECT_EQ(view->m_zoom.worldWindowMode, 1);
    EXPECT_LE(view->m_state.pageWidth, 200000000);
    EXPECT_TRUE(std::isfinite(view->m_state.view.scaleX));
    EXPECT_GT(view->GetClientWorldRect().Width(), 0.0);

    // Extents once more, and a second time changes nothing.
    view->m_zoom.extentsFitted = 0;
    view->OnZoomExtents();
    const CDoubleRect extents = view->GetClientWorldRect();
    EXPECT_EQ(view->m_zoom.worldWindowMode, 0);
    EXPECT_LE(extents.left, 0.0);
    EXPECT_GE(extents.right, 296.0);
    view->OnZoomExtents();
    EXPECT_DOUBLE_EQ(view->GetClientWorldRect().left, extents.left);
}

// A window that gets its size after its first fit (the first of the
// milling export's sheets, opened among the others) fits its drawing again,
// unless the user has moved the view since.
TEST_F(CamView, AResizeBeforeTheUserMovesTheViewFitsItAgain)
{
    // The stock's share of the client, in the direction it fills.
    auto shown = [&] {
        const CDoubleRect& stock = drawing->m_rcStock;
        const QPoint a = view->WorldToClient(stock.left, stock.bottom);
        const QPoint b = view->WorldToClient(stock.right, stock.top);
        // The larger of the two ratios counts, as a fit is bounded by the tighter direction: a
        // stock 360 pixels wide in a client of 400 gives 0.9. Above 1 the stock runs past the
        // client.
        return std::max(double(std::abs(b.x() - a.x())) / view->viewport()->width(),
                        double(std::abs(b.y() - a.y())) / view->viewport()->height());
    };
    child->showNormal();
    child->resize(400, 300);
    // The resize has to be delivered before the tick, which is where the view gets to fit again.
    QApplication::processEvents();
    view->OnTimer(1);
    ASSERT_GT(shown(), 0.8);
    child->showMaximized();
    QApplication::processEvents();
    view->OnTimer(1);
    EXPECT_GT(shown(), 0.8);
    EXPECT_LT(shown(), 1.0);

    // From a share above 0.8, doubling gives more than 1.6. A new fit after the resize would bring
    // it back below 1, so the last check tells the two outcomes apart.
    view->Zoom(2.0, false);
    ASSERT_GT(shown(), 1.5);
    child->showNormal();
    child->resize(400, 300);
    QApplication::processEvents();
    view->OnTimer(1);
    EXPECT_GT(shown(), 1.5); // the user's zoom is kept
}

TEST_F(CamView, TheWheelZoomsAndWithCtrlScrollsSideways)
{
    const int page = view->m_state.pageWidth;
    view->OnWheel(120, Qt::ControlModifier, QPoint(100, 100));
    // With the view at the left edge (scrollX still 0) the page grows by one line width instead;
    // otherwise its width stays as it was.
    EXPECT_EQ(view->m_state.pageWidth, page + (view->m_state.scrollX == 0 ? view->m_state.scroll.lineCx : 0));
    view->OnWheel(120, Qt::NoModifier, QPoint(100, 100));
    EXPECT_GT(view->m_state.pageWidth, page);
}

TEST_F(CamView, TypedCharactersReachTheCommandLineUpperCased)
{
    CViewCam_EditPanel* panel = child->GetEditPanel();
    EXPECT_EQ(panel->GetText(), "Command: ");
    view->OnChar("line");
    EXPECT_EQ(panel->GetText(), "Command: LINE");
    view->OnChar(" ");
    view->OnChar("\x7f");
    EXPECT_EQ(panel->GetText(), "Command: LINE");
    EXPECT_EQ(panel->GetTypedText(), "LINE");
    view->OnKeyCommand(33174, Qt::NoModifier);
    EXPECT_EQ(panel->GetText(), "Command: LIN");
    // Three letters are left for ten deletions, so the other seven must stop at the prompt and not
    // eat into it.
    for (int i = 0; i < 10; ++i)
        view->OnKeyCommand(33174, Qt::NoModifier);
    EXPECT_EQ(panel->GetText(), "Command: ");
    view->OnChar("\r");
    EXPECT_EQ(panel->GetLastLine(), "Command: ");
    // 2.25 lies exactly between 2.2 and 2.3, and the lower one is expected.
    EXPECT_EQ(view->FormatNumber(2.25), "2.2");
}

namespace {

class CamBackups : public CamView
{
protected:
    void SetUp() override
    {
        CamView::SetUp();
        // Set after the base set-up, so its first tick runs before these options are in place.
        g_Opzioni.CAM_BACKUP = 1;
        g_Opzioni.SecondsBetweenBackupsCam = 120;
    }

    void Edit()
    {
        // The lock covers the insertion because a backup worker may be reading the drawing at that
        // moment; the undo state is saved after it is released.
        drawing->Lock();
        AddLine(*drawing, 0, 100, 1, 110);
        drawing->Unlock();
        drawing->SaveUndoState();
    }

    void TickAfter(int seconds)
    {
        now += seconds;
        view->OnTimer(1);
        // The tick may leave a worker writing, so wait for it before the caller looks for the
        // file.
        drawing->WaitBackup();
    }
};

} // namespace

TEST_F(CamBackups, BackupsGoBesideTheFileOrToUnnamedAndNeverWhileAScriptRuns)
{
    // Untitled: "unnamed.bck2" in the user's data folder.
    Edit();
    TickAfter(121);
    EXPECT_TRUE(std::filesystem::exists(dir.file("unnamed.bck2")));

    chosenPath = dir.file("job.mk2");
    ASSERT_TRUE(child->GetDocument()->OnFileSaveAs());
    child->GetDocument()->m_nScriptLocks = 1;
    Edit();
    TickAfter(500);
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.bck2")));
    child->GetDocument()->m_nScriptLocks = 0;
    // The 500 seconds already exceed the interval of 120, so one more second is enough once the
    // lock count is back to zero.
    TickAfter(1);
    ASSERT_TRUE(std::filesystem::exists(dir.file("job.bck2")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.bck2.temp")));
    CCamDrawing restored;
    ASSERT_TRUE(restored.ReadFile(dir.file("job.bck2"), 0));
    // Two calls of Edit so far, one line each: the edit made during the script is in the backup
    // too.
    EXPECT_EQ(restored.GetCurves()->CountOfKind(1), 2);

    // A name without a dot gets none.
    drawing->m_strPathName = dir.file("nodot");
    Edit();
    TickAfter(121);
    EXPECT_FALSE(std::filesystem::exists(dir.file("nodot.bck2")));
}

TEST_F(CamBackups, EditsWhileABackupIsWrittenLeaveAConsistentFile)
{
    chosenPath = dir.file("busy.mk2");
    ASSERT_TRUE(child->GetDocument()->OnFileSaveAs());
    for (int round = 0; round < 20; ++round) {
        Edit();
        // Called directly, without the clock, so each round starts a backup just before the twenty
        // edits that compete with it.
        drawing->WriteBackup();
        // The worker writes while this thread edits on.
        for (int i = 0; i < 20; ++i)
            Edit();
    }
    drawing->WaitBackup();
    CCamDrawing restored;
    ASSERT_TRUE(restored.ReadFile(dir.file("busy.bck2"), 0));
    // How many lines the last backup caught depends on thread timing, so only a readable file with
    // some lines in it is required.
    EXPECT_GT(restored.GetCurves()->CountOfKind(1), 0);
}
