#pragma once

// Fixtures of the CAM tests: a test part made of lines, arcs and a spline
// with two holes, toolpaths over it, and curve points for comparisons.

#include "cam/records/Toolpath.h"
#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <vector>

// Points along an element's curve every step at most (straight segments
// only at their ends unless dense), arcs within a chord error of about
// step / 100; the first point repeated at the end of a closed curve.
inline std::vector<GkPoint> CurvePoints(CElement& element, double step = 0.05, bool denseLines = true)
{
    std::vector<GkPoint> out;
    CSegmentList segments;
    if (!element.GetSegments(segments, false, element.GetCurve(1)))
        return out;
    for (const auto& s : segments) {
        if (out.empty())
            out.push_back({s->startX, s->startY});
        const int n = s->isArc || denseLines ? std::max(1, int(std::ceil(s->GetLength() / step))) : 1;
        for (int i = 1; i <= n; ++i) {
            if (s->isArc) {
                const double a = s->startAngle + s->sweep * i / n;
                out.push_back({s->centreX + s->radius * std::cos(a), s->centreY + s->radius * std::sin(a)});
            } else {
                out.push_back(
                    {s->startX + (s->endX - s->startX) * i / n, s->startY + (s->endY - s->startY) * i / n});
            }
        }
    }
    return out;
}

// The outline of the test part: lines, arcs (one bulging into the part) and
// a spline stretch, closed; 120 x 80 or so, counter-clockwise.
inline void MakePartOutline(CElement& outline)
{
    outline.MakePolyline(0, 0);
    outline.AddVertex(80, 0);
    outline.AppendArcCenter(80, 20, 20, -M_PI / 2, M_PI / 2, 1, false); // to (100, 20)
    // Hollow: about (115, 35), clockwise to (100, 50).
    outline.AppendArcCenter(115, 35, 15 * std::sqrt(2.0), 1.25 * M_PI, -M_PI / 2, 1, false);
    // The spline's drawn polyline between (100, 50) and (40, 80).
    CElement spline;
    CPointList through;
    for (auto [x, y] : {std::pair{100.0, 50.0}, {85.0, 72.0}, {62.0, 70.0}, {40.0, 80.0}})
        through.AddPoint(x, y, 1);
    spline.SetSplineThroughPoints(&through);
    if (GkCurve* display = spline.GetCurve(0)) {
        CElement path;
        path.SetPolylineCurve(display, false);
        CPointList vertices;
        path.GetVertices(vertices);
        for (size_t i = 1; i < vertices.size(); ++i)
            outline.AddVertex(vertices[i]->x, vertices[i]->y);
    }
    outline.AddVertex(20, 80);
    // An arc bulging into the part, back down to the start.
    outline.AppendArcCenter(20, 40, 40, M_PI / 2, M_PI / 2, 1, false); // to (-20, 40)
    outline.AddVertex(-20, 20);
    outline.AppendArcCenter(0, 20, 20, M_PI, M_PI / 2, 1, false); // back to (0, 0)
}

// The part as a region with a round hole and a square hole.
inline bool MakeTestPart(CElement& region)
{
    CElement outline;
    MakePartOutline(outline);
    if (!region.MakeRegion(&outline, true, false, nullptr))
        return false;
    CElement round;
    round.MakePolyline(60, 35);
    round.AppendArcCenter(50, 35, 10, 0, M_PI, 1, false);
    round.AppendArcCenter(50, 35, 10, M_PI, M_PI, 1, false);
    CElement square;
    square.MakePolyline(0, 30);
    square.AddVertex(0, 50);
    square.AddVertex(20, 50);
    square.AddVertex(20, 30);
    square.AddVertex(0, 30);
    return region.AddRegionBoundary(&round, true, false, nullptr) &&
           region.AddRegionBoundary(&square, true, false, nullptr);
}

// A toolpath of the kind over the curves with a slot drill of the diameter.
inline CToolpath MakeToolpath(int32_t kind, int32_t id, std::vector<uint32_t> curves, double diameter,
                              double allowance)
{
    CToolpath path;
    path.m_nKind = kind;
    path.m_nId = id;
    path.m_curveIds = std::move(curves);
    path.m_tool.m_nType = TOOL_SLOT_DRILL;
    path.m_tool.m_dDiameter = diameter;
    path.m_tool.m_dStepOver = diameter / 2;
    path.m_tool.m_dStepDown = 2;
    path.m_dFinalDepth = 5;
    path.m_dAllowance = allowance;
    return path;
}

// The items of a stage tagged with the toolpath.
inline std::vector<CElement*> Tagged(CDDKCurves* items, int32_t id)
{
    std::vector<CElement*> out;
    if (items)
        for (CElement* e : *items)
            if (e->GetLayer() == -id)
                out.push_back(e);
    return out;
}
