#include "CadCommandFixture.h"
#include "common/ComboFaceFit.h"

#include "app/MainFrame.h"
#include "cad/gui/ViewCadFormat.h"
#include "drawing/gui/ComboBoxLayer.h"
#include "drawing/gui/SelectColorDlg.h"
#include "ui/controls/ComboBoxSuper.h"

#include "ui/ControlId.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace {

// The CAD window with the frame's Format toolbar and its combos.
class FormatCombosTest : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        CreateMainToolbars(&frame);
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        format = CViewCadFormat::Of(*view);
        ASSERT_NE(format, nullptr);
    }

    CComboBoxSuper* Combo(unsigned id) const
    {
        return qobject_cast<CComboBoxSuper*>(GetFormatCombo(&frame, 325, id));
    }

    // Chooses the item of that value as the user does.
    void Choose(unsigned id, int value)
    {
        QComboBox* combo = GetFormatCombo(&frame, 325, id);
        ASSERT_NE(combo, nullptr);
        int item = -1;
        for (int i = 0; i < combo->count() && item < 0; ++i) {
            const int itemValue =
                id == ID_COMBO_FILL_TRANSPARENCY ? combo->itemData(i).toInt() : Combo(id)->GetItemValue(i);
            if (itemValue == value)
                item = i;
        }
        ASSERT_GE(item, 0) << value;
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }

    // The value of the item the combo shows; none: kFormatVaries.
    int Shown(unsigned id) const
    {
        CComboBoxSuper* combo = Combo(id);
        return combo && combo->currentIndex() >= 0 ? combo->GetItemValue(combo->currentIndex())
                                                   : kFormatVaries;
    }

    void Paint()
    {
        QImage window(view->viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&window);
        view->PaintWindow(painter);
    }

    CElement* Line(int color, int layer = 0)
    {
        CElement* e = AddLine(*drawing, 0, 0, 10, 10);
        e->SetColor(int16_t(color));
        e->SetLayer(int16_t(layer));
        return e;
    }

    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    CCadDrawing* drawing = nullptr;
    CViewCadFormat* format = nullptr;
};

} // namespace

TEST_F(FormatCombosTest, ChoicesSetTheCurrentValueOrChangeTheSelectionInOneStep)
{
    CComboBoxSuper* colors = Combo(ID_COMBO_LINE_COLOR);
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->GetItemValue(colors->count() - 1), -4);

    // Nothing selected: the current colour, no undo step.
    Choose(ID_COMBO_LINE_COLOR, 3);
    EXPECT_EQ(view->m_nCurrentColor, 3);
    EXPECT_FALSE(drawing->m_undo.CanUndo());

    // Two selected lines of colours 1 and 2 show no colour; 5 changes both
    // in one step and keeps the current colour.
    CElement* first = Line(1);
    CElement* second = Line(2);
    first->SetSelected(true, 0);
    second->SetSelected(true, 0);
    format->SyncFormatCombos(false);
    EXPECT_EQ(colors->currentIndex(), -1);
    Choose(ID_COMBO_LINE_COLOR, 5);
    EXPECT_EQ(first->GetColor(), 5);
    EXPECT_EQ(second->GetColor(), 5);
    EXPECT_EQ(view->m_nCurrentColor, 3);
    ASSERT_TRUE(drawing->m_undo.CanUndo());
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Modifying Color in 2 objects");
    drawing->Undo();
    EXPECT_EQ(first->GetColor(), 1);
    EXPECT_EQ(second->GetColor(), 2);

    // A line on a locked layer keeps its colour and leaves the selection.
    CLayerTable* layers = drawing->GetCurves()->GetLayerTable();
    CLayer locked("Locked");
    locked.Lock = 1;
    const int lockedIndex = layers->Add(locked, false);
    second->SetLayer(int16_t(lockedIndex));
    first->SetSelected(true, 0);
    second->SetSelected(true, 0);
    Choose(ID_COMBO_LINE_COLOR, 6);
    EXPECT_EQ(first->GetColor(), 6);
    EXPECT_EQ(second->GetColor(), 2);
    EXPECT_FALSE(second->IsSelected());

    // The layer combo moves the selection to the chosen layer and keeps the
    // current layer.
    first->SetSelected(true, 0);
    const int other = layers->Add(CLayer("Other"), false);
    format->UpdateLayerCombo();
    Choose(ID_COMBO_LAYER, other);
    EXPECT_EQ(first->GetLayer(), other);
    EXPECT_EQ(layers->GetCurrentIndex(), 0);
}

// Fill colour and transparency act on regions only, with their own undo.
TEST_F(FormatCombosTest, FillChoicesChangeRegionsAndLeaveLines)
{
    CElement outline;
    outline.MakePolyline(0, 0);
    for (auto [px, py] : {std::pair{10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}})
        outline.AppendVertexBulge(px, py, 0.0);
    outline.UpdateCurveBox();
    CElement* region = drawing->GetCurves()->AddNew();
    ASSERT_TRUE(region->MakeRegion(&outline, false, false, nullptr));
    region->SetRegionFillColor(1);
    region->SetRegionTransparency(40);
    region->SetSelected(true, 0);
    CElement* line = Line(2);
    line->SetSelected(true, 0);

    format->SyncFormatCombos(false);
    QComboBox* transparency = GetFormatCombo(&frame, 325, ID_COMBO_FILL_TRANSPARENCY);
    ASSERT_NE(transparency, nullptr);
    EXPECT_EQ(transparency->currentData().toInt(), 40);

    Choose(ID_COMBO_FILL_TRANSPARENCY, 90);
    Choose(ID_COMBO_FILL_COLOR, 4);
    EXPECT_EQ(region->GetRegionTransparency(), 90);
    EXPECT_EQ(region->GetRegionFillColor(), 4);
    EXPECT_EQ(line->GetColor(), 2);
    drawing->Undo();
    drawing->Undo();
    EXPECT_EQ(region->GetRegionTransparency(), 40);
    EXPECT_EQ(region->GetRegionFillColor(), 1);

    // With only lines selected the choice becomes the current fill colour.
    region->SetSelected(false, 0);
    Choose(ID_COMBO_FILL_COLOR, 3);
    EXPECT_EQ(view->m_nCurrentFillColor, 3);
    EXPECT_EQ(region->GetRegionFillColor(), 1);
}

// The current colours are the view's own: a paint or a command leaves them,
// the combos show them from the start, and the chooser opens on them.
TEST_F(FormatCombosTest, TheCurrentColoursLastAndTheChooserOpensOnThem)
{
    // The chooser answered from the test; what its edit showed on opening.
    std::vector<std::string> opened;
    std::string answer;
    view->m_dialogRunner = [&](QDialog& dialog) {
        dialog.show();
        auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CSelectColorDlg::IDC_EDIT));
        if (!edit)
            return int(IDCANCEL);
        opened.push_back(edit->text().toStdString());
        if (answer.empty())
            return int(IDCANCEL);
        edit->setText(QString::fromStdString(answer));
        QTest::mouseClick(GetDlgItem(&dialog, IDOK), Qt::LeftButton);
        return dialog.result();
    };
    EXPECT_EQ(Shown(ID_COMBO_LINE_COLOR), -1) << "ByLayer";
    EXPECT_EQ(Shown(ID_COMBO_FILL_COLOR), -1) << "ByBoundary";
    Choose(ID_COMBO_FILL_COLOR, -4);

    Choose(ID_COMBO_LINE_COLOR, 1);
    Choose(ID_COMBO_FILL_COLOR, 3);
    Paint();
    ASSERT_TRUE(view->ParseCommand("REGEN", false));
    Paint();
    EXPECT_EQ(Shown(ID_COMBO_LINE_COLOR), 1);
    EXPECT_EQ(Shown(ID_COMBO_FILL_COLOR), 3);

    // COLOR and the fill combo's "more Colors....": each chooser starts on
    // its own current value, and its choice becomes that value.
    ASSERT_TRUE(view->ParseCommand("COLOR", false));
    Choose(ID_COMBO_FILL_COLOR, -4);
    EXPECT_EQ(opened, (std::vector<std::string>{"ByBoundary", "1", "3"}));
    answer = "140";
    Choose(ID_COMBO_FILL_COLOR, -4);
    EXPECT_EQ(Shown(ID_COMBO_FILL_COLOR), 140) << "listed once chosen";
    ASSERT_TRUE(view->ParseCommand("REGEN", false));
    EXPECT_EQ(Shown(ID_COMBO_FILL_COLOR), 140);
    EXPECT_EQ(Shown(ID_COMBO_LINE_COLOR), 1);
}

// The combos show every item whole, the by-codes and the chooser's item too.
TEST_F(FormatCombosTest, TheCombosShowTheirItemsWhole)
{
    format->UpdateAll();
    for (unsigned id : {ID_COMBO_LAYER, ID_COMBO_LINE_COLOR, ID_COMBO_FILL_COLOR}) {
        CComboBoxSuper* combo = Combo(id);
        ASSERT_NE(combo, nullptr);
        ASSERT_GE(combo->count(), 2);
        EXPECT_EQ(ItemsCutOnFace(*combo), std::vector<std::string>()) << id;
    }
}
