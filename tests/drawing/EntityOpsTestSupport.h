#pragma once

#include "drawing/element/Element.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/element/PolylineBuild.h"
#include "geomkit/Builders.h"

#include <cmath>
#include <memory>
#include <vector>

// A polyline element (kind 6) over the vertices.
inline void SetPolyline(CElement& e, const std::vector<GkVertex>& v)
{
    e.SetPolylineCurve(PolylineFromVertices(v), true);
}

inline std::vector<GkVertex> Straight(const std::vector<GkPoint>& points, bool close)
{
    std::vector<GkVertex> v;
    for (const GkPoint& p : points)
        v.push_back({p.x, p.y, 0.0});
    if (close && (v.front().x != v.back().x || v.front().y != v.back().y))
        v.push_back(v.front());
    return v;
}

inline std::vector<GkVertex> VerticesOf(CElement& e)
{
    std::vector<GkVertex> v;
    PolylineVertices(e.GetCurve(1), v);
    return v;
}

// The closed 12 % airfoil of 300 mm chord, about 0.02 mm between points at the nose.
inline void SetDenseAirfoil(CElement& e)
{
    SetPolyline(e, Straight(geomkit::DenseAirfoil(), true));
}

// Regions are built elsewhere; this stand-in gives the boundary elements the
// entity operations read through the payload.
class HolesPayload : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override { return std::make_unique<HolesPayload>(); }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return true; }
    int BoundaryCount() const override { return int(holes.size()); }
    CElement* BoundaryAt(int i) const override { return holes[size_t(i)].get(); }
    std::vector<std::unique_ptr<CElement>> holes;
};

// A square region from (0, 0) to (s, s) with one square hole from h0 to h1.
inline HolesPayload* MakeSquareRegion(CElement& e, double s, double h0, double h1)
{
    SetPolyline(e, {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, 0}});
    e.SetCurve(e.DetachCurve(), false, ELEM_REGION);
    auto payload = std::make_unique<HolesPayload>();
    auto hole = std::make_unique<CElement>();
    SetPolyline(*hole, {{h0, h0, 0}, {h0, h1, 0}, {h1, h1, 0}, {h1, h0, 0}, {h0, h0, 0}});
    payload->holes.push_back(std::move(hole));
    HolesPayload* raw = payload.get();
    e.SetPayload(std::move(payload));
    return raw;
}

// Distance from p to the element's curve.
inline double DistanceToCurve(CElement& e, double x, double y)
{
    GkPoint q{x, y}, foot;
    GkCurveParam p{0, 0};
    gk_curve_project_point(e.GetCurve(0), &q, &p, &foot);
    return std::hypot(foot.x - x, foot.y - y);
}
