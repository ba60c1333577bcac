/*
 * Moves, rotates, scales and mirrors the selected elements, the last three also on copies, and
 * selects elements by a polygon. Each operation hands TransformSelection a function for one
 * element and, except for scaling, one that records the operation's parameters; TransformSelection
 * then counts, locks, walks the list and saves one undo state. Selection by polygon is separate:
 * it filters by bounding boxes before it tests the geometry, and it changes only the selection.
 */
#include "cad/SelectionTransforms.h"

#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

namespace {

enum : int {
    IDS_MOVING = 62942,
    IDS_MOVED = 62943,
    IDS_MIRRORED = 63096,
    IDS_MIRRORING = 63097,
    IDS_ROTATED = 63471,
    IDS_ROTATING = 63472,
    IDS_COPIED_ROTATED = 63475,
    IDS_COPYING_ROTATING = 63476,
    IDS_COPIED_SCALED = 63483,
    IDS_SCALED = 63484,
    IDS_COPYING_SCALING = 63485,
    IDS_SCALING = 63486,
    IDS_COPIED_MIRRORED = 63701,
    IDS_COPYING_MIRRORING = 63702,
};

// What one transform records and tells.
struct CTransformKind {
    int action;
    int message;
    int caption;
    int copyMessage;
    int copyCaption;
};
using ElementTransform = std::function<void(CElement& element, CUndoState& undo, int count, bool record)>;

std::string Counted(int formatId, int count)
{
    return FormatC(LoadString(formatId).c_str(), count);
}

// transform takes one element (the original, recorded for undo, or its
// copy) through the operation.
int TransformSelection(CCadDrawing& drawing, const CTransformKind& kind, bool copy,
                       const ElementTransform& transform, const std::function<void(CUndoState&)>& parameters,
                       std::string* message)
{
    CDDKCurves* curves = drawing.GetCurves();
    if (!curves)
        return 0;
    curves->SetAllChanged(false);
    const int n = curves->CountSelected();
    if (message)
        *message = Counted(copy ? kind.copyMessage : kind.message, n);
    CUndoState* undo = OpenUndoState(drawing);
    if (!copy)
        drawing.SetUndoAction(kind.action);
    {
        CDrawingLock lock(&drawing);
        // Copies are appended behind the originals: walk the originals only.
        const int count = curves->GetCount();
        for (int i = 0; i < count; ++i) {
            CElement* element = curves->GetAt(i);
            if (!element->IsSelected())
                continue;
            if (!copy) {
                transform(*element, *undo, n, true);
                continue;
            }
            CElement* duplicate = curves->AddNew();
            // The id given by AddNew is put back after the copy, so the duplicate cannot end up
            // sharing the original's id, by which undo entries are recorded.
            const int32_t id = duplicate->GetId();
            duplicate->Copy(*element);
            duplicate->SetId(id);
            transform(*duplicate, *undo, n, false);
            // Deselecting the duplicate leaves the originals as the selection for the next
            // command.
            duplicate->SetSelected(false, 1);
        }
    }
    // The parameters have to be in the undo state before it is saved; copies record none.
    if (!copy && parameters)
        parameters(*undo);
    drawing.SaveUndoState();
    drawing.m_undo.SetUndoCaption(Counted(copy ? kind.copyCaption : kind.caption, n));
    curves->LimitPrimarySelection(10);
    return n;
}

} // namespace

// Keeps the drawing locked for the object's lifetime, so an early return or exception in the scope
// still unlocks it. The drawing must not be null and must outlive the lock.
CDrawingLock::CDrawingLock(CCadDrawing* drawing) : m_drawing(drawing)
{
    m_drawing->Lock();
}

CDrawingLock::~CDrawingLock()
{
    m_drawing->Unlock();
}

// Reuses a state that is already there and starts a new one only if there is none.
CUndoState* OpenUndoState(CCadDrawing& drawing)
{
    if (!drawing.GetUndoState())
        drawing.ResetUndoState();
    return drawing.GetUndoState();
}

// Ids and the two offsets describe the move fully, so no geometry is saved. There is no copying
// form, hence the copy texts repeat the normal ones.
int MoveSelection(CCadDrawing& drawing, double dx, double dy, std::string* message)
{
    const CTransformKind kind{UNDO_MOVE, IDS_MOVED, IDS_MOVING, IDS_MOVED, IDS_MOVING};
    return TransformSelection(
        drawing, kind, false,
        [&](CElement& e, CUndoState& undo, int, bool record) {
            e.Move(dx, dy);
            if (record)
                undo.AddEntityId(e.GetId());
        },
        [&](CUndoState& undo) {
            undo.value1 = dx;
            undo.value2 = dy;
        },
        message);
}

int RotateSelection(CCadDrawing& drawing, const CPointListPoint& centre, double angle, bool copy,
                    std::string* message)
{
    // Returns before the undo state or the message is touched; a NaN angle would spread into the
    // coordinates of the selected elements.
    if (!std::isfinite(angle))
        return 0;
    const CTransformKind kind{UNDO_ROTATE, IDS_ROTATED, IDS_ROTATING, IDS_COPIED_ROTATED,
                              IDS_COPYING_ROTATING};
    return TransformSelection(
        drawing, kind, copy,
        [&](CElement& e, CUndoState& undo, int, bool record) {
            e.Rotate(centre, angle);
            if (record)
                undo.AddEntityId(e.GetId());
        },
        [&](CUndoState& undo) {
            undo.point1 = centre;
            undo.value1 = angle;
        },
        message);
}

int ScaleSelection(CCadDrawing& drawing, const CPointListPoint& base, double factor, bool copy,
                   std::string* message)
{
    // A factor that is not finite or not positive would write unusable
    // coordinates into the elements.
    if (!std::isfinite(factor) || !(factor > 1e-6))
        return 0;
    const CTransformKind kind{UNDO_COMBINED, IDS_SCALED, IDS_SCALING, IDS_COPIED_SCALED, IDS_COPYING_SCALING};
    return TransformSelection(
        drawing, kind, copy,
        [&](CElement& e, CUndoState& undo, int n, bool record) {
            // Scaling cannot always be undone by its inverse: the element is
            // kept as it was.
            if (record)
                undo.SaveEntity(&e, n);
            // SaveEntity has to come first, because after this call the old geometry is gone.
            e.Scale(base, factor);
        },
        nullptr, message);
}

int MirrorSelection(CCadDrawing& drawing, const CPointListPoint& first, const CPointListPoint& second,
                    bool copy, std::string* message)
{
    // Ids and the axis points are enough for undo, as mirroring twice across one axis restores an
    // element.
    const CTransformKind kind{UNDO_MIRROR, IDS_MIRRORED, IDS_MIRRORING, IDS_COPIED_MIRRORED,
                              IDS_COPYING_MIRRORING};
    return TransformSelection(
        drawing, kind, copy,
        [&](CElement& e, CUndoState& undo, int, bool record) {
            e.Mirror(first, second);
            if (record)
                undo.AddEntityId(e.GetId());
        },
        [&](CUndoState& undo) {
            undo.point1 = first;
            undo.point2 = second;
        },
        message);
}

namespace {

// The closed polygon through the vertices (the last repeats the first).
bool MakePolygon(const CPointList& vertices, CElement& polygon)
{
    // The repeated first point counts, so a triangle has four entries; three or fewer enclose
    // nothing.
    if (vertices.size() <= 3)
        return false;
    polygon.MakePolyline(vertices[0]->x, vertices[0]->y);
    for (const auto& v : vertices)
        polygon.AddVertex(v->x, v->y);
    return polygon.GetCurve(0) != nullptr;
}

} // namespace

void SelectByPolygon(CDDKCurves& curves, const CPointList& vertices, bool crossing, bool toggle,
                     const std::function<bool(const CElement*)>& selectable)
{
    CElement polygon;
    if (!MakePolygon(vertices, polygon))
        return;
    CDoubleRect bounds;
    polygon.GetBoundingRect(bounds);
    for (CElement* e : curves) {
        if (e->IsErased())
            continue;
        CDoubleRect box;
        e->GetBoundingRect(box);
        // The cheap box test comes before the caller's selectable and the geometry. A crossing
        // needs the two boxes to meet, a window needs the element's box wholly inside the
        // polygon's.
        if (!(crossing ? bounds.Intersects(box) : bounds.ContainsRect(box)) || !selectable(e))
            continue;
        bool taken = bounds.ContainsRect(box) && polygon.ContainsEntity(e);
        // In a crossing, an element not fully inside still counts if it meets the polygon's
        // outline. One that surrounds the polygon without touching it gives no crossings and stays
        // out.
        if (crossing && !taken) {
            CPointList crossings;
            polygon.IntersectWith(e, &crossings, 0);
            taken = !crossings.empty();
        }
        // Toggling flips each hit; otherwise hits are only added, and elements that are not hit
        // keep their state.
        if (taken)
            e->SetSelected(toggle ? !e->IsSelected() : true, 1);
    }
    curves.LimitPrimarySelection(10);
}
