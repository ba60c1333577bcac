/*
 * Checks the editing rules for line types: how clones are named in a table or a folder, what
 * removing a type does to its users, which settings the editor refuses, and how a sample is drawn.
 * Most cases build their types with one helper that makes a dash and a gap. Line types are
 * referred to by table index, so several checks look at whether indices stay put after a clone or
 * a removal.
 */
#include "cad/LineTypeEdits.h"
#include "common/TempDir.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <set>

namespace {

// The x values are the lengths of the steps, not running positions, and the third value is 1 for
// the dash and 0 for the gap. The pattern length is updated last because it depends on the steps.
CLineType Dashed(const std::string& name, double dash = 5, double gap = 5)
{
    CLineType type(name);
    type.solid = 0;
    type.steps.AddPoint(0, 0, 0);
    type.steps.AddPoint(dash, 0, 1);
    type.steps.AddPoint(gap, 0, 0);
    type.UpdatePatternLength();
    return type;
}

} // namespace

TEST(LineTypeEdits, CloneNamesCountTheSuffixUp)
{
    const std::set<std::string> taken{"Dash", "Dash_1", "Dot_9", "A_B"};
    const auto isTaken = [&taken](const std::string& n) { return taken.count(n) > 0; };
    // A free name comes back unchanged. "Dash" tries Dash_1, which is taken, and gets Dash_2;
    // "Dash_1" counts on instead of becoming Dash_1_1; "A_B" has no number after its underscore,
    // so _1 is added.
    const struct {
        const char* name;
        const char* clone;
    } cases[] = {
        {"Free", "Free"}, {"Dash", "Dash_2"}, {"Dash_1", "Dash_2"}, {"Dot_9", "Dot_10"}, {"A_B", "A_B_1"}};
    for (const auto& c : cases)
        EXPECT_EQ(NextCloneName(c.name, isTaken), c.clone) << c.name;

    CLineTypeTable table;
    table.Add(Dashed("Dash"));
    table.Add(Dashed("Dot"));
    // The lookup ignores case, but the clone takes the spelling in the table. Clones are appended
    // and their index returned, so Dot stays at 1.
    EXPECT_EQ(CloneLineTypeEntry(table, "dash"), 2);
    EXPECT_EQ(CloneLineTypeEntry(table, "Dash"), 3);
    EXPECT_EQ(table.GetName(2), "Dash_1");
    EXPECT_EQ(table.GetName(3), "Dash_2");
    EXPECT_EQ(table.GetName(1), "Dot");
    EXPECT_EQ(CloneLineTypeEntry(table, "Missing"), -1);
    EXPECT_EQ(CloneLineTypeEntry(table, ""), -1);
}

TEST(LineTypeEdits, FileClonesNeverOverwriteAndStayInTheFolder)
{
    TempDir dir;
    const std::string folder = dir.folder();
    ASSERT_TRUE(Dashed("x").SaveToFile(folder + "Dash.lnp"));
    // Occupies the first clone name with other content, so the clone has to skip to Dash_2 and
    // leave this file alone.
    WriteAll(folder + "Dash_1.lnp", "keep");
    EXPECT_TRUE(CloneLineTypeFile(folder, "Dash"));
    EXPECT_EQ(ReadAll(folder + "Dash_1.lnp"), "keep");
    EXPECT_EQ(ReadAll(folder + "Dash_2.lnp"), ReadAll(folder + "Dash.lnp"));
    EXPECT_FALSE(CloneLineTypeFile(folder, "Missing"));
    // A name that names a path is kept inside the folder.
    EXPECT_EQ(LineTypeFilePath(folder, "../up/x"), folder + "---up-x.lnp");
}

// One line type of 3 elements and of a layer with 2 more: the question
// counts 5; the elements follow their layer, the layer turns solid and the
// later line type keeps its index.
TEST(LineTypeEdits, RemovingADrawingLineTypeReassignsItsUsers)
{
    CDDKCurves list;
    CLineTypeTable* table = list.GetLineTypeTable();
    // Starts from an empty table so that A, B and C get the indices 0, 1 and 2 used below.
    table->RemoveAll();
    table->Add(Dashed("A"));
    table->Add(Dashed("B"));
    table->Add(Dashed("C"));
    CLayerTable* layers = list.GetLayerTable();
    CLayer user("User");
    user.lineType = 1;
    const int userLayer = layers->Add(user, false);
    std::vector<CElement*> elements;
    for (int i = 0; i < 6; ++i) {
        CElement* e = list.AddNew();
        e->SetLine(i, 0, i + 1, 1);
        elements.push_back(e);
    }
    for (int i = 0; i < 3; ++i)
        elements[size_t(i)]->SetLineType(1);
    // This element uses C, the type behind the removed one; its stored index 2 must still mean C
    // afterwards.
    elements[3]->SetLineType(2);
    elements[4]->SetLayer(int16_t(userLayer));
    elements[5]->SetLayer(int16_t(userLayer));

    EXPECT_EQ(CountLineTypeUses(list, 1), 5);
    EXPECT_EQ(CountLineTypeUses(list, 0), 0);
    RemoveLineTypeKeepingIndex(list, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(elements[size_t(i)]->GetLineType(), LINETYPE_BYLAYER);
    EXPECT_EQ(elements[3]->GetLineType(), 2);
    EXPECT_EQ(layers->FindLayer("User")->lineType, LINETYPE_SOLID);
    // The removed type leaves an invalid slot behind: the count stays 3, while its name can no
    // longer be found.
    EXPECT_FALSE(table->IsValidIndex(1));
    EXPECT_EQ(table->GetCount(), 3);
    EXPECT_EQ(table->GetName(2), "C");
    EXPECT_EQ(table->Find("B"), -1);
}

TEST(LineTypeEdits, ScalesAndEditorChecks)
{
    // Zero is raised to the smallest scale, 0.01 for the global one and 0.0001 for an object's,
    // while a negative scale loses its sign.
    EXPECT_DOUBLE_EQ(ClampGlobalPatternScale(0.0), 0.01);
    EXPECT_DOUBLE_EQ(ClampGlobalPatternScale(-2.0), 2.0);
    EXPECT_DOUBLE_EQ(ClampObjectPatternScale(0.0), 0.0001);
    EXPECT_DOUBLE_EQ(ClampObjectPatternScale(-2.0), 2.0);

    CLineTypeTable program;
    program.Add(Dashed("Dash"));
    program.Add(Dashed("Dot"));
    // The check writes its question flag through a pointer, so callers that don't look at the flag
    // get a local one.
    const auto check = [&program](const CLineType& type, const char* opened, bool* ask = nullptr) {
        bool unused = false;
        return CheckLineTypeSetting(type, opened, program, ask ? ask : &unused);
    };
    EXPECT_EQ(check(Dashed(""), "Dash"), 63196);
    // "DOT" clashes with another entry whatever its case, while "DASH" below matches the entry
    // being edited and is accepted.
    EXPECT_EQ(check(Dashed("DOT"), "Dash"), 63197);
    EXPECT_EQ(check(Dashed("DASH"), "Dash"), 0);
    EXPECT_EQ(check(Dashed("New"), "Dash"), 0);

    CLineType withSymbol = Dashed("Sym");
    withSymbol.symbols.emplace_back(std::make_unique<CSymbolPattern>());
    withSymbol.symbols[0]->scale = 0;
    EXPECT_EQ(check(withSymbol, "Sym"), 63193);
    // The scale is made valid again so that the check gets as far as the spacing.
    withSymbol.symbols[0]->scale = 1;
    withSymbol.symbols[0]->spacing = 0;
    EXPECT_EQ(check(withSymbol, "Sym"), 63194);

    bool ask = false;
    // A dash and gap of 0.05 each are accepted with code 0, but the caller is told to ask first.
    CLineType tiny = Dashed("Tiny", 0.05, 0.05);
    EXPECT_EQ(check(tiny, "Tiny", &ask), 0);
    EXPECT_TRUE(ask);
    CLineType solid("Solid");
    // The flag is still true from the previous call, so this also proves that the check clears it.
    EXPECT_EQ(check(solid, "Solid", &ask), 0);
    EXPECT_FALSE(ask);
}

TEST(LineTypeEdits, SampleShowsTheDashes)
{
    const auto ink = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    const QImage solid = RenderLineTypeSample(CLineType("Solid"), 300, 100, 1.0);
    const QImage dashed = RenderLineTypeSample(Dashed("Dash", 20, 20), 300, 100, 1.0);
    ASSERT_EQ(solid.size(), QSize(300, 100));
    // More than 600 dark pixels in an image 300 wide means over two full rows of ink.
    EXPECT_GT(ink(solid), 600);
    // Equal dashes and gaps should leave about half the solid line's ink; the limits of a quarter
    // and three quarters allow for the ends and the edges.
    EXPECT_LT(ink(dashed), ink(solid) * 3 / 4);
    EXPECT_GT(ink(dashed), ink(solid) / 4);
}
