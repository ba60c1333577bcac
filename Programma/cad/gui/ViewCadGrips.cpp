// Grips and dragging the selection: with no command running, a press on a
// grip of a selected element picks it (the next click puts it there), and a
// press on the selection away from grips drags the whole selection.
#include "cad/gui/ViewCad.h"

#include "cad/PickedVertexStretch.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"

#include <algorithm>

namespace {

// Picks up grips or a whole selection under a press, shows the change on copies while the pointer
// moves, then applies it to the drawing. TrovaCosaHoCliccato sorts the press and fills m_gripLists
// and the copies in rubber band 2; DragPreview reshapes those copies and GripInput edits the real
// elements. m_nDragState is 1 for a grabbed selection and 2 for grips, while m_nInputState is 6
// during a selection drag, or 7 and then 8 for picked grips. Vertices collected with Shift go
// through state 80, rubber band 3 and the stretch methods, measured from m_gripLists.grab.
enum : int {
    IDS_LAYER_LOCK_CANCELLED = 63302,
    IDS_MOVED_VERTICES = 62944,
    IDS_MOVING_VERTICES = 62945,
    IDS_BASE_POINT = 63479,
    IDS_FINAL_POINT = 63601,
};

// A drag copy: drawn plain and unselected.
void MakeDragCopy(CElement& copy)
{
    copy.SetSelected(false, 1);
    copy.SetLineType(-3);
    copy.SetColor(0);
    copy.SetLineWeight(0);
}

} // namespace

// An element also counts as locked when there is no drawing or its layer is not found, so a drag
// does not pick up what it cannot check against a layer.
bool CViewCad::IsOnLockedLayer(const CElement& element) const
{
    CCadDrawing* drawing = GetDrawing();
    const CLayer* layer = drawing ? drawing->GetLayer(element.GetLayer()) : nullptr;
    return !layer || layer->Lock;
}

// Tries the grips first and the body of a selected element second. It returns 0 when the press
// ended in a cancel or started a vertex stretch, and 1 otherwise, even if nothing was hit;
// m_nDragState, cleared at the start, tells the caller's later moves what was grabbed.
int CViewCad::TrovaCosaHoCliccato(QPoint)
{
    m_nDragState = 0;
    CDDKCurves* curves = Curves();
    if (m_nInputState != 0 || !curves)
        return 1;
    // The box is set in pixels and converted to a drawing length at the current view scale. Ctrl
    // widens it by the magnify factor, which is held to at least 1, so a setting of 0 cannot
    // shrink the box to nothing.
    double pick = m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel + 1);
    if (KeyState() & Qt::ControlModifier)
        pick *= std::max(1, g_Opzioni.MagnifyFactor);
    const double gripTolerance = m_state.view.DeviceToLengthX(g_Opzioni.GripSizePixel);
    CGripLists& g = m_gripLists;
    double gx = CursorPoint().x, gy = CursorPoint().y;
    const bool found =
        curves->CollectGripsNear(CursorPoint().x, CursorPoint().y, gripTolerance, g.ids[0], g.grips[0],
                                 g.ids[1], g.grips[1], g.ids[2], g.grips[2], &gx, &gy, &m_canvas);
    // Taking over the grip's exact position makes later offsets start from the grip and not from
    // the pixel that was pressed.
    if (found) {
        // The cursor sits on the grip.
        CursorPoint().x = gx;
        CursorPoint().y = gy;
    }
    AddGripTrackingMarkers(true);
    CDDKCurves* copies = m_rubberBands[2].get();

    if (!found) {
        int segment = 0;
        double parameter = 0.0;
        if (!curves->PickFirst(CursorPoint().x, CursorPoint().y, pick, true, &segment, &parameter))
            return 1;
        // The selection is grabbed: copies of what may move follow the pointer.
        g.grab = m_cmd.lastDragWorld = CursorPoint();
        SetDynamicPoints2(CursorPoint());
        SetDynamicPoints(CursorPoint());
        m_nDragState = 1;
        copies->RemoveAll();
        m_grabbedIds.clear();
        m_nCopyCount = 0;
        int locked = 0;
        for (CElement* e : *curves) {
            if (!e->IsSelected() || e->IsErased())
                continue;
            // Elements on a locked layer leave the selection here, since the final move acts on
            // the selection and not on the copies.
            if (IsOnLockedLayer(*e)) {
                e->SetSelected(false, 1);
                ++locked;
                continue;
            }
            m_grabbedIds.push_back(e->GetId());
            MakeDragCopy(*copies->GetAt(copies->AddCopy(*e, -998)));
            ++m_nCopyCount;
        }
        // With each selected element locked there is nothing to drag, so the drag state set above
        // is withdrawn before the command is cancelled.
        if (m_nCopyCount == 0) {
            m_nDragState = 0;
            ShowMessage(LoadString(IDS_LAYER_LOCK_CANCELLED));
            CancelCommand(false);
            return 0;
        }
        copies->RecalcExtents(false);
        // The first number is everything that was selected: with 3 copies made and 2 elements
        // locked, the message gets 5 and 2.
        if (locked)
            ShowLayerAddOffMessage(m_nCopyCount + locked, locked);
        return 1;
    }

    // Input state stays 0 here, so further Shift presses can go on adding or removing vertices.
    // DragPreview skips drag state 2 while m_bVertexSelectionActive is set, so these presses move
    // nothing.
    if (KeyState() & Qt::ShiftModifier) {
        // Shift toggles the main grips in the vertex selection.
        m_bVertexSelectionActive = 1;
        m_nDragState = 2;
        for (size_t i = 0; i < g.ids[0].size(); ++i) {
            if (IsElementLayerLocked(int32_t(g.ids[0][i])))
                continue;
            bool have = false;
            // A vertex is known by its element id and grip index together, so two vertices of one
            // element are toggled separately.
            const int at = m_vertices.Find(int32_t(g.ids[0][i]), int(g.grips[0][i]), &have);
            if (have)
                m_vertices.RemoveAt(at);
            else
                m_vertices.Insert(int32_t(g.ids[0][i]), int(g.grips[0][i]), CursorPoint());
        }
        UpdateOverlay();
        return 1;
    }
    if (m_bVertexSelectionActive && !m_vertices.empty()) {
        // The picked vertices move together from here to the final point.
        m_stepPoints[0] = m_cmd.lastDragWorld = g.grab = CursorPoint();
        m_nDragState = 2;
        m_nInputState = 80;
        SetDynamicPoints2(CursorPoint());
        CDDKCurves* vertexCopies = m_rubberBands[3].get();
        vertexCopies->RemoveAll();
        // One copy per element is enough, however many of its vertices are picked: three vertices
        // on one polyline give one copy. The copy takes the element's id because StretchCursor
        // looks the element up by it.
        for (const auto& v : m_vertices)
            if (const CElement* e = curves->FindById(v->elementId);
                e && vertexCopies->FindById(v->elementId) == nullptr) {
                CElement* copy = vertexCopies->GetAt(vertexCopies->AddCopy(*e, -999));
                copy->SetId(v->elementId);
            }
        vertexCopies->SelectAll(true, 0);
        SetPrompt(316, IDS_FINAL_POINT, false);
        return 0;
    }
    // This test has to come before RemoveAll, which would make it true each time and reset the
    // dynamic points on every pick.
    if (copies->empty()) {
        SetDynamicPoints2(CursorPoint());
        SetDynamicPoints(CursorPoint());
    }
    copies->RemoveAll();
    m_nCopyCount = 0;
    // An element can appear in more than one list or more than once in a list. The lookup by id
    // keeps it to one copy, and the copy bears the original's id so that DragPreview can find
    // both.
    for (int list = 0; list < 3; ++list)
        for (size_t i = 0; i < g.ids[list].size(); ++i) {
            const CElement* e = curves->FindById(int32_t(g.ids[list][i]));
            if (!e)
                continue;
            if (IsOnLockedLayer(*e)) {
                ShowMessage(LoadString(IDS_LAYER_LOCK_CANCELLED));
                continue;
            }
            m_nDragState = 2;
            bool have = false;
            const int at = copies->FindIndexById(e->GetId(), &have);
            CElement* copy = have ? copies->GetAt(at) : nullptr;
            if (!have) {
                copy = copies->GetAt(copies->AddCopy(*e, -998));
                MakeDragCopy(*copy);
                copy->SetId(e->GetId());
                ++m_nCopyCount;
            }
            if (list == 1)
                LockOnSecondaryGrip(*copy, int(g.grips[list][i]));
        }
    // Reached with no copies when the elements found are all on locked layers or no longer in the
    // drawing.
    if (m_nCopyCount == 0) {
        CancelCommand(false);
        return 0;
    }
    m_bGripsPicked = 1;
    m_ptPickedGrip = CursorPoint();
    m_bWantsPoint = 1;
    m_nPointPhase = 3;
    // State 7 waits for the release of this same press; GripInput turns it into 8, and the click
    // after that places the grips.
    if (m_nInputState == 0) {
        m_nInputState = 7;
        RefreshView(false);
    }
    return 1;
}

// Fixes the base point for the secondary grips that need one and locks the dynamic points. Other
// kinds and indices return early, as does an element whose grips cannot be read, so the lock is
// set only once m_ptBase holds a real grip position.
void CViewCad::LockOnSecondaryGrip(CElement& copy, int index)
{
    const int kind = copy.GetKind();
    CPointList grips;
    if ((kind == ELEM_POINT || kind == ELEM_TEXT) && index == 0) {
        // A point or a text moves by its first grip: the base stays there.
        if (!copy.GetGrips(&grips, true) || grips.empty())
            return;
        m_ptBase.x = grips[0]->x;
        m_ptBase.y = grips[0]->y;
        if (kind == ELEM_TEXT)
            m_stepPoints[0] = m_ptBase;
    } else if ((kind == ELEM_METAFILE || kind == ELEM_IMAGE || kind == ELEM_PRINT_AREA) && index == 5) {
        // A frame turns about its centre, the fifth laid-out grip.
        copy.BuildSecondaryGrips(&m_canvas);
        // Entry 4 is read below, so a cache with fewer than five grips has no centre to offer.
        if (copy.GripCache().size() < 5)
            return;
        m_ptBase.x = copy.GripCache()[4]->x;
        m_ptBase.y = copy.GripCache()[4]->y;
        m_stepPoints[0] = m_ptBase;
    } else {
        return;
    }
    m_bDynamicPointsLock = 1;
}

// Marks the main and the secondary grips found near the cursor; the third list, used for arc
// radii, gets no markers. Old markers are cleared before the check for curves, so they go even
// when there is no drawing to mark.
void CViewCad::AddGripTrackingMarkers(bool clear)
{
    if (clear)
        ClearTrackingMarkers();
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    const CGripLists& g = m_gripLists;
    for (int list = 0; list < 2; ++list)
        for (size_t i = 0; i < g.ids[list].size(); ++i)
            if (CElement* e = curves->FindById(int32_t(g.ids[list][i]))) {
                // The secondary grips are laid out before the markers that refer to them by index
                // are added.
                if (list == 1)
                    e->BuildSecondaryGrips(&m_canvas);
                m_snaps.AddGripMarkers(*e, int(g.grips[list][i]), list == 1, m_snap.m_bSmartPolarSnap45);
            }
}

// Called as the pointer moves; it changes copies and temporary elements, not the drawing. Drag
// state 1 shifts the copies by the step since the last call, while state 2 rebuilds them from the
// elements and applies the grips afresh.
void CViewCad::DragPreview(QPoint client, int flags)
{
    CDDKCurves* copies = m_rubberBands[2].get();
    if (m_nDragState == 1) {
        // The button was let go without a drag being finished here, so the grab is dropped.
        if (!(flags & MK_LBUTTON)) {
            m_nDragState = 0;
            return;
        }
        // A press that has not left its pixels yet may still be a click.
        if (m_nInputState != 6 && (client - m_ptLastButtonDown).manhattanLength() < 3)
            return;
        // The shift is measured from lastDragWorld, which is renewed at the end of each call that
        // moved something. Grabbed at x = 10, with the pointer at 12 and then 15, the copies go 2
        // and then 3, in all the 5 that GripInput applies to the selection.
        copies->MoveAll(CursorPoint().x - m_cmd.lastDragWorld.x, CursorPoint().y - m_cmd.lastDragWorld.y);
        copies->RecalcExtents(false);
        if (m_nInputState == 0)
            m_cmd.savedInputState = 0;
        m_nInputState = 6;
        m_tempElements[1].MakeSegment(m_gripLists.grab, CursorPoint(), ELEM_LINE);
    } else if (m_nDragState == 2 && !m_bVertexSelectionActive && (m_nInputState == 7 || m_nInputState == 8)) {
        CGripLists& g = m_gripLists;
        std::string info;
        // The grip operations tell where their rubber line turns about.
        double anchor[2] = {m_ptBase.x, m_ptBase.y};
        // In point phase 2 no anchor is passed and m_ptBase stays as it is. Otherwise the anchor
        // goes in as m_ptBase and is read back after the loop, as a grip operation may have
        // changed it.
        double* base = m_nPointPhase == 2 ? nullptr : anchor;
        for (int list = 0; list < 3; ++list)
            for (size_t i = 0; i < g.ids[list].size(); ++i) {
                CElement* c = copies->FindById(int32_t(g.ids[list][i]));
                if (!c)
                    continue;
                // Each frame starts again from the element as it is.
                if (const CElement* e = Curves()->FindById(c->GetId())) {
                    c->Copy(*e);
                    c->SetId(e->GetId());
                    MakeDragCopy(*c);
                }
                const int index = int(g.grips[list][i]);
                // List 2 sets an arc's radius. The other two share MoveGrip, which takes a main
                // and a secondary index, with -1 for the one not in use.
                if (list == 2)
                    c->DragArcRadius(CursorPoint().x, CursorPoint().y, index, &m_canvas, &m_tempElements[2],
                                     &info, base, &m_stepPoints[0]);
                else
                    c->MoveGrip(CursorPoint().x, CursorPoint().y, list == 0 ? index : -1,
                                list == 1 ? index : -1, &m_canvas, &m_tempElements[2], &info, base,
                                &m_stepPoints[0], nullptr);
                if (list == 1 && c->GetKind() == ELEM_POLYLINE && index == 0)
                    c->CloseCurve(0);
            }
        copies->RecalcExtents(false);
        if (base) {
            m_ptBase.x = anchor[0];
            m_ptBase.y = anchor[1];
        }
        m_tempElements[1].MakeSegment(m_ptBase, CursorPoint(), ELEM_LINE);
        if (!info.empty())
            emit StatusText(QString::fromStdString(info));
    } else {
        // Leaving here keeps lastDragWorld and the point phase untouched, as nothing was shown.
        return;
    }
    m_cmd.lastPointerPixel = client;
    m_nPointPhase = 3;
    m_cmd.lastDragWorld = CursorPoint();
}

// Takes the next input of a drag according to its state: 6 drops the selection, 7 only moves on to
// 8, and 8 writes the grips to the elements at the given point.
void CViewCad::GripInput(const CPointListPoint& point)
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!drawing || !curves)
        return;
    // The offset comes from the last previewed position and not from the point passed in, so the
    // selection lands where its copies were drawn.
    if (m_nInputState == 6) {
        m_nInputState = m_cmd.savedInputState;
        m_cmd.savedInputState = 0;
        curves->SetAllChanged(false);
        if (!m_rubberBands[2]->empty()) {
            // The selection goes where its copies were shown.
            MoveSelected(m_cmd.lastDragWorld.x - m_gripLists.grab.x,
                         m_cmd.lastDragWorld.y - m_gripLists.grab.y);
            if (m_pDocument)
                m_pDocument->SetModifiedFlag(true);
        }
        EndCommand(true, true, false, true);
        return;
    }
    if (m_nInputState == 7) {
        // The release of the press that picked the grips: they follow the pointer.
        m_nInputState = 8;
        return;
    }
    // Input state 8: the grips go to the click.
    m_nInputState = m_cmd.savedInputState;
    m_cmd.savedInputState = 0;
    curves->SetAllChanged(false);
    const CGripLists& g = m_gripLists;
    // Each element is saved for undo once, though several of its grips may move: lists holding 4,
    // 7 and again 4 give the ids 4 and 7.
    std::vector<int32_t> ids;
    for (const auto& list : g.ids)
        for (uint32_t id : list)
            if (std::find(ids.begin(), ids.end(), int32_t(id)) == ids.end())
                ids.push_back(int32_t(id));
    drawing->SetUndoAction(UNDO_MODIFY);
    CUndoState* undo = GetOpenUndoState();
    int moved = 0;
    // The elements must be saved before the loop below changes them, or undo would bring back the
    // moved shape.
    for (int32_t id : ids)
        if (CElement* e = curves->FindById(id))
            undo->SaveEntity(e, int(ids.size()));
    drawing->Lock();
    // The grips are applied with the same index rules as in DragPreview, including the CloseCurve
    // call, so that the result matches what was shown; the preview arguments are null.
    for (int list = 0; list < 3; ++list)
        for (size_t i = 0; i < g.ids[list].size(); ++i) {
            CElement* e = curves->FindById(int32_t(g.ids[list][i]));
            if (!e)
                continue;
            const int index = int(g.grips[list][i]);
            if (list == 2) {
                e->DragArcRadius(point.x, point.y, index, &m_canvas, nullptr, nullptr, nullptr, nullptr);
            } else {
                e->MoveGrip(point.x, point.y, list == 0 ? index : -1, list == 1 ? index : -1, &m_canvas,
                            nullptr, nullptr, nullptr, nullptr, nullptr);
                if (list == 1 && e->GetKind() == ELEM_POLYLINE && index == 0)
                    e->CloseCurve(0);
                // A vertex dropped on its neighbour would leave two at the same place, so
                // duplicates are removed after the move.
                if (e->GetKind() == ELEM_POLYLINE) {
                    e->UpdateCurveBox();
                    e->RemoveDuplicateVertices();
                }
            }
            e->SetSelected(true, 1);
            e->SetChanged(true);
            // This counts grips and not elements: two grips of one element count as 2 in the
            // message and the undo caption.
            ++moved;
        }
    drawing->Unlock();
    ShowMessage(FormatC(LoadString(IDS_MOVED_VERTICES).c_str(), moved));
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(FormatC(LoadString(IDS_MOVING_VERTICES).c_str(), moved));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    EndCommand(true, true, false, true);
}

// Redraws the stretch copies for a pointer position. The offset is the whole way from the base and
// not a step: from base (2, 3) to (5, 7) each picked vertex moves by (3, 4).
void CViewCad::StretchCursor(const CPointListPoint& to)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    const CPointListPoint& base = m_gripLists.grab;
    for (CElement* copy : *m_rubberBands[3])
        if (const CElement* e = curves->FindById(copy->GetId())) {
            // Each move starts again from the element as it is.
            const int32_t id = e->GetId();
            copy->Copy(*e);
            // The id is set again after the copy, since the next pointer move finds the element by
            // it.
            copy->SetId(id);
            copy->SetSelected(true, 0);
            MovePickedVertices(*copy, m_vertices, to.x - base.x, to.y - base.y, &m_canvas);
        }
    m_tempElements[1].MakeSegment(base, to, ELEM_LINE);
}

// Applies to the drawing the same base-to-point offset that StretchCursor previews, then ends the
// command.
void CViewCad::StretchVertices(const CPointListPoint& to)
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    const CPointListPoint& base = m_gripLists.grab;
    std::string message;
    StretchPickedVertices(*drawing, m_vertices, to.x - base.x, to.y - base.y, &m_canvas, 1, &message);
    ShowMessage(message);
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    EndCommand(true, true, false, true);
}

void CViewCad::AskStretchBase()
{
    // The vertices wait where they are until the base point is given.
    StretchCursor(m_gripLists.grab);
    // StretchCursor has just made a base line of no length in this temporary element, so the
    // clearing has to follow it.
    m_tempElements[1].Clear(false, false);
    SetPrompt(317, IDS_BASE_POINT, false);
}

// The new base replaces the grabbed grip as the origin of the offset, so the distance no longer
// depends on where the vertices were picked up.
void CViewCad::SetStretchBase(const CPointListPoint& base)
{
    m_gripLists.grab = base;
    SetPrompt(316, IDS_FINAL_POINT, false);
}
