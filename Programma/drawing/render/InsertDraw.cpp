// Drawing block inserts: their instance list, with "by block" attributes
// resolving to the insert's own.
#include "drawing/element/Element.h"

#include "drawing/element/InsertPayload.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/CurvePoints.h"
#include "drawing/render/DrawCanvas.h"
#include "kernel/GeomKernel.h"

#include <QPainter>

namespace {

// One piece of the instance: kinds with a payload draw themselves; the
// others are stroked along their curve in their resolved pen.
void DrawInstanceElement(CDrawCanvas& canvas, CElement& element)
{
    if (CElementPayload* payload = element.GetPayload();
        payload && (element.GetKind() == ELEM_REGION || element.GetKind() == ELEM_IMAGE ||
                    element.GetKind() == ELEM_BLOCK_INSERT)) {
        payload->Draw(canvas, element);
        return;
    }
    GkCurve* curve = element.GetCurve(0);
    if (!curve || !canvas.dc)
        return;
    canvas.SetElementPen(element);
    // As the elements outside blocks are drawn: arcs and bulges by chords
    // within half a pixel (a thousand at the most), other curves flattened
    // within half a pixel. At the distance tolerance a small circle took a
    // thousand points and a large one a million.
    QPolygonF line;
    GkPoint centre;
    double radius = 0, start = 0, sweep = 0;
    int32_t direction = 1;
    if (curve->type == GK_TYPE_ARC && gk_arc_get_data(curve, &centre, &radius, &start, &sweep, &direction)) {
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

} // namespace

bool CElement::DrawBlockInsert(CDrawCanvas& canvas)
{
    CBlockInsertData* data = GetBlockInsertData();
    if (!data)
        return false;
    // Built once per placement: an empty or cut-short instance is not built
    // again at every draw.
    if (!data->instance || !data->expanded)
        BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    if (!data->instance)
        return true;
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
    for (CElement* element : *data->instance) {
        element->SetSelected(IsSelected(), 0);
        if (!element->IsErased())
            DrawInstanceElement(canvas, *element);
    }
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
