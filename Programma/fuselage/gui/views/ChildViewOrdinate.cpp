/*
 * Lets the user edit the formers of a project by their handle points, in the project's drawing or
 * in a separate one set for the view. A click on a handle runs PickUp, which keeps a copy of the
 * former and enters the dragging step; mouse moves then go through TrackMouse, and the next click
 * runs Drop. Drop puts the copy back before it records the undo state and applies the final
 * position, and CancelAndRedraw puts it back without applying anything. Inserting formers and
 * editing spline points are separate command steps, which EditorClick dispatches. Finished edits
 * are reported by formerChanged().
 */
#include "fuselage/gui/views/ChildViewOrdinate.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/project/Progetto.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr const char* kSection = "ChildViewOrdinate";
constexpr const char* kPreviewKey = "DRAGGING_PREVIEW";
constexpr const char* kHandleLayer = "CONTROL_LINES";
constexpr int kFormerTip = 64149;       // "Former #%i"
constexpr int kFormerTipPrefix = 64140; // "Former #%i: "
constexpr int kInsertPrompt = 64148;
constexpr int kAddSmoothPrompt = 64427;
constexpr int kAddCornerPrompt = 64428;
constexpr int kDeletePrompt = 64106;
constexpr int kNoControlPoint = 64430;
constexpr int kUpperPoint = 17, kLowerPoint = 18;

// Replaces the first "%i" by hand: "Former #%i" with 3 gives "Former #3". A text without the mark
// comes back unchanged.
std::string WithNumber(int stringId, int number)
{
    std::string text = LoadString(stringId);
    if (const size_t at = text.find("%i"); at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

bool IsOutline(const CElement& e)
{
    return (e.GetKind() == ELEM_POLYLINE || e.GetKind() == ELEM_SMART_SHAPE) && !e.IsErased();
}

} // namespace

CChildViewOrdinate::CChildViewOrdinate(QWidget* parent) : CEditorViewBase(parent)
{
    CSettingsFile settings;
    // The preview is on when the settings hold no value; the destructor writes the present value
    // back.
    m_bDragPreview = settings.GetInt(kSection, kPreviewKey, 1);
}

CChildViewOrdinate::~CChildViewOrdinate()
{
    CSettingsFile settings;
    settings.WriteInt(kSection, kPreviewKey, m_bDragPreview);
}

CCadDrawing* CChildViewOrdinate::GetEditedDrawing() const
{
    // A drawing of the view's own takes precedence over the project's. Callers must expect null
    // when there is neither.
    if (m_pOwnDrawing)
        return m_pOwnDrawing;
    return m_pProgetto ? m_pProgetto->m_pDrawing.get() : nullptr;
}

CFormerHandleFrame CChildViewOrdinate::Frame() const
{
    CFormerHandleFrame frame;
    CCadDrawing* drawing = GetEditedDrawing();
    CPointListPoint sideRear, topRear;
    // Without a drawing or its outlines the flag stays false, and the nose points must then not be
    // relied on.
    frame.hasOutlineEnds =
        drawing && drawing->GetCurves() &&
        drawing->GetCurves()->GetSideOutlines(&frame.sideNose, &sideRear, &frame.topNose, &topRear);
    frame.lengthMM = m_pProgetto ? m_pProgetto->LunghezzaMM : 0.0;
    return frame;
}

COrdinata* CChildViewOrdinate::DraggedFormer() const
{
    // Looked up by id at each call, so that no pointer to a former has to survive between mouse
    // events or across an undo step. A key of -1 means that nothing is dragged.
    return m_pProgetto && m_nDraggedKey >= 0 ? m_pProgetto->m_Ordinate.GetById(m_nDraggedKey) : nullptr;
}

void CChildViewOrdinate::ShowHandles()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    CDDKCurves& list = *drawing->GetCurves();
    // Everything is deselected first, so that only the points of the handle layer can be grabbed;
    // lines on that layer stay unselected.
    list.SelectAll(false, 0);
    for (CElement* element : list)
        if (element->GetKind() == ELEM_POINT && !element->IsErased() &&
            list.GetLayerName(element->GetLayer()) == kHandleLayer)
            element->SetSelected(true, 1);
}

void CChildViewOrdinate::RenewLayerSelection()
{
    ClearDrag();
    ShowHandles();
}

// The value -1 is what DraggedFormer and TrackMouse read as "none". This also discards the copy
// taken at pick-up, so a former that is to be restored must be restored before this runs.
void CChildViewOrdinate::ClearDrag()
{
    m_nDraggedKey = -1;
    m_nSplineIndex = -1;
    m_nGrabbed = -1;
    m_nTangentLine = -1;
    m_drag = CFormerHandleDrag();
    m_pPickedUp.reset();
}

void CChildViewOrdinate::NotifyFormerChanged(int index)
{
    // Stored before the signal, so that a slot can read it from the view.
    m_nChangedFormer = index;
    emit formerChanged(index);
}

bool CChildViewOrdinate::AllowsDeleteGrip(CElement* element, int /*grip*/) const
{
    return element->GetKind() == ELEM_POINT &&
           (element->Extras().ownerRole == kUpperPoint || element->Extras().ownerRole == kLowerPoint);
}

void CChildViewOrdinate::SnapCursor(QPoint pixel)
{
    CEditorViewBase::SnapCursor(pixel);
    // In the side view the tip names the former whose handle is under the cursor.
    CCadDrawing* drawing = GetEditedDrawing();
    if (m_pOwnDrawing || !m_bHover || !m_pProgetto || !drawing || !drawing->GetCurves())
        return;
    int index1 = -1, index2 = -1, index4 = -1;
    double gx = m_ptCurrent.x, gy = m_ptCurrent.y;
    // The larger of the two tolerances is used as the search radius.
    CElement* element = drawing->GetCurves()->PickGrip(m_ptCurrent.x, m_ptCurrent.y,
                                                       std::max(PickTolerance(), GripTolerance()), &index1,
                                                       &index2, &index4, &gx, &gy, &m_canvas);
    if (element && element->GetKind() == ELEM_POINT && element->Extras().ownerIndex >= 0)
        m_strTip = QString::fromStdString(
            WithNumber(kFormerTip, m_pProgetto->m_Ordinate.FindById(element->Extras().ownerIndex) + 1));
}

bool CChildViewOrdinate::EditorClick(const CPointListPoint& point, QPoint /*pixel*/)
{
    // An active step takes the click whatever it hits. Only when no command is running may a click
    // on a grip start a drag, which the next click then ends.
    switch (m_nCommandStep) {
    case kStepDragging:
        Drop(point);
        return true;
    case kStepInsert:
        InsertFormer(point);
        return true;
    case kStepAdd:
    case kStepDelete:
        SplineClick(point);
        return true;
    default:
        break;
    }
    if (m_nCommandCode == kCodeNone && m_nHitKind == 2 && PickUp())
        return true;
    // Handles are never moved by the frame's free grip dragging.
    m_nHitKind = 0;
    return false;
}

bool CChildViewOrdinate::PickUp()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!m_pProgetto || !drawing || !drawing->GetCurves())
        return false;
    CDDKCurves& list = *drawing->GetCurves();
    // Of the grips found by the press only the last one counts.
    CElement* picked = nullptr;
    uint32_t grip = 0;
    // The lists are tried from index 2 down to 0, and the last entry of the first usable one is
    // taken: with {4} in list 0 and {7, 9} in list 2, element 9 is picked. Ids and grips are
    // parallel lists, so both are read from the same place.
    for (int k = 2; k >= 0 && !picked; --k)
        if (!m_gripIds[k].empty()) {
            picked = list.FindById(int32_t(m_gripIds[k].back()));
            grip = m_grips[k].back();
        }
    if (!picked || picked->GetKind() != ELEM_POINT || picked->Extras().ownerIndex < 0)
        return false;
    const int key = picked->Extras().ownerIndex, code = picked->Extras().ownerRole;
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    COrdinata* former = formers.GetById(key);
    if (!former)
        return false;
    CPointListPoint handle;
    picked->GetEndPointXY(0, &handle);
    double previous = 0, next = 0;
    formers.GetRangeById(key, &previous, &next);
    CFormerHandleDrag drag;
    // This is the last test that can refuse the drag. Nothing in the view has been changed up to
    // here, so returning false leaves it as it was.
    if (!PickFormerHandle(*former, code, picked->Extras().referencePoint, handle.y, Frame(), previous, next,
                          drag))
        return false;
    // The lists are cut down to the picked grip, because their other ids may belong to handles
    // that are removed below.
    for (auto& ids : m_gripIds)
        ids.clear();
    for (auto& grips : m_grips)
        grips.clear();
    m_gripIds[0].push_back(uint32_t(picked->GetId()));
    m_grips[0].push_back(grip);

    // The former's other handles go; the redraw after the drop brings them back.
    const int pickedId = picked->GetId();
    const int splineIndex = picked->Extras().ownerIndex2;
    // Walked from the end, so that RemoveAt does not shift elements still to be visited.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        CElement* e = list.GetAt(i);
        if (e->GetId() == pickedId || e->Extras().ownerIndex != key ||
            (e->GetKind() != ELEM_POINT && e->GetKind() != ELEM_LINE))
            continue;
        if (list.GetLayerName(e->GetLayer()) != kHandleLayer)
            continue;
        // Which handles go depends on the role picked up. A negative role, 15 or 16 removes all
        // the former's others; any other role below 17 removes those above 16. Role 17 removes
        // roles 19 to 21 and role 18 removes 20 to 22, in both cases only on the same spline
        // index. From 19 up nothing is removed.
        const int c = e->Extras().ownerRole;
        bool remove = false;
        if (code < 0 || code == 15 || code == 16)
            remove = true;
        else if (code < kUpperPoint)
            remove = c > 16;
        else if (code <= kLowerPoint)
            remove =
                (c == code + 2 || c == code + 3 || c == code + 4) && e->Extras().ownerIndex2 == splineIndex;
        if (remove)
            list.RemoveAt(i);
    }
    // The outline is remembered by element id. If the former has none, -1 stays and TrackMouse
    // works without a preview.
    m_nGrabbed = -1;
    for (CElement* e : list)
        if (IsOutline(*e) && e->Extras().ownerIndex == key) {
            m_nGrabbed = e->GetId();
            break;
        }
    m_nTangentLine = -1;
    // For roles from 19 up, the line with the same role, former and spline index belongs to the
    // handle and is stretched along with it in the preview.
    if (code >= 19)
        for (CElement* e : list)
            if (e->GetKind() == ELEM_LINE && e->Extras().ownerIndex == key && e->Extras().ownerRole == code &&
                e->Extras().ownerIndex2 == splineIndex) {
                m_nTangentLine = e->GetId();
                break;
            }
    m_drag = drag;
    // From now on mouseMoveEvent holds the cursor within these limits before TrackMouse sees it.
    m_bClampX = drag.clampX;
    m_bClampY = drag.clampY;
    m_dMinX = drag.xMin;
    m_dMaxX = drag.xMax;
    m_dMinY = drag.yMin;
    m_dMaxY = drag.yMax;
    m_nDraggedKey = key;
    m_nSplineIndex = splineIndex;
    m_handleRef = picked->Extras().referencePoint;
    // The untouched copy that Drop and CancelAndRedraw return to.
    m_pPickedUp = std::make_unique<COrdinata>();
    m_pPickedUp->CopyFrom(*former);
    m_nCommandCode = drag.command;
    m_nCommandStep = kStepDragging;
    return true;
}

void CChildViewOrdinate::Drop(const CPointListPoint& point)
{
    COrdinata* former = DraggedFormer();
    if (!former) {
        ResetCommand(false, true, true);
        return;
    }
    // The undo state holds the former as it was before the drag, also when
    // the drag changed it on the way.
    if (m_pPickedUp)
        former->CopyFrom(*m_pPickedUp);
    m_pProgetto->PushUndoState();
    // Fetched again by id instead of using the pointer from before PushUndoState.
    former = DraggedFormer();
    CPointListPoint p = point;
    ApplyFormerHandle(*former, m_drag, p, m_handleRef, Frame(), m_nSplineIndex, DisplayUnits().IsInches());
    const int index = m_pProgetto->m_Ordinate.FindById(m_nDraggedKey);
    NotifyFormerChanged(index);
    ResetCommand(false, true, true);
}

// Applies the handle at the cursor position in one of two ways. Without a preview the former
// itself is changed and stays changed until the drop or a cancel. With one, the change lasts only
// long enough to rebuild the outline, and the former is then put back.
void CChildViewOrdinate::TrackMouse()
{
    if (m_nCommandStep != kStepDragging)
        return;
    COrdinata* former = DraggedFormer();
    if (!former)
        return;
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    const int index = formers.FindById(m_nDraggedKey);
    CPointListPoint p = m_ptCurrent;
    CCadDrawing* drawing = GetEditedDrawing();
    CElement* grabbed = drawing && drawing->GetCurves() && m_nGrabbed >= 0
                            ? drawing->GetCurves()->FindById(m_nGrabbed)
                            : nullptr;
    // Here each move works on the result of the one before; the copy in m_pPickedUp is what makes
    // that reversible.
    if (!m_bDragPreview || !grabbed) {
        const std::string tip = ApplyFormerHandle(*former, m_drag, p, m_handleRef, Frame(), m_nSplineIndex,
                                                  DisplayUnits().IsInches());
        m_strTip = QString::fromStdString(tip);
        return;
    }
    // The preview: the former changed, recomputed and drawn, then put back.
    COrdinata saved;
    saved.CopyFrom(*former);
    const double stationBefore = former->m_XMM;
    std::string tip = ApplyFormerHandle(*former, m_drag, p, m_handleRef, Frame(), m_nSplineIndex,
                                        DisplayUnits().IsInches());
    // The sections and shapes must be computed from the changed former before its outline is
    // copied below.
    formers.ComputeSections(index);
    formers.CreateShapes(false);
    // Copy replaces the whole element, so its attributes are kept aside and set again. The id
    // matters most: the next move finds the outline by it.
    const int16_t layer = grabbed->GetLayer();
    const int16_t colour = int16_t(grabbed->GetColor());
    const int32_t owner = grabbed->Extras().ownerIndex;
    const CPointListPoint ref = grabbed->Extras().referencePoint;
    const int32_t id = grabbed->GetId();
    grabbed->Copy(former->Computed().m_Outline);
    grabbed->SetId(id);
    // The outline is moved to its reference point. In the project's drawing it also follows the
    // former along x: with a reference of 1000 and a station dragged from 500 to 520, it moves by
    // 1020.
    grabbed->Move(ref.x + (m_pOwnDrawing ? 0.0 : former->m_XMM - stationBefore), ref.y);
    grabbed->SetLayer(layer);
    grabbed->SetColor(colour);
    grabbed->EditExtras().ownerIndex = owner;
    // The reference goes back without the shift. As the former is restored too, each move measures
    // from the starting station and shifts do not add up.
    grabbed->EditExtras().referencePoint = ref;
    // In the project's drawing the tip also names the former, as in "Former #3: " for index 2. An
    // empty tip stays empty.
    if (!m_pOwnDrawing && !tip.empty())
        tip = WithNumber(kFormerTipPrefix, index + 1) + tip;
    // The line keeps its start point, and its end follows the handle.
    if (m_pOwnDrawing && m_nTangentLine >= 0)
        if (CElement* line = drawing->GetCurves()->FindById(m_nTangentLine)) {
            CPointListPoint start;
            line->GetEndPointXY(0, &start);
            line->MakeSegment(start, p, ELEM_LINE);
        }
    former->CopyFrom(saved);
    m_strTip = QString::fromStdString(tip);
}

// Abandons the current command and rebuilds the former's drawing; mouseMoveEvent also calls it
// when its handling did not finish. Without a project it does nothing.
void CChildViewOrdinate::CancelAndRedraw()
{
    if (!m_pProgetto)
        return;
    // A drag without preview changed the former as it went: Esc gives the
    // value from before the drag back.
    if (COrdinata* former = DraggedFormer(); former && m_pPickedUp && m_nCommandStep == kStepDragging)
        former->CopyFrom(*m_pPickedUp);
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    // The order matters: the control lines are drawn anew first, and only then can ShowHandles
    // select the new points.
    m_pProgetto->DrawFormerLayers(&formers, 1, formers.FindById(m_nDraggedKey));
    formers.DrawControlLines();
    ShowHandles();
    ResetCommand(false, false, true);
    // The handles are new elements: a full render puts them in view.
    RedrawNow();
}

void CChildViewOrdinate::StartInsertFormer()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    // With nothing selected, no handle can be grabbed while a position is being chosen.
    drawing->GetCurves()->SelectAll(false, 0);
    FitToWindow();
    m_nCommandStep = kStepInsert;
    m_nCommandCode = kCodeInsertFormer;
    SetPromptId(kInsertPrompt);
    CPointListPoint sideRear, top, topRear, side;
    if (drawing->GetCurves()->GetSideOutlines(&side, &sideRear, &top, &topRear)) {
        // The cursor may slide only along a horizontal line at the height of the side nose, from
        // nose to rear. Without outlines no limits are set here.
        m_bClampX = m_bClampY = 1;
        m_dMinX = side.x;
        m_dMaxX = sideRear.x;
        m_dMinY = m_dMaxY = side.y;
    }
}

void CChildViewOrdinate::InsertFormer(CPointListPoint point)
{
    // The clicked point is limited again, because mouseMoveEvent clamps only m_ptCurrent.
    // std::clamp needs a minimum not above the maximum.
    if (m_bClampX)
        point.x = std::clamp(point.x, m_dMinX, m_dMaxX);
    if (m_bClampY)
        point.y = std::clamp(point.y, m_dMinY, m_dMaxY);
    const CFormerHandleFrame frame = Frame();
    // With fewer than two formers nothing is inserted, no undo state is recorded and the command
    // just ends.
    if (m_pProgetto && m_pProgetto->m_Ordinate.GetCount() >= 2) {
        m_pProgetto->PushUndoState();
        // The position is counted from the side nose, not from the drawing's origin: a nose at 100
        // and a click at 900 give 800.
        NotifyFormerChanged(m_pProgetto->m_Ordinate.InsertAtPosition(point.x - frame.sideNose.x));
    }
    ResetCommand(false, true, true);
}

void CChildViewOrdinate::StartAddSmoothPoint()
{
    m_nCommandStep = kStepAdd;
    // Both add commands share one step; SplineClick tells them apart by this code.
    m_nCommandCode = kCodeAddSmoothPoint;
    SetPromptId(kAddSmoothPrompt);
}

void CChildViewOrdinate::StartAddCornerPoint()
{
    m_nCommandStep = kStepAdd;
    m_nCommandCode = kCodeAddCornerPoint;
    SetPromptId(kAddCornerPrompt);
}

void CChildViewOrdinate::StartDeletePoint()
{
    m_nCommandStep = kStepDelete;
    m_nCommandCode = kCodeDeletePoint;
    SetPromptId(kDeletePrompt);
    // Only the spline points stay to be hovered.
    if (CCadDrawing* drawing = GetEditedDrawing(); drawing && drawing->GetCurves()) {
        CDDKCurves& list = *drawing->GetCurves();
        // Walked from the end because elements are removed on the way. Lines of the handle layer
        // go as well unless their role is 17 or 18.
        for (int i = list.GetCount() - 1; i >= 0; --i) {
            CElement* e = list.GetAt(i);
            if ((e->GetKind() == ELEM_POINT || e->GetKind() == ELEM_LINE) &&
                list.GetLayerName(e->GetLayer()) == kHandleLayer && e->Extras().ownerRole != kUpperPoint &&
                e->Extras().ownerRole != kLowerPoint)
                list.RemoveAt(i);
        }
    }
    viewport()->update();
}

// Edits a spline of the former chosen by m_nEditedFormer. A click that hits nothing returns before
// the undo state is pushed and leaves the command active, so the user can try again.
void CChildViewOrdinate::SplineClick(const CPointListPoint& point)
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!m_pProgetto || !drawing || !drawing->GetCurves() || m_nEditedFormer < 0 ||
        m_nEditedFormer >= m_pProgetto->m_Ordinate.GetCount())
        return;
    COrdinata& former = *m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer);
    // The centre is the reference point of the former's outline, which places that outline in the
    // drawing.
    CPointListPoint centre;
    for (CElement* e : *drawing->GetCurves())
        if (IsOutline(*e) && e->Extras().ownerIndex == former.Id) {
            centre = e->Extras().referencePoint;
            break;
        }
    // The curve's x axis runs against the drawing's: with the centre at (100, 50), a click at
    // (130, 70) becomes (-30, 20). Clicks right of the centre edit path 0, others, including those
    // exactly on it, path 1.
    const GkPoint local{-(point.x - centre.x), point.y - centre.y};
    if (m_nCommandStep == kStepAdd) {
        CNormCurve& spline = former.m_CustomPath[point.x > centre.x ? 0 : 1];
        if (spline.FindSegmentAt(local) < 0)
            return;
        m_pProgetto->PushUndoState();
        // The curve is fetched again after the undo push; the reference taken for the test is not
        // used for the edit.
        CNormCurve& edited =
            m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer)->m_CustomPath[point.x > centre.x ? 0 : 1];
        if (m_nCommandCode == kCodeAddCornerPoint)
            edited.InsertTangentPointAt(local);
        else
            edited.InsertPointAt(local);
    } else {
        // The width of two pixels in drawing units, so the reach on screen is the same at every
        // zoom: at 0.5 units per pixel it is 1.
        const double tolerance = ClientToWorld(QPoint(2, 0)).x - ClientToWorld(QPoint(0, 0)).x;
        int which = -1;
        // Path 0 is tried first and wins if both have a point in reach.
        for (int k = 0; k < 2 && which < 0; ++k)
            if (former.m_CustomPath[k].FindPointAt(local, tolerance) >= 0)
                which = k;
        if (which < 0) {
            AfxMessageBox(kNoControlPoint, MB_ICONINFORMATION);
            return;
        }
        m_pProgetto->PushUndoState();
        m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer)
            ->m_CustomPath[which]
            .ChangePointTypeAt(local, tolerance);
    }
    NotifyFormerChanged(m_nEditedFormer);
    ResetCommand(false, true, true);
}

void CChildViewOrdinate::mouseReleaseEvent(QMouseEvent* event)
{
    CEditorViewBase::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Guarded("LButtonUp", [&] {
            // Runs after the base class has handled the release, so that the tip and any preview
            // match the state it left. The repaint is immediate, not queued.
            TrackMouse();
            ShowTip();
            viewport()->repaint();
        });
}

void CChildViewOrdinate::mouseMoveEvent(QMouseEvent* event)
{
    // Cleared only at the end of the guarded block. If the block is left early, the flag stays set
    // and the drag is cancelled, which restores the former.
    bool failed = true;
    Guarded("OnMouseMove", [&] {
        // Emptied first, because SnapCursor may set a hover tip and TrackMouse replaces it during
        // a drag.
        m_strTip.clear();
        SnapCursor(event->position().toPoint());
        if (m_bClampX)
            m_ptCurrent.x = std::clamp(m_ptCurrent.x, m_dMinX, m_dMaxX);
        if (m_bClampY)
            m_ptCurrent.y = std::clamp(m_ptCurrent.y, m_dMinY, m_dMaxY);
        TrackMouse();
        MoveLogic(event->modifiers());
        failed = false;
    });
    if (failed)
        CancelAndRedraw();
}

void CChildViewOrdinate::keyPressEvent(QKeyEvent* event)
{
    // Esc belongs to the host, which cancels every view it holds and redraws.
    if (event->key() == Qt::Key_Escape) {
        // Qt passes an ignored key event on to the parent widget.
        event->ignore();
        return;
    }
    CEditorViewBase::keyPressEvent(event);
}
