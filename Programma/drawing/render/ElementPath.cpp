/*
 * Turns element geometry into pieces of a dash path. CElement::AddToPath picks the route by kind:
 * plain curves go straight to AddCurveToPath, a smart shape goes there with its stored or freshly
 * built curve, and the remaining kinds pass the call on to their payload. AddCurveToPath
 * transforms a copy, so the element's own curve stays as it was, and then reads the pieces off
 * that copy by curve type.
 */
#include "drawing/render/ElementPath.h"

#include "drawing/element/Element.h"
#include "drawing/render/DashPath.h"
#include "kernel/GeomKernel.h"

#include <cmath>
#include <numbers>

void AddCurveToPath(const GkCurve* curve, CDashPath& path, double dx, double dy, double scale, double cos,
                    double sin, double cx, double cy, int border, int color)
{
    if (!curve)
        return;
    GkCurvePtr copy(gk_curve_copy(curve));
    if (!copy)
        return;
    // The order of the three steps matters: the move comes last, so dx and dy are not scaled. With
    // the centre at the origin, a quarter turn, scale 3 and dx 1, the point (2, 0) goes to (0, 2),
    // (0, 6) and then (1, 6). A step within 1e-7 of doing nothing is skipped.
    if (std::abs(1.0 - cos) > 1e-7 || std::abs(sin) > 1e-7) {
        const GkPoint centre{cx, cy};
        gk_curve_rotate_cs(copy.get(), &centre, cos, sin);
    }
    if (std::abs(scale - 1.0) > 1e-7) {
        const GkPoint origin{0, 0};
        gk_curve_scale(copy.get(), &origin, scale);
    }
    if (std::abs(dx) > 1e-7 || std::abs(dy) > 1e-7) {
        const GkPoint v{dx, dy};
        gk_curve_translate(copy.get(), &v);
    }
    switch (copy->type) {
    case GK_TYPE_LINE: {
        const auto* line = static_cast<const GkLineData*>(copy->data);
        path.AddLine(line->p0.x, line->p0.y, line->p1.x, line->p1.y, color, border);
        break;
    }
    case GK_TYPE_ARC: {
        GkPoint c;
        double r = 0, start = 0, sweep = 0;
        int32_t direction = 1;
        if (!gk_arc_get_data(copy.get(), &c, &r, &start, &sweep, &direction))
            break;
        // AddCircle takes no border flag, so a full circle that bounds a fill has to stay an arc
        // piece.
        if (sweep >= 2 * std::numbers::pi - 1e-9 && !border)
            path.AddCircle(c.x, c.y, r, color);
        else
            path.AddArc(c.x, c.y, r, start, direction < 0 ? -sweep : sweep, color, border);
        break;
    }
    case GK_TYPE_POLYLINE: {
        GkPoint p;
        if (!gk_curve_start_point(copy.get(), &p))
            break;
        // An open run of n + 1 vertices has n segments; with one vertex or none the loop adds
        // nothing.
        const int n = gk_polyline_vertex_count(copy.get()) - 1;
        for (int i = 0; i < n; ++i) {
            uint8_t isArc = 0;
            GkPoint c, end;
            double r = 0, start = 0, sweep = 0;
            int32_t direction = 1;
            if (!gk_polyline_get_segment(copy.get(), i, &isArc, &c, &end, &r, &start, &sweep, &direction))
                break;
            // The sign of an arc's sweep comes from direction alone: a sweep of 1.5 with direction
            // -1 is added as -1.5. A straight segment after the first passes just its end, so it
            // relies on the piece before it and must be added in order.
            if (isArc)
                path.AddArc(c.x, c.y, r, start, std::abs(sweep) * (direction < 0 ? -1 : 1), color, border);
            else if (i == 0)
                path.AddLine(p.x, p.y, end.x, end.y, color, border);
            else
                path.AddLineTo(end.x, end.y);
            p = end;
        }
        break;
    }
    default:
        break;
    }
}

void CElement::AddToPath(CDashPath& path, double dx, double dy, double scale, double cos, double sin,
                         double cx, double cy, int border)
{
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_CIRCLE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
        // A circle's centre goes through the same turn, scale and move as
        // any other geometry, so the copy of the curve serves it too.
        AddCurveToPath(GetCurve(0), path, dx, dy, scale, cos, sin, cx, cy, border, m_colorIndex);
        break;
    case ELEM_SMART_SHAPE: {
        // A null result from the build is harmless here, because AddCurveToPath returns on a null
        // curve.
        GkCurve* shape = m_curve ? m_curve : BuildSmartShapeCurve();
        AddCurveToPath(shape, path, dx, dy, scale, cos, sin, cx, cy, border, m_colorIndex);
        break;
    }
    default:
        if (m_payload)
            m_payload->AddToPath(*this, path, dx, dy, scale, cos, sin, cx, cy, border);
        break;
    }
}
