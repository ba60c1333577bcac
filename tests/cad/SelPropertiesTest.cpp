/*
 * Checks how a selection is sorted into groups by element kind, which properties each group shows
 * and compares, and how editor values are written back. The fixture owns a drawing and a model
 * pointing at it, and its helpers add elements that are already selected. Groups exist once
 * BuildGroups has run, so a test fills the drawing, builds, looks up a group by its code and hands
 * a set of property values to HasPendingChanges or ApplyToSelection. An apply refreshes the groups
 * itself, which is why later checks read the flags without building again.
 */
#include "cad/SelProperties.h"
#include "common/EditorValueMakers.h"

#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A drawing with layers "0" and "Locked" (index 1, locked).
struct Selection {
    Selection()
    {
        CLayer locked("Locked");
        locked.SetLock(1);
        lockedLayer = curves.GetLayerTable()->Add(locked, false);
    }
    // The end point's y is taken from the element count, so lines added one after another do not
    // coincide. Passing lockedLayer puts the line where an apply must not touch it.
    CElement* Line(int color, int layer = 0)
    {
        CElement* e = curves.AddNew();
        e->SetLine(0, 0, 10, double(curves.GetCount()));
        e->SetColor(int16_t(color));
        e->SetLayer(int16_t(layer));
        e->SetSelected(true, 0);
        return e;
    }
    CElement* Circle(int color, double r, double cx = 5, double cy = 7)
    {
        CElement* e = curves.AddNew();
        e->SetCircle(cx, cy, r);
        e->SetColor(int16_t(color));
        e->SetSelected(true, 0);
        return e;
    }
    // An empty symbol gives a plain point with mode 0, a name gives mode 1. The size starts at
    // 1.0, so a later size of 0.0001 can only come from an apply.
    CElement* Point(const std::string& symbol)
    {
        CElement* e = curves.AddNew();
        e->SetPoint(1, 2, symbol.empty() ? 0 : 1, 0, 1.0, symbol, 0.0);
        e->SetSelected(true, 0);
        return e;
    }
    // Rebuilds the groups before reading the entries, so a test calling this needs no BuildGroups
    // of its own and may go on to query the model directly.
    std::vector<std::string> Captions()
    {
        model.BuildGroups();
        std::vector<std::string> out;
        for (const auto& entry : model.GetEntries())
            out.push_back(entry.caption);
        return out;
    }

    CDDKCurves curves;
    // Declared after the drawing because members are initialised in this order and destroyed in
    // reverse: the drawing exists before the model gets its address and outlives the model.
    CSelPropertiesModel model{&curves};
    int lockedLayer = -1;
};

} // namespace

TEST(SelPropertiesTest, KindComboListsAllSelectedFirstThenEachKindWithItsCount)
{
    Selection one;
    one.Line(1);
    EXPECT_EQ(one.Captions(), std::vector<std::string>{"Line (1)"});
    EXPECT_EQ(one.model.GetInitialEntry(), 0);
    // A single kind gets no group for all, so the lookup returns null; code asking for GROUP_ALL
    // has to allow for that.
    EXPECT_EQ(one.model.FindGroup(GROUP_ALL), nullptr);

    Selection mixed;
    mixed.Line(1);
    mixed.Circle(1, 2);
    mixed.Line(1);
    mixed.curves.AddNew()->SetLine(0, 0, 1, 1); // not selected
    // Three selected elements of two kinds give three entries: the total, then 2 lines and 1
    // circle. The unselected line is counted in neither 3 nor 2.
    EXPECT_EQ(mixed.Captions(),
              (std::vector<std::string>{"All selected objects (3)", "Line (2)", "Circle (1)"}));
    EXPECT_EQ(mixed.model.GetInitialEntry(), 0);
    EXPECT_EQ(mixed.model.GetEntries()[0].code, GROUP_ALL);

    Selection none;
    EXPECT_TRUE(none.Captions().empty());
    // With nothing selected there is no entry to start on, and -1 must not be used as an index.
    EXPECT_EQ(none.model.GetInitialEntry(), -1);
}

TEST(SelPropertiesTest, ShownPropertiesFollowTheGroupCode)
{
    struct Case {
        int code;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {ELEM_LINE, {0, 1, 2, 3, 4}},
        {ELEM_CIRCLE, {0, 1, 2, 3, 4, 22}},
        {ELEM_POINT, {0, 1, 2, 3, 4, 9, 10, 11, 12, 13}},
        {ELEM_REGION, {0, 1, 2, 3, 4, 17, 18, 19, 20, 21}},
        {ELEM_TEXT, {0, 1, 14, 15, 16}},
        {ELEM_METAFILE, {0, 26, 27, 28, 29, 30}},
        {ELEM_DIM_FIRST, {0, 1, 2, 3, 4, 31, 32}},
        {22, {0, 1, 2, 3, 4, 31, 32, 33}},
        {GROUP_ALL, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Only the code is filled in, since the shown flags follow from it without any element
        // behind the group.
        CPropertyGroup g;
        g.code = c.code;
        SetShownProperties(g);
        std::vector<int> shown;
        // Walking the whole range turns the flags into a sorted list of indexes, so a property
        // shown by mistake fails the comparison just as a missing one does.
        for (int i = 0; i < PROP_COUNT; ++i)
            if (g.shown[size_t(i)])
                shown.push_back(i);
        EXPECT_EQ(shown, c.shown) << "code " << c.code;
    }
}

TEST(SelPropertiesTest, AllSelectedComparesOnlyTheFirstElementOfEachKind)
{
    Selection s;
    s.Line(1);
    s.Line(1);
    s.Line(5);
    s.Circle(1, 3);
    s.model.BuildGroups();
    // The first line and the first circle both have colour 1, so the entry for all reports
    // agreement although the third line has 5. The line group compares its own elements and sees
    // the difference.
    EXPECT_TRUE(s.model.FindGroup(GROUP_ALL)->same[PROP_COLOR]);
    EXPECT_FALSE(s.model.FindGroup(ELEM_LINE)->same[PROP_COLOR]);
    EXPECT_TRUE(s.model.FindGroup(ELEM_LINE)->same[PROP_LAYER]);

    Selection d;
    d.Line(1);
    d.Circle(5, 3);
    d.model.BuildGroups();
    EXPECT_FALSE(d.model.FindGroup(GROUP_ALL)->same[PROP_COLOR]);
}

TEST(SelPropertiesTest, MoreThanFiveHundredElementsAreNotCompared)
{
    // The limit is tested on both sides. Colours run from 1 to 7, so 500 lines are compared and
    // found to differ, while with 501 the flag stays set although the colours still differ. A set
    // flag on a large group therefore does not prove equal values.
    for (int n : {500, 501}) {
        Selection s;
        for (int i = 0; i < n; ++i)
            s.Line(1 + i % 7);
        s.model.BuildGroups();
        EXPECT_EQ(s.model.FindGroup(ELEM_LINE)->same[PROP_COLOR] != 0, n > 500) << n;
    }
}

TEST(SelPropertiesTest, LinetypeScaleReadsUnreadableOrSmallValuesAsTheMinimum)
{
    // Text that is no number, zero and negative numbers all end at 0.001 instead of being refused,
    // so the apply still counts as a change. Blanks around a number are ignored: " 3 " gives 3.
    const std::vector<std::pair<std::string, float>> cases = {{"-5", 0.001f}, {"abc", 0.001f}, {"", 0.001f},
                                                              {"0", 0.001f},  {"2.5", 2.5f},   {" 3 ", 3.0f}};
    for (const auto& [typed, expected] : cases) {
        Selection s;
        CElement* line = s.Line(1);
        s.model.BuildGroups();
        EXPECT_TRUE(s.model.ApplyToSelection(ELEM_LINE, {{PROP_LTSCALE, Text(typed)}})) << typed;
        EXPECT_FLOAT_EQ(line->GetLineTypeScale(), expected) << typed;
    }
}

TEST(SelPropertiesTest, VariesEntriesChangeNothingAndARealChoiceOverThemChangesAll)
{
    Selection s;
    CElement* a = s.Line(1);
    CElement* b = s.Line(3);
    a->SetLineTypeScale(2.0f);
    s.model.BuildGroups();
    CPropertyGroup* lines = s.model.FindGroup(ELEM_LINE);
    ASSERT_FALSE(lines->same[PROP_COLOR]);
    ASSERT_FALSE(lines->same[PROP_LTSCALE]);

    // Three ways of leaving a row alone: the combo's varies value, the varies text in any case and
    // with blanks around it, and layer 0, which both lines already have.
    const CEditorValues kept = {{PROP_COLOR, Combo(PROP_VARIES_VALUE)},
                                {PROP_LTSCALE, Text(" ** varies ** ")},
                                {PROP_LAYER, Combo(0)}};
    EXPECT_FALSE(s.model.HasPendingChanges(ELEM_LINE, kept));
    EXPECT_FALSE(s.model.ApplyToSelection(ELEM_LINE, kept));

    // Red is the first line's colour already: chosen over varies it still counts.
    EXPECT_TRUE(s.model.HasPendingChanges(ELEM_LINE, {{PROP_COLOR, Combo(1)}}));
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_LINE, {{PROP_COLOR, Combo(1)}}));
    EXPECT_EQ(b->GetColor(), 1);
    EXPECT_TRUE(a->IsChanged());
    // The group pointer fetched before the apply is still used here: the apply compares the
    // colours again in place and clears the modified flag.
    EXPECT_TRUE(lines->same[PROP_COLOR]);
    EXPECT_FALSE(lines->modified[PROP_COLOR]);
    // Unchanged values are no pending change once they agree.
    EXPECT_FALSE(s.model.HasPendingChanges(ELEM_LINE, {{PROP_COLOR, Combo(1)}}));
}

TEST(SelPropertiesTest, AnApplySkipsLockedLayersAndReportsNoChangeWhenOnlyTheyAreSelected)
{
    Selection s;
    CElement* open = s.Line(1);
    CElement* locked = s.Line(1, s.lockedLayer);
    s.model.BuildGroups();
    // One writable line is enough for the apply to report a change; the locked one is passed over
    // without failing the rest.
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_LINE, {{PROP_COLOR, Combo(4)}}));
    EXPECT_EQ(open->GetColor(), 4);
    EXPECT_EQ(locked->GetColor(), 1);

    Selection only;
    CElement* l = only.Line(1, only.lockedLayer);
    only.model.BuildGroups();
    // The value differs from the line's colour, yet the result is false because no element was
    // written. The return value tells of elements changed, not of values that differ.
    EXPECT_FALSE(only.model.ApplyToSelection(ELEM_LINE, {{PROP_COLOR, Combo(4)}}));
    EXPECT_EQ(l->GetColor(), 1);
}

TEST(SelPropertiesTest, AllSelectedWritesGeneralPropertiesIntoEveryKindAndItsGroups)
{
    Selection s;
    CElement* line = s.Line(1);
    CElement* circle = s.Circle(2, 4);
    s.model.BuildGroups();
    EXPECT_TRUE(s.model.ApplyToSelection(GROUP_ALL, {{PROP_COLOR, Combo(6)}, {PROP_LINEWEIGHT, Combo(35)}}));
    EXPECT_EQ(line->GetColor(), 6);
    EXPECT_EQ(circle->GetColor(), 6);
    EXPECT_EQ(circle->GetLineWeight(), 35);
    // The kind's template has to show the new colour too, otherwise choosing the circles next
    // would present the old 2. The radius check shows that only the general properties were
    // written.
    EXPECT_EQ(s.model.FindGroup(ELEM_CIRCLE)->templ->GetColor(), 6);
    EXPECT_NEAR(GetCircleRadius(*circle), 4.0, 1e-9);

    // An apply to one kind compares the entry for all again.
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_LINE, {{PROP_COLOR, Combo(3)}}));
    EXPECT_EQ(circle->GetColor(), 6);
    // The lines now have 3 and the circle still has 6, so the entry for all must lose its
    // agreement although the apply named only the line group.
    EXPECT_TRUE(s.model.FindGroup(GROUP_ALL)->same[PROP_COLOR] == 0);
}

TEST(SelPropertiesTest, CircleRadiusKeepsTheCentreAndVariesRadiiStayUntouched)
{
    Selection s;
    CElement* c = s.Circle(1, 2.5, 3, 4);
    s.model.BuildGroups();
    EXPECT_NEAR(s.model.FindGroup(ELEM_CIRCLE)->radius, 2.5, 1e-12);
    EXPECT_FALSE(s.model.HasPendingChanges(ELEM_CIRCLE, {{PROP_RADIUS, Text("2.5")}}));
    // Unreadable text in the radius row is no change at all, unlike the linetype scale, where it
    // is read as the minimum.
    EXPECT_FALSE(s.model.HasPendingChanges(ELEM_CIRCLE, {{PROP_RADIUS, Text("x")}}));
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_CIRCLE, {{PROP_RADIUS, Text("5")}}));
    double x = 0, y = 0;
    ASSERT_TRUE(GetCircleCentre(*c, &x, &y));
    EXPECT_NEAR(x, 3.0, 1e-9);
    EXPECT_NEAR(y, 4.0, 1e-9);
    EXPECT_NEAR(GetCircleRadius(*c), 5.0, 1e-9);
    // Changing the radius must not cost the element its selection, or the next apply would miss
    // it.
    EXPECT_TRUE(c->IsSelected());

    Selection two;
    CElement* a = two.Circle(1, 1);
    CElement* b = two.Circle(1, 2);
    two.model.BuildGroups();
    EXPECT_FALSE(two.model.ApplyToSelection(ELEM_CIRCLE, {{PROP_RADIUS, Text("** VARIES **")}}));
    EXPECT_NEAR(GetCircleRadius(*a), 1.0, 1e-9);
    EXPECT_NEAR(GetCircleRadius(*b), 2.0, 1e-9);
}

TEST(SelPropertiesTest, PointRowsClampAndAVariesTypeKeepsSymbols)
{
    Selection s;
    CElement* plain = s.Point("");
    CElement* symbol = s.Point("Cross");
    s.model.BuildGroups();
    ASSERT_FALSE(s.model.FindGroup(ELEM_POINT)->same[PROP_POINT_TYPE]);
    // One apply mixes a kept row with clamped ones. The varies type leaves mode and name of each
    // point alone, a size of 0 is raised to 0.0001 and a rotation of -30 becomes 0.
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_POINT, {{PROP_POINT_TYPE, Combo(PROP_VARIES_VALUE)},
                                                      {PROP_LAYER, Combo(0)},
                                                      {PROP_COLOR, Combo(2)},
                                                      {PROP_POINT_SIZE, Text("0")},
                                                      {PROP_POINT_ROTATION, Text("-30")}}));
    EXPECT_EQ(plain->GetPointData()->symbolName, "");
    EXPECT_EQ(symbol->GetPointData()->symbolName, "Cross");
    EXPECT_EQ(symbol->GetPointData()->symbolMode, 1);
    EXPECT_DOUBLE_EQ(symbol->GetPointData()->size, 0.0001);
    EXPECT_DOUBLE_EQ(plain->GetPointData()->angle, 0.0);

    // "Default" over symbol points clears their names.
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_POINT, {{PROP_POINT_TYPE, Combo(0, "Default")}}));
    EXPECT_EQ(symbol->GetPointData()->symbolMode, 0);
    EXPECT_EQ(symbol->GetPointData()->symbolName, "");
}

// A number typed over a row is taken however little it differs from the
// elements' value; a row still holding the text it showed changes nothing,
// even where that text is rounded or below what a typed value may be.
TEST(SelPropertiesTest, ATypedNumberIsTakenHoweverCloseAndAShownOneChangesNothing)
{
    const double degree = 3.14159265358979323846 / 180.0;
    Selection s;
    CElement* point = s.curves.AddNew();
    point->SetPoint(1, 2, 0, 0, 0.0, "", -30.0 * degree);
    point->SetSelected(true, 0);
    s.model.BuildGroups();
    CEditorValue shownSize = Text("0.0000");
    // Taken as typed, "0.0000" would become 0.0001 and "-30.00" would become 0. With typedOver
    // false both rows count as untouched, so the colour change leaves size 0 and angle -30 degrees
    // as they were.
    shownSize.typedOver = false;
    CEditorValue shownRotation = Text("-30.00");
    shownRotation.typedOver = false;
    EXPECT_TRUE(s.model.ApplyToSelection(
        ELEM_POINT,
        {{PROP_COLOR, Combo(3)}, {PROP_POINT_SIZE, shownSize}, {PROP_POINT_ROTATION, shownRotation}}));
    EXPECT_DOUBLE_EQ(point->GetPointData()->size, 0.0);
    EXPECT_DOUBLE_EQ(point->GetPointData()->angle, -30.0 * degree);

    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_POINT, {{PROP_POINT_ROTATION, Text("30.5")}}));
    EXPECT_DOUBLE_EQ(point->GetPointData()->angle, 30.5 * degree);
    // The step from 30.5 to 30.51 is only a hundredth of a degree and must still be written. Rows
    // hold degrees while the element stores radians, hence the factor in the expected value.
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_POINT, {{PROP_POINT_ROTATION, Text("30.51")}}));
    EXPECT_DOUBLE_EQ(point->GetPointData()->angle, 30.51 * degree);
    EXPECT_FALSE(s.model.HasPendingChanges(ELEM_POINT, {{PROP_POINT_ROTATION, Text("30.51")}}));

    // Rotations a third of a degree apart are two values: the one typed
    // reaches both points.
    Selection two;
    CElement* first = two.curves.AddNew();
    first->SetPoint(1, 2, 0, 0, 1.0, "", 30.0 * degree);
    first->SetSelected(true, 0);
    CElement* second = two.curves.AddNew();
    second->SetPoint(3, 4, 0, 0, 1.0, "", 30.3 * degree);
    second->SetSelected(true, 0);
    two.model.BuildGroups();
    // 30 and 30.3 degrees must not pass for equal. If they did, typing 30 would match the first
    // point's value and the second would never receive it.
    EXPECT_FALSE(two.model.FindGroup(ELEM_POINT)->same[PROP_POINT_ROTATION]);
    EXPECT_TRUE(two.model.ApplyToSelection(ELEM_POINT, {{PROP_POINT_ROTATION, Text("30")}}));
    EXPECT_DOUBLE_EQ(second->GetPointData()->angle, 30.0 * degree);

    Selection c;
    CElement* circle = c.Circle(1, 2.5);
    c.model.BuildGroups();
    EXPECT_TRUE(c.model.ApplyToSelection(ELEM_CIRCLE, {{PROP_RADIUS, Text("2.50001")}}));
    EXPECT_DOUBLE_EQ(GetCircleRadius(*circle), 2.50001);
}

// A row once selected the first entry beginning with the element's name, and
// reading took any other text for a change: "AB" listed before "A" renamed
// every selected symbol on an unrelated apply.
TEST(SelPropertiesTest, NamedEntriesMatchWholeNamesBeforePrefixesAndReadWithoutCase)
{
    struct Case {
        std::vector<std::string> texts;
        std::string name;
        int expected;
    };
    // Leading blanks and case do not matter. "A" picks entry 1 because a whole match beats the
    // earlier prefix match "AB"; "Cross" falls back to "Crossing" when no whole name fits, and -1
    // means neither was found.
    const std::vector<Case> cases = {
        {{"  AB", "  A"}, "A", 1},
        {{"  STANDARD2", "  STANDARD"}, "Standard", 1},
        {{"Default", "Cross2", "cross"}, "CROSS", 2},
        {{"Default", "Crossing"}, "Cross", 1},
        {{"Default", "Circle"}, "Cross", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNamedEntry(c.texts, c.name), c.expected) << c.name;

    Selection s;
    CElement* p = s.Point("A");
    s.model.BuildGroups();
    const CEditorValues values = {{PROP_POINT_TYPE, Combo(1, "a")}, {PROP_LAYER, Combo(1)}};
    EXPECT_TRUE(s.model.ApplyToSelection(ELEM_POINT, values));
    // The combo text "a" equals the stored name apart from case, so the symbol is not renamed.
    EXPECT_EQ(p->GetPointData()->symbolName, "A");
    // Layer 1 is the locked one. The point may be moved onto it because the layer it was on is
    // open.
    EXPECT_EQ(p->GetLayer(), 1);
}
