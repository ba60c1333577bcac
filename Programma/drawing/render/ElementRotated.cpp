/*
 * Draws an element turned about the origin by an angle given as its cosine and sine. Elements too
 * small to show a shape become one pixel; for the others the pen is set first, and then either the
 * payload draws itself or a turned copy of the curve is stroked. The element's own curve is not
 * turned.
 */
#include "drawing/element/Element.h"
#include "drawing/render/CurvePoints.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/MarkerShapes.h"
#include "kernel/GeomKernel.h"

#include <QPainter>

#include <cmath>
#include <numbers>

void CElement::DrawRotated(CDrawCanvas& canvas, double cos, double sin)
{
    GkCurve* curve = GetCurve(0);
    if (!curve)
        return;
    CDoubleRect bounds;
    GetBoundingRect(bounds);
    if (!IsInfiniteLine()) {
        const QPointF a = canvas.ToDevice(bounds.left, bounds.top),
                      b = canvas.ToDevice(bounds.right, bounds.bottom);
        // The smaller coordinate is taken on each axis because the mapping to the device can swap
        // the corners: 10.2 and 11.0 differ by 0.8, so the pixel is at 10.
        if (std::abs(b.x() - a.x()) <= 1 && std::abs(b.y() - a.y()) <= 1) {
            canvas.SetPixel(QPointF(std::floor(std::min(a.x(), b.x())), std::floor(std::min(a.y(), b.y()))),
                            canvas.ResolveColor(*this));
            return;
        }
    }
    if (IsSelected())
        canvas.SetPen(PS_DOT, 0, canvas.ResolveColor(*this));
    else
        canvas.SetElementPen(*this);
    if (IsInfiniteLine())
        return;
    // Kinds from ELEM_REGION up receive the cosine and sine and do their own turning; without a
    // payload they draw nothing.
    if (m_kind >= ELEM_REGION) {
        if (m_payload)
            m_payload->DrawRotated(canvas, *this, cos, sin);
        return;
    }
    // A smart shape with no stored curve has one built here, as in AddToPath.
    GkCurve* source = m_kind == ELEM_SMART_SHAPE && !m_curve ? BuildSmartShapeCurve() : curve;
    if (!source)
        return;
    const GkPoint origin{0, 0};
    GkCurvePtr copy(gk_curve_copy_rotate_cs(source, &origin, cos, sin));
    if (!copy)
        return;
    switch (m_kind) {
    case ELEM_LINE:
        if (copy->type == GK_TYPE_LINE) {
            const auto* line = static_cast<const GkLineData*>(copy->data);
            canvas.MoveTo(canvas.ToDevice(line->p0.x, line->p0.y));
            canvas.LineTo(canvas.ToDevice(line->p1.x, line->p1.y));
        }
        break;
    case ELEM_CIRCLE: {
        GkPoint c;
        double r = 0, start = 0;
        int32_t direction = 1;
        // The sweep is not asked for, because a circle is drawn through a full turn whatever its
        // curve holds.
        if (gk_arc_get_data(copy.get(), &c, &r, &start, nullptr, &direction))
            DrawArcChords(canvas, c.x, c.y, r, start, 2 * std::numbers::pi, direction, true);
        break;
    }
    default:
        DrawCurve(canvas, copy.get());
        break;
    }
}
