/*
 * Connects a 2D view to the combos of a toolbar on the main window, filling them from a drawing
 * and passing the user's choices to handlers. The combos belong to the window, so each use looks
 * them up again through Combo by toolbar and control id. Choices run only while the view's frame
 * is active. FillLayers goes before FillColors, which reads the layer shown in the layer combo.
 */
#include "cad/gui/FormatCombos.h"

#include "app/MainFrame.h"
#include "cad/gui/View2D.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/gui/ComboBoxLayer.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/styles/ColorTable.h"
#include "ui/MainWindow.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QMainWindow>

// As the view's child this object is deleted with it, which also ends its connections to the
// combos.
CFormatCombos::CFormatCombos(CView2D& view, int toolbarId, const char* className)
    : QObject(&view), m_view2D(view), m_nToolbarId(toolbarId)
{
    setObjectName(QString::fromLatin1(className));
}

QComboBox* CFormatCombos::Combo(unsigned id) const
{
    // A main window that is missing or is no QMainWindow gives a null combo, as does a cast to the
    // wrong combo class in the two methods below.
    auto* frame = qobject_cast<QMainWindow*>(GetMainWindow());
    return frame ? GetFormatCombo(frame, m_nToolbarId, id) : nullptr;
}

CComboBoxLayer* CFormatCombos::LayerCombo() const
{
    return qobject_cast<CComboBoxLayer*>(Combo(ID_COMBO_LAYER));
}

CComboBoxSuper* CFormatCombos::SuperCombo(unsigned id) const
{
    return qobject_cast<CComboBoxSuper*>(Combo(id));
}

bool CFormatCombos::Bound() const
{
    return m_view2D.IsInActiveFrame();
}

// A combo that does not exist yet is skipped and stays unconnected. The handler is copied into the
// lambda because the list ends with the call; label is kept as a bare pointer, so it must outlive
// the connection, as a string literal does. The activated signal comes from the user's choices
// only, so filling a combo from code runs no handler.
void CFormatCombos::ConnectChoices(const char* label,
                                   std::initializer_list<std::pair<unsigned, std::function<void()>>> choices)
{
    for (const auto& [id, handler] : choices)
        if (QComboBox* combo = Combo(id))
            connect(combo, &QComboBox::activated, this, [this, label, run = handler] {
                if (!Bound())
                    return;
                m_view2D.Guarded(label, run);
                OnCloseUp();
            });
}

void CFormatCombos::FillLayers(CLayerComboHost& host, int layer)
{
    CComboBoxLayer* combo = LayerCombo();
    CDDKCurves* curves = host.GetLayerList();
    if (!combo || !curves || !curves->GetLayerTable())
        return;
    combo->SetView(&host);
    FillLayerCombo(combo, *curves->GetLayerTable(), host.GetLayerColors());
    SelectLayerComboItem(combo, layer);
}

void CFormatCombos::FillColors(CCadDrawing* drawing, int color)
{
    CComboBoxSuper* combo = SuperCombo(ID_COMBO_LINE_COLOR);
    if (!combo || !drawing)
        return;
    // Colour 7 stands in when the layer combo is missing, has no current item or names a layer the
    // drawing lacks; with a layer of colour 3 shown, 3 is passed on instead.
    int layerColor = 7;
    CComboBoxLayer* layers = LayerCombo();
    if (layers && layers->currentIndex() >= 0)
        if (const CLayer* layer = drawing->GetLayer(layers->GetItemValue(layers->currentIndex())))
            layerColor = layer->color;
    drawing->m_colors.FillColorCombo(combo, layerColor, false);
    SelectColor(color);
}

void CFormatCombos::SelectLayer(int layer)
{
    SelectLayerComboItem(LayerCombo(), layer);
}

void CFormatCombos::SelectColor(int color)
{
    SelectColorComboItem(SuperCombo(ID_COMBO_LINE_COLOR), color);
}

// Attributes other than Layer share the second pair of ids. The undo caption is the id after the
// message: 63258 and 63259 for Layer, 63260 and 63261 otherwise.
int CFormatCombos::DoneMessageId(FormatAttribute attribute)
{
    return attribute == FormatAttribute::Layer ? 63258 : 63260;
}

int CFormatCombos::UndoCaptionId(FormatAttribute attribute)
{
    return attribute == FormatAttribute::Layer ? 63259 : 63261;
}
