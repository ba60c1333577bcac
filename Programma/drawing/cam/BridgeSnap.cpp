// Bridges placed on the tool-centre path of a toolpath.
#include "cam/records/Bridge.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/PathIndex.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

namespace {

// The stage-1 pieces of a toolpath on an element, in list order, searched
// once for every bridge: the polylines through one index, any other curve
// on its own.
class CSnapPieces
{
public:
    CSnapPieces(CElement* element, int32_t toolpathId) : m_paths(Collect(element, toolpathId)) {}

    CElement* Piece(int index) const { return m_pieces[size_t(index)]; }

    // The piece nearest to p nearer than limit (its index, -1 for none), its
    // nearest point, segment and parameter; the earlier piece among equals.
    int Nearest(const CPointListPoint& p, double limit, CPointListPoint* at, int32_t* segment,
                double* t) const
    {
        CPathSet::Place place;
        int best = -1;
        double bestDistance = limit;
        if (m_paths.Nearest({p.x, p.y}, limit, &place)) {
            best = place.path;
            bestDistance = place.distance;
            *at = CPointListPoint(place.foot.x, place.foot.y, 1);
            *segment = place.at.index;
            *t = place.at.t;
        }
        for (size_t i = 0; i < m_others.size(); ++i) {
            CElement* other = m_pieces[size_t(m_others[i])];
            double x, y, angle, u = 0.0;
            int k = 0;
            if (!other->NearestPointEx(p.x, p.y, &x, &y, &angle, &k, &u)) {
                CPointListPoint vertex;
                if (!other->FindNearestVertex(p.x, p.y, &vertex, &k))
                    continue;
                x = vertex.x;
                y = vertex.y;
                u = k;
            }
            const double d = std::hypot(x - p.x, y - p.y);
            if (d < bestDistance || (best >= 0 && d == bestDistance && best > m_others[i])) {
                best = m_others[i];
                bestDistance = d;
                *at = CPointListPoint(x, y, 1);
                *segment = k;
                *t = u;
            }
        }
        return best;
    }

    // The place at a path length along a piece: its point, segment and
    // parameter.
    bool AtLength(int index, double along, CPointListPoint* at, int32_t* segment, double* t) const
    {
        const CPathLengths& path = m_paths.Path(index);
        if (path.SegmentCount() > 0) {
            GkCurveParam param = path.ParamAt(along, false);
            GkPoint point;
            if (!gk_curve_eval_point(path.Curve(), &param, &point))
                return false;
            *at = CPointListPoint(point.x, point.y, 1);
            *segment = param.index;
            *t = param.t;
            return true;
        }
        // Not a polyline: walked and searched as the element gives them.
        CElement* piece = Piece(index);
        double px, py, angle, x, y, u = 0.0;
        int k = 0;
        if (!piece->PointAndTangentAtDistance(along, &px, &py, &angle) ||
            !piece->NearestPointEx(px, py, &x, &y, &angle, &k, &u))
            return false;
        *at = CPointListPoint(x, y, 1);
        *segment = k;
        *t = u;
        return true;
    }

    double Length(int index) const
    {
        const CPathLengths& path = m_paths.Path(index);
        return path.SegmentCount() > 0 ? path.Length() : Piece(index)->GetLength();
    }

private:
    std::vector<const GkCurve*> Collect(CElement* element, int32_t toolpathId)
    {
        std::vector<const GkCurve*> curves;
        CElementAttachment* attachment = element ? element->GetAttachment() : nullptr;
        if (!attachment)
            return curves;
        for (CElement* piece : attachment->ItemsOf(1, toolpathId)) {
            const GkCurve* curve = piece->GetCurve(0);
            const bool polyline = curve && curve->type == GK_TYPE_POLYLINE;
            if (!polyline)
                m_others.push_back(int(m_pieces.size()));
            m_pieces.push_back(piece);
            curves.push_back(polyline ? curve : nullptr);
        }
        return curves;
    }

    std::vector<CElement*> m_pieces;
    std::vector<int> m_others;
    CPathSet m_paths;
};

// The bridge onto the nearest piece, accepted within 1.2 x tolerance.
void SnapOnto(CBridge& bridge, const CSnapPieces& pieces, double tolerance)
{
    bridge.m_bSnapped = 0;
    CPointListPoint at;
    int32_t segment = 0;
    double t = 0.0;
    const int index = pieces.Nearest(bridge.m_pos, (tolerance + 1) * 10, &at, &segment, &t);
    if (index < 0)
        return;
    CElement* snappedPiece = pieces.Piece(index);
    bridge.m_snapPos = at;
    bridge.m_nPieceId = snappedPiece->GetId();
    bridge.m_nSegment = segment;
    bridge.m_dParam = t;
    bridge.m_bUsed = 0;
    if (!(std::hypot(bridge.m_pos.x - at.x, bridge.m_pos.y - at.y) < 1.2 * tolerance))
        return;
    bridge.m_bSnapped = 1;
    // A bridge must not straddle the piece's start: it moves half its length
    // along the piece, forwards from the first segment, else backwards from the end.
    CPointListPoint start;
    if (!snappedPiece->GetEndPointXY(0, &start) ||
        !(std::hypot(start.x - at.x, start.y - at.y) < bridge.m_dLength / 2))
        return;
    const double along =
        bridge.m_nSegment == 0 ? bridge.m_dLength / 2 : pieces.Length(index) - bridge.m_dLength / 2;
    if (pieces.AtLength(index, along, &at, &segment, &t)) {
        bridge.m_snapPos = at;
        bridge.m_nSegment = segment;
        bridge.m_dParam = t;
    }
}

} // namespace

void CBridge::SnapToCurve(CElement* element, double tolerance, int32_t toolpathId)
{
    SnapOnto(*this, CSnapPieces(element, toolpathId), tolerance);
}

void CBridgeList::SnapAllToCurve(CElement* element, double tolerance, int32_t toolpathId)
{
    if (empty())
        return;
    const CSnapPieces pieces(element, toolpathId);
    for (auto& bridge : *this)
        SnapOnto(*bridge, pieces, tolerance);
}
