/*
 * Restricts an editor view to the elements of one layer and adds a command that erases a single
 * text by clicking its grip. RenewLayerSelection selects that layer's elements, and EditorClick
 * later considers only selected texts, so the selection must be in place before a delete click can
 * hit anything. A successful delete saves an undo state, ends the command and emits dataChanged().
 */
#include "fuselage/gui/views/ChildViewLabels.h"

#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QWidget>

namespace {

constexpr int kIdlePrompt = 64391;
constexpr int kLabelsLayer = 64390; // "Labels"
constexpr int kDeletePrompt = 64392;

} // namespace

CChildViewLabels::CChildViewLabels(QWidget* parent) : CChildViewSideAllegg(parent) {}

// The layer is recognised by its name, which must equal the loaded string. Elements of any kind on
// it are selected; the delete code tests for texts itself.
void CChildViewLabels::RenewLayerSelection()
{
    ClearPivot();
    if (!m_pOwner || !m_pOwner->GetCurves())
        return;
    CDDKCurves& list = *m_pOwner->GetCurves();
    const std::string labels = LoadString(kLabelsLayer);
    // Primary selection: only those offer grips.
    for (CElement* element : list) {
        element->SetSelected(false, 0);
        if (!element->IsErased() && list.GetLayerName(element->GetLayer()) == labels)
            element->SetSelected(true, 1);
    }
}

int CChildViewLabels::IdlePromptId() const
{
    return kIdlePrompt;
}

void CChildViewLabels::StartDeleteLabel()
{
    ResetCommand(false, false, true);
    SetPromptId(kDeletePrompt);
    m_nCommandStep = kStepDelete;
    m_nCommandCode = kCodeDelete;
    // Selects the labels afresh, because EditorClick skips texts that are not selected.
    RenewLayerSelection();
    viewport()->update();
}

bool CChildViewLabels::AllowsDeleteGrip(CElement* element, int /*grip*/) const
{
    return element->GetKind() == ELEM_TEXT;
}

bool CChildViewLabels::EditorClick(const CPointListPoint& point, QPoint /*pixel*/)
{
    // Outside the delete step the click goes back to the caller. Within it the click counts as
    // handled even when it misses.
    if (m_nCommandStep != kStepDelete)
        return false;
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return true;
    // Exactly one label under the click: two overlapping ones are ambiguous.
    std::vector<int32_t> hits;
    for (CElement* e : *drawing->GetCurves()) {
        if (e->GetKind() != ELEM_TEXT || !e->IsSelected() || e->IsErased())
            continue;
        std::vector<uint32_t> ids1, grips1, ids2, grips2, ids4, grips4;
        double gx = 0, gy = 0;
        if (e->FindGripsNear(point.x, point.y, GripTolerance(), &ids1, &grips1, &ids2, &grips2, &ids4,
                             &grips4, &gx, &gy, nullptr) &&
            !ids1.empty())
            hits.push_back(e->GetId());
    }
    // With no hit, or with two such as ids 12 and 15, nothing is erased and the step stays active
    // for another click.
    if (hits.size() != 1)
        return true;
    drawing->Lock();
    drawing->EraseById(hits.front());
    // Saved after the erase and under the same lock, so the recorded state is the drawing without
    // the label.
    drawing->SaveUndoState();
    drawing->Unlock();
    ResetCommand(true, true, true);
    emit dataChanged();
    return true;
}

void CChildViewLabels::DisegnaElementiDinamici(QPainter& painter)
{
    // No position read-out: only the frame's cursor, grips and tips.
    CEditorViewBase::DisegnaElementiDinamici(painter);
}
