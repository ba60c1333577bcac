/*
 * Moves picked vertices of elements by one offset and records the whole stretch as a single undo
 * step. StretchPickedVertices collects the elements concerned, saves them, then moves each through
 * MovePickedVertices, which sends regions down a path of their own. Picks refer to their element
 * by id and to the vertex by index, so both must stay valid until the moves are done.
 */
#include "cad/PickedVertexStretch.h"

#include "cad/SelectionTransforms.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/VertexSelection.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

enum : int {
    IDS_MOVED_VERTICES = 62944,
    IDS_MOVING_VERTICES = 62945,
};

// One at a time, a hole moved whole would cross the outline on the way.
int MoveRegionVertices(CElement& region, const CVertexSelection& vertices, double dx, double dy)
{
    std::vector<uint32_t> indices;
    for (const auto& v : vertices)
        if (v->elementId == region.GetId() && v->vertexIndex >= 0)
            indices.push_back(uint32_t(v->vertexIndex));
    // Counted before the list is thinned below, so the result reports what the user picked.
    const int picked = int(indices.size());
    // The outline's last vertex takes its first along: both picked would move it twice.
    const GkCurve* outline = region.GetCurve(1);
    // Index of the closing vertex, or -1 without an outline. With 5 vertices it is 4: if 0 and 4
    // are both picked, 0 is dropped, one move carries both, and the result is still 2.
    const int last = outline ? gk_polyline_vertex_count(outline) - 1 : -1;
    if (last > 0 && std::find(indices.begin(), indices.end(), uint32_t(last)) != indices.end())
        indices.erase(std::remove(indices.begin(), indices.end(), 0u), indices.end());
    // Validity can be judged only after the move, so a full copy is kept to go back to.
    CElement before;
    before.Copy(region);
    region.MoveVertices(dx, dy, &indices);
    if (region.IsValidRegion())
        return picked;
    // The id is read before the copy back and set again after it, so the picks and the list still
    // find the region under the same number.
    const int32_t id = region.GetId();
    region.Copy(before);
    region.SetId(id);
    return 0;
}

} // namespace

int MovePickedVertices(CElement& element, const CVertexSelection& vertices, double dx, double dy,
                       CDrawCanvas* canvas)
{
    if (element.GetKind() == ELEM_REGION)
        return MoveRegionVertices(element, vertices, dx, dy);
    int moved = 0;
    for (const auto& v : vertices) {
        if (v->elementId != element.GetId())
            continue;
        // The target is the position stored at picking plus the offset, not the vertex's present
        // position.
        element.MoveGrip(v->position.x + dx, v->position.y + dy, v->vertexIndex, -1, canvas, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
        ++moved;
    }
    return moved;
}

int StretchPickedVertices(CCadDrawing& drawing, const CVertexSelection& vertices, double dx, double dy,
                          CDrawCanvas* canvas, int selectMode, std::string* message)
{
    CDDKCurves* curves = drawing.GetCurves();
    if (!curves)
        return 0;
    // Each element is listed once however many of its vertices are picked, so it is saved once and
    // its picks are not moved twice.
    std::vector<int32_t> owners;
    for (const auto& v : vertices)
        if (std::find(owners.begin(), owners.end(), v->elementId) == owners.end())
            owners.push_back(v->elementId);
    curves->SetAllChanged(false);
    drawing.SetUndoAction(UNDO_MODIFY);
    // The saving loop has to finish before the first move, or undo would store the moved shape.
    CUndoState* undo = OpenUndoState(drawing);
    // Saving drops the toolpath stages computed for the old outline.
    for (int32_t id : owners)
        if (CElement* e = curves->FindById(id))
            undo->SaveEntity(e, int(owners.size()));
    int moved = 0;
    {
        CDrawingLock lock(&drawing);
        for (int32_t id : owners) {
            CElement* e = curves->FindById(id);
            if (!e)
                continue;
            moved += MovePickedVertices(*e, vertices, dx, dy, canvas);
            if (e->GetKind() == ELEM_POLYLINE) {
                // Done after all picks of this polyline have moved: removing duplicates earlier
                // could shift the indices the remaining picks use.
                e->UpdateCurveBox();
                e->RemoveDuplicateVertices();
            }
            e->SetSelected(true, selectMode);
            e->SetChanged(true);
        }
    }
    // Runs after the lock's block has closed. The caption carries the count, which is known only
    // now.
    drawing.SaveUndoState();
    drawing.m_undo.SetUndoCaption(FormatC(LoadString(IDS_MOVING_VERTICES).c_str(), moved));
    if (message)
        *message = FormatC(LoadString(IDS_MOVED_VERTICES).c_str(), moved);
    return moved;
}
