#pragma once

#include "core/MioMemFile.h"
#include "core/PointListPoint.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/DrawingViewBase.h"
#include "ui/InfoBox.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The frame every interactive editor of the fuselage wizard shares (the
// outline, former, labels and lightening-hole editors derive from it): a
// drawing over its background picture, the cursor cross and pick box drawn
// by the view, grips that light up under the cursor and follow it from a
// press on them, the measuring tool, tips next to the cursor, and the
// signals that keep the host's undo buttons and prompt line up to date.
// Each editor adds the drawing it edits, its click logic, its layer
// selection and its idle prompt.
class CEditorViewBase : public CDrawingViewBase
{
    Q_OBJECT

public:
    // Command codes and steps of the frame.
    enum : int {
        kCodeNone = 0,
        kCodeDrag = 1,
        kCodeAddSmooth = 3,
        kCodeAddCorner = 4,
        kCodeDelete = 5,
        kCodeMeasure = 6
    };
    enum : int {
        kStepIdle = 0,
        kStepAdd = 1,
        kStepDelete = 2,
        kStepMeasureFirst = 3,
        kStepMeasureSecond = 4
    };

    explicit CEditorViewBase(QWidget* parent = nullptr);
    ~CEditorViewBase() override;

    CCadDrawing* GetViewDrawing() const override { return GetEditedDrawing(); }
    virtual CCadDrawing* GetEditedDrawing() const = 0;

    // Esc: the drag mode puts the elements back as they were when it began.
    void CancelCommand();
    // Back to idle; the extents recomputed, the window repainted (at once
    // and keeping the cached layer when overlayOnly), the undo state and the
    // idle prompt sent to the host.
    void ResetCommand(bool recalcExtents, bool redraw, bool overlayOnly);
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The measuring tool (command 32791, button 1019).
    void StartMeasure();
    const QString& GetPromptText() const { return m_strPrompt; }
    void SetPromptText(const QString& text);
    void SetPromptId(int stringId);

    // Window pixel and drawing point.
    CPointListPoint ClientToWorld(QPoint pixel) const;
    QPoint WorldToClient(double x, double y) const;

    const CPointListPoint& GetCurrentPoint() const { return m_ptCurrent; }
    int GetCommandCode() const { return m_nCommandCode; }
    int GetCommandStep() const { return m_nCommandStep; }
    int IsHovering() const { return m_bHover; }
    const std::vector<std::unique_ptr<CInfoBox>>& GetInfoBoxes() const { return m_InfoBoxes; }
    // The grips found by the last press: vertex grips, curve ends, arc radii.
    const std::vector<uint32_t>& GetVertexGripIds() const { return m_gripIds[0]; }

    int m_bShowCursor = 1;

signals:
    // The undo and redo possibilities changed (after undo, redo and every reset).
    void undoStateChanged();
    void promptChanged(const QString& text);
    void dataChanged();

protected:
    // --- what each editor adds ---
    // The elements the grips may be picked from, made selectable again.
    virtual void RenewLayerSelection() {}
    // The prompt of the idle editor (string id), 0 for none.
    virtual int IdlePromptId() const { return 0; }
    // The editor's part of a click, after the measuring steps; true when it
    // took the click.
    virtual bool EditorClick(const CPointListPoint& /*point*/, QPoint /*pixel*/) { return false; }
    // The limits of the drag that begins (x and y limits, clamp flags).
    virtual void ComputeClamps() {}
    // The grips follow the current point; by default every vertex grip moves there.
    virtual void DragGrips(double x, double y);
    // Whether a grip of a spline may be picked in the delete step.
    virtual bool AllowsGrip(CElement* /*element*/, int /*grip*/) const { return true; }
    // After undo or redo, before the repaint.
    virtual void AfterUndoRedo() {}

    // --- the frame ---
    CDoubleRect ComputeExtents() override;
    void DisegnaElementiDinamici(QPainter& painter) override;
    std::string ClassName() const override { return "CEditorViewBase"; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void LButtonDown(QPoint pixel);
    void LButtonUp(QPoint pixel, Qt::KeyboardModifiers modifiers);
    int TrovaCosaHoCliccato(QPoint pixel);
    // The current point from the pixel, snapped onto a grip under it.
    virtual void SnapCursor(QPoint pixel);
    void MoveLogic(Qt::KeyboardModifiers modifiers);
    void ClickLogic(QPoint pixel, Qt::KeyboardModifiers modifiers);
    // The first element hit at the point: its id, segment and point; 1, or 0
    // with -1 outputs when nothing is hit.
    int SelezionaEx(double x, double y, bool magnify, int32_t* id, int* index, CPointListPoint* point);
    void DrawCursor(QPainter& painter, int x, int y);
    void DrawGripSquare(QPainter& painter, const CPointListPoint& point, uint32_t colour, int d);
    void ShowTip();
    CInfoBox* AddTip(int kind, int x, int y, const QString& text);
    void NotifyUndoState();
    double PickTolerance() const;
    double GripTolerance() const;

    CPointListPoint m_ptCurrent;
    int m_nCommandStep = kStepIdle;
    int m_nCommandCode = kCodeNone;
    int m_bPressedOnce = 0;
    int m_nHitKind = 0;
    QPoint m_ptPress;
    int m_bInPress = 0;
    int m_nHitResult = 0;
    int m_bClickSeen = 0;
    CPointListPoint m_ptClick;
    std::vector<uint32_t> m_gripIds[3];
    std::vector<uint32_t> m_grips[3];
    int m_bHover = 0;
    CPointListPoint m_ptHover;
    CDDKCurves m_TempList;
    int m_nDraggedGrip = 0;
    int m_bClampX = 0;
    int m_bClampY = 0;
    double m_dMinX = 0.0, m_dMaxX = 0.0, m_dMinY = 0.0, m_dMaxY = 0.0;
    CMioMemFile m_DragSnapshot{1024};
    std::vector<std::unique_ptr<CInfoBox>> m_InfoBoxes;
    QString m_strTip;
    QString m_strPrompt;
    CPointListPoint m_ptMeasure1;
    CPointListPoint m_ptMeasure2;
};
