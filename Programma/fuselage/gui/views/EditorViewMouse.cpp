// The editor frame's mouse: press, move and release, grip snapping and
// picking, the drag mode, the measuring clicks and the tips.
#include "fuselage/gui/views/EditorViewBase.h"

#include "core/CrashReport.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <set>

namespace {

constexpr int kSecondPointPrompt = 64126; // "Click the second point : "
constexpr int kUndoDragGrips = 4;

} // namespace

// Fills the three pairs of grip lists for the press, where m_grips[k][i] is the grip number on the
// element m_gripIds[k][i]. While a command runs nothing is collected. The press that ends a drag
// takes that way out too: the hit kind becomes 0, so the grips stay where the last move put them
// until the release completes the drag.
int CEditorViewBase::TrovaCosaHoCliccato(QPoint pixel)
{
    if (m_nCommandCode != kCodeNone) {
        m_nHitKind = 0;
        return 1;
    }
    const CPointListPoint point = m_ptCurrent;
    m_nHitKind = 0;
    for (auto& list : m_gripIds)
        list.clear();
    for (auto& list : m_grips)
        list.clear();
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return 1;
    CDDKCurves& list = *drawing->GetCurves();
    double gx = point.x, gy = point.y;
    // The same reach as in SnapCursor, so a press finds the grip that the hover showed.
    list.CollectGripsNear(point.x, point.y, std::max(PickTolerance(), GripTolerance()), m_gripIds[0],
                          m_grips[0], m_gripIds[1], m_grips[1], m_gripIds[2], m_grips[2], &gx, &gy,
                          &m_canvas);
    // One press moves the grips of one layer: the first grip's.
    for (size_t i = 1; i < m_gripIds[0].size();) {
        // Neighbours are compared, and since a differing entry is removed at once, each one is in
        // effect compared with the first grip's layer. For layers A, B, A the B goes, i stays at
        // 1, and the second A is compared with the first and kept.
        const CElement* previous = list.FindById(int32_t(m_gripIds[0][i - 1]));
        const CElement* element = list.FindById(int32_t(m_gripIds[0][i]));
        if (previous && element && previous->GetLayer() != element->GetLayer()) {
            // Both lists lose the same index, otherwise the grip numbers would belong to other
            // elements.
            m_gripIds[0].erase(m_gripIds[0].begin() + long(i));
            m_grips[0].erase(m_grips[0].begin() + long(i));
        } else {
            ++i;
        }
    }
    (void)pixel;
    if (!m_gripIds[0].empty() || !m_gripIds[1].empty() || !m_gripIds[2].empty())
        m_nHitKind = 2;
    return 1;
}

// The plain position is stored before any exit, so m_ptCurrent follows the mouse even when there
// is no drawing or no grip in reach. Only a grip that is found, and allowed in the delete step,
// replaces it with the grip's exact coordinates.
void CEditorViewBase::SnapCursor(QPoint pixel)
{
    m_ptCurrent = ClientToWorld(pixel);
    m_bHover = 0;
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves() || (m_nCommandCode != kCodeNone && m_nCommandStep != kStepDelete))
        return;
    int index1 = -1, index2 = -1, index4 = -1;
    double gx = m_ptCurrent.x, gy = m_ptCurrent.y;
    CElement* element = drawing->GetCurves()->PickGrip(m_ptCurrent.x, m_ptCurrent.y,
                                                       std::max(PickTolerance(), GripTolerance()), &index1,
                                                       &index2, &index4, &gx, &gy, &m_canvas);
    if (!element)
        return;
    if (m_nCommandStep == kStepDelete && (element->IsErased() || !AllowsDeleteGrip(element, index1)))
        return;
    m_ptCurrent.x = gx;
    m_ptCurrent.y = gy;
    if (index1 >= 0 || index2 >= 0 || index4 >= 0) {
        m_bHover = 1;
        m_ptHover = m_ptCurrent;
    }
}

bool CEditorViewBase::AllowsDeleteGrip(CElement* element, int grip) const
{
    // Only spline grips can be deleted; the editor's AllowsGrip can then refuse single ones.
    return element->GetKind() == ELEM_SPLINE && AllowsGrip(element, grip);
}

void CEditorViewBase::DragGrips(double x, double y)
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    // All vertex grips collected by the press go to the same point, so ends that met there stay
    // together. Elements are looked up by id at each move and those no longer found are skipped.
    // The other two grip groups are not moved here.
    for (size_t i = 0; i < m_gripIds[0].size(); ++i)
        if (CElement* element = drawing->GetCurves()->FindById(int32_t(m_gripIds[0][i])))
            element->MoveGrip(x, y, int(m_grips[0][i]), -1, &m_canvas, nullptr, nullptr, nullptr, nullptr,
                              nullptr);
}

void CEditorViewBase::MoveLogic(Qt::KeyboardModifiers modifiers)
{
    // The second point is kept apart from m_ptCurrent, so Shift straightens the measured segment
    // while the cursor stays under the mouse. The tip text has to be set before ShowTip below.
    if (m_nCommandStep == kStepMeasureSecond) {
        m_ptMeasure2 = m_ptCurrent;
        if (modifiers & Qt::ShiftModifier)
            MakeOrthogonal(m_ptMeasure1.x, m_ptMeasure1.y, m_ptMeasure2.x, m_ptMeasure2.y);
        m_tempElement.MakeSegment(m_ptMeasure1, m_ptMeasure2, ELEM_LINE);
        const QString text = QString::fromStdString(FormatMeasureText(
            m_ptMeasure1.x, m_ptMeasure1.y, m_ptMeasure2.x, m_ptMeasure2.y, DisplayUnits().IsInches()));
        m_strTip = text;
        SetPromptText(QString::fromStdString(LoadString(kSecondPointPrompt)) + text);
    }
    // The limits are those ComputeClamps set when the drag began. The clamped value goes back into
    // m_ptCurrent, so cross and tip stop with the grip: with limits 0 to 50 a mouse at 63 gives
    // 50. An editor that sets a clamp flag must give a minimum not above the maximum, as
    // std::clamp requires.
    if (m_bPressedOnce && m_nHitKind == 2) {
        if (m_bClampX)
            m_ptCurrent.x = std::clamp(m_ptCurrent.x, m_dMinX, m_dMaxX);
        if (m_bClampY)
            m_ptCurrent.y = std::clamp(m_ptCurrent.y, m_dMinY, m_dMaxY);
        DragGrips(m_ptCurrent.x, m_ptCurrent.y);
    }
    ShowTip();
    viewport()->repaint();
}

void CEditorViewBase::LButtonDown(QPoint pixel)
{
    m_ptPress = pixel;
    m_bHover = 0;
    m_bInPress = 1;
    // A press on a snapped grip lands exactly on it.
    m_ptPress = WorldToClient(m_ptCurrent.x, m_ptCurrent.y);
    m_nHitResult = TrovaCosaHoCliccato(m_ptPress);
    if (m_nHitResult)
        m_bPressedOnce = 1;
}

void CEditorViewBase::LButtonUp(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    // A release without an earlier press in this view does nothing.
    if (!m_bPressedOnce)
        return;
    if (m_nHitResult) {
        // The mouse may have moved since the press, so the point is taken again from the release
        // pixel.
        SnapCursor(pixel);
        ClickLogic(WorldToClient(m_ptCurrent.x, m_ptCurrent.y), modifiers);
    }
    m_nHitResult = 1;
    m_bInPress = 0;
}

// Advances the command by one click. A drag takes two: the first click on a grip starts it, the
// grips then follow the mouse with the button up, and the next click ends it. Start and end are
// branches of one if, so the click that starts a drag cannot also end it.
void CEditorViewBase::ClickLogic(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    m_ptClick = m_ptCurrent;
    if (m_nCommandStep == kStepMeasureFirst) {
        m_ptMeasure1 = m_ptClick;
        SetPromptId(kSecondPointPrompt);
        m_nCommandStep = kStepMeasureSecond;
    } else if (m_nCommandStep == kStepMeasureSecond) {
        // The text uses m_ptMeasure2 as the last move left it, including the effect of Shift, and
        // not the click point. After this step the code is kCodeNone, yet no drag starts below,
        // because the press during measuring set the hit kind to 0.
        SetPromptText(QString::fromStdString(FormatMeasureText(m_ptMeasure1.x, m_ptMeasure1.y, m_ptMeasure2.x,
                                                               m_ptMeasure2.y, DisplayUnits().IsInches())));
        m_nCommandStep = kStepIdle;
        m_nCommandCode = kCodeNone;
        m_tempElement.Clear(false, false);
        viewport()->repaint();
    } else if (EditorClick(m_ptClick, pixel)) {
        m_bClickSeen = 1;
    }
    CCadDrawing* drawing = GetEditedDrawing();
    if (m_nCommandCode == kCodeDrag) {
        // The undo step is stored before ResetCommand, whose signal makes the host ask for the
        // undo state. The data change is announced last, when the view is idle again.
        if (drawing)
            drawing->SaveUndoState();
        ResetCommand(false, true, true);
        emit dataChanged();
    } else if (m_nCommandCode == kCodeNone && m_nHitKind == 2 && drawing && drawing->GetCurves()) {
        m_nCommandCode = kCodeDrag;
        CDDKCurves& list = *drawing->GetCurves();
        // The file is used again for every drag, so it is emptied first; the rest of a longer
        // earlier snapshot must not remain behind the new one.
        m_DragSnapshot.SetLength(0);
        m_DragSnapshot.SeekToBegin();
        list.Write(&m_DragSnapshot, false, false);
        // Needed before the MoveLogic call at the end, which already applies the limits.
        ComputeClamps();
        if (CUndoState* undo = drawing->GetUndoState()) {
            undo->action = kUndoDragGrips;
            // One element can appear several times in the grip lists but is saved once: ids 7, 7,
            // 9 save 7 and 9.
            std::set<uint32_t> saved;
            for (const auto& ids : m_gripIds)
                for (uint32_t id : ids)
                    if (saved.insert(id).second)
                        undo->SaveEntity(list.FindById(int32_t(id)), 0);
        }
    }
    MoveLogic(modifiers);
}

int CEditorViewBase::SelezionaEx(double x, double y, bool magnify, int32_t* id, int* index,
                                 CPointListPoint* point)
{
    *id = -1;
    *index = -1;
    // An exception is reported and gives -1, which is also non-zero, so a caller has to compare
    // with 1 to know that something was hit.
    try {
        CCadDrawing* drawing = GetEditedDrawing();
        if (!drawing || !drawing->GetCurves())
            return 0;
        const double tolerance = PickTolerance() * (magnify ? g_Opzioni.MagnifyFactor : 1);
        std::vector<uint32_t> ids, segments;
        if (drawing->GetCurves()->PickAll(x, y, tolerance, ids, &segments, nullptr, nullptr, false) <= 0)
            return 0;
        *id = int32_t(ids.front());
        *index = int(segments.front());
        if (point)
            *point = CPointListPoint(x, y);
        return 1;
    } catch (...) {
        ReportCaughtException(ClassName() + "::SelezionaEx - ");
        return -1;
    }
}

void CEditorViewBase::ShowTip()
{
    // The boxes are built anew at each move, so an empty tip text or a hidden cursor also removes
    // the old one.
    m_InfoBoxes.clear();
    if (!m_bShowCursor || m_strTip.isEmpty())
        return;
    const QPoint pixel = WorldToClient(m_ptCurrent.x, m_ptCurrent.y);
    int x = 0, y = 0;
    // The cursor position and the window's right edge are both passed in screen coordinates, while
    // the first two values are window pixels.
    PlaceTip(pixel.x(), pixel.y(), QCursor::pos().x(), mapToGlobal(QPoint(width(), 0)).x(),
             int(m_strTip.size()), x, y);
    AddTip(0, x, y, m_strTip);
}

// The list owns the box. The returned pointer stays good when more tips are added, since only the
// unique_ptr moves, but it dies when ShowTip next clears the list.
CInfoBox* CEditorViewBase::AddTip(int kind, int x, int y, const QString& text)
{
    auto box = std::make_unique<CInfoBox>();
    box->m_lines << text;
    box->m_nLeft = x;
    box->m_nTop = y;
    ChildViewTipSetColor(this, box.get(), kind);
    m_InfoBoxes.push_back(std::move(box));
    return m_InfoBoxes.back().get();
}

void CEditorViewBase::mousePressEvent(QMouseEvent* event)
{
    Guarded("OnLButtonDown", [&] {
        if (event->button() == Qt::LeftButton)
            LButtonDown(event->position().toPoint());
        else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
            FitToWindow();
    });
}

void CEditorViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    Guarded("OnLButtonUp", [&] {
        if (event->button() == Qt::LeftButton)
            LButtonUp(event->position().toPoint(), event->modifiers());
    });
}

void CEditorViewBase::mouseMoveEvent(QMouseEvent* event)
{
    Guarded("OnMouseMove", [&] {
        // The tip of the last move is dropped first; MoveLogic writes it again only while the
        // second measuring point is awaited. SnapCursor must come before MoveLogic, which works
        // from m_ptCurrent.
        m_strTip.clear();
        SnapCursor(event->position().toPoint());
        MoveLogic(event->modifiers());
    });
    // Keys go to the widget with the focus, so this lets Esc reach the view without a click in it.
    TakeFocus();
}

void CEditorViewBase::keyPressEvent(QKeyEvent* event)
{
    // Esc ends here and is not passed to the base class, so a dialog around the view does not
    // close on it.
    if (event->key() == Qt::Key_Escape) {
        CancelCommand();
        return;
    }
    CDrawingViewBase::keyPressEvent(event);
}
