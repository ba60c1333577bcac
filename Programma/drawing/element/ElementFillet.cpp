// Fillets: the arc of a given radius tangent to two elements near picks.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "core/WaitCursor.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

using elementops::CurveToPolyline;
using elementops::Distance;
using elementops::Intersections;
using elementops::Nearest;
using elementops::ToGk;
using elementops::ToPoint;

namespace {

constexpr double kZero = 1e-7;

// Which end of the element the corner k belongs to (0 start, 1 end); pick
// is the projection parameter of the user's pick.
int CornerEnd(CElement& e, const GkPoint& k, double pickParam, int pickSegment)
{
    CPointListPoint s, en;
    e.GetEndPointXY(0, &s);
    e.GetEndPointXY(1, &en);
    // A corner on an end point is settled first, because there the comparison with the pick could
    // go either way through rounding.
    if (Distance(k, ToGk(s)) < kZero)
        return 0;
    if (Distance(k, ToGk(en)) < kZero)
        return 1;
    int segment = 0;
    double t = 0;
    CPointListPoint foot;
    // The picked side is the one to keep. With the pick at 0.2 and the corner at 0.7 of the same
    // segment, the corner becomes the end (1); with the pick at 0.9 it becomes the start (0).
    if (e.ProjectPoint(&segment, &t, k.x, k.y, &foot) && Distance(ToGk(foot), k) < kZero)
        return (segment + t > pickSegment + pickParam) || (segment == pickSegment && t > pickParam) ? 1 : 0;
    // The corner lies off the element, so the nearer end is extended to it; a tie goes to the end.
    return Distance(k, ToGk(s)) >= Distance(k, ToGk(en)) ? 1 : 0;
}

// A working copy reaching the corner; polylines stay as they are.
void CornerCopy(CElement& source, CElement& copy, const GkPoint& k, int cornerEnd)
{
    copy.Copy(source);
    // A spline passes this test and is turned into a polyline inside MoveEndPoint.
    if (copy.GetKind() != ELEM_POLYLINE)
        copy.MoveEndPoint(ToPoint(k), cornerEnd);
}

// Extends an open piece straight at both ends by ten times its length.
void ExtendBothEnds(CElement& e)
{
    const double length = e.GetLength();
    GkCurve* curve = e.GetCurve(0);
    GkPoint s, en, ts, te;
    if (!curve || !(length > 0) || !gk_curve_start_point_tangent(curve, &s, &ts) ||
        !gk_curve_end_point_tangent(curve, &en, &te))
        return;
    // The tangents are divided by their own lengths, so the extension does not depend on their
    // scale.
    const double ls = std::hypot(ts.x, ts.y), le = std::hypot(te.x, te.y);
    if (!(ls > 0) || !(le > 0))
        return;
    const double ext = 10 * length;
    GkCurvePtr polyline(CurveToPolyline(curve, ProgramContext().GeometricTolerance));
    if (!polyline)
        return;
    // The start tangent points into the curve, hence the minus sign here and the plus sign at the
    // other end. A piece 5 long grows by 50 each way.
    GkPoint before{s.x - ext * ts.x / ls, s.y - ext * ts.y / ls};
    GkPoint after{en.x + ext * te.x / le, en.y + ext * te.y / le};
    GkCurve* grown = gk_polyline_new_at(&before);
    if (!grown)
        return;
    for (int32_t k = 0;; ++k) {
        GkCurvePtr piece(gk_polyline_segment_curve(polyline.get(), k));
        if (!piece)
            break;
        GkPoint a, b, m;
        gk_curve_start_point(piece.get(), &a);
        gk_curve_end_point(piece.get(), &b);
        // Only the first segment adds its start point, which closes the straight lead-in; later
        // ones begin where the previous one ended.
        if (k == 0)
            gk_polyline_append_point(grown, &a);
        // Arc segments are added again through their middle point, so they stay arcs instead of
        // becoming chords.
        if (piece->type == GK_TYPE_ARC && gk_curve_mid_point(piece.get(), &m))
            gk_polyline_append_arc3(grown, &m, &b);
        else
            gk_polyline_append_point(grown, &b);
    }
    gk_polyline_append_point(grown, &after);
    e.SetPolylineCurve(grown, true);
}

} // namespace

bool CElement::CanFillet() const
{
    return m_kind == ELEM_LINE || m_kind == ELEM_ARC || m_kind == ELEM_POLYLINE || m_kind == ELEM_SPLINE ||
           m_kind == ELEM_ELLIPTICAL_ARC;
}

// Finds the corner where the elements or their extensions meet, then the centre where their
// offsets cross, then the tangent points where a circle about that centre meets the working
// copies. Results go to out; trimming the elements is left to the caller.
bool CElement::ComputeFillet(CElement& other, const CPointListPoint& pickA, const CPointListPoint& pickB,
                             double radius, CFilletResult* out)
{
    if (!out)
        return false;
    // Cleared ahead of the early returns, so a failed call reports no arc on either element.
    out->arcOnThis = out->arcOnOther = 0;
    CPointListPoint s1, e1, s2, e2;
    if (!CanFillet() || !other.CanFillet() || !GetEndPointXY(0, &s1) || !GetEndPointXY(1, &e1) ||
        !other.GetEndPointXY(0, &s2) || !other.GetEndPointXY(1, &e2))
        return false;
    int segA = 0, segB = 0;
    double tA = 0, tB = 0;
    CPointListPoint pa, pb;
    if (!ProjectPoint(&segA, &tA, pickA.x, pickA.y, &pa) ||
        !other.ProjectPoint(&segB, &tB, pickB.x, pickB.y, &pb))
        return false;
    // This midpoint between the projected picks decides among several candidates for the corner,
    // the centre and both tangent points.
    const GkPoint m{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    GkPoint k;
    if (!Nearest(Intersections(*this, other, true), m, &k))
        return false;
    out->corner = ToPoint(k);
    out->cornerEndOfThis = CornerEnd(*this, k, tA, segA);
    out->cornerEndOfOther = CornerEnd(other, k, tB, segB);
    // Too small a radius means a sharp corner: the call succeeds with all points on the corner and
    // both arc flags still 0.
    if (radius < ProgramContext().GeometricTolerance) {
        out->centre = out->tangentThis = out->tangentOther = out->corner;
        return true;
    }
    CElement c1, c2;
    GkPoint centre, t1, t2;
    {
        CWaitCursor wait;
        CornerCopy(*this, c1, k, out->cornerEndOfThis);
        CornerCopy(other, c2, k, out->cornerEndOfOther);
        CDDKCurves offsets1, offsets2;
        // Points at distance radius from both elements lie where their offsets cross, and the side
        // is not known yet, so both are tried. Legs from (0,0) to (10,0) and to (0,10) with radius
        // 2 cross at (2,2).
        c1.Offset(&offsets1, radius, false);
        c1.Offset(&offsets1, -radius, false);
        c2.Offset(&offsets2, radius, false);
        c2.Offset(&offsets2, -radius, false);
        // Polylines were not moved to the corner, so their offsets may stop short of the other
        // element's; the straight extensions bridge that gap.
        if (m_kind == ELEM_POLYLINE)
            for (CElement* e : offsets1)
                ExtendBothEnds(*e);
        if (other.m_kind == ELEM_POLYLINE)
            for (CElement* e : offsets2)
                ExtendBothEnds(*e);
        std::vector<GkPoint> centres;
        for (CElement* a : offsets1)
            for (CElement* b : offsets2)
                for (const GkPoint& p : Intersections(*a, *b, false))
                    centres.push_back(p);
        if (!Nearest(centres, m, &centre))
            return false;
        CElement circle;
        // A circle of the exact radius only touches the elements, and rounding could lose that
        // contact. The slight excess gives a real crossing; for radius 10 on a line it yields two
        // points about 0.0014 either side of the contact.
        circle.SetCircle(centre.x, centre.y, radius + 1e-7);
        if (!Nearest(Intersections(c1, circle, false), m, &t1) ||
            !Nearest(Intersections(c2, circle, false), m, &t2))
            return false;
    }
    out->centre = ToPoint(centre);
    out->tangentThis = ToPoint(t1);
    out->tangentOther = ToPoint(t2);
    int segment;
    double t;
    CPointListPoint foot;
    // Only the success of the projections counts here; the segment, parameter and foot are
    // discarded.
    if (!c1.ProjectPoint(&segment, &t, t1.x, t1.y, &foot) ||
        !c2.ProjectPoint(&segment, &t, t2.x, t2.y, &foot))
        return false;
    out->arcOnThis = out->arcOnOther = 1;
    return true;
}

// Rounds the corner between segment i and the next one by editing the list; the element's own
// curve is untouched. Both segments must be straight, and the list stays unchanged on every false
// return.
bool CElement::FilletPolylineCorner(CSegmentList& segments, int i, double radius)
{
    const int n = int(segments.size());
    if (m_kind != ELEM_POLYLINE || i < 0 || i >= n)
        return false;
    // The last segment pairs with the first: with four segments, i = 3 gives j = 0.
    const int j = i + 1 < n ? i + 1 : 0;
    CSegment& si = *segments[size_t(i)];
    CSegment& sj = *segments[size_t(j)];
    if (si.isArc || sj.isArc)
        return false;
    CElement a, b;
    a.MakeSegment(CPointListPoint(si.startX, si.startY), CPointListPoint(si.endX, si.endY), ELEM_LINE);
    b.MakeSegment(CPointListPoint(sj.startX, sj.startY), CPointListPoint(sj.endX, sj.endY), ELEM_LINE);
    CFilletResult fillet;
    // The segment midpoints serve as picks, which places the reference point inside the corner to
    // be rounded.
    const CPointListPoint pickA((si.startX + si.endX) / 2, (si.startY + si.endY) / 2);
    const CPointListPoint pickB((sj.startX + sj.endX) / 2, (sj.startY + sj.endY) / 2);
    if (!a.ComputeFillet(b, pickA, pickB, radius, &fillet))
        return false;
    // This also turns away a radius below the tolerance, for which ComputeFillet succeeds with
    // both tangent points on the corner.
    if (std::hypot(fillet.tangentThis.x - fillet.tangentOther.x,
                   fillet.tangentThis.y - fillet.tangentOther.y) < ProgramContext().GeometricTolerance)
        return false;
    CElement arc;
    if (!arc.SetMinorArcFromPoints(fillet.tangentThis.x, fillet.tangentThis.y, fillet.centre.x,
                                   fillet.centre.y, fillet.tangentOther.x, fillet.tangentOther.y))
        return false;
    CSegment record;
    if (!arc.GetSegment(record, 0, true))
        return false;
    si.endX = fillet.tangentThis.x;
    si.endY = fillet.tangentThis.y;
    sj.startX = fillet.tangentOther.x;
    sj.startY = fillet.tangentOther.y;
    // The end points have moved, so the stored midpoints must be brought into line with them.
    si.UpdateMidpoint();
    sj.UpdateMidpoint();
    // For i = 1 the arc goes in at 2, between its neighbours. At the wrap-around it goes in at 0,
    // ahead of the first segment, which in a closed loop still follows the last. Segments from j
    // on move up by one, so indices held by the caller shift.
    segments.InsertCopyAt(j, record);
    return true;
}
