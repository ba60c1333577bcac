// Selecting elements: a pick (with a chooser when several lie under the
// point), a window (inside only or crossing by the drag direction) and a
// polygon (inside or crossing).
#include "cad/gui/ViewCad.h"

#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "core/MessageService.h"
#include "core/Opzioni.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"

int CViewCad::SelezionaEx(const CPointListPoint& point, bool toggle, int mode, int* entityId, int* pieceIndex,
                          double* hitParameter)
{
    if (entityId)
        *entityId = -1;
    if (pieceIndex)
        *pieceIndex = -1;
    int result = -1;
    Guarded("CViewCad::SelezionaEx", [&] {
        CDDKCurves* curves = Curves();
        if (!curves)
            return;
        double tolerance = m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel + 1);
        if (KeyState() & Qt::ControlModifier)
            tolerance *= g_Opzioni.MagnifyFactor;
        std::vector<uint32_t> ids, segments, kinds;
        CPointList parameters;
        curves->PickAll(point.x, point.y, tolerance, ids, &segments, &parameters, &kinds, false);
        if (ids.empty()) {
            result = 0;
            return;
        }
        size_t chosen = 0;
        if (ids.size() > 1) {
            CSelectObjectDlg chooser(this, this);
            chooser.ids.assign(ids.begin(), ids.end());
            chooser.kinds.assign(kinds.begin(), kinds.end());
            g_nOverlaySwitch = 0;
            const int answer = RunDialog(chooser);
            g_nOverlaySwitch = 1;
            viewport()->repaint();
            if (answer != IDOK || chooser.chosen < 0 || size_t(chooser.chosen) >= ids.size())
                return;
            chosen = size_t(chooser.chosen);
        }
        CElement* element = curves->FindById(int32_t(ids[chosen]));
        if (!element)
            return;
        if (entityId)
            *entityId = element->GetId();
        if (pieceIndex)
            *pieceIndex = int(segments[chosen]);
        if (hitParameter)
            *hitParameter = parameters[chosen]->x;
        element->SetSelected(toggle ? !element->IsSelected() : true, mode);
        if (m_bVertexSelectionActive && !element->IsSelected())
            m_vertices.RemoveEntity(element->GetId());
        m_cmd.hoverElement.Clear(true, false);
        result = 1;
    });
    return result;
}

void CViewCad::Seleziona(const CPointListPoint& corner1, const CPointListPoint& corner2, bool toggle,
                         int mode)
{
    Guarded("CViewCad::Seleziona(2)", [&] {
        CDDKCurves* curves = Curves();
        if (!curves)
            return;
        CSelectionRect rect;
        rect.left = std::min(corner1.x, corner2.x);
        rect.right = std::max(corner1.x, corner2.x);
        rect.top = std::max(corner1.y, corner2.y);
        rect.bottom = std::min(corner1.y, corner2.y);
        // Dragged from left to right: only what lies wholly inside.
        rect.window = corner1.x < corner2.x;
        rect.toggle = toggle;
        rect.mode = mode;
        curves->SelectByRectangle(rect);
    });
}

bool CViewCad::SelectableByView(const CElement* element) const
{
    CDDKCurves* curves = Curves();
    const CLayer* layer = curves ? curves->GetElementLayer(element) : nullptr;
    return layer && layer->IsSelectable() && element->MatchesKindMask(uint32_t(m_nKindMask));
}

void CViewCad::SelezionaPoligonale()
{
    Guarded("CViewCad::SelezionaPoligonale", [&] {
        if (m_cmd.polygonKind == 1)
            SelezionaPoligonaleDentro();
        else
            SelezionaPoligonaleCross();
    });
}

namespace {

// The closed polygon through the vertices (the last repeats the first).
bool MakePolygon(const CPointList& vertices, CElement& polygon)
{
    if (vertices.size() <= 3)
        return false;
    polygon.MakePolyline(vertices[0]->x, vertices[0]->y);
    for (const auto& v : vertices)
        polygon.AddVertex(v->x, v->y);
    return polygon.GetCurve(0) != nullptr;
}

} // namespace

void CViewCad::SelezionaPoligonaleDentro()
{
    Guarded("CViewCad::SelezionaPoligonaleDentro", [&] {
        CDDKCurves* curves = Curves();
        CElement polygon;
        if (!curves || !MakePolygon(m_cmd.polygonVertices, polygon))
            return;
        const bool toggle = KeyState() & Qt::ShiftModifier;
        CDoubleRect bounds;
        polygon.GetBoundingRect(bounds);
        for (CElement* e : *curves) {
            if (e->IsErased())
                continue;
            CDoubleRect box;
            e->GetBoundingRect(box);
            if (!bounds.ContainsRect(box) || !SelectableByView(e) || !polygon.ContainsEntity(e))
                continue;
            e->SetSelected(toggle ? !e->IsSelected() : true, 1);
        }
        curves->LimitPrimarySelection(10);
    });
}

void CViewCad::SelezionaPoligonaleCross()
{
    Guarded("CViewCad::SelezionaPoligonaleCross", [&] {
        CDDKCurves* curves = Curves();
        CElement polygon;
        if (!curves || !MakePolygon(m_cmd.polygonVertices, polygon))
            return;
        const bool toggle = KeyState() & Qt::ShiftModifier;
        CDoubleRect bounds;
        polygon.GetBoundingRect(bounds);
        for (CElement* e : *curves) {
            if (e->IsErased())
                continue;
            CDoubleRect box;
            e->GetBoundingRect(box);
            if (!bounds.Intersects(box) || !SelectableByView(e))
                continue;
            CPointList crossings;
            polygon.IntersectWith(e, &crossings, 0);
            const bool taken = !crossings.empty() || (bounds.ContainsRect(box) && polygon.ContainsEntity(e));
            if (taken)
                e->SetSelected(toggle ? !e->IsSelected() : true, 1);
        }
        curves->LimitPrimarySelection(10);
    });
}
