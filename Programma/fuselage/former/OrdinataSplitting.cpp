// A former cut into halves or quarters along x = 0 and y = 0, the pieces
// moved apart by the gap between them.
#include "drawing/geos/GeosContext.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

#include <cmath>

using formergeometry::BoxOf;

namespace {

// Clips each region of the former with rectangles that meet on the cutting lines, and shifts each
// piece outwards by half the gap. ApplySplitting runs this for the shape with holes and the plain
// shape, then colours the pieces and drops slivers; SplitRegion picks the rectangles from the two
// split flags. With neither flag set, both shapes are copied unchanged.
constexpr int kShapeFill = 40;

} // namespace

int COrdinata::ApplySplitting(CFormerHost& /*project*/)
{
    Computed().m_SplitShapeHoles.RemoveAll();
    Computed().m_SplitShape.RemoveAll();
    if (!APPLICA_SPLIT_ORIZZ && !APPLICA_SPLIT_VERT) {
        Computed().m_SplitShapeHoles.Append(&Computed().m_ShapeHoles, false, nullptr, -998, false);
        Computed().m_SplitShape.Append(&Computed().m_Shape, false, nullptr, -998, false);
        return 1;
    }
    // Slivers a cut leaves are dropped.
    const double smallest = m_HalfWidthMM * m_HeightMM * 0.001;
    // An area limit, not a length: a half width of 50 and a height of 100 give 5.
    for (auto [source, target] : {std::pair(&Computed().m_ShapeHoles, &Computed().m_SplitShapeHoles),
                                  std::pair(&Computed().m_Shape, &Computed().m_SplitShape)}) {
        for (CElement* region : *source)
            if (region->GetKind() == ELEM_REGION)
                SplitRegion(*region, *target, 0.0);
        // Backwards, so that RemoveAt does not shift pieces still to be visited.
        for (int i = target->GetCount() - 1; i >= 0; --i) {
            CElement* piece = target->GetAt(i);
            if (piece->GetKind() == ELEM_REGION)
                piece->SetRegionFillColor(kShapeFill);
            if (std::fabs(piece->GetArea()) < smallest)
                target->RemoveAt(i);
        }
    }
    return 1;
}

// The horizontal cut lies at y; a vertical cut alone ignores it.
int COrdinata::SplitRegion(CElement& region, CDDKCurves& target, double y)
{
    GeosGeometryPtr g(region.ToGeosGeometry(false));
    // A region without usable geometry is passed on whole, not lost.
    if (!g || GEOSisEmpty_r(GeosHandle(), g.get())) {
        target.AddCopy(region, -998);
        return 0;
    }
    // The former's outline, not the region's own box, sets the rectangles; the tenth added on each
    // side keeps the outer edges clear of the outline.
    CDoubleRect box = BoxOf(Computed().m_Outline);
    const double dx = 0.1 * box.Width(), dy = 0.1 * box.Height();
    const double L = box.left - dx, R = box.right + dx, T = box.top + dy, B = box.bottom - dy;
    // Each side moves by half: a SplitOffsetMM of 4 shifts the pieces by -2 and +2, leaving a gap
    // of 4.
    const double h = SplitOffsetMM / 2;
    if (APPLICA_SPLIT_VERT && !APPLICA_SPLIT_ORIZZ) {
        AddClippedPieces(target, g.get(), L, T, 0, B, -h, 0);
        AddClippedPieces(target, g.get(), 0, T, R, B, +h, 0);
    } else if (APPLICA_SPLIT_VERT && APPLICA_SPLIT_ORIZZ) {
        AddClippedPieces(target, g.get(), L, T, 0, y, -h, +h);
        AddClippedPieces(target, g.get(), 0, T, R, y, +h, +h);
        AddClippedPieces(target, g.get(), L, y, 0, B, -h, -h);
        AddClippedPieces(target, g.get(), 0, y, R, B, +h, -h);
    } else {
        AddClippedPieces(target, g.get(), L, T, R, y, 0, +h);
        AddClippedPieces(target, g.get(), L, y, R, B, 0, -h);
    }
    return 1;
}
