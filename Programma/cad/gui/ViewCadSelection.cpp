// Selecting elements: a pick (with a chooser when several lie under the
// point), a window (inside only or crossing by the drag direction) and a
// polygon (inside or crossing).
#include "cad/gui/ViewCad.h"

#include "cad/SelectionTransforms.h"

#include "cad/gui/PickChoice.h"
#include "core/MessageService.h"
#include "core/Opzioni.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"

#include <algorithm>
#include <cmath>

// Returns 1 when an element was picked, 0 when nothing lies under the point, and -1 when there is
// no drawing, the chooser gave no choice or the element was not found. Picks run through
// PickAllIndexed, which first refreshes a box index and then applies the exact hit tests. Windows
// go to the entity list as a rectangle, and polygons go to the shared polygon routine with
// SelectableByView as the filter.
int CViewCad::SelezionaEx(const CPointListPoint& point, bool toggle, int mode, int* entityId, int* pieceIndex,
                          double* hitParameter)
{
    // Both outputs read -1 unless an element is picked; hitParameter is written only on success.
    if (entityId)
        *entityId = -1;
    if (pieceIndex)
        *pieceIndex = -1;
    int result = -1;
    Guarded("CViewCad::SelezionaEx", [&] {
        CDDKCurves* curves = Curves();
        if (!curves)
            return;
        // One pixel is added to the pick box and the sum turned into drawing units. A box of 5
        // gives the length of 6 pixels, and Ctrl with a factor of 3 makes it three times as long.
        double tolerance = m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel + 1);
        if (KeyState() & Qt::ControlModifier)
            tolerance *= g_Opzioni.MagnifyFactor;
        // The four arrays run in parallel: the index chosen in ids also selects the segment and
        // the parameter.
        std::vector<uint32_t> ids, segments, kinds;
        std::vector<double> parameters;
        PickAllIndexed(point.x, point.y, tolerance, ids, segments, parameters, kinds);
        if (ids.empty()) {
            result = 0;
            return;
        }
        size_t chosen = 0;
        if (ids.size() > 1) {
            const int choice = ChoosePickedElement(*this, *this, ids, kinds);
            // A negative choice leaves the selection untouched and the result at -1.
            if (choice < 0)
                return;
            chosen = size_t(choice);
        }
        CElement* element = curves->FindById(int32_t(ids[chosen]));
        if (!element)
            return;
        if (entityId)
            *entityId = element->GetId();
        if (pieceIndex)
            *pieceIndex = int(segments[chosen]);
        if (hitParameter)
            *hitParameter = parameters[chosen];
        element->SetSelected(toggle ? !element->IsSelected() : true, mode);
        // When the toggle has just deselected the element, its picked vertices must leave the
        // vertex set too.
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
        // The corners are passed in the order they were dragged, as the direction decides the kind
        // of window.
        curves->SelectByRectangle(MouseWindowSelection(corner1, corner2, toggle, mode));
    });
}

// Rebuilds the box index only when the key differs from the last one. The entries hold plain
// element pointers and copied boxes, so a change to the list or its geometry must show in one of
// the key's values, or picks would use old data. A drawing must be open, since the key reads from
// it.
void CViewCad::UpdatePickIndex()
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    const std::vector<int64_t> key = {int64_t(reinterpret_cast<intptr_t>(curves)),
                                      curves->GetCount(),
                                      curves->GetLastId(),
                                      drawing->m_nChangesSinceSave,
                                      drawing->m_undo.GetUndoSerial(),
                                      drawing->m_undo.GetRedoCount(),
                                      m_cmd.editGeneration};
    if (key == m_cmd.pickKey)
        return;
    m_cmd.pickKey = key;
    std::vector<CPickEntry>& index = m_cmd.pickIndex;
    index.clear();
    index.reserve(curves->size());
    for (CElement* e : *curves) {
        const int kind = e->GetKind();
        // Lines, arcs, circles, polylines, splines, ellipses, smart shapes
        // and regions are hit within their curve's box; the others may
        // reach past it (point symbols, texts, inserts, dimensions).
        const bool boxed = (kind >= ELEM_LINE && kind <= ELEM_ELLIPTICAL_ARC) || kind == ELEM_SMART_SHAPE ||
                           kind == ELEM_REGION;
        // An infinite line runs past any box, and an element without a curve has none. Both get an
        // endless box, so the coarse test lets them through to the exact one.
        const GkCurve* curve = boxed && !e->IsInfiniteLine() ? e->GetCurve(0) : nullptr;
        if (curve)
            index.push_back({curve->box.min.x, curve->box.min.y, curve->box.max.x, curve->box.max.y, e});
        else
            index.push_back({-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, e});
    }
}

// Appends to the arrays, so callers pass empty ones, and returns the size of ids.
int CViewCad::PickAllIndexed(double x, double y, double tolerance, std::vector<uint32_t>& ids,
                             std::vector<uint32_t>& segments, std::vector<double>& parameters,
                             std::vector<uint32_t>& kinds)
{
    CDDKCurves* curves = Curves();
    UpdatePickIndex();
    for (const CPickEntry& entry : m_cmd.pickIndex) {
        // A cheap test on the box widened by the tolerance. With a right edge at 10 and a
        // tolerance of 0.5, x = 10.4 goes on to the exact test and 10.6 is skipped.
        if (x < entry.left - tolerance || x > entry.right + tolerance || y < entry.bottom - tolerance ||
            y > entry.top + tolerance)
            continue;
        // The entity list's own rules on what the box let through.
        CElement* e = entry.element;
        if (!e->IsVisibleFlag() || !curves->IsPickable(e))
            continue;
        int segment = -1;
        double t = 0.0;
        if (!e->HitTest(x, y, tolerance, false, &segment, &t))
            continue;
        ids.push_back(uint32_t(e->GetId()));
        // A hit that names no segment is stored as 4294967295, which SelezionaEx casts back to -1.
        segments.push_back(uint32_t(segment));
        parameters.push_back(t);
        kinds.push_back(uint32_t(e->GetKind()));
    }
    return int(ids.size());
}

// Returns an element only when exactly one is left under the point, and null for none or several.
// With ids 1 and 7 hit, 1 is dropped and element 7 is returned.
CElement* CViewCad::PickUnique(double x, double y, double tolerance)
{
    std::vector<uint32_t> ids, segments, kinds;
    std::vector<double> parameters;
    PickAllIndexed(x, y, tolerance, ids, segments, parameters, kinds);
    // Element 1 (the drawing's first print area) never shows as hovered.
    ids.erase(std::remove(ids.begin(), ids.end(), 1u), ids.end());
    return ids.size() == 1 ? Curves()->FindById(int32_t(ids[0])) : nullptr;
}

// An element whose layer cannot be found is refused, as is one whose kind is outside the view's
// mask.
bool CViewCad::SelectableByView(const CElement* element) const
{
    CDDKCurves* curves = Curves();
    const CLayer* layer = curves ? curves->GetElementLayer(element) : nullptr;
    return layer && layer->IsSelectable() && element->MatchesKindMask(uint32_t(m_nKindMask));
}

void CViewCad::SelezionaPoligonale()
{
    Guarded("CViewCad::SelezionaPoligonale", [&] {
        // Kind 1 selects inside the polygon; any other value selects crossing.
        if (m_cmd.polygonKind == 1)
            SelezionaPoligonaleDentro();
        else
            SelezionaPoligonaleCross();
    });
}

void CViewCad::SelezionaPoligonaleDentro()
{
    SelectByPolygon("CViewCad::SelezionaPoligonaleDentro", false);
}

void CViewCad::SelezionaPoligonaleCross()
{
    SelectByPolygon("CViewCad::SelezionaPoligonaleCross", true);
}

void CViewCad::SelectByPolygon(const char* label, bool crossing)
{
    Guarded(label, [&] {
        CDDKCurves* curves = Curves();
        if (!curves)
            return;
        // Shift is read when the selection runs, not when the polygon was begun.
        const bool toggle = KeyState() & Qt::ShiftModifier;
        ::SelectByPolygon(*curves, m_cmd.polygonVertices, crossing, toggle,
                          [this](const CElement* e) { return SelectableByView(e); });
    });
}
