// Zoom, scroll and keyboard navigation of the CAD view: the scroll bars
// that grow the world at their ends, the wheel, the navigation keys and the
// zoom commands.
#include "cad/gui/ViewCad.h"

#include "cad/ViewLayout.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"

#include <QScrollBar>

#include <cmath>

namespace {

enum : int { IDS_ZOOM_WINDOW_CORNER = 62890 };

} // namespace

// Passes typed characters to the command line by adding them to its whole text. In token mode
// letters become capitals and spaces are dropped, so "l 10" followed by Return arrives as "L10"
// and a line end. Outside token mode only Return gets through.
void CViewCad::OnChar(const QString& text)
{
    if (!m_pPanel)
        return;
    QString typed;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r'))
            typed += QStringLiteral("\r\n");
        else if (c.unicode() >= 0x21 && c.unicode() <= 0x7A && m_bTokenMode)
            typed += c.toUpper();
    }
    // Nothing is taken while the left or middle button is held down.
    if (typed.isEmpty() || (ButtonState() & (Qt::LeftButton | Qt::MiddleButton)))
        return;
    m_pPanel->SetText(m_pPanel->GetText() + typed.toStdString());
}

// The pending mark is cleared after the base class has scrolled, since scrolling may set it
// through OnScroll; the timer then has no delayed render left to do.
void CViewCad::ScrollCommand(Qt::Orientation bar, int code)
{
    CView2D::ScrollCommand(bar, code);
    m_bScrollPending = 0;
}

bool CViewCad::OnScroll(Qt::Orientation bar, int code, int pos)
{
    // Only the first scroll of a series sets the time, so continued scrolling does not put the
    // delayed render off.
    if (!m_bScrollPending) {
        m_bScrollPending = 1;
        m_nScrollTick = NowMs();
    }
    // The world has to grow before the base class scrolls, so that the bar has new room to move
    // into. The limits may be null, meaning the drawing sets none.
    const bool grew = GrowWorldAtScrollEnd(bar, code, GetZoomLimits());
    if (grew) {
        UpdateWorldSize();
        UpdateScrollSteps();
        m_zoom.extentsFitted = 0;
        RefreshView(false);
    }
    return CView2D::OnScroll(bar, code, pos);
}

void CViewCad::OnScrollBarAction(Qt::Orientation bar, int action)
{
    CView2D::OnScrollBarAction(bar, action);
    viewport()->repaint();
    m_bScrollPending = 0;
}

// Unless forced, a refresh is handed to the document when the drawing has several views kept in
// step, and that call covers this view too. With force only this view is marked for rendering.
void CViewCad::RefreshView(bool force)
{
    CCadDrawing* drawing = GetDrawing();
    if (!force && m_pDocument && m_pDocument->GetViews().size() > 1 && drawing && drawing->m_bSyncViews) {
        m_pDocument->RefreshAllViews();
        return;
    }
    // Renders at the next paint: several refreshes of one handler render once.
    m_bBufferValid = 0;
    viewport()->update();
}

void CViewCad::RedrawNow()
{
    viewport()->repaint();
}

// Null means no limits. Otherwise the pointer leads into the drawing itself and must not outlive
// it.
const CDoubleRect* CViewCad::GetZoomLimits() const
{
    CCadDrawing* drawing = GetDrawing();
    return drawing && drawing->m_bLimits ? &drawing->m_rcLimits : nullptr;
}

void CViewCad::ZoomByFactor(double factor, bool atCursor)
{
    QPoint at(m_state.clientWidth / 2, m_state.clientHeight / 2);
    // A negative x means there is no cursor position to use, and the zoom stays centred on the
    // window.
    if (atCursor && m_ptCursor.x() >= 0)
        at = m_ptCursor;
    CZoomSteps(m_state, m_zoom, *this).ZoomByFactor(factor, at.x(), at.y());
}

bool CViewCad::ZoomByPercent(int percent)
{
    return CZoomSteps(m_state, m_zoom, *this).ZoomByPercent(percent);
}

void CViewCad::ZoomToWindow(const CDoubleRect& window, bool refresh)
{
    CZoomSteps(m_state, m_zoom, *this).ZoomToWindow(window, refresh);
}

void CViewCad::ZoomWindowByFactor(double factor)
{
    CZoomSteps(m_state, m_zoom, *this).ZoomWindowByFactor(factor);
}

void CViewCad::OnZoomIn()
{
    ZoomByFactor(1.5, false);
}

void CViewCad::OnZoomOut()
{
    // Nearly the inverse of the zoom in: 1.5 times 0.666 is 0.999, so one step each way comes back
    // almost to the same scale.
    ZoomByFactor(0.666, false);
}

void CViewCad::OnEnlargeWorkingArea()
{
    ZoomByPercent(50);
    ZoomByFactor(1.5, false);
}

// Fits the drawing, and the other drawings in the array, to the window. Repeated calls cost
// nothing while extentsFitted is set, so code that changes the view or the extents has to clear it
// first.
void CViewCad::OnZoomExtents()
{
    if (m_zoom.extentsFitted)
        return;
    m_zoom.worldWindowMode = 0;
    m_zoom.worldWindowFactor = 1.0;
    CCadDrawing* drawing = GetDrawing();
    if (drawing)
        drawing->GetZoomAllRect(m_state.world);
    if (CDrawingArray* array = GetDrawingArray(); array && !array->empty()) {
        CDoubleRect others;
        array->GetExtents(others);
        // The array may reach beyond the main drawing, so its extents widen the world and never
        // shrink it.
        m_state.world.Union(m_state.world, others);
    }
    UpdateWorldSize();
    // Five pixels are left free in each direction.
    const int pageWidth = m_state.clientWidth - 5, pageHeight = m_state.clientHeight - 5;
    FitWorldToPage(m_state.world, pageWidth, pageHeight);
    // Called a second time because FitWorldToPage has worked on the world rectangle since the
    // first call.
    UpdateWorldSize();
    SetPageSize(pageWidth, pageHeight);
    UpdateScrollSteps();
    m_zoom.extentsFitted = 1;
    RefreshView(false);
}

void CViewCad::OnZoomWindow()
{
    // Read before SuspendCommand and the new input state below, after which it could no longer
    // tell whether a command was running.
    const bool running = m_nInputState != 0;
    // With a colon: what is typed after it is the first corner.
    if (m_pPanel)
        m_pPanel->ShowPromptId(IDS_ZOOM_WINDOW_CORNER, true, 1000);
    SuspendCommand();
    m_nStepCode = 1;
    m_nInputState = 3;
    m_nPointPhase = 0;
    m_bWantsPoint = 0;
    if (running)
        RefreshView(false);
    else
        viewport()->repaint();
}

void CViewCad::OnZoomPrevious()
{
    if (m_history.IsEmpty())
        return;
    CViewRecord current, previous;
    current.Init(GetClientWorldRect());
    // The view jumps only if the history has an earlier entry to give; the current rectangle is
    // passed in for PopPrevious to work with.
    if (m_history.PopPrevious(current, previous))
        ZoomToWindow(previous.rect, true);
}

// Changes the page size until one pixel of the raster covers one pixel of the screen. It needs a
// drawing with a named raster file that is also loaded.
void CViewCad::OnZoomRasterResolution()
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || drawing->m_strRasterFile.empty() || !drawing->HasRaster())
        return;
    const double imageW = drawing->m_rcRasterPixels[2] - drawing->m_rcRasterPixels[0];
    const double imageH = drawing->m_rcRasterPixels[3] - drawing->m_rcRasterPixels[1];
    auto mapped = [&] { return m_state.view.WorldRectToDevice(drawing->m_rcRaster); };
    auto step = [&] {
        const RECT r = mapped();
        const double width = r.right - r.left;
        if (!(width > 0))
            return;
        // An image 1000 pixels wide that now covers 250 gives a factor of 4, so a page of 800
        // becomes 3200. The half added rounds to the nearest pixel.
        const double factor = imageW / width;
        SetPageSize(int(m_state.pageWidth * factor + 0.5), int(m_state.pageHeight * factor + 0.5));
    };
    UpdateScrollSteps();
    step();
    // Whole-pixel rounding can leave the first step slightly off, so up to five corrections
    // follow. They stop once the width or the height is within one pixel.
    for (int i = 0; i < 5; ++i) {
        UpdateScrollSteps();
        step();
        UpdateScrollSteps();
        const RECT r = mapped();
        if (std::fabs(r.right - r.left - imageW) <= 1 || std::fabs(r.bottom - r.top - imageH) <= 1)
            break;
    }
    m_bRasterResolution = 1;
    RefreshView(false);
}

void CViewCad::OnSynchronizeViews()
{
    // The flag belongs to the drawing, so one view switches it for all views of that drawing;
    // RefreshView reads it.
    if (CCadDrawing* drawing = GetDrawing())
        drawing->m_bSyncViews = drawing->m_bSyncViews ? 0 : 1;
}
