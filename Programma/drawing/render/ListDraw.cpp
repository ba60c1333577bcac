#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "kernel/GeomKernel.h"

#include <cmath>

namespace {

// Binds the list's layers for the loop and draws the active print area
// after, and over, everything else.
template <class DrawOne> void DrawLoop(CDDKCurves& list, CDrawCanvas& canvas, DrawOne drawOne)
{
    CLayerTable* savedLayers = canvas.layers;
    const int drawPrintArea = canvas.drawPrintArea;
    canvas.layers = list.GetLayerTable();
    canvas.drawPrintArea = 0;
    // Most elements set a pen of their own colour and have the canvas write
    // their lines: the painter gets a pen only when it draws.
    const bool penDeferred = canvas.dc.DeferPens(true);
    // Elements lie scattered over the heap: each is asked for a few elements
    // ahead, so that its fields are near when its turn comes.
    // Its curve is asked for next, once the element has arrived, then the
    // curve's data and, for a polyline, its vertices: each step follows a
    // pointer the step before brought in.
    constexpr size_t kAhead = 8;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (const CElement* ahead = list[i + kAhead])
                for (size_t line = 0; line < sizeof(CElement); line += 64)
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + line);
        if (i + kAhead / 2 < n)
            if (CElement* nearer = list[i + kAhead / 2])
                if (const GkCurve* curve = nearer->GetMadeCurve())
                    __builtin_prefetch(curve);
        // A dashed element's path, then its pieces, the same way.
        if (i + kAhead / 4 < n)
            if (CElement* near = list[i + kAhead / 4]) {
                if (const GkCurve* curve = near->GetMadeCurve())
                    __builtin_prefetch(curve->data);
                if (const CDashPath* dashes = near->GetDashCache())
                    __builtin_prefetch(dashes);
            }
        if (i + 1 < n)
            if (CElement* next = list[i + 1]) {
                if (const GkCurve* curve = next->GetMadeCurve())
                    if (curve->type == GK_TYPE_POLYLINE && curve->data)
                        __builtin_prefetch(static_cast<const GkPolylineData*>(curve->data)->vertices);
                if (const CDashPath* dashes = next->GetDashCache())
                    __builtin_prefetch(dashes->pieces.data());
            }
        CElement* element = list[i];
        if (element && element->GetEraseMark() <= 0)
            drawOne(*element);
    }
    if (savedLayers)
        canvas.layers = savedLayers;
    if (drawPrintArea) {
        if (CElement* area = list.FindById(canvas.printAreaId)) {
            area->UpdatePrintLayout(&list, &canvas);
            canvas.drawPrintArea = 1;
            drawOne(*area);
        }
    }
    canvas.dc.DeferPens(penDeferred);
}

} // namespace

void CDDKCurves::Draw(CDrawCanvas& canvas)
{
    DrawLoop(*this, canvas, [&canvas](CElement& e) { e.Draw(canvas); });
}

void CDDKCurves::DrawRotated(CDrawCanvas& canvas, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    DrawLoop(*this, canvas, [&](CElement& e) { e.DrawRotated(canvas, c, s); });
}

void CDDKCurves::DrawTagged(CDrawCanvas& canvas, int tag)
{
    CLayerTable* savedLayers = canvas.layers;
    canvas.layers = GetLayerTable();
    canvas.drawPrintArea = 0;
    canvas.blockContent = 1;
    for (CElement* element : *this)
        if (element && element->GetEraseMark() <= 0 && element->GetLayer() == -tag)
            element->Draw(canvas);
    canvas.blockContent = 0;
    if (savedLayers)
        canvas.layers = savedLayers;
}

void CDDKCurves::AddToPath(CDashPath& path, double dx, double dy, double factor, double cos, double sin,
                           double cx, double cy, int border)
{
    for (CElement* element : *this)
        if (element && element->GetEraseMark() <= 0)
            element->AddToPath(path, dx, dy, factor, cos, sin, cx, cy, border);
}
