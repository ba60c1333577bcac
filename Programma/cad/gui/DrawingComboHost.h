#pragma once

#include "drawing/files/CadDrawing.h"
#include "drawing/gui/ComboBoxLayer.h"
#include "drawing/gui/SelectColorDlg.h"
#include "drawing/list/Layer.h"
#include "drawing/styles/ColorTable.h"

#include <QDialog>

// What the layer combo asks of a drawing view (the CAD or the CAM view):
// the view's drawing, its palette, the layer colour chooser and the redraw.
// View offers GetDrawing(), RunDialog(QDialog&) and RefreshView(bool).
template <class View> class CDrawingComboHost : public CLayerComboHost
{
public:
    explicit CDrawingComboHost(View& view) : m_view(view) {}

    CDDKCurves* GetLayerList() override
    {
        return m_view.GetDrawing() ? m_view.GetDrawing()->GetCurves() : nullptr;
    }
    const uint32_t* GetLayerColors() override
    {
        return m_view.GetDrawing() ? m_view.GetDrawing()->m_colors.entries.data()
                                   : GetDefaultPalette().entries.data();
    }
    void SetModified() override
    {
        if (CCadDrawing* drawing = m_view.GetDrawing())
            drawing->SetModified();
    }
    void RefreshView(bool erase) override { m_view.RefreshView(erase); }
    // The colour chooser on the layer's colour; the layer combo shows it after.
    void ChooseLayerColour(int layerIndex) override
    {
        CCadDrawing* drawing = m_view.GetDrawing();
        CLayer* layer = drawing ? drawing->GetLayer(layerIndex) : nullptr;
        if (!layer ||
            !EditLayerColor(
                drawing->m_colors, *layer, [this](QDialog& d) { return m_view.RunDialog(d); }, &m_view))
            return;
        UpdateLayerCombo();
        m_view.RefreshView(false);
    }

protected:
    View& m_view;
};
