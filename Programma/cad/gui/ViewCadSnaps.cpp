// Kept apart from the view's other files: the snap search's own settings
// record shares its name with the view's snap switches.
#include "cad/gui/ViewCadSnaps.h"

#include "core/PointList.h"
#include "core/SnapSettings.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/MarkerGlyphs.h"

#include <cmath>
#include <utility>

// Gives the view a plain interface to two separate lists: the snap candidates, kept in a curve
// list that also runs the search, and the tracking markers. Search leaves its results in the
// candidate list, where FindNearest, ParallelDirection and DrawCandidates read them. AddRayMarker
// and AddGripMarkers collect markers, and SnapToMarkers pulls a point onto them and colours the
// ones that acted, which DrawMarkers then shows. Both lists are created here and live as long as
// the object, so the methods use them without a null test.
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
    // The header repeats these two values as plain numbers so that its users need no snap list
    // header; the build stops if the two sets drift apart.
    static_assert(kDeferredPerpendicular == SNAP_DEFERRED_PERPENDICULAR &&
                  kDeferredTangent == SNAP_DEFERRED_TANGENT);
    // The list works on a copy, so a miss leaves the caller's coordinates as they were.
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
    // A miss leaves angle unwritten. Otherwise the direction (0, 1) gives pi/2, since atan2 takes
    // the y part, context 3, first.
    if (index < 0)
        return false;
    // The producer keeps the edge's unit direction in context 2 and 3.
    *angle = std::atan2(points[index]->context[3], points[index]->context[2]);
    return true;
}

bool CViewCadSnaps::DeferredFoot(CElement& element, bool perpendicular, double x, double y, double aperture,
                                 double refX, double refY, double* footX, double* footY)
{
    // A local list takes the feet, so the view's own candidates stay undisturbed.
    CSnapPointList feet;
    const bool found = perpendicular ? element.SnapPerpendicular(x, y, aperture, refX, refY, feet, 0)
                                     : element.SnapTangent(x, y, aperture, refX, refY, feet, 0);
    // The first foot is read next, so the list must hold one even when the element reports
    // success. With several feet the first is taken, without comparing distances.
    if (!found || feet.empty())
        return false;
    *footX = feet[0]->x;
    *footY = feet[0]->y;
    return true;
}

std::string CViewCadSnaps::TypeName(uint32_t type)
{
    return GetSnapTypeName(type);
}

void CViewCadSnaps::SetClock(std::function<int64_t()> millis)
{
    SetObjectSnapClock(std::move(millis));
    // The reset follows the new clock, so that the search does not go on with times taken from the
    // previous one.
    ResetObjectSnapState();
}

bool CViewCadSnaps::Search(double x, double y, double aperture, uint32_t mask, double refX, double refY,
                           CElement* drawn, bool textEdit, int objectSnapOn, int smartPolar45)
{
    CSnapSettings settings;
    settings.m_bObjectSnap = objectSnapOn;
    settings.m_bSmartPolarSnap45 = smartPolar45;
    return m_holder->FindSnapPoints(x, y, aperture, mask, refX, refY, drawn, textEdit ? 1 : 0, &settings);
}

bool CViewCadSnaps::TakeChanged()
{
    CSnapPointList& points = *m_holder->GetSnapPoints();
    const bool changed = points.changed != 0;
    // Reading clears the flag: a second call gives false unless the candidates changed in between.
    // IsChanged looks without clearing.
    points.SetChanged(0);
    return changed;
}

void CViewCadSnaps::AddRayMarker(const CPointListPoint& at, double angle, int kind)
{
    m_markers->AddRayMarker(at, 0, angle, kind);
}

void CViewCadSnaps::AddGripMarkers(CElement& element, int grip, bool secondary, int smartPolar45)
{
    CSnapSettings settings;
    settings.m_bSmartPolarSnap45 = smartPolar45;
    if (secondary)
        element.AddPointTrackingMarkers(grip, m_markers.get(), true, &settings);
    else
        element.AddGripTrackingMarkers(grip, m_markers.get(), true, &settings);
}

bool CViewCadSnaps::IsChanged() const
{
    return m_holder->GetSnapPoints()->changed != 0;
}

bool CViewCadSnaps::SnapToMarkers(double* x, double* y, double tolerance, std::string* caption)
{
    constexpr int kPlain = 251, kHit = 252;
    const double x0 = *x, y0 = *y;
    // Shrinks to the distance of the closest ray so far, measured from the original point. With
    // tolerance 10 and rays at 6 and then 4, it goes 10, 6, 4 and the point ends on the second
    // ray.
    double best = tolerance;
    CSnapMarker* chosen = nullptr;
    std::vector<CSnapMarker*> hits;
    for (const auto& marker : *m_markers) {
        // Undoes the highlight of the previous call before this one picks its own.
        marker->extra = 0;
        marker->element.SetColor(kPlain);
        // Tested with the full tolerance, not the shrinking one, so that a ray farther than the
        // best still counts towards a crossing.
        if (marker->element.HitTest(x0, y0, tolerance, false))
            hits.push_back(marker.get());
        int segment = 0;
        double t = 0.0;
        if (marker->element.HitTest(x0, y0, best, false, &segment, &t)) {
            double px = x0, py = y0;
            if (marker->element.PointAtParameter(t, segment, &px, &py)) {
                *x = px;
                *y = py;
            }
            best = std::min(best, std::hypot(*x - x0, *y - y0));
            chosen = marker.get();
        }
    }
    caption->clear();
    // Exactly two rays are tried for a crossing; with three or more the nearest ray alone acts.
    if (hits.size() == 2) {
        CPointList crossings;
        hits[0]->element.IntersectWith(&hits[1]->element, &crossings, 0);
        CPointListPoint nearest;
        // Measured from the point already moved onto the nearest ray. When the crossing is too
        // far, the point stays on that ray, yet both rays are highlighted and named.
        if (crossings.FindNearest(CPointListPoint(*x, *y), &nearest) &&
            std::hypot(nearest.x - *x, nearest.y - *y) < tolerance) {
            *x = nearest.x;
            *y = nearest.y;
        }
        for (CSnapMarker* m : hits) {
            m->extra = 1;
            m->element.SetColor(kHit);
        }
        *caption = LoadString(63559);
        for (const CSnapMarker* m : hits)
            if (const size_t at = caption->find("%s"); at != std::string::npos)
                caption->replace(at, 2, m->GetCaption());
    } else if (chosen) {
        chosen->extra = 1;
        chosen->element.SetColor(kHit);
        *caption = chosen->GetCaption();
    }
    return chosen != nullptr;
}

void CViewCadSnaps::DrawMarkers(CDrawCanvas& canvas) const
{
    // The colours are those SnapToMarkers last set.
    for (const auto& marker : *m_markers)
        marker->element.Draw(canvas);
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
