/*
 * Shows a drawing in a scrolling panel with zoom, keeping the slow background picture in an
 * off-screen image. Fitting and zooming change the size of the scrolled content; RedrawNow then
 * marks the cache invalid and repaints. The paint derives the transform from that size and the
 * drawing's extents, renders the picture into the cache if needed, copies it to the window and
 * draws the dynamic elements over it. The scroll position is kept in m_mapping, which painting and
 * the mapping of clicks share. If no image can be allocated, each paint draws directly.
 */
#include "fuselage/gui/views/DrawingViewBase.h"

#include "core/CrashReport.h"
#include "drawing/files/CadDrawing.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWheelEvent>

#include <exception>

namespace {

// A back buffer larger than this many pixels is refused and tried smaller.
constexpr qint64 kMaxBufferPixels = 16 * 1024 * 1024;

// Moves the view so that content pixel (x, y) lands on the origin of the target image. The offsets
// are in world units, hence the division: at scale 2, a shift of 100 pixels adds 50.
CViewTransform Shifted(const CViewTransform& view, int x, int y)
{
    CViewTransform shifted = view;
    shifted.offsetX += x / view.scaleX;
    shifted.offsetY += y / view.scaleY;
    return shifted;
}

RECT ScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    return RECT{0, 0, size.width(), size.height()};
}

} // namespace

CDrawingViewBase::CDrawingViewBase(QWidget* parent) : CScrollPanel(parent)
{
    m_cache.rect = ScreenRect();
    m_canCreateBuffer = [](const QSize& size) {
        // Widened to 64 bits before multiplying, so a huge size cannot overflow int and slip
        // through. 4096 by 4096 is just accepted, 7680 by 4320 is refused.
        return qint64(size.width()) * size.height() <= kMaxBufferPixels;
    };
}

CDrawingViewBase::~CDrawingViewBase() = default;

// Keeps exceptions from leaving a Qt event handler. The calls are nested in paintEvent, so a
// failure while drawing the picture is reported and the dynamic elements are still drawn.
void CDrawingViewBase::Guarded(const char* method, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        ReportCaughtException(ClassName() + "::" + method + " - ", e);
    } catch (...) {
        ReportCaughtException(ClassName() + "::" + method + " - ");
    }
}

void CDrawingViewBase::FitToWindow()
{
    // A hidden window may not have its final size yet, so the fit is remembered and repeated by
    // showEvent; a fit while visible clears the flag.
    m_bFitOnShow = !isVisible();
    SetScrollSizes(width() - 4, height() - ReservedBottomRows());
    m_rcExtents.SetNull();
    RedrawNow();
}

// Collects the sizes, scroll position and cursor for ComputeZoom, which does the arithmetic and
// may answer that the view should be fitted or left as it is.
void CDrawingViewBase::ZoomBy(double factor, bool aroundCursor)
{
    CZoomInput in;
    in.totalCx = GetTotalSize().width();
    in.totalCy = GetTotalSize().height();
    in.windowWidth = width();
    in.windowHeight = height();
    in.clientWidth = viewport()->width();
    in.clientHeight = viewport()->height();
    in.scrollX = GetScrollPosition().x();
    in.scrollY = GetScrollPosition().y();
    in.factor = factor;
    in.aroundCursor = aroundCursor;
    // The cursor is relative to the whole panel and not to the viewport, so the viewport's own
    // offset is passed along with it.
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    in.cursorX = cursor.x();
    in.cursorY = cursor.y();
    in.clientLeft = viewport()->x();
    in.clientTop = viewport()->y();
    const CZoomResult zoom = ComputeZoom(in);
    if (zoom.outcome == CZoomResult::FitToWindow) {
        FitToWindow();
        return;
    }
    if (zoom.outcome == CZoomResult::Unchanged)
        return;
    // The size comes before the position, because the range of valid scroll positions depends on
    // it.
    SetScrollSizes(zoom.totalCx, zoom.totalCy);
    ScrollToPosition(QPoint(zoom.scrollX, zoom.scrollY));
    RedrawNow();
}

bool CDrawingViewBase::ZoomOnMouseWheel(int delta, const QPoint& globalPos)
{
    if (!rect().contains(mapFromGlobal(globalPos)))
        return false;
    ZoomBy(WheelZoomFactor(delta), true);
    return true;
}

// Repaints at once instead of queuing an update, so the new state is on screen when the call
// returns.
void CDrawingViewBase::RedrawNow()
{
    m_cache.valid = false;
    viewport()->repaint();
}

void CDrawingViewBase::SetImageTransparency(int t)
{
    m_nImageTransparency = t;
    RedrawNow();
}

void CDrawingViewBase::FreeBackBuffers()
{
    m_cache.valid = false;
    m_cacheImage = QImage();
    // The next buffer is sized from the screen again, around the client area.
    m_cache.rect = ScreenRect();
    // Gives buffering another try after an allocation that failed earlier.
    m_bBuffered = true;
}

// Fits the extents into the scrolled content size less the margin, so zooming works purely by
// changing that size. With 800 by 600 and a margin of 10, the target runs from 10 to 790 and from
// 10 to 590.
void CDrawingViewBase::UpdateTransform()
{
    m_rcExtents = ComputeExtents();
    const int m = FitMargin();
    m_mapping.transform.FitRect(RECT{m, m, GetTotalSize().width() - m, GetTotalSize().height() - m},
                                m_rcExtents, true, 0);
}

// A value of 255 means fully transparent, so the picture is not drawn at all.
void CDrawingViewBase::DrawDDK_Video(QPainter& painter, const CViewTransform& view)
{
    CCadDrawing* drawing = GetViewDrawing();
    if (drawing && m_nImageTransparency < 255)
        drawing->DrawRaster(painter, view, m_nImageTransparency);
}

// The path without a buffer: there is no cache flag to tell whether the transform is current, so
// it is worked out on every paint.
void CDrawingViewBase::OnDraw(QPainter& painter)
{
    UpdateTransform();
    DrawDDK_Video(painter, m_mapping.transform);
}

void CDrawingViewBase::DrawDrawing(QPainter& painter)
{
    CCadDrawing* drawing = GetViewDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    // The canvas outlives this call but the painter does not, so the pointers are lent for the
    // drawing and cleared afterwards.
    m_canvas.dc = &painter;
    m_canvas.view = &m_mapping.transform;
    m_canvas.visibleRect = &m_rcExtents;
    drawing->Draw(m_canvas);
    m_canvas.dc = nullptr;
    m_canvas.view = nullptr;
    m_canvas.visibleRect = nullptr;
}

void CDrawingViewBase::DrawTempElement(QPainter& painter)
{
    if (m_tempElement.GetKind() == 0)
        return;
    m_canvas.dc = &painter;
    m_canvas.view = &m_mapping.transform;
    m_canvas.BeginDraw();
    m_tempElement.Draw(m_canvas);
    m_canvas.EndDraw();
    m_canvas.dc = nullptr;
    m_canvas.view = nullptr;
}

void CDrawingViewBase::paintEvent(QPaintEvent*)
{
    Guarded("OnPaint", [&] {
        QPainter painter(viewport());
        const QPoint scroll = GetScrollPosition();
        m_mapping.scrollX = scroll.x();
        m_mapping.scrollY = scroll.y();
        painter.fillRect(viewport()->rect(), Qt::white);
        if (!m_bBuffered) {
            OnPrepareDC(painter);
            Guarded("DrawDDK_Video", [&] { OnDraw(painter); });
            Guarded("DisegnaElementiDinamici", [&] { DisegnaElementiDinamici(painter); });
            return;
        }
        CCadDrawing* drawing = GetViewDrawing();
        const bool picture = drawing && drawing->HasRaster() && m_nImageTransparency < 255;
        if (picture && m_cacheImage.isNull()) {
            const QSize screen(m_cache.rect.right - m_cache.rect.left,
                               m_cache.rect.bottom - m_cache.rect.top);
            // The callback is tried with different factors and stores the image itself when a size
            // succeeds; 0 means that none did. For a 1920 by 1080 screen, a factor of 2 would ask
            // for 3840 by 2160, about 8.3 million pixels, which is within the limit.
            const double factor = CBackBufferPlace::ChooseFactor([&](double f) {
                const QSize size(int(screen.width() * f), int(screen.height() * f));
                if (!m_canCreateBuffer || !m_canCreateBuffer(size))
                    return false;
                m_cacheImage = QImage(size, QImage::Format_RGB32);
                return !m_cacheImage.isNull();
            });
            if (factor == 0.0) {
                // No buffer at all: every paint renders everything.
                m_bBuffered = false;
                viewport()->update();
                return;
            }
            // Brings the cache rectangle to the size of the image just created; the two must agree
            // for the copy below to line up.
            m_cache.Scale(factor);
            m_cache.valid = false;
        }
        // Without a picture to show, the memory is given back.
        if (!picture)
            m_cacheImage = QImage();
        const RECT client{scroll.x(), scroll.y(), scroll.x() + viewport()->width(),
                          scroll.y() + viewport()->height()};
        // Must come before the test of the valid flag, since a buffer that has moved needs its
        // contents drawn again.
        m_cache.Follow(client);
        if (!m_cache.valid) {
            UpdateTransform();
            if (!m_cacheImage.isNull()) {
                m_cacheImage.fill(Qt::white);
                QPainter cache(&m_cacheImage);
                Guarded("DrawDDK_Video", [&] {
                    DrawDDK_Video(cache, Shifted(m_mapping.transform, m_cache.rect.left, m_cache.rect.top));
                });
            }
            // Set even when there is no image: then it only says that the transform is current and
            // need not be computed again.
            m_cache.valid = true;
        }
        // Content position less scroll position gives the window position: a cache starting at 100
        // with a scroll of 340 is drawn at -240. This is in window pixels, so it is done before
        // OnPrepareDC touches the painter.
        if (!m_cacheImage.isNull())
            painter.drawImage(QPoint(m_cache.rect.left - scroll.x(), m_cache.rect.top - scroll.y()),
                              m_cacheImage);
        OnPrepareDC(painter);
        // Drawn on every paint and never cached, so these elements can change without the picture
        // being rendered again.
        Guarded("DisegnaElementiDinamici", [&] { DisegnaElementiDinamici(painter); });
    });
}

void CDrawingViewBase::showEvent(QShowEvent* event)
{
    CScrollPanel::showEvent(event);
    if (m_bFitOnShow)
        FitToWindow();
}

void CDrawingViewBase::wheelEvent(QWheelEvent* event)
{
    ZoomOnMouseWheel(event->angleDelta().y(), event->globalPosition().toPoint());
    // Accepted even when the zoom was refused, so the wheel does not also scroll a parent widget.
    event->accept();
}

void CDrawingViewBase::scrollContentsBy(int, int)
{
    // A click before the next paint maps through the new position too.
    const QPoint scroll = GetScrollPosition();
    m_mapping.scrollX = scroll.x();
    m_mapping.scrollY = scroll.y();
    // Overlays follow the cursor, not the content: paint the window anew.
    viewport()->update();
}
