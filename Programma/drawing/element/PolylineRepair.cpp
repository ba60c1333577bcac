#include "drawing/element/PolylineRepair.h"

#include <cmath>

namespace {

double PointChordDistance(const GkVertex& p, const GkVertex& a, const GkVertex& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len <= 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

} // namespace

bool PolylineVertices(const GkCurve* polyline, std::vector<GkVertex>& out)
{
    out.clear();
    if (!polyline || polyline->type != GK_TYPE_POLYLINE)
        return false;
    auto* data = static_cast<const GkPolylineData*>(polyline->data);
    const int chunks = gk_polyline_chunk_count(data);
    for (int k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        if (!gk_polyline_get_chunk(data, k, &chunk))
            return false;
        for (int i = k == 0 ? 0 : 1; i < chunk.count; ++i)
            out.push_back(chunk.vertices[i]);
    }
    return !out.empty();
}

GkCurve* PolylineOfVertices(const std::vector<GkVertex>& vertices)
{
    if (vertices.empty())
        return nullptr;
    const int32_t n = int32_t(vertices.size());
    GkCurve* curve = gk_polyline_alloc(n + 1, n);
    if (!curve)
        return nullptr;
    auto* data = static_cast<GkPolylineData*>(curve->data);
    for (int32_t i = 0; i < n; ++i)
        data->vertices[i] = vertices[size_t(i)];
    data->vertices[n - 1].bulge = 0;
    curve->start = GkCurveParam{0, 0};
    curve->end = GkCurveParam{double(n - 1), n > 1 ? n - 2 : 0};
    gk_curve_update_box(curve);
    return curve;
}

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
        for (size_t k = runStart + 1; merge && k <= i; ++k)
            merge = v[k].bulge == 0 && PointChordDistance(v[k], prev, v[i + 1]) < tolerance;
        if (merge)
            continue;
        kept.push_back(v[i]);
        runStart = i;
    }
    kept.push_back(v.back());
    return kept.size() == v.size() ? nullptr : PolylineOfVertices(kept);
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
        if (prev.bulge == 0 && std::hypot(v[i].x - prev.x, v[i].y - prev.y) < tolerance) {
            if (last && kept.size() > 1) {
                // The end stays where it is: the short run's start goes instead.
                kept.back() = GkVertex{v[i].x, v[i].y, 0.0};
            }
            continue;
        }
        kept.push_back(v[i]);
    }
    return kept.size() == v.size() || kept.size() < 2 ? nullptr : PolylineOfVertices(kept);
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
    gk_curve_update_box(polyline);
    return true;
}
