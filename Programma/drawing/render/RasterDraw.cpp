// Drawing pictures: the bitmap in its placed rectangle, and the frame when
// the picture is small, missing or selected.
#include "drawing/element/Element.h"

#include "core/ViewTransform.h"
#include "drawing/element/RasterPayload.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/render/DrawCanvas.h"

#include <QPainter>

#include <cmath>

namespace {

// Pictures this small in both directions show their frame only.
constexpr double kLeastPixels = 10.0;

} // namespace

// Draws the bitmap, the selection hatch and the frame in that order. False means only that the
// element has no image data; a picture shown as a bare frame still returns true.
bool CElement::DrawImage(CDrawCanvas& canvas)
{
    CImageData* data = GetImageData();
    if (!data)
        return false;
    double hw = data->width / 2, hh = data->height / 2;
    if (canvas.view) {
        hw = canvas.view->LengthToDeviceX(hw);
        hh = canvas.view->LengthToDeviceY(hh);
    }
    QRectF rect = QRectF(QPointF(-hw, hh), QPointF(hw, -hh)).normalized();
    // A turned or transformed picture keeps its rectangle about the origin and is placed by the
    // painter's transform; otherwise shifting the rectangle is enough.
    const bool placed = std::fabs(data->angle) >= 1e-7 || !data->transform.IsIdentity();
    if (placed) {
        CTransform2D t;
        t.RotateAboutOrigin(data->angle);
        t.Concatenate(data->transform);
        canvas.SetImageTransform(data->position.x, data->position.y, t);
    } else {
        rect.translate(canvas.ToDevice(data->position.x, data->position.y));
    }
    bool drawn = false;
    // One side above the limit is enough: 200 x 3 pixels still shows the bitmap, 8 x 8 only the
    // frame.
    if (canvas.dc && (rect.width() > kLeastPixels || rect.height() > kLeastPixels) && data->IsValid()) {
        canvas.dc->save();
        canvas.dc->setRenderHint(QPainter::SmoothPixmapTransform, true);
        canvas.dc->drawImage(rect, data->image);
        canvas.dc->restore();
        drawn = true;
    }
    if (IsSelected() && canvas.dc)
        canvas.dc->fillRect(rect, QBrush(QColor(128, 128, 128), Qt::Dense4Pattern));
    // Must come before the frame, whose points ToDevice has already mapped; the image transform
    // would move them a second time.
    if (placed)
        canvas.ApplyWorldTransform();
    if (!drawn || IsSelected() || !data->IsValid()) {
        canvas.SetElementPen(*this);
        if (canvas.dc) {
            QPolygonF frame;
            for (const GkPoint& p : FlattenRing(GetCurve(1), 1.0))
                frame << canvas.ToDevice(p.x, p.y);
            canvas.dc->drawPolyline(frame);
        }
    }
    return true;
}

void CImageData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawImage(canvas);
}
