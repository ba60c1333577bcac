/*
 * Turns an element's geometry and line type into a path of dashes and symbols, and spaces the
 * direction arrows along a curve. DrawLineType fills the element's dash cache on first use:
 * BuildDashes scales the pattern and lays it along the segments, then BuildShapes adds the symbols
 * at the same scale. Later calls draw the cache as it is, so a change of geometry, line type or
 * scale shows only after m_dashCache has been reset. Curves made of several segments are walked
 * with a running distance, which carries the spacing across corners.
 */
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/ElementPath.h"
#include "drawing/styles/LineType.h"
#include "kernel/GeomKernel.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTiny = 1e-7;
// More shapes than this along one element are not drawn one by one anyway.
constexpr int kMaxShapes = 100000;

// Direction of travel at distance d along the segment, atan2 of the tangent.
double SegmentAngleAt(const CSegment& s, double x, double y)
{
    if (!s.isArc)
        return std::atan2(s.endY - s.startY, s.endX - s.startX);
    // The tangent is the radius direction turned a quarter: at the point straight right of the
    // centre it is +π/2 for a positive sense and -π/2 for a negative one.
    return std::atan2(y - s.centreY, x - s.centreX) + (s.sense < 0 ? -1.0 : 1.0) * std::numbers::pi / 2;
}

double CurveLength(const CSegmentList& segments)
{
    double length = 0.0;
    for (const auto& s : segments)
        length += s->GetLength();
    return length;
}

} // namespace

// Returns 1 when the path was drawn, and 0 when a symbol was missing while building, so that Draw
// falls back to the plain element. The dashes must be built first, because the symbols take their
// scale from the path's pattern.
int CElement::DrawLineType(CDrawCanvas& canvas, CLineType* lineType)
{
    if (!m_dashCache) {
        m_dashCache = std::make_unique<CDashPath>();
        BuildDashes(canvas, lineType);
        // The path stays cached as it is and is drawn at the next call.
        if (!BuildShapes(canvas, lineType))
            return 0;
    }
    m_dashCache->Draw(canvas, *this);
    return 1;
}

int CElement::BuildDashes(CDrawCanvas& canvas, CLineType* lineType)
{
    if (!m_dashCache)
        m_dashCache = std::make_unique<CDashPath>();
    CDashPath& path = *m_dashCache;
    // The element's own factor times the canvas's, converted to drawing units as in
    // ScaleToDrawing: 0.5 and 2 with a unit factor of 1 and a unit scale of 10 give 10.
    const double scale = m_lineTypeScale * canvas.lineTypeScale / canvas.unitFactor * canvas.unitScale;
    const int color = m_colorIndex;
    switch (m_kind) {
    case ELEM_LINE:
        if (m_curve && m_curve->type == GK_TYPE_LINE) {
            const auto* line = static_cast<const GkLineData*>(m_curve->data);
            path.DashLine(line->p0.x, line->p0.y, line->p1.x, line->p1.y, lineType, scale, color);
        }
        break;
    case ELEM_CIRCLE: {
        GkPoint c;
        double r = 0;
        if (m_curve && gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr))
            path.DashCircle(c.x, c.y, r, lineType, scale, color);
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case 19:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
        DashCurve(GetCurve(0), canvas, lineType, scale);
        break;
    case ELEM_SMART_SHAPE:
        DashCurve(m_curve ? m_curve : BuildSmartShapeCurve(), canvas, lineType, scale);
        break;
    default: {
        std::vector<GkCurve*> curves;
        // Other kinds let their payload name the curves to dash. Without any, the path stays empty
        // and the result is still 1.
        if (m_payload && m_payload->LineTypeCurves(*this, curves))
            for (GkCurve* curve : curves)
                DashCurve(curve, canvas, lineType, scale);
        break;
    }
    }
    return 1;
}

int CElement::DashCurve(GkCurve* curve, CDrawCanvas&, CLineType* lineType, double scale)
{
    if (!curve || !m_dashCache)
        return 0;
    CDashPath& path = *m_dashCache;
    CSegmentList segments;
    // A curve that cannot be split into segments is added whole and unbroken, so it does not
    // vanish.
    if (!GetSegments(segments, false, curve) || segments.empty()) {
        AddCurveToPath(curve, path, 0, 0, 1, 1, 0, 0, 0, 0, m_colorIndex);
        return 1;
    }
    const double length = CurveLength(segments);
    // Comes before the test for dashes because BuildShapes reads the path's pattern length, also
    // for a line type with symbols but no dashes. The curve's length is passed just for types that
    // adjust to it, and -1 otherwise.
    if (lineType && lineType->patternLength > kTiny)
        path.ScalePattern(*lineType, lineType->adjustToCurve ? length : -1.0, scale);
    if (!CDashPath::IsDashed(lineType)) {
        AddCurveToPath(curve, path, 0, 0, 1, 1, 0, 0, 0, 0, m_colorIndex);
        return 1;
    }
    // The pattern's pieces are read from index 1 on, so fewer than two entries leave nothing to
    // lay.
    if (path.pattern.size() < 2)
        return 1;
    const bool offsets = lineType->hasOffsets != 0;
    const CSegment& first = *segments.front();
    // Started once for the whole curve, not per segment, so the dashes run on around corners.
    path.BeginPattern(first.startX, first.startY, m_colorIndex);
    const size_t n = segments.size();
    for (size_t i = 0; i < n; ++i) {
        const CSegment& s = *segments[i];
        // The direction comes from the sense alone: a sweep of 1.5 with a negative sense is laid
        // as -1.5, whatever sign the sweep had.
        if (s.isArc)
            path.LayArcTo(s.centreX, s.centreY, s.radius, s.startAngle,
                          std::abs(s.sweep) * (s.sense < 0 ? -1 : 1), s.endX, s.endY, offsets);
        else
            path.LayLineTo(s.endX, s.endY, offsets, i + 1 == n);
    }
    // With sideways offsets the laid line need not end where it began. If no piece lifts the pen,
    // a last line to the start point closes the outline.
    if (offsets && IsClosed()) {
        bool allDown = true;
        for (size_t k = 1; k < path.pattern.size(); ++k)
            allDown = allDown && path.pattern[k].penDown;
        if (allDown)
            path.AddLineTo(first.startX, first.startY);
    }
    return 1;
}

int CElement::BuildShapes(CDrawCanvas& canvas, CLineType* lineType)
{
    if (!lineType || lineType->symbols.empty())
        return 1;
    if (!m_dashCache)
        m_dashCache = std::make_unique<CDashPath>();
    CDashPath& path = *m_dashCache;
    // How much the pattern was stretched: a pattern of length 10 laid at 12 gives 1.2, so a
    // spacing of 5 becomes 6. Offset and symbol size take the same factor, which keeps symbols in
    // step with the dashes.
    const double f = (path.patternLength > kTiny && lineType->patternLength > kTiny)
                         ? path.patternLength / lineType->patternLength
                         : 1.0;
    for (const auto& shape : lineType->symbols) {
        // Symbols handled before this one are already in the path and stay there.
        if (!shape || !shape->symbol)
            return 0;
        const double offset = shape->offset * f, spacing = shape->spacing * f, scale = shape->scale * f;
        // A spacing of 0 places the shape once rather than without end.
        const bool once = spacing <= kTiny;
        switch (m_kind) {
        case ELEM_LINE: {
            if (!m_curve || m_curve->type != GK_TYPE_LINE)
                break;
            const auto* line = static_cast<const GkLineData*>(m_curve->data);
            const double dx = line->p1.x - line->p0.x, dy = line->p1.y - line->p0.y;
            const double length = std::hypot(dx, dy);
            if (length < kTiny)
                break;
            const double direction = std::atan2(dy, dx);
            const double angle = shape->angle + (shape->align ? direction : 0.0);
            int placed = 0;
            // With length 10, offset 1 and spacing 4 the shapes sit at 1, 5 and 9. One exactly at
            // the end still counts.
            for (double o = offset; o <= length && placed < kMaxShapes; o += spacing, ++placed) {
                shape->symbol->AddToPathScaled(path, line->p0.x + o * dx / length,
                                               line->p0.y + o * dy / length, scale, angle);
                if (once)
                    break;
            }
            break;
        }
        case ELEM_CIRCLE: {
            GkPoint c;
            double r = 0;
            if (!m_curve || !gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr) || r < kTiny)
                break;
            int placed = 0;
            // Distances become angles by dividing by the radius: r = 2 and a spacing of π step a
            // quarter turn. The full turn itself is excluded, or a shape there would cover one
            // placed at angle 0.
            for (double a = offset / r; a < 2 * std::numbers::pi && placed < kMaxShapes;
                 a += spacing / r, ++placed) {
                const double angle = shape->angle + (shape->align ? a + std::numbers::pi / 2 : 0.0);
                shape->symbol->AddToPathScaled(path, c.x + r * std::cos(a), c.y + r * std::sin(a), scale,
                                               angle);
                if (once)
                    break;
            }
            break;
        }
        case ELEM_ARC:
        case ELEM_POLYLINE:
        case ELEM_SPLINE:
        case ELEM_ELLIPSE:
        case ELEM_ELLIPTICAL_ARC:
            PlaceShapesAlongCurve(canvas, lineType, GetCurve(0), *shape, path, offset, spacing, scale);
            break;
        case ELEM_SMART_SHAPE:
            PlaceShapesAlongCurve(canvas, lineType, m_curve ? m_curve : BuildSmartShapeCurve(), *shape, path,
                                  offset, spacing, scale);
            break;
        default: {
            std::vector<GkCurve*> curves;
            if (m_payload && m_payload->LineTypeCurves(*this, curves))
                for (GkCurve* curve : curves)
                    PlaceShapesAlongCurve(canvas, lineType, curve, *shape, path, offset, spacing, scale);
            break;
        }
        }
    }
    return 1;
}

void CElement::PlaceShapesAlongCurve(CDrawCanvas&, CLineType*, GkCurve* curve, const CSymbolPattern& shape,
                                     CDashPath& path, double offset, double spacing, double scale)
{
    CSegmentList segments;
    if (!curve || !shape.symbol || !GetSegments(segments, false, curve))
        return;
    const bool once = spacing <= kTiny;
    double next = offset; // distance of the next shape from the current segment's start
    int placed = 0;
    for (const auto& segment : segments) {
        const double length = segment->GetLength();
        // For two segments of length 10 with offset 0 and spacing 4, the first gets shapes at 0, 4
        // and 8. The remaining 12 - 10 = 2 places the next ones at 2, 6 and 10 on the second.
        while (next <= length && placed < kMaxShapes) {
            double x = segment->endX, y = segment->endY;
            // If the segment gives no point, its end is used; x and y are set again in case the
            // call changed them.
            if (!segment->PointAtDistance(next, &x, &y)) {
                x = segment->endX;
                y = segment->endY;
            }
            const double angle = shape.angle + (shape.align ? SegmentAngleAt(*segment, x, y) : 0.0);
            shape.symbol->AddToPathScaled(path, x, y, scale, angle);
            ++placed;
            if (once)
                return;
            next += spacing;
        }
        next -= length;
    }
}

void CElement::ComputeDirectionMarks(CDrawCanvas& canvas, GkCurve* curve, CPointList& out, bool onlyIfEmpty)
{
    // Leaves existing marks untouched, even if the curve has changed since; the caller must empty
    // the list to get new ones.
    if (onlyIfEmpty && !out.empty())
        return;
    if (!curve)
        return;
    out.RemoveAll();
    if (curve->type == GK_TYPE_LINE) {
        const auto* line = static_cast<const GkLineData*>(curve->data);
        const double dx = line->p1.x - line->p0.x, dy = line->p1.y - line->p0.y;
        const double length = std::hypot(dx, dy);
        // About one mark per 40 units, at least one: a length of 200 with unit factor 1 gives 5.
        // The cap is applied to the double, before the cast, so a huge length cannot overflow the
        // int.
        const int n = std::max(1, int(std::min(length * canvas.unitFactor * 0.025, 1e5)));
        const int angle = int(std::lround(std::atan2(dy, dx) * 1000.0));
        for (int i = 0; i < n; ++i) {
            // Marks sit in the middle of n equal parts, for 5 at 0.1, 0.3, 0.5, 0.7 and 0.9, and
            // so keep clear of the line's ends.
            const double t = (i + 0.5) / n;
            out.AddPointWithAngle(line->p0.x + t * dx, line->p0.y + t * dy, angle);
        }
        return;
    }
    CSegmentList segments;
    // Other curve types get no marks, and the list has already been emptied.
    if (curve->type != GK_TYPE_POLYLINE || !GetSegments(segments, false, curve))
        return;
    const double length = CurveLength(segments);
    // A length of 100 gives 8 marks, 12.5 apart. Unlike on a single line, the first sits on the
    // start point and the last one spacing before the end.
    const int n = int(std::min(length * 0.05 + 3, 1e5));
    if (n < 1 || length < kTiny)
        return;
    const double spacing = length / n;
    double next = 0.0;
    int placed = 0;
    for (const auto& s : segments) {
        const double l = s->GetLength();
        while (next <= l && placed < n) {
            double x = s->endX, y = s->endY;
            s->PointAtDistance(next, &x, &y);
            out.AddPointWithAngle(x, y, int(std::lround(SegmentAngleAt(*s, x, y) * 1000.0)));
            ++placed;
            next += spacing;
        }
        next -= l;
    }
}
