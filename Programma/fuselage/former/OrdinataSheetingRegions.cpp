// The regions of a former's sheeting: the region inside a uniform sheeting
// and its ring, or the sheeting pieces of each part cut from the outline.
#include "core/ProgramContext.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

#include <cmath>
#include <numbers>

using formergeometry::EndOf;
using formergeometry::kRadians;

namespace {

// Segments per quarter circle of the uniform sheeting's inner buffer.
constexpr int kSheetingQuadrantSegments = 10;

// The polygon beginning with the inner curve from its start p0 to its end
// p1 (a polyline lengthened by 0.1 at both ends, else the chord), going on
// through the given points and back to p0.
void CuttingPolygon(CElement& polygon, CElement& inner, std::initializer_list<CPointListPoint> rest,
                    CPointListPoint* p0, CPointListPoint* p1)
{
    if (inner.GetKind() == ELEM_POLYLINE) {
        polygon.Copy(inner);
        // The overshoot carries the cut past both ends of the curve, which may stop right on the
        // outline.
        polygon.Lengthen(0.1, false);
        polygon.Lengthen(0.1, true);
    } else {
        polygon.MakePolyline(EndOf(inner, 0).x, EndOf(inner, 0).y);
        polygon.AddVertex(EndOf(inner, 1).x, EndOf(inner, 1).y);
    }
    *p0 = EndOf(polygon, 0);
    *p1 = EndOf(polygon, 1);
    // p0 and p1 are read before these points go in, since end 1 of the polygon moves with each
    // added vertex.
    for (const CPointListPoint& p : rest)
        polygon.AddVertex(p.x, p.y);
    polygon.AddVertex(p0->x, p0->y);
}

} // namespace

// Expects the inner curves from ApplySheeting and an outline region that was made. A failed cut
// sets the result to 0 while the remaining parts are still cut.
int COrdinata::BuildSheetingRegions(CFormerHost& project, const int types[3], const double thicknesses[3])
{
    if (project.TipoCopertura == 1) {
        // Uniform: the outline buffered inwards, and the ring between the two.
        const bool ok = Computed().m_InnerContour.BufferOf(
            &Computed().m_OutlineRegion, -project.SpessoreCoperturaUniformeMM, kSheetingQuadrantSegments);
        for (int i = Computed().m_InnerContour.GetCount() - 1; i >= 0; --i)
            if (Computed().m_InnerContour.GetAt(i)->GetKind() != ELEM_REGION)
                Computed().m_InnerContour.RemoveAt(i);
        // The first inner region alone becomes the hole. When the buffer leaves no region inside,
        // the ring stays empty.
        if (!Computed().m_InnerContour.empty()) {
            Computed().m_SheetingRing.Copy(Computed().m_OutlineRegion);
            CElement hole;
            Computed().m_InnerContour.GetAt(0)->CopyAsPolyline(hole);
            Computed().m_SheetingRing.AddRegionBoundary(&hole, false, false, nullptr);
        }
        return ok ? 1 : 0;
    }

    // Starts as the whole outline; the cutters below take the sheeted parts away from it, and what
    // is left is the inside.
    Computed().m_InnerContour.AddCopy(Computed().m_OutlineRegion, -999);
    const double tolerance = ProgramContext().GeometricTolerance;
    const double a = SlantAngle * kRadians;
    int result = 1;
    CPointListPoint p0, p1;
    // The points after the inner curve depend on its ends: a first build
    // finds them.
    if (types[0] > 0 && thicknesses[0] > tolerance) {
        CElement polygon, probe;
        const double w = m_HalfWidthUpperMM;
        CuttingPolygon(probe, Computed().m_InnerUpper, {}, &p0, &p1);
        if (types[0] == 1) {
            // With p0 = (20, 47), p1 = (-20, 47), w = 25 and a height of 100 the added corners are
            // (-55, 47), (-55, 147), (55, 147) and (55, 47). The list is built from the probe's
            // ends before the call writes p0 and p1 again.
            CuttingPolygon(polygon, Computed().m_InnerUpper,
                           {{p1.x - w - 10, p1.y},
                            {p1.x - w - 10, p1.y + m_HeightMM},
                            {p0.x + w + 10, p1.y + m_HeightMM},
                            {p0.x + w + 10, p0.y}},
                           &p0, &p1);
        } else {
            // From the left end the cut runs on against the direction in which BuildInnerSides
            // moved the left side. A thickness of 3 and w = 25 give r = 31.
            const double r = 2 * thicknesses[0] + w, b = a + std::numbers::pi;
            const CPointListPoint q(p1.x + r * std::cos(b), p1.y + r * std::sin(b));
            CuttingPolygon(polygon, Computed().m_InnerUpper,
                           {q, {q.x, m_YUpperMM + 10}, {-q.x, m_YUpperMM + 10}, {-q.x, q.y}}, &p0, &p1);
        }
        result &= CutPartSheeting(polygon, Computed().m_SheetUpper);
    }
    if (types[1] > 0 && thicknesses[1] > tolerance) {
        CElement polygon, probe;
        const double w = m_HalfWidthLowerMM;
        CuttingPolygon(probe, Computed().m_InnerLower, {}, &p0, &p1);
        if (types[1] == 1) {
            CuttingPolygon(polygon, Computed().m_InnerLower,
                           {{p1.x + w + 10, p1.y},
                            {p1.x + w + 10, p1.y - m_HeightMM},
                            {p0.x - w - 10, p1.y - m_HeightMM},
                            {p0.x - w - 10, p0.y}},
                           &p0, &p1);
        } else {
            // The lower curve ends at the right, so the cut goes on in the outward direction of
            // the right side, (cos a, -sin a).
            const double r = 2 * thicknesses[1] + w, b = -a;
            const CPointListPoint q(p1.x + r * std::cos(b), p1.y + r * std::sin(b));
            CuttingPolygon(polygon, Computed().m_InnerLower,
                           {q, {q.x, m_YLowerMM - 10}, {-q.x, m_YLowerMM - 10}, {-q.x, q.y}}, &p0, &p1);
        }
        result &= CutPartSheeting(polygon, Computed().m_SheetLower);
    }
    if (types[2] > 0 && thicknesses[2] > tolerance && Computed().m_InnerSide.GetKind() == ELEM_LINE) {
        CElement side;
        // A copy is lengthened, so that m_InnerSide itself keeps its ends.
        side.Copy(Computed().m_InnerSide);
        side.Lengthen(0.5 * tolerance, false);
        side.Lengthen(0.5 * tolerance, true);
        const CPointListPoint s = EndOf(side, 0), e = EndOf(side, 1);
        // The band starts at the inner face and is twice as wide as the sheeting: for a thickness
        // of 2 it is 4 wide and ends 2 beyond the outer side.
        const double d = 2 * thicknesses[2], c = -a;
        CElement polygon;
        polygon.MakePolyline(s.x, s.y);
        polygon.AddVertex(e.x, e.y);
        polygon.AddVertex(e.x + d * std::cos(c), e.y + d * std::sin(c));
        polygon.AddVertex(s.x + d * std::cos(c), s.y + d * std::sin(c));
        polygon.AddVertex(s.x, s.y);
        result &= CutPartSheeting(polygon, Computed().m_SheetSide);
        // Turned to the left only after the right-hand cut has used it. The left piece is mirrored
        // from the right one below, so here the polygon is just subtracted.
        polygon.Mirror(CPointListPoint(0, -10), CPointListPoint(0, 10));
        CElement mirrored;
        if (mirrored.MakeRegion(&polygon, false, false, nullptr))
            Computed().m_InnerContour.SubtractFromAll(&mirrored);
        else
            result = 0;
        Computed().m_SheetSideMirror.Copy(Computed().m_SheetSide);
        Computed().m_SheetSideMirror.Mirror(CPointListPoint(0, -10), CPointListPoint(0, 10));
    }
    return result;
}

int COrdinata::CutPartSheeting(CElement& polygon, CElement& piece)
{
    CElement cutter;
    if (!cutter.MakeRegion(&polygon, false, false, nullptr))
        return 0;
    if (!Computed().m_InnerContour.SubtractFromAll(&cutter))
        return 0;
    CDDKCurves pieces;
    // Intersected with the full outline, not with what earlier cuts left, so pieces of
    // neighbouring parts may overlap at a corner. The cutter is already gone from the inner
    // contour by now, even if this step returns 0.
    if (!pieces.IntersectionOf(&Computed().m_OutlineRegion, &cutter) || pieces.empty())
        return 0;
    // Where the cutter meets the outline in several places, the first piece alone is kept.
    piece.Copy(*pieces.GetAt(0));
    return 1;
}
