// Bridges placed on the tool-centre path of a toolpath.
#include "cam/records/Bridge.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

void CBridge::SnapToCurve(CElement* element, double tolerance, int32_t toolpathId)
{
    m_bSnapped = 0;
    CElementAttachment* attachment = element ? element->GetAttachment() : nullptr;
    CDDKCurves* pieces = attachment ? attachment->GetItems(1) : nullptr;
    if (!pieces)
        return;
    double best = (tolerance + 1) * 10;
    CElement* snappedPiece = nullptr;
    for (CElement* piece : *pieces) {
        if (piece->GetLayer() != -toolpathId)
            continue;
        double x, y, angle, t = 0.0;
        int segment = 0;
        if (!piece->NearestPointEx(m_pos.x, m_pos.y, &x, &y, &angle, &segment, &t)) {
            CPointListPoint vertex;
            int index = 0;
            if (!piece->FindNearestVertex(m_pos.x, m_pos.y, &vertex, &index))
                continue;
            x = vertex.x;
            y = vertex.y;
            segment = index;
            t = index;
        }
        const double d = std::hypot(x - m_pos.x, y - m_pos.y);
        if (d < best) {
            m_snapPos = CPointListPoint(x, y, 1);
            m_nPieceId = piece->GetId();
            m_nSegment = segment;
            m_dParam = t;
            best = d;
            m_bUsed = 0;
            snappedPiece = piece;
        }
    }
    if (!snappedPiece || !(std::hypot(m_pos.x - m_snapPos.x, m_pos.y - m_snapPos.y) < 1.2 * tolerance))
        return;
    m_bSnapped = 1;
    // A bridge must not straddle the piece's start: it moves half its length
    // along the piece, forwards from the first segment, else backwards from the end.
    CPointListPoint start;
    if (!snappedPiece->GetEndPointXY(0, &start) ||
        !(std::hypot(start.x - m_snapPos.x, start.y - m_snapPos.y) < m_dLength / 2))
        return;
    const double along = m_nSegment == 0 ? m_dLength / 2 : snappedPiece->GetLength() - m_dLength / 2;
    double px, py, angle, x, y, t = 0.0;
    int segment = 0;
    if (!snappedPiece->PointAndTangentAtDistance(along, &px, &py, &angle) ||
        !snappedPiece->NearestPointEx(px, py, &x, &y, &angle, &segment, &t))
        return;
    m_snapPos = CPointListPoint(x, y, 1);
    m_nSegment = segment;
    m_dParam = t;
}

void CBridgeList::SnapAllToCurve(CElement* element, double tolerance, int32_t toolpathId)
{
    for (auto& bridge : *this)
        bridge->SnapToCurve(element, tolerance, toolpathId);
}
