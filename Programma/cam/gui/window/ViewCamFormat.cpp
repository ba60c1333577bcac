/*
 * Keeps the layer and colour combos of toolbar 134 in step with the active CAM view and turns
 * their choices into edits. A timer compares a hash of the state the combos depend on with the one
 * stored at the last refill, and refills them when the two differ. A choice first becomes the
 * current value, then Apply writes it to the drawing. If elements changed, Apply puts the earlier
 * current value back and saves an undo step; if none did, the choice stays current.
 */
#include "cam/gui/window/ViewCamFormat.h"

#include "app/MainFrame.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/gui/SelectColorDlg.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/ColorTable.h"
#include "ui/MainWindow.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QAbstractItemView>
#include <QMainWindow>
#include <QTimer>

namespace {

constexpr int kCamFormatToolbar = 134;

} // namespace

CViewCamFormat::CViewCamFormat(CViewCam& view) : CFormatCombosOf(view, kCamFormatToolbar) {}

void CViewCamFormat::Connect()
{
    ConnectChoices("CViewCam::OnSelEndOkPropertyCombo",
                   {{ID_COMBO_LAYER, [this] { OnSelEndOkLayerCombo(); }},
                    {ID_COMBO_LINE_COLOR, [this] { OnSelEndOkColorCombo(); }}});
    // The combos follow the drawing, the selection and the current values
    // of the active view; an open list is left alone.
    m_watch = new QTimer(this);
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (!Bound())
            return;
        const uint64_t signature = Signature();
        if (signature == m_signature)
            return;
        // Returning before Refill leaves m_signature at its old value, so the difference is found
        // again on a later tick and the refill happens once the list is closed.
        for (unsigned id : {ID_COMBO_LAYER, ID_COMBO_LINE_COLOR})
            if (QComboBox* combo = Combo(id); combo && combo->view()->isVisible())
                return;
        Refill();
    });
    m_watch->start(250);
}

void CViewCamFormat::Refill()
{
    // Stored here rather than in the timer, so a direct call to Refill also keeps the next tick
    // from filling the combos again.
    m_signature = Signature();
    UpdateLayerCombo();
    UpdatePropertyCombos(false);
}

uint64_t CViewCamFormat::Signature() const
{
    const CCamDrawing* drawing = m_view.GetDrawing();
    const CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (!curves)
        return 0;
    uint64_t h = 1469598103934665603ull;
    // Xor followed by a multiplication makes the result depend on the order of the values as well
    // as on the values themselves.
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const CElement* e : *curves)
        if (e->IsSelected())
            mix(uint64_t(e->GetId()) << 20 ^ uint64_t(uint16_t(e->GetLayer())) << 8 ^
                uint16_t(e->GetColor()));
    const CLayerTable* table = curves->GetLayerTable();
    mix(table ? uint64_t(table->GetCurrentIndex()) : 0);
    mix(table ? uint64_t(table->GetCount()) : 0);
    mix(uint64_t(uint16_t(m_view.m_nCurrentColor)));
    // The address tells two drawings apart even when their selection, layers and current colour
    // are equal.
    mix(uint64_t(uintptr_t(drawing)));
    return h;
}

void CViewCamFormat::UpdateLayerCombo()
{
    const CDDKCurves* curves = GetLayerList();
    if (curves && curves->GetLayerTable())
        FillLayers(*this, curves->GetLayerTable()->GetCurrentIndex());
}

void CViewCamFormat::UpdateColorCombo()
{
    FillColors(m_view.GetDrawing(), m_view.m_nCurrentColor);
}

void CViewCamFormat::UpdatePropertyCombos(bool currentOnly)
{
    const CDDKCurves* curves = GetLayerList();
    CFormatValues values;
    // The current values are passed on as the starting point for CollectSelectionFormat; without a
    // layer table the layer is 0.
    values.layer = curves && curves->GetLayerTable() ? curves->GetLayerTable()->GetCurrentIndex() : 0;
    values.color = m_view.m_nCurrentColor;
    if (!currentOnly && curves)
        values = CollectSelectionFormat(*curves, values);
    SelectLayer(values.layer);
    // The refill is given the current colour, so the selection's colour has to be set after it.
    UpdateColorCombo();
    SelectColor(values.color);
}

// The caller has already made value the current one; previous is what it replaced.
void CViewCamFormat::Apply(FormatAttribute attribute, int value, int previous)
{
    CCamDrawing* drawing = m_view.GetDrawing();
    if (!drawing)
        return;
    // Opened before the elements change; from here each path must end in ResetUndoState or
    // SaveUndoState.
    drawing->SetUndoAction(6);
    const CFormatChange change = ApplyFormatValue(*drawing, attribute, value);
    if (change.skipped > 0)
        m_view.ShowMessage(FormatC(LoadString(63303).c_str(), change.skipped));
    if (change.changed == 0) {
        // The choice stays the current value for new elements.
        drawing->ResetUndoState();
        if (attribute == FormatAttribute::Layer)
            UpdateLayerCombo();
        m_view.RefreshView(false);
        return;
    }
    // The choice was meant for the selected elements only. With layer 1 current and layer 3 chosen
    // for two elements, the table goes to 3, both elements change, and the table returns to 1.
    if (attribute == FormatAttribute::Layer) {
        if (CLayerTable* layers = drawing->GetCurves()->GetLayerTable())
            layers->SetCurrent(previous);
    } else {
        m_view.m_nCurrentColor = previous;
    }
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(FormatC(LoadString(UndoCaptionId(attribute)).c_str(), change.changed));
    m_view.ShowMessage(FormatC(LoadString(DoneMessageId(attribute)).c_str(), change.changed));
    if (CDocCam* document = m_view.GetDocument())
        document->SetModifiedFlag(true);
    m_view.EndCommand(false, true);
}

void CViewCamFormat::OnSelEndOkLayerCombo()
{
    CComboBoxLayer* combo = LayerCombo();
    CDDKCurves* curves = GetLayerList();
    if (!combo || combo->currentIndex() < 0 || !curves || !curves->GetLayerTable())
        return;
    CLayerTable& table = *curves->GetLayerTable();
    const int previous = table.GetCurrentIndex();
    const int chosen = combo->GetItemValue(combo->currentIndex());
    // The entry with value -1 is a command, not a layer. The combo is set back before the manager
    // opens, and the layer is read from the table again afterwards because it may have changed
    // there.
    if (chosen == -1) {
        SelectLayer(previous);
        m_view.OpenLayersManager();
    } else {
        table.SetCurrent(chosen);
    }
    Apply(FormatAttribute::Layer, table.GetCurrentIndex(), previous);
    UpdateColorCombo();
}

void CViewCamFormat::OnSelEndOkColorCombo()
{
    CComboBoxSuper* combo = SuperCombo(ID_COMBO_LINE_COLOR);
    if (!combo || combo->currentIndex() < 0)
        return;
    const int previous = m_view.m_nCurrentColor;
    int value = combo->GetItemValue(combo->currentIndex());
    // The entry with value -4 opens the colour choice, so the value to apply is read back from
    // m_nCurrentColor.
    if (value == -4) {
        m_view.ChooseColour(0);
        value = m_view.m_nCurrentColor;
    } else {
        m_view.m_nCurrentColor = value;
    }
    Apply(FormatAttribute::Color, value, previous);
}

void CViewCamFormat::OnCloseUpPropertyCombo()
{
    if (CViewCam_EditPanel* panel = m_view.GetEditPanel())
        panel->setFocus();
}
