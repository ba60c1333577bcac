// Kept apart from the view's other files: the snap search's own settings
// record shares its name with the view's snap switches.
#include "cad/gui/ViewCadSnaps.h"

#include "drawing/list/DDKCurves.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/render/MarkerGlyphs.h"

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
