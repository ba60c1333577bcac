// The sheeting development between neighbouring formers: the strip between
// two formers' half curves unfolded flat, and the flat-sheet widths.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/EntityOps.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The intersections of the circles (c1, r1) and (c2, r2); false when they do
// not meet (or share their centre).
bool CircleCrossings(const CPointListPoint& c1, double r1, const CPointListPoint& c2, double r2,
                     CPointListPoint out[2])
{
    // With centres 5 apart on a horizontal line and radii 3 and 4, a is 1.8 and h is 2.4, so the
    // crossings lie 1.8 along and 2.4 to either side. out[1] is the one on the left going from c1
    // to c2.
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double d = std::hypot(dx, dy);
    // Rejects a shared centre, circles too far apart and one circle lying inside the other; the
    // negated test also stops a NaN distance.
    if (!(d > 0) || d > r1 + r2 || d < std::fabs(r1 - r2))
        return false;
    // a along the centre line from c1, h across it.
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    // Where the circles just touch, rounding can make the difference slightly negative, and the
    // max keeps the root from becoming NaN.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double mx = c1.x + a * dx / d, my = c1.y + a * dy / d;
    out[0] = CPointListPoint(mx + h * dy / d, my - h * dx / d);
    out[1] = CPointListPoint(mx - h * dy / d, my + h * dx / d);
    return true;
}

} // namespace

int UnfoldStripPoint(CPointListPoint& p, const CPointListPoint& q, const CPointListPoint& s,
                     const CPointListPoint& t, const CPointListPoint& u, double c)
{
    // p and q are the flat places of s and t, and u is the next point on the curve of s. The new
    // place keeps two true lengths: s to u within one former's plane, and t to u across the gap c.
    // On failure p is left unchanged.
    const double r1 = std::hypot(u.x - s.x, u.y - s.y);
    const double r2 = std::sqrt((u.x - t.x) * (u.x - t.x) + (u.y - t.y) * (u.y - t.y) + c * c);
    CPointListPoint hits[2];
    if (!CircleCrossings(p, r1, q, r2, hits))
        return 0;
    // The new point lies on the left of the direction from the A side to the B side.
    const double dx = c > 0 ? q.x - p.x : p.x - q.x, dy = c > 0 ? q.y - p.y : p.y - q.y;
    const double a = std::atan2(dy, dx);
    const double quarter = std::numbers::pi / 4;
    int pick;
    // For a nearly level direction, left means the higher crossing. For one pointing straight up
    // it is the smaller x, and for one straight down the larger x.
    if (a > -quarter && a < quarter)
        pick = hits[1].y > hits[0].y ? 1 : 0;
    else if (a > 0)
        pick = hits[1].x < hits[0].x ? 1 : 0;
    else
        pick = hits[1].x > hits[0].x ? 1 : 0;
    p = hits[pick];
    return 1;
}

int COrdinata::MeasureFlatSheetWidth(CPointList& target, double y)
{
    if (Computed().m_Outline.GetKind() == ELEM_EMPTY)
        return 0;
    // The extra 10 takes the line past the outline on both sides, so that it ends outside instead
    // of on the curve.
    const double reach = m_HalfWidthUpperMM + m_HalfWidthLowerMM + 10;
    CElement line;
    line.MakeSegment(CPointListPoint(-reach, y), CPointListPoint(reach, y), ELEM_LINE);
    CPointList hits;
    Computed().m_Outline.IntersectWith(&line, &hits, 0);
    if (hits.empty())
        return 0;
    hits.SortByX(true);
    // The width is stored as a vertical line from the origin, its length being the x of the last
    // crossing. Points are appended, so the caller empties target first.
    target.AddPoint(0, 0, 1);
    target.AddPoint(0, hits.back()->x, 1);
    return 1;
}

int COrdinata::SampleHalfCurve(CPointList& target, CElement& curve, int n)
{
    target.RemoveAll();
    if (curve.GetKind() == ELEM_POINT) {
        curve.SampleEvenly(target, n);
        return 1;
    }
    CDoubleRect box;
    curve.GetBoundingRect(box);
    CElement centre;
    // Drawn 10 beyond the box at both ends so that a curve touching its top or bottom on the
    // centre line is still crossed.
    centre.MakeSegment(CPointListPoint(0, box.bottom - 10), CPointListPoint(0, box.top + 10), ELEM_LINE);
    CPointList hits;
    curve.IntersectWith(&centre, &hits, 0);
    if (hits.empty())
        return 0;
    CPointListPoint start, end;
    if (!curve.GetEndPointXY(0, &start) || !curve.GetEndPointXY(1, &end))
        return 0;
    // Towards growing x: the half beyond the centre line is the right one.
    CElement half;
    // Reversing and trimming are done on this element, not on the caller's curve. A curve running
    // from x = 40 to -40 is turned round, then loses its part before the centre line, so sampling
    // runs from 0 out to 40.
    half.Copy(curve);
    if (end.x < start.x)
        ReverseCurve(&half, half.GetCurve(1));
    if (!half.TrimStartAtPoint(CPointListPoint(hits[0]->x, hits[0]->y)))
        return 0;
    half.SampleEvenly(target, n);
    return 1;
}

int COrdinata::DevelopSheetingStrip(CPointList& edgeA, CPointList& edgeB, CElement& curveA, CElement& curveB,
                                    double dx, double dy, int n)
{
    if (curveA.GetKind() == ELEM_EMPTY || curveB.GetKind() == ELEM_EMPTY)
        return 0;
    edgeA.RemoveAll();
    edgeB.RemoveAll();
    CPointList a, b;
    // Points are paired by index in the loop below, so both curves must yield the same number.
    if (!SampleHalfCurve(a, curveA, n) || !SampleHalfCurve(b, curveB, n) || a.size() != b.size() ||
        a.size() < 3)
        return 0;
    // Both curves start on the centre line; in space they lie l apart.
    const double l = std::sqrt(dx * dx + dy * dy), x = m_XMM;
    CPointListPoint pa(x, 0), pb(x + l, 0);
    edgeA.AddPoint(0, 0, 1);
    edgeB.AddPoint(0, 0, 1);
    const double tolerance = ProgramContext().GeometricTolerance;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        // Both new points are built from the same old pair. The second call measures its diagonal
        // to a[i], so it needs the flat place of a[i], which the first call has just overwritten
        // in pa.
        const CPointListPoint oldA = pa;
        // For two equal level curves 30 apart and a step of 10, the lengths are 10 and about
        // 31.62, which puts the new point 10 straight above the old one.
        const int r1 = UnfoldStripPoint(pa, pb, *a[i], *b[i], *a[i + 1], dx);
        const int r2 = UnfoldStripPoint(pb, oldA, *b[i], *a[i], *b[i + 1], -dx);
        // A strip that folds back to its base line is given up: both edges are emptied, yet the
        // result is 1, unlike the 0 for circles that do not meet.
        if (pa.y < tolerance || pb.y < tolerance) {
            edgeA.RemoveAll();
            edgeB.RemoveAll();
            return 1;
        }
        if (!r1 || !r2) {
            edgeA.RemoveAll();
            edgeB.RemoveAll();
            return 0;
        }
        // Each edge is stored relative to its own starting point, so both begin at (0, 0) and the
        // gap l between them is not kept.
        edgeA.AddPoint(pa.x - x, pa.y, 1);
        edgeB.AddPoint(pb.x - x - l, pb.y, 1);
    }
    return 1;
}

int COrdinata::DevelopSheeting(CFormerHost& project, COrdinataList& formers, int index, int n)
{
    Computed().m_FlatSheetWidth[0].RemoveAll();
    Computed().m_FlatSheetWidth[1].RemoveAll();
    int types[2];
    double thicknesses[2];
    for (int part = 0; part < 2; ++part) {
        // Project setting 0 means no thickness, 1 gives both parts the uniform one, and other
        // values use this former's own settings for each part.
        types[part] = project.TipoCopertura == 0   ? 0
                      : project.TipoCopertura == 1 ? 2
                                                   : TipoCoperturaParte[part];
        thicknesses[part] = project.TipoCopertura == 0   ? 0.0
                            : project.TipoCopertura == 1 ? project.SpessoreCoperturaUniformeMM
                                                         : SpessoreCoperturaParteMM[part];
    }
    if (types[0] == 1)
        MeasureFlatSheetWidth(Computed().m_FlatSheetWidth[0], m_YUpperMM - thicknesses[0]);
    if (types[1] == 1)
        MeasureFlatSheetWidth(Computed().m_FlatSheetWidth[1], m_YLowerMM + thicknesses[1]);
    // The last former has no neighbour to make a strip with; that counts as success.
    if (index < 0 || index + 1 >= formers.GetCount())
        return 1;
    COrdinata& next = *formers.GetAt(index + 1);
    const double dx = next.m_XMM - m_XMM;
    for (int part = 0; part < 2; ++part) {
        // This empties the edges that the call for the next former fills, so formers have to be
        // handled in rising index order. Going backwards would wipe strips already made.
        next.Computed().m_StripEdgeA[part].RemoveAll();
        CElement& mine = part == 0 ? Computed().m_PartUpper : Computed().m_PartLower;
        CElement& theirs = part == 0 ? next.Computed().m_PartUpper : next.Computed().m_PartLower;
        const double dy = part == 0 ? next.m_YUpperMM - m_YUpperMM : next.m_YLowerMM - m_YLowerMM;
        // A strip belongs to two formers: its A edge is kept here and its B edge in the next one.
        // The result is not checked, so a strip that can't be unfolded does not stop the other
        // part.
        DevelopSheetingStrip(Computed().m_StripEdgeA[part], next.Computed().m_StripEdgeB[part], mine, theirs,
                             dx, dy, n);
    }
    return 1;
}
