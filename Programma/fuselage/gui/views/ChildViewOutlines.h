#pragma once

#include "fuselage/gui/views/EditorViewBase.h"

class CProgetto;

// The outline editor: the side outlines and the right half of the top
// outline of a project, reshaped by dragging their points, adding smooth
// or corner points and deleting points. The left top half is always the
// mirror of the right one; the outlines' end points keep their stations.
class CChildViewOutlines : public CEditorViewBase
{
    Q_OBJECT

public:
    explicit CChildViewOutlines(QWidget* parent = nullptr);

    CCadDrawing* GetEditedDrawing() const override;

    void StartAddSmoothPoint();
    void StartAddCornerPoint();
    void StartDeletePoint();
    // Only the edited outlines are selected, so only their grips show.
    void SelectOutlineLayers();
    // The side and top axes drawn over the outlines.
    void AddOutlineGuides();

    CProgetto* m_pOwner = nullptr;

protected:
    void RenewLayerSelection() override { SelectOutlineLayers(); }
    int IdlePromptId() const override;
    bool EditorClick(const CPointListPoint& point, QPoint pixel) override;
    void ComputeClamps() override;
    void DragGrips(double x, double y) override;
    bool AllowsGrip(CElement* element, int grip) const override;
    void AfterUndoRedo() override;
    std::string ClassName() const override { return "CChildViewOutlines"; }

private:
    bool IsEditedOutline(const CElement* element) const;
    bool AddPoint(const CPointListPoint& point);
    bool DeleteOrSmoothPoint(const CPointListPoint& point);
    // The end of the open undo state: saved and back to idle on success,
    // a beep and the state dropped on failure.
    void FinishEdit(bool done, bool onTopRight);
    void StartCommand(int promptId, int step, int code);
};
