// Kept apart from the view's other files: the snap search's own settings
// record shares its name with the view's snap switches.
#include "cad/gui/ViewCadSnaps.h"

#include "drawing/list/DDKCurves.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/render/MarkerGlyphs.h"

#include <cmath>

CViewCadSnaps::CViewCadSnaps()
    : m_holder(std::make_unique<CDDKCurves>(20000)), m_markers(std::make_unique<CSnapMarkerList>())
{
}

CViewCadSnaps::~CViewCadSnaps() = default;

int CViewCadSnaps::CountCandidates() const
{
    return int(m_holder->GetSnapPoints()->size());
}

void CViewCadSnaps::DeleteCandidates()
{
    m_holder->GetSnapPoints()->DeleteAll();
}

bool CViewCadSnaps::FindNearest(double* x, double* y, double maxDistance, uint32_t* type,
                                int32_t* entity) const
{
    static_assert(kDeferredPerpendicular == SNAP_DEFERRED_PERPENDICULAR &&
                  kDeferredTangent == SNAP_DEFERRED_TANGENT);
    CPointListPoint point(*x, *y);
    if (!m_holder->GetSnapPoints()->FindNearest(point, maxDistance, type, entity))
        return false;
    *x = point.x;
    *y = point.y;
    return true;
}

bool CViewCadSnaps::ParallelDirection(double* angle) const
{
    const CSnapPointList& points = *m_holder->GetSnapPoints();
    const int index = points.FindByType(SNAP_PARALLEL, 1);
    if (index < 0)
        return false;
    // The producer keeps the edge's unit direction in context 2 and 3.
    *angle = std::atan2(points[index]->context[3], points[index]->context[2]);
    return true;
}

void CViewCadSnaps::RemoveParallel()
{
    m_holder->GetSnapPoints()->RemoveParallel();
}

void CViewCadSnaps::DeleteMarkers()
{
    m_markers->DeleteAll();
}

int CViewCadSnaps::CountMarkers() const
{
    return int(m_markers->size());
}

void CViewCadSnaps::DrawCandidates(QPainter& painter, const CViewTransform& view, CDDKCurves* markers,
                                   int halfSize, COLORREF color) const
{
    if (!markers)
        return;
    for (const auto& candidate : *m_holder->GetSnapPoints()) {
        CSnapGlyphPoint point;
        point.x = candidate->x;
        point.y = candidate->y;
        point.type = candidate->type;
        DrawSnapGlyph(*markers, &painter, view, point, halfSize, color);
    }
}
