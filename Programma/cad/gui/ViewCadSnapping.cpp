// Cursor snapping of the CAD view: the object-snap candidate, the raster
// edge, the grid, the polar, parallel, ortho and radial directions from the
// base point, grips and picked vertices, with the tracking figures that show
// which one acted. The arithmetic is cad/SnapMath's.
#include "cad/SnapMath.h"
#include "cad/gui/ViewCad.h"
#include "core/Opzioni.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QColor>

#include <cmath>

namespace {
snapmath::SPoint ToSnap(const CPointListPoint& p)
{
    return {p.x, p.y};
}

// Writes the snapped position back, keeping the rest of the record.
bool Apply(bool hit, const snapmath::SPoint& s, CPointListPoint* point)
{
    // A miss leaves the point as it was, and hit is returned so that callers can pass it straight
    // on.
    if (hit) {
        point->x = s.x;
        point->y = s.y;
    }
    return hit;
}

// Twice the pick box in drawing units, so a box of 10 pixels attracts over the length of 20 at any
// zoom.
double MagnetLength(const CViewTransform& view)
{
    return 2.0 * view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel);
}
} // namespace

// Turns the client position into a world point and runs the snaps in a fixed order: object,
// raster, grid, tracking markers, polar, parallel, ortho, radial, grips, vertices. Each one starts
// from the point the earlier ones left, so a later hit wins. The result does not tell whether a
// snap acted, but whether the pointer counts as moved since the last button press.
bool CViewCad::ApplySnaps(CPointListPoint* point, QPoint* client, bool commit)
{
    ClientToWorld(client->x(), client->y(), &point->x, &point->y);
    bool moved = true;
    // Without a drag, a move under 35 pixels on both axes does not count. With the point accepted,
    // 34 right and 10 down gives false, while 35 right gives true. The snaps run in either case.
    if ((m_nDragState == 0 && std::abs(client->x() - m_ptLastButtonDown.x()) < 35 &&
         std::abs(client->y() - m_ptLastButtonDown.y()) < 35) ||
        !m_bPointAccepted)
        moved = false;
    const CViewTransform& view = m_state.view;
    double pick = view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel + 1);
    if (KeyState() & Qt::ControlModifier)
        pick *= g_Opzioni.MagnifyFactor;
    // The object snap has its own capture distance, which Ctrl does not enlarge.
    const double capture = view.DeviceToLengthX(g_Opzioni.AutosnapmarkerSizePixel);
    auto updateClient = [&] { *client = WorldToClient(point->x, point->y); };

    bool found = false;
    m_nLastSnapType = 0;
    if (m_bWantsPoint && m_snap.m_bObjectSnap) {
        uint32_t type = 0;
        int32_t owner = 0;
        if (m_snaps.FindNearest(&point->x, &point->y, capture, &type, &owner)) {
            found = true;
            m_nLastSnapType = int(type);
            // Only a committed point records a deferred tangent or perpendicular with its element
            // and drops the candidates. A mere hover leaves them for the next move.
            if (commit) {
                m_bDeferredTangent = type == CViewCadSnaps::kDeferredTangent;
                m_bDeferredPerpendicular = type == CViewCadSnaps::kDeferredPerpendicular;
                m_ptDeferredSnap = *point;
                m_nDeferredSnapEntity = owner;
                m_snaps.DeleteCandidates();
            }
            updateClient();
        }
    }
    if (CCadDrawing* drawing = GetDrawing();
        drawing && drawing->m_bRasterSnap && SnapToRasterEdge(point, pick))
        updateClient();
    // The grid acts only in point phases 1 to 3, so a step that asks for no point is not pulled to
    // it.
    if (m_snap.m_bGridSnap && m_nPointPhase >= 1 && m_nPointPhase <= 3 && SnapToGrid(point))
        updateClient();

    // Names for the slots of m_snapEngineFlags. The Active ones say that a mode was tried, the Hit
    // ones that it caught the point.
    int& orthoActive = m_snapEngineFlags[0];
    int& smartPolarHit = m_snapEngineFlags[1];
    int& polarActive = m_snapEngineFlags[2];
    int& polarHit = m_snapEngineFlags[3];
    int& radialActive = m_snapEngineFlags[4];
    int& radialHit = m_snapEngineFlags[5];
    polarActive = polarHit = smartPolarHit = radialHit = 0;
    bool tracked = false;
    m_trackingLines->RemoveAll();
    if ((m_bWantsPoint || m_nInputState == 6) && m_snap.m_bSmartPolarSnap) {
        smartPolarHit = SnapToTrackingMarkers(point);
        if (smartPolarHit)
            updateClient();
    }
    // Directions need a point to start from, so the first point of a command (phase 1) is left
    // free of polar, ortho and radial.
    const bool fromBase = m_bHasBasePoint && (m_nPointPhase == 2 || m_nPointPhase == 3);
    if (m_snap.m_bPolarSnap && fromBase) {
        polarActive = 1;
        polarHit = SnapPolar(point, m_ptBase);
        tracked = polarHit;
    }
    if (m_bWantsPoint && m_snap.m_bObjectSnap && SnapParallel(point, m_ptBase)) {
        tracked = true;
        // The parallel direction replaces the polar one, so the polar hit is withdrawn.
        polarHit = 0;
    }
    orthoActive = 0;
    if (m_snap.m_bOrthoSnap && fromBase) {
        orthoActive = 1;
        SnapOrtho(point, m_ptBase);
        // Ortho counts as tracked whatever SnapOrtho returns, so the ray is drawn whenever the
        // mode applies.
        tracked = true;
    }
    radialActive = 0;
    if (m_snap.m_bRadialSnap && fromBase) {
        radialActive = 1;
        radialHit = SnapRadial(point, m_ptBase);
        // Measured after the snap, so the circle goes through the final point. At or below
        // TollUnits it is left out, as its radius would be practically zero.
        const double r = std::hypot(point->x - m_ptBase.x, point->y - m_ptBase.y);
        if (r > g_Opzioni.TollUnits) {
            CElement* circle = m_trackingLines->AddNew();
            double radius = r;
            circle->SetCircleChecked(m_ptBase.x, m_ptBase.y, r, &radius);
            circle->SetSelected(true, 0);
        }
    }
    if (radialActive || tracked) {
        CPointListPoint from = m_ptBase, through = *point;
        const int kind = m_tempElements[0].GetKind();
        // The input point still lies on the base, within 1e-7.
        const bool onBase = std::hypot(InputPoint().x - m_ptBase.x, InputPoint().y - m_ptBase.y) < 1e-7;
        if (onBase && (kind == 1 || kind == 2 || kind == 3 ||
                       (kind == 6 && (m_nStepCode < 118 || m_nStepCode > 135)))) {
            // Nothing drawn from the base yet: the ray runs on past the point.
            from = *point;
            // Mirrors the base through the point. From base (0,0) and point (3,2) the ray runs
            // from (3,2) to (6,4).
            through.x = 2 * point->x - m_ptBase.x;
            through.y = 2 * point->y - m_ptBase.y;
        }
        CElement* ray = m_trackingLines->AddNew();
        ray->MakeSegment(from, through, 3);
        ray->SetSelected(true, 0);
        AddSnapMarker(m_trackingLines.get(), *point, 8);
    }

    m_bCursorOnGrip = 0;
    CDDKCurves* curves = Curves();
    // Grips are tried only without an object snap, so they cannot pull the point off it.
    if (!found && curves) {
        int grips[3] = {-1, -1, -1};
        double gx = point->x, gy = point->y;
        if (curves->PickGrip(point->x, point->y, pick, &grips[0], &grips[1], &grips[2], &gx, &gy,
                             &m_canvas)) {
            point->x = gx;
            point->y = gy;
            updateClient();
            // The point moves on any grip pick, but the cursor counts as on a grip only when at
            // least one index was filled in.
            if (grips[0] >= 0 || grips[1] >= 0 || grips[2] >= 0)
                m_bCursorOnGrip = 1;
        }
    }
    // Picked vertices come last and so win over the snaps before them, an object snap included.
    if ((m_bVertexWindow || m_bVertexSelectionActive) && m_vertices.SnapPoint(point, pick)) {
        updateClient();
        m_bCursorOnGrip = 1;
    }
    return moved;
}

// Looks for an edge in the image around the point and moves the point onto it. Returns false
// without a raster file name, without a loaded image or when no edge is near.
bool CViewCad::SnapToRasterEdge(CPointListPoint* point, double tolerance)
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || drawing->m_strRasterFile.empty() || drawing->m_pRaster.isNull())
        return false;
    const CViewTransform& raster = drawing->m_xfRaster;
    const QImage& image = drawing->m_pRaster;
    // The added pixel keeps the search from shrinking to nothing when the tolerance is less than
    // one pixel of the image.
    const int n = raster.LengthToDeviceX(tolerance) + 1;
    const int w = image.width(), h = image.height();
    const int cx = raster.ToDeviceX(point->x);
    // Image rows count from the top and the raster transform from the bottom, hence the flip. With
    // h = 100, a device y of 0 is row 99.
    const int cy = h - 1 - raster.ToDeviceY(point->y);
    auto darkness = [&](int i, int j) {
        const int x = cx + i, y = cy + j;
        // Places outside the image count as white, so the search may run over the border without
        // reading there.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0;
        const QRgb c = image.pixel(x, y);
        // Runs from 0 for white to 765 for black; the colour (200, 100, 50) gives 415.
        return 765 - qRed(c) - qGreen(c) - qBlue(c);
    };
    int di = 0, dj = 0;
    if (!snapmath::FindRasterEdge(darkness, n, &di, &dj))
        return false;
    point->x = raster.ToWorldX(cx + di);
    // Undoes the flip before going back to world coordinates, so row 99 of 100 becomes 0 again.
    point->y = raster.ToWorldY(h - 1 - (cy + dj));
    return true;
}

bool CViewCad::SnapToGrid(CPointListPoint* point)
{
    snapmath::SPoint s = ToSnap(*point);
    const snapmath::SGrid grid{g_Opzioni.GridSizeX, g_Opzioni.GridSizeY, g_Opzioni.GridOffsetX,
                               g_Opzioni.GridOffsetY, g_Opzioni.GridAngle};
    // Apply takes s by reference and so reads it after the snap has moved it, in whatever order
    // the arguments are evaluated. Taken by value, it could hold the old position.
    return Apply(snapmath::SnapToGrid(s, grid), s, point);
}

bool CViewCad::SnapPolar(CPointListPoint* point, CPointListPoint base)
{
    std::vector<double> extra;
    for (const auto& a : g_Opzioni.PolarSnapAltriAngoli)
        extra.push_back(a->x);
    snapmath::SPolar polar;
    polar.step = g_Opzioni.PolarSnapStep;
    // With PolarSnapRelative the angles count from m_dRelativeBaseAngle, which EndCommand sets
    // back to 0.
    polar.zero = g_Opzioni.PolarSnapOffset + (g_Opzioni.PolarSnapRelative ? m_dRelativeBaseAngle : 0.0);
    // Points to the local vector, so polar must not outlive this call.
    polar.extraAngles = g_Opzioni.PolarSnapUsaAltriAngoli ? &extra : nullptr;
    polar.magnet = MagnetLength(m_state.view);
    snapmath::SPoint s = ToSnap(*point);
    return Apply(snapmath::SnapPolar(s, ToSnap(base), polar), s, point);
}

bool CViewCad::SnapParallel(CPointListPoint* point, CPointListPoint base)
{
    const int wasShown = m_bParallelShown;
    // Cleared first, so each early return leaves the parallel reported as not shown.
    m_bParallelShown = 0;
    double direction = 0.0;
    if (!m_snaps.ParallelDirection(&direction))
        return false;
    snapmath::SPoint s = ToSnap(*point);
    if (!snapmath::SnapParallel(s, ToSnap(base), direction, MagnetLength(m_state.view)))
        return false;
    Apply(true, s, point);
    m_bParallelShown = 1;
    // Refreshes only when the parallel first appears, which spares a redraw on each mouse move
    // along it.
    if (!wasShown)
        RefreshView(false);
    return true;
}

// Takes its angle from the grid options and its step from the polar ones, so changing either
// affects ortho too.
bool CViewCad::SnapOrtho(CPointListPoint* point, CPointListPoint base)
{
    snapmath::SPoint s = ToSnap(*point);
    return Apply(snapmath::SnapOrtho(s, ToSnap(base), g_Opzioni.GridAngle, g_Opzioni.PolarSnapStep), s,
                 point);
}

// Passes a magnet length, which ortho does not, so the point may lie too far off to be caught.
bool CViewCad::SnapRadial(CPointListPoint* point, CPointListPoint base)
{
    snapmath::SPoint s = ToSnap(*point);
    return Apply(snapmath::SnapRadial(s, ToSnap(base), g_Opzioni.RadialSnapSpace, MagnetLength(m_state.view)),
                 s, point);
}

// Adds a diamond and two crossing arms as three elements. The size is given in pixels and
// converted here, so the marker looks equally large at any zoom when it is made.
void CViewCad::AddSnapMarker(CDDKCurves* list, CPointListPoint at, int sizePixels)
{
    const snapmath::SMarker m = snapmath::MarkerFigure(ToSnap(at), m_state.view.DeviceToLengthX(sizePixels));
    CElement* diamond = list->AddNew();
    diamond->MakePolyline(m.diamond[0].x, m.diamond[0].y);
    // Starts at 1 because MakePolyline has already placed the first corner.
    for (size_t i = 1; i < m.diamond.size(); ++i)
        diamond->AddVertex(m.diamond[i].x, m.diamond[i].y);
    for (const auto& arm : {m.horizontal, m.vertical}) {
        CPointListPoint a, b;
        a.x = arm[0].x;
        a.y = arm[0].y;
        b.x = arm[1].x;
        b.y = arm[1].y;
        list->AddNew()->MakeSegment(a, b, 1);
    }
}

// --- the object-snap search and the tracking markers ---

void CViewCad::SearchForOSnap()
{
    Guarded("CViewCad::SearchForOSnap", [&] {
        // With no point wanted or no snap kind chosen, old candidates are removed so that none is
        // caught later.
        if (!m_bWantsPoint || m_snap.m_nObjectSnapKinds <= 0) {
            m_snaps.DeleteCandidates();
            return;
        }
        if (m_snap.m_bObjectSnap) {
            double aperture = m_state.view.DeviceToLengthX(g_Opzioni.AperturSizePixel);
            // Ctrl enlarges the aperture only while bit 0x100 is among the chosen kinds.
            if ((KeyState() & Qt::ControlModifier) && (m_snap.m_nObjectSnapKinds & 0x100))
                aperture *= g_Opzioni.MagnifyFactor;
            const CPointListPoint& c = CursorPoint();
            // A successful search replays the mouse move, so the running step takes up the result
            // at once and not at the pointer's next move.
            if (m_snaps.Search(c.x, c.y, aperture, uint32_t(m_snap.m_nObjectSnapKinds), m_ptBase.x,
                               m_ptBase.y, &m_tempElements[1], IsTextEditCommand(), m_snap.m_bObjectSnap,
                               m_snap.m_bSmartPolarSnap45))
                SimulateMouseMove(nullptr);
            // repaint() draws immediately, where update() would wait for the event loop.
            if (m_snaps.TakeChanged())
                viewport()->repaint();
        }
        m_cmd.hoverElement.Clear(true, false);
    });
}

void CViewCad::ClearTrackingMarkers()
{
    m_snaps.DeleteMarkers();
}

// Adds rays at 0 and 90 degrees. With clear false they join the markers already there, so several
// points can be tracked together.
void CViewCad::AddOrthoTrackingMarkers(const CPointListPoint& point, bool clear)
{
    if (clear)
        ClearTrackingMarkers();
    m_snaps.AddRayMarker(point, 0.0, 2);
    m_snaps.AddRayMarker(point, 1.570796326794897, 2);
}

void CViewCad::AddDiagonalTrackingMarkers(const CPointListPoint& point, bool clear)
{
    if (clear)
        ClearTrackingMarkers();
    // The angles are 45 and 135 degrees in radians.
    m_snaps.AddRayMarker(point, 0.7853981633974483, 5);
    m_snaps.AddRayMarker(point, 2.356194490192345, 5);
}

// Adds rays along the last segment and square to it, then the 0 and 90 degree pair. For a segment
// at 30 degrees they are 30, 120, 0 and 90; for one at 0 the first two repeat the directions of
// the last two.
void CViewCad::AddSegmentTrackingMarkers(const CPointListPoint& point, bool clear)
{
    if (clear)
        ClearTrackingMarkers();
    const double a = m_cmd.lastSegmentAngle;
    m_snaps.AddRayMarker(point, a, 4);
    m_snaps.AddRayMarker(point, a + 1.570796326794897, 3);
    m_snaps.AddRayMarker(point, 0.0, 2);
    m_snaps.AddRayMarker(point, 1.570796326794897, 2);
}

// Works within the same distance as MagnetLength and lets the marker search fill in the tracking
// caption.
bool CViewCad::SnapToTrackingMarkers(CPointListPoint* point)
{
    const double tolerance = 2.0 * m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel);
    return m_snaps.SnapToMarkers(&point->x, &point->y, tolerance, &m_strTrackingCaption);
}
