// Zoom, scroll and keys of the CAD view.
#include "CadGuiFixture.h"

#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// Each test gets its own saved drawing opened in its own window. The last argument of SavedDrawing
// gives it the extents (0, 0) - (115, 20), which is where the bounds 0 and 115 in the fit tests
// come from.
class Zoom : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        child = Open(SavedDrawing("zoom.mk1", 12));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use child,
        // view and state without checking them.
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        state = &view->m_state;
    }

    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    // Points into the view, so it reads live values; a test that needs the earlier state has to
    // copy it first.
    CView2DState* state = nullptr;
};

} // namespace

TEST_F(Zoom, TheWheelZoomsAtTheCursorOrScrollsWithShiftOrCtrl)
{
    view->ZoomByFactor(3, false); // room to scroll both ways
    view->SetScrollPosition(400, 300, false);
    const struct {
        Qt::KeyboardModifiers modifiers;
        int delta;
        // Factor 1 marks a row that scrolls; every other factor marks a zoom, whose dx and dy are
        // not looked at.
        double pageFactor;
        int dx, dy; // in line steps
    } cases[] = {
        {Qt::NoModifier, 120, 1.5, 0, 0},     {Qt::NoModifier, -120, 0.7, 0, 0},
        {Qt::ShiftModifier, -120, 1, 0, 1},   {Qt::ShiftModifier, 120, 1, 0, -1},
        {Qt::ControlModifier, -120, 1, 1, 0}, {Qt::ControlModifier, 120, 1, -1, 0},
    };
    for (const auto& c : cases) {
        // The rows run on one view, each from where the last one left it, so the reference values
        // are taken afresh before every event.
        const int pageW = state->pageWidth, sx = state->scrollX, sy = state->scrollY;
        const QPoint cursor(300, 200);
        CPointListPoint under;
        view->ClientToWorld(cursor.x(), cursor.y(), &under.x, &under.y);
        // An angle delta of 120 is one notch of an ordinary wheel, positive when turned away from
        // the user. sendEvent returns after the event was handled, so the state can be checked at
        // once.
        QWheelEvent wheel(cursor, view->viewport()->mapToGlobal(cursor), QPoint(), QPoint(0, c.delta),
                          Qt::NoButton, c.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        // The page is a whole number of pixels and the product is cut, not rounded: a page of 1001
        // times 1.5 must give 1501.
        EXPECT_EQ(state->pageWidth, int(pageW * c.pageFactor)) << c.delta;
        if (c.pageFactor == 1) {
            EXPECT_EQ(state->scrollX - sx, c.dx * state->scroll.lineCx) << c.delta;
            EXPECT_EQ(state->scrollY - sy, c.dy * state->scroll.lineCy) << c.delta;
        } else {
            // No scrolling of its own after a zoom: the point stays under the cursor.
            const QPoint shown = view->WorldToClient(under.x, under.y);
            EXPECT_NEAR(shown.x(), cursor.x(), 4);
            EXPECT_NEAR(shown.y(), cursor.y(), 4);
        }
    }
}

TEST_F(Zoom, LineStepsAtTheEndsGrowTheWorldUnlessTheLimitsStopIt)
{
    view->ZoomByFactor(2, false);
    // The world length of one line step at the present scale, taken before the world grows.
    const double lineWorld = state->view.DeviceToLengthX(state->scroll.lineCx);
    view->ScrollCommand(Qt::Horizontal, SB_BOTTOM);
    const double right = state->world.right;
    const int page = state->pageWidth;
    view->ScrollCommand(Qt::Horizontal, SB_LINERIGHT);
    // World and page grow by the same step, one in world units and one in pixels, so the scale
    // stays as it was.
    EXPECT_NEAR(state->world.right, right + lineWorld, 1e-9);
    EXPECT_EQ(state->pageWidth, page + state->scroll.lineCx);
    EXPECT_EQ(state->scrollX, state->MaxScrollX());
    // A page step at the end never grows it.
    view->ScrollCommand(Qt::Horizontal, SB_PAGERIGHT);
    EXPECT_EQ(state->pageWidth, page + state->scroll.lineCx);
    // Limits at the world's edge: nothing grows, nothing moves.
    CCadDrawing* drawing = view->GetDrawing();
    drawing->m_bLimits = 1;
    // The limits equal the world as it is now, so growth on any side would pass them.
    drawing->m_rcLimits = state->world;
    const double top = state->world.top;
    view->ScrollCommand(Qt::Horizontal, SB_LINERIGHT);
    view->ScrollCommand(Qt::Vertical, SB_TOP);
    // SB_LINELEFT has the same value as SB_LINEUP, so on the vertical bar this is a step up from
    // the top.
    view->ScrollCommand(Qt::Vertical, SB_LINELEFT);
    EXPECT_DOUBLE_EQ(state->world.top, top);
    EXPECT_EQ(state->pageWidth, page + state->scroll.lineCx);
    // Without limits the top grows upwards.
    drawing->m_bLimits = 0;
    view->ScrollCommand(Qt::Vertical, SB_LINELEFT);
    EXPECT_GT(state->world.top, top);
}

TEST_F(Zoom, ZoomToExtentsRefitsOnlyAfterAChange)
{
    view->ZoomByFactor(4, false);
    view->OnZoomExtents();
    const CDoubleRect fitted = view->GetClientWorldRect();
    EXPECT_LE(fitted.left, 0.0);
    EXPECT_GE(fitted.right, 115.0);
    EXPECT_EQ(view->m_zoom.extentsFitted, 1);
    // Scrolling alone changes nothing the fit depends on: no second fit.
    view->SetScrollPosition(0, 0, false);
    // A mark that a second fit would wipe out: if the world is still 500 wider after the command,
    // no fit took place.
    state->world.right += 500;
    const double widened = state->world.right;
    view->OnZoomExtents();
    EXPECT_DOUBLE_EQ(state->world.right, widened);
    // A resize of the window fits again.
    child->resize(child->width() - 100, child->height() - 50);
    QApplication::sendPostedEvents();
    EXPECT_EQ(view->m_zoom.extentsFitted, 0);
    view->OnZoomExtents();
    // The fit has replaced the widened world: the margin of 100 allows for the new window shape
    // but is too small for the 500 added above.
    EXPECT_LT(state->world.right, fitted.right + 100);
}

TEST_F(Zoom, TheFirstFitFollowsTheWindowUntilTheUserZoomsOrScrolls)
{
    // The program's window gives room to toolbars and window tabs only
    // after the drawing's window opened.
    frame.resize(frame.width() - 400, frame.height() - 80);
    QApplication::sendPostedEvents();
    const CDoubleRect shown = view->GetClientWorldRect();
    EXPECT_LE(shown.left, 0.0);
    EXPECT_GE(shown.right, 115.0);
    // The fit is also tight: the view is less than 126.5 wide for a drawing of 115.
    EXPECT_LT(shown.Width(), 115.0 * 1.1);

    // What the user chose stays through a new size.
    const std::function<void()> choices[] = {
        [this] { view->OnZoomIn(); },
        [this] { view->ScrollCommand(Qt::Horizontal, SB_LINERIGHT); },
    };
    for (const auto& choose : choices) {
        // Back to a common size, so that both choices start alike and the resize that follows is a
        // real change.
        frame.resize(1200, 800);
        QApplication::sendPostedEvents();
        choose();
        // A copy, because state goes on following the view through the resize.
        const CView2DState chosen = *state;
        frame.resize(frame.width() - 200, frame.height() - 40);
        QApplication::sendPostedEvents();
        EXPECT_EQ(state->pageWidth, chosen.pageWidth);
        EXPECT_EQ(state->scrollX, chosen.scrollX);
        EXPECT_DOUBLE_EQ(state->world.left, chosen.world.left);
        EXPECT_DOUBLE_EQ(state->world.right, chosen.world.right);
    }
}

TEST_F(Zoom, ZoomPreviousReturnsToTheViewsTheTimerRemembered)
{
    std::time_t clock = 1000;
    view->m_clockSeconds = [&] { return clock; };
    view->OnTimer(1);
    const CDoubleRect first = view->GetClientWorldRect();
    view->ZoomByFactor(3, false);
    clock += 1;
    view->OnTimer(1); // too soon: not remembered
    view->ZoomByFactor(2, false);
    // The clock now stands at 1004. The view of time 1000 and this one are remembered, the one of
    // 1001 is not, hence a count of 2.
    clock += 3;
    view->OnTimer(1);
    EXPECT_EQ(view->m_history.GetCount(), 2);
    // This view is never seen by the timer, so the first step back leads to the view remembered at
    // 1004 and the second to the one of 1000.
    view->ZoomByFactor(0.9, false);
    view->OnZoomPrevious();
    view->OnZoomPrevious();
    const CDoubleRect back = view->GetClientWorldRect();
    EXPECT_NEAR(back.CenterPoint().x, first.CenterPoint().x, first.Width() * 0.02);
    EXPECT_NEAR(back.Width(), first.Width(), first.Width() * 0.02);
}

TEST_F(Zoom, NavigationKeysScrollAndZoom)
{
    view->ZoomByFactor(3, false);
    view->setFocus();
    view->SetScrollPosition(500, 400, false);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Also -2: one line step from the start, and -3: a line step plus a page step. The rows
        // build on each other: Ctrl+Home goes to 0, 0, Right adds a line, Down adds one
        // vertically, and Ctrl+PageDown then adds a page to the horizontal line step.
        int x, y; // expected scroll position, -1: the limit
        double pageFactor;
    } cases[] = {
        {Qt::Key_End, Qt::NoModifier, 500, -1, 1},          {Qt::Key_Home, Qt::NoModifier, 500, 0, 1},
        {Qt::Key_End, Qt::ControlModifier, -1, 0, 1},       {Qt::Key_Home, Qt::ControlModifier, 0, 0, 1},
        {Qt::Key_Right, Qt::NoModifier, -2, 0, 1},          {Qt::Key_Down, Qt::NoModifier, -2, -2, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, -3, -2, 1}, {Qt::Key_Up, Qt::ShiftModifier, 0, 0, 1.1},
        {Qt::Key_PageDown, Qt::ShiftModifier, 0, 0, 0.666},
    };
    for (const auto& c : cases) {
        const int pageW = state->pageWidth;
        QTest::keyClick(view, Qt::Key(c.key), c.modifiers);
        // The zoom rows check the page width only; their x and y are placeholders.
        if (c.pageFactor != 1) {
            EXPECT_EQ(state->pageWidth, int(pageW * c.pageFactor)) << c.key;
            continue;
        }
        const int line = state->scroll.lineCx, page = state->scroll.pageCx;
        const int x = c.x == -1 ? state->MaxScrollX() : c.x == -2 ? line : c.x == -3 ? line + page : c.x;
        const int y = c.y == -1 ? state->MaxScrollY() : c.y == -2 ? state->scroll.lineCy : c.y;
        EXPECT_EQ(state->scrollX, x) << c.key;
        EXPECT_EQ(state->scrollY, y) << c.key;
    }
}

TEST_F(Zoom, LettersTypedInTheViewGoToTheCommandLine)
{
    view->setFocus();
    QTest::keyClicks(view, "a b");
    // The letters arrive in upper case, and the space typed between them does not show in the
    // text.
    EXPECT_EQ(child->GetCommandPanel()->GetText(), "Command: AB");
    // Escape in the view cancels there.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(child->GetCommandPanel()->GetLastLine(), "Command: ");
}

TEST_F(Zoom, RasterResolutionShowsOneScreenPixelForOnePicturePixel)
{
    CCadDrawing* drawing = view->GetDrawing();
    QImage picture(2000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    drawing->m_pRaster = picture;
    drawing->m_strRasterFile = dir.file("picture.png");
    // 2000 by 1000 pixels over 100 by 50 units is 20 pixels a unit both ways, so at one to one the
    // picture must measure 2000 device pixels across.
    drawing->m_rcRaster = CDoubleRect(0, 50, 100, 0);
    drawing->m_rcRasterPixels[2] = 2000;
    drawing->m_rcRasterPixels[3] = 1000;
    view->ZoomToWindow(CDoubleRect(-10, 60, 110, -10), true);
    view->OnZoomRasterResolution();
    const RECT shown = state->view.WorldRectToDevice(drawing->m_rcRaster);
    EXPECT_NEAR(shown.right - shown.left, 2000, 1);
    EXPECT_EQ(view->m_bRasterResolution, 1);
}

// Based on CadGui and not on Zoom, whose SetUp would already open a drawing in the fixture's
// window.
TEST_F(CadGui, ADrawingOpenedWhileTheProgramStartsIsFittedOnceShown)
{
    // Files named on the command line open before the main window shows.
    CNewMDIFrameWnd starting;
    starting.resize(1000, 700);
    SetMainWindow(&starting);
    const std::string path = SavedDrawing("start.mk1", 12);
    ASSERT_NE(OpenCadDocumentWindow(&starting, &cad, path), nullptr);
    // Shown only after the drawing was opened; this order is what the test is about. The posted
    // events then bring the layout and sizes up to date before the view is measured.
    starting.show();
    QApplication::sendPostedEvents();
    auto* child = qobject_cast<CChildFrameCad*>(starting.GetMdiArea()->activeSubWindow());
    ASSERT_NE(child, nullptr);
    const CDoubleRect shown = child->GetView()->GetClientWorldRect();
    // The drawing (0, 0) - (115, 20) fills the width of the window.
    EXPECT_LE(shown.left, 0.0);
    EXPECT_GE(shown.right, 115.0);
    EXPECT_LT(shown.Width(), 115.0 * 1.1);
    starting.GetMdiArea()->closeAllSubWindows();
    // The local window dies at the end of this body, so the fixture's frame has to be the main
    // window again before that.
    SetMainWindow(&frame);
}
