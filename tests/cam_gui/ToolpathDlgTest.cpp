/*
 * Types into the fields of the toolpath and pre-drilling dialogs, presses their buttons and checks
 * three things: the values that reach m_toolpath, the messages shown, and whether the dialog
 * stayed open on the field at fault. Open() prepares a dialog that can pass OK; tests about a
 * missing tool or a copied toolpath set up the dialog themselves. A refused value leaves the
 * dialog open, and the test then types a better one into the same dialog. The recorded messages
 * add up over a test unless it clears them.
 */
#include "CamDialogFixture.h"

#include "cam/gui/CamDialogs.h"
#include "cam/gui/PreDrillingDlg.h"
#include "cam/gui/ToolpathDlg.h"
#include "core/StringTable.h"

#include <QCheckBox>

#include <deque>

namespace {

class ToolpathDialog : public CamDialogTest
{
protected:
    // A profiling dialog with defaults on a stock of the thickness, a tool,
    // and the first region selected.
    void Open(CToolpathDlg& dialog, double thickness)
    {
        // The thickness and the drawing come before SetDefaults(), which derives depths and
        // heights from them. The tool is set afterwards, because without one OK stays disabled.
        drawing.m_dStockThickness = thickness;
        dialog.m_pDrawing = &drawing;
        dialog.SetDefaults();
        dialog.m_toolpath.m_tool.m_nType = TOOL_SLOT_DRILL;
        dialog.m_toolpath.m_tool.m_dDiameter = 6;
        Element(1)->SetSelected(true, 0);
        dialog.show();
    }
};

TEST_F(ToolpathDialog, DefaultsFollowTheStock)
{
    // A vector toolpath goes 0.75 deep into stock of 1.5 but only 1.0 into stock of 10, while a
    // profile cuts through the full 10.
    const struct {
        double thickness;
        bool vector;
        double finalDepth;
    } cases[] = {{1.5, true, 0.75}, {10, true, 1.0}, {10, false, 10.0}};
    for (const auto& c : cases) {
        // Held by the base class, so that both kinds go through the same checks. The dialogs are
        // not shown: SetDefaults() needs the drawing only.
        std::unique_ptr<CToolpathDlg> dialog;
        if (c.vector)
            dialog = std::make_unique<CVectorToolpathDlg>();
        else
            dialog = std::make_unique<CProfilingToolpathDlg>();
        drawing.m_dStockThickness = c.thickness;
        dialog->m_pDrawing = &drawing;
        dialog->SetDefaults();
        EXPECT_DOUBLE_EQ(dialog->m_toolpath.m_dFinalDepth, c.finalDepth) << c.thickness;
        // Both heights start 5 above the stock: 6.5 for a thickness of 1.5, and 15 for 10.
        EXPECT_DOUBLE_EQ(dialog->m_toolpath.m_dSafeZ, c.thickness + 5.0);
        EXPECT_DOUBLE_EQ(dialog->m_toolpath.m_dHomeZ, c.thickness + 5.0);
    }
    // An inch drawing shows millimetres as inches with five decimals.
    SetInches();
    CProfilingToolpathDlg dialog;
    dialog.m_pDrawing = &drawing;
    // The toolpath holds millimetres whatever the drawing shows: 12.7 / 25.4 = 0.5.
    dialog.m_toolpath.m_dFinalDepth = 12.7;
    dialog.show();
    EXPECT_EQ(Text(&dialog, CToolpathDlg::IDC_FINAL_DEPTH), "0.50000");
}

TEST_F(ToolpathDialog, OkChecksSafeZAndDepthAndTakesTheSelectedRegions)
{
    CProfilingToolpathDlg dialog;
    Open(dialog, 25);
    Element(0)->SetSelected(true, 0); // the stock is never machined
    Element(3)->SetSelected(true, 0); // a line is no region
    // Exactly the stock thickness: the height has to be above it, so 25 is refused and 25.001
    // below is taken.
    Type(&dialog, CToolpathDlg::IDC_SAFE_Z, "25");
    Click(&dialog, IDOK);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadString(64325)});
    EXPECT_EQ(dialog.focusWidget(), GetDlgItem(&dialog, CToolpathDlg::IDC_SAFE_Z));
    EXPECT_TRUE(dialog.isVisible());

    Type(&dialog, CToolpathDlg::IDC_SAFE_Z, "25.001");
    Type(&dialog, CToolpathDlg::IDC_FINAL_DEPTH, "26");
    // A depth of 26 in stock of 25 is a question and not a refusal. Answering No returns to the
    // field with the dialog still open.
    messages.answers = {IDNO};
    Click(&dialog, IDOK);
    EXPECT_EQ(messages.messages.back().text, LoadString(64324));
    EXPECT_EQ(dialog.focusWidget(), GetDlgItem(&dialog, CToolpathDlg::IDC_FINAL_DEPTH));
    EXPECT_TRUE(dialog.isVisible());

    Type(&dialog, CToolpathDlg::IDC_FINAL_DEPTH, "20");
    // A Home Z below Safe Z is raised without a message: 10 becomes 25.001.
    Type(&dialog, CToolpathDlg::IDC_HOME_Z, "10");
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_DOUBLE_EQ(dialog.m_toolpath.m_dSafeZ, 25.001);
    EXPECT_DOUBLE_EQ(dialog.m_toolpath.m_dHomeZ, 25.001);
    // Three elements are selected, but only the region counts for a profile.
    EXPECT_EQ(dialog.m_toolpath.m_curveIds, std::vector<uint32_t>{uint32_t(Element(1)->GetId())});

    // With the Z origin on top a Safe Z typed negative is taken positive.
    drawing.m_nZOrigin = 1;
    CVectorToolpathDlg vector;
    Open(vector, 25);
    Element(3)->SetSelected(true, 0);
    // The value ends as 20, less than the thickness of 25, and is still accepted: with this origin
    // the height is not measured from the bottom of the stock.
    Type(&vector, CToolpathDlg::IDC_SAFE_Z, "-20");
    Click(&vector, IDOK);
    EXPECT_DOUBLE_EQ(vector.m_toolpath.m_dSafeZ, 20.0);
    EXPECT_EQ(vector.m_toolpath.m_curveIds.size(), 2u); // the region and the line
}

// Picking curves leaves the dialog with its values: one a field cannot
// take ("1,5") is refused first, as OK refuses it, and not read as 1.
TEST_F(ToolpathDialog, SelectCurvesRefusesWhatAFieldCannotTake)
{
    CProfilingToolpathDlg dialog;
    Open(dialog, 25);
    // Remembered so that the refusal can be shown to leave the stored depth untouched, not just
    // the text.
    const double depth = dialog.m_toolpath.m_dFinalDepth;
    Type(&dialog, CToolpathDlg::IDC_FINAL_DEPTH, "1,5");
    Click(&dialog, CToolpathDlg::IDC_SELECT_CURVES);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Text(&dialog, CToolpathDlg::IDC_FINAL_DEPTH), "1,5");
    EXPECT_DOUBLE_EQ(dialog.m_toolpath.m_dFinalDepth, depth);
    Type(&dialog, CToolpathDlg::IDC_FINAL_DEPTH, "1.5");
    Click(&dialog, CToolpathDlg::IDC_SELECT_CURVES);
    // The button closes the dialog with a result of its own once the fields have been taken over.
    EXPECT_EQ(dialog.result(), int(CToolpathDlg::kSelectCurves));
    EXPECT_DOUBLE_EQ(dialog.m_toolpath.m_dFinalDepth, 1.5);
}

TEST_F(ToolpathDialog, OkNeedsATool)
{
    CProfilingToolpathDlg dialog;
    Open(dialog, 10);
    EXPECT_TRUE(Enabled(&dialog, IDOK));
    // Open() is left out here because it would set a tool.
    CProfilingToolpathDlg toolless;
    toolless.m_pDrawing = &drawing;
    toolless.show();
    EXPECT_FALSE(Enabled(&toolless, IDOK));
}

TEST_F(ToolpathDialog, PreDrillingWithoutItsToolIsCleared)
{
    CProfilingToolpathDlg dialog;
    Open(dialog, 10);
    // Starts false, so the check after the click also fails if the pre-drilling dialog never
    // opened.
    bool bridgesAllowed = false;
    // Checking pre-drilling opens its dialog; cancelled, the check clears.
    ModalCloser closer([&](QWidget* window) {
        if (auto* pre = qobject_cast<CPreDrillingDlg*>(window)) {
            bridgesAllowed = Enabled(pre, CPreDrillingDlg::IDC_BRIDGES);
            EXPECT_FALSE(Enabled(pre, IDOK));
        }
        // True has ModalCloser dismiss the window, which counts as Cancel.
        return true;
    });
    // Returns only after the nested dialog is closed, so the check box has its final state on the
    // next lines.
    Click(&dialog, CToolpathDlg::IDC_PRE_DRILL);
    EXPECT_TRUE(bridgesAllowed);
    EXPECT_FALSE(Item<QCheckBox>(&dialog, CToolpathDlg::IDC_PRE_DRILL)->isChecked());
    EXPECT_EQ(dialog.m_toolpath.m_bPreDrill, 0);
}

// A tolerance is above 0 and shown with the dialog's decimals: what it
// cannot be is refused with the field's name and the reason, the text kept;
// one taken shows again as it was typed.
TEST_F(ToolpathDialog, TheToleranceKeepsWhatIsTypedOrSaysWhyNot)
{
    CProfilingToolpathDlg dialog;
    Open(dialog, 10);
    // Each text fails in its own way: 1e-9 is above 0 but would show as 0.00 with two decimals,
    // and 1e400 is beyond the range of a double, which ends near 1.8e308.
    const struct {
        const char* typed;
        std::string reason;
    } refused[] = {
        {"-6", "'-6' is below 0.01 mm, the smallest value this field takes."},
        {"0", "'0' is below 0.01 mm, the smallest value this field takes."},
        {"1e-9", "'1e-9' is below 0.01 mm, the smallest value this field takes."},
        {"1e400", "'1e400' is too large a number."},
        {"abc", "'abc' is not a number. Numbers are written with a point, as in -12.5 or 2e-3."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // Each case expects exactly one message, so those of the case before are removed.
        messages.messages.clear();
        // The tolerance is the fourth field counted from IDC_FIRST_EDIT, hence the offset 3.
        Type(&dialog, CToolpathDlg::IDC_FIRST_EDIT + 3, c.typed);
        Click(&dialog, IDOK);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Tolerance: " + c.reason});
        EXPECT_EQ(Text(&dialog, CToolpathDlg::IDC_FIRST_EDIT + 3).toStdString(), c.typed);
        EXPECT_TRUE(dialog.isVisible());
    }
    Type(&dialog, CToolpathDlg::IDC_FIRST_EDIT + 3, "0.05");
    Click(&dialog, IDOK);
    ASSERT_EQ(dialog.result(), int(IDOK));
    EXPECT_DOUBLE_EQ(dialog.m_toolpath.m_dTolerance, 0.05);
    // A second dialog on a copy of the toolpath shows the stored number formatted anew, not the
    // text left over in the first.
    CProfilingToolpathDlg again;
    again.m_pDrawing = &drawing;
    again.m_toolpath = dialog.m_toolpath;
    again.show();
    EXPECT_EQ(Text(&again, CToolpathDlg::IDC_FIRST_EDIT + 3), "0.05");
}

// A plunge clearance below 0 would start the plunges inside the material
// at rapid feed: OK refuses it and the dialog stays open on it.
TEST_F(ToolpathDialog, PreDrillingRefusesAClearanceBelowTheTop)
{
    CPreDrillingDlg dialog;
    // Without a tool OK would be disabled and the clearance never checked.
    dialog.m_toolpath.m_preDrillTool.m_nType = TOOL_SLOT_DRILL;
    dialog.m_toolpath.m_preDrillTool.m_dDiameter = 3;
    dialog.show();
    Type(&dialog, CPreDrillingDlg::IDC_CLEARANCE, "-5");
    Click(&dialog, IDOK);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Plunge Clearance: '-5' is below 0: this value cannot be negative."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), GetDlgItem(&dialog, CPreDrillingDlg::IDC_CLEARANCE));
    // Zero is the limit and is allowed; the message count at the end shows that it raised no
    // second refusal.
    Type(&dialog, CPreDrillingDlg::IDC_CLEARANCE, "0");
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(dialog.m_toolpath.m_dPlungeClearance, 0.0);
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(ToolpathDialog, EntryPointKeepsTheToolpathOnCancel)
{
    CToolpath toolpath;
    toolpath.m_nKind = TOOLPATH_PROFILE;
    toolpath.m_nId = 7;
    toolpath.m_strName = "Outer";
    ModalCloser cancel([](QWidget* window) {
        Type(window, CToolpathDlg::IDC_NAME, "Changed");
        return true;
    });
    EXPECT_EQ(EditToolpathDialog(toolpath, drawing, true, nullptr), int(IDCANCEL));
    EXPECT_EQ(toolpath.m_strName, "Outer");
    // Safe Z is still 0, so neither the typed name nor a default height reached the caller's
    // toolpath.
    EXPECT_EQ(toolpath.m_dSafeZ, 0.0);
}

} // namespace

namespace {

// The preset file dialogs answered from a list.
class ScriptedProfilingDlg : public CProfilingToolpathDlg
{
public:
    // Taken from the front, one path per button press; when none are left the empty string stands
    // for Cancel.
    std::deque<std::string> files;

protected:
    std::string ChoosePresetFile(bool) override
    {
        std::string path = files.empty() ? std::string() : files.front();
        if (!files.empty())
            files.pop_front();
        return path;
    }
};

TEST_F(ToolpathDialog, PresetsCarryTheValuesButNotTheIdentity)
{
    ScriptedProfilingDlg saving;
    Open(saving, 10);
    // Typed but not confirmed with OK: Save Preset has to pick the value up from the field.
    Type(&saving, CToolpathDlg::IDC_START_DEPTH, "1.5");
    saving.files = {dir.file("Profiling.pt1")};
    Click(&saving, CToolpathDlg::IDC_SAVE_PRESET);

    ScriptedProfilingDlg loading;
    // Set before Open(), so the id has to survive the defaults, the loaded preset and OK.
    loading.m_toolpath.m_nId = 42;
    Open(loading, 10);
    loading.files = {dir.file("Profiling.pt1")};
    Click(&loading, CToolpathDlg::IDC_LOAD_PRESET);
    // Loading fills the fields, where 1.5 shows with two decimals; OK then brings it into the
    // toolpath.
    EXPECT_EQ(Text(&loading, CToolpathDlg::IDC_START_DEPTH), "1.50");
    Click(&loading, IDOK);
    EXPECT_EQ(loading.m_toolpath.m_nId, 42);
    EXPECT_EQ(loading.m_toolpath.m_nKind, TOOLPATH_PROFILE);
    EXPECT_DOUBLE_EQ(loading.m_toolpath.m_dStartDepth, 1.5);
}

} // namespace
