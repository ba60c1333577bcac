#pragma once

// A block piece's curve as an insert's transform places it, for drawing,
// framing and picking the piece without keeping a copy. The placed curve is
// the one the kernel's transform of a copy gives, bit for bit: lines and
// straight polylines map their points under any transform, polylines with
// arcs and arcs under a similarity (their bulges turned by a mirror), all
// in place in records of this object; any other curve is a transformed
// copy that this object holds. A polyline with arcs under a map that does
// not keep circles round becomes the rational spline of its lines and
// arcs, which the map places exactly: the kernel would keep its bulges,
// drawing circular arcs where the map makes elliptical ones. A placed
// spline is framed by its extremes, remembered across placements
// (CPlacedFrames).

#include "kernel/GeomKernel.h"

#include <vector>

class CTransform2D;

class CPlacedCurve
{
public:
    CPlacedCurve() = default;
    ~CPlacedCurve();
    CPlacedCurve(const CPlacedCurve&) = delete;
    CPlacedCurve& operator=(const CPlacedCurve&) = delete;

    // The curve placed by t, with its box unless it is only to be drawn; null
    // when the kernel cannot map it. Valid until the next call.
    const GkCurve* Place(const GkCurve* curve, const CTransform2D& t, bool withBox = true);

private:
    GkCurve m_curve{};
    GkLineData m_line{};
    GkArcData m_arc{};
    GkPolylineData m_polyline{};
    std::vector<GkVertex> m_vertices;
    GkCurve* m_copy = nullptr;
};
