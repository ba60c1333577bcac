// Grip drags on the vertex list of one polyline loop: polylines, texts on a
// path and the loops of a region. Arc neighbours of what moves are refitted
// through the midpoints they had when the drag began.
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <vector>

namespace {

// Bulge of the arc from s through m to e (0 when they are collinear).
double BulgeThrough(GkPoint s, GkPoint m, GkPoint e)
{
    GkCurvePtr arc(gk_arc_new_three_points(&s, &m, &e));
    if (!arc || arc->type != GK_TYPE_ARC)
        return 0.0;
    return static_cast<GkArcData*>(arc->data)->bulge;
}

// The midpoint of the segment from a with bulge b to c.
GkPoint BulgeMidpoint(const GkVertex& a, const GkVertex& c)
{
    GkArcData record{{a.x, a.y}, a.bulge, {c.x, c.y}, 0};
    GkPoint out[1];
    gk_arc_record_eval(&record, 0.5, 0, out);
    return out[0];
}

double Manhattan(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) + std::fabs(y1 - y2);
}

GkPoint At(const GkVertex& v)
{
    return GkPoint{v.x, v.y};
}

void ReplacePolyline(CElement& element, const std::vector<GkVertex>& v)
{
    const int16_t kind = element.GetKind();
    GkCurve* curve = PolylineFromVertices(v);
    if (!curve)
        return;
    gk_curve_free(element.DetachCurve());
    element.SetCurve(curve, false, kind);
    element.UpdateCurveBox(curve);
}

// Vertex i to (drag.x, drag.y). On a closed loop the first and the last
// vertex are one point, between the last segment and the first.
void DragVertexIn(std::vector<GkVertex>& v, int i, const CGripDrag& drag, bool closed)
{
    const double tol = ProgramContext().GeometricTolerance;
    const int segments = int(v.size()) - 1;
    const bool joint = closed && segments >= 2 && (i == 0 || i == segments);
    const int before = joint ? segments - 1 : i - 1;
    const int after = joint ? 0 : i;
    const std::vector<GkVertex> old = v;
    GkPoint p{drag.x, drag.y};
    if (before >= 0 && old[before].bulge != 0) {
        const GkPoint mid = CaptureDragPoint(drag.cache, false, BulgeMidpoint(old[before], old[before + 1]));
        GkPoint end{drag.x, drag.y};
        if (Manhattan(drag.x, drag.y, old[before].x, old[before].y) < tol)
            end = At(old[before + 1]);
        v[before].bulge = BulgeThrough(At(old[before]), mid, end);
        p = end;
    }
    if (after < segments && old[after].bulge != 0) {
        const GkPoint mid = CaptureDragPoint(drag.cache, true, BulgeMidpoint(old[after], old[after + 1]));
        GkPoint start{drag.x, drag.y};
        if (Manhattan(drag.x, drag.y, old[after + 1].x, old[after + 1].y) < tol)
            start = At(old[after]);
        v[after].bulge = BulgeThrough(start, mid, At(old[after + 1]));
        p = start;
    }
    for (int k : joint ? std::vector<int>{0, segments} : std::vector<int>{i}) {
        v[k].x = p.x;
        v[k].y = p.y;
    }
}

// Segment i by (dx, dy): an arc changes only its own bulge; a straight
// segment moves both ends and its arc neighbours are refitted. On a closed
// loop the last segment and the first are neighbours.
void DragSegmentIn(std::vector<GkVertex>& v, int i, double dx, double dy, const CGripDrag& drag, bool closed)
{
    const double tol = ProgramContext().GeometricTolerance;
    const int segments = int(v.size()) - 1;
    const std::vector<GkVertex> old = v;
    if (old[i].bulge != 0) {
        const GkPoint mid = BulgeMidpoint(old[i], old[i + 1]);
        GkPoint moved{mid.x + dx, mid.y + dy};
        if (Manhattan(moved.x, moved.y, old[i].x, old[i].y) < tol ||
            Manhattan(moved.x, moved.y, old[i + 1].x, old[i + 1].y) < tol)
            moved = mid;
        v[i].bulge = BulgeThrough(At(old[i]), moved, At(old[i + 1]));
        return;
    }
    for (int k : {i, i + 1}) {
        v[k].x += dx;
        v[k].y += dy;
    }
    const bool joined = closed && segments >= 2;
    if (joined && i == 0)
        v[segments] = GkVertex{v[0].x, v[0].y, v[segments].bulge};
    if (joined && i + 1 == segments)
        v[0] = GkVertex{v[segments].x, v[segments].y, v[0].bulge};
    const int before = i > 0 ? i - 1 : (joined ? segments - 1 : -1);
    const int after = i + 1 < segments ? i + 1 : (joined ? 0 : -1);
    if (before >= 0 && before != i && old[before].bulge != 0) {
        const GkPoint mid = CaptureDragPoint(drag.cache, false, BulgeMidpoint(old[before], old[before + 1]));
        v[before].bulge = BulgeThrough(At(v[before]), mid, At(v[before + 1]));
    }
    if (after >= 0 && after != i && old[after].bulge != 0) {
        const GkPoint mid = CaptureDragPoint(drag.cache, true, BulgeMidpoint(old[after], old[after + 1]));
        v[after].bulge = BulgeThrough(At(v[after]), mid, At(v[after + 1]));
    }
}

// The loop's new vertices go back to the outline or to its hole element.
bool StoreRegionLoop(CElement& region, int loop, const std::vector<GkVertex>& v)
{
    CElement* owner = loop < 0 ? &region : region.GetRegionBoundary(loop);
    if (!owner)
        return false;
    ReplacePolyline(*owner, v);
    if (CRegionData* data = region.GetRegionData(); data && data->IsInteriorPointValid())
        data->interiorPoint.flag = 255;
    return region.IsValidRegion();
}

} // namespace

GkPoint CaptureDragPoint(CPointCache* cache, bool second, GkPoint value)
{
    if (!cache || cache->current < 0 || cache->current >= cache->GetSlotCount())
        return value;
    int stored = 0;
    CPointListPoint p = second ? cache->GetSecondPoint(stored) : cache->GetFirstPoint(stored);
    if (stored)
        return GkPoint{p.x, p.y};
    (second ? cache->SecondPoint() : cache->FirstPoint()) = CPointListPoint(value.x, value.y, 1);
    if (second)
        cache->SetSecondStored();
    else
        cache->SetFirstStored();
    return value;
}

bool DragPolylineVertex(CElement& element, int i, const CGripDrag& drag)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(element.GetCurve(0), v) || i < 0 || i >= int(v.size()))
        return false;
    DragVertexIn(v, i, drag, false);
    ReplacePolyline(element, v);
    return true;
}

bool DragPolylineSegment(CElement& element, int i, double dx, double dy, const CGripDrag& drag)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(element.GetCurve(0), v) || i < 0 || i + 1 >= int(v.size()))
        return false;
    DragSegmentIn(v, i, dx, dy, drag, false);
    ReplacePolyline(element, v);
    return true;
}

bool DragRegionVertex(CElement& region, int k, const CGripDrag& drag)
{
    int loop = -1, first = 0;
    GkCurve* curve = nullptr;
    std::vector<GkVertex> v;
    if (!region.FindRegionVertexLoop(k, &loop, &curve, &first) || !PolylineVertices(curve, v) ||
        k - first >= int(v.size()))
        return false;
    DragVertexIn(v, k - first, drag, true);
    return StoreRegionLoop(region, loop, v);
}

bool DragRegionSegment(CElement& region, int k, double dx, double dy, const CGripDrag& drag)
{
    int loop = -1, first = 0;
    GkCurve* curve = nullptr;
    std::vector<GkVertex> v;
    if (!region.FindRegionSegmentLoop(k, &loop, &curve, &first) || !PolylineVertices(curve, v) ||
        k - first + 1 >= int(v.size()))
        return false;
    DragSegmentIn(v, k - first, dx, dy, drag, true);
    return StoreRegionLoop(region, loop, v);
}
