// Machining along an element's own outline, and drilling points on it.
#include "cam/records/Toolpath.h"
#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

namespace {

bool FollowsKind(int kind)
{
    return kind == ELEM_REGION || kind == ELEM_LINE || kind == ELEM_ARC || kind == ELEM_POLYLINE;
}

// The drill points of one outline: its vertices, the start only when it is
// open (a closed outline ends where it starts).
void AddVertexPoints(CElement& outline, CDDKCurves& points, int32_t id)
{
    CPointList vertices;
    if (!outline.GetVertices(vertices, outline.GetCurve(1)))
        return;
    const bool closed = outline.IsClosed();
    // A closed square listed as 5 vertices, the last equal to the first, gives 4 points from
    // indexes 1 to 4, so no corner is drilled twice; an open path of 5 gives all 5.
    for (size_t i = closed ? 1 : 0; i < vertices.size(); ++i)
        AddPointItem(points, vertices[i]->x, vertices[i]->y, id);
}

} // namespace

bool CElement::ToolpathFollow(const CToolpath& toolpath, CDDKCurves* list)
{
    // The kind is tested before StartStage, which drops the toolpath's earlier items: an element
    // of another kind is refused with its items untouched.
    CElementAttachment* attachment =
        FollowsKind(m_kind) ? StartStage(*this, toolpath.m_nId, list, 1, false) : nullptr;
    if (!attachment)
        return false;
    const CToolpathGeometry g(toolpath, list);
    // The curves are built and refitted in this scratch list, so the refit cannot touch other
    // toolpaths' items in the attachment's list.
    CDDKCurves made;
    // The magnitude is tested, so a negative allowance is offset too; only within 1e-7 of zero is
    // the outline taken as it is.
    if (std::fabs(g.allowance) > 1e-7) {
        OffsetKeepLongest(&made, g.allowance, false);
    } else if (m_kind == ELEM_REGION) {
        CopyAsPolyline(*made.AddNew());
        for (int h = 0; h < GetRegionBoundaryCount(); ++h)
            if (CElement* hole = GetRegionBoundary(h))
                hole->CopyAsPolyline(*made.AddNew());
    } else if (m_kind == ELEM_LINE) {
        CPointListPoint start, end;
        // If either end cannot be had, nothing is made, yet the method still returns true.
        if (GetEndPointXY(0, &start) && GetEndPointXY(1, &end)) {
            CElement* polyline = made.AddNew();
            polyline->MakePolyline(start.x, start.y);
            polyline->AddVertex(end.x, end.y);
        }
    } else {
        CopyAsPolyline(*made.AddNew());
    }
    RefitGenerated(*this, made, g.tolerance);
    CDDKCurves* items = attachment->GetItems(1, true);
    for (CElement* curve : made)
        if (curve->GetKind() != 0)
            AddItemCopy(*items, *curve, g.id);
    return true;
}

bool CElement::ToolpathDrill(const CToolpath& toolpath, CDDKCurves* list)
{
    const int32_t id = toolpath.m_nId;
    const bool drills = FollowsKind(m_kind) || m_kind == ELEM_POINT;
    CElementAttachment* attachment = drills ? StartStage(*this, id, list, 1, false) : nullptr;
    if (!attachment)
        return false;
    CDDKCurves* points = attachment->GetItems(1, true);
    if (toolpath.m_bDrillCentres) {
        CDoubleRect box;
        GetBoundingRect(box);
        // The middle of the bounding box, not the centroid: a box from 0 to 10 by 0 to 4 gives (5,
        // 2), which on an L-shaped region may lie outside the outline.
        AddPointItem(*points, (box.left + box.right) / 2, (box.top + box.bottom) / 2, id);
    }
    if (!toolpath.m_bDrillVertices)
        return true;
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_ARC: {
        CPointListPoint start, end;
        if (GetEndPointXY(0, &start) && GetEndPointXY(1, &end)) {
            AddPointItem(*points, start.x, start.y, id);
            AddPointItem(*points, end.x, end.y, id);
        }
        break;
    }
    case ELEM_POLYLINE:
        AddVertexPoints(*this, *points, id);
        break;
    case ELEM_REGION:
        AddVertexPoints(*this, *points, id);
        for (int h = 0; h < GetRegionBoundaryCount(); ++h)
            if (CElement* hole = GetRegionBoundary(h))
                AddVertexPoints(*hole, *points, id);
        break;
    // An ELEM_POINT lands here: it adds nothing for its vertices and is drilled only through
    // m_bDrillCentres.
    default:
        break;
    }
    return true;
}
