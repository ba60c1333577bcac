#pragma once

// Fixtures of the geometry-operation tests: a stand-in region payload (the
// region kind keeps its loops as curves) registered for a test's duration,
// the program's tolerances, and builders of dense outlines as elements.

#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Kind 12 as far as these tests need it: the boundary curves, outer first.
class CTestRegionPayload : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override
    {
        auto copy = std::make_unique<CTestRegionPayload>();
        for (const GkCurvePtr& c : curves)
            copy->curves.emplace_back(gk_curve_copy(c.get()));
        return copy;
    }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return false; }
    bool GetRegionCurves(const CElement&, std::vector<const GkCurve*>& out) const override
    {
        for (const GkCurvePtr& c : curves)
            out.push_back(c.get());
        return !curves.empty();
    }
    bool AdoptRegion(CElement& element, const GkRegion* region) override
    {
        curves.clear();
        for (GkNode* node = region->loops->head; node; node = node->next) {
            CElement loop;
            if (CElement::SetFromLoop(static_cast<GkLoop*>(node->item), loop) && loop.GetCurve(1))
                curves.emplace_back(loop.DetachCurve());
        }
        if (curves.empty())
            return false;
        element.SetCurve(gk_curve_copy(curves[0].get()), false, ELEM_REGION);
        return true;
    }

    std::vector<GkCurvePtr> curves;
};

// Registers the stand-in region payload while it lives, then gives the kind
// its own maker back.
struct TestRegionKind {
    TestRegionKind()
    {
        MakeElementPayload(ELEM_REGION); // the program's makers are in place first
        previous = RegisterElementPayloadMaker(ELEM_REGION, [](int) -> std::unique_ptr<CElementPayload> {
            return std::make_unique<CTestRegionPayload>();
        });
    }
    ~TestRegionKind() { RegisterElementPayloadMaker(ELEM_REGION, previous); }
    ElementPayloadMaker previous = nullptr;
};

// The program's tolerances: geometric 0.02 and the kernel's δ = 0.01.
struct ProgramTolerances {
    ProgramTolerances() : saved(ProgramContext().GeometricTolerance)
    {
        ProgramContext().GeometricTolerance = 0.02;
    }
    ~ProgramTolerances() { ProgramContext().GeometricTolerance = saved; }
    double saved;
    geomkit::AppTolerances kernel;
};

// A polyline element through the points; closed back to the first when asked.
inline void PolylineOf(CElement& e, const std::vector<GkPoint>& points, bool close)
{
    e.MakePolyline(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        e.AddVertex(points[i].x, points[i].y);
    if (close)
        e.AddVertex(points[0].x, points[0].y);
}

// A region element of the closed outlines (outer first, then holes).
inline bool RegionOf(CElement& e, const std::vector<std::vector<GkPoint>>& loops)
{
    auto payload = std::make_unique<CTestRegionPayload>();
    for (const auto& points : loops) {
        CElement loop;
        PolylineOf(loop, points, true);
        payload->curves.emplace_back(loop.DetachCurve());
    }
    e.SetCurve(gk_curve_copy(payload->curves[0].get()), false, ELEM_REGION);
    e.SetPayload(std::move(payload));
    return true;
}

// The region's outer and hole curves (empty for other kinds).
inline std::vector<const GkCurve*> CurvesOf(const CElement& e)
{
    std::vector<const GkCurve*> out;
    if (e.GetPayload())
        e.GetPayload()->GetRegionCurves(e, out);
    return out;
}

// Signed area of a closed polyline curve by its vertices and bulges.
double CurveArea(const GkCurve* curve);
// Total area of the regions of a list (outer minus holes), and of its
// closed polylines.
double ListArea(CDDKCurves& list);
