/*
 * Runs a layer combo whose closed face works as a row of switches. A left press is first offered
 * to OnIconClick, which changes the selected layer through the view's layer table, redraws that
 * item's strip and tells the view; what it declines goes to the base combo. Item values, not
 * positions, link items to layers. The free functions refill the layer combo and move the
 * selection in layer and colour combos.
 */
#include "drawing/gui/ComboBoxLayer.h"

#include "core/StringTable.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

#include <QMouseEvent>

namespace {

constexpr int kStripWidth = 160;
constexpr int kStripHeight = 20;
constexpr int kColumnWidth = 20;

} // namespace

CComboBoxLayer::CComboBoxLayer(QWidget* parent) : CComboBoxSuper(parent)
{
    setProperty("ctrlId", int(ID_LAYER_COMBO));
}

void CComboBoxLayer::SelectCurrentLayer()
{
    if (!m_pView || !m_pView->GetLayerList())
        return;
    const int current = m_pView->GetLayerList()->GetLayerTable()->GetCurrentIndex();
    for (int i = 0; i < count(); ++i)
        if (GetItemValue(i) == current) {
            setCurrentIndex(i);
            return;
        }
}

int CComboBoxLayer::FitToNames()
{
    SetColumnCount(1);
    // The strip is passed as the image width, so the text is measured to stand beside it.
    return FittingWidth({QString::fromStdString("  " + LoadString(63278))}, kStripWidth);
}

bool CComboBoxLayer::OnIconClick(int x)
{
    // The strip is eight columns of 20 pixels: x = 45 gives 45 / 20 = 2, the lock switch. Presses
    // right of it, from x = 160, return false and reach the base class.
    const int selected = currentIndex();
    if (!m_pView || x < 0 || x >= kStripWidth || selected < 0)
        return false;
    // "Layer manager...." (value -1) is no layer: its clicks open the list
    // instead of changing the default layer.
    const int layerIndex = GetItemValue(selected);
    CDDKCurves* list = m_pView->GetLayerList();
    if (layerIndex < 0 || !list)
        return false;
    CLayerTable* table = list->GetLayerTable();
    // The item value serves directly as a table index, so the combo has to be refilled when the
    // table's layers change.
    CLayer* layer = table->GetAt(layerIndex);
    switch (x / kColumnWidth) {
    case 0:
        layer->On = !layer->On;
        break;
    case 1:
        layer->SetAdd(!layer->Add);
        break;
    case 2:
        layer->SetLock(!layer->Lock);
        break;
    case 3:
        layer->SetSelect(!layer->Select);
        if (!layer->Select)
            list->ApplySelectionFilter();
        break;
    case 4:
        layer->SetSnap(!layer->Snap);
        break;
    case 5:
        layer->Print = !layer->Print;
        break;
    case 6:
        // The view changes the colour itself; the colour and property combos follow, and the
        // shared steps after the switch still redraw the strip.
        m_pView->ChooseLayerColour(layerIndex);
        m_pView->UpdateColorCombo();
        m_pView->UpdatePropertyCombos(false);
        break;
    default:
        // Column 7, x from 140 to 159, makes the layer current. No switch changed, so it returns
        // before the strip is redrawn and the drawing marked modified.
        table->SetCurrent(layerIndex);
        m_pView->UpdateLayerCombo();
        return true;
    }
    // Replaces just the selected item's image, which keeps the list and its selection as they are.
    ReplaceImage(selected,
                 layer->MakeComboBitmap(m_pView->GetLayerColors(), kStripWidth, kStripHeight, false));
    list->ApplySelectionFilter();
    m_pView->SetModified();
    m_pView->RefreshView(false);
    return true;
}

void CComboBoxLayer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnIconClick(int(event->position().x()))) {
        event->accept();
        return;
    }
    CComboBoxSuper::mousePressEvent(event);
}

void FillLayerCombo(CComboBoxLayer* combo, const CLayerTable& table, const uint32_t* colors)
{
    std::vector<QImage> images;
    const std::vector<CLayerTable::ComboItem> items = table.MakeLayerComboItems(colors, &images);
    combo->clear();
    combo->SetImageList(std::move(images));
    for (const CLayerTable::ComboItem& item : items) {
        combo->addItem(QString::fromStdString(item.text));
        const int index = combo->count() - 1;
        combo->SetItemValue(index, item.value);
        combo->SetItemImage(index, item.image);
    }
    // Takes the current index from the layer table of the combo's view, not from the table
    // argument, so both should be the same table. Without a view this selects nothing.
    combo->SelectCurrentLayer();
}

void SelectLayerComboItem(CComboBoxLayer* combo, int layer)
{
    if (!combo)
        return;
    if (layer == kComboVaries) {
        combo->setCurrentIndex(-1);
        return;
    }
    // The cast makes an item value of 65535 compare as -1.
    for (int i = 0; i < combo->count(); ++i)
        if (int16_t(combo->GetItemValue(i)) == layer) {
            combo->setCurrentIndex(i);
            return;
        }
}

void SelectColorComboItem(CComboBoxSuper* combo, int color)
{
    if (!combo)
        return;
    if (color == kComboVaries) {
        combo->setCurrentIndex(-1);
        return;
    }
    // The codes are turned into positions: -1 gives item 0 and -2 gives item 1. A combo too short
    // for that falls through to the search by value.
    if ((color == -1 || color == -2) && combo->count() > -color - 1) {
        combo->setCurrentIndex(-color - 1);
        return;
    }
    for (int i = 0; i < combo->count(); ++i)
        if (combo->GetItemValue(i) == color) {
            combo->setCurrentIndex(i);
            return;
        }
}
