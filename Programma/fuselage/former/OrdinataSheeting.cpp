// A former's sheeting: the curves inside the sheeting of its sides, of its
// upper and of its lower part.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/EntityOps.h"
#include "fuselage/common/ToleranceScope.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

#include <cmath>
#include <numbers>

using formergeometry::BoxOf;
using formergeometry::Crossings;
using formergeometry::EndOf;
using formergeometry::kRadians;

namespace {

// The fill colour of the regions of a former's shape.
constexpr int kShapeFillColour = 40;

void Segment(CElement& e, const CPointListPoint& a, const CPointListPoint& b)
{
    e.MakeSegment(a, b, ELEM_LINE);
}

} // namespace

// Works from m_Outline and its four parts, which CreateShape must have filled. A failed step sets
// the result to 0 but does not stop the later ones, so a result of 0 can come with partly filled
// curves and regions.
int COrdinata::ApplySheeting(CFormerHost& project)
{
    // Results of an earlier run go first, because some branches below leave a curve untouched and
    // it must then be empty rather than stale. The outline and its parts stay, being the input.
    Computed().m_InnerContour.RemoveAll();
    for (CElement* e : {&Computed().m_InnerUpper, &Computed().m_InnerSide, &Computed().m_InnerSideMirror,
                        &Computed().m_InnerLower, &Computed().m_OutlineRegion, &Computed().m_SheetingRing,
                        &Computed().m_SheetUpper, &Computed().m_SheetSide, &Computed().m_SheetSideMirror,
                        &Computed().m_SheetLower})
        e->Clear(false, false);
    // Made ahead of the early return, so that an unsheeted former gets its outline region too.
    const bool outlineRegion =
        Computed().m_OutlineRegion.MakeRegion(&Computed().m_Outline, false, false, nullptr);

    // With no sheeting, or an outline shrunk to a point, the inner curves are the parts themselves
    // and the inner contour is the whole outline. The result is 1 even if the region could not be
    // made; the list is then left empty.
    if (project.TipoCopertura == 0 || Computed().m_Outline.GetKind() == ELEM_POINT) {
        CElement* region = Computed().m_InnerContour.AddNew();
        if (region->MakeRegion(&Computed().m_Outline, false, false, nullptr))
            region->SetRegionFillColor(kShapeFillColour);
        else
            Computed().m_InnerContour.RemoveLast();
        Computed().m_InnerUpper.Copy(Computed().m_PartUpper);
        Computed().m_InnerSide.Copy(Computed().m_PartRight);
        Computed().m_InnerSideMirror.Copy(Computed().m_PartLeft);
        Computed().m_InnerLower.Copy(Computed().m_PartLower);
        return 1;
    }

    // The kernel measures this former at its own size; the scope gives every
    // later computation its own tolerance back.
    CToleranceScope tolerance;
    if (m_HeightMM + m_HalfWidthMM > 0)
        tolerance.SetKernelFactor(m_HeightMM + m_HalfWidthMM);
    const CDoubleRect box = BoxOf(Computed().m_Outline);
    int types[3];
    double thicknesses[3];
    for (int part = 0; part < 3; ++part)
        GetPartSheeting(project, part, &types[part], &thicknesses[part]);
    int result = 1;

    // The sides come before the upper and lower curves, because those read the inner sides' ends
    // and, for a flat part, cut the sides back.
    if (types[2] > 0) {
        BuildInnerSides(thicknesses[2]);
    } else {
        Computed().m_InnerSide.Copy(Computed().m_PartRight);
        Computed().m_InnerSideMirror.Copy(Computed().m_PartLeft);
    }

    const double t0 = thicknesses[0], t1 = thicknesses[1];
    // For example, with the outline from 0 to 3 and sheetings of 3 above and 1 below, 3 < 4 holds,
    // the inner faces lie at 0 and 1, and the line goes to y = 0.5.
    if (box.Height() < t0 + t1 + 1e-7) {
        // Too low for both sheetings: one line half way between their inner
        // faces (y = ((upper - t0) + (lower + t1)) / 2).
        const double y = ((m_YUpperMM - t0) + (m_YLowerMM + t1)) / 2;
        const double x = EndOf(Computed().m_InnerSideMirror, 1).x;
        Segment(Computed().m_InnerUpper, CPointListPoint(x, y), CPointListPoint(-x, y));
        Computed().m_InnerLower.Copy(Computed().m_InnerUpper);
    } else {
        for (int part = 0; part < 2; ++part)
            if (!BuildInnerUpperOrLower(part, types[part], thicknesses[part]))
                result = 0;
    }

    // An outline that is flat in either direction encloses no area, so it gets no sheeting regions
    // and a failed outline region does not count against it.
    if (box.Width() > ProgramContext().GeometricTolerance &&
        box.Height() > ProgramContext().GeometricTolerance) {
        if (!outlineRegion)
            result = 0;
        else if (!BuildSheetingRegions(project, types, thicknesses))
            result = 0;
    }

    // For a height of 100 and a half width of 50 the limit is 25, which is 0.25 % of the 100 by
    // 100 box. The loop runs backwards so that RemoveAt does not shift the indices still to come.
    const double smallest = m_HeightMM * m_HalfWidthMM * 0.005;
    for (int i = Computed().m_InnerContour.GetCount() - 1; i >= 0; --i) {
        CElement* region = Computed().m_InnerContour.GetAt(i);
        region->SetRegionFillColor(kShapeFillColour);
        if (std::fabs(region->GetArea()) < smallest)
            Computed().m_InnerContour.RemoveAt(i);
    }
    return result;
}

// Slides the two sides inwards by t2 in mirrored directions: with t2 = 2 and a slant of 30 degrees
// the left one moves by (1.73, 1) and the right one by (-1.73, 1). Their lengths do not change in
// the move; shortening them is a separate step.
void COrdinata::BuildInnerSides(double t2)
{
    const CDoubleRect box = BoxOf(Computed().m_Outline);
    if (2 * t2 + 1e-7 > box.Width()) {
        // Too narrow for both side sheetings: the centre line.
        Segment(Computed().m_InnerSide, CPointListPoint(0, EndOf(Computed().m_PartLeft, 0).y),
                CPointListPoint(0, EndOf(Computed().m_PartLeft, 1).y));
        Computed().m_InnerSideMirror.Copy(Computed().m_InnerSide);
        return;
    }
    const double a = SlantAngle * kRadians;
    Computed().m_InnerSideMirror.Copy(Computed().m_PartLeft);
    Computed().m_InnerSideMirror.Move(t2 * std::cos(a), t2 * std::sin(a));
    Computed().m_InnerSide.Copy(Computed().m_PartRight);
    Computed().m_InnerSide.Move(-t2 * std::cos(a), t2 * std::sin(a));
    if (std::fabs(SlantAngle) <= 1e-7 || Computed().m_InnerSideMirror.GetKind() != ELEM_LINE)
        return;
    // Slanted sides that meet: each keeps its piece beyond the meeting point.
    CPointList hits;
    Computed().m_InnerSideMirror.IntersectWith(&Computed().m_InnerSide, &hits, 0);
    if (hits.size() != 1)
        return;
    const CPointListPoint p(hits[0]->x, hits[0]->y);
    // End 0 is the lower end of a side, which the cuts in BuildInnerUpperOrLower rely on too.
    // Sides with a positive slant close in downwards, so the piece from p up to end 1 stays.
    if (SlantAngle > 0)
        Segment(Computed().m_InnerSideMirror, p, EndOf(Computed().m_InnerSideMirror, 1));
    else
        Segment(Computed().m_InnerSideMirror, EndOf(Computed().m_InnerSideMirror, 0), p);
    Computed().m_InnerSide.Copy(Computed().m_InnerSideMirror);
    Computed().m_InnerSide.Mirror(CPointListPoint(0, -10), CPointListPoint(0, 10));
}

// Part 0 is the upper part (its inner curve running right to left), part 1
// the lower one (left to right); their mirror-image rules differ in sign
// only. False when the offset of a curved sheeting failed (the inner curve
// then has its stand-in).
bool COrdinata::BuildInnerUpperOrLower(int part, int type, double t)
{
    const bool upper = part == 0;
    CElement& outer = upper ? Computed().m_PartUpper : Computed().m_PartLower;
    CElement& inner = upper ? Computed().m_InnerUpper : Computed().m_InnerLower;
    const double sign = upper ? 1 : -1; // towards the outside
    const double edge = upper ? m_YUpperMM : m_YLowerMM;
    const double halfWidth = upper ? m_HalfWidthUpperMM : m_HalfWidthLowerMM;
    const CDoubleRect box = BoxOf(outer);
    if (type == 0 || t <= 1e-7) {
        inner.Copy(outer);
        return true;
    }
    if (box.Height() <= t) {
        // A flat part: a horizontal line inside it, the sides cut there.
        const double fillet = m_FilletMM[upper ? 1 : 3];
        // A set fillet height replaces the thickness as the depth of the cut: with the upper edge
        // at 50 and t = 3, y is 47 without a fillet and 48 with one of 2.
        const double y = edge - sign * (fillet > 1e-7 ? fillet : t);
        CPointList hits;
        if (Computed().m_InnerSideMirror.GetKind() == ELEM_LINE)
            hits = Crossings(Computed().m_InnerSideMirror, CPointListPoint(-(halfWidth + 10), y),
                             CPointListPoint(halfWidth + 10, y));
        // The right point is the mirror image of the left one. Both sides are shortened to these
        // points, so that they share their corners with the inner curve.
        if (hits.size() == 1) {
            const CPointListPoint left(hits[0]->x, y), right(-hits[0]->x, y);
            if (upper) {
                Segment(Computed().m_InnerSideMirror, EndOf(Computed().m_InnerSideMirror, 0), left);
                Segment(Computed().m_InnerSide, EndOf(Computed().m_InnerSide, 0), right);
                Segment(inner, right, left);
            } else {
                Segment(Computed().m_InnerSideMirror, left, EndOf(Computed().m_InnerSideMirror, 1));
                Segment(Computed().m_InnerSide, right, EndOf(Computed().m_InnerSide, 1));
                Segment(inner, left, right);
            }
            return true;
        }
        // The sides' own ends (their far ends when they are lines).
        const int end = (Computed().m_InnerSideMirror.GetKind() == ELEM_LINE) == upper ? 1 : 0;
        if (upper)
            Segment(inner, EndOf(Computed().m_InnerSide, end), EndOf(Computed().m_InnerSideMirror, end));
        else
            Segment(inner, EndOf(Computed().m_InnerSideMirror, end), EndOf(Computed().m_InnerSide, end));
        return true;
    }
    if (type == 2) {
        CDDKCurves offset;
        bool offsetOk = true;
        // The offset is tried only on a part wider than 2.2 t, so t = 5 needs more than 11. On a
        // narrower one the list stays empty, the inner curve becomes a point at x = 0, and the
        // method still returns true.
        if (2.2 * t < box.Width() && outer.GetCurve(1))
            offsetOk = outer.OffsetCurveGeometry(&offset, -t, outer.GetCurve(1));
        if (offset.GetCount() == 1) {
            inner.Copy(*offset.GetAt(0));
            const CPointListPoint start = EndOf(inner, 0), end = EndOf(inner, 1);
            // BuildSheetingRegions counts on the upper curve ending at the left and the lower one
            // at the right, whichever way the offset runs.
            if (upper ? start.x < end.x : end.x < start.x)
                ReverseCurve(&inner, inner.GetCurve(1));
        } else {
            inner.SetPoint(0, upper ? box.bottom : box.top, 0, 0, 5.0, std::string(), 0.0);
        }
        return offsetOk;
    }
    if (type == 1) {
        const double y = edge - sign * t;
        CPointList hits =
            Crossings(outer, CPointListPoint(halfWidth + 10, y), CPointListPoint(-(halfWidth + 10), y));
        // The order of the two crossings does not matter, since x is taken as a magnitude and
        // mirrored. With another number of crossings the inner curve stays as ApplySheeting
        // cleared it.
        if (hits.size() == 2) {
            const double x = std::fabs(hits[0]->x);
            if (upper)
                Segment(inner, CPointListPoint(x, y), CPointListPoint(-x, y));
            else
                Segment(inner, CPointListPoint(-x, y), CPointListPoint(x, y));
        }
    }
    return true;
}
