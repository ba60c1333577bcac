/*
 * Builds kernel polylines in two ways: by appending points and arcs to a growing curve, and by
 * copying the vertices into a flat vector and making a one-block curve from it. A vertex's bulge
 * belongs to the segment that starts there and is the tangent of a quarter of its sweep, so the
 * last vertex's bulge has no segment. Append functions report a kernel failure as false, and
 * whatever was appended before it stays in the target. Edits read with PolylineVertices, change
 * the vector and put it back with ReplacePolylineVertices.
 */
#include "drawing/element/PolylineBuild.h"

#include "core/Segment.h"
#include "drawing/element/Element.h"

#include <cmath>

GkCurve* NewPolylineAt(const CPointListPoint& p)
{
    GkPoint at{p.x, p.y};
    return gk_polyline_new(&at, 10);
}

bool PolylineAppendPoint(GkCurve* curve, const CPointListPoint& p)
{
    GkPoint at{p.x, p.y};
    return curve && gk_polyline_append_point(curve, &at) != nullptr;
}

bool PolylineAppendIfNew(GkCurve* curve, const CPointListPoint& p)
{
    GkPoint last;
    if (!curve || (!gk_curve_end_point(curve, &last) && !gk_curve_start_point(curve, &last)))
        return false;
    // The distance is |dx| + |dy|, and a point left out as a repeat still counts as success.
    if (std::fabs(last.x - p.x) + std::fabs(last.y - p.y) < gk_get_distance_tolerance())
        return true;
    return PolylineAppendPoint(curve, p);
}

// A negative sweep runs clockwise. With centre (0,0), r = 1, a = 0 and s = π the points are (1,0),
// (0,1) and (-1,0).
void ArcThreePoints(const CPointListPoint& c, double r, double a, double s, CPointListPoint* start,
                    CPointListPoint* middle, CPointListPoint* end)
{
    *start = CPointListPoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
    *middle = CPointListPoint(c.x + r * std::cos(a + s / 2), c.y + r * std::sin(a + s / 2));
    *end = CPointListPoint(c.x + r * std::cos(a + s), c.y + r * std::sin(a + s));
}

bool PolylineAppendArcOrPoint(GkCurve* curve, const CPointListPoint& start, const CPointListPoint& end,
                              const CPointListPoint& centre, double radius, double sweep, int)
{
    if (!curve)
        return false;
    // Radius 5 and sweep 0.09 give a length of 0.45, so a straight segment; radius 20 gives 1.8,
    // so an arc. Written as a negated test, it also sends a NaN radius or sweep to the straight
    // branch.
    if (!(std::fabs(radius * sweep) >= 1.0 || std::fabs(sweep) >= 0.1))
        return PolylineAppendPoint(curve, end);
    const double a = std::atan2(start.y - centre.y, start.x - centre.x);
    CPointListPoint s, m, e;
    ArcThreePoints(centre, radius, a, sweep, &s, &m, &e);
    // Only the middle point is taken from the computed arc. The end is the caller's own, so
    // rounding in the sine and cosine cannot open a gap before the next piece.
    GkPoint mid{m.x, m.y}, to{end.x, end.y};
    return gk_polyline_append_arc3(curve, &mid, &to) != nullptr;
}

// The source's first point is neither appended nor compared: the target is expected to end there
// already.
bool AppendCurveToPolyline(const GkCurve* source, GkCurve* target)
{
    if (!source || !target)
        return false;
    if (source->type == GK_TYPE_LINE) {
        auto* line = static_cast<const GkLineData*>(source->data);
        return PolylineAppendPoint(target, CPointListPoint(line->p1.x, line->p1.y));
    }
    if (source->type != GK_TYPE_POLYLINE)
        return false;
    const int n = gk_polyline_vertex_count(source) - 1;
    // Room for the whole piece at once: outlines built from long sampled
    // pieces would otherwise be moved ten vertices at a time.
    if (n > 0 && !gk_polyline_reserve(target, n))
        return false;
    for (int i = 0; i < n; ++i) {
        GkPoint s, e;
        double bulge = 0;
        if (!gk_polyline_segment_points(static_cast<const GkPolylineData*>(source->data), i, &s, &e, &bulge))
            return false;
        // A straight segment has no finite centre, so a bulge of practically zero must not reach
        // the centre computation. Otherwise the sweep is 4·atan(bulge): bulge 1 gives π, a half
        // circle.
        if (std::fabs(bulge) > 1e-12) {
            GkArcData record{s, bulge, e, 0};
            GkPoint c;
            gk_arc_record_centre(&record, &c);
            double r = gk_arc_record_radius(&record);
            if (!PolylineAppendArcOrPoint(target, CPointListPoint(s.x, s.y), CPointListPoint(e.x, e.y),
                                          CPointListPoint(c.x, c.y), r, 4 * std::atan(bulge),
                                          bulge > 0 ? 1 : -1))
                return false;
        } else if (!PolylineAppendPoint(target, CPointListPoint(e.x, e.y))) {
            return false;
        }
    }
    return true;
}

bool ArcSegmentThroughPoints(const CPointListPoint& a, const CPointListPoint& b, const CPointListPoint& c,
                             CSegment* out)
{
    CElement work;
    if (!work.AppendArc3(a.x, a.y, b.x, b.y, c.x, c.y))
        return false;
    return work.GetSegment(*out, 0, true, work.GetCurve(1));
}

bool PolylineVertices(const GkCurve* curve, std::vector<GkVertex>& out)
{
    out.clear();
    if (!curve || curve->type != GK_TYPE_POLYLINE || !curve->data)
        return false;
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    const int chunks = gk_polyline_chunk_count(data);
    for (int k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        if (!gk_polyline_get_chunk(data, k, &chunk))
            return false;
        // A later chunk begins with the vertex the one before it ended on, so chunks A B C and C D
        // read as A B C D.
        for (int i = k == 0 ? 0 : 1; i < chunk.count; ++i)
            out.push_back(chunk.vertices[i]);
    }
    return !out.empty();
}

GkCurve* PolylineFromVertices(const std::vector<GkVertex>& vertices)
{
    if (vertices.empty())
        return nullptr;
    GkCurve* curve = gk_polyline_alloc(int32_t(vertices.size() + 1), int32_t(vertices.size()));
    if (!curve)
        return nullptr;
    auto* data = static_cast<GkPolylineData*>(curve->data);
    for (size_t i = 0; i < vertices.size(); ++i)
        data->vertices[i] = vertices[i];
    data->vertices[vertices.size() - 1].bulge = 0;
    curve->start = GkCurveParam{0, 0};
    const int32_t n = int32_t(vertices.size());
    // The parameter counts vertices while the index names a segment: four vertices end at t = 3 in
    // segment 2, a single vertex at t = 0 in segment 0.
    curve->end = GkCurveParam{double(n - 1), n > 1 ? n - 2 : 0};
    gk_curve_update_box(curve);
    return curve;
}

bool ReplacePolylineVertices(GkCurve* curve, const std::vector<GkVertex>& vertices)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    GkCurve* fresh = PolylineFromVertices(vertices);
    if (!fresh)
        return false;
    // The old data leaves with the fresh record and is freed with it, so the curve's address stays
    // good while pointers into its former vertices do not. Failures return before this point.
    std::swap(curve->data, fresh->data);
    curve->box = fresh->box;
    curve->start = fresh->start;
    curve->end = fresh->end;
    gk_curve_free(fresh);
    return true;
}

double BulgeThroughPoints(const GkPoint& a, const GkPoint& m, const GkPoint& b)
{
    // The sweep is twice the turn at m: θ = 2·(π - ∠amb), signed by the turn.
    const double ux = m.x - a.x, uy = m.y - a.y, vx = b.x - m.x, vy = b.y - m.y;
    // For a = (1,0), m = (0,1), b = (-1,0) the cross is 2 and the dot 0, so the turn is π/2 and
    // the bulge tan(π/4) = 1, a counterclockwise half circle.
    const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
    const double turn = std::atan2(cross, dot); // the exterior angle at m
    return std::tan(turn / 2);
}
