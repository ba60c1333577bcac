// A former's half outline: its cross-section left of the centre line, from
// the top crossing of that line down to the bottom one.
#include "core/PointList.h"
#include "drawing/element/PolylineBuild.h"
#include "fuselage/former/Ordinata.h"

namespace {

// The first crossing of the element with the vertical segment at x = 0
// from bottom to top; false when there is none.
bool CentreCrossing(CElement& e, double bottom, double top, CPointListPoint* out)
{
    CElement centre;
    centre.MakeSegment(CPointListPoint(0, bottom), CPointListPoint(0, top), ELEM_LINE);
    CPointList hits;
    e.IntersectWith(&centre, &hits, 0);
    if (hits.empty())
        return false;
    *out = CPointListPoint(hits[0]->x, hits[0]->y);
    return true;
}

} // namespace

int COrdinata::BuildHalfOutline()
{
    Computed().m_HalfOutline.Clear(false, false);
    m_bHalfOutlinePolyline = 0;
    const bool upper = Computed().m_PartUpper.GetLength() > 1e-7;
    const bool left = Computed().m_PartLeft.GetLength() > 1e-7;
    const bool lower = Computed().m_PartLower.GetLength() > 1e-7;
    if (!upper && !left && !lower)
        return 0;
    CDoubleRect box;
    Computed().m_Outline.GetBoundingRect(box);
    const double bottom = box.bottom - 10, top = box.top + 10;
    CElement result;
    CPointListPoint crossing;
    if (upper) {
        // The upper part runs right to left: the piece from the centre on.
        if (!CentreCrossing(Computed().m_PartUpper, bottom, top, &crossing))
            return 0;
        result.Copy(Computed().m_PartUpper);
        if (!result.TrimStartAtPoint(crossing))
            return 0;
    }
    if (left) {
        CPointListPoint start, end;
        Computed().m_PartLeft.GetEndPointXY(0, &start);
        Computed().m_PartLeft.GetEndPointXY(1, &end);
        if (upper) {
            result.AddVertex(start.x, start.y);
        } else {
            result.MakePolyline(end.x, end.y);
            result.AddVertex(start.x, start.y);
        }
    }
    if (lower) {
        // The lower part runs left to right: the piece up to the centre.
        if (!CentreCrossing(Computed().m_PartLower, bottom, top, &crossing))
            return 0;
        CElement piece;
        piece.Copy(Computed().m_PartLower);
        if (!piece.TrimEndAtPoint(crossing))
            return 0;
        if (upper || left) {
            if (result.GetCurve(1) && piece.GetCurve(0)) {
                AppendCurveToPolyline(piece.GetCurve(0), result.GetCurve(1));
                result.MainCurveEdited();
            }
        } else {
            result.Copy(piece);
        }
    }
    Computed().m_HalfOutline.Copy(result);
    m_bHalfOutlinePolyline = Computed().m_HalfOutline.GetKind() == ELEM_POLYLINE ? 1 : 0;
    return m_bHalfOutlinePolyline;
}

void COrdinata::UpdateSynchroPoints()
{
    if (!m_bHalfOutlinePolyline)
        return;
    SynchroPoints0.ResolveAllOn(Computed().m_HalfOutline);
    SynchroPoints1.ResolveAllOn(Computed().m_HalfOutline);
}
