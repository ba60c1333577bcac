#pragma once

#include "fuselage/gui/views/EditorViewBase.h"

// The editor view of the lightening-hole dialog: the former's usable area
// and the hole's shape, whose grips are dragged. A single point-like grip
// pressed alone becomes a pivot that the drag turns about in the polar snap
// directions. The hole's shapes offer no centre grip: the dialog keeps the
// hole centred when it reads the dragged shape back.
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

protected:
    void RenewLayerSelection() override;
    void SnapCursor(QPoint pixel) override;
    void DisegnaElementiDinamici(QPainter& painter) override;
    std::string ClassName() const override { return "CChildViewSideAllegg"; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_bPivot = 0;
    CPointListPoint m_ptPivot;
};
