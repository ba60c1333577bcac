// The construction lines of the interpolated former values along the
// fuselage and the control points the former editor lets the user drag, on
// "CONTROL_LINES" of the project drawing; the curves through the formers'
// points along an edge, which the side panels' edges are made of too.
#include "fuselage/common/ProjectLayers.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"

#include <algorithm>
#include <cmath>

namespace {

// Rebuilds the control layer of the drawing in two passes: curves that join one value of the
// formers along the fuselage, then point markers. Each table row pairs a function that places a
// former's point with a test of whether that former controls the value. DrawControlLines walks the
// formers once per row and flushes the gathered points at each control former, so one curve spans
// the formers between two controls. The markers carry a former's id and a role code in the
// element's extras. Without the end points of both the side and the top outline the layer is left
// empty.
constexpr int kDotted = 2;
constexpr int kWide = 2;
constexpr double kMarkerSize = 5.0;
// Marker colours, red in the low byte.
constexpr uint32_t kGreen = 0xFF00;
constexpr uint32_t kBlue = 0xFF0000;
// Red 0xFF in the low byte and green 0x80 in the next one.
constexpr uint32_t kOrange = 0x80FF;

// One construction line: where a former puts its point and whether it
// controls the line's value.
struct ControlLine {
    int16_t colour;
    int penWidth;
    int penStyle;
    // Gives the point in drawing coordinates; side and top are the front end points of the side
    // and top outlines, to which the former's own millimetres are added.
    CPointListPoint (*point)(const COrdinata&, const CPointListPoint& side, const CPointListPoint& top);
    // True ends the current curve at this former and starts the next one there.
    bool (*control)(const COrdinata&);
};

bool Rounded(const COrdinata& f)
{
    return f.TipoOrdinata == FORMER_ROUNDED;
}

const ControlLine kSlantLines[] = {
    {6, 0, kDotted,
     [](const COrdinata& f, const CPointListPoint& s, const CPointListPoint& t) {
         return CPointListPoint(s.x + f.m_XMM, t.y + f.m_HalfWidthUpperMM);
     },
     [](const COrdinata& f) { return f.InterpSlantAngle == 0; }},
    {4, 0, kDotted,
     [](const COrdinata& f, const CPointListPoint& s, const CPointListPoint& t) {
         return CPointListPoint(s.x + f.m_XMM, t.y - f.m_HalfWidthLowerMM);
     },
     [](const COrdinata& f) { return f.InterpSlantAngle == 0; }},
};

// Two rows over the side view, then two over the top view. On a rounded former the top rows follow
// the inner end of the fillet: a half width of 100 with a fillet of 20 gives 80 above the centre,
// or 80 below it in the lower row. On the other types both rows use the widest point, so they
// coincide there.
const ControlLine kFilletLines[] = {
    {6, kWide, 0,
     [](const COrdinata& f, const CPointListPoint& s, const CPointListPoint&) {
         return CPointListPoint(s.x + f.m_XMM, s.y + f.GetSideEdgeMM(0));
     },
     [](const COrdinata& f) { return f.GetSideEdgeMode(0) == 0; }},
    {4, kWide, 0,
     [](const COrdinata& f, const CPointListPoint& s, const CPointListPoint&) {
         return CPointListPoint(s.x + f.m_XMM, s.y + f.GetSideEdgeMM(1));
     },
     [](const COrdinata& f) { return f.GetSideEdgeMode(1) == 0; }},
    {6, kWide, 0,
     [](const COrdinata& f, const CPointListPoint&, const CPointListPoint& t) {
         return Rounded(f) ? CPointListPoint(t.x + f.m_XMM, t.y + f.m_HalfWidthUpperMM - f.m_FilletMM[0])
                           : CPointListPoint(t.x + f.m_XMM, t.y + f.m_YWidestMM);
     },
     [](const COrdinata& f) {
         return Rounded(f) ? f.TipoInterpRaggio[0] == 0 : f.TipoInterpOffsetYPuntoRaccordo == 0;
     }},
    {4, kWide, 0,
     [](const COrdinata& f, const CPointListPoint&, const CPointListPoint& t) {
         return Rounded(f) ? CPointListPoint(t.x + f.m_XMM, t.y - f.m_HalfWidthLowerMM + f.m_FilletMM[2])
                           : CPointListPoint(t.x + f.m_XMM, t.y + f.m_YWidestMM);
     },
     [](const COrdinata& f) {
         return Rounded(f) ? f.TipoInterpRaggio[2] == 0 : f.TipoInterpOffsetYPuntoRaccordo == 0;
     }},
};

// A curve of values along the fuselage must not turn back in x: a spline
// through formers close together with very different values can.
bool DoublesBack(CElement& curve, size_t points)
{
    CPointList samples;
    curve.SampleEvenly(samples, int(std::max<size_t>(200, 20 * points)));
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i]->x < samples[i - 1]->x - 1e-7)
            return true;
    return false;
}

// The element is returned so that the caller can still add a reference point to its extras.
CElement* AddMarker(CDDKCurves& drawing, int16_t layer, double x, double y, int id, int code, uint32_t colour)
{
    CElement* marker = drawing.AddNew();
    marker->SetPoint(x, y, 0, 0, kMarkerSize, std::string(), 0.0);
    marker->SetLayer(layer);
    marker->EditExtras().ownerIndex = id;
    marker->EditExtras().ownerRole = code;
    marker->EditExtras().markerColor = colour;
    return marker;
}

} // namespace

// Returns null and leaves the points alone when there are fewer than two. Otherwise the new
// element is appended to out and the points are cut down to the last one, from which the next
// curve goes on.
CElement* COrdinataList::BuildEdgeCurves(CDDKCurves& out, CPointList& points, int16_t colour, bool straight)
{
    if (points.size() < 2)
        return nullptr;
    CElement* curve = out.AddNew();
    if (points.size() == 2) {
        curve->MakeSegment(*points[0], *points[1], ELEM_LINE);
    } else {
        // The spline call takes a list it could change, so it gets a copy and the polyline below
        // still reads the caller's points.
        CPointList through(points);
        // A spline too large to flatten within the display limit would be
        // flattened again at every look-up: such values get a polyline.
        if (straight || !curve->SetSplineThroughPoints(&through) || !curve->GetCurve(0) ||
            DoublesBack(*curve, points.size())) {
            curve->MakePolyline(points[0]->x, points[0]->y);
            for (size_t i = 1; i < points.size(); ++i)
                curve->AddVertex(points[i]->x, points[i]->y);
        }
    }
    curve->SetColor(colour);
    // Keeps one point as the start of the next curve: after A, B, C only C is left, so
    // neighbouring curves meet without a gap.
    points.erase(points.begin(), points.end() - 1);
    return curve;
}

// A single gathered point draws nothing and stays in the list, so a flush at the very first former
// does no harm.
void COrdinataList::FlushControlLine(CDDKCurves& drawing, CPointList& points, int16_t layer, int16_t colour,
                                     int penWidth, int penStyle)
{
    if (CElement* line = BuildEdgeCurves(drawing, points, colour, false)) {
        line->SetLayer(layer);
        line->EditExtras().penWidthOverride = penWidth;
        line->EditExtras().penStyleOverride = penStyle;
    }
}

void COrdinataList::DrawControlLines()
{
    CDDKCurves* drawing = m_pOwner ? m_pOwner->GetDrawingList() : nullptr;
    if (!drawing)
        return;
    // Cleared before the checks below, so that an early return leaves no lines of an older state.
    drawing->DeleteLayerElements("CONTROL_LINES");
    const int layerIndex = FindProjectLayer(*drawing, "CONTROL_LINES");
    CPointListPoint side, top, rear;
    if (empty() || layerIndex < 0 || !drawing->GetLayerEndPoints("SIDE_UPPER", &side, &rear) ||
        !drawing->GetLayerEndPoints("TOP_RIGHT", &top, &rear))
        return;
    const int16_t layer = int16_t(layerIndex);

    std::vector<const ControlLine*> lines;
    // The slant rows are drawn only if some rounded former is really slanted; angles within 1e-7
    // of zero do not count.
    const bool slanted = std::any_of(
        begin(), end(), [](const auto& f) { return Rounded(*f) && std::fabs(f->SlantAngle) > 1e-7; });
    if (slanted)
        for (const ControlLine& line : kSlantLines)
            lines.push_back(&line);
    for (const ControlLine& line : kFilletLines)
        lines.push_back(&line);
    // With formers 0 to 4 and controls at 0, 2 and 4, the flush at 0 has one point and draws
    // nothing, the one at 2 draws 0-1-2 and the one at 4 draws 2-3-4.
    for (const ControlLine* line : lines) {
        CPointList points;
        for (const auto& former : *this) {
            const CPointListPoint p = line->point(*former, side, top);
            points.AddPoint(p.x, p.y, 1);
            if (line->control(*former))
                FlushControlLine(*drawing, points, layer, line->colour, line->penWidth, line->penStyle);
        }
        // Draws the tail behind the last control former; if the last former is itself a control,
        // only its point is left and nothing is added.
        FlushControlLine(*drawing, points, layer, line->colour, line->penWidth, line->penStyle);
    }

    // The formers' drag handles: their anchor is the last extra point before them.
    CPointListPoint anchor;
    // The order of the handles counts: a point with code -3 sets the anchor for itself and for
    // those after it, up to the next -3. The code is held in the angle field and the former's id
    // in the tag.
    for (const auto& h : m_Handles) {
        const int code = h->angle;
        if (code == -3)
            anchor = CPointListPoint(h->x, h->y);
        const uint32_t colour = code == 15 || code == 16 ? kOrange : code == -3 ? kGreen : kBlue;
        AddMarker(*drawing, layer, h->x, h->y, h->tag, code, colour)->EditExtras().referencePoint = anchor;
    }

    for (const auto& former : *this) {
        const COrdinata& f = *former;
        const double x = side.x + f.m_XMM;
        AddMarker(*drawing, layer, x, side.y, f.Id, -1, kGreen);
        AddMarker(*drawing, layer, x, top.y, f.Id, -2, kGreen);
        // An elliptical former has no fillet ends to drag, only its widest point, and that only
        // while it controls the value itself.
        if (f.TipoOrdinata == FORMER_ELLIPTICAL) {
            if (f.TipoInterpOffsetYPuntoRaccordo == 0)
                AddMarker(*drawing, layer, x, side.y + f.m_YWidestMM, f.Id, 0, kBlue);
            continue;
        }
        // The order must match the fillet index, as k is both the index of the mode and the
        // marker's role code: 0 and 2 lie in the top view, 1 and 3 in the side view. An upper edge
        // at 60 with a fillet of 15 puts marker 1 at 45 above the side's front point.
        const double ends[4] = {
            top.y + f.m_HalfWidthUpperMM - f.m_FilletMM[0], side.y + f.m_YUpperMM - f.m_FilletMM[1],
            top.y - f.m_HalfWidthLowerMM + f.m_FilletMM[2], side.y + f.m_YLowerMM + f.m_FilletMM[3]};
        for (int k = 0; k < 4; ++k)
            if (f.TipoInterpRaggio[k] == 0)
                AddMarker(*drawing, layer, x, ends[k], f.Id, k, kBlue);
    }
    drawing->RecalcExtents(false);
}
