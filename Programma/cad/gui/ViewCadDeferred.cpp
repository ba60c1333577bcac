// Tracking rays along and across the curves through an entered point, the
// deferred perpendicular and tangent snaps that move the first point along
// with the cursor, and the construction line of a parallel snap.
#include "cad/gui/ViewCad.h"

#include "core/Opzioni.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/curves/GkCurve.h"

#include <cmath>

// Picks the curves that pass through the point and gives each one two rays, along its tangent and
// at right angles to it. Where two curves cross, the point gets four rays. With clear false the
// new rays join the markers already there.
void CViewCad::AddCurveTrackingMarkers(const CPointListPoint& point, bool clear)
{
    if (clear)
        ClearTrackingMarkers();
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    std::vector<uint32_t> ids, segments, kinds;
    std::vector<double> parameters;
    // The four vectors run in parallel, so index i stands for one hit. The tiny tolerance keeps
    // out curves that merely pass near the point.
    PickAllIndexed(point.x, point.y, 1e-7, ids, segments, parameters, kinds);
    for (size_t i = 0; i < ids.size(); ++i) {
        CElement* e = curves->FindById(int32_t(ids[i]));
        GkCurve* curve = e ? e->GetCurve() : nullptr;
        if (!curve)
            continue;
        GkCurveParam at{parameters[i], int32_t(segments[i])};
        GkPoint tangent{};
        if (!gk_curve_tangent_at(curve, &at, &tangent))
            continue;
        // A vertical tangent (0, 1) gives t = pi/2, so the second ray lies at pi.
        const double t = std::atan2(tangent.y, tangent.x);
        m_snaps.AddRayMarker(point, t, 4);
        m_snaps.AddRayMarker(point, t + 1.570796326794897, 3);
    }
}

void CViewCad::FollowDeferredSnap()
{
    if (!m_bDeferredPerpendicular && !m_bDeferredTangent)
        return;
    CDDKCurves* curves = Curves();
    CPointListPoint& s0 = m_stepPoints[0];
    // If the element can no longer be found, s0 keeps its last position and is still copied to the
    // base point and the marker below.
    if (CElement* e = curves ? curves->FindById(m_nDeferredSnapEntity) : nullptr) {
        const double aperture = m_state.view.DeviceToLengthX(g_Opzioni.AperturSizePixel);
        const CPointListPoint& c = CursorPoint();
        CViewCadSnaps::DeferredFoot(*e, m_bDeferredPerpendicular != 0, m_ptDeferredSnap.x, m_ptDeferredSnap.y,
                                    aperture, c.x, c.y, &s0.x, &s0.y);
    }
    m_ptBase = s0;
    m_ptDeferredMarker = s0;
    ClearTrackingMarkers();
}

void CViewCad::UpdateParallelTrackingLine()
{
    double a = 0.0;
    if (!m_snaps.IsChanged() || !m_snaps.ParallelDirection(&a))
        return;
    // Through the base point along the edge the search found.
    m_trackingElement.Clear(false, false);
    // The 100 units only fix the direction: with base (10, 5) and a = 0 the second point is (110,
    // 5).
    const CPointListPoint through(m_ptBase.x + 100.0 * std::cos(a), m_ptBase.y + 100.0 * std::sin(a), 1);
    m_trackingElement.MakeSegment(m_ptBase, through, ELEM_XLINE);
    m_trackingElement.SetSelected(true, 0);
    m_trackingElement.SetColor(int16_t(m_canvas.contrastColor & 0xFFFF));
}
