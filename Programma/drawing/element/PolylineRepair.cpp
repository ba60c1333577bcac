/*
 * Tidies vertex lists: nearly straight runs are merged, short straight segments dropped, and an
 * almost closed end is snapped onto the start. The two reducing functions copy the vertices out,
 * filter them into a second list and build a new curve from that, leaving the input as it was. The
 * closing fix writes into the curve's own vertex storage instead.
 */
#include "drawing/element/PolylineRepair.h"

#include "drawing/element/PolylineBuild.h"

#include <cmath>

namespace {

double PointChordDistance(const GkVertex& p, const GkVertex& a, const GkVertex& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // Coincident ends give no direction and would divide by zero, so the distance to that point is
    // used.
    if (len <= 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    // Cross product over chord length: a (0,0), b (10,0), p (5,2) gives |0 - 20| / 10 = 2.
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

} // namespace

GkCurve* MergeCollinearSegments(const GkCurve* polyline, double tolerance)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(polyline, v) || v.size() <= 4)
        return nullptr;
    std::vector<GkVertex> kept{v[0]};
    size_t runStart = 0; // index in v of kept.back()
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        const GkVertex& prev = kept.back();
        // Every vertex dropped since the last kept one must stay within
        // tolerance of the new chord, or the drops add up along a curve.
        bool merge = prev.bulge == 0 && v[i].bulge == 0;
        // The chord ends at v[i + 1] and so changes with i; vertices dropped earlier must be
        // tested again.
        for (size_t k = runStart + 1; merge && k <= i; ++k)
            merge = v[k].bulge == 0 && PointChordDistance(v[k], prev, v[i + 1]) < tolerance;
        if (merge)
            continue;
        kept.push_back(v[i]);
        runStart = i;
    }
    kept.push_back(v.back());
    return kept.size() == v.size() ? nullptr : PolylineFromVertices(kept);
}

GkCurve* RemoveShortSegments(const GkCurve* polyline, double tolerance)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(polyline, v) || v.size() <= 4)
        return nullptr;
    std::vector<GkVertex> kept{v[0]};
    for (size_t i = 1; i < v.size(); ++i) {
        GkVertex& prev = kept.back();
        const bool last = i + 1 == v.size();
        // Measured from the last kept vertex, so tiny steps add up: with tolerance 1, x = 0, 0.4,
        // 0.8, 1.2 keeps 0 and 1.2.
        if (prev.bulge == 0 && std::hypot(v[i].x - prev.x, v[i].y - prev.y) < tolerance) {
            if (last && kept.size() > 1) {
                // The end stays where it is: the short run's start goes instead.
                kept.back() = GkVertex{v[i].x, v[i].y, 0.0};
            }
            continue;
        }
        kept.push_back(v[i]);
    }
    // A single kept vertex cannot form a polyline, so a full collapse also gives null.
    return kept.size() == v.size() || kept.size() < 2 ? nullptr : PolylineFromVertices(kept);
}

bool FixClosingVertex(GkCurve* polyline, double tolerance)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(polyline, v) || v.size() < 3)
        return false;
    const GkVertex& first = v.front();
    const GkVertex& last = v.back();
    if (std::hypot(last.x - first.x, last.y - first.y) >= tolerance ||
        (last.x == first.x && last.y == first.y))
        return false;
    auto* data = static_cast<GkPolylineData*>(polyline->data);
    GkVertexChunk chunk;
    const int chunks = gk_polyline_chunk_count(data);
    if (!gk_polyline_get_chunk(data, chunks - 1, &chunk) || chunk.count < 1)
        return false;
    chunk.vertices[chunk.count - 1].x = first.x;
    chunk.vertices[chunk.count - 1].y = first.y;
    // The coordinates were written directly into the chunk, so the box must be recomputed.
    gk_curve_update_box(polyline);
    return true;
}
