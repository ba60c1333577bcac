/*
 * Builds the wire path that trims raw foam to a block, in machine coordinates. Build checks the
 * joints, shapes the front and rear edges as polylines, shifts them by the pre-cut offsets and
 * makes the preview region from them. It then chains coloured curves in m_PathCurves: approach,
 * front face, top, rear face and the chosen way home. The colour given to a curve there decides
 * the flag of its points in m_Path, so the curves must be complete before they are flattened.
 */
#include "hotwire/cut/MaterialCutPath.h"

#include "core/MessageService.h"
#include "fuselage/blocks/RuledPaths.h"
#include "hotwire/cut/CutBlockSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrontMisplaced = 64525; // "The Front Joints are misplaced, ..."
constexpr int kRearMisplaced = 64526;
constexpr int kRegionFill = 2;
constexpr uint8_t kRegionTransparency = 80;
constexpr double kLeastOffset = 1e-7;
constexpr double kSamePoint = 1e-6;

// True when the upper joint passes the top H, the lower one passes the base, or the two overlap;
// touching is allowed. With Y 0, H 100, width 20, upper 80 and lower 20, the joints span 70 to 90
// and 10 to 30 and fit; with upper 95 the top reaches 105 and they do not.
bool JointsMisplaced(double Y, double H, double width, double upper, double lower)
{
    const double hw = width / 2.0;
    return Y + upper + hw > H || Y + lower - hw < 0.0 || Y + lower + hw > Y + upper - hw;
}

// Needs at least one point, since the first is read without a check.
void MakePolyline(CElement& element, const CPointList& points)
{
    element.MakePolyline(points[0]->x, points[0]->y);
    for (int i = 1; i < int(points.size()); ++i)
        element.AddVertex(points[i]->x, points[i]->y);
}

// The face offset outward by k as one curve running the wanted way (upward
// for the front, downward for the rear); the straight face line otherwise.
void FaceCut(CElement& edge, double k, bool upward, const CPointListPoint& from, const CPointListPoint& to,
             CDDKCurves& path)
{
    CDDKCurves offsets;
    CElement line;
    CElement* cut = &line;
    // Only an offset that yields exactly one curve is used. Otherwise the cut is the straight line
    // between the given points, which leaves the joints out.
    if (edge.OffsetCurveCorners(&offsets, -k, edge.GetCurve(), true) && offsets.GetCount() == 1) {
        cut = offsets.GetAt(0);
        CPointListPoint start, end;
        cut->GetEndPointXY(0, &start);
        cut->GetEndPointXY(1, &end);
        // The offset may run either way, so its end heights are compared and it is turned round
        // when it runs against the wanted direction.
        if (upward ? start.y > end.y : start.y < end.y)
            cut->ReverseDirection(start.x, start.y);
    } else {
        line.SetLine(from.x, from.y, to.x, to.y);
    }
    // The cut may point into offsets, which ends with this function, so the path gets a copy.
    CMaterialCutPath::AppendCurveCopy(path, *cut, CMaterialCutPath::kCuttingColour);
}

} // namespace

void CMaterialCutPath::AddJointShape(CPointList& polyline, int shape, double faceX, double centreY,
                                     double width, double depth)
{
    const double h = width / 2.0;
    const double d = depth;
    switch (shape) {
    // The mouth at the face is narrower than the far end by 0.2 of the width on both sides: width
    // 20 gives a mouth of 12, from -6 to +6 about the centre, and 20 at full depth.
    case jointDovetail:
        polyline.AddPoint(faceX, centreY - h + 0.2 * width, 0);
        polyline.AddPoint(faceX + d, centreY - h, 0);
        polyline.AddPoint(faceX + d, centreY + h, 0);
        polyline.AddPoint(faceX, centreY + h - 0.2 * width, 0);
        break;
    case jointRectangle:
        polyline.AddPoint(faceX, centreY - h, 0);
        polyline.AddPoint(faceX + d, centreY - h, 0);
        polyline.AddPoint(faceX + d, centreY + h, 0);
        polyline.AddPoint(faceX, centreY + h, 0);
        break;
    case jointTriangle:
        polyline.AddPoint(faceX, centreY - h, 0);
        polyline.AddPoint(faceX + d, centreY, 0);
        polyline.AddPoint(faceX, centreY + h, 0);
        break;
    // An unknown shape adds no vertices, so the face stays straight at that joint.
    default:
        break;
    }
}

void CMaterialCutPath::AppendSegmentTo(CDDKCurves& curves, const CPointListPoint& to, int colour)
{
    CPointListPoint from{};
    if (curves.GetCount() > 0)
        curves.GetAt(curves.GetCount() - 1)->GetEndPointXY(1, &from);
    CElement segment;
    segment.SetLine(from.x, from.y, to.x, to.y);
    AppendCurveCopy(curves, segment, colour);
}

void CMaterialCutPath::AppendCurveCopy(CDDKCurves& curves, const CElement& curve, int colour)
{
    const int index = curves.AddCopy(curve, -999);
    curves.GetAt(index)->SetColor(int16_t(colour));
}

int CMaterialCutPath::Build(const CCutBlockSettings& s, double W, double H)
{
    // Clearing comes before the joint checks, so an early return leaves no result of a previous
    // call behind.
    for (CElement* element : {&m_FrontEdge, &m_RearEdge, &m_MaterialRegion})
        element->Clear(true, true);
    m_PathCurves.RemoveAll();
    m_Path.RemoveAll();

    const double Y = s.m_dBlockYDistance_MM;
    if (s.m_bJointsCutFront &&
        JointsMisplaced(Y, H, s.m_dJointWidthFront_MM, s.m_dJoint1OyFront_MM, s.m_dJoint2OyFront_MM)) {
        AfxMessageBox(kFrontMisplaced, MB_OK | MB_ICONERROR);
        return frontJointsMisplaced;
    }
    if (s.m_bJointsCutRear &&
        JointsMisplaced(Y, H, s.m_dJointWidthRear_MM, s.m_dJoint1OyRear_MM, s.m_dJoint2OyRear_MM)) {
        AfxMessageBox(kRearMisplaced, MB_OK | MB_ICONERROR);
        return rearJointsMisplaced;
    }
    const double Ox = s.m_dCutMaterialOx_MM;
    const double Oy = s.m_dCutMaterialOy_MM;

    CPointList front;
    front.AddPoint(0.0, 0.0, 0);
    if (s.m_bJointsCutFront) {
        // The lower joint (Joint2) goes in before the upper one, so that the edge climbs steadily
        // from base to top. The check above has ruled out that they overlap in the other order.
        AddJointShape(front, s.m_nJointFormaFront, 0.0, Y + s.m_dJoint2OyFront_MM, s.m_dJointWidthFront_MM,
                      s.m_dJointHeightFront_MM);
        AddJointShape(front, s.m_nJointFormaFront, 0.0, Y + s.m_dJoint1OyFront_MM, s.m_dJointWidthFront_MM,
                      s.m_dJointHeightFront_MM);
    }
    front.AddPoint(0.0, H, 0);
    CPointList rear;
    rear.AddPoint(W, 0.0, 0);
    if (s.m_bJointsCutRear) {
        AddJointShape(rear, s.m_nJointFormaRear, W, Y + s.m_dJoint2OyRear_MM, s.m_dJointWidthRear_MM,
                      s.m_dJointHeightRear_MM);
        AddJointShape(rear, s.m_nJointFormaRear, W, Y + s.m_dJoint1OyRear_MM, s.m_dJointWidthRear_MM,
                      s.m_dJointHeightRear_MM);
    }
    rear.AddPoint(W, H, 0);
    // The rear edge was built upward like the front, because AddJointShape lists vertices from
    // bottom to top; it is turned here to run down, as the outline and the cut need it.
    std::reverse(rear.begin(), rear.end());
    for (CPointList* edge : {&front, &rear})
        for (auto& p : *edge) {
            p->x += Ox;
            p->y += Oy;
        }
    MakePolyline(m_FrontEdge, front);
    MakePolyline(m_RearEdge, rear);

    CPointList outline(front);
    outline.Copy(rear, true);
    // Repeats the first front point to close the boundary.
    outline.AddPoint(Ox, Oy, 0);
    CElement boundary;
    MakePolyline(boundary, outline);
    if (m_MaterialRegion.MakeRegion(&boundary, false, false, nullptr)) {
        m_MaterialRegion.SetRegionFillColor(kRegionFill);
        m_MaterialRegion.SetRegionTransparency(kRegionTransparency);
    }

    // The wire runs half a kerf outside the block: with Ox 10 and a kerf of 2, the front line lies
    // at x = 9.
    const double k = s.m_dCutMaterialKerf_MM / 2.0;
    const double S = s.m_dKerfTypeSafeHeight_MM;
    CDDKCurves& path = m_PathCurves;
    // An offset of practically zero gets no approach segment, as it would have no length.
    if (Oy > kLeastOffset)
        AppendSegmentTo(path, {0.0, Oy}, kPositioningColour);
    if (Ox > kLeastOffset)
        AppendSegmentTo(path, {Ox - k, Oy}, kCuttingColour);
    FaceCut(m_FrontEdge, k, true, {Ox - k, Oy}, {Ox - k, Oy + H}, path);
    // Cutting the top runs half a kerf above it; otherwise the wire crosses at the safe height as
    // a positioning move. With Oy 5, H 50, k 1 and S 10 that is y = 56 or y = 65. Both ways come
    // down to Oy + H, where the rear cut starts.
    if (s.m_bCutUpperMaterial) {
        AppendSegmentTo(path, {Ox - k, Oy + H + k}, kCuttingColour);
        AppendSegmentTo(path, {Ox + W + k, Oy + H + k}, kCuttingColour);
        AppendSegmentTo(path, {Ox + W + k, Oy + H}, kCuttingColour);
    } else {
        AppendSegmentTo(path, {Ox - k, Oy + H + S}, kPositioningColour);
        AppendSegmentTo(path, {Ox + W + k, Oy + H + S}, kPositioningColour);
        AppendSegmentTo(path, {Ox + W + k, Oy + H}, kPositioningColour);
    }
    FaceCut(m_RearEdge, k, false, {Ox + W + k, Oy + H}, {Ox + W + k, Oy}, path);

    switch (s.m_nCutMaterialToHomeType) {
    case CCutBlockSettings::homeFastBack:
    case CCutBlockSettings::homeSlowBack: {
        const int colour = s.m_nCutMaterialToHomeType == CCutBlockSettings::homeFastBack ? kPositioningColour
                                                                                         : kCuttingColour;
        // The start index is fixed before anything is appended, so only the outward curves are
        // retraced: 0, 1, 2 are followed by 2, 1, 0, turned round. Working on a copy leaves the
        // outward curves as they were.
        for (int i = path.GetCount() - 1; i >= 0; --i) {
            CElement back;
            back.Copy(*path.GetAt(i));
            CPointListPoint start;
            back.GetEndPointXY(0, &start);
            back.ReverseDirection(start.x, start.y);
            AppendCurveCopy(path, back, colour);
        }
        break;
    }
    case CCutBlockSettings::homeSafePath: {
        // Rear joints stick out beyond W, so their depth is added to the clearance: Ox 10, W 200,
        // safe X 15 and depth 8 give x = 233. The wire leaves sideways at the base, rises, crosses
        // back to x = 0 and drops to the origin.
        const double j = s.m_bJointsCutRear ? s.m_dJointHeightRear_MM : 0.0;
        const double x = Ox + W + s.m_dCutMaterialToHomeSafeX_MM + j;
        const double y = Oy + H + s.m_dCutMaterialToHomeSafeY_MM;
        AppendSegmentTo(path, {x, Oy}, kPositioningColour);
        AppendSegmentTo(path, {x, y}, kPositioningColour);
        AppendSegmentTo(path, {0.0, y}, kPositioningColour);
        AppendSegmentTo(path, {0.0, 0.0}, kPositioningColour);
        break;
    }
    default:
        break;
    }

    // The points of each curve, flagged by its colour; points that repeat
    // their predecessor go.
    for (CElement* curve : path) {
        CDDKCurves one(1);
        one.AddReference(curve, false);
        CPointList points;
        CurvesToPointList(one, points);
        const uint8_t flag = curve->GetColor() == kPositioningColour ? 1 : 0;
        for (const auto& p : points) {
            const CPointListPoint* last = m_Path.empty() ? nullptr : m_Path.back().get();
            // Where a curve starts at the end of the one before, the shared point is kept once
            // with the earlier flag, so a flag describes the move that leads to its point.
            // Positioning from (0,0) to (0,5) and then cutting to (9,5) gives flags 1, 1, 0.
            if (last && std::abs(p->x - last->x) + std::abs(p->y - last->y) < kSamePoint)
                continue;
            m_Path.AddPoint(p->x, p->y, flag);
        }
    }
    return builtOk;
}
