#pragma once

#include "drawing/gui/LayerCellList.h"

#include <functional>

class CLayer;
class CLayerTable;

// The layer list of the layers manager: one row per named layer of the
// working table, with its switches, colour, line type and line weight. A
// click in a cell acts on the layer (switches toggle, choosers open, a name
// edits in place); changes of the drawing's own layers are mirrored into the
// drawing table, and switches of external layers go to the host. Each change
// is told with cellChanged(row, column).
class CLayerListCtrl : public CLayerCellList
{
    Q_OBJECT

public:
    // Image indexes.
    enum : int {
        IMAGE_LAYER = 0,
        IMAGE_CURRENT = 1,
        IMAGE_EXTERNAL_X = 2,
        IMAGE_EXTERNAL = 3,
        IMAGE_SWITCHES = 4, // off/on pairs of On, Add, Lock, Select, Snap, Print
        IMAGE_COLORS = 16,  // colour c at 15 + c
        IMAGE_SOLID = 271,
        IMAGE_LINETYPES = 272,
    };

    explicit CLayerListCtrl(QWidget* parent = nullptr, int id = 0);

    // The table the dialog edits and the drawing's, which takes the same
    // changes of the drawing's own layers.
    void SetLayerTables(CLayerTable* working, CLayerTable* drawing);

    void SetupColumns();
    void BuildImageList();
    void Fill(bool keepSelection);
    // The row whose name is exactly this, -1 when none.
    int FindRowByName(const QString& name) const;
    void OnCellClick(int row, int column) override;

    int m_bLineTypesEnabled = 1;
    int m_bLineWeightsEnabled = 1;
    int m_nLineWeightImageBase = 0;
    // An external layer's switch changed: the host passes it to the
    // external-reference maps.
    std::function<void(const CLayer& layer)> externalLayerChanged;

protected:
    // The end of the name edit: trimmed, cleaned, refused when empty (63296)
    // or taken by another row (63297).
    bool EndEdit(bool commit) override;
    // The line-type chooser; true with the chosen index on OK.
    virtual bool ChooseLineType(int initial, int* chosen);

private:
    void UpdateSwitchCells(int row, const CLayer& layer, bool external);
    void UpdateRowMarks();
    void Reselect(int row);

    CLayerTable* m_working = nullptr;
    CLayerTable* m_drawing = nullptr;
};
