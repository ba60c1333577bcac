// The outline editor's commands, clicks and drag limits.
#include "fuselage/gui/views/ChildViewOutlines.h"

#include "core/MessageService.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/LayerTable.h"
#include "fuselage/project/Progetto.h"

#include <QApplication>

#include <cmath>

namespace {

constexpr int kIdlePrompt = 64102;
constexpr int kAddSmoothPrompt = 64103;
constexpr int kTooNear = 64104;
constexpr int kAddCornerPrompt = 64105;
constexpr int kDeletePrompt = 64106;

// The editable set is exactly these three layers: IsEditedOutline compares against them by name,
// and a change on the last one also triggers the mirroring of the top outline.
const char* const kSideUpper = "SIDE_UPPER";
const char* const kSideLower = "SIDE_LOWER";
const char* const kTopRight = "TOP_RIGHT";

} // namespace

CChildViewOutlines::CChildViewOutlines(QWidget* parent) : CEditorViewBase(parent) {}

CCadDrawing* CChildViewOutlines::GetEditedDrawing() const
{
    return m_pOwner ? m_pOwner->m_pDrawing.get() : nullptr;
}

int CChildViewOutlines::IdlePromptId() const
{
    return kIdlePrompt;
}

// The reset has to come first: it is the same call that FinishEdit uses to go back to idle, so
// running it after the assignments would undo the step and code just set. EditorClick later
// branches on the step, and AddPoint on the code.
void CChildViewOutlines::StartCommand(int promptId, int step, int code)
{
    ResetCommand(false, false, true);
    SetPromptId(promptId);
    m_nCommandStep = step;
    m_nCommandCode = code;
}

void CChildViewOutlines::StartAddSmoothPoint()
{
    StartCommand(kAddSmoothPrompt, kStepAdd, kCodeAddSmooth);
}

void CChildViewOutlines::StartAddCornerPoint()
{
    StartCommand(kAddCornerPrompt, kStepAdd, kCodeAddCorner);
}

void CChildViewOutlines::StartDeletePoint()
{
    StartCommand(kDeletePrompt, kStepDelete, kCodeDelete);
}

// Everything is deselected before the three layers are selected by name, so a selection left from
// earlier cannot keep its grips on screen. Points are deselected last, which drops those the layer
// selection may have taken in.
void CChildViewOutlines::SelectOutlineLayers()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    CDDKCurves& list = *drawing->GetCurves();
    for (CElement* e : list)
        e->SetSelected(false, 1);
    for (const char* layer : {kSideUpper, kSideLower, kTopRight})
        list.SelectLayerByName(layer, true, 1);
    list.DeselectPoints();
}

void CChildViewOutlines::AddOutlineGuides()
{
    if (CCadDrawing* drawing = GetEditedDrawing(); drawing && drawing->GetCurves())
        drawing->GetCurves()->AddOutlineAxes(&m_TempList);
}

// Erased elements and anything but a spline are refused before the layer is looked up. Expects a
// drawing that has its curve list.
bool CChildViewOutlines::IsEditedOutline(const CElement* element) const
{
    const CCadDrawing* drawing = GetEditedDrawing();
    if (!element || !drawing || element->IsErased() || element->GetKind() != ELEM_SPLINE)
        return false;
    const std::string layer = drawing->GetCurves()->GetLayerName(element->GetLayer());
    return layer == kSideUpper || layer == kSideLower || layer == kTopRight;
}

// The order of the two tests matters: IsEditedOutline has ruled out a null element and a missing
// drawing before the second test uses both. An end grip of the whole outline is refused, so
// DeleteOrSmoothPoint can never remove an outline's end.
bool CChildViewOutlines::AllowsGrip(CElement* element, int grip) const
{
    return IsEditedOutline(element) &&
           !GetEditedDrawing()->GetCurves()->IsOutlineEndGrip(element->GetId(), grip);
}

// On failure the command stays active, so the user can click again at another place. On success
// the left top half is rebuilt before the state is saved and dataChanged goes out, so receivers of
// the signal find both halves matching.
void CChildViewOutlines::FinishEdit(bool done, bool onTopRight)
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!done) {
        QApplication::beep();
        drawing->ResetUndoState();
        return;
    }
    if (onTopRight)
        drawing->GetCurves()->MirrorTopOutline();
    drawing->SaveUndoState();
    ResetCommand(false, true, true);
    emit dataChanged();
}

// Returns true on every path, also when nothing was hit or the point was refused: the click
// belongs to the add command either way. Relies on EditorClick having checked the owner, the
// drawing and its curves.
bool CChildViewOutlines::AddPoint(const CPointListPoint& point)
{
    CCadDrawing* drawing = GetEditedDrawing();
    int32_t id = -1;
    int segment = -1;
    if (SelezionaEx(point.x, point.y, false, &id, &segment, nullptr) <= 0)
        return true;
    CDDKCurves& list = *drawing->GetCurves();
    CElement* spline = list.FindById(id);
    // The left top half is rebuilt from the right one: points go on the edited halves only.
    if (!IsEditedOutline(spline))
        return true;
    // The minimum spacing is 1% of the project's length: with LunghezzaMM at 1500, a click less
    // than 15 mm from an existing spline point is refused with a message, and the command stays
    // active.
    if (spline->DistanceToSplinePoints(point.x, point.y) < 0.01 * m_pOwner->LunghezzaMM) {
        AfxMessageBox(kTooNear, MB_ICONINFORMATION);
        return true;
    }
    // Read before the edit, while the pointer still stands for the element that was picked; a
    // split may replace it.
    const bool onTopRight = list.GetLayerName(spline->GetLayer()) == kTopRight;
    bool done = false;
    if (m_nCommandCode == kCodeAddSmooth) {
        // A smooth point changes the one spline in place, so its state is saved to the undo step
        // before the insertion, not after.
        drawing->SetUndoAction(UNDO_MODIFY);
        drawing->GetUndoState()->SaveEntity(spline, 0);
        done = spline->InsertSmoothControlPoint(point.x, point.y);
    } else {
        // A corner splits the spline in two, so no copy is saved here. The split gets the undo
        // group and the id list instead and does its own bookkeeping in them.
        drawing->SetUndoAction(UNDO_ERASE);
        CUndoState* undo = drawing->GetUndoState();
        done = list.SplitOutlineSpline(id, point.x, point.y, undo->group, &undo->reErasedIds);
    }
    FinishEdit(done, onTopRight);
    return true;
}

// The grip's place in its spline decides what happens. In a spline of 5 points, grips 1 to 3 are
// deleted as control points, while grips 0 and 4 are smoothed as junctions. The outline's own ends
// never get that far, because AllowsGrip has refused them.
bool CChildViewOutlines::DeleteOrSmoothPoint(const CPointListPoint& point)
{
    CCadDrawing* drawing = GetEditedDrawing();
    CDDKCurves& list = *drawing->GetCurves();
    int grip = -1, index2 = -1, index4 = -1;
    double gx = point.x, gy = point.y;
    // The larger of the two tolerances is used, so a grip can be hit anywhere within its own reach
    // even when the pick tolerance is smaller.
    CElement* spline = list.PickGrip(point.x, point.y, std::max(PickTolerance(), GripTolerance()), &grip,
                                     &index2, &index4, &gx, &gy, &m_canvas);
    if (!spline || grip < 0 || !AllowsGrip(spline, grip))
        return true;
    const bool onTopRight = list.GetLayerName(spline->GetLayer()) == kTopRight;
    bool done = false;
    if (grip > 0 && grip < spline->GetSplinePointCount() - 1) {
        drawing->SetUndoAction(UNDO_MODIFY);
        drawing->GetUndoState()->SaveEntity(spline, 0);
        done = spline->DeleteControlPoint(grip);
    } else {
        // A junction with the neighbouring spline of the outline.
        drawing->SetUndoAction(UNDO_ERASE);
        CUndoState* undo = drawing->GetUndoState();
        done = list.SmoothJunction(spline->GetId(), grip, undo->group, &undo->reErasedIds);
    }
    FinishEdit(done, onTopRight);
    return true;
}

// These checks are what lets AddPoint and DeleteOrSmoothPoint use the owner, the drawing and its
// curves without testing them again. False means that no outline command took the click.
bool CChildViewOutlines::EditorClick(const CPointListPoint& point, QPoint /*pixel*/)
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!m_pOwner || !drawing || !drawing->GetCurves())
        return false;
    if (m_nCommandStep == kStepAdd)
        return AddPoint(point);
    if (m_nCommandStep == kStepDelete)
        return DeleteOrSmoothPoint(point);
    return false;
}

// Sets the limits that hold a dragged grip in its allowed range. End grips are fixed in x. In y,
// the ends of the side outlines are limited against each other, and each grip of the right top
// half is kept on its side of the axis. Inner grips of the side outlines stay free.
void CChildViewOutlines::ComputeClamps()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!m_pOwner || !drawing || !drawing->GetCurves())
        return;
    CDDKCurves& list = *drawing->GetCurves();
    CPointListPoint upperFront, upperRear, topFront, topRear, lowerFront, lowerRear;
    if (!list.GetSideOutlines(&upperFront, &upperRear, &topFront, &topRear) ||
        !list.GetLayerEndPoints(kSideLower, &lowerFront, &lowerRear))
        return;
    const double height = 2 * m_pOwner->AltezzaApproxMM, width = 2 * m_pOwner->LarghezzaApproxMM;
    for (size_t i = 0; i < m_gripIds[0].size(); ++i) {
        const CElement* e = list.FindById(int32_t(m_gripIds[0][i]));
        if (!e)
            continue;
        const int grip = int(m_grips[0][i]);
        const std::string layer = list.GetLayerName(e->GetLayer());
        const bool end = list.IsOutlineEndGrip(e->GetId(), grip);
        const bool first = end && grip == 0;
        const bool top = layer == kTopRight;
        // Cleared for each grip, so that a limit set for one does not carry over to the next.
        m_bClampX = m_bClampY = 0;
        if (end) {
            m_bClampX = 1;
            // Equal minimum and maximum pin the end to its station. The lower side outline takes
            // its station from the upper one, so that both side outlines begin and end at the same
            // x.
            m_dMinX = m_dMaxX = first ? (top ? topFront.x : upperFront.x) : (top ? topRear.x : upperRear.x);
        }
        if (end && layer == kSideUpper) {
            m_bClampY = 1;
            // The upper end may not go below the lower one, nor more than twice AltezzaApproxMM
            // above it. With 150 and a lower end at y = -40, the range is -40 to 260.
            m_dMinY = (first ? lowerFront : lowerRear).y;
            m_dMaxY = m_dMinY + height;
        } else if (end && layer == kSideLower) {
            m_bClampY = 1;
            // The same rule seen from below: with 150 and an upper end at y = 60, the lower end
            // may move from -240 to 60.
            m_dMaxY = (first ? upperFront : upperRear).y;
            m_dMinY = m_dMaxY - height;
        } else if (top) {
            // The right half never crosses the axis.
            m_bClampY = 1;
            // The front end of the top outline gives the y of the axis. With LarghezzaApproxMM at
            // 100 and the axis at y = -300, the range is -300 to -100.
            m_dMinY = topFront.y;
            m_dMaxY = m_dMinY + width;
        }
    }
}

// The base class moves the grips first, then the left half is rebuilt from the result, so the
// mirror image follows during the drag. One call rebuilds the whole half, which is why the loop
// stops at the first grip found on the right half.
void CChildViewOutlines::DragGrips(double x, double y)
{
    CEditorViewBase::DragGrips(x, y);
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    CDDKCurves& list = *drawing->GetCurves();
    for (uint32_t id : m_gripIds[0]) {
        const CElement* e = list.FindById(int32_t(id));
        if (e && list.GetLayerName(e->GetLayer()) == kTopRight) {
            list.MirrorTopOutline();
            break;
        }
    }
}

// The mirror is rebuilt after every undo or redo without asking which outline changed, since the
// step may have altered the right half.
void CChildViewOutlines::AfterUndoRedo()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    drawing->GetCurves()->MirrorTopOutline();
    // The rebuilt left half belongs to no step.
    drawing->ResetUndoState();
}
