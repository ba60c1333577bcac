/*
 * Turns two sets of curves into two point lists of equal length that are read index by index.
 * BuildRuledPaths hands curve i of both sets to PairCurves; Pair picks a routine by the two
 * element kinds, and that routine appends as many points to one list as to the other.
 * RemoveCoincidentPairs then thins the finished lists together. A failed pair can leave points
 * behind in either list, so the lists are usable only after a result of 1. CurvesToPointList
 * stands alone and flattens a single set without a partner.
 */
#include "fuselage/blocks/RuledPaths.h"

#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>

namespace {

// The wire's dashed line type marks the points that come from it.
constexpr int kMarkedLineType = 3;

bool IsCurveKind(const CElement& e)
{
    return e.GetKind() == ELEM_POLYLINE || e.GetKind() == ELEM_SPLINE;
}

double Manhattan(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

bool AddEnds(CElement& e, CPointList& out)
{
    CPointListPoint s, t;
    if (!e.GetEndPointXY(0, &s) || !e.GetEndPointXY(1, &t))
        return false;
    out.AddPoint(s.x, s.y, 1);
    out.AddPoint(t.x, t.y, 1);
    return true;
}

bool AddStartRepeated(CElement& e, CPointList& out, int n)
{
    CPointListPoint s;
    if (!e.GetEndPointXY(0, &s))
        return false;
    for (int i = 0; i < n; ++i)
        out.AddPoint(s.x, s.y, 1);
    return true;
}

// Both new runs must be non-empty; the shorter one is padded with its own
// last point.
bool Equalise(CPointList& a, int fromA, CPointList& b, int fromB)
{
    // fromA and fromB mark where the current curve's points begin; earlier curves lie before them
    // and don't count. With new runs of 3 and 5 points the first gets two copies of its last
    // point, so the wire's end rests there while the other end moves on.
    if (int(a.size()) <= fromA || int(b.size()) <= fromB)
        return false;
    const CPointListPoint lastA = *a.back(), lastB = *b.back();
    while (int(a.size()) - fromA < int(b.size()) - fromB)
        a.AddCopy(lastA);
    while (int(b.size()) - fromB < int(a.size()) - fromA)
        b.AddCopy(lastB);
    return true;
}

bool DivideBoth(CElement& a, CPointList& la, CElement& b, CPointList& lb, int n)
{
    // The sizes must be taken before sampling, as the lists may already hold the points of earlier
    // curves.
    const int fromA = int(la.size()), fromB = int(lb.size());
    a.SampleEvenly(la, n);
    b.SampleEvenly(lb, n);
    return Equalise(la, fromA, lb, fromB);
}

bool LineWithLine(CElement& a, CPointList& la, CElement& b, CPointList& lb, double tol, int subdivide)
{
    int n = 2;
    if (subdivide == 1) {
        CPointListPoint as, ae, bs, be;
        if (a.GetEndPointXY(0, &as) && a.GetEndPointXY(1, &ae) && b.GetEndPointXY(0, &bs) &&
            b.GetEndPointXY(1, &be) && tol > 0) {
            // The gap between the midpoints of the two diagonals is half the difference between
            // the lines' direction vectors: 0 for parallel lines of equal length and the same
            // direction, which keep 2 points. Lines running (100, 0) and (100, 40) give a gap of
            // 20; with tol 0.5 that makes 20 / 0.5 * 0.5 = 20 points. The test tol > 0 guards the
            // division.
            const double m1x = (as.x + be.x) / 2, m1y = (as.y + be.y) / 2;
            const double m2x = (ae.x + bs.x) / 2, m2y = (ae.y + bs.y) / 2;
            n = int(std::max(2.0, std::hypot(m2x - m1x, m2y - m1y) / tol * 0.5));
        }
    }
    return DivideBoth(a, la, b, lb, n);
}

// The line's list receives its ends, the point's list the point twice.
bool LineWithPoint(CElement& line, CPointList& ll, CElement& point, CPointList& lp)
{
    const int fromL = int(ll.size()), fromP = int(lp.size());
    if (!AddEnds(line, ll) || !AddStartRepeated(point, lp, 2))
        return false;
    return Equalise(ll, fromL, lp, fromP);
}

bool PointWithPoint(CElement& a, CPointList& la, CElement& b, CPointList& lb)
{
    return AddStartRepeated(a, la, 1) && AddStartRepeated(b, lb, 1);
}

bool CurveWithPoint(CElement& curve, CPointList& lc, CElement& point, CPointList& lp, double tol)
{
    // The chord count decides what the curve is treated as: 2 means a line, 1 a point at its
    // start, more a sampled curve against the point repeated n times. 0 or less fails the pair.
    const int n = curve.CountChordPoints(tol);
    if (n == 2)
        return LineWithPoint(curve, lc, point, lp);
    if (n == 1)
        return PointWithPoint(curve, lc, point, lp);
    if (n <= 0)
        return false;
    const int fromC = int(lc.size()), fromP = int(lp.size());
    curve.SampleEvenly(lc, n);
    if (!AddStartRepeated(point, lp, n))
        return false;
    return Equalise(lc, fromC, lp, fromP);
}

bool CurveWithLine(CElement& curve, CPointList& lc, CElement& line, CPointList& ll, double tol, int subdivide)
{
    const int n = curve.CountChordPoints(tol);
    if (n == 2)
        return LineWithLine(curve, lc, line, ll, tol, subdivide);
    // Here the curve plays the point. The elements swap places and their lists swap with them, so
    // each element still writes to its own list.
    if (n == 1)
        return LineWithPoint(line, ll, curve, lc);
    if (n <= 0)
        return false;
    return DivideBoth(curve, lc, line, ll, n);
}

// Two polylines of 2 to 8 segments of the same kinds, segment by segment.
bool SameVertexLayout(CElement& a, CElement& b)
{
    if (a.GetKind() != ELEM_POLYLINE || b.GetKind() != ELEM_POLYLINE)
        return false;
    CSegmentList sa, sb;
    if (!a.GetSegments(sa, false) || !b.GetSegments(sb, false))
        return false;
    if (int(sa.size()) != int(sb.size()) || int(sa.size()) < 2 || int(sa.size()) > 8)
        return false;
    // Segments match by kind only; their lengths and directions may differ freely.
    for (int i = 0; i < int(sa.size()); ++i)
        if ((sa[i]->isArc != 0) != (sb[i]->isArc != 0))
            return false;
    return true;
}

// Needs at least one segment, which SameVertexLayout has ensured. Three segments give four points,
// and an arc adds just its end point, like a line.
void AddVertices(CElement& e, CPointList& out)
{
    CSegmentList segments;
    e.GetSegments(segments, false);
    out.AddPoint(segments[0]->startX, segments[0]->startY, 1);
    for (int i = 0; i < int(segments.size()); ++i)
        out.AddPoint(segments[i]->endX, segments[i]->endY, 1);
}

bool CurveWithCurve(CElement& a, CPointList& la, CElement& b, CPointList& lb, double tol, int subdivide)
{
    const int na = a.CountChordPoints(tol), nb = b.CountChordPoints(tol);
    if (na == 2 && nb == 2)
        return LineWithLine(a, la, b, lb, tol, subdivide);
    if (na == 2 && nb == 1)
        return LineWithPoint(a, la, b, lb);
    if (na == 1 && nb == 2)
        return LineWithPoint(b, lb, a, la);
    // Tried before sampling so that corner i of one polyline is cut with corner i of the other;
    // evenly spread points would in general miss the corners. Polylines that both count as 2 chord
    // points have already been handled as lines.
    if (SameVertexLayout(a, b)) {
        AddVertices(a, la);
        AddVertices(b, lb);
        return true;
    }
    const int n = std::max(na, nb);
    if (n < 2)
        return false;
    const double la_ = a.GetLength(), lb_ = b.GetLength();
    const double longer = la_ > lb_ ? la_ : lb_;
    // At least one point for every two units of the longer curve: chord counts of 12 and 30 with
    // lengths 100 and 90 give 50 points, while lengths of 40 and 35 stay at 30.
    return DivideBoth(a, la, b, lb, int(std::max(double(n), longer / 2)));
}

bool Pair(CElement& a, CPointList& la, CElement& b, CPointList& lb, double tol, int subdivide)
{
    const int ka = a.GetKind(), kb = b.GetKind();
    const bool ca = IsCurveKind(a), cb = IsCurveKind(b);
    if (ca && cb)
        return CurveWithCurve(a, la, b, lb, tol, subdivide);
    if (ca && kb == ELEM_LINE)
        return CurveWithLine(a, la, b, lb, tol, subdivide);
    if (ka == ELEM_LINE && cb)
        return CurveWithLine(b, lb, a, la, tol, subdivide);
    if (ka == ELEM_LINE && kb == ELEM_LINE)
        return LineWithLine(a, la, b, lb, tol, subdivide);
    if (ca && kb == ELEM_POINT)
        return CurveWithPoint(a, la, b, lb, tol);
    if (ka == ELEM_POINT && cb)
        return CurveWithPoint(b, lb, a, la, tol);
    if (ka == ELEM_LINE && kb == ELEM_POINT)
        return LineWithPoint(a, la, b, lb);
    if (ka == ELEM_POINT && kb == ELEM_LINE)
        return LineWithPoint(b, lb, a, la);
    if (ka == ELEM_POINT && kb == ELEM_POINT)
        return PointWithPoint(a, la, b, lb);
    // Arcs pair only with arcs; an arc against another kind falls through to false.
    if (ka == ELEM_ARC && kb == ELEM_ARC) {
        const int n = std::max(a.CountChordPoints(tol), b.CountChordPoints(tol));
        return n >= 2 && DivideBoth(a, la, b, lb, n);
    }
    return false;
}

} // namespace

int PairCurves(CElement& front, CElement& rear, CPointList& frontPoints, CPointList& rearPoints,
               double tolerance, int subdivide)
{
    // Lists of unequal length would shift every later pair, so they are refused before anything is
    // added. The old length also keeps the flag loop off the points of earlier curves.
    const int from = int(frontPoints.size());
    if (from != int(rearPoints.size()))
        return 0;
    if (!Pair(front, frontPoints, rear, rearPoints, tolerance, subdivide))
        return 0;
    if (int(frontPoints.size()) != int(rearPoints.size()))
        return 0;
    // The front curve alone decides the flag for both faces; the rear curve's line type is not
    // looked at.
    const uint8_t flag = front.GetLineType() == kMarkedLineType ? 1 : 0;
    for (int j = from; j < int(frontPoints.size()); ++j) {
        frontPoints[j]->flag = flag;
        rearPoints[j]->flag = flag;
    }
    return 1;
}

int RemoveCoincidentPairs(CPointList& frontPoints, CPointList& rearPoints, double tolerance)
{
    if (int(frontPoints.size()) == 0 || int(frontPoints.size()) != int(rearPoints.size()))
        return 0;
    for (int j = 1; j < int(frontPoints.size());) {
        // Both faces must be close: if only one end of the wire stands still, the pair is a real
        // move and stays. Since j does not advance after a removal, small steps add up: at
        // tolerance 0.1, points at 0, 0.06 and 0.12 on both faces lose 0.06 but keep 0.12.
        if (Manhattan(*frontPoints[j], *frontPoints[j - 1]) < tolerance &&
            Manhattan(*rearPoints[j], *rearPoints[j - 1]) < tolerance) {
            frontPoints.RemoveAt(j);
            rearPoints.RemoveAt(j);
        } else {
            ++j;
        }
    }
    return 1;
}

int BuildRuledPaths(CDDKCurves& front, CDDKCurves& rear, CPointList& frontPoints, CPointList& rearPoints,
                    double tolerance, int subdivide)
{
    if (front.GetCount() != rear.GetCount())
        return 0;
    for (int i = 0; i < front.GetCount(); ++i)
        if (!PairCurves(*front.GetAt(i), *rear.GetAt(i), frontPoints, rearPoints, tolerance, subdivide))
            return 0;
    // Thinning covers the whole lists, including points present before this call. Two empty sets
    // with empty lists end here with 0.
    return RemoveCoincidentPairs(frontPoints, rearPoints, tolerance);
}

int CurvesToPointList(CDDKCurves& curves, CPointList& points)
{
    for (CElement* e : curves) {
        const uint8_t flag = e->GetLineType() == kMarkedLineType ? 1 : 0;
        const int from = int(points.size());
        switch (e->GetKind()) {
        case ELEM_LINE:
            AddEnds(*e, points);
            break;
        case ELEM_POLYLINE:
            e->GetVertices(points);
            break;
        case ELEM_POINT:
            AddStartRepeated(*e, points, 1);
            break;
        // Splines, arcs and other kinds add no points.
        default:
            break;
        }
        for (int j = from; j < int(points.size()); ++j)
            points[j]->flag = flag;
    }
    // The earlier of two coincident points stays, and with it the flag of its own curve.
    for (int j = 1; j < int(points.size());) {
        if (Manhattan(*points[j], *points[j - 1]) < 1e-6)
            points.RemoveAt(j);
        else
            ++j;
    }
    return 1;
}
