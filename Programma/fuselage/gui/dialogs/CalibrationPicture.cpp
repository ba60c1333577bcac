/*
 * Shows a picture that another object owns, with cross hair, rubber band and calibration marks on
 * top. A picture pixel reaches the window through one scale, the fit times the zoom, and one
 * origin, the margin plus the offset; painting, clicks and zooming share both, so marks and
 * reported pixels agree. Zooming and resizing end in ClampOffset, which keeps the offset within
 * bounds. Mouse moves only record the pointer and ask for a repaint, and paintEvent draws from
 * that state. The picture is held by pointer, so it must outlive the widget or be replaced through
 * SetImage.
 */
#include "fuselage/gui/dialogs/CalibrationPicture.h"

#include "core/Opzioni.h"
#include "fuselage/gui/dialogs/CalibrationImage.h"

#include "ui/DotCursor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

CCalibrationPicture::CCalibrationPicture(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held and the cross hair would stand
    // still.
    setMouseTracking(true);
    setCursor(MakeDotCursor());
}

void CCalibrationPicture::SetRubberBand(RubberBand band, QPoint anchor, bool vertical)
{
    m_band = band;
    m_anchor = anchor;
    m_bVertical = vertical;
    update();
}

void CCalibrationPicture::SetImage(const CCalibrationImage* image)
{
    // Zoom and offset stay as they are; Fit resets them.
    m_pImage = image;
    update();
}

void CCalibrationPicture::SetFade(int fade)
{
    m_nFade = std::clamp(fade, 0, 255);
    update();
}

double CCalibrationPicture::FitScale() const
{
    if (!m_pImage || !m_pImage->HasImage())
        return 1.0;
    const QSize size = m_pImage->GetImage().size();
    // The tighter direction decides: in a 404 x 304 window an 800 x 300 picture gives 400/800 =
    // 0.5 and 300/300 = 1, so 0.5.
    return std::min(double(width() - 2 * kMargin) / size.width(),
                    double(height() - 2 * kMargin) / size.height());
}

QPointF CCalibrationPicture::Origin() const
{
    return QPointF(kMargin, kMargin) + m_offset;
}

void CCalibrationPicture::Fit()
{
    m_zoom = 1.0;
    m_offset = QPointF();
    update();
}

void CCalibrationPicture::ZoomBy(double factor, QPointF around)
{
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0))
        return;
    const double zoom = std::clamp(m_zoom * factor, 1.0, kMostZoom);
    // The factor left after the limits; at a limit it is 1 and nothing moves.
    const double k = zoom / m_zoom;
    // Distances from the origin to the fixed point grow by k. With offset 0, a point at 102 and k
    // = 2 the offset becomes 102 - 2 - 100 * 2 = -100. ClampOffset may still shift the point near
    // an edge.
    m_offset = around - QPointF(kMargin, kMargin) - (around - Origin()) * k;
    m_zoom = zoom;
    ClampOffset();
    update();
}

void CCalibrationPicture::ClampOffset()
{
    if (!m_pImage || !m_pImage->HasImage()) {
        m_offset = QPointF();
        return;
    }
    const QSizeF shown = QSizeF(m_pImage->GetImage().size()) * Scale();
    const double roomX = width() - 2.0 * kMargin - shown.width(),
                 roomY = height() - 2.0 * kMargin - shown.height();
    // Room is negative when the picture is larger than the window: 1000 pixels shown in a 404 wide
    // window leave -600, so the offset runs from -600 to 0.
    m_offset.setX(roomX >= 0.0 ? 0.0 : std::clamp(m_offset.x(), roomX, 0.0));
    m_offset.setY(roomY >= 0.0 ? 0.0 : std::clamp(m_offset.y(), roomY, 0.0));
}

QPoint CCalibrationPicture::ToImage(QPoint window) const
{
    const double scale = Scale();
    const QPointF o = Origin();
    // Floor, not truncation, so that a point just left of the picture gives -1 and not 0. The
    // result is not cut to the picture.
    return {int(std::floor((window.x() - o.x()) / scale)), int(std::floor((window.y() - o.y()) / scale))};
}

QPoint CCalibrationPicture::ToWindow(QPoint image) const
{
    const double scale = Scale();
    const QPointF o = Origin();
    // Half a pixel is added to aim at the middle of the picture pixel.
    return {int(std::lround(o.x() + (image.x() + 0.5) * scale)),
            int(std::lround(o.y() + (image.y() + 0.5) * scale))};
}

void CCalibrationPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_pImage || !m_pImage->HasImage())
        return;
    const QImage& image = m_pImage->GetImage();
    const double scale = Scale();
    const QRectF target(Origin(), QSizeF(image.width() * scale, image.height() * scale));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    if (m_nFade > 0)
        painter.fillRect(target, QColor(255, 255, 255, m_nFade));
    if (m_pImage->IsCalibrated()) {
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        const QPoint nose = ToWindow(m_pImage->GetNose()), tail = ToWindow(m_pImage->GetTail());
        painter.drawRect(QRect(nose - QPoint(2, 2), QSize(4, 4)));
        painter.drawRect(QRect(tail - QPoint(2, 2), QSize(4, 4)));
        painter.drawLine(nose, tail);
    }
    if (!m_bInside)
        return;
    // Drawn inverting what lies below, so that they show on any picture.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QPoint c = m_cursor;
    if (m_band != kNoBand) {
        const QPoint a = ToWindow(m_anchor);
        if (m_band == kCropRectangle) {
            painter.setPen(QPen(QColor(255, 255, 0), 0));
            painter.drawRect(QRect(a, c).normalized());
        } else {
            QPoint end = c;
            if (m_bShift && m_bVertical)
                end.setX(a.x());
            else if (m_bShift)
                end.setY(a.y());
            painter.setPen(QPen(QColor(0, 255, 255), 0));
            painter.drawLine(a, end);
        }
    }
    const int d = g_Opzioni.PickBoxSizePixel;
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLine(0, c.y(), width(), c.y());
    painter.drawLine(c.x(), 0, c.x(), height());
    painter.drawRect(QRect(c - QPoint(d, d), c + QPoint(d, d)));
}

void CCalibrationPicture::mouseMoveEvent(QMouseEvent* event)
{
    m_cursor = event->position().toPoint();
    m_bShift = event->modifiers() & Qt::ShiftModifier;
    m_bInside = true;
    update();
}

void CCalibrationPicture::wheelEvent(QWheelEvent* event)
{
    // One usual wheel notch of 120 gives a factor of 1.12, or 0.88 the other way.
    ZoomBy(1.0 + event->angleDelta().y() * 0.001, event->position());
}

void CCalibrationPicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ClampOffset();
}

void CCalibrationPicture::leaveEvent(QEvent*)
{
    m_bInside = false;
    update();
}

void CCalibrationPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pImage && m_pImage->HasImage())
        emit Clicked(ToImage(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}
