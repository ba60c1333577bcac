/*
 * Tests closed outlines for use as region boundaries and turns them into plain point rings. The
 * containment test for two curves combines the point test with the intersection count, and the
 * rings of a region come from flattening its own curve and then each of its boundaries. Nothing is
 * kept between calls: kernel lists are made and released within each function, and only the
 * closing-vertex step changes the curve it is given.
 */
#include "drawing/element/RegionGeometry.h"

#include "drawing/element/Element.h"
#include "drawing/element/RegionPayload.h"

#include <algorithm>
#include <cmath>

// Only polylines and splines are checked for crossing themselves; other closed kinds pass at once.
// One reported self-intersection is still accepted, two or more are not.
bool IsSimpleClosedCurve(CElement* element)
{
    if (!element || element->GetKind() == ELEM_REGION || element->GetKind() == ELEM_POINT)
        return false;
    GkCurve* curve = element->GetCurve(0);
    if (!curve || !element->IsClosed())
        return false;
    if (curve->type != GK_TYPE_POLYLINE && curve->type != GK_TYPE_SPLINE)
        return true;
    GkList* points = gk_list_new();
    const int32_t n = gk_curve_self_intersect(curve, points);
    gk_list_free_with(points, gk_free);
    return n < 2;
}

void FixClosingVertex(GkCurve* curve)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return;
    auto* data = static_cast<GkPolylineData*>(curve->data);
    GkVertexChunk first, last;
    const int32_t chunks = gk_polyline_chunk_count(data);
    if (chunks < 1 || !gk_polyline_get_chunk(data, 0, &first) ||
        !gk_polyline_get_chunk(data, chunks - 1, &last))
        return;
    if (first.count < 1 || last.count < 1)
        return;
    // The write goes into the curve's own vertices, so the box has to be recomputed afterwards.
    // Only the position is copied; the last vertex keeps its bulge.
    GkVertex& end = last.vertices[last.count - 1];
    end.x = first.vertices[0].x;
    end.y = first.vertices[0].y;
    gk_curve_update_box(curve);
}

bool CurveContainsPoint(const GkCurve* curve, double x, double y)
{
    if (!curve)
        return false;
    // Polylines go in as their segments: the ray test on a whole polyline
    // miscounts a ray that runs along one of its straight edges.
    const GkPoint p{x, y};
    if (curve->type == GK_TYPE_POLYLINE) {
        GkCurveListPtr pieces(gk_polyline_explode(curve, nullptr));
        return pieces && gk_curves_point_inside(pieces.get(), &p) == GK_POINT_INSIDE;
    }
    GkList* list = gk_list_new();
    // The list merely borrows the curve, so it is released below without freeing its contents.
    gk_list_append(list, const_cast<GkCurve*>(curve));
    const int32_t side = gk_curves_point_inside(list, &p);
    gk_list_free(list);
    return side == GK_POINT_INSIDE;
}

int CurveIntersectionCount(const GkCurve* a, const GkCurve* b)
{
    if (!a || !b)
        return 0;
    GkList* points = gk_list_new();
    const int32_t n = gk_curve_intersect(a, b, points);
    gk_list_free_with(points, gk_free);
    // A negative result from the kernel is returned as 0.
    return std::max(0, int(n));
}

bool CurveContainsCurve(const GkCurve* outer, const GkCurve* inner)
{
    GkPoint start;
    if (!outer || !inner || !gk_curve_start_point(inner, &start))
        return false;
    // Without an intersection the inner curve lies wholly on one side of the outer one, so testing
    // its start point is enough. A mere touch that the kernel counts makes the answer false.
    return CurveContainsPoint(outer, start.x, start.y) && CurveIntersectionCount(outer, inner) == 0;
}

std::vector<GkPoint> FlattenRing(const GkCurve* curve, double tolerance)
{
    std::vector<GkPoint> ring;
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return ring;
    auto* data = static_cast<const GkPolylineData*>(curve->data);
    std::vector<GkVertex> v;
    const int32_t chunks = gk_polyline_chunk_count(data);
    for (int32_t k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        if (!gk_polyline_get_chunk(data, k, &chunk))
            break;
        // Later chunks begin with the last vertex of the chunk before, so their first vertex is
        // skipped.
        for (int32_t i = k == 0 ? 0 : 1; i < chunk.count; ++i)
            v.push_back(chunk.vertices[i]);
    }
    if (v.empty())
        return ring;
    tolerance = std::max(tolerance, 1e-9);
    ring.push_back({v[0].x, v[0].y});
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const GkVertex& a = v[i];
        const GkVertex& b = v[i + 1];
        if (std::fabs(a.bulge) > 1e-12 && std::isfinite(a.bulge)) {
            // Bulge b = tan(θ/4): the arc turns θ over a chord c, radius c / (2 sin(θ/2)).
            const double theta = 4.0 * std::atan(a.bulge);
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double chord = std::hypot(dx, dy);
            if (chord > 0) {
                // For a = (0,0), b = (2,0) and bulge 1, theta is π, the radius 1 and the centre
                // (1,0); the arc starts at angle π and passes through (1,-1).
                const double r = chord / (2.0 * std::fabs(std::sin(theta / 2)));
                // Centre: from the chord's midpoint along its left normal.
                const double h = r * std::cos(theta / 2) * (theta > 0 ? 1.0 : -1.0);
                const double centreX = (a.x + b.x) / 2 - dy / chord * h;
                const double centreY = (a.y + b.y) / 2 + dx / chord * h;
                const double start = std::atan2(a.y - centreY, a.x - centreX);
                // A chord spanning this step strays from the arc by just the tolerance. With
                // radius 1 and tolerance 0.01 the step is about 0.283, so a half circle takes 12
                // pieces. A tolerance of the radius or more leaves the bare chord.
                const double step = tolerance < r ? 2.0 * std::acos(1.0 - tolerance / r) : std::fabs(theta);
                const int n = std::clamp(int(std::ceil(std::fabs(theta) / std::max(step, 1e-6))), 1, 4096);
                for (int s = 1; s < n; ++s) {
                    const double t = start + theta * s / n;
                    ring.push_back({centreX + r * std::cos(t), centreY + r * std::sin(t)});
                }
            }
        }
        // The end vertex is added as stored, not computed from the arc, so neighbouring pieces
        // meet exactly.
        ring.push_back({b.x, b.y});
    }
    return ring;
}

// Ring 0 is the region's own curve and ring i + 1 is boundary i. A curve that cannot be flattened
// leaves an empty ring, which keeps this numbering.
std::vector<std::vector<GkPoint>> RegionRings(CElement& region, double tolerance)
{
    std::vector<std::vector<GkPoint>> rings;
    rings.push_back(FlattenRing(region.GetCurve(1), tolerance));
    if (CRegionData* data = region.GetRegionData())
        for (int i = 0; i < data->GetBoundaryCount(); ++i)
            rings.push_back(FlattenRing(data->GetBoundary(i)->GetCurve(1), tolerance));
    return rings;
}
