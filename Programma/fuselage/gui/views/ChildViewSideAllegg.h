#pragma once

#include "fuselage/gui/views/EditorViewBase.h"

// The editor view of the lightening-hole dialog: the former's usable area
// and the hole's shape, whose grips are dragged. A single point-like grip
// pressed alone becomes a pivot that the drag turns about in the polar snap
// directions; with keep X centred the hole's centre grips stay on x = 0.
class CChildViewSideAllegg : public CEditorViewBase
{
    Q_OBJECT

public:
    explicit CChildViewSideAllegg(QWidget* parent = nullptr);

    CCadDrawing* GetEditedDrawing() const override { return m_pOwner; }
    // "x, y" in the display unit (the position read-out).
    static QString FormatPosition(const CPointListPoint& point);
    bool HasPivot() const { return m_bPivot != 0; }
    const CPointListPoint& GetPivot() const { return m_ptPivot; }
    void ClearPivot() { m_bPivot = 0; }

    CCadDrawing* m_pOwner = nullptr;
    int m_bPositionReadout = 0;
    int m_bKeepXCentred = 0;

protected:
    void RenewLayerSelection() override;
    void SnapCursor(QPoint pixel) override;
    void DragGrips(double x, double y) override;
    void DisegnaElementiDinamici(QPainter& painter) override;
    std::string ClassName() const override { return "CChildViewSideAllegg"; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_bPivot = 0;
    CPointListPoint m_ptPivot;
};
