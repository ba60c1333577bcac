/*
 * Intersects a cutter's outline with vertical lines, one segment at a time. FromCurve copies a
 * kernel polyline into vertices; HeightsAt walks the neighbouring pairs and hands every crossing
 * to a callback, from which LowestHeightAt and HighestHeightAt keep the extreme. WidestRadius uses
 * the same segment routine to learn whether an arc really passes through its circle's outermost
 * point. A vertex's bulge shapes the segment to the next vertex, so the last one's plays no part
 * in the queries.
 */
#include "cam/records/ToolSection.h"

#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>

namespace {

// The heights at which the vertical through x meets the segment from a to b,
// passed to take.
template <class Take>
void SegmentHeightsAt(const CToolSection::Vertex& a, const CToolSection::Vertex& b, double x, double eps,
                      Take take)
{
    if (std::fabs(a.bulge) < 1e-12) {
        const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        if (x < lo - eps || x > hi + eps)
            return;
        // A vertical segment has no single height at x and would divide by about zero below, so
        // both ends are passed.
        if (hi - lo <= eps) {
            take(a.y);
            take(b.y);
            return;
        }
        take(a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        return;
    }
    // Centre and radius of the arc over the chord.
    const double cx = b.x - a.x, cy = b.y - a.y;
    // A quarter arc from (0, 0) to (3, 3) has bulge 0.4142, so k is 0.5, the centre (0, 3) and r
    // 3. At x = 1.8, h is 2.4 and the candidates are 0.6 and 5.4.
    const double k = (1 - a.bulge * a.bulge) / (4 * a.bulge);
    const double ox = (a.x + b.x) / 2 - k * cy, oy = (a.y + b.y) / 2 + k * cx;
    const double r = std::hypot(a.x - ox, a.y - oy);
    const double dx = x - ox;
    const double h2 = r * r - dx * dx;
    // An x outside the circle by eps makes h2 about -2 * eps * r; that much still counts as
    // touching.
    if (h2 < -2 * eps * r)
        return;
    const double h = std::sqrt(std::max(0.0, h2));
    const double sweep = 4 * std::atan(a.bulge);
    const double a0 = std::atan2(a.y - oy, a.x - ox);
    for (double y : {oy - h, oy + h}) {
        double turn = std::atan2(y - oy, x - ox) - a0;
        if (sweep < 0)
            turn = -turn;
        // The turn from the arc's start, taken in its own direction, must lie within the sweep. In
        // the example 0.6 is 36.9 degrees on and passes, 5.4 is 143.1 degrees on, beyond the 90 of
        // the sweep. A turn just under a full circle is the start point itself, missed by
        // rounding.
        turn = std::fmod(turn, 2 * M_PI);
        if (turn < 0)
            turn += 2 * M_PI;
        const double angularEps = r > 0 ? eps / r : 0.0;
        if (turn <= std::fabs(sweep) + angularEps || turn >= 2 * M_PI - angularEps)
            take(y);
    }
}

} // namespace

CToolSection CToolSection::FromCurve(const GkCurve* curve)
{
    std::vector<Vertex> out;
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return CToolSection();
    auto* data = static_cast<const GkPolylineData*>(curve->data);
    const int chunks = gk_polyline_chunk_count(data);
    for (int k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        if (!gk_polyline_get_chunk(data, k, &chunk))
            break;
        // Later chunks are read from their second vertex, the first being taken as the join with
        // the chunk before.
        for (int i = k == 0 ? 0 : 1; i < chunk.count; ++i)
            out.push_back({chunk.vertices[i].x, chunk.vertices[i].y, chunk.vertices[i].bulge});
    }
    return CToolSection(std::move(out));
}

template <class Take> void CToolSection::HeightsAt(double radius, Take take) const
{
    double scale = 1.0;
    for (const Vertex& v : m_outline)
        scale = std::max({scale, std::fabs(v.x), std::fabs(v.y)});
    const double eps = 1e-9 * scale;
    for (size_t i = 0; i + 1 < m_outline.size(); ++i)
        SegmentHeightsAt(m_outline[i], m_outline[i + 1], radius, eps, [&](double y) {
            if (y >= -eps)
                take(y);
        });
}

bool CToolSection::LowestHeightAt(double radius, double* height) const
{
    bool met = false;
    HeightsAt(radius, [&](double y) {
        if (!met || y < *height)
            *height = y;
        met = true;
    });
    return met;
}

bool CToolSection::HighestHeightAt(double radius, double* height) const
{
    bool met = false;
    HeightsAt(radius, [&](double y) {
        if (!met || y > *height)
            *height = y;
        met = true;
    });
    return met;
}

double CToolSection::WidestRadius() const
{
    double widest = 0.0;
    for (size_t i = 0; i < m_outline.size(); ++i) {
        widest = std::max(widest, m_outline[i].x);
        if (i + 1 == m_outline.size() || std::fabs(m_outline[i].bulge) < 1e-12)
            continue;
        // An arc may bulge out past both its ends: where the vertical at its
        // centre's x plus its radius meets it, it reaches that far.
        const Vertex& a = m_outline[i];
        const Vertex& b = m_outline[i + 1];
        const double k = (1 - a.bulge * a.bulge) / (4 * a.bulge);
        const double ox = (a.x + b.x) / 2 - k * (b.y - a.y), oy = (a.y + b.y) / 2 + k * (b.x - a.x);
        const double far = ox + std::hypot(a.x - ox, a.y - oy);
        bool met = false;
        SegmentHeightsAt(a, b, far, 1e-9 * std::max(1.0, std::fabs(far)), [&](double) { met = true; });
        if (met)
            widest = std::max(widest, far);
    }
    return widest;
}
