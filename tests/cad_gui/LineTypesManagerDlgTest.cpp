/*
 * Tests the line types manager and the editor for a single line type, across the program-wide
 * table, its folder of .lnp files and the table of a drawing. Two tests go through the layers
 * manager and its line-type cell, with a runner callback for each of the two nested dialogs; the
 * others build the dialogs directly and call InitDialog before touching a control. The fixture
 * swaps the program-wide table and folder for its own and puts them back afterwards. Questions are
 * answered from messages.answers, which must be filled before the call that asks.
 */
#include "CadCommandFixture.h"

#include "cad/gui/LayersManagerDlg.h"
#include "cad/gui/LayersManagerList.h"
#include "cad/gui/LayersManagerOpen.h"
#include "cad/gui/LineTypeSettingDlg.h"
#include "cad/gui/LineTypesManagerDlg.h"
#include "drawing/gui/LayerListCtrl.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/Symbol.h"
#include "drawing/styles/SymbolLibrary.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace {

enum : unsigned { ID_LAYERS_MANAGER = 33749 };

// Makes a patterned, non-solid line type. The first step stays at x 0, the one step whose x the
// editor does not let change.
CLineType Dashed(const std::string& name)
{
    CLineType type(name);
    type.solid = 0;
    type.steps.AddPoint(0, 0, 0);
    type.steps.AddPoint(5, 0, 1);
    type.steps.AddPoint(5, 0, 0);
    // The steps were added directly, so the stored pattern length has to be brought up to date
    // before the type is used.
    type.UpdatePatternLength();
    return type;
}

std::vector<std::string> FolderFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order; sorting makes two listings comparable
    // with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Selects just the first row whose column 0 equals the name exactly. If there is none, the test is
// marked failed but goes on with nothing selected.
void SelectByName(CListCtrlEx* list, const char* name)
{
    list->clearSelection();
    for (int row = 0; row < list->GetRowCount(); ++row)
        if (list->GetCellText(row, 0) == QString::fromUtf8(name)) {
            list->SetRowState(row, CListCtrlEx::StateSelected);
            return;
        }
    ADD_FAILURE() << name;
}

// The editor answers from the test.
class ScriptedManager : public CLineTypesManagerDlg
{
public:
    std::function<bool(CLineType*)> edit;

protected:
    // Testing edit first matters: calling an empty std::function throws. With no edit set the
    // answer is false.
    bool EditLineType(CLineType* lineType, bool, bool) override { return edit && edit(lineType); }
};

// Program-wide line types Dash and Dot in a LinePatterns folder of the
// test's own, with a file that is not a line type beside them.
class LineTypesManagerTest : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        m_savedFolder = g_strLinePatternsFolder;
        // Both saves must come before the lines below, which overwrite the folder path and empty
        // the table.
        m_saved.CopyFrom(GetProgramStyles().lineTypes);
        // The closing slash is needed, since file names are appended to this string as they are.
        g_strLinePatternsFolder = folder = dir.folder() + "LinePatterns/";
        std::filesystem::create_directories(folder);
        CLineTypeTable& program = GetProgramStyles().lineTypes;
        program.RemoveAll();
        program.Add(Dashed("Dash"));
        program.Add(Dashed("Dot"));
        // Writes Dash.lnp and Dot.lnp, so that table and folder agree when a test starts.
        ASSERT_TRUE(program.SaveFolder(folder));
        WriteAll(folder + "notes.txt", "mine");
    }

    void TearDown() override
    {
        SetLayersManagerRunner(nullptr);
        SetLineTypesManagerRunner(nullptr);
        // The table and the folder path are global and outlive the fixture; left as they are,
        // later tests in the same process would see Dash and Dot and a folder of this test.
        GetProgramStyles().lineTypes.CopyFrom(m_saved);
        g_strLinePatternsFolder = m_savedFolder;
        CadGui::TearDown();
    }

    std::string folder;

private:
    std::string m_savedFolder;
    CLineTypeTable m_saved;
};

} // namespace

// LAYER, the line-type cell of layer 0, "Add to current drawing" and OK:
// the layer takes the added line type.
TEST_F(LineTypesManagerTest, TheLayerLineTypeCellOpensTheManager)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CDDKCurves* curves = child->GetView()->GetDrawing()->GetCurves();
    // With the drawing's table empty, a Dot found there later can only have come from the manager.
    curves->GetLineTypeTable()->RemoveAll();
    int managers = 0;
    SetLineTypesManagerRunner([&](CLineTypesManagerDlg& dialog) {
        ++managers;
        EXPECT_EQ(dialog.GetGlobalList()->GetRowCount(), 2);
        // The solid line has a row although the table is empty, so list rows and table indices are
        // not the same numbers.
        EXPECT_EQ(dialog.GetDrawingList()->GetCellText(0, 0), "Solid line");
        SelectByName(dialog.GetGlobalList(), "Dot");
        dialog.OnAddToDrawing();
        // The second add meets the Dot just added and is refused. One message after two calls
        // shows that the first went through.
        dialog.OnAddToDrawing();
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "A Linetype with this name already exists!");
        // The row selected in the drawing's list at OK is what the layer cell receives.
        SelectByName(dialog.GetDrawingList(), "Dot");
        dialog.accept();
    });
    SetLayersManagerRunner([&](CLayersManagerDlg& dialog) {
        CLayerListCtrl* list = dialog.GetList();
        const int row = list->FindRowByName("0");
        ASSERT_GE(row, 0);
        // Column 9 is the line-type cell. The click runs the whole manager before it returns, so
        // the next line can already read the new text.
        list->OnCellClick(row, 9);
        EXPECT_TRUE(list->GetCellText(row, 9).startsWith("Dot"));
        dialog.accept();
    });
    ASSERT_TRUE(child->Commands().Execute(ID_LAYERS_MANAGER));
    EXPECT_EQ(managers, 1);
    // The layer stores an index into the drawing's table, so the name has to be looked up there.
    EXPECT_EQ(curves->GetLineTypeTable()->GetName(curves->GetLayerTable()->FindLayer("0")->lineType), "Dot");
}

// Opened from a layer's line-type cell the manager shows the layer's own
// line type selected, so OK alone keeps it; a choice of "Solid line" is
// taken like any other.
TEST_F(LineTypesManagerTest, TheLayerCellStartsOnTheLayersOwnLineType)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CDDKCurves* curves = child->GetView()->GetDrawing()->GetCurves();
    CLineTypeTable* table = curves->GetLineTypeTable();
    table->RemoveAll();
    const int dash = table->Add(Dashed("Dash"));
    table->Add(Dashed("Dot"));
    CLayer* layer = curves->GetLayerTable()->FindLayer("0");
    ASSERT_NE(layer, nullptr);
    // One round of opening both dialogs: the layer's line type before, the row picked in the
    // manager and the line type expected after OK.
    struct Case {
        int own;
        const char* pick; // nullptr: OK as opened
        int expected;
    };
    const Case cases[] = {
        {LINETYPE_SOLID, nullptr, LINETYPE_SOLID},
        {dash, nullptr, dash},
        {dash, "Solid line", LINETYPE_SOLID},
    };
    for (const Case& c : cases) {
        // The layer keeps both an index and a name for its line type; the two are set together so
        // that they agree.
        layer->lineType = int16_t(c.own);
        layer->lineTypeName = table->GetName(c.own);
        QString preselected;
        SetLineTypesManagerRunner([&](CLineTypesManagerDlg& dialog) {
            CListCtrlEx* list = dialog.GetDrawingList();
            // Exactly one selected row is required before the next line uses the result of
            // FindNextRow as a row number.
            ASSERT_EQ(list->GetItemCountWithState(CListCtrlEx::StateSelected), 1);
            preselected = list->GetCellText(list->FindNextRow(CListCtrlEx::StateSelected), 0);
            if (c.pick)
                SelectByName(list, c.pick);
            dialog.accept();
        });
        SetLayersManagerRunner([&](CLayersManagerDlg& dialog) {
            CLayerListCtrl* list = dialog.GetList();
            list->OnCellClick(list->FindRowByName("0"), 9);
            dialog.accept();
        });
        ASSERT_TRUE(child->Commands().Execute(ID_LAYERS_MANAGER));
        EXPECT_EQ(preselected.toStdString(), table->GetName(c.own)) << c.own;
        EXPECT_EQ(curves->GetLayerTable()->FindLayer("0")->lineType, c.expected) << c.own;
        // Looked up afresh, so that the next case does not rely on the old pointer having survived
        // the manager's OK.
        layer = curves->GetLayerTable()->FindLayer("0");
    }
}

// Remove, new and modify change the folder only on OK, and only its line
// type files; Cancel brings a removed file back.
TEST_F(LineTypesManagerTest, FolderFollowsTheTableOnOkAndCancel)
{
    CDDKCurves drawing;
    const std::vector<std::string> opening = FolderFiles(folder);
    {
        ScriptedManager dialog;
        dialog.m_pDrawing = &drawing;
        dialog.InitDialog();
        SelectByName(dialog.GetGlobalList(), "Dot");
        messages.answers = {IDYES};
        dialog.OnRemove();
        // The file goes as soon as Remove is confirmed, while the dialog is still open. Cancel
        // therefore has to write it back as well as restore the table entry.
        EXPECT_FALSE(std::filesystem::exists(folder + "Dot.lnp"));
        EXPECT_EQ(GetProgramStyles().lineTypes.Find("Dot"), -1);
        dialog.reject();
    }
    EXPECT_EQ(FolderFiles(folder), opening);
    EXPECT_GE(GetProgramStyles().lineTypes.Find("Dot"), 0);

    ScriptedManager dialog;
    dialog.m_pDrawing = &drawing;
    dialog.InitDialog();
    SelectByName(dialog.GetGlobalList(), "Dash");
    EXPECT_TRUE(dialog.GetButton(CLineTypesManagerDlg::IDC_CLONE)->isEnabled());
    dialog.OnClone();
    // A clone is written at once too, under the source's name with a number added.
    EXPECT_TRUE(std::filesystem::exists(folder + "Dash_1.lnp"));
    dialog.edit = [](CLineType* type) {
        // A name that would be a path. The table keeps it as typed, while in the file name each of
        // the four characters between a and b becomes a dash, giving a----b.lnp.
        type->name = "a/../b";
        return true;
    };
    dialog.OnNew();
    SelectByName(dialog.GetGlobalList(), "a/../b");
    // Not written yet: nothing to clone from.
    EXPECT_FALSE(dialog.GetButton(CLineTypesManagerDlg::IDC_CLONE)->isEnabled());
    SelectByName(dialog.GetGlobalList(), "Dot");
    messages.answers = {IDYES};
    dialog.OnRemove();
    // Scales no pattern has are refused, by name, as typed.
    dialog.GetScaleEdit(CLineTypesManagerDlg::IDC_GLOBAL_SCALE)->setText("0");
    // Both scales are wrong now, but OK stops at the first: it reports the global scale, and the
    // object scale only once the global one is right.
    dialog.GetScaleEdit(CLineTypesManagerDlg::IDC_OBJECT_SCALE)->setText("-2");
    messages.messages.clear();
    dialog.accept();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("'0' is below 0.01"), std::string::npos);
    // Exactly 0.01 is accepted, so the limit itself belongs to the range.
    dialog.GetScaleEdit(CLineTypesManagerDlg::IDC_GLOBAL_SCALE)->setText("0.01");
    dialog.accept();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(messages.messages[1].text.find("'-2' is below 0.0001"), std::string::npos);
    dialog.GetScaleEdit(CLineTypesManagerDlg::IDC_OBJECT_SCALE)->setText("2");
    dialog.accept();
    // Dot.lnp is gone, the clone and the new type are there, and notes.txt is untouched. The order
    // is that of plain character codes: '.' sorts before '_', and capitals before small letters.
    EXPECT_EQ(FolderFiles(folder),
              (std::vector<std::string>{"Dash.lnp", "Dash_1.lnp", "a----b.lnp", "notes.txt"}));
    EXPECT_DOUBLE_EQ(dialog.m_dGlobalScale, 0.01);
    EXPECT_DOUBLE_EQ(dialog.m_dObjectScale, 2.0);
}

// The drawing's list: the solid line item takes no entry buttons; removing a
// used line type asks with the count (the element, and the element again as
// one of its layer's); Cancel gives the users their line type back.
TEST_F(LineTypesManagerTest, DrawingLineTypesRemoveCloneAndCancel)
{
    CDDKCurves drawing;
    CLineTypeTable* table = drawing.GetLineTypeTable();
    table->RemoveAll();
    table->Add(Dashed("Dash"));
    table->Add(Dashed("Other"));
    CElement* used = drawing.AddNew();
    used->SetLine(0, 0, 1, 1);
    // Index 0 is Dash, the first type added to the emptied table. The layer gets the same index
    // below, which makes the second reference.
    used->SetLineType(0);
    drawing.GetLayerTable()->GetAt(0)->lineType = 0;

    ScriptedManager dialog;
    dialog.m_pDrawing = &drawing;
    dialog.m_bWithSolid = 1;
    dialog.InitDialog();
    CListCtrlEx* list = dialog.GetDrawingList();
    SelectByName(list, "Solid line");
    for (int id : {CLineTypesManagerDlg::IDC_DRAWING_MODIFY, CLineTypesManagerDlg::IDC_DRAWING_REMOVE,
                   CLineTypesManagerDlg::IDC_ADD_TO_GLOBAL})
        EXPECT_FALSE(dialog.GetButton(id)->isEnabled()) << id;
    // Clone is the exception: it stays available for the solid line, as it needs no table entry to
    // be changed.
    EXPECT_TRUE(dialog.GetButton(CLineTypesManagerDlg::IDC_DRAWING_CLONE)->isEnabled());

    SelectByName(list, "Dash");
    dialog.OnDrawingClone();
    // Selected again so that the second clone also starts from Dash, whatever the first one left
    // selected. As Dash_1 is taken by then, it becomes Dash_2.
    SelectByName(list, "Dash");
    dialog.OnDrawingClone();
    EXPECT_EQ(table->GetName(2), "Dash_1");
    EXPECT_EQ(table->GetName(3), "Dash_2");

    SelectByName(list, "Dash");
    messages.answers = {IDYES};
    dialog.OnDrawingRemove();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.substr(0, 40), "This Linetype is referenced by 2 objects");
    EXPECT_EQ(used->GetLineType(), LINETYPE_BYLAYER);
    // Removal leaves a gap at index 0 and Other stays at 1. Line types are referred to by index,
    // so closing the gap would turn other users to the wrong type.
    EXPECT_FALSE(table->IsValidIndex(0));
    EXPECT_EQ(table->GetName(1), "Other");

    dialog.reject();
    // Cancel puts Dash back at its old index, drops both clones and returns the element and the
    // layer to index 0.
    EXPECT_EQ(table->GetName(0), "Dash");
    EXPECT_EQ(table->GetCount(), 2);
    EXPECT_EQ(used->GetLineType(), 0);
    EXPECT_EQ(drawing.GetLayerTable()->GetAt(0)->lineType, 0);
}

// A new line type in the editor: the three default steps, the fixed first
// step, the pattern length label, the scale and angle edits, OK's checks.
TEST_F(LineTypesManagerTest, SettingDialogEditsStepsSymbolsAndChecks)
{
    CSymbol star;
    star.name = "Star";
    CElement* stroke = star.GetContent()->AddNew();
    stroke->SetLine(-1, -1, 1, 1);
    // The library is program-wide and the fixture does not restore it, so the end of this test has
    // to take Star out again.
    GetProgramStyles().symbols.AddCopy(star);

    CLineType type("Dot");
    type.solid = 0;
    CLineTypeSettingDlg dialog(&type, true);
    dialog.InitDialog();
    CListCtrlEx* dashes = dialog.GetDashList();
    ASSERT_EQ(dashes->GetRowCount(), 3);
    auto* length = qobject_cast<QLabel*>(dialog.Control(CLineTypeSettingDlg::IDC_PATTERN_LENGTH));
    EXPECT_EQ(length->text(), "Pattern length: 10.0000");
    dashes->clearSelection();
    dashes->SetRowState(0, CListCtrlEx::StateSelected);
    EXPECT_FALSE(dialog.Control(CLineTypeSettingDlg::IDC_DASH_REMOVE)->isEnabled());
    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_X))->setText("7");
    dialog.ApplyDashEdits();
    // The 7 typed for the first step is ignored; its x remains 0.
    EXPECT_EQ(type.steps[0]->x, 0.0);
    dashes->clearSelection();
    dashes->SetRowState(2, CListCtrlEx::StateSelected);
    EXPECT_TRUE(dialog.Control(CLineTypeSettingDlg::IDC_DASH_REMOVE)->isEnabled());
    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_X))->setText("-2.5");
    dialog.ApplyDashEdits();
    // Applying the edit changes the pattern, here from 10 to 7.5, but leaves the typed text in the
    // field, and OK checks that text.
    EXPECT_EQ(length->text(), "Pattern length: 7.5000");
    // The field still shows the "-2.5" pasted: OK refuses it, the dialog stays.
    dialog.accept();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "X: '-2.5' is below 0: this value cannot be negative.");
    EXPECT_NE(dialog.result(), IDOK);
    messages.messages.clear();
    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_X))->setText("2.5");
    dialog.ApplyDashEdits();

    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_SCALE))->setText("0.005");
    dialog.OnScaleChanged();
    // 0.005 is not taken over and the scale factor keeps its value of 1. The field is then set to
    // 1 so that OK does not meet the bad text later.
    EXPECT_EQ(type.scaleFactor, 1.0);
    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_SCALE))->setText("1");

    qobject_cast<QLabel*>(dialog.Control(CLineTypeSettingDlg::IDC_SYMBOL_NAME))->setText("Star");
    // Setting the label directly bypasses the choice of a symbol, so the buttons must be told to
    // look at the name again.
    dialog.UpdateEnabling();
    EXPECT_TRUE(dialog.Control(CLineTypeSettingDlg::IDC_SYMBOL_ADD)->isEnabled());
    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_ANGLE))->setText("90");
    dialog.OnSymbolAdd();
    ASSERT_EQ(type.symbols.size(), 1u);
    // Angles are typed and listed in degrees but stored in radians: 90 becomes pi / 2.
    EXPECT_DOUBLE_EQ(type.symbols[0]->angle, 1.5707963267948966);
    EXPECT_EQ(type.symbols[0]->symbol->name, "Star");
    EXPECT_EQ(dialog.GetSymbolList()->GetCellText(0, 4), "90.0000");
    EXPECT_FALSE(dialog.GetPreview().isNull());

    // OK: a name another program-wide line type has is refused; the symbol
    // of scale 0 next; a null pattern asks.
    auto* name = qobject_cast<QLineEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_NAME));
    // Differs from the program-wide Dash only in case and is still refused as a duplicate.
    name->setText("dash");
    dialog.accept();
    name->setText("Dot2");
    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_SYMBOL_SCALE))->setText("0");
    dialog.ApplySymbolEdits();
    dialog.accept();
    qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_SYMBOL_SCALE))->setText("1");
    dialog.ApplySymbolEdits();
    // Leaves steps of 0, 0.05 and 0.05. They are not exactly zero, yet short enough for OK to ask
    // before accepting the pattern.
    for (int row : {2, 1}) {
        dashes->clearSelection();
        dashes->SetRowState(row, CListCtrlEx::StateSelected);
        qobject_cast<CRealEdit*>(dialog.Control(CLineTypeSettingDlg::IDC_X))->setText("0.05");
        dialog.ApplyDashEdits();
    }
    messages.answers = {IDNO};
    dialog.accept();
    EXPECT_FALSE(dialog.result() == IDOK);
    // One message for each refused OK since the list was cleared, in order: the name, the symbol
    // scale, the question about the pattern.
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[0].text, "A Linetype with this name already exists.");
    EXPECT_EQ(messages.messages[1].text, "A symbol with scale = 0 is included");
    EXPECT_EQ(messages.messages[2].type, unsigned(MB_ICONQUESTION | MB_YESNO));
    // The same pattern passes once the question is answered with yes; the earlier no kept the
    // dialog open.
    messages.answers = {IDYES};
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(type.name, "Dot2");
    bool found = false;
    auto& symbols = GetProgramStyles().symbols;
    // An insert position comes back even when the name is absent, so only found tells whether the
    // symbol at that index is Star and may be erased.
    const int at = symbols.FindInsertIndex("Star", &found);
    if (found)
        symbols.erase(symbols.begin() + at);
}
