// The region, text, RTF text and dimension rows of the properties model and
// dialog; texts need the application's fonts, hence this GUI test program.
#include "common/EditorValueMakers.h"
#include "common/MessageRecorder.h"

#include "cad/SelProperties.h"
#include "cad/gui/SelPropertiesDlg.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/TextStyle.h"
#include "drawing/styles/TextStyleTable.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/proptree/KeyedPropertyTreeCtrl.h"
#include "ui/proptree/PropertyWidgetItems.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A drawing with makers for the kinds under test; each maker adds the element to the curve list
// and returns it selected. The curves pointer belongs to the drawing and is valid as long as this
// object lives.
struct Kinds {
    Kinds()
    {
        drawing.Attach({}, nullptr);
        curves = drawing.GetCurves();
    }
    CElement* Selected(CElement* e)
    {
        e->SetSelected(true, 0);
        return e;
    }
    // Makes a 10 by 10 square with its lower-left corner at (x, 0). The outline returns to its
    // start so that it is closed, and is a local element used just to build the region. A hatch of
    // -1 means no hatch style; 0 and up is a style index.
    CElement* Region(double x, int hatch)
    {
        CElement outline;
        outline.MakePolyline(x, 0);
        for (auto [px, py] : {std::pair{x + 10, 0.0}, {x + 10, 10.0}, {x, 10.0}, {x, 0.0}})
            outline.AppendVertexBulge(px, py, 0.0);
        outline.UpdateCurveBox();
        CElement* e = curves->AddNew();
        EXPECT_TRUE(e->MakeRegion(&outline, false, false, nullptr));
        e->SetRegionHatch(int16_t(hatch));
        e->SetRegionFillColor(1);
        e->SetRegionHatchScale(1.0);
        return Selected(e);
    }
    // The descriptor holds a pointer to the style, so the style has to outlive the call to
    // MakeText.
    CElement* Text(const std::string& text, const CTextStyle& style)
    {
        CTextDescriptor d;
        d.text = text;
        d.insertion = {10.0, 10.0, 1};
        d.height = 5.0;
        d.style = &style;
        CElement* e = curves->AddNew();
        e->MakeText(d);
        return Selected(e);
    }
    // Measures between (0, 0) and (100, 0) and starts without an override text.
    CElement* Dimension(const CDimStyle& style)
    {
        CElement* e = curves->AddNew();
        e->MakeLinearDimension({0, 0, 1}, {100, 0, 1}, {50, 20, 1}, 0.0, 1, 0.0, 0, "", &style, nullptr);
        return Selected(e);
    }
    CElement* Rtf()
    {
        CElement* e = curves->AddNew();
        e->MakeRichTextFrame("{\\rtf1 Hello}", {0, 0, 1}, 50, 20, 0.0, 1.0, 1.0, 1);
        return Selected(e);
    }
    CCadDrawing drawing;
    CDDKCurves* curves;
};

CTextStyle NamedStyle(const std::string& name, float width)
{
    CTextStyle s;
    s.name = name;
    s.widthFactor = width;
    return s;
}

} // namespace

// One region is hatched and the other is not, so the hatch row varies. The fill colour applies
// only where there is no hatch, and the scale only where there is one.
TEST(SelPropertiesKindsTest, RegionFillReachesOnlyUnhatchedRegionsAndScaleOnlyHatchedOnes)
{
    Kinds k;
    CElement* hatched = k.Region(0, 0);
    CElement* plain = k.Region(20, -1);
    CSelPropertiesModel model(k.curves);
    model.BuildGroups();
    ASSERT_EQ(model.GetEntries().size(), 1u);
    ASSERT_FALSE(model.FindGroup(ELEM_REGION)->same[PROP_HATCH]);
    // The hatch row is sent back with its "varies" value, which must leave each region's own hatch
    // as it was. The colour 4 then reaches the plain region alone, and the scale 3 the hatched one
    // alone.
    EXPECT_TRUE(model.ApplyToSelection(ELEM_REGION, {{PROP_HATCH, Combo(PROP_VARIES_VALUE)},
                                                     {PROP_FILL_COLOR, Combo(4)},
                                                     {PROP_HATCH_SCALE, Text("3")}}));
    EXPECT_EQ(hatched->GetRegionFillColor(), 1);
    EXPECT_EQ(plain->GetRegionFillColor(), 4);
    EXPECT_DOUBLE_EQ(hatched->GetRegionHatchScale(), 3.0);
    EXPECT_DOUBLE_EQ(plain->GetRegionHatchScale(), 1.0);
    EXPECT_EQ(hatched->GetRegionHatch(), 0);
    EXPECT_EQ(plain->GetRegionHatch(), -1);
}

// Checks that the choice in the hatch row decides which of the other rows can be edited, and that
// this changes as soon as the choice is committed, before anything is applied.
TEST(SelPropertiesKindsTest, RegionRowsSwitchBetweenHatchAndFillWithTheHatchEntry)
{
    Kinds k;
    CHatchStyle lines;
    lines.name = "Lines";
    // The style has to be in the drawing before the dialog is built, so that the hatch combo can
    // list it.
    k.curves->GetHatchStyles()->Add(lines);
    k.Region(0, -1);
    CSelPropertiesDlg dialog(&k.drawing);
    auto* hatch = dynamic_cast<CPropertyStyledComboItem*>(dialog.GetGrid()->FindItem(PROP_HATCH));
    ASSERT_NE(hatch, nullptr);
    auto readOnly = [&](int key) { return dialog.GetGrid()->FindItem(key)->IsReadOnly(); };
    // No style: scale and angle read-only, the fill rows editable.
    EXPECT_TRUE(readOnly(PROP_HATCH_SCALE));
    EXPECT_FALSE(readOnly(PROP_FILL_COLOR));
    CComboBoxSuper* combo = hatch->GetCombo();
    ASSERT_GE(combo->count(), 2);
    // Entry 1 is a real style, so scale and angle open up while fill colour and transparency
    // become read-only.
    combo->setCurrentIndex(1);
    dialog.OnItemCommitted(hatch);
    EXPECT_FALSE(readOnly(PROP_HATCH_SCALE));
    EXPECT_FALSE(readOnly(PROP_HATCH_ANGLE));
    EXPECT_TRUE(readOnly(PROP_FILL_COLOR));
    EXPECT_TRUE(readOnly(PROP_TRANSPARENCY));
}

// Sets a new style and a local width change against each other. With several texts the first
// question offers to reapply the chosen style; if refused, the second offers to keep the local
// edit. Refusing both leaves the texts at their old width of 1.
TEST(SelPropertiesKindsTest, TextStyleChoiceAndLocalEditAskWhichOneWins)
{
    struct Case {
        int texts;
        std::vector<int> answers;
        std::vector<int> asked;
        float width; // of every text afterwards
    };
    // Styles: "Standard" width 1, "Wide" width 3; the local edit sets 2.
    const Case cases[] = {
        {1, {}, {}, 2.0f},                        // one text: the local edit wins silently
        {2, {IDYES}, {63962}, 3.0f},              // reapply the chosen style
        {2, {IDNO, IDYES}, {63962, 63964}, 2.0f}, // keep the local edit
        {2, {IDNO, IDNO}, {63962, 63964}, 1.0f},  // neither
    };
    for (const Case& c : cases) {
        Kinds k;
        CTextStyle wide = NamedStyle("Wide", 3.0f);
        k.curves->GetTextStyleTable()->Add(&wide);
        // Taken by value after the other style was added, so the texts are made from a copy and
        // not from a pointer into the table.
        const CTextStyle standard = *k.curves->GetTextStyleTable()->Find("Standard");
        std::vector<CElement*> texts;
        for (int i = 0; i < c.texts; ++i)
            texts.push_back(k.Text("abc", standard));
        CSelPropertiesModel model(k.curves);
        std::vector<int> asked;
        MessageRecorder messages;
        // Each case has its own recorder and answers. The number of answers equals the number of
        // questions expected.
        messages.answers = {c.answers.begin(), c.answers.end()};
        // The model asks through this callback. It notes the question's id and passes it on to the
        // message box, where the recorder answers, so the order of the questions can be compared.
        model.m_ask = [&](int id, const std::string&) {
            asked.push_back(id);
            return AfxMessageBox(id, MB_YESNO) == IDYES;
        };
        model.BuildGroups();
        CPropertyGroup& g = *model.FindGroup(ELEM_TEXT);
        // The order matters: the group is shown first, then its working copy of the style is
        // changed, and then the model is told, since writing to the field through the pointer does
        // not announce itself.
        model.BeginShowing(g);
        model.EditedTextStyle(g)->widthFactor = 2.0f;
        model.MarkTextStyleEdited(g);
        // The content row repeats the present text, so the style is the sole difference being
        // applied.
        model.ApplyToSelection(ELEM_TEXT, {{PROP_TEXT_STYLE, Combo(1, "  Wide")}, {PROP_TEXT, Text("abc")}});
        EXPECT_EQ(asked, c.asked) << c.texts;
        for (CElement* t : texts)
            EXPECT_FLOAT_EQ(t->GetTextStyle()->widthFactor, c.width) << c.texts;
    }
}

// "STANDARD2" starts with the letters of "Standard", so a lookup by prefix that ignores case would
// find the wrong style. Width 5 sets it apart from the real one.
TEST(SelPropertiesKindsTest, TextContentAndStyleNamesReadWithoutRenaming)
{
    Kinds k;
    CTextStyle longer = NamedStyle("STANDARD2", 5.0f);
    k.curves->GetTextStyleTable()->Add(&longer);
    const CTextStyle standard = *k.curves->GetTextStyleTable()->Find("Standard");
    CElement* text = k.Text("abc", standard);
    CSelPropertiesModel model(k.curves);
    model.BuildGroups();
    // The row shows the style in other letters; an empty content row changes nothing.
    EXPECT_FALSE(model.HasPendingChanges(ELEM_TEXT,
                                         {{PROP_TEXT_STYLE, Combo(0, "  STANDARD")}, {PROP_TEXT, Text("")}}));
    // Here the content is not empty, so it is written. The style row differs from the stored name
    // in case alone, and the text must keep the spelling "Standard".
    EXPECT_TRUE(model.ApplyToSelection(
        ELEM_TEXT,
        {{PROP_TEXT_STYLE, Combo(0, "  standard")}, {PROP_TEXT, Text("xyz")}, {PROP_LAYER, Combo(0)}}));
    EXPECT_EQ(text->GetText(), "xyz");
    EXPECT_EQ(text->GetTextStyleName(), "Standard");

    // The dialog's row selects the style itself, not the longer name listed first.
    CSelPropertiesDlg dialog(&k.drawing);
    auto* row = dynamic_cast<CPropertyStyledComboItem*>(dialog.GetGrid()->FindItem(PROP_TEXT_STYLE));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCombo()->currentText().trimmed().toStdString(), "Standard");
    // Texts have no line-type row, and a dialog that was just opened must not see its own initial
    // values as edits.
    EXPECT_EQ(dialog.GetGrid()->FindItem(PROP_LINETYPE), nullptr);
    EXPECT_FALSE(dialog.HasPendingChanges());
}

// Two frames are changed together, first with a margin that is refused and then with values that
// are taken.
TEST(SelPropertiesKindsTest, RtfRowsRebuildTheFramesAndAMarginOutOfRangeChangesNothing)
{
    Kinds k;
    CElement* a = k.Rtf();
    CElement* b = k.Rtf();
    CSelPropertiesModel model(k.curves);
    model.BuildGroups();
    ASSERT_EQ(model.GetEntries()[0].caption, "Text RTF (2)");
    // 150 is outside the margin's range and is treated as no change, while 100 is still accepted
    // below.
    EXPECT_FALSE(model.HasPendingChanges(ELEM_METAFILE, {{PROP_RTF_MARGIN, Text("150")}}));
    EXPECT_TRUE(model.ApplyToSelection(
        ELEM_METAFILE,
        {{PROP_RTF_MARGIN, Text("100")}, {PROP_RTF_ROTATION, Text("90")}, {PROP_RTF_BACKGROUND, Combo(0)}}));
    for (CElement* e : {a, b}) {
        EXPECT_DOUBLE_EQ(e->GetRichTextData()->margin, 100.0);
        // The rotation is typed in degrees and stored in radians, so 90 becomes pi / 2. The text
        // scale was not among the rows and has to stay 1, and the rebuilt frames must still be
        // selected.
        EXPECT_NEAR(e->GetRichTextData()->angle, M_PI / 2, 1e-12);
        EXPECT_EQ(e->GetRichTextData()->opaque, 0);
        EXPECT_DOUBLE_EQ(e->GetRichTextData()->textScale, 1.0);
        EXPECT_TRUE(e->IsSelected());
    }
    // Content handed back by the editor counts even when it did not change.
    CPropertyGroup& g = *model.FindGroup(ELEM_METAFILE);
    model.SetRtfContent(g, "{\\rtf1 Bye}");
    // The row list is empty, yet there is something to apply: the content was handed to the group
    // beforehand and reaches both frames.
    EXPECT_TRUE(model.ApplyToSelection(ELEM_METAFILE, {}));
    EXPECT_EQ(b->GetRichTextData()->document, "{\\rtf1 Bye}");
}

// Unlike the content of a text, an emptied forced text is a real change: it removes the override.
// The second style again shares its first letters with "Standard", so the names must be compared
// whole.
TEST(SelPropertiesKindsTest, DimensionForcedTextMayBeEmptiedAndStylesMatchWholeNames)
{
    Kinds k;
    CDimStyle longer;
    longer.name = "STANDARD2";
    k.curves->GetDimStyleTable()->Add(&longer);
    CElement* dim = k.Dimension(*k.curves->GetDimStyleTable()->Find("Standard"));
    // Set before the dialog is opened, so that the row starts with "<> mm" and the empty value
    // below differs from it.
    dynamic_cast<CDimensionData*>(dim->GetPayload())->textOverride = "<> mm";
    CSelPropertiesDlg dialog(&k.drawing);
    EXPECT_NE(dialog.GetGrid()->FindItem(PROP_MEASUREMENT), nullptr);
    auto* row = dynamic_cast<CPropertyComboItem*>(dialog.GetGrid()->FindItem(PROP_DIM_STYLE));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCombo()->currentText().toStdString(), "Standard");
    EXPECT_FALSE(dialog.HasPendingChanges());

    CSelPropertiesModel& model = dialog.GetModel();
    EXPECT_TRUE(model.ApplyToSelection(ELEM_DIM_FIRST, {{PROP_FORCED_TEXT, Text("")}}));
    EXPECT_EQ(dynamic_cast<CDimensionData*>(dim->GetPayload())->textOverride, "");
    // The style is assigned by the full name of the entry, so the dimension must end up with the
    // longer one.
    EXPECT_TRUE(model.ApplyToSelection(ELEM_DIM_FIRST, {{PROP_DIM_STYLE, Combo(1, "STANDARD2")}}));
    std::string name;
    EXPECT_EQ(dim->GetDimStyleName(name), "STANDARD2");
}
