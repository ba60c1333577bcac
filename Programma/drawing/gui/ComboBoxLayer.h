#pragma once

#include "ui/controls/ComboBoxSuper.h"

#include <cstdint>

class CDDKCurves;
class CLayerTable;

// What a layer combo asks of the view it serves (the CAD or the CAM view).
class CLayerComboHost
{
public:
    virtual ~CLayerComboHost() = default;
    // The drawing's entity list: its layer table and selection.
    virtual CDDKCurves* GetLayerList() = 0;
    // The drawing's 256 palette entries (COLORREF).
    virtual const uint32_t* GetLayerColors() = 0;
    virtual void ChooseLayerColour(int layerIndex) = 0;
    virtual void UpdateColorCombo() = 0;
    virtual void UpdatePropertyCombos(bool refill) = 0;
    virtual void UpdateLayerCombo() = 0;
    virtual void SetModified() = 0;
    virtual void RefreshView(bool erase) = 0;
};

// The layer combo of the CAD frame's toolbar: each item shows the layer's
// switches, and a click on a switch of the selected layer toggles it
// without opening the list.
class CComboBoxLayer : public CComboBoxSuper
{
    Q_OBJECT
public:
    enum : unsigned { ID_LAYER_COMBO = 33750 };

    explicit CComboBoxLayer(QWidget* parent = nullptr);
    const char* GetRuntimeClass() const override { return "CComboBoxLayer"; }

    void SetView(CLayerComboHost* view) { m_pView = view; }
    CLayerComboHost* GetView() const { return m_pView; }
    void SelectCurrentLayer();
    // A click at client x on the face; false when it goes on to open the list.
    bool OnIconClick(int x);
    // One column, and the width that shows after a layer's state strip a
    // name as long as the "Layer manager...." item's text.
    int FitToNames();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CLayerComboHost* m_pView = nullptr;
};

// The same for the CAM frame.
class CComboBoxLayerCam : public CComboBoxLayer
{
    Q_OBJECT
public:
    using CComboBoxLayer::CComboBoxLayer;
    const char* GetRuntimeClass() const override { return "CComboBoxLayerCam"; }
};

// Refills the combo with the table's layers (160 x 20 state strips, value =
// layer index) and "Layer manager...." (value -1), then selects the current
// layer.
void FillLayerCombo(CComboBoxLayer* combo, const CLayerTable& table, const uint32_t* colors);

// The value standing for selected elements that differ: no item is shown.
inline constexpr int kComboVaries = -99;
// Selects the layer's item (its value taken as 16 bits); kComboVaries
// selects none, an unknown layer leaves the selection.
void SelectLayerComboItem(CComboBoxLayer* combo, int layer);
// Selects the colour's item: -1 ByLayer and -2 ByBlock are the first two
// items; kComboVaries selects none, an unknown colour leaves the selection.
void SelectColorComboItem(CComboBoxSuper* combo, int color);
