/*
 * Fills the format combos from a view's current values or from what its selection shares, and
 * turns a choice in them into a change of the drawing. Connect ties the combos and toolbar
 * commands to the view, and activation of an MDI window refills them while they are bound to it.
 * The choice handlers read the combo, note the previous current value and pass both to Apply,
 * which either changes the selected elements or sets a new current value. Lists are filled before
 * an entry is selected, because selecting works on the items present.
 */
#include "cad/gui/ViewCadFormat.h"

#include "app/MainFrame.h"
#include "cad/gui/ViewCad.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/gui/SelectColorDlg.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/ColorTable.h"
#include "ui/MainWindow.h"
#include "ui/bars/ToolBarFrame.h"
#include "ui/list/PercentCombo.h"
#include "ui/menu/NewFrame.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int kFormatToolbarId = 325;

// The show and customise commands of the CAD window's toolbars.
constexpr struct {
    unsigned show;
    unsigned customize;
    int toolbar;
} kToolbarCommands[] = {{33693, 33692, 278}, {33716, 33717, 294}, {33728, 33729, 295}, {33747, 33748, 325}};

QMainWindow* Frame()
{
    return qobject_cast<QMainWindow*>(GetMainWindow());
}

// Selects the first item with this value. If there is none, the combo keeps its present selection.
void SelectByValue(CComboBoxSuper* combo, int value)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->GetItemValue(i) == value) {
            combo->setCurrentIndex(i);
            return;
        }
}

} // namespace

CViewCadFormat::CViewCadFormat(CViewCad& view) : CFormatCombosOf(view, kFormatToolbarId) {}

void CViewCadFormat::Connect()
{
    ConnectChoices("CViewCad::OnFormatCombo",
                   {{ID_COMBO_LAYER, [this] { OnLayerComboSelEndOk(); }},
                    {ID_COMBO_LINE_COLOR, [this] { OnColorComboSelEndOk(FormatAttribute::Color); }},
                    {ID_COMBO_FILL_COLOR, [this] { OnColorComboSelEndOk(FormatAttribute::FillColor); }},
                    {ID_COMBO_FILL_TRANSPARENCY, [this] { OnTransparencyComboSelEndOk(); }}});
    // The view is nested inside its MDI window, so the parents are climbed until that window turns
    // up. Without one, neither the toolbar commands nor the activation signal is connected.
    QWidget* parent = m_view.parentWidget();
    while (parent && !qobject_cast<CNewMDIChildWnd*>(parent))
        parent = parent->parentWidget();
    if (auto* child = qobject_cast<CNewMDIChildWnd*>(parent)) {
        for (const auto& command : kToolbarCommands) {
            // A local copy lets the handlers, which run long after the loop, capture a plain
            // number by value.
            const int toolbar = command.toolbar;
            child->Commands().SetHandler(command.show, [toolbar] {
                if (QMainWindow* frame = Frame())
                    ShowToolbar(frame, toolbar, -1);
            });
            child->Commands().SetHandler(command.customize, [toolbar] {
                if (QMainWindow* frame = Frame())
                    GetToolbarForCustomize(frame, toolbar);
            });
        }
        // The window coming to the front binds and fills the combos.
        if (QMdiArea* area = child->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
                // The signal comes for every subwindow of the area, so a view whose combos are not
                // bound must ignore it.
                if (Bound()) {
                    UpdateAll();
                    SyncFormatCombos(false);
                }
            });
    }
    // Covers a view that is already bound now and would otherwise wait for the next activation to
    // get its lists.
    if (Bound())
        UpdateAll();
}

// Gathers the values that new elements would take. Without a drawing or a layer table the layer
// falls back to index 0.
CFormatValues CViewCadFormat::CurrentValues() const
{
    CFormatValues values;
    const CDDKCurves* curves = m_view.GetDrawing() ? m_view.GetDrawing()->GetCurves() : nullptr;
    values.layer = curves && curves->GetLayerTable() ? curves->GetLayerTable()->GetCurrentIndex() : 0;
    values.color = m_view.m_nCurrentColor;
    values.fillColor = m_view.m_nCurrentFillColor;
    values.transparency = m_nCurrentTransparency;
    return values;
}

void CViewCadFormat::UpdateAll()
{
    UpdateLayerCombo();
    UpdateColorCombo();
    UpdateFillColorCombo();
    UpdateTransparencyCombo();
}

// Refills the layer list, then shows the values of the selection. The fill colour and transparency
// lists are not rebuilt here; only their selected entries change.
void CViewCadFormat::OnCommandEnded()
{
    if (!Bound())
        return;
    UpdateLayerCombo();
    SyncFormatCombos(false);
}

void CViewCadFormat::UpdateLayerCombo()
{
    FillLayers(*this, CurrentValues().layer);
}

void CViewCadFormat::UpdateColorCombo()
{
    FillColors(m_view.GetDrawing(), CurrentValues().color);
}

void CViewCadFormat::UpdateFillColorCombo()
{
    CComboBoxSuper* combo = SuperCombo(ID_COMBO_FILL_COLOR);
    CCadDrawing* drawing = m_view.GetDrawing();
    if (!combo || !drawing)
        return;
    drawing->m_colors.FillRegionColorCombo(combo, false);
    SelectFillColorInCombo(CurrentValues().fillColor);
}

void CViewCadFormat::UpdateTransparencyCombo()
{
    if (QComboBox* combo = Combo(ID_COMBO_FILL_TRANSPARENCY)) {
        FillPercentCombo(combo);
        SelectTransparencyInCombo(m_nCurrentTransparency);
    }
}

// Differing fill colours leave the combo blank, -1 selects its first item, and other colours are
// looked up by value.
void CViewCadFormat::SelectFillColorInCombo(int color)
{
    CComboBoxSuper* combo = SuperCombo(ID_COMBO_FILL_COLOR);
    if (!combo)
        return;
    if (color == kFormatVaries)
        combo->setCurrentIndex(-1);
    else if (color == -1 && combo->count() > 0)
        combo->setCurrentIndex(0);
    else
        SelectByValue(combo, color);
}

void CViewCadFormat::SelectTransparencyInCombo(int percent)
{
    QComboBox* combo = Combo(ID_COMBO_FILL_TRANSPARENCY);
    if (!combo)
        return;
    const int item = combo->findData(percent);
    // findData gives -1 for a percentage that is not in the list; the combo then keeps its entry
    // instead of going blank.
    if (item >= 0)
        combo->setCurrentIndex(item);
}

// With currentOnly true the selection is ignored and the current values are shown. Otherwise the
// current values are the starting point that CollectSelectionFormat works from.
void CViewCadFormat::SyncFormatCombos(bool currentOnly)
{
    CFormatValues values = CurrentValues();
    if (!currentOnly)
        if (const CDDKCurves* curves = GetLayerList())
            values = CollectSelectionFormat(*curves, values);
    SelectLayer(values.layer);
    SelectFillColorInCombo(values.fillColor);
    SelectTransparencyInCombo(values.transparency);
    // Refilling the list also selects the current colour, so SelectColor has to come afterwards to
    // show the selection's colour.
    UpdateColorCombo();
    SelectColor(values.color);
}

void CViewCadFormat::OnColourChosen(int which)
{
    if (!Bound())
        return;
    if (which == 0) {
        UpdateColorCombo();
        UpdateLayerCombo();
    } else {
        UpdateFillColorCombo();
    }
}

// Gives the value to the selected elements, or makes it the current value when no element was
// changed. The caller passes the value that was current before the choice, because it may already
// have been replaced by then.
void CViewCadFormat::Apply(FormatAttribute attribute, int value, int previous)
{
    CCadDrawing* drawing = m_view.GetDrawing();
    if (!drawing)
        return;
    const CFormatChange change = ApplyFormatValue(*drawing, attribute, value);
    // The first argument is the total: 3 elements changed and 2 skipped are reported as 5 and 2.
    if (change.skipped > 0)
        m_view.ShowLayerAddOffMessage(change.changed + change.skipped, change.skipped);
    // A choice spent on elements must not alter what new elements get. With current colour 3 and
    // choice 7, two changed elements bring 3 back, while no changed element leaves 7 as the
    // current colour.
    const int current = change.changed > 0 ? previous : value;
    switch (attribute) {
    case FormatAttribute::Layer:
        if (CLayerTable* layers = drawing->GetCurves()->GetLayerTable())
            layers->SetCurrent(current);
        break;
    case FormatAttribute::Color:
        m_view.m_nCurrentColor = current;
        break;
    case FormatAttribute::FillColor:
        m_view.m_nCurrentFillColor = current;
        break;
    case FormatAttribute::Transparency:
        m_nCurrentTransparency = current;
        break;
    }
    // Without a changed element there is nothing to undo, so the state is dropped instead of being
    // saved as an empty step.
    if (change.changed == 0) {
        drawing->ResetUndoState();
        if (attribute == FormatAttribute::Layer)
            UpdateLayerCombo();
        return;
    }
    m_view.SaveUndoState(FormatC(LoadString(DoneMessageId(attribute)).c_str(), change.changed),
                         FormatC(LoadString(UndoCaptionId(attribute)).c_str(), change.changed), true);
    m_view.EndCommand(false, true, false, true);
}

void CViewCadFormat::OnLayerComboSelEndOk()
{
    CComboBoxLayer* combo = LayerCombo();
    CDDKCurves* curves = GetLayerList();
    if (!combo || combo->currentIndex() < 0 || !curves || !curves->GetLayerTable())
        return;
    // Read before either branch below, since both the manager and SetCurrent can change the
    // current layer.
    const int previous = CurrentValues().layer;
    const int chosen = combo->GetItemValue(combo->currentIndex());
    // The value -1 marks the entry that opens the layers manager. It is no layer, so the combo
    // first goes back to the current one.
    if (chosen == -1) {
        combo->SelectCurrentLayer();
        m_view.ShowLayersManager();
    } else {
        curves->GetLayerTable()->SetCurrent(chosen);
    }
    // The layer is read back from the table, so one call serves both branches.
    Apply(FormatAttribute::Layer, CurrentValues().layer, previous);
    UpdateColorCombo();
}

void CViewCadFormat::OnColorComboSelEndOk(FormatAttribute attribute)
{
    const bool fill = attribute == FormatAttribute::FillColor;
    CComboBoxSuper* combo = SuperCombo(fill ? ID_COMBO_FILL_COLOR : ID_COMBO_LINE_COLOR);
    if (!combo || combo->currentIndex() < 0)
        return;
    // A lambda, because the value is needed twice: before the choice and again after the chooser
    // may have changed it.
    auto current = [this, fill] { return fill ? CurrentValues().fillColor : CurrentValues().color; };
    const int previous = current();
    int value = combo->GetItemValue(combo->currentIndex());
    // The value -4 marks the entry that opens the colour chooser and must not reach Apply as a
    // colour. The colour current after the chooser takes its place.
    if (value == -4) {
        m_view.ChooseColor(fill ? 1 : 0);
        value = current();
    }
    Apply(attribute, value, previous);
}

void CViewCadFormat::OnTransparencyComboSelEndOk()
{
    QComboBox* combo = Combo(ID_COMBO_FILL_TRANSPARENCY);
    if (!combo || combo->currentIndex() < 0)
        return;
    Apply(FormatAttribute::Transparency, combo->currentData().toInt(), m_nCurrentTransparency);
}

// Returns the keyboard focus to the command panel, so that typing goes there and not to the combo
// just closed.
void CViewCadFormat::OnFormatComboCloseUp()
{
    if (CViewCad_EditPanel* panel = m_view.GetCommandPanel())
        panel->setFocus();
}

void CViewCadFormat::UpdatePropertyCombos(bool /*refill*/)
{
    SyncFormatCombos(false);
}
