// Tracking markers of an element's grips and grip-list points: rays, edges
// and circles through its characteristic points, for the views' polar tracking.
#include "core/Segment.h"
#include "core/SnapSettings.h"
#include "drawing/element/Element.h"
#include "drawing/list/SnapPointList.h"

#include <cmath>
#include <numbers>

namespace {

// A quarter turn in radians (pi/2), the step from a direction to its normal.
constexpr double kQuarter = 1.570796326794897;
enum { kCircle = 1, kOrtho = 2, kPerpendicular = 3, kTangent = 4, kDiagonal = 5 };

// The marker shorthands, each adding in the documented order.
struct Markers {
    // A reference, so the shorthands append straight to the caller's list, which must outlive this
    // object.
    CSnapMarkerList& list;
    int32_t context;
    bool ortho;
    bool diagonals;

    // Adds the ray along the angle and the one a quarter turn further, so angle 0 gives rays at 0
    // and pi/2. Unlike Ortho and Diagonal it depends on no switch.
    void Direction(const CPointListPoint& p, double angle)
    {
        list.AddRayMarker(p, context, angle, kTangent);
        list.AddRayMarker(p, context, angle + kQuarter, kPerpendicular);
    }
    // Horizontal and vertical rays through p. With always set they are added even when the ortho
    // switch is off, as point elements and the centre of an ellipse need.
    void Ortho(const CPointListPoint& p, bool always = false)
    {
        if (!ortho && !always)
            return;
        list.AddRayMarker(p, context, 0.0, kOrtho);
        list.AddRayMarker(p, context, kQuarter, kOrtho);
    }
    // Rays at 45 and 135 degrees through p, added only when the smart 45-degree setting was on as
    // the object was built.
    void Diagonal(const CPointListPoint& p)
    {
        if (!diagonals)
            return;
        list.AddRayMarker(p, context, 0.7853981633974483, kDiagonal);
        list.AddRayMarker(p, context, 2.356194490192345, kDiagonal);
    }
    void Circle(double cx, double cy, double r) { list.AddCircleMarker(CPointListPoint(cx, cy), context, r); }
};

// The angle in radians of the way from one point to the other, between -pi and pi. From (0,0) to
// (0,5) it is pi/2; swapping the points turns the result by half a turn.
double Direction(const CPointListPoint& from, const CPointListPoint& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

// Adds one segment's own shape, a full circle for an arc or an edge for a straight piece, then the
// ortho and diagonal rays of both its ends. A negative index, or one GetSegment rejects, adds
// nothing, so callers may pass neighbours of a vertex without checking them.
void SegmentMarkers(CElement& e, int index, Markers& m)
{
    CSegment s;
    if (index < 0 || !e.GetSegment(s, index, false))
        return;
    const CPointListPoint start(s.startX, s.startY), end(s.endX, s.endY);
    if (s.isArc)
        m.Circle(s.centreX, s.centreY, s.radius);
    else
        m.list.AddLineMarker(start, end, m.context, kTangent);
    m.Ortho(end);
    m.Ortho(start);
    m.Diagonal(end);
    m.Diagonal(start);
}

} // namespace

void CElement::AddGripTrackingMarkers(int grip, CSnapMarkerList* list, bool ortho,
                                      const CSnapSettings* settings)
{
    if (!list)
        return;
    // Without settings the diagonal rays are off; the ortho switch comes from the caller alone.
    Markers m{*list, m_id, ortho, settings && settings->m_bSmartPolarSnap45 != 0};
    switch (m_kind) {
    case ELEM_LINE: {
        CPointListPoint s, e;
        if (!GetEndPointXY(0, &s) || !GetEndPointXY(1, &e))
            return;
        const double theta = Direction(s, e);
        // The rays along and across the line go through the end opposite the grip: grip 0 takes e,
        // any other grip takes s. The ortho and diagonal rays below use both ends.
        m.Direction(grip != 0 ? s : e, theta);
        m.Ortho(s);
        m.Ortho(e);
        m.Diagonal(s);
        m.Diagonal(e);
        return;
    }
    case ELEM_ARC: {
        CSegment s;
        if (!GetSegment(s, 0, false) || !s.isArc)
            return;
        m.Circle(s.centreX, s.centreY, s.radius);
        const CPointListPoint start(s.startX, s.startY), end(s.endX, s.endY);
        m.Ortho(end);
        m.Ortho(start);
        m.Diagonal(end);
        m.Diagonal(start);
        return;
    }
    case ELEM_POLYLINE:
    case ELEM_TEXT2:
        // A vertex lies between the segment before it and the one that starts at it: grip 3 asks
        // for segments 2 and 3. Grip 0 has none before it, so segment 0 is used instead of -1.
        SegmentMarkers(*this, grip == 0 ? 0 : grip - 1, m);
        SegmentMarkers(*this, grip, m);
        return;
    case ELEM_POINT: {
        CPointListPoint p;
        if (!GetEndPointXY(0, &p, GetCurve(1)))
            return;
        // A point has no direction or edge of its own, so its ortho rays are added even with the
        // switch off.
        m.Ortho(p, true);
        m.Diagonal(p);
        return;
    }
    case ELEM_XREF: {
        const CPointListPoint p = GetXrefInsertionPoint();
        m.Direction(p, GetXrefRotation());
        m.Ortho(p);
        m.Diagonal(p);
        return;
    }
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_CIRCLE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
    case 24:
        return;
    default:
        // Regions, texts, frames, dimensions, inserts, attributes, print areas.
        if (m_payload)
            m_payload->AddGripTrackingMarkers(*this, grip, *list, ortho, m.diagonals);
        return;
    }
}

// Works on one point of the grip cache rather than on a dragged grip. The cache is read as it
// stands and is not filled here, so an index beyond its present size adds nothing.
void CElement::AddPointTrackingMarkers(int index, CSnapMarkerList* list, bool ortho,
                                       const CSnapSettings* settings)
{
    if (!list || index < 0 || index >= int(GripCache().size()))
        return;
    // Taken as a copy, so the calls below do not depend on the cache keeping its contents.
    const CPointListPoint p = *GripCache()[size_t(index)];
    Markers m{*list, m_id, ortho, settings && settings->m_bSmartPolarSnap45 != 0};
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        CPointListPoint s, e;
        if (!GetEndPointXY(0, &s, GetCurve(1)) || !GetEndPointXY(1, &e, GetCurve(1)))
            return;
        // The angle is measured from the second end to the first: for s = (0,0) and e = (10,0) it
        // is pi, not 0. The rays go through the chosen point, not through the ends.
        m.Direction(p, Direction(e, s));
        m.Ortho(p);
        m.Diagonal(p);
        return;
    }
    case ELEM_ARC: {
        CSegment s;
        if (!GetSegment(s, 0, false) || !s.isArc)
            return;
        const CPointListPoint c(s.centreX, s.centreY);
        // For a point on the arc the line from the centre is the radius there, hence normal to the
        // curve.
        list->AddLineMarker(c, p, m_id, kPerpendicular);
        m.Ortho(c);
        return;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        // With ortho off a circle adds nothing at all, the diagonals included.
        if (!ortho || !gk_arc_get_data(GetCurve(1), &c, nullptr, nullptr, nullptr, nullptr))
            return;
        m.Ortho(CPointListPoint(c.x, c.y));
        m.Diagonal(CPointListPoint(c.x, c.y));
        return;
    }
    case ELEM_POLYLINE:
    case ELEM_TEXT2: {
        double x, y, tau;
        // The rays are set at the nearest point on the element, with tau as the direction there,
        // so a grip point lying off the curve still gets rays that touch it.
        if (!NearestPoint(p.x, p.y, &x, &y, &tau))
            return;
        const CPointListPoint n(x, y);
        m.Direction(n, tau);
        m.Ortho(n);
        m.Diagonal(n);
        return;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        GkPoint c;
        double a, b, alpha;
        if (!GetCurve(1) || !gk_conic_get_ellipse(GetCurve(1), &c, &a, &b, &alpha))
            return;
        const CPointListPoint centre(c.x, c.y);
        // Index 0 gets the ortho rays at the centre whatever the switch says. Any other index gets
        // the ray along alpha first, and the ortho rays only when the switch is on.
        if (index != 0) {
            list->AddRayMarker(centre, m_id, alpha, kTangent);
            if (!ortho)
                return;
        }
        m.Ortho(centre, index == 0);
        return;
    }
    case ELEM_POINT: {
        CPointListPoint at;
        if (!GetEndPointXY(0, &at, GetCurve(1)))
            return;
        m.Ortho(at, true);
        m.Diagonal(at);
        return;
    }
    case ELEM_XREF: {
        const CPointListPoint at = GetXrefInsertionPoint();
        m.Direction(at, GetXrefRotation());
        m.Ortho(at);
        m.Diagonal(at);
        return;
    }
    case ELEM_SPLINE:
    case ELEM_SMART_SHAPE:
    case 24:
        return;
    default:
        if (m_payload)
            m_payload->AddPointTrackingMarkers(*this, index, p, *list, ortho, m.diagonals);
        return;
    }
}
