// Building and querying element geometry over the curve kernel.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/ElementPayloads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Builds the kernel curve behind an element, answers questions about its ends, segments and
// vertices, and derives the polyline that stands for it on display. The setters for lines, arcs,
// circles and ellipses create the new kernel curve first and swap it in with ReplaceCurve once it
// exists, so a kernel failure leaves the old geometry untouched. After the swap they set the kind
// where it applies and finish with TouchGeometry. Circles and ellipses also store their defining
// numbers in m_side, which EllipseShape and the bounding and display code later prefer over values
// recovered from the curve. Queries accept a curve of their own and fall back to GetCurve(0) when
// given null.
constexpr double kZero = 1e-7;
// Display curves stop growing here, whatever the input.
constexpr size_t kMaxDisplayPoints = 100000;

// Serves as type test and accessor in one: a null curve or one of another type gives null, so
// callers need no separate check.
GkPolylineData* PolylineData(GkCurve* curve)
{
    return curve && curve->type == GK_TYPE_POLYLINE ? static_cast<GkPolylineData*>(curve->data) : nullptr;
}

// Brings an angle into [0, 2π). A NaN fails both comparisons and comes out as 0.
double NormalizeAngle(double a)
{
    const double twoPi = 2 * std::numbers::pi;
    // fmod keeps the sign of its argument, hence the turn added below: -π/2 stays -π/2 here and
    // becomes 3π/2.
    a = std::fmod(a, twoPi);
    if (a < 0)
        a += twoPi;
    return a < twoPi ? a : 0.0; // a tiny negative angle rounds up to 2π
}

// Arcs shorter than this (and of small sweep) are appended as straight lines.
bool IsTinyArc(double radius, double sweep)
{
    // Both measures must be small: radius 5 with sweep 0.05 is 0.25 long and counts as tiny,
    // radius 100 with the same sweep is 5 long and does not. The negated form makes a NaN count as
    // tiny too.
    return !(std::fabs(radius * sweep) >= 1.0 || std::fabs(sweep) >= 0.1);
}

} // namespace

// Runs last in the setters, when curve, definition and kind already agree with each other.
void CElement::TouchGeometry()
{
    SetChanged(true);
    Invalidate();
}

// Takes ownership of the curve. The old geometry is released first, so the new curve must not
// depend on it.
void CElement::ReplaceCurve(GkCurve* curve)
{
    FreeGeometry();
    m_curve = curve;
}

// The order of the values is a contract with the readers, which index them directly: an ellipse is
// cx, cy, a, b, rotation. The definition array must hold the longest list passed, the six values
// of a circle.
void CElement::RememberDefinition(int kind, std::initializer_list<double> values)
{
    if (!m_side)
        m_side = std::make_unique<Side>();
    m_side->definitionKind = kind;
    int i = 0;
    for (double v : values)
        m_side->definition[i++] = v;
}

// Starts a polyline when there is no curve, otherwise extends the present one. True means the
// curve now ends at the point within tolerance, not that a vertex was added.
bool CElement::AddVertex(double x, double y)
{
    GkPoint p{x, y};
    if (!m_curve) {
        m_curve = gk_polyline_new(&p, 10);
        ForgetDefinition();
        TouchGeometry();
        return m_curve != nullptr;
    }
    GkPoint last;
    // The start point stands in when the curve yields no end point; the vertex is refused when
    // neither can be had.
    if (!gk_curve_end_point(m_curve, &last) && !gk_curve_start_point(m_curve, &last))
        return false;
    // Skips a repeated point, which would add a segment without length. The distance is |dx| +
    // |dy|, not the straight one: an offset of 0.6 tolerances in both directions counts as 1.2 and
    // is appended, although the straight distance is about 0.85.
    if (std::fabs(last.x - x) + std::fabs(last.y - y) < gk_get_distance_tolerance())
        return true;
    if (!gk_polyline_append_point(m_curve, &p))
        return false;
    TouchGeometry();
    return true;
}

// A bulge belongs to the vertex where its segment starts, so the value given here lands on the
// vertex before the new one. With spare room in the vertex array the new vertex is written in
// place; otherwise AddVertex does the work. The in-place route does not call TouchGeometry, which
// leaves that notification to the caller.
bool CElement::AppendVertexBulge(double x, double y, double bulge)
{
    GkPolylineData* data = PolylineData(m_curve);
    // The in-place route needs a previous vertex to carry the bulge and a free slot, since writing
    // at count == capacity would run past the array.
    if (!data || data->more || data->count < 1 || data->count >= data->capacity) {
        if (!AddVertex(x, y))
            return false;
        // Fetched again because AddVertex may have just created the curve.
        data = PolylineData(m_curve);
        // AddVertex appended a straight segment; give it the bulge.
        if (data && !data->more && data->count >= 2)
            data->vertices[data->count - 2].bulge = bulge;
        return true;
    }
    data->vertices[data->count - 1].bulge = bulge;
    // The new last vertex starts no segment yet, so its bulge stays 0 until the next append sets
    // it.
    data->vertices[data->count] = GkVertex{x, y, 0.0};
    ++data->count;
    // Keeps the curve's end parameter in step with the count: after growing from one vertex to two
    // it is 1.0, in segment 0.
    m_curve->end = GkCurveParam{double(data->count - 1), data->count - 2};
    return true;
}

bool CElement::AppendVertexFast(double x, double y)
{
    return AppendVertexBulge(x, y, 0.0);
}

// The start point matters only when there is no curve yet. An existing curve is continued from
// wherever it ends, so the caller must see to it that the two agree.
bool CElement::AppendArc3(double sx, double sy, double mx, double my, double ex, double ey)
{
    if (!m_curve) {
        GkPoint s{sx, sy};
        m_curve = gk_polyline_new(&s, 10);
        if (!m_curve)
            return false;
    }
    GkPoint m{mx, my}, e{ex, ey};
    if (!gk_polyline_append_arc3(m_curve, &m, &e))
        return false;
    TouchGeometry();
    return true;
}

// Turns centre, radius, start angle and signed sweep into three points on the arc. For centre
// (0,0), radius 2, start 0 and sweep π/2 these are (2,0), (√2,√2) and (0,2). Reversing swaps the
// two ends and keeps the middle point, so the same arc is run through backwards.
bool CElement::AppendArcCenter(double cx, double cy, double r, double a, double s, int, bool reversed)
{
    double x0 = cx + r * std::cos(a), y0 = cy + r * std::sin(a);
    double xm = cx + r * std::cos(a + s / 2), ym = cy + r * std::sin(a + s / 2);
    double x1 = cx + r * std::cos(a + s), y1 = cy + r * std::sin(a + s);
    if (reversed) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // On a short, flat arc the three points lie almost on one line, which determines a circle
    // poorly; such arcs become a straight segment to the end point.
    if (!IsTinyArc(r, s))
        return AppendArc3(x0, y0, xm, ym, x1, y1);
    if (!m_curve && !AddVertex(x0, y0))
        return false;
    return AddVertex(x1, y1);
}

bool CElement::SetLine(double x1, double y1, double x2, double y2)
{
    GkPoint a{x1, y1}, b{x2, y2};
    GkCurve* line = gk_line_new(&a, &b);
    if (!line)
        return false;
    ReplaceCurve(line);
    // Construction lines and rays keep their kind; anything else holding a
    // kernel line is a line.
    if (m_kind != ELEM_XLINE && m_kind != ELEM_RAY)
        m_kind = ELEM_LINE;
    TouchGeometry();
    return true;
}

// The kernel curve is a true arc, not a polyline with a bulge. The definition is filed as
// ELEM_CIRCLE even for a part of a turn, with start angle, sweep and direction telling the two
// apart.
bool CElement::SetArc(double cx, double cy, double radius, double startAngle, double sweep, int direction)
{
    GkPoint c{cx, cy};
    GkCurve* arc = gk_arc_new(&c, radius, startAngle, sweep, direction);
    if (!arc)
        return false;
    ReplaceCurve(arc);
    RememberDefinition(ELEM_CIRCLE, {cx, cy, radius, startAngle, sweep, double(direction)});
    // A whole turn is a circle; a part of one keeps the caller's kind (arc
    // elements hold polylines, and the makers set theirs).
    if (std::fabs(sweep) >= 2 * std::numbers::pi - 1e-12)
        m_kind = ELEM_CIRCLE;
    TouchGeometry();
    return true;
}

// Stores the same six values as SetArc, with start 0, sweep 2π and direction 1, so that both can
// be read back in one way.
bool CElement::SetCircle(double cx, double cy, double radius)
{
    GkPoint c{cx, cy};
    GkCurve* circle = gk_circle_new(&c, radius);
    if (!circle)
        return false;
    ReplaceCurve(circle);
    RememberDefinition(ELEM_CIRCLE, {cx, cy, radius, 0.0, 2 * std::numbers::pi, 1.0});
    m_kind = ELEM_CIRCLE;
    TouchGeometry();
    return true;
}

// Clears the element before looking at the radius, so a refusal leaves it cleared, whereas
// SetCircle on its own keeps the old curve when it fails. A radius below 1e-7, negative ones
// included, is refused, and outRadius is written on success alone.
bool CElement::SetCircleChecked(double cx, double cy, double radius, double* outRadius)
{
    Clear(false, false);
    if (radius < kZero)
        return false;
    if (!SetCircle(cx, cy, radius))
        return false;
    if (outRadius)
        *outRadius = radius;
    return true;
}

bool CElement::SetEllipse(double cx, double cy, double a, double b, double rotation)
{
    GkPoint c{cx, cy};
    GkCurve* conic = gk_conic_new(&c, a, b, rotation);
    if (!conic)
        return false;
    ReplaceCurve(conic);
    RememberDefinition(ELEM_ELLIPSE, {cx, cy, a, b, rotation});
    m_kind = ELEM_ELLIPSE;
    TouchGeometry();
    return true;
}

// The kernel curve is the whole ellipse; the extent of the arc lives only in the
// CEllipticalArcData payload as a start and end parameter. Code that needs the arc itself has to
// combine the two, as EllipseSteps and ExtremeBox do.
bool CElement::SetEllipticalArc(double cx, double cy, double a, double b, double rotation, double start,
                                double end, bool startIsParameter, bool endIsParameter)
{
    // A polar angle φ becomes the parameter t = atan(tan φ · a / b), kept
    // within a quarter turn of φ.
    auto toParameter = [a, b](double phi) {
        double t = std::atan(std::tan(phi) * a / b);
        // atan answers within a quarter turn of zero, so half turns are added until t is near φ.
        // With a = 2, b = 1 and φ = 135° it gives -63.4°, and one step makes that 116.6°. The
        // count bounds the loop for very large angles.
        for (int i = 0; i < 64 && std::fabs(t - phi) > std::numbers::pi / 2; ++i)
            t += t < phi ? std::numbers::pi : -std::numbers::pi;
        return t;
    };
    if (!startIsParameter)
        start = toParameter(start);
    if (!endIsParameter)
        end = toParameter(end);
    // Checked before anything is changed, so a NaN or infinite angle leaves the element as it was.
    if (!std::isfinite(start) || !std::isfinite(end))
        return false;
    GkPoint c{cx, cy};
    GkCurve* conic = gk_conic_new(&c, a, b, rotation);
    if (!conic)
        return false;
    // The payload is taken out for the time of the swap, so that nothing ReplaceCurve does can
    // reach it. An existing arc payload is then reused and only its start and end change.
    std::unique_ptr<CElementPayload> keep = std::move(m_payload);
    ReplaceCurve(conic);
    RememberDefinition(ELEM_ELLIPSE, {cx, cy, a, b, rotation});
    m_kind = ELEM_ELLIPTICAL_ARC;
    // Parameters already in range stay as given, so a stored arc reads back
    // bit for bit.
    const double twoPi = 2 * std::numbers::pi;
    // Accepts 0 <= start < 2π with end at most one turn further on. From -π/2 to π/2 fails the
    // test: the angles become 3π/2 and π/2, and the end is then raised to 5π/2 so that it follows
    // the start.
    if (!(start >= 0 && start < twoPi && end >= start && end <= start + twoPi)) {
        start = NormalizeAngle(start);
        end = NormalizeAngle(end);
        if (start > end)
            end += twoPi;
    }
    auto* data = dynamic_cast<CEllipticalArcData*>(keep.get());
    if (!data)
        keep = std::make_unique<CEllipticalArcData>(), data = static_cast<CEllipticalArcData*>(keep.get());
    data->start = start;
    data->end = end;
    m_payload = std::move(keep);
    TouchGeometry();
    return true;
}

// Draws the arc counter-clockwise from the start point to the direction of the end point. The
// radius is the distance from centre to start; the end point supplies just an angle, while the
// chord is measured to the point as given. The three outputs are optional and are written on
// success alone.
bool CElement::SetArcFromPoints(double sx, double sy, double cx, double cy, double ex, double ey,
                                double* radius, double* sweep, double* chord)
{
    Clear(false, false);
    double r1 = std::hypot(sx - cx, sy - cy), r2 = std::hypot(ex - cx, ey - cy);
    if (r1 < kZero || r2 < kZero)
        return false;
    double a = std::atan2(sy - cy, sx - cx);
    // For start (1,0), centre (0,0) and end (0,-1) the difference is -π/2, which becomes 3π/2: the
    // long way round, not a clockwise quarter.
    double s = NormalizeAngle(std::atan2(ey - cy, ex - cx) - a);
    // Start and end in the same direction are refused rather than taken for a full turn.
    if (s < kZero)
        return false;
    if (!AppendArcCenter(cx, cy, r1, a, s, 1, false))
        return false;
    m_kind = ELEM_ARC;
    if (radius)
        *radius = r1;
    if (sweep)
        *sweep = s;
    if (chord)
        *chord = std::hypot(ex - sx, ey - sy);
    return true;
}

bool CElement::SetArcCenter(double cx, double cy, double radius, double startAngle, double sweep,
                            int direction)
{
    Clear(false, false);
    if (!AppendArcCenter(cx, cy, radius, startAngle, sweep, direction, false))
        return false;
    // AppendArcCenter may have replaced a tiny arc by a straight segment, so the kind is chosen
    // from what was really built.
    CSegment first;
    m_kind = GetSegment(first, 0, false, m_curve) && first.isArc ? ELEM_ARC : ELEM_POLYLINE;
    return true;
}

// Index 0 means the start, any other value the end. The outputs stay untouched on failure.
bool CElement::GetEndPoint(int which, double* x, double* y, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return false;
    GkPoint p;
    bool ok;
    if (GkPolylineData* data = PolylineData(curve)) {
        if (which == 0) {
            p = GkPoint{data->vertices[0].x, data->vertices[0].y};
            ok = data->count > 0;
        } else {
            // The end of a polyline needs two vertices, while one is enough for its start.
            ok = gk_polyline_vertex_count(curve) >= 2 && gk_curve_end_point(curve, &p);
        }
    } else {
        ok = which == 0 ? gk_curve_start_point(curve, &p) : gk_curve_end_point(curve, &p);
    }
    if (!ok)
        return false;
    *x = p.x;
    *y = p.y;
    return true;
}

bool CElement::GetEndTangent(int which, double* dx, double* dy, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    GkPoint t;
    if (!curve || !(which == 0 ? gk_curve_start_tangent(curve, &t) : gk_curve_end_tangent(curve, &t)))
        return false;
    *dx = t.x;
    *dy = t.y;
    return true;
}

// A polyline of n vertices has n - 1 segments. Other curves count 0, a kernel line included,
// although GetSegment can deliver that line as a segment; GetSegments allows for this.
int CElement::GetSegmentCount(GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!PolylineData(curve))
        return 0;
    return std::max(0, gk_polyline_vertex_count(curve) - 1);
}

// Describes one piece in the common segment form. A kernel line ignores the index, a polyline
// checks it, and other curve types fail. The output is reset as soon as a curve is found, so a
// later failure does not leave the previous segment in it.
bool CElement::GetSegment(CSegment& out, int i, bool withMidpoint, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return false;
    out = CSegment();
    if (curve->type == GK_TYPE_LINE) {
        auto* line = static_cast<GkLineData*>(curve->data);
        out.startX = line->p0.x;
        out.startY = line->p0.y;
        out.endX = line->p1.x;
        out.endY = line->p1.y;
    } else if (PolylineData(curve)) {
        if (i < 0 || i >= GetSegmentCount(curve))
            return false;
        GkPoint start, end;
        double bulge = 0.0;
        // Supplies the start point, which the fuller query below has no output for.
        if (!gk_polyline_segment_points(PolylineData(curve), i, &start, &end, &bulge))
            return false;
        out.startX = start.x;
        out.startY = start.y;
        uint8_t isArc = 0;
        GkPoint centre{0, 0};
        int32_t direction = 1;
        gk_polyline_get_segment(curve, i, &isArc, &centre, &end, &out.radius, &out.startAngle, &out.sweep,
                                &direction);
        out.isArc = isArc;
        out.centreX = centre.x;
        out.centreY = centre.y;
        out.endX = end.x;
        out.endY = end.y;
        out.sense = direction == 1 ? 1 : -1;
    } else {
        return false;
    }
    if (withMidpoint)
        out.UpdateMidpoint();
    return true;
}

// Empties the list first. A polyline with a single vertex succeeds with an empty list, so callers
// that use the first or last segment must test for that.
bool CElement::GetSegments(CSegmentList& out, bool withMidpoints, GkCurve* curve)
{
    out.RemoveAll();
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return false;
    int n = curve->type == GK_TYPE_LINE ? 1 : GetSegmentCount(curve);
    if (curve->type != GK_TYPE_LINE && !PolylineData(curve))
        return false;
    for (int i = 0; i < n; ++i) {
        CSegment s;
        if (!GetSegment(s, i, withMidpoints, curve))
            return false;
        out.AddCopy(s);
    }
    return true;
}

// Appends to the list without emptying it. The start comes first, then the end of each segment, so
// n segments give n + 1 points.
bool CElement::GetVertices(CPointList& out, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!PolylineData(curve))
        return false;
    double x, y;
    if (GetEndPoint(0, &x, &y, curve))
        out.AddPoint(x, y, 1);
    int n = GetSegmentCount(curve);
    for (int i = 0; i < n; ++i) {
        GkPoint s, e;
        double b;
        if (gk_polyline_segment_points(PolylineData(curve), i, &s, &e, &b))
            out.AddPoint(e.x, e.y, 1);
    }
    return true;
}

bool CElement::FindNearestVertex(double x, double y, CPointListPoint* out, int* index, GkCurve* curve)
{
    CPointList vertices;
    if (!GetVertices(vertices, curve) || vertices.empty())
        return false;
    double best = 0.0;
    int bestIndex = -1;
    for (int i = 0; i < int(vertices.size()); ++i) {
        double d = std::hypot(vertices[i]->x - x, vertices[i]->y - y);
        // The strict comparison lets the first of several equally near vertices win.
        if (bestIndex < 0 || d < best) {
            best = d;
            bestIndex = i;
        }
    }
    if (out)
        *out = *vertices[bestIndex];
    if (index)
        *index = bestIndex;
    return true;
}

bool CElement::EllipseShape(GkPoint& c, double& a, double& b, double& rot) const
{
    if (!m_curve || !gk_conic_get_ellipse(m_curve, &c, &a, &b, &rot))
        return false;
    // The remembered numbers replace those the kernel works out from the conic, so an ellipse
    // reads back as it was given.
    if (DefinitionKind() == ELEM_ELLIPSE) {
        c = {Definition()[0], Definition()[1]};
        a = Definition()[2];
        b = Definition()[3];
        rot = Definition()[4];
    }
    return true;
}

bool CElement::EllipseSteps(double t0, double t1, double tolerance, std::vector<GkPoint>& points)
{
    GkPoint c;
    double a, b, rot;
    if (!EllipseShape(c, a, b, rot))
        return false;
    // Step d = 2·acos(1 - e / mean radius), kept between 0.0628 and 0.3925.
    double d = 2 * std::acos(std::max(-1.0, 1 - tolerance / ((a + b) / 2)));
    // A full turn thus takes between about 16 and 100 steps. With mean radius 10 and tolerance 0.1
    // the step is 0.283, about 22 a turn; a step that is not finite becomes the coarsest one.
    d = std::clamp(std::isfinite(d) ? d : 0.3925, 0.0628, 0.3925);
    auto at = [&](double t) {
        double px = a * std::cos(t), py = b * std::sin(t);
        return GkPoint{c.x + px * std::cos(rot) - py * std::sin(rot),
                       c.y + px * std::sin(rot) + py * std::cos(rot)};
    };
    // The last parameter is added separately below, so the curve ends exactly at t1 even though
    // the final step is usually shorter.
    for (double t = t0; t < t1 && points.size() < kMaxDisplayPoints; t += d)
        points.push_back(at(t));
    points.push_back(at(t1));
    return true;
}

bool CElement::EllipseTooLargeToFlatten(double tolerance)
{
    GkPoint c;
    double a, b, rot;
    if (!gk_conic_get_ellipse(m_curve, &c, &a, &b, &rot))
        return true;
    // A chord of angle d strays r·(1 - cos(d/2)) from a circle of radius r.
    const double r = std::max(std::fabs(a), std::fabs(b));
    const double d = 2 * std::acos(std::max(-1.0, 1 - tolerance / r));
    // Estimates the steps of a full turn and allows half the point limit. At tolerance 0.01 a
    // radius of 1e6 needs about 22,000 and passes, 1e7 needs about 70,000 and does not. The
    // negated test also catches a NaN and a step that rounding has reduced to 0.
    return !(d > 0) || 2 * std::numbers::pi / d > double(kMaxDisplayPoints) / 2;
}

// Gives a quick rectangle that encloses the curve but may be larger than needed, without building
// the display curve. False means that no such shortcut applies, for instance because a display
// curve already exists.
bool CElement::GetOuterBoundingRect(CDoubleRect& out)
{
    if (m_displayCurve || !m_curve || !gk_type_is_spline(m_curve->type) ||
        (m_kind != ELEM_SPLINE && m_kind != ELEM_ELLIPSE && m_kind != ELEM_ELLIPTICAL_ARC))
        return false;
    GkBox box;
    GkPoint c;
    double a, b, rot;
    if (m_kind != ELEM_SPLINE && gk_conic_get_ellipse(m_curve, &c, &a, &b, &rot) &&
        (DefinitionKind() == ELEM_ELLIPSE || m_kind == ELEM_ELLIPTICAL_ARC)) {
        // What the display curve flattens or steps along: the ellipse of the
        // definition when there is one. Its extremes are centre ± (hx, hy).
        if (DefinitionKind() == ELEM_ELLIPSE) {
            c = {Definition()[0], Definition()[1]};
            a = Definition()[2];
            b = Definition()[3];
            rot = Definition()[4];
        }
        // Half the width and height of a rotated ellipse: a = 2, b = 1 turned by 90° gives 1 and
        // 2. An elliptical arc gets the box of its whole ellipse.
        const double hx = std::hypot(a * std::cos(rot), b * std::sin(rot));
        const double hy = std::hypot(a * std::sin(rot), b * std::cos(rot));
        box = {{c.x - hx, c.y - hy}, {c.x + hx, c.y + hy}};
    } else if (m_kind == ELEM_ELLIPTICAL_ARC) {
        return false; // no ellipse: its display curve is not built either
    } else {
        // The display curve flattens the curve itself: inside its control
        // polygon, grown by an offset.
        const auto* data = static_cast<const GkSplineData*>(m_curve->data);
        if (!gk_spline_ctrl_box(data->ctrl, data->count, &box))
            return false;
        gk_box_grow(&box, std::fabs(data->offset));
    }
    // The flattened points lie on the curve up to rounding; the chord
    // tolerance on top leaves room to spare.
    const double size =
        std::fabs(box.min.x) + std::fabs(box.min.y) + std::fabs(box.max.x) + std::fabs(box.max.y);
    // The second part grows with the coordinates, as rounding does: a box from (0,0) to
    // (1000,1000) has size 2000 and gains 2e-6.
    const double margin = std::max(0.0, ProgramContext().GeometricTolerance) + 1e-9 * size;
    if (!std::isfinite(size) || !std::isfinite(margin))
        return false;
    // The rectangle takes left, top, right, bottom, with the larger y as top.
    out = CDoubleRect(box.min.x - margin, box.max.y + margin, box.max.x + margin, box.min.y - margin);
    return true;
}

// Chooses the way to gather points by kind, then makes one polyline of them. The old display curve
// goes first, so after a failure there is none rather than a stale one.
bool CElement::BuildDisplayCurve()
{
    FreeDisplayCurve();
    if (!m_curve)
        return false;
    const double e = ProgramContext().GeometricTolerance;
    std::vector<GkPoint> points;
    if (m_kind == ELEM_XLINE || m_kind == ELEM_RAY) {
        if (m_curve->type != GK_TYPE_LINE)
            return false;
        auto* line = static_cast<GkLineData*>(m_curve->data);
        double dx = line->p1.x - line->p0.x, dy = line->p1.y - line->p0.y;
        double len = std::hypot(dx, dy);
        if (len < kZero)
            return false;
        const double reach = 2 * gk_get_tolerance_factor();
        double ux = dx / len * reach, uy = dy / len * reach;
        // A construction line runs the same reach to both sides of its first point; a ray begins
        // at that point.
        GkPoint from = m_kind == ELEM_XLINE ? GkPoint{line->p0.x - ux, line->p0.y - uy} : line->p0;
        points = {from, GkPoint{line->p0.x + ux, line->p0.y + uy}};
    } else if (m_kind == ELEM_ELLIPTICAL_ARC) {
        CEllipticalArcData* data = GetEllipticalArcData();
        if (!data || !EllipseSteps(data->start, data->end, e, points))
            return false;
    } else if (m_kind == ELEM_ELLIPSE && EllipseTooLargeToFlatten(e)) {
        // Flattened within the tolerance it would exceed the point limit:
        // drawn with the coarsest steps of an elliptical arc instead.
        if (!EllipseSteps(0, 2 * std::numbers::pi, e, points))
            return false;
    } else {
        // An ellipse is flattened about the origin and moved into place, so
        // that a far-away centre costs no precision.
        GkCurve* source = m_curve;
        GkPoint shift{0, 0};
        GkCurvePtr local;
        if (m_kind == ELEM_ELLIPSE && DefinitionKind() == ELEM_ELLIPSE) {
            GkPoint origin{0, 0};
            local.reset(gk_conic_new(&origin, Definition()[2], Definition()[3], Definition()[4]));
            if (local) {
                source = local.get();
                shift = {Definition()[0], Definition()[1]};
            }
        }
        GkCurveParam position = source->start;
        GkPoint batch[256];
        int32_t count = 0;
        bool done = false;
        // The kernel hands out at most 256 points a call and resumes at position. Later batches
        // open with the point that closed the one before, so their first entry is skipped.
        while (!done && points.size() < kMaxDisplayPoints) {
            done = gk_curve_flatten(source, nullptr, &position, e, true, batch, nullptr, 256, &count);
            for (int i = points.empty() ? 0 : 1; i < count; ++i)
                points.push_back(GkPoint{batch[i].x + shift.x, batch[i].y + shift.y});
        }
        // Reaching the point limit before the end fails as a whole; a cut-off curve is not shown.
        if (!done)
            return false;
    }
    if (points.size() < 2 && m_kind != ELEM_ELLIPSE)
        return false;
    m_displayCurve = gk_polyline_new_from_points(points.data(), int32_t(points.size()));
    if (!m_displayCurve)
        return false;
    // The frame holds the whole curve, not only the points drawn.
    GkBox exact{};
    if (ExtremeBox(exact))
        gk_box_union(&m_displayCurve->box, &exact);
    return true;
}

// Gives the exact box of ellipses, elliptical arcs and splines; false leaves the caller with the
// box of the points. The curve must not be null here, which BuildDisplayCurve checks beforehand.
bool CElement::ExtremeBox(GkBox& out)
{
    GkPoint c;
    double a, b, rot;
    if (m_kind == ELEM_ELLIPTICAL_ARC || (m_kind == ELEM_ELLIPSE && DefinitionKind() == ELEM_ELLIPSE)) {
        if (!EllipseShape(c, a, b, rot))
            return false;
        double t0 = 0.0, t1 = 2 * std::numbers::pi;
        if (m_kind == ELEM_ELLIPTICAL_ARC) {
            const CEllipticalArcData* data = GetEllipticalArcData();
            if (!data)
                return false;
            t0 = data->start;
            t1 = data->end;
        }
        gk_ellipse_box(&c, a, b, rot, t0, t1, &out);
        return true;
    }
    return gk_type_is_spline(m_curve->type) && gk_spline_extreme_box(m_curve, &out);
}
