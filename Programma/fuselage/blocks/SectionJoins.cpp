/*
 * Chains the half-section curves of a block face into one run of elements. The mirror and reverse
 * functions prepare sets whose ends meet; JoinSections and JoinHalfSection then copy them into out
 * in travel order and bridge the gaps with JoinDirect or JoinThroughSideLine. Either join adds
 * exactly three elements, degenerate pieces becoming point elements instead of vanishing, so curve
 * indices do not depend on the geometry. The input sets are only copied by the joins, but out may
 * be part filled when JoinSections or JoinHalfSection returns 0.
 */
#include "fuselage/blocks/SectionJoins.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Beyond this distance from the side line's end a leg looks for the side
// line's crossing with the neighbouring curve; a crossing farther than the
// reach from the set's end is not the one the leg should pass.
constexpr double kSideGap = 1.0;
constexpr double kCrossingReach = 10.0;

void AddPointElement(CDDKCurves& out, const CPointListPoint& p)
{
    out.AddNew()->SetPoint(p.x, p.y, 0, 0, 5, std::string(), 0.0);
}

// A polyline through the points, or a point element at the last one when
// it has no segment.
void AddLeg(CDDKCurves& out, const std::vector<CPointListPoint>& points)
{
    // Exactly one element is added whatever the points are. The list must not be empty, since its
    // last point is the fallback.
    CElement* e = out.AddNew();
    bool first = true;
    for (const CPointListPoint& p : points) {
        if (first)
            e->MakePolyline(p.x, p.y);
        else
            e->AddVertex(p.x, p.y);
        first = false;
    }
    if (e->GetSegmentCount() < 1)
        e->SetPoint(points.back().x, points.back().y, 0, 0, 5, std::string(), 0.0);
}

bool EndOf(CDDKCurves& set, int which, CPointListPoint* out)
{
    if (set.GetCount() == 0)
        return false;
    // which selects both the curve and its end: 0 is the start of the first curve, 1 the end of
    // the last.
    CElement* e = which == 0 ? set.GetAt(0) : set.GetAt(set.GetCount() - 1);
    return e->GetEndPointXY(which, out);
}

// The single crossing of curve and side line within reach of near.
bool NearCrossing(CElement* curve, CElement& side, const CPointListPoint& near, CPointListPoint* out)
{
    if (!curve)
        return false;
    CPointList crossings;
    curve->IntersectWith(&side, &crossings, 0);
    // Two or more crossings leave it open which one is meant, so they count as none. out is
    // written only on success, and a null curve simply means that no crossing is wanted.
    if (crossings.size() != 1)
        return false;
    const CPointListPoint& x = *crossings[0];
    if (std::hypot(x.x - near.x, x.y - near.y) >= kCrossingReach)
        return false;
    *out = CPointListPoint(x.x, x.y);
    return true;
}

// Point elements at the end of a set are passed over, as they have no course that could cross the
// side line.
CElement* LastCurve(CDDKCurves& set)
{
    for (int i = set.GetCount() - 1; i >= 0; --i)
        if (set.GetAt(i)->GetKind() != ELEM_POINT)
            return set.GetAt(i);
    return nullptr;
}

CElement* FirstCurve(CDDKCurves& set)
{
    for (CElement* e : set)
        if (e->GetKind() != ELEM_POINT)
            return e;
    return nullptr;
}

void Append(CDDKCurves& out, CDDKCurves& set)
{
    for (CElement* e : set)
        out.AddCopy(*e, -999);
}

} // namespace

// A spline does not reverse in place: it is reversed as the polyline the
// curve kernel makes of it.
void ReverseCurve(CElement& e)
{
    // The start is read before a spline is exploded, because ReverseDirection is given the
    // original start point.
    CPointListPoint start;
    if (e.GetKind() == ELEM_POINT || !e.GetEndPointXY(0, &start))
        return;
    if (e.GetKind() == ELEM_SPLINE)
        e.ExplodeToCurves(nullptr, nullptr, 0);
    e.ReverseDirection(start.x, start.y);
}

void MirrorReversedElement(CDDKCurves& out, CElement& source)
{
    if (source.GetKind() == 0)
        return;
    const int index = out.AddCopy(source, -999);
    CElement* e = out.GetAt(index);
    // Works on the copy, so source keeps its shape. A curve from (0, 20) to (30, 0) becomes (0,
    // 20) to (-30, 0) by mirroring and (-30, 0) to (0, 20) by reversing, so it leads into the
    // original.
    e->Mirror(CPointListPoint(0, 0), CPointListPoint(0, 1));
    ReverseCurve(*e);
}

void MirrorReversed(CDDKCurves& out, CDDKCurves& source)
{
    for (int i = source.GetCount() - 1; i >= 0; --i)
        MirrorReversedElement(out, *source.GetAt(i));
}

void ReverseSet(CDDKCurves& set)
{
    // Order and direction must change together, or the end of one curve would no longer meet the
    // start of the next.
    std::reverse(set.begin(), set.end());
    for (CElement* e : set)
        ReverseCurve(*e);
}

int JoinDirect(CDDKCurves& out, CDDKCurves& first, CDDKCurves& second)
{
    CPointListPoint end, begin;
    if (!EndOf(first, 1, &end) || !EndOf(second, 0, &begin))
        return 0;
    AddPointElement(out, end);
    AddLeg(out, {end, begin});
    AddPointElement(out, begin);
    return 1;
}

int JoinThroughSideLine(CDDKCurves& out, CDDKCurves& first, CDDKCurves& second, CElement& side)
{
    CPointListPoint end, begin, g0, g1;
    if (!EndOf(first, 1, &end) || !EndOf(second, 0, &begin) || !side.GetEndPointXY(0, &g0) ||
        !side.GetEndPointXY(1, &g1))
        return 0;
    // side must run from first towards second. If its start lies at most 1 from the end of first,
    // c1 stays null and the leg is straight. At a distance of 5 a crossing is looked for, and the
    // leg bends through it if it is the only one and less than 10 from that end.
    CElement* c1 = std::hypot(g0.x - end.x, g0.y - end.y) > kSideGap ? LastCurve(first) : nullptr;
    CElement* c2 = std::hypot(g1.x - begin.x, g1.y - begin.y) > kSideGap ? FirstCurve(second) : nullptr;
    CPointListPoint x;
    if (NearCrossing(c1, side, end, &x))
        AddLeg(out, {end, x, g0});
    else
        AddLeg(out, {end, g0});
    const int index = out.AddCopy(side, -999);
    if (out.GetAt(index)->GetSegmentCount() < 1)
        out.GetAt(index)->SetPoint(g0.x, g0.y, 0, 0, 5, std::string(), 0.0);
    if (NearCrossing(c2, side, begin, &x))
        AddLeg(out, {g1, x, begin});
    else
        AddLeg(out, {g1, begin});
    return 1;
}

int JoinSections(CDDKCurves& out, CDDKCurves& mirroredUpper, CDDKCurves& upper, CDDKCurves& mirroredLower,
                 CDDKCurves& lower, CElement& side, CElement& mirroredSide, int reverse)
{
    if (!mirroredUpper.GetCount() || !upper.GetCount() || !mirroredLower.GetCount() || !lower.GetCount())
        return 0;
    CDDKCurves& a = reverse ? lower : upper;
    CDDKCurves& ma = reverse ? mirroredLower : mirroredUpper;
    CDDKCurves& b = reverse ? upper : lower;
    CDDKCurves& mb = reverse ? mirroredUpper : mirroredLower;
    // The kind of side alone decides for both joins; mirroredSide is not tested.
    const bool throughSide = side.GetKind() == ELEM_POLYLINE;
    // The mirrored side line lies between upper and mirrored lower; the
    // side line itself between lower and mirrored upper.
    CElement& sideAfterUpper = mirroredSide;
    CElement& sideAfterLower = side;
    // Without reverse the order is upper, mirroredSide, mirroredLower, lower, side, mirroredUpper;
    // with reverse it is the same ring begun at lower. No join is made between mb and b, so these
    // must already meet. Sets of two curves each give 4 * 2 + 2 * 3 = 14 elements.
    Append(out, a);
    if (throughSide ? !JoinThroughSideLine(out, a, mb, reverse ? sideAfterLower : sideAfterUpper)
                    : !JoinDirect(out, a, mb))
        return 0;
    Append(out, mb);
    Append(out, b);
    if (throughSide ? !JoinThroughSideLine(out, b, ma, reverse ? sideAfterUpper : sideAfterLower)
                    : !JoinDirect(out, b, ma))
        return 0;
    Append(out, ma);
    return 1;
}

int JoinHalfSection(CDDKCurves& out, CDDKCurves& mirroredUpper, CDDKCurves& upper, CDDKCurves& mirroredLower,
                    CDDKCurves& lower, CElement& side, CElement& mirroredSide, int reverse)
{
    if (!mirroredUpper.GetCount() || !upper.GetCount() || !mirroredLower.GetCount() || !lower.GetCount())
        return 0;
    // Here reverse works the other way round from JoinSections: 0 starts with lower and runs over
    // side to mirroredUpper, otherwise upper runs over mirroredSide to mirroredLower. All four
    // sets must be filled although just two are used.
    CDDKCurves& a = reverse ? upper : lower;
    CDDKCurves& m = reverse ? mirroredLower : mirroredUpper;
    CElement& s = reverse ? mirroredSide : side;
    Append(out, a);
    if (side.GetKind() == ELEM_POLYLINE ? !JoinThroughSideLine(out, a, m, s) : !JoinDirect(out, a, m))
        return 0;
    Append(out, m);
    return 1;
}
