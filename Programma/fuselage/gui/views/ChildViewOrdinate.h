#pragma once

#include "fuselage/gui/views/EditorViewBase.h"
#include "fuselage/views/FormerHandles.h"

#include <memory>

class COrdinata;
class CProgetto;

// The former editor: the project's formers with their construction handles.
// A click picks a handle up, the value follows the pointer and the next click
// sets it into the stored former, one former undo state before it. Without
// an own drawing the view shows the project drawing (the side view); with
// one, the host's section of the edited former, centred on the origin.
class CChildViewOrdinate : public CEditorViewBase
{
    Q_OBJECT

public:
    // Command steps beyond the frame's (the frame's add and delete steps are shared).
    enum : int { kStepDragging = 7, kStepInsert = 8 };
    enum : int {
        kCodeInsertFormer = 9,
        kCodeAddSmoothPoint = 10,
        kCodeAddCornerPoint = 11,
        kCodeDeletePoint = 12
    };

    explicit CChildViewOrdinate(QWidget* parent = nullptr);
    ~CChildViewOrdinate() override;

    CCadDrawing* GetEditedDrawing() const override;

    void StartInsertFormer();
    void StartAddSmoothPoint();
    void StartAddCornerPoint();
    void StartDeletePoint();
    // Esc: the formers redrawn from the stored list, the handles shown again.
    void CancelAndRedraw();
    // Every point on "CONTROL_LINES" selected, so that its grip can be picked.
    void ShowHandles();
    bool IsDragging() const { return m_nCommandStep == kStepDragging; }
    const QString& GetTipText() const { return m_strTip; }

    CProgetto* m_pProgetto = nullptr;
    CCadDrawing* m_pOwnDrawing = nullptr;
    int m_bDragPreview = 1;
    int m_nDefaultPrompt = 64130;
    int m_nEditedFormer = -1;
    // Read by the host while it handles formerChanged.
    int m_nChangedFormer = -1;

signals:
    // A former of the stored list changed (its index in m_nChangedFormer).
    void formerChanged(int index);

protected:
    void RenewLayerSelection() override;
    int IdlePromptId() const override { return m_nDefaultPrompt; }
    bool EditorClick(const CPointListPoint& point, QPoint pixel) override;
    void SnapCursor(QPoint pixel) override;
    bool AllowsDeleteGrip(CElement* element, int grip) const override;
    std::string ClassName() const override { return "CChildViewOrdinate"; }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool PickUp();
    void Drop(const CPointListPoint& point);
    void InsertFormer(CPointListPoint point);
    void SplineClick(const CPointListPoint& point);
    void TrackMouse();
    void ClearDrag();
    void NotifyFormerChanged(int index);
    CFormerHandleFrame Frame() const;
    COrdinata* DraggedFormer() const;

    int m_nDraggedKey = -1;
    int m_nSplineIndex = -1;
    int32_t m_nGrabbed = -1;
    int32_t m_nTangentLine = -1;
    CPointListPoint m_handleRef;
    CFormerHandleDrag m_drag;
    // The former as it was at the pick-up: a drag without preview changes
    // the former as it goes, and the drop's undo state and Esc need it back.
    std::unique_ptr<COrdinata> m_pPickedUp;
};
