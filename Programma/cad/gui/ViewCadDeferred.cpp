// Tracking rays along and across the curves through an entered point, and
// the deferred perpendicular and tangent snaps that move the first point
// along with the cursor.
#include "cad/gui/ViewCad.h"

#include "core/Opzioni.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/curves/GkCurve.h"

#include <cmath>

void CViewCad::AddCurveTrackingMarkers(const CPointListPoint& point, bool clear)
{
    if (clear)
        ClearTrackingMarkers();
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    std::vector<uint32_t> ids, segments, kinds;
    std::vector<double> parameters;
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
