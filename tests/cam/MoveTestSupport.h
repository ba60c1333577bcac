#pragma once

// Move lists of small drawings, written as one short text per move.

#include "cam/records/Toolpath.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// "Z a>b" for a Z move, "XY(x,y)" for a rapid line, "CUT@z" for a cut; " r"
// rapid, " h" home, "*" on the final surface. Values rounded to 1e-6.
inline std::string DescribeMove(CElement& move)
{
    double z0 = 0, z1 = 0;
    uint8_t rapid = 0, home = 0;
    if (!move.GetAttachmentZ(&z0, &z1, &rapid, &home))
        return "?";
    auto r = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
    char text[160];
    if (move.GetKind() == ELEM_POINT) {
        std::snprintf(text, sizeof text, "Z%g>%g%s%s", r(z0), r(z1), rapid ? " r" : "", home ? " h" : "");
    } else if (move.GetKind() == ELEM_LINE && rapid) {
        double x = 0, y = 0;
        move.GetEndPoint(1, &x, &y);
        std::snprintf(text, sizeof text, "XY(%g,%g)%s", r(x), r(y), home ? " h" : "");
    } else {
        std::snprintf(text, sizeof text, "CUT@%g", r(z0));
    }
    std::string out = text;
    if (move.GetLineWeight() == 1)
        out += "*";
    return out;
}

inline std::vector<std::string> DescribeMoves(CDDKCurves& moves, size_t from = 0)
{
    std::vector<std::string> out;
    for (size_t i = from; i < moves.size(); ++i)
        out.push_back(DescribeMove(*moves[i]));
    return out;
}

// A closed polyline through the points, or an open one, ready for machining.
inline CElement* AddMachinedPolyline(CDDKCurves& list, std::vector<std::pair<double, double>> points,
                                     bool close)
{
    CElement* e = list.AddNew();
    e->MakePolyline(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i)
        e->AddVertex(points[i].first, points[i].second);
    if (close)
        e->AddVertex(points[0].first, points[0].second);
    e->GetAttachment(true);
    return e;
}

// A toolpath of the kind over the ids: slot drill of 6 mm, stepdown 2,
// start 0, final 6, safe Z 25, home (-5, -5, 30).
inline CToolpath MakeMoveToolpath(int32_t kind, std::vector<uint32_t> ids)
{
    CToolpath path;
    path.m_nKind = kind;
    path.m_nId = 1;
    path.m_strName = "T";
    path.m_curveIds = std::move(ids);
    path.m_tool.m_nType = TOOL_SLOT_DRILL;
    path.m_tool.m_dDiameter = 6;
    path.m_tool.m_dStepOver = 3;
    path.m_tool.m_dStepDown = 2;
    path.m_tool.m_dFeedRate = 10;
    path.m_tool.m_dPlungeRate = 5;
    path.m_tool.m_dSpindleSpeed = 18000;
    path.m_tool.m_nNumber = 1;
    path.m_dStartDepth = 0;
    path.m_dFinalDepth = 6;
    path.m_dTolerance = 0.01;
    path.m_dSafeZ = 25;
    path.m_dHomeX = -5;
    path.m_dHomeY = -5;
    path.m_dHomeZ = 30;
    path.m_dDrillClearance = 2;
    return path;
}
