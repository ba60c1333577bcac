// The mouse of the CAM view: a left click is a point for the running
// command or picks; a click on empty space starts a selection window whose
// second click selects (left to right inside only, right to left crossing).
// A quick right click is Enter.
#include "cam/gui/window/ViewCam.h"

#include "cad/PickedVertexStretch.h"
#include "cad/SelectionTransforms.h"
#include "cad/gui/ViewCadCommand.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/CrashReport.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "ui/InfoBox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Numbers for LoadString. The texts of IDS_SELECTED, IDS_MOVED_VERTICES and IDS_MOVING_VERTICES go
// through FormatC with one count as argument, so each must keep a matching placeholder. The others
// are shown as they stand.
enum : int {
    IDS_OPPOSITE_CORNER = 62929,
    IDS_SELECTED = 62937,
    IDS_MOVED_VERTICES = 62944,
    IDS_MOVING_VERTICES = 62945,
    IDS_LOCKED = 63302,
    IDS_BASE_POINT = 63479,
    IDS_FINAL_POINT = 63601,
};

// Mouse modes: a drag of the selection; grips picked, then following the
// pointer until the next click.
constexpr int kDragSelection = 6;
// GrabGrips sets kGripsPicked on the press. The release of that same press only advances to
// kGripsFollow, and the next release drops the grips. Without the two modes the first release
// would drop them at once, where they were picked.
constexpr int kGripsPicked = 7;
constexpr int kGripsFollow = 8;
constexpr int kStretchVertices = 80;

// A grip moved to the point; a closed polyline whose first vertex moved is
// closed again.
void MoveOneGrip(CElement& e, int list, int index, double x, double y, CDrawCanvas* canvas)
{
    // The list number tells what the index means: list 2 drags an arc's radius, lists 0 and 1 go
    // to MoveGrip in separate arguments.
    if (list == 2) {
        e.DragArcRadius(x, y, index, canvas, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    // Just one of the two index arguments is real and the other is -1. Index 3 of list 0 is passed
    // as (3, -1), index 3 of list 1 as (-1, 3).
    e.MoveGrip(x, y, list == 0 ? index : -1, list == 1 ? index : -1, canvas, nullptr, nullptr, nullptr,
               nullptr, nullptr);
    if (list == 1 && e.GetKind() == ELEM_POLYLINE && index == 0)
        e.CloseCurve(0);
}

// One undo step holding every element whose grips or vertices are about to move.
void SaveOwnersForUndo(CCamDrawing& drawing, CDDKCurves& curves, const std::vector<int32_t>& owners)
{
    // The changed marks are cleared before anything moves, so those set afterwards by
    // SettleMovedElement stand for this move alone.
    curves.SetAllChanged(false);
    drawing.SetUndoAction(UNDO_MODIFY);
    CUndoState* undo = OpenUndoState(drawing);
    // The owners must be without duplicates, as DropGrips builds them, or an element would be
    // saved twice in the same step. Ids that no longer resolve are skipped.
    for (int32_t id : owners)
        if (CElement* e = curves.FindById(id))
            undo->SaveEntity(e, int(owners.size()));
}

// A moved element tidied, kept selected and marked for repaint.
void SettleMovedElement(CElement& e)
{
    if (e.GetKind() == ELEM_POLYLINE) {
        e.UpdateCurveBox();
        e.RemoveDuplicateVertices();
    }
    e.SetSelected(true, 0);
    e.SetChanged(true);
}

int MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    int flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Qt leaves the button that caused a release out of buttons(), so a plain right button release
// arrives without MK_RBUTTON. OnRButtonUp can therefore read the flags as the buttons still held.
int MouseFlags(const QMouseEvent* event)
{
    return MouseFlags(event->buttons(), event->modifiers());
}

// The list's kind mask narrowed by the view's selection filter while a pick runs.
class CFilteredPick
{
public:
    CFilteredPick(CDDKCurves& curves, int32_t filter) : m_curves(curves), m_kept(curves.kindMask)
    {
        // Only kinds allowed by both masks remain: a list mask of 6 with a filter of 3 leaves 2.
        // The list's own mask returns when the object goes out of scope, also on an early return
        // or an exception.
        curves.kindMask = int32_t(uint32_t(m_kept) & uint32_t(filter));
    }
    ~CFilteredPick() { m_curves.kindMask = m_kept; }
    // A copy would write the kept mask back a second time, possibly over a narrower mask set in
    // between.
    CFilteredPick(const CFilteredPick&) = delete;
    CFilteredPick& operator=(const CFilteredPick&) = delete;

private:
    CDDKCurves& m_curves;
    int32_t m_kept;
};

} // namespace

// Returns 1 when an element was picked, 0 when there was none, and passes on a negative id from
// ChoosePickCandidate, which the caller takes as a cancelled choice. With toggle, 1 may also mean
// that the element was just deselected.
int CViewCam::SelezionaEx(double x, double y, bool toggle, int mode)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return 0;
    std::vector<uint32_t> ids, kinds;
    {
        // The inner block restores the kind mask before ChoosePickCandidate runs, so the list is
        // not left filtered while a candidate is being chosen.
        const CFilteredPick filtered(*curves, m_nKindMask);
        curves->PickAll(x, y, MagnifiedPickDistance(), ids, nullptr, nullptr, &kinds, false);
    }
    const int32_t id = ChoosePickCandidate(std::move(ids), std::move(kinds));
    if (id <= 0)
        return id;
    CElement* element = curves->FindById(id);
    if (!element)
        return 0;
    element->SetSelected(toggle ? !element->IsSelected() : true, mode);
    // A deselected element keeps no picked vertices: a stretch leaves it alone.
    if (m_bVertexSelectionActive && !element->IsSelected()) {
        m_vertexSelection.RemoveEntity(element->GetId());
        RefreshView(false);
    }
    return 1;
}

// While vertex selection is active the window adds vertices instead of selecting elements, and
// toggle and mode are not used. Otherwise the rectangle selects under the view's filter. Both ways
// end in FinishSelection.
void CViewCam::Seleziona(double x1, double y1, double x2, double y2, bool toggle, int mode)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    if (m_bVertexSelectionActive) {
        CDoubleRect box;
        box.Set(x1, y1, x2, y2);
        AddGripsInside(box, [&](CElement& e) { e.SelectVerticesInWindow(box, false, &m_vertexSelection); });
        FinishSelection();
        return;
    }
    {
        const CFilteredPick filtered(*curves, m_nKindMask);
        // The corners are passed in the order they were clicked. Sorting them here would lose the
        // direction that tells inside from crossing.
        curves->SelectByRectangle(
            MouseWindowSelection(CPointListPoint(x1, y1, 1), CPointListPoint(x2, y2, 1), toggle, mode));
    }
    FinishSelection();
}

// Takes a click or point in world coordinates, already snapped when it is meant for a command. A
// running command takes it first; then an open selection window takes it as its second corner;
// then it tries to pick, and only a click that hit nothing opens a new window.
void CViewCam::InterpretaPuntoUtente(double x, double y, int flags)
{
    m_hoverElement.Clear(true, false);
    CrashLogAddLine(FormatC("%.7lf, %.7lf", x, y));
    if (m_nCommand != 0) {
        PointStep(CPointListPoint(x, y, 1));
        return;
    }
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    const bool shift = flags & MK_SHIFT;
    // What a click picks shows its grips, unless it is picked for a waiting word.
    const int mode = !m_strPendingWord.empty() && m_nCommandState == 246 ? 0 : 1;
    // Shared by the pick and the window. If a command word is waiting for a selection, its prompt
    // is set up again so that more can be picked; otherwise the panel gets a fresh empty prompt.
    auto reportSelection = [&] {
        ShowMessage(FormatC(LoadString(IDS_SELECTED).c_str(), curves->CountSelected()));
        if (!m_strPendingWord.empty() && m_nCommandState == 246)
            WaitForSelectionText(m_strPendingWord, m_strWaitingPrompt);
        else if (m_pPanel) {
            m_pPanel->NewLine();
            m_pPanel->ShowPrompt({}, false, 1000);
        }
        RefreshView(false);
    };
    // Step 2 means that a window is open and waits for its second corner. The step is reset before
    // selecting, so the next click starts afresh whatever the window caught.
    if (m_nRectStep == 2) {
        m_nRectStep = 0;
        const CPointListPoint first = MouseWindowCorner();
        CloseMouseWindow();
        Seleziona(first.x, first.y, x, y, shift, mode);
        reportSelection();
        return;
    }
    const int picked = SelezionaEx(x, y, shift, mode);
    if (picked == 1) {
        reportSelection();
        return;
    }
    // A cancelled choice starts no window either.
    if (picked < 0)
        return;
    m_nRectStep = 2;
    OpenMouseWindow(CPointListPoint(x, y, 1), EMouseWindow::selection);
    ShowMessage(LoadString(IDS_OPPOSITE_CORNER));
    viewport()->update();
}

void CViewCam::OnLButtonDown(int flags, QPoint client)
{
    // A second press soon and near the first is a double click: with no
    // command it opens the selection's properties.
    const int64_t now = NowMs();
    const bool twice =
        now - m_cmd.lastLeftPress <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        std::abs(client.x() - m_cmd.lastLeftPixel.x()) < 20 &&
        std::abs(client.y() - m_cmd.lastLeftPixel.y()) < 20;
    // After a double click the stored time is moved far back so that a third press does not pair
    // with the second. With an interval of 400 ms, presses at 1000, 1300 and 1500 give a double
    // click at 1300, and at 1500 the difference is 101500, a single press again.
    m_cmd.lastLeftPress = twice ? -100000 : now;
    m_cmd.lastLeftPixel = client;
    // A first click on empty space has already opened a selection window, so m_nRectStep is 2 and
    // the second press goes on as an ordinary corner. During a command a fast second press is
    // likewise just another point.
    if (twice && m_nCommand == 0 && m_nRectStep == 0) {
        // Disarmed so that the release of this second press is not taken as a click as well.
        m_bClickArmed = 0;
        if (m_pPanel)
            m_pPanel->AppendText("PROPERTY", 1000);
        ExecuteCommandLine();
        return;
    }
    double x = 0, y = 0;
    ClientToWorld(client.x(), client.y(), &x, &y);
    // A press the grab refused (locked layers) is no click.
    m_bClickArmed = TrovaCosaHoCliccato(x, y, flags) ? 1 : 0;
}

void CViewCam::OnMButtonDown(int, QPoint client)
{
    const int64_t now = NowMs();
    // A second middle press within the double click interval fits the drawing instead of panning.
    // Unlike the left button, the distance between the presses does not count.
    if (now - m_cmd.lastMiddlePress <= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        m_cmd.lastMiddlePress = -100000;
        m_zoom.extentsFitted = 0;
        OnZoomExtents();
        return;
    }
    m_cmd.lastMiddlePress = now;
    m_cmd.panLast = client;
    m_cmd.panning = 1;
}

void CViewCam::OnMButtonUp(int, QPoint client)
{
    // The last stretch is panned before the flag is cleared, because PanTo does nothing once
    // panning is 0.
    PanTo(client);
    m_cmd.panning = 0;
}

void CViewCam::PanTo(QPoint client)
{
    if (!m_cmd.panning)
        return;
    // Last minus current makes the drawing follow the hand: from pixel 100 to 110 the step is -10,
    // so scrollX 300 becomes 290.
    const QPoint step = m_cmd.panLast - client;
    m_cmd.panLast = client;
    if (step.isNull())
        return;
    SetScrollPosition(m_state.scrollX + step.x(), m_state.scrollY + step.y(), true);
    viewport()->update();
    ViewMovedUnderPointer();
}

void CViewCam::OnLButtonUp(int flags, QPoint client)
{
    // Clicks act on release, and only if the press armed them. Presses that toggled a vertex,
    // started a stretch, met locked layers or completed a double click leave this at 0.
    if (!m_bClickArmed)
        return;
    m_bClickArmed = 0;
    double x = 0, y = 0;
    ClientToWorld(client.x(), client.y(), &x, &y);
    m_ptCursor = client;
    if (m_nCommand == kDragSelection || m_nCommand == kGripsPicked || m_nCommand == kGripsFollow) {
        CPointListPoint point(x, y, 1);
        ApplySnaps(point);
        if (m_nCommand == kDragSelection)
            DropSelection(point.x, point.y);
        else if (m_nCommand == kGripsPicked)
            m_nCommand = kGripsFollow; // the release of the press that picked them
        else
            DropGrips(point);
        return;
    }
    if (m_cmd.dragMode) {
        // The press on the selection stayed a click.
        m_cmd.dragMode = 0;
        PasteList().RemoveAll();
    }
    // Only a command's point is snapped. A pick or window corner keeps the raw position, so a
    // nearby snap point cannot pull the click away from the element under the pointer.
    if (m_nCommand != 0) {
        CPointListPoint point(x, y, 1);
        ApplySnaps(point);
        x = point.x;
        y = point.y;
    }
    InterpretaPuntoUtente(x, y, flags);
}

void CViewCam::OnRButtonDown(int, QPoint)
{
    m_nRightPressMs = NowMs();
}

void CViewCam::OnRButtonUp(int flags, QPoint client)
{
    // A quick right click is Enter (with the option on); Shift never is.
    // Otherwise the release opens the context menu.
    const int64_t held = NowMs() - m_nRightPressMs;
    if (!g_Opzioni.APPLICA_RIGHTCLICK_ENTER || held > g_Opzioni.RitardoPopUpMenuMillisec ||
        (flags & MK_SHIFT)) {
        ShowContextMenu(client.x(), client.y());
        return;
    }
    // With another button still held, the quick right click does nothing at all: neither Enter nor
    // the menu.
    if (!(flags & (MK_LBUTTON | MK_MBUTTON)))
        ExecuteCommandLine();
}

void CViewCam::HandleMouseMove(int flags, QPoint client)
{
    m_ptCursor = client;
    double x = 0, y = 0;
    ClientToWorld(client.x(), client.y(), &x, &y);
    emit StatusText(QString::fromStdString(FormatNumber(x) + ", " + FormatNumber(y)));
    // The raw position is kept here, while the copy below is snapped for the running command.
    m_cmd.pointer = CPointListPoint(x, y, 1);
    CPointListPoint point = m_cmd.pointer;
    ApplySnaps(point);
    // The flags are turned back into Qt buttons because RepeatPointerMove also comes through here,
    // without a mouse event to ask.
    Qt::MouseButtons buttons;
    if (flags & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (flags & MK_MBUTTON)
        buttons |= Qt::MiddleButton;
    if (flags & MK_RBUTTON)
        buttons |= Qt::RightButton;
    UpdateCursorShape(buttons);
    m_hoverLabel.reset();
    // The far corner is where a click here would land: snapped only for a
    // command's point.
    FollowMouseWindow(m_nCommand != 0 ? point : m_cmd.pointer);
    Guarded("CViewCam::AggiornaElementiDinamici", [&] {
        UpdateHover(client);
        CursorStep(point);
        DragSelection(flags, client);
        UpdateEditingHints();
    });
}

void CViewCam::RepeatPointerMove()
{
    // Nothing follows a pointer that is over another window.
    const std::optional<QPoint> at = PointerOverViewport();
    if (!at)
        return;
    // Replays a move at the pointer's present place with the present buttons and keys, so hover,
    // previews and drags catch up although the mouse itself did not move.
    HandleMouseMove(MouseFlags(ButtonState(), KeyState()), *at);
    viewport()->update();
}

// Tells whether the coming release counts as a click. With a command running or a window open the
// press is a plain click; otherwise it tries the grips first, then the selection, and a press on
// neither is a plain click too.
bool CViewCam::TrovaCosaHoCliccato(double x, double y, int flags)
{
    m_cmd.dragMode = 0;
    CDDKCurves* curves = Curves();
    if (m_nCommand != 0 || m_nRectStep != 0 || !curves)
        return true;
    // Grips just picked need their release to advance to kGripsFollow, so they return true. A
    // started stretch returns false, or its own release would be taken as the final point. A
    // vertex toggle leaves dragMode at 0 and returns false as well.
    if (GrabGrips(x, y, flags & MK_SHIFT))
        return m_cmd.dragMode == 2 && m_nCommand != kStretchVertices;
    // Only a press on the selection grabs it.
    std::vector<uint32_t> ids;
    curves->PickAll(x, y, PickDistance(), ids, nullptr, nullptr, nullptr, true);
    // Id 1 is the stock block: a press that hits nothing else starts no drag.
    ids.erase(std::remove(ids.begin(), ids.end(), 1u), ids.end());
    if (ids.empty())
        return true;
    FinishSelection();
    CDDKCurves& copies = PasteList();
    copies.RemoveAll();
    // The drag shows copies while the originals stay put until DropSelection. Selected elements
    // without a layer or on a locked one are deselected here, so the later MoveSelected does not
    // find them selected.
    for (CElement* e : *curves) {
        if (!e->IsSelected() || e->IsErased())
            continue;
        const CLayer* layer = curves->GetElementLayer(e);
        if (!layer || layer->Lock) {
            e->SetSelected(false, 0);
            continue;
        }
        copies.AddCopy(*e, -998);
    }
    if (copies.empty()) {
        ShowMessage(LoadString(IDS_LOCKED));
        CancelCommand(false);
        return false;
    }
    for (CElement* e : copies)
        e->SetSelected(true, 0);
    m_cmd.dragMode = 1;
    // dragGrab stays at the press for the total offset, while dragReference advances with each
    // move. No command is set yet: DragSelection starts it once the pointer has really moved.
    m_cmd.dragGrab = m_cmd.dragReference = CPointListPoint(x, y, 1);
    return true;
}

// Returns true when the press was used up by grips, even if no element could be copied; false lets
// the caller try the selection. Shift toggles vertices, an existing vertex selection starts a
// stretch, and otherwise the grips found are picked for moving.
bool CViewCam::GrabGrips(double x, double y, bool shift)
{
    CDDKCurves* curves = Curves();
    auto& ids = m_cmd.gripIds;
    auto& indexes = m_cmd.gripIndexes;
    double gx = x, gy = y;
    // The grip size is in pixels, so it is converted to a drawing length at the present zoom. On
    // screen the reach stays the same.
    const double tolerance = m_state.view.DeviceToLengthX(g_Opzioni.GripSizePixel);
    if (!curves->CollectGripsNear(x, y, tolerance, ids[0], indexes[0], ids[1], indexes[1], ids[2], indexes[2],
                                  &gx, &gy, &m_canvas))
        return false;
    if (shift) {
        ToggleVertices(gx, gy);
        return true;
    }
    if (m_bVertexSelectionActive && !m_vertexSelection.empty()) {
        StartStretch(gx, gy);
        return true;
    }
    CDDKCurves& copies = PasteList();
    copies.RemoveAll();
    for (int list = 0; list < 3; ++list)
        for (uint32_t id : ids[list]) {
            const CElement* e = curves->FindById(int32_t(id));
            const CLayer* layer = e ? curves->GetElementLayer(e) : nullptr;
            if (!layer || layer->Lock) {
                ShowMessage(LoadString(IDS_LOCKED));
                continue;
            }
            // An element can appear under several grips but gets only one copy. The copy takes the
            // element's id, which FollowGrips uses to match the two.
            bool have = false;
            copies.FindIndexById(e->GetId(), &have);
            if (!have)
                copies.GetAt(copies.AddCopy(*e, -998))->SetId(e->GetId());
        }
    if (copies.empty()) {
        CancelCommand(false);
        return true;
    }
    // The grips follow the pointer from the grip itself.
    m_cmd.dragMode = 2;
    m_cmd.dragGrab = m_cmd.base = m_cmd.reference = CPointListPoint(gx, gy, 1);
    m_cmd.hasBase = 1;
    m_cmd.wantsPoint = 1;
    m_nPickMode = 3;
    m_nCommand = kGripsPicked;
    RefreshView(false);
    return true;
}

void CViewCam::FollowGrips(const CPointListPoint& p)
{
    CDDKCurves* curves = Curves();
    for (int list = 0; list < 3; ++list)
        for (size_t i = 0; i < m_cmd.gripIds[list].size() && i < m_cmd.gripIndexes[list].size(); ++i) {
            CElement* copy = PasteList().FindById(int32_t(m_cmd.gripIds[list][i]));
            const CElement* e = curves->FindById(int32_t(m_cmd.gripIds[list][i]));
            if (!copy || !e)
                continue;
            // Each move starts again from the element as it is.
            copy->Copy(*e);
            // The id is set again after the copy, because the next pointer move looks this copy up
            // by it.
            copy->SetId(e->GetId());
            MoveOneGrip(*copy, list, int(m_cmd.gripIndexes[list][i]), p.x, p.y, &m_canvas);
        }
    m_cmd.rubberLine.MakeSegment(m_cmd.dragGrab, p, ELEM_LINE);
}

void CViewCam::DropGrips(const CPointListPoint& p)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    std::vector<int32_t> owners;
    // An element with several grips in the lists is entered once, so its undo entry is made once.
    for (const auto& list : m_cmd.gripIds)
        for (uint32_t id : list)
            if (std::find(owners.begin(), owners.end(), int32_t(id)) == owners.end())
                owners.push_back(int32_t(id));
    // Must come before the loop below: the undo step has to hold the elements as they were.
    SaveOwnersForUndo(*drawing, *curves, owners);
    int moved = 0;
    {
        // The drawing is locked only while the elements change; the block ends before the undo
        // state is stored.
        CDrawingLock lock(drawing);
        for (int list = 0; list < 3; ++list)
            for (size_t i = 0; i < m_cmd.gripIds[list].size() && i < m_cmd.gripIndexes[list].size(); ++i) {
                CElement* e = curves->FindById(int32_t(m_cmd.gripIds[list][i]));
                if (!e)
                    continue;
                MoveOneGrip(*e, list, int(m_cmd.gripIndexes[list][i]), p.x, p.y, &m_canvas);
                SettleMovedElement(*e);
                // Counts grips, not elements: two grips of one polyline are reported as 2.
                ++moved;
            }
    }
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(FormatC(LoadString(IDS_MOVING_VERTICES).c_str(), moved));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(FormatC(LoadString(IDS_MOVED_VERTICES).c_str(), moved));
    EndCommand(true, true);
}

void CViewCam::ToggleVertices(double x, double y)
{
    CDDKCurves* curves = Curves();
    m_bVertexSelectionActive = 1;
    const auto& ids = m_cmd.gripIds[0];
    const auto& indexes = m_cmd.gripIndexes[0];
    for (size_t i = 0; i < ids.size() && i < indexes.size(); ++i) {
        const CElement* e = curves->FindById(int32_t(ids[i]));
        const CLayer* layer = e ? curves->GetElementLayer(e) : nullptr;
        if (!layer || layer->Lock) {
            ShowMessage(LoadString(IDS_LOCKED));
            continue;
        }
        // A vertex already in the selection is taken out, a new one is added with the grip's
        // position. Pressing the same grip twice with Shift leaves the selection as it was.
        bool have = false;
        const int at = m_vertexSelection.Find(int32_t(ids[i]), int(indexes[i]), &have);
        if (have)
            m_vertexSelection.RemoveAt(at);
        else
            m_vertexSelection.Insert(int32_t(ids[i]), int(indexes[i]), CPointListPoint(x, y, 1));
    }
    RefreshView(false);
}

void CViewCam::StartStretch(double x, double y)
{
    CDDKCurves* curves = Curves();
    CDDKCurves& copies = PasteList();
    copies.RemoveAll();
    // Several picked vertices may belong to one element, so a copy is made only if none with that
    // id exists yet.
    for (const auto& v : m_vertexSelection)
        if (const CElement* e = curves->FindById(v->elementId); e && !copies.FindById(v->elementId))
            copies.GetAt(copies.AddCopy(*e, -999))->SetId(v->elementId);
    copies.SelectAll(true, 0);
    m_cmd.dragMode = 2;
    m_cmd.dragGrab = m_cmd.base = m_cmd.reference = CPointListPoint(x, y, 1);
    m_cmd.hasBase = 1;
    m_nCommand = kStretchVertices;
    // State 316 waits for the final point and 317 for the base point. A stretch started from a
    // grip already has its base, the grip itself, and goes straight to 316.
    SetPrompt(316, IDS_FINAL_POINT);
}

void CViewCam::StretchCursor(const CPointListPoint& p)
{
    CDDKCurves* curves = Curves();
    for (CElement* copy : PasteList())
        if (const CElement* e = curves->FindById(copy->GetId())) {
            // Each move starts again from the element as it is.
            const int32_t id = e->GetId();
            copy->Copy(*e);
            copy->SetId(id);
            copy->SetSelected(true, 0);
            // The offset is measured from dragGrab and applied to a fresh copy, so moves do not
            // add up. With the grab at (10, 10) and the pointer at (15, 12) the picked vertices
            // shift by (5, 2), whatever came before.
            MovePickedVertices(*copy, m_vertexSelection, p.x - m_cmd.dragGrab.x, p.y - m_cmd.dragGrab.y,
                               &m_canvas);
        }
    m_cmd.rubberLine.MakeSegment(m_cmd.dragGrab, p, ELEM_LINE);
}

void CViewCam::StretchVertices(const CPointListPoint& p)
{
    std::string message;
    // Uses the same offset as the preview in StretchCursor, this time on the drawing's own
    // elements. Both must measure from dragGrab, or the result would land elsewhere than shown.
    StretchPickedVertices(*GetDrawing(), m_vertexSelection, p.x - m_cmd.dragGrab.x, p.y - m_cmd.dragGrab.y,
                          &m_canvas, 0, &message);
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(message);
    EndCommand(true, true);
}

void CViewCam::AskStretchBase()
{
    // The vertices wait where they are until the base point is given.
    StretchCursor(m_cmd.dragGrab);
    m_cmd.rubberLine.Clear(false, false);
    SetPrompt(317, IDS_BASE_POINT);
}

void CViewCam::SetStretchBase(const CPointListPoint& p)
{
    // Later offsets count from the new base: with base (100, 0) and final point (130, 0) the
    // vertices move by 30 along x, wherever they lie.
    m_cmd.dragGrab = p;
    SetPrompt(316, IDS_FINAL_POINT);
}

void CViewCam::AddGripsInside(const CDoubleRect& box, const std::function<void(CElement&)>& take)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    // A kind must pass both the list's mask and the view's filter, as in CFilteredPick, but here
    // the list's mask is left untouched.
    const uint32_t kinds = uint32_t(curves->kindMask) & uint32_t(m_nKindMask);
    for (CElement* e : *curves) {
        // The stock block and locked layers never stretch.
        const CLayer* layer = curves->GetElementLayer(e);
        if (e->IsErased() || e->GetId() == 1 || !e->HasWindowGrips() || !e->MatchesKindMask(kinds) ||
            !layer || !layer->IsSelectable() || layer->Lock)
            continue;
        CDoubleRect bounds;
        // The bounding box is a quick first test. An element that overlaps the window may still
        // have no vertex in it, which the size comparison below finds out.
        e->GetBoundingRect(bounds);
        if (!box.Intersects(bounds))
            continue;
        const size_t before = m_vertexSelection.size();
        take(*e);
        // Their elements show the grips a press starts the stretch from.
        if (m_vertexSelection.size() != before)
            e->SetSelected(true, 1);
    }
    RefreshView(false);
}

// Moves the preview only. Mode 2 is for grips; mode 1 needs the left button held and starts once
// the pointer is at least 3 pixels away, counted as |dx| + |dy|: (1, 1) is still a click, (2, 1)
// starts the drag.
void CViewCam::DragSelection(int flags, QPoint client)
{
    if (m_cmd.dragMode == 2 && (m_nCommand == kGripsPicked || m_nCommand == kGripsFollow)) {
        FollowGrips(m_cmd.cursorWorld);
        return;
    }
    if (m_cmd.dragMode != 1)
        return;
    if (!(flags & MK_LBUTTON)) {
        m_cmd.dragMode = 0;
        return;
    }
    // A press that has not left its pixels yet may still be a click.
    if (m_nCommand != kDragSelection && (client - m_cmd.lastLeftPixel).manhattanLength() < 3)
        return;
    const CPointListPoint& p = m_cmd.cursorWorld;
    m_nCommand = kDragSelection;
    m_nPickMode = 3;
    // The copies move by the step since the last call, not by the whole distance. From 0 to 4 and
    // then to 10 they shift by 4 and 6, which adds up to the offset from dragGrab that
    // DropSelection applies.
    PasteList().MoveAll(p.x - m_cmd.dragReference.x, p.y - m_cmd.dragReference.y);
    m_cmd.dragReference = p;
    m_cmd.rubberLine.MakeSegment(m_cmd.dragGrab, p, ELEM_LINE);
}

void CViewCam::DropSelection(double x, double y)
{
    m_cmd.dragMode = 0;
    // Clears old changed marks before the real move, as SaveOwnersForUndo does for grips.
    if (CDDKCurves* curves = Curves())
        curves->SetAllChanged(false);
    if (!PasteList().empty())
        MoveSelected(x - m_cmd.dragGrab.x, y - m_cmd.dragGrab.y);
    EndCommand(true, true);
}

void CViewCam::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A pan takes the move for itself, so hover, snaps and previews are not run from here. The
    // button is checked too, so a panning flag left set without the button does not keep dragging
    // the drawing.
    if (m_cmd.panning && (event->buttons() & Qt::MiddleButton)) {
        m_ptCursor = at;
        Guarded("CViewCam::OnMouseMove", [&] { PanTo(at); });
        return;
    }
    Guarded("CViewCam::OnMouseMove", [&] { HandleMouseMove(MouseFlags(event), at); });
    // The view takes the keyboard focus as soon as the pointer moves over it, without needing a
    // click.
    if (!hasFocus())
        setFocus();
    viewport()->update();
}

void CViewCam::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        Guarded("CViewCam::OnLButtonDown", [&] { OnLButtonDown(MouseFlags(event), at); });
    else if (event->button() == Qt::RightButton)
        Guarded("CViewCam::OnRButtonDown", [&] { OnRButtonDown(MouseFlags(event), at); });
    else if (event->button() == Qt::MiddleButton)
        Guarded("CViewCam::OnMButtonDown", [&] { OnMButtonDown(MouseFlags(event), at); });
    event->accept();
}

// Qt sends this event in place of the second press. It is passed on so that OnLButtonDown and
// OnMButtonDown see both presses and judge the double click by their own stored times.
void CViewCam::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is another press.
    mousePressEvent(event);
}

void CViewCam::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        Guarded("CViewCam::OnLButtonUp", [&] { OnLButtonUp(MouseFlags(event), at); });
    else if (event->button() == Qt::RightButton)
        Guarded("CViewCam::OnRButtonUp", [&] { OnRButtonUp(MouseFlags(event), at); });
    else if (event->button() == Qt::MiddleButton)
        Guarded("CViewCam::OnMButtonUp", [&] { OnMButtonUp(MouseFlags(event), at); });
    event->accept();
}
