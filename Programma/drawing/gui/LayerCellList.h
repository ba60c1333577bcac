#pragma once

#include "ui/list/ListCtrlEx.h"

class CColorTable;
class CLineTypeTable;
class CLineweightTable;

// What the two layer lists share: one click on a cell acts on it
// (OnCellClick) in place of the base list's second-click editing, the host's
// colour, line-type and line-weight tables, their choosers, and the signal
// that tells the host a cell changed.
class CLayerCellList : public CListCtrlEx
{
    Q_OBJECT

public:
    explicit CLayerCellList(QWidget* parent = nullptr, int id = 0);

    // The host's tables; any may be null.
    void SetHostTables(CColorTable* colors, CLineTypeTable* lineTypes, CLineweightTable* lineWeights);
    virtual void OnCellClick(int row, int column) = 0;

signals:
    void cellChanged(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The choosers; true with the choice on OK.
    virtual bool ChooseColor(int initial, int* chosen);
    virtual bool ChooseLineWeight(int initial, int* chosen);
    virtual void Beep();

    CColorTable* m_colors = nullptr;
    CLineTypeTable* m_lineTypes = nullptr;
    CLineweightTable* m_lineWeights = nullptr;

private:
    int m_clickRow = -1;
    int m_clickColumn = -1;
};
