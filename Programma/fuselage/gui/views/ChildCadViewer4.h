#pragma once

#include "core/PointList.h"
#include "fuselage/gui/views/ChildCadViewer.h"

// The drawing preview for picking positions on curves: the cursor snaps to
// the points the host supplies, and in click mode 1 a left click is handed
// to the host (clicked()) instead of starting a measure.
class CChildCadViewer4 : public CChildCadViewer
{
    Q_OBJECT

public:
    explicit CChildCadViewer4(QWidget* parent = nullptr);
    ~CChildCadViewer4() override;

    // Snapping is to these, the first one nearer than the pick box winning.
    CPointList m_SnapPoints;
    // 0: a left click measures; 1: it is reported.
    int m_nClickMode = 0;
    int m_bShowVertices = 1;
    int m_bShowLabels = 1;
    int m_bShowArrows = 1;

    const CPointListPoint& GetCursorPoint() const { return m_ptCursor4; }
    const CPointListPoint& GetClickedPoint() const { return m_ptClicked; }
    // The pick box in drawing units at the present zoom.
    double SnapTolerance() const;
    // The measure in progress ended and the window painted.
    void CancelMeasurement() { CancelMeasure(); }
    void Redraw() { RedrawNow(); }

signals:
    void clicked();

protected:
    void AdjustCursor(CPointListPoint& point) override;
    bool TakeClick(const CPointListPoint& point) override;
    bool ExportInInches() const override { return false; }
    void DisegnaElementiDinamici(QPainter& painter) override;
    std::string ClassName() const override { return "CChildCadViewer4"; }
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void DrawSynchroPoints(QPainter& painter);

    CPointListPoint m_ptCursor4;
    CPointListPoint m_ptClicked;
    QPoint m_cursorPixel;
    bool m_bCursorShown = false;
};
