// The handles of a former's shape parameters and custom paths, as the
// former editor finds them: point elements and dotted tangent lines on
// "CONTROL_LINES", each tagged with the former's Id and the handle's code.
#include "core/ColorRef.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/ProjectLayers.h"
#include "fuselage/former/Ordinata.h"

#include <cmath>
#include <numbers>

namespace {

// Handle codes.
enum : int {
    kExtraPoint = -3,
    kUpperX = 10,
    kUpperY = 11,
    kLowerX = 12,
    kLowerY = 13,
    kWidest = 14,
    kSlantTop = 15,
    kSlantBottom = 16,
    kUpperPathPoint = 17,
    kLowerPathPoint = 18,
    // AddPathHandles adds 1 to this code for the tangent on the point's other side, so the number
    // after it has to stay free: 19 also yields 20, and 21 below also yields 22.
    kUpperPathTangent = 19, // and 20
    kLowerPathTangent = 21, // and 22
};
constexpr int kDotted = 2;
constexpr double kMarkerSize = 5.0;
constexpr int kSmoothPoint = 1; // a point with tangents of its own

// The point's tag holds the former's Id and its angle holds the handle code; DrawControlLines
// reads angle back as a code, not as a rotation.
void AddHandle(CPointList& points, double x, double y, int id, int code)
{
    CPointListPoint& p = *points[size_t(points.AddPoint(x, y, 1))];
    p.tag = id;
    p.angle = code;
}

// The marker leaves here without a layer or the former's Id, which DrawControlLines sets
// afterwards. pathIndex is the control point's index in its path and stays 0 for the shape
// handles.
CElement* AddMarker(CDDKCurves& drawing, double x, double y, int code, COLORREF colour, int pathIndex = 0)
{
    CElement* marker = drawing.AddNew();
    marker->SetPoint(x, y, 0, 0, kMarkerSize, std::string(), 0.0);
    marker->EditExtras().ownerRole = code;
    marker->EditExtras().markerColor = colour;
    marker->EditExtras().ownerIndex2 = pathIndex;
    return marker;
}

// The control points of a custom path (x mirrored, as the path keeps it)
// with their tangent handles: the handles sit where the path's tangent
// setters take them. A degenerate path shows its ends only.
void AddPathHandles(CDDKCurves& drawing, const CNormCurve& path, bool degenerate, int pointCode,
                    int tangentCode)
{
    const int n = path.GetCount();
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0, last = i == n - 1;
        if (degenerate && !first && !last)
            continue;
        const CNormCurvePoint& point = *path.GetAt(i);
        const double px = -point.m_Punto.x, py = point.m_Punto.y;
        if (point.TipoPunto != kSmoothPoint) {
            AddMarker(drawing, px, py, pointCode, RGB(0, 0, 255), i);
            continue;
        }
        // In the path's own frame the handles are the point minus m_Tang0 and the point plus
        // m_Tang1; negating x turns the x signs round. A path point (-10, 5) with m_Tang0 (2, 1)
        // is drawn at (10, 5) and its first handle at (12, 4). The last point has no first handle
        // and the first point no second one.
        const struct {
            bool shown;
            double x, y;
            int code;
        } tangents[2] = {
            {!last && !degenerate, px + point.m_Tang0.x, py - point.m_Tang0.y, tangentCode},
            {!first && !degenerate, px - point.m_Tang1.x, py + point.m_Tang1.y, tangentCode + 1}};
        for (const auto& t : tangents) {
            if (!t.shown)
                continue;
            CElement* line = drawing.AddNew();
            line->MakeSegment(CPointListPoint(px, py), CPointListPoint(t.x, t.y), ELEM_LINE);
            line->EditExtras().penStyleOverride = kDotted;
            line->SetColor(3);
            // The dotted line carries the same code and point index as the marker at its end, so
            // both lead to the same handle.
            line->EditExtras().ownerRole = t.code;
            line->EditExtras().ownerIndex2 = i;
            AddMarker(drawing, t.x, t.y, t.code, RGB(0, 255, 0), i);
        }
        // A smooth end point gets no marker of its own; an inner one is red, against the blue of
        // points without tangents.
        if (!first && !last)
            AddMarker(drawing, px, py, pointCode, RGB(255, 0, 0), i);
    }
}

} // namespace

// A shape handle is given only while its value's interpolation mode is 0. Points are appended to
// the list, not replaced, so several formers can share one list, told apart by Id and set apart by
// dx and dy.
void COrdinata::CollectHandlePoints(CPointList& points, double dx, double dy, bool withExtra,
                                    const CPointListPoint& extra)
{
    if (withExtra)
        AddHandle(points, extra.x + dx, extra.y + dy, Id, kExtraPoint);
    if (TipoOrdinata == FORMER_ELLIPTICAL) {
        if (TipoInterpOffsetYPuntoRaccordo == 0)
            AddHandle(points, m_HalfWidthMM + dx, m_YWidestMM + dy, Id, kWidest);
        return;
    }
    // The run of the slanted side per unit of height, which keeps the fillet handles on that side.
    // With SlantAngle 45, half width 50, m_YUpperMM 40 and m_FilletMM[1] 10, the kUpperY handle
    // lies at (50 - 10, 40 - 10) = (40, 30). The slant corners also have to lie more than 5 above
    // or below y = 0.
    const double slant = std::tan(SlantAngle * std::numbers::pi / 180);
    const struct {
        bool shown;
        double x, y;
        int code;
    } handles[] = {
        {TipoInterpRaggio[0] == 0, m_HalfWidthUpperMM - m_FilletMM[0], m_YUpperMM, kUpperX},
        {TipoInterpRaggio[1] == 0, m_HalfWidthUpperMM - slant * m_FilletMM[1], m_YUpperMM - m_FilletMM[1],
         kUpperY},
        {TipoInterpRaggio[2] == 0, -m_HalfWidthLowerMM + m_FilletMM[2], m_YLowerMM, kLowerX},
        {TipoInterpRaggio[3] == 0, -m_HalfWidthLowerMM - slant * m_FilletMM[3], m_YLowerMM + m_FilletMM[3],
         kLowerY},
        {InterpSlantAngle == 0 && m_YUpperMM > 5, -m_HalfWidthUpperMM, m_YUpperMM, kSlantTop},
        {InterpSlantAngle == 0 && m_YLowerMM < -5, m_HalfWidthLowerMM, m_YLowerMM, kSlantBottom},
    };
    for (const auto& h : handles)
        if (h.shown)
            AddHandle(points, h.x + dx, h.y + dy, Id, h.code);
}

void COrdinata::DrawControlLines(CCadDrawing& document)
{
    CDDKCurves* drawing = document.GetCurves();
    if (!drawing)
        return;
    // The old handles go before the layer is looked up, so they are gone even when no layer is
    // found.
    drawing->DeleteLayerElements("CONTROL_LINES");
    const int layer = FindProjectLayer(*drawing, "CONTROL_LINES");
    if (layer < 0)
        return;
    CPointList handles;
    CollectHandlePoints(handles, 0, 0, false);
    // The closing loop treats the elements from this index on as the ones added here, so nothing
    // may be removed from the drawing in between.
    const int first = drawing->GetCount();
    if (TipoOrdinata == FORMER_ROUNDED) {
        // One fillet size below 1e-7 is enough to make the path degenerate: sizes 20 and 0 count
        // as such.
        if (TipoRound[0] == 2)
            AddPathHandles(*drawing, m_CustomPath[0], m_FilletMM[0] < 1e-7 || m_FilletMM[1] < 1e-7,
                           kUpperPathPoint, kUpperPathTangent);
        if (TipoRound[1] == 2)
            AddPathHandles(*drawing, m_CustomPath[1], m_FilletMM[2] < 1e-7 || m_FilletMM[3] < 1e-7,
                           kLowerPathPoint, kLowerPathTangent);
    }
    for (const auto& h : handles) {
        const int code = h->angle;
        const COLORREF colour = code == kExtraPoint || code > 18            ? RGB(0, 255, 0)
                                : code == kSlantTop || code == kSlantBottom ? RGB(255, 128, 0)
                                                                            : RGB(0, 0, 255);
        AddMarker(*drawing, h->x, h->y, code, colour);
    }
    // Path handles and shape handles get their layer and former Id here together.
    for (int i = first; i < drawing->GetCount(); ++i) {
        drawing->GetAt(i)->SetLayer(int16_t(layer));
        drawing->GetAt(i)->EditExtras().ownerIndex = Id;
    }
    drawing->RecalcExtents(false);
}
