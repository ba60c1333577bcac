// Drawing block inserts: their block's pieces through the insert's
// transform and the pieces the insert holds, with "by block" attributes
// resolving to the insert's own.
#include "drawing/element/Element.h"

#include "drawing/element/InsertPayload.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/element/PlacedPiece.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/CurvePoints.h"
#include "drawing/render/DrawCanvas.h"
#include "kernel/GeomKernel.h"

#include <QPainter>

namespace {

// A piece's curve stroked in the pen already set.
void DrawPieceCurve(CDrawCanvas& canvas, const GkCurve* curve)
{
    // As the elements outside blocks are drawn: arcs and bulges by chords
    // within half a pixel (a thousand at the most), other curves flattened
    // within half a pixel. At the distance tolerance a small circle took a
    // thousand points and a large one a million.
    QPolygonF& line = ScratchPolygon();
    GkPoint centre;
    double radius = 0, start = 0, sweep = 0;
    int32_t direction = 1;
    if (curve->type == GK_TYPE_LINE && curve->start.t == 0.0 && curve->end.t == 1.0) {
        // A whole line: its two points, as flattening gives them.
        const auto* data = static_cast<const GkLineData*>(curve->data);
        line << canvas.ToDevice(data->p0.x, data->p0.y) << canvas.ToDevice(data->p1.x, data->p1.y);
    } else if (curve->type == GK_TYPE_ARC &&
               gk_arc_get_data(curve, &centre, &radius, &start, &sweep, &direction)) {
        AppendArcChordPoints(canvas, centre.x, centre.y, radius, start, sweep, direction, false, line);
    } else if (!AppendPolylinePoints(canvas, curve, line)) {
        const double pixel = canvas.LengthToPixels(1.0);
        const double tolerance = pixel > 0.0 ? 0.5 / pixel : 0.0;
        GkCurveParam position = curve->start;
        GkPoint points[256];
        for (int batch = 0; batch < 4096; ++batch) {
            int32_t count = 0;
            const bool done =
                gk_curve_flatten(curve, nullptr, &position, tolerance, true, points, nullptr, 256, &count);
            for (int32_t i = line.isEmpty() ? 0 : 1; i < count; ++i)
                line << canvas.ToDevice(points[i].x, points[i].y);
            if (done || count < 2)
                break;
        }
    }
    canvas.dc->drawPolyline(line);
}

// One piece the insert holds, or a point: as the element draws itself
// outside a block, without what the drawing adds around its elements
// (layers, grips, markers, snaps). Texts, regions, dimensions and the other
// kinds with a payload draw themselves, points their marker; the others are
// stroked along their curve in their resolved pen.
void DrawInstanceElement(CDrawCanvas& canvas, CElement& element)
{
    if (!canvas.dc)
        return;
    const int16_t kind = element.GetKind();
    CElementPayload* payload = element.GetPayload();
    if (kind == ELEM_POINT) {
        const CPointData* point = element.GetPointData();
        if (!canvas.drawPoints || !point)
            return;
        canvas.SetElementPen(element);
        const COLORREF savedOverride = canvas.overrideColor;
        if (point->sizeInUnits) {
            canvas.overrideColor = canvas.ResolveColor(element);
            element.DrawPointSymbol(canvas);
        } else {
            canvas.overrideColor = canvas.penColor;
            const int savedLayerOverride = canvas.layerColorOverride;
            canvas.layerColorOverride = 1;
            element.DrawPointMarker(canvas);
            canvas.layerColorOverride = savedLayerOverride;
        }
        canvas.overrideColor = savedOverride;
        return;
    }
    if (payload && kind >= ELEM_REGION) {
        canvas.SetElementPen(element);
        payload->Draw(canvas, element);
        return;
    }
    GkCurve* curve = element.GetCurve(0);
    if (!curve)
        return;
    canvas.SetElementPen(element);
    DrawPieceCurve(canvas, curve);
}

// The pieces in the order the expansion meets them: the block's own
// elements and the attribute texts placed by the transform, the insert's
// pieces as it holds them. A text is placed only where it shows: in the
// canvas's window, and tall enough to be drawn.
class PieceDraw : public CInsertPieceVisitor
{
public:
    PieceDraw(CDrawCanvas& canvas, CDDKCurves* own, bool selected)
        : m_canvas(canvas), m_own(own), m_selected(selected)
    {
    }
    void Piece(CElement& source, const CTransform2D& t, bool, int16_t, int16_t, int16_t) override
    {
        if (IsCurveBlockPiece(source)) {
            GkCurve* curve = source.GetCurve(0);
            if (!curve || !m_canvas.dc)
                return;
            if (const GkCurve* placed = m_placer.Curve(curve, t, false)) {
                m_canvas.SetElementPen(source);
                DrawPieceCurve(m_canvas, placed);
            }
        } else if (source.GetKind() == ELEM_POINT) {
            DrawInstanceElement(m_canvas, m_placer.Placed(source, t));
        } else if (source.GetKind() == ELEM_TEXT) {
            if (TextShows(source, t))
                DrawPlaced(m_placer.Placed(source, t));
        } else {
            DrawOwn();
        }
    }
    void Attribute(const CInsertAttributeEvent& a) override
    {
        if (TextShows(const_cast<CElement&>(a.attribute), a.transform))
            DrawPlaced(m_placer.Placed(a));
    }

private:
    bool TextShows(CElement& source, const CTransform2D& t)
    {
        if (!m_canvas.dc || !m_canvas.drawTexts)
            return false;
        // A text is drawn when its height rounds to the least height in
        // pixels, at most what the map makes of its height.
        if (m_canvas.LengthToPixels(CPlacedPiece::MostTextHeight(source, t)) + 0.5 < m_canvas.minTextHeight)
            return false;
        GkBox reach;
        return !m_placer.TextReach(source, t, reach) ||
               m_canvas.IsVisible(CDoubleRect(reach.min.x, reach.max.y, reach.max.x, reach.min.y));
    }
    void DrawPlaced(CElement& piece)
    {
        piece.SetSelected(m_selected, 0);
        DrawInstanceElement(m_canvas, piece);
    }
    void DrawOwn()
    {
        if (!m_own || m_next >= m_own->size())
            return;
        CElement* element = (*m_own)[m_next++];
        element->SetSelected(m_selected, 0);
        if (!element->IsErased())
            DrawInstanceElement(m_canvas, *element);
    }

    CDrawCanvas& m_canvas;
    CDDKCurves* m_own;
    size_t m_next = 0;
    bool m_selected;
    CPlacedPiece m_placer;
};

} // namespace

bool CElement::DrawBlockInsert(CDrawCanvas& canvas)
{
    CBlockInsertData* data = GetBlockInsertData();
    if (!data)
        return false;
    // Expanded once per placement: one that shows nothing, or is cut short,
    // is not expanded again at every draw.
    if (!data->expanded)
        BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    const short savedColor = canvas.blockColor, savedLineType = canvas.blockLineType;
    const short savedWeight = canvas.blockWeight;
    const CLayer* savedLayer = canvas.blockLayer;
    if (!canvas.insideBlock) {
        canvas.blockColor = m_colorIndex;
        canvas.blockLineType = m_lineType;
        canvas.blockWeight = m_lineWeight;
        canvas.blockLayer = canvas.layers ? canvas.layers->GetAt(m_layer) : nullptr;
    }
    const int wasInside = canvas.insideBlock;
    canvas.insideBlock = 1;
    PieceDraw pieces(canvas, data->placed.get(), IsSelected());
    WalkInsertPieces(*this, 0, -1, -1, -1, nullptr, data->workLimit, data->cutByWork, pieces);
    canvas.insideBlock = wasInside;
    if (!wasInside) {
        canvas.blockColor = savedColor;
        canvas.blockLineType = savedLineType;
        canvas.blockWeight = savedWeight;
        canvas.blockLayer = savedLayer;
    }
    return true;
}

void CBlockInsertData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawBlockInsert(canvas);
}
