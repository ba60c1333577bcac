#pragma once

// Element builders and a stand-in region payload for the tests of hit
// tests, grips, drags, transforms and snaps.

#include "DrawingTestSupport.h"

#include "core/ProgramContext.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ShapePayloads.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

inline constexpr double kPi = std::numbers::pi;

inline void MakeLine(CElement& e, double x1, double y1, double x2, double y2)
{
    e.MakeSegment(CPointListPoint(x1, y1, 1), CPointListPoint(x2, y2, 1), ELEM_LINE);
}

// A polyline through the points; bulges[i] belongs to the segment from i.
inline void MakePoly(CElement& e, const std::vector<std::pair<double, double>>& points,
                     const std::vector<double>& bulges = {})
{
    e.MakePolyline(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i)
        e.AppendVertexBulge(points[i].first, points[i].second, i - 1 < bulges.size() ? bulges[i - 1] : 0.0);
    e.UpdateCurveBox();
}

inline void MakeSquare(CElement& e, double x, double y, double side)
{
    MakePoly(e, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

// Grips as (x, y, active) rounded to 1e-9 for comparison.
inline std::vector<std::tuple<double, double, int>> GripList(const CPointList& list)
{
    std::vector<std::tuple<double, double, int>> out;
    auto r = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
    for (const auto& p : list)
        out.emplace_back(r(p->x), r(p->y), p->flag);
    return out;
}

// A region payload with boundary elements, as the region kind keeps them.
class CTestRegionData : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override
    {
        auto copy = std::make_unique<CTestRegionData>();
        for (const auto& b : boundaries) {
            auto e = std::make_unique<CElement>();
            e->Copy(*b);
            copy->boundaries.push_back(std::move(e));
        }
        return copy;
    }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return true; }
    int BoundaryCount() const override { return int(boundaries.size()); }
    CElement* BoundaryAt(int i) const override { return boundaries[size_t(i)].get(); }

    std::vector<std::unique_ptr<CElement>> boundaries;
};

// A region: square outline of side 10 at the origin, hole square 4..6.
inline CTestRegionData* MakeRegion(CElement& e)
{
    MakeSquare(e, 0, 0, 10);
    e.SetCurve(e.DetachCurve(), false, ELEM_REGION);
    auto data = std::make_unique<CTestRegionData>();
    auto hole = std::make_unique<CElement>();
    MakeSquare(*hole, 4, 4, 2);
    data->boundaries.push_back(std::move(hole));
    CTestRegionData* raw = data.get();
    e.SetPayload(std::move(data));
    return raw;
}
