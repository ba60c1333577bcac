/*
 * Drives the layers manager dialog the way a user reaches it, from the menu command and from the
 * typed LAYER word. Each test installs a runner callback that receives the dialog, works its
 * controls and ends it with accept or reject; the test then compares the drawing's layer table
 * with what it expects. The runner has to be installed before the command that opens the dialog,
 * and TearDown clears it.
 */
#include "CadCommandFixture.h"

#include "cad/LayersManagerModel.h"
#include "cad/gui/LayersManagerDlg.h"
#include "cad/gui/LayersManagerOpen.h"
#include "core/MioMemFile.h"
#include "drawing/gui/LayerListCtrl.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

enum : unsigned { ID_LAYERS_MANAGER = 33749 };

class LayersManagerDlgTest : public CadGui
{
protected:
    void TearDown() override
    {
        // The runners capture locals of the test by reference, so one left installed would reach
        // into dead variables when a later test opens the dialog.
        SetLayersManagerRunner(nullptr);
        CadGui::TearDown();
    }

    // Replaces the selection instead of adding to it. A name that is not listed ends this helper
    // only: the caller goes on with the rows selected so far, and the test is marked failed.
    static void Select(CLayersManagerDlg& dialog, std::initializer_list<const char*> names)
    {
        CLayerListCtrl* list = dialog.GetList();
        list->clearSelection();
        for (const char* name : names) {
            const int row = list->FindRowByName(QString::fromUtf8(name));
            ASSERT_GE(row, 0) << name;
            list->SetRowState(row, CListCtrlEx::StateSelected);
        }
    }
};

} // namespace

// From the menu: switches on several rows, a new layer and make current;
// Cancel gives back the table byte for byte, OK is one undo step.
TEST_F(LayersManagerDlgTest, MenuCommandEditsTheDrawingCancelRestoresOkUndoes)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CCadDrawing* drawing = child->GetView()->GetDrawing();
    CLayerTable* layers = drawing->GetCurves()->GetLayerTable();
    layers->Add(CLayer("Layer1"), false);
    layers->Add(CLayer("Layer2"), false);
    // Taken after both layers are added, so this is the state that Cancel and Undo must return to.
    const std::string opening = CLayersManagerModel::TableBytes(*layers);

    // Run once before Cancel and once before OK. The second run finds three rows again only if
    // Cancel took Layer3 out.
    auto edit = [&](CLayersManagerDlg& dialog) {
        ASSERT_EQ(dialog.GetList()->GetRowCount(), 3);
        Select(dialog, {"Layer1", "Layer2"});
        EXPECT_FALSE(dialog.GetButton(CLayersManagerDlg::IDC_MAKE_CURRENT)->isEnabled());
        dialog.OnSwitch(CLayersManagerDlg::IDC_FIRST_SWITCH + 1); // Off
        dialog.OnSwitch(CLayersManagerDlg::IDC_FIRST_SWITCH + 4); // Lock on
        // Read from the drawing's own table while the dialog is still open: switches act at once,
        // so Cancel has real changes to take back.
        EXPECT_EQ(layers->FindLayer("Layer1")->On, 0);
        EXPECT_EQ(layers->FindLayer("Layer2")->Lock, 1);
        EXPECT_EQ(dialog.GetList()->GetItemCountWithState(CListCtrlEx::StateSelected), 2);
        // Layer1 and Layer2 are taken, so the new layer becomes Layer3. It replaces the two
        // selected rows as the only selection, which enables make current again.
        dialog.OnNewLayer();
        EXPECT_NE(layers->FindLayer("Layer3"), nullptr);
        EXPECT_EQ(dialog.GetList()->GetItemCountWithState(CListCtrlEx::StateSelected), 1);
        EXPECT_TRUE(dialog.GetButton(CLayersManagerDlg::IDC_MAKE_CURRENT)->isEnabled());
        dialog.OnMakeCurrent();
        EXPECT_EQ(layers->GetCurrent()->name, "Layer3");
    };
    SetLayersManagerRunner([&](CLayersManagerDlg& dialog) {
        edit(dialog);
        dialog.reject();
    });
    ASSERT_TRUE(child->Commands().Execute(ID_LAYERS_MANAGER));
    EXPECT_EQ(CLayersManagerModel::TableBytes(*layers), opening);
    // Cancel must not leave its edits behind as a step to redo.
    EXPECT_FALSE(drawing->m_undo.CanRedo());

    SetLayersManagerRunner([&](CLayersManagerDlg& dialog) {
        edit(dialog);
        dialog.accept();
    });
    ASSERT_TRUE(child->Commands().Execute(ID_LAYERS_MANAGER));
    const std::string edited = CLayersManagerModel::TableBytes(*layers);
    // Without this check the undo comparison would also pass if OK had changed nothing.
    EXPECT_NE(edited, opening);
    EXPECT_TRUE(drawing->IsModified());
    drawing->Undo();
    EXPECT_EQ(CLayersManagerModel::TableBytes(*layers), opening);
    drawing->Redo();
    EXPECT_EQ(CLayersManagerModel::TableBytes(*layers), edited);
}

TEST_F(LayersManagerDlgTest, SortModesAndSelectionCount)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CLayerTable* layers = child->GetView()->GetDrawing()->GetCurves()->GetLayerTable();
    // Added in the order b, A so that the two sort modes differ in row 1: A comes first by name, b
    // by order of adding.
    layers->Add(CLayer("b"), false);
    layers->Add(CLayer("A"), false);
    SetLayersManagerRunner([&](CLayersManagerDlg& dialog) {
        CLayerListCtrl* list = dialog.GetList();
        EXPECT_EQ(list->GetCellText(1, 1), "A");
        dialog.findChildren<QRadioButton*>().at(1)->setChecked(true);
        EXPECT_EQ(list->GetCellText(1, 1), "b");
        dialog.OnSelectAll();
        EXPECT_EQ(list->GetItemCountWithState(CListCtrlEx::StateSelected), 3);
        bool found = false;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            found = found || label->text() == "Selected 3 Layers of 3.";
        EXPECT_TRUE(found);
        dialog.OnUnselectAll();
        EXPECT_EQ(list->GetItemCountWithState(CListCtrlEx::StateSelected), 0);
        dialog.reject();
    });
    ASSERT_TRUE(child->Commands().Execute(ID_LAYERS_MANAGER));
}

// The LAYER word opens the same dialog; OK keeps a flag switched.
TEST_F(LayersManagerDlgTest, TheLayerWordOpensTheManager)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CViewCad_EditPanel* line = child->GetCommandPanel();
    CLayerTable* layers = child->GetView()->GetDrawing()->GetCurves()->GetLayerTable();
    // Counts the openings, because the steps inside the runner would be skipped silently if the
    // word opened nothing.
    int runs = 0;
    SetLayersManagerRunner([&](CLayersManagerDlg& dialog) {
        ++runs;
        Select(dialog, {"0"});
        dialog.OnSwitch(CLayersManagerDlg::IDC_FIRST_SWITCH + 11); // Print off
        dialog.accept();
    });
    QTest::keyClicks(line, QStringLiteral("LAYER"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(layers->FindLayer("0")->Print, 0);
}
