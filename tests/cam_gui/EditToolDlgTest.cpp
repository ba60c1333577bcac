/*
 * Tests the tool editor from typed text to stored tool: how one shape value drives another, how
 * units alter the display but not the stored millimetres, and in what order OK looks for faults. A
 * refused OK records a message, puts the focus on the field at fault and keeps the dialog open
 * with its text untouched. Some tests set whole texts, while those about typing send single keys,
 * because a half-typed number must survive too.
 */
#include "CamDialogFixture.h"

#include "cam/gui/EditToolDlg.h"
#include "core/MemFile.h"
#include "core/StringTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class EditTool : public CamDialogTest
{
protected:
    // A valid tool of the type, shown.
    void Open(int type)
    {
        // Everything OK insists on is filled in before show(), so a test can spoil one value and
        // know which one is refused.
        dialog.m_tool.m_strDescription = "T";
        dialog.m_tool.m_nType = type;
        dialog.m_tool.m_dDiameter = 6;
        dialog.m_tool.m_dStepDown = 1;
        dialog.m_tool.m_dStepOver = 1;
        dialog.m_tool.m_dSpindleSpeed = 18000;
        dialog.m_tool.m_dFeedRate = 20;
        dialog.m_tool.m_dPlungeRate = 5;
        dialog.show();
    }

    // Constructed after the base fixture's constructor has run, so the settings and tools folders
    // already point to the fresh folder.
    CEditToolDlg dialog;
};

// A group is not a cutter and has no shape of its own to edit. The editor therefore falls back to
// a ball nose, and OK stores that type even if the user never touched the list.
TEST_F(EditTool, GroupOpensAsBallNoseAndOkHandsBackATool)
{
    Open(TOOL_GROUP);
    EXPECT_EQ(Item<QComboBox>(&dialog, CEditToolDlg::IDC_TYPE)->currentText(), "Ball Nose");
    EXPECT_FALSE(GetDlgItem(&dialog, CEditToolDlg::IDC_ROW1)->isVisible());
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(dialog.m_tool.m_nType, TOOL_BALL_NOSE);
}

// The couplings of the router bits follow the value being typed.
TEST_F(EditTool, TypedShapeValuesDriveTheOthers)
{
    // For the ogees D = 4R + d, with R in row 1 and the flat d in row 2. R 2 and D 10 leave d = 10
    // - 8 = 2. D 6 is less than 8, so d becomes 0 and R shrinks to 6 / 4 = 1.5. Typing R 3 into D
    // 10 instead makes D grow to 12. For raised panels h may not exceed H, and the one typed last
    // wins. The V-bit flute is half the diameter over the tangent of half the angle: 5 / tan 45° =
    // 5.
    const struct {
        const char* name;
        int type;
        std::vector<std::pair<int, const char*>> typed; // edit, text
        std::vector<std::pair<int, const char*>> shown;
    } cases[] = {
        {"ogee D 10",
         TOOL_OGEE,
         {{CEditToolDlg::IDC_ROW1, "2"}, {CEditToolDlg::IDC_DIAMETER, "10"}},
         {{CEditToolDlg::IDC_ROW2, "2.00"}}},
        {"ogee D 6",
         TOOL_OGEE,
         {{CEditToolDlg::IDC_ROW1, "2"}, {CEditToolDlg::IDC_DIAMETER, "6"}},
         {{CEditToolDlg::IDC_ROW2, "0.00"}, {CEditToolDlg::IDC_ROW1, "1.50"}}},
        {"ogee R 3 with D 10",
         TOOL_OGEE,
         {{CEditToolDlg::IDC_DIAMETER, "10"}, {CEditToolDlg::IDC_ROW1, "3"}},
         {{CEditToolDlg::IDC_ROW2, "0.00"}, {CEditToolDlg::IDC_DIAMETER, "12.00"}}},
        {"roman ogee D 6",
         TOOL_ROMAN_OGEE,
         {{CEditToolDlg::IDC_ROW1, "2"}, {CEditToolDlg::IDC_ROW2, "1"}, {CEditToolDlg::IDC_DIAMETER, "6"}},
         {{CEditToolDlg::IDC_ROW2, "0.00"},
          {CEditToolDlg::IDC_ROW3, "0.00"},
          {CEditToolDlg::IDC_ROW1, "1.50"}}},
        {"raised panel h 12 over H 10",
         TOOL_RAISED_PANEL_STRAIGHT,
         {{CEditToolDlg::IDC_ROW1, "10"}, {CEditToolDlg::IDC_ROW3, "12"}},
         {{CEditToolDlg::IDC_ROW1, "12.00"}}},
        {"raised panel H 8 under h 12",
         TOOL_RAISED_PANEL_STRAIGHT,
         {{CEditToolDlg::IDC_ROW1, "14"}, {CEditToolDlg::IDC_ROW3, "12"}, {CEditToolDlg::IDC_ROW1, "8"}},
         {{CEditToolDlg::IDC_ROW3, "8.00"}}},
        {"V-bit flute length",
         TOOL_V_BIT,
         {{CEditToolDlg::IDC_DIAMETER, "10"}, {CEditToolDlg::IDC_ROW1, "90"}},
         {{CEditToolDlg::IDC_ROW2, "5.0000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEditToolDlg d;
        d.m_tool.m_nType = c.type;
        // Wide enough that an ogee radius of 2, which needs 8, fits before the case types its own
        // diameter.
        d.m_tool.m_dDiameter = 20;
        d.show();
        // The order of the entries is part of each case: the value typed last is kept and the
        // others give way to it.
        for (const auto& [id, text] : c.typed)
            Type(&d, id, text);
        for (const auto& [id, text] : c.shown)
            EXPECT_EQ(Text(&d, id), text) << id;
    }
}

TEST_F(EditTool, UnitsChangeOnlyTheDisplay)
{
    dialog.m_tool.m_dDiameter = 25.4;
    dialog.m_tool.m_dStepDown = 2.54;
    dialog.m_tool.m_dFeedRate = 20;
    dialog.show();
    Item<QComboBox>(&dialog, CEditToolDlg::IDC_UNITS)->setCurrentIndex(1);
    // 25.4 mm is 1 in and 2.54 mm is 0.1 in. The tool itself still holds millimetres, as the check
    // of m_dDiameter shows.
    EXPECT_EQ(Text(&dialog, CEditToolDlg::IDC_DIAMETER), "1.00000");
    EXPECT_EQ(Text(&dialog, CEditToolDlg::IDC_STEPDOWN), "0.100000");
    EXPECT_DOUBLE_EQ(dialog.m_tool.m_dDiameter, 25.4);
    Item<QComboBox>(&dialog, CEditToolDlg::IDC_RATE_UNITS)->setCurrentIndex(2);
    // The stored rate is in mm/s: 20 x 60 / 1000 = 1.20 m/min. Only the field and its label
    // change.
    EXPECT_EQ(Text(&dialog, CEditToolDlg::IDC_FEED), "1.20");
    EXPECT_EQ(Item<QLabel>(&dialog, CEditToolDlg::IDC_FEED_LABEL)->text(), "Feed Rate m/min :");
    EXPECT_DOUBLE_EQ(dialog.m_tool.m_dFeedRate, 20.0);
}

TEST_F(EditTool, OkChecksInOrderAndAsksForAMissingOutline)
{
    Open(TOOL_SLOT_DRILL);
    // Both sizes are wrong, yet only the diameter is reported and focused. The stepdown gets its
    // turn once the diameter is valid.
    Type(&dialog, CEditToolDlg::IDC_DIAMETER, "0");
    Type(&dialog, CEditToolDlg::IDC_STEPDOWN, "0");
    Click(&dialog, IDOK);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadString(64314)});
    EXPECT_EQ(dialog.focusWidget(), GetDlgItem(&dialog, CEditToolDlg::IDC_DIAMETER));
    EXPECT_TRUE(dialog.isVisible());
    Type(&dialog, CEditToolDlg::IDC_DIAMETER, "6");
    Click(&dialog, IDOK);
    // Messages are not cleared between these clicks, so the latest one is looked at.
    EXPECT_EQ(messages.messages.back().text, LoadString(64310));
    EXPECT_EQ(dialog.focusWidget(), GetDlgItem(&dialog, CEditToolDlg::IDC_STEPDOWN));
    // A tool of a kilometre: beyond what any machine reaches.
    Type(&dialog, CEditToolDlg::IDC_STEPDOWN, "1");
    Type(&dialog, CEditToolDlg::IDC_DIAMETER, "1000000");
    Click(&dialog, IDOK);
    EXPECT_EQ(messages.messages.back().text,
              "Diameter (D): '1000000' is above 10000 mm, the largest value this field takes.");
    EXPECT_EQ(dialog.focusWidget(), GetDlgItem(&dialog, CEditToolDlg::IDC_DIAMETER));
    EXPECT_TRUE(dialog.isVisible());

    // A radiused slot drill whose tip radius exceeds half its diameter has
    // no outline: OK asks, No keeps the dialog open, Yes keeps the tool.
    CEditToolDlg radiused;
    // Copied for its description, speed and rates. The first dialog was never accepted, so the
    // sizes that matter are set again here; a tip radius of 4 is more than 6 / 2 = 3.
    radiused.m_tool = dialog.m_tool;
    radiused.m_tool.m_dDiameter = 6;
    radiused.m_tool.m_nType = TOOL_RADIUSED_SLOT_DRILL;
    radiused.m_tool.m_dStepDown = 1;
    radiused.m_tool.m_dTipRadius = 4;
    radiused.show();
    // The answers are used in order, one for each question: No to the first OK, Yes to the second.
    messages.answers = {IDNO, IDYES};
    Click(&radiused, IDOK);
    EXPECT_EQ(messages.messages.back().text, LoadString(64305));
    EXPECT_TRUE(radiused.isVisible());
    Click(&radiused, IDOK);
    EXPECT_EQ(radiused.result(), int(IDOK));
    EXPECT_DOUBLE_EQ(radiused.m_tool.m_dTipRadius, 4.0);
}

// A number is typed key by key: the field shows it as typed, and OK says
// why it cannot take what it cannot, never taking another number instead.
TEST_F(EditTool, TypedNumbersStayAsTypedAndOkSaysWhyItRefuses)
{
    Open(TOOL_SLOT_DRILL);
    auto* stepDown = Item<QLineEdit>(&dialog, CEditToolDlg::IDC_STEPDOWN);
    const struct {
        const char* typed;
        std::string message;
    } cases[] = {
        {"1e-9", "Stepdown: '1e-9' is below the smallest value the program keeps (0.0000001 mm)."},
        {"-6", "Stepdown: '-6' is below 0: this value cannot be negative."},
        {"1e-", "Stepdown: '1e-' is not a number. Numbers are written with a point, as in -12.5 or 2e-3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, so that the comparison below proves OK gave exactly one message.
        messages.messages.clear();
        stepDown->setFocus();
        // With the old text selected, the first key replaces it. The keys then pass through
        // unfinished texts such as '1e', which the field must not rewrite.
        stepDown->selectAll();
        QTest::keyClicks(stepDown, c.typed);
        EXPECT_EQ(stepDown->text().toStdString(), c.typed);
        // A diameter typed after it couples the shape, not this field.
        auto* diameter = Item<QLineEdit>(&dialog, CEditToolDlg::IDC_DIAMETER);
        diameter->setFocus();
        diameter->selectAll();
        // Editing another field refreshes the coupled shape values; the stepdown must not be
        // reformatted or reset along with them.
        QTest::keyClicks(diameter, "8");
        EXPECT_EQ(stepDown->text().toStdString(), c.typed);
        Click(&dialog, IDOK);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(dialog.focusWidget(), stepDown);
        EXPECT_TRUE(dialog.isVisible());
    }
    stepDown->selectAll();
    // An exponent is a valid way to write a number: 2.5e-1 is stored as 0.25.
    QTest::keyClicks(stepDown, "2.5e-1");
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_DOUBLE_EQ(dialog.m_tool.m_dStepDown, 0.25);
}

// Common cutters have sizes finer than the fields' usual decimals: a 1/8 in
// cutter is 3.175 mm in a field of 2, a step of 0.0025 mm in one of 3. Each is taken, kept through the tool
// file, and shown as typed when the tool is opened again; a number even 6 decimals cannot show is still
// refused.
TEST_F(EditTool, CutterSizesFinerThanTheUsualDecimalsSurviveAsTyped)
{
    // In inches the diameter normally shows five decimals, so 0.0625 comes back as 0.06250, while
    // 0.123457 needs a sixth and gets it. In millimetres 3.175 and 0.0025 each take one decimal
    // more than usual.
    const struct {
        const char* name;
        int units;
        int field;
        const char* typed;
        const char* shown; // when the tool is opened again
    } cases[] = {
        {"1/8 in cutter in mm", 0, CEditToolDlg::IDC_DIAMETER, "3.175", "3.175"},
        {"fine stepdown in mm", 0, CEditToolDlg::IDC_STEPDOWN, "0.0025", "0.0025"},
        {"1/16 in cutter in inches", 1, CEditToolDlg::IDC_DIAMETER, "0.0625", "0.06250"},
        {"six decimals in inches", 1, CEditToolDlg::IDC_DIAMETER, "0.123457", "0.123457"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEditToolDlg typed;
        typed.m_tool.m_strDescription = "T";
        typed.m_tool.m_nType = TOOL_SLOT_DRILL;
        typed.m_tool.m_nUnits = c.units;
        // Sizes are stored in millimetres whatever the units, so 2.54 is shown as 0.1 in. Such
        // round values keep the untouched fields from being refused for their decimals.
        for (double* size : {&typed.m_tool.m_dDiameter, &typed.m_tool.m_dStepDown, &typed.m_tool.m_dStepOver})
            *size = c.units ? 2.54 : 2;
        typed.m_tool.m_dSpindleSpeed = 18000;
        typed.m_tool.m_dFeedRate = 20;
        typed.m_tool.m_dPlungeRate = 5;
        typed.show();
        auto* field = Item<QLineEdit>(&typed, c.field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        Click(&typed, IDOK);
        // The list is not cleared between cases, so it has to stay empty through all of them; the
        // exact comparison at the end of the test relies on that too.
        EXPECT_TRUE(messages.messages.empty())
            << (messages.messages.empty() ? "" : messages.messages[0].text);
        ASSERT_EQ(typed.result(), int(IDOK));

        CMemFile file;
        typed.m_tool.Write(&file);
        // Writing leaves the position at the end, so it goes back to the start before the tool is
        // read.
        file.SeekToBegin();
        CEditToolDlg reopened;
        ASSERT_TRUE(reopened.m_tool.Read(&file));
        reopened.show();
        EXPECT_EQ(Text(&reopened, c.field).toStdString(), c.shown);
    }

    // Below the sixth decimal the field would show 0.00: refused, as typed.
    Open(TOOL_SLOT_DRILL);
    auto* diameter = Item<QLineEdit>(&dialog, CEditToolDlg::IDC_DIAMETER);
    diameter->setFocus();
    diameter->selectAll();
    // At six decimals this rounds to 3.175000, a different number from the one typed, so OK names
    // the value it would have kept instead of storing it silently.
    QTest::keyClicks(diameter, "3.1750001");
    Click(&dialog, IDOK);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{
                  "Diameter (D): '3.1750001' is finer than this field keeps: it would be kept as 3.175."});
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
