#pragma once

#include "core/ColorRef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CDDKCurves;
class CDrawCanvas;
class CElement;
struct CPointListPoint;
class CSnapMarkerList;
class CViewTransform;
class QPainter;

// The CAD view's object-snap candidates (held by a reference list, which the
// screen canvas fills while it draws) and its tracking symbols.
class CViewCadSnaps
{
public:
    // Candidate types the view tells apart.
    static constexpr uint32_t kDeferredPerpendicular = 0x8000;
    static constexpr uint32_t kDeferredTangent = 0x10000;

    CViewCadSnaps();
    ~CViewCadSnaps();
    CViewCadSnaps(const CViewCadSnaps&) = delete;
    CViewCadSnaps& operator=(const CViewCadSnaps&) = delete;

    // The clock of the search's dwell and expiry times (tests install their
    // own; empty: the system clock); the search starts afresh.
    static void SetClock(std::function<int64_t()> millis);

    // The caption of a candidate type ("Endpoint" ...).
    static std::string TypeName(uint32_t type);
    // The foot on the element of the perpendicular (or the tangent) from
    // (refX, refY), searched within aperture of (x, y).
    static bool DeferredFoot(CElement& element, bool perpendicular, double x, double y, double aperture,
                             double refX, double refY, double* footX, double* footY);

    CDDKCurves& GetHolder() const { return *m_holder; }
    int CountCandidates() const;
    void DeleteCandidates();
    // The nearest candidate closer than maxDistance that is not a parallel
    // one: the point moves onto it; its type and entity id are returned.
    bool FindNearest(double* x, double* y, double maxDistance, uint32_t* type, int32_t* entity) const;
    // The direction of the parallel candidate; false when there is none.
    bool ParallelDirection(double* angle) const;
    // One slice of the object-snap search around (x, y): true when it found
    // candidates.
    bool Search(double x, double y, double aperture, uint32_t mask, double refX, double refY, CElement* drawn,
                bool textEdit, int objectSnapOn, int smartPolar45);
    // Whether the candidates changed since the last call.
    bool TakeChanged();
    // A tracking ray through the point (kind 2 ortho, 3 perpendicular, 4
    // tangent, 5 diagonal); an equal one is not added again.
    void AddRayMarker(const CPointListPoint& at, double angle, int kind);
    // The element's markers through a main grip, or through a laid-out
    // (secondary) grip; diagonals too with smart polar 45.
    void AddGripMarkers(CElement& element, int grip, bool secondary, int smartPolar45);
    // Whether the candidates changed since the search last took the flag.
    bool IsChanged() const;
    // Onto the nearest tracking ray within tolerance, or onto the crossing of
    // the two rays near the point; caption names what acted.
    bool SnapToMarkers(double* x, double* y, double tolerance, std::string* caption);
    void DrawMarkers(CDrawCanvas& canvas) const;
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
