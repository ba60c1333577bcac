// The machining Format toolbar's layer and colour combos serving a CAM view.
#include "cam/gui/window/ViewCamFormat.h"
#include "CamGuiFixture.h"
#include "app/MainFrame.h"
#include "common/ComboFaceFit.h"
#include "core/SystemFunctions.h"
#include "drawing/gui/ComboBoxLayer.h"
#include "drawing/gui/SelectColorDlg.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "ui/ControlId.h"
#include "ui/bars/ToolBarFrame.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

namespace {

// Drives the toolbar's layer and colour combos as a user would and checks what reaches the view,
// the drawing and the elements. The fixture opens a CAM child window on a frame with toolbars and
// gives the drawing a second layer. The tests pick items through the combos, refill them after
// changing the selection behind their back, and read the result. With elements selected a choice
// changes those elements; with none it sets the current colour or layer.
class CamFormat : public CamGui
{
protected:
    // The layer goes straight into the table, so Refill is what brings it into the combo. A failed
    // assertion here keeps the test body from running on null pointers.
    void SetUp() override
    {
        CamGui::SetUp();
        CreateMainToolbars(&frame);
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        format = CViewCamFormat::Of(*view);
        ASSERT_NE(format, nullptr);
        CLayer second;
        second.name = "Second";
        drawing->GetCurves()->GetLayerTable()->Add(second, false);
        format->Refill();
    }

    // Gives null when the control is absent or of another class.
    CComboBoxSuper* Combo(unsigned id) const
    {
        return qobject_cast<CComboBoxSuper*>(GetFormatCombo(&frame, 134, id));
    }

    // Finds the item by its value, not its position. Values are narrowed to 16 bits first, so
    // 65535 matches -1. A missing value fails the test but returns only from here.
    void Choose(unsigned id, int value)
    {
        CComboBoxSuper* combo = Combo(id);
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            if (int16_t(combo->GetItemValue(i)) == value) {
                combo->setCurrentIndex(i);
                // Qt emits activated only for a user's pick, so setCurrentIndex alone would not
                // count as a choice.
                emit combo->activated(i);
                return;
            }
        FAIL() << "no item " << value;
    }

    CElement* Line(int color)
    {
        CElement* e = AddLine(*drawing, 0, 0, 10, 10);
        e->SetColor(int16_t(color));
        return e;
    }

    CChildFrameCam* child = nullptr;
    CViewCam* view = nullptr;
    CCamDrawing* drawing = nullptr;
    CViewCamFormat* format = nullptr;
};

TEST_F(CamFormat, ChoicesChangeTheSelectionOrTheCurrentValues)
{
    // Nothing selected: the colour becomes current.
    Choose(ID_COMBO_LINE_COLOR, 3);
    EXPECT_EQ(view->m_nCurrentColor, 3);

    CElement* a = Line(1);
    CElement* b = Line(2);
    a->SetSelected(true, 0);
    b->SetSelected(true, 0);
    format->Refill();
    // The selected lines have colours 1 and 2, so no single item fits both.
    EXPECT_EQ(Combo(ID_COMBO_LINE_COLOR)->currentIndex(), -1) << "two colours show no item";

    // A selection: recoloured in one undo step, the current colour kept.
    Choose(ID_COMBO_LINE_COLOR, 5);
    EXPECT_EQ(a->GetColor(), 5);
    EXPECT_EQ(b->GetColor(), 5);
    EXPECT_EQ(view->m_nCurrentColor, 3);
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Modifying Color in 2 objects");

    // The layer moves the selection and the current layer stays.
    Choose(ID_COMBO_LAYER, 1);
    EXPECT_EQ(a->GetLayer(), 1);
    EXPECT_EQ(drawing->GetCurves()->GetLayerTable()->GetCurrentIndex(), 0);
    // Without a selection the chosen layer becomes current.
    a->SetSelected(false, 0);
    b->SetSelected(false, 0);
    // The signal is sent even if the combo already stands on this layer, so the choice still
    // arrives.
    Choose(ID_COMBO_LAYER, 1);
    EXPECT_EQ(drawing->GetCurves()->GetLayerTable()->GetCurrentIndex(), 1);
}

// The current colour is the view's own: a paint or a command leaves it, the
// combo shows it from the start and the chooser opens on it.
TEST_F(CamFormat, TheCurrentColourLastsAndTheChooserOpensOnIt)
{
    CComboBoxSuper* colors = Combo(ID_COMBO_LINE_COLOR);
    ASSERT_NE(colors, nullptr);
    auto shown = [colors] {
        // -99 stands for no item, because -1 is a real value, ByLayer.
        return colors->currentIndex() >= 0 ? colors->GetItemValue(colors->currentIndex()) : -99;
    };
    EXPECT_EQ(shown(), -1) << "ByLayer";
    Choose(ID_COMBO_LINE_COLOR, 1);
    QImage window(view->viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&window);
    view->PaintWindow(painter);
    view->ParseCommand("AI_SELNONE", false);
    view->PaintWindow(painter);
    format->Refill();
    EXPECT_EQ(shown(), 1);

    std::string opened;
    // Stands in for the modal loop: reads the edit, then cancels so that no colour is chosen.
    view->m_dialogRunner = [&](QDialog& dialog) {
        dialog.show();
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CSelectColorDlg::IDC_EDIT)))
            opened = edit->text().toStdString();
        return int(IDCANCEL);
    };
    view->ParseCommand("COLOR", false);
    EXPECT_EQ(opened, "1");
}

TEST_F(CamFormat, TheCombosShowTheirItemsWhole)
{
    for (unsigned id : {ID_COMBO_LAYER, ID_COMBO_LINE_COLOR}) {
        CComboBoxSuper* combo = Combo(id);
        ASSERT_NE(combo, nullptr);
        // An empty combo would pass the next check without testing anything.
        ASSERT_GE(combo->count(), 2);
        EXPECT_EQ(ItemsCutOnFace(*combo), std::vector<std::string>()) << id;
    }
}

TEST_F(CamFormat, ToolbarCommandsShowAndHideAndTheMenuTicksFollow)
{
    // Has the child window's command handler update a throwaway action, then reads its tick.
    auto ticked = [this](unsigned id) {
        QAction action;
        child->Commands().Update(id, &action);
        return action.isChecked();
    };
    // Starts from a shown toolbar, since 34104 is expected to hide it.
    ShowToolbar(&frame, 135, 1);
    EXPECT_TRUE(ticked(34104));
    ASSERT_TRUE(frame.OnCommand(34104));
    EXPECT_FALSE(ticked(34104));
    EXPECT_EQ(IsToolbarShown(135), 0);
    ASSERT_TRUE(frame.OnCommand(34105)); // Customize shows it again
    EXPECT_TRUE(ticked(34104));
    EXPECT_EQ(IsToolbarShown(135), 1);
}

} // namespace
