#pragma once

#include "core/ColorRef.h"

#include <memory>

class CDDKCurves;
class CSnapMarkerList;
class CViewTransform;
class QPainter;

// The CAD view's object-snap candidates (held by a reference list, which the
// screen canvas fills while it draws) and its tracking symbols.
class CViewCadSnaps
{
public:
    CViewCadSnaps();
    ~CViewCadSnaps();
    CViewCadSnaps(const CViewCadSnaps&) = delete;
    CViewCadSnaps& operator=(const CViewCadSnaps&) = delete;

    CDDKCurves& GetHolder() const { return *m_holder; }
    int CountCandidates() const;
    void DeleteCandidates();
    // Drops the candidate of a parallel snap, when there is one.
    void RemoveParallel();
    void DeleteMarkers();
    int CountMarkers() const;
    // Each candidate's glyph from the marker drawing.
    void DrawCandidates(QPainter& painter, const CViewTransform& view, CDDKCurves* markers, int halfSize,
                        COLORREF color) const;

private:
    std::unique_ptr<CDDKCurves> m_holder;
    std::unique_ptr<CSnapMarkerList> m_markers;
};
