#pragma once

#include "drawing/gui/LayerListCtrl.h"

#include <functional>

class CDDKCurves;
class CLineTypesManagerDlg;

// The layers manager's list: a layer's line-type cell opens the line-type
// manager on the drawing, whose choice becomes the layer's line type.
class CLayersManagerList : public CLayerListCtrl
{
    Q_OBJECT

public:
    using CLayerListCtrl::CLayerListCtrl;

    CDDKCurves* m_pDrawing = nullptr;
    // The rows the list shows: they follow line-type changes of the
    // drawing's layers made in the manager.
    CLayerTable* m_pRows = nullptr;

protected:
    bool ChooseLineType(int initial, int* chosen) override;
};

// Runs the line-type manager in place of DoModal (tests); the runner ends it
// with accept() or reject(). Null: DoModal.
void SetLineTypesManagerRunner(std::function<void(CLineTypesManagerDlg& dialog)> runner);
