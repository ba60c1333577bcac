#pragma once

// Shared helpers of the offset tests: owning pointers, tolerance guards and
// exact measures of bulged polylines.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkOwned.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/curves/GkTypes.h"

#include <cmath>
#include <memory>
#include <vector>

namespace gkoffset_test {

constexpr double kPi = 3.14159265358979323846;

using CurvePtr = GkCurvePtr;

using CurveListPtr = GkCurveListPtr;

// Sets the kernel tolerances for one test and restores them afterwards.
using ToleranceScope = GkToleranceScope;

inline CurveListPtr NewCurveList()
{
    return CurveListPtr(gk_list_new());
}

inline GkCurve* CurveAt(GkList* list, int index)
{
    GkNode* node = gk_list_first(list);
    for (int i = 0; node && i < index; ++i)
        node = gk_node_next(node);
    return static_cast<GkCurve*>(gk_node_data(node));
}

inline std::vector<GkVertex> Vertices(const GkCurve* polyline)
{
    std::vector<GkVertex> out;
    const GkPolylineData* data = static_cast<const GkPolylineData*>(polyline->data);
    const int32_t chunks = gk_polyline_chunk_count(data);
    for (int32_t k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        gk_polyline_get_chunk(data, k, &chunk);
        for (int32_t i = out.empty() ? 0 : 1; i < chunk.count; ++i)
            out.push_back(chunk.vertices[i]);
    }
    return out;
}

// Signed area of the closed figure of a bulged vertex sequence (last vertex
// joined straight to the first): shoelace of the chords plus the circular segments.
inline double BulgedArea(const std::vector<GkVertex>& v)
{
    double area = 0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const GkVertex& a = v[i];
        const GkVertex& b = v[(i + 1) % n];
        area += (a.x * b.y - b.x * a.y) / 2;
        if (i + 1 < n && a.bulge != 0) {
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            const double theta = 4 * std::atan(a.bulge);
            const double r = chord / (2 * std::sin(std::fabs(theta) / 2));
            const double segment = r * r / 2 * (std::fabs(theta) - std::sin(std::fabs(theta)));
            area += theta > 0 ? segment : -segment;
        }
    }
    return area;
}

inline double BulgedLength(const std::vector<GkVertex>& v)
{
    double length = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double chord = std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y);
        const double theta = 4 * std::atan(v[i].bulge);
        length += std::fabs(theta) < 1e-15 ? chord
                                           : chord * std::fabs(theta) / (2 * std::sin(std::fabs(theta) / 2));
    }
    return length;
}

} // namespace gkoffset_test
