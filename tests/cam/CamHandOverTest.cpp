// A nesting sheet handed over by the parts-milling export becomes a CAM
// project: stock, curves at the job origin, bridges and toolpaths.
#include "cam/window/CamHandOver.h"
#include "core/Opzioni.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

namespace {

// The tag belongs to the curve, not to the element, so it is set last, after the curve has been
// detached and put back as a line.
CElement* Line(CDDKCurves& list, double x1, double y1, double x2, double y2, int16_t colour, int32_t tag)
{
    CElement* e = list.AddNew();
    e->SetLine(x1, y1, x2, y2);
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    e->SetColor(colour);
    e->GetCurve()->tag = tag;
    return e;
}

// A w by h rectangle with its lower left corner at x, y, made into a region with tag 0, which
// sends it to the parts toolpath. Returns null when either shape cannot be made.
CElement* Part(CDDKCurves& list, double x, double y, double w, double h)
{
    CElement rectangle;
    if (!rectangle.MakeRectangle(CPointListPoint{x, y, 1}, w, h, 0, 0))
        return nullptr;
    CElement* e = list.AddNew();
    if (!e->MakeRegion(&rectangle, false, false, nullptr))
        return nullptr;
    e->GetCurve()->tag = 0;
    return e;
}

// Shared ground for the tests: a 600 x 400 x 10 sheet, an attached drawing and settings that each
// test changes before it builds the project. The options are global, so they are saved, reset to
// their defaults and put back afterwards; otherwise one test's values would reach the next.
struct HandOver : ::testing::Test {
    void SetUp() override
    {
        saved = g_Opzioni;
        g_Opzioni = COpzioni();
        g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_REGIONI = 0;
        g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_POLILINEE = 0;
        settings.widthMaterial = 600;
        settings.heightMaterial = 400;
        settings.thicknessMaterial = 10;
        // 1 on both axes puts the job origin in the sheet's centre, 300 and 200 from its lower
        // left corner; with 0 the coordinates keep counting from that corner.
        settings.xOrigin = 1;
        settings.yOrigin = 1;
        // The number of bridges follows from the outline's length divided by the distance, kept
        // between 2 and 8. With 0 here the plain count is used instead.
        settings.bridges.countByDistance = 1;
        settings.bridges.distance = 100;
        settings.bridges.minCount = 2;
        settings.bridges.maxCount = 8;
        settings.engravingName = "Engrave";
        settings.entryName = "Entry";
        settings.partsName = "Parts";
        drawing.Attach("Sheet 1", nullptr);
    }
    void TearDown() override { g_Opzioni = saved; }

    int stockAdded = 0;
    // Stands in for the drawing of the stock and counts its calls. The line it adds takes index 0
    // of the drawing's curves, which is why the tests find the first part at index 1.
    std::function<void()> addStock = [this] {
        ++stockAdded;
        CElement* block = drawing.GetCurves()->AddNew();
        block->SetLine(0, 0, 1, 1);
        block->SetCurve(block->DetachCurve(), false, ELEM_LINE);
    };
    COpzioni saved;
    CCamHandOverSettings settings;
    CCamDrawing drawing;
};

} // namespace

TEST_F(HandOver, OutlinesOnlyGiveThePartsToolpathWithBridges)
{
    auto* list = new CDDKCurves;
    ASSERT_NE(Part(*list, 100, 100, 200, 100), nullptr);
    ASSERT_NE(Part(*list, 350, 100, 50, 50), nullptr);
    BuildHandOverProject(drawing, list, settings, false, addStock);
    EXPECT_EQ(stockAdded, 1);
    EXPECT_DOUBLE_EQ(drawing.m_rcStock.left, -300.0);
    EXPECT_DOUBLE_EQ(drawing.m_rcStock.bottom, -200.0);
    EXPECT_DOUBLE_EQ(drawing.m_dTolerance, g_Opzioni.TollCamMM);
    // The stock line and the two parts.
    ASSERT_EQ(drawing.GetCurves()->GetCount(), 3);
    // Moved to the job origin in the sheet's centre.
    const GkBox& box = drawing.GetCurves()->GetAt(1)->GetCurve()->box;
    // The corner at 100, 100 moves by -300 and -200.
    EXPECT_NEAR(box.min.x, -200.0, 1e-9);
    EXPECT_NEAR(box.min.y, -100.0, 1e-9);
    ASSERT_EQ(drawing.m_toolpaths.size(), 1u);
    const CToolpath& parts = *drawing.m_toolpaths[0];
    EXPECT_EQ(parts.m_strName, "Parts");
    EXPECT_EQ(parts.m_nKind, 1);
    EXPECT_EQ(parts.m_curveIds.size(), 2u);
    EXPECT_DOUBLE_EQ(parts.m_dFinalDepth, 10.0);
    // The levels count from the sheet's bottom face here, so the safe level is the thickness of 10
    // plus the clearance. The default home level is not below it and is kept.
    EXPECT_DOUBLE_EQ(parts.m_dSafeZ, 10.0 + settings.safeClearance);
    EXPECT_DOUBLE_EQ(parts.m_dHomeZ, settings.homeZ);
    // 600 mm of outline at 100 mm: six bridges; 200 mm: the minimum of two.
    const CElementAttachment* big = drawing.GetCurves()->GetAt(1)->GetAttachment();
    const CElementAttachment* small = drawing.GetCurves()->GetAt(2)->GetAttachment();
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->bridges.size(), 6u);
    EXPECT_EQ(small->bridges.size(), 2u);
    for (const auto& bridge : big->bridges) {
        EXPECT_DOUBLE_EQ(bridge->m_dLength, 5.0);
        EXPECT_EQ(bridge->m_nCurveId, -1);
        // On the outline.
        const bool onX = std::abs(bridge->m_pos.x + 200) < 1e-6 || std::abs(bridge->m_pos.x) < 1e-6;
        // The big part now spans -200 to 0 in x and -100 to 0 in y, so a match on one axis puts
        // the bridge on the line of one of its sides.
        const bool onY = std::abs(bridge->m_pos.y + 100) < 1e-6 || std::abs(bridge->m_pos.y) < 1e-6;
        EXPECT_TRUE(onX || onY) << bridge->m_pos.x << "," << bridge->m_pos.y;
    }
}

// The tag decides first whether a line is machined, and then its colour says how: 1 is engraved, 7
// is an entry path, others are left out. The toolpaths come in the order engraving, entry, parts.
TEST_F(HandOver, TaggedCurvesAreEngravedOrEnteredByTheirColour)
{
    auto* list = new CDDKCurves;
    Part(*list, 100, 100, 200, 100);
    Line(*list, 0, 0, 10, 0, 1, 1);   // engraving
    Line(*list, 0, 5, 10, 5, 7, 1);   // entry path
    Line(*list, 0, 9, 10, 9, 3, 1);   // neither
    Line(*list, 0, 12, 10, 12, 7, 0); // untagged: not machined
    settings.applyBridges = 0;
    BuildHandOverProject(drawing, list, settings, false, addStock);
    ASSERT_EQ(drawing.m_toolpaths.size(), 3u);
    EXPECT_EQ(drawing.m_toolpaths[0]->m_strName, "Engrave");
    EXPECT_EQ(drawing.m_toolpaths[0]->m_nKind, 3);
    // One curve only: the tagged line of colour 3 must not end up here, nor in the entry toolpath
    // below.
    EXPECT_EQ(drawing.m_toolpaths[0]->m_curveIds.size(), 1u);
    EXPECT_DOUBLE_EQ(drawing.m_toolpaths[0]->m_dFinalDepth, settings.engravingDepth);
    EXPECT_EQ(drawing.m_toolpaths[1]->m_strName, "Entry");
    EXPECT_EQ(drawing.m_toolpaths[1]->m_curveIds.size(), 1u);
    EXPECT_EQ(drawing.m_toolpaths[2]->m_strName, "Parts");
    EXPECT_TRUE(drawing.GetCurves()->GetAt(1)->GetAttachment()->bridges.empty());
}

TEST_F(HandOver, AnInchProgramDividesTheSheetBy25Point4)
{
    auto* list = new CDDKCurves;
    Part(*list, 254, 254, 254, 254);
    // With the origin at the corner nothing is moved, so the box shows the division alone: 254 /
    // 25.4 = 10 and 508 / 25.4 = 20.
    settings.xOrigin = settings.yOrigin = 0;
    settings.bridges.countByDistance = 0;
    settings.bridges.count = 0;
    BuildHandOverProject(drawing, list, settings, true, addStock);
    EXPECT_DOUBLE_EQ(drawing.m_dStockWidth, 600 / 25.4);
    EXPECT_DOUBLE_EQ(drawing.m_dTolerance, g_Opzioni.TollCamInches);
    EXPECT_DOUBLE_EQ(drawing.GetCurves()->unitFactor, 25.4);
    const GkBox& box = drawing.GetCurves()->GetAt(1)->GetCurve()->box;
    EXPECT_NEAR(box.min.x, 10.0, 1e-9);
    EXPECT_NEAR(box.max.x, 20.0, 1e-9);
    // A count of 0: no bridges.
    EXPECT_TRUE(drawing.GetCurves()->GetAt(1)->GetAttachment()->bridges.empty());
    // The depths stay in millimetres.
    EXPECT_DOUBLE_EQ(drawing.m_toolpaths[0]->m_dFinalDepth, 10.0);
}

// A tagged text becomes letter outlines that belong to the engraving. If they reached the entry
// toolpath, the label would be cut as an entry path, so a real entry line is added to show that it
// alone gets there.
TEST_F(HandOver, LabelsAreEngravedButNeverCutThrough)
{
    auto* list = new CDDKCurves;
    Part(*list, 100, 100, 200, 100);
    Line(*list, 150, 100, 150, 120, 7, 1); // an entry line
    CTextDescriptor text;
    text.text = "F-1";
    text.insertion = CPointListPoint(150, 150, 1);
    text.height = 8;
    text.alignment = 2;
    CTextStyle style;
    style.face = "DejaVu Sans";
    // The descriptor holds just a pointer, so the style must stay alive while the text is made.
    text.style = &style;
    CElement* label = list->AddNew();
    label->MakeText(text);
    label->GetCurve()->tag = 1;
    settings.applyBridges = 0;
    BuildHandOverProject(drawing, list, settings, false, addStock);
    ASSERT_EQ(drawing.m_toolpaths.size(), 3u);
    const CToolpath& engrave = *drawing.m_toolpaths[0];
    const CToolpath& entry = *drawing.m_toolpaths[1];
    // The three characters of F-1 give at least one outline each, hence more than 2.
    EXPECT_GT(engrave.m_curveIds.size(), 2u); // the letters' outlines
    ASSERT_EQ(entry.m_curveIds.size(), 1u);
    // The toolpath stores element ids, not indexes, so the curve is looked up by id.
    EXPECT_EQ(drawing.GetCurves()->FindById(int32_t(entry.m_curveIds[0]))->GetKind(), ELEM_LINE);
}

// A home level of 0 lies below the safe level for either origin and is raised to it: 10 plus the
// clearance from the bottom face, the clearance alone from the top face.
TEST_F(HandOver, HomeIsNeverBelowTheSafeLevel)
{
    for (const bool onTop : {false, true}) {
        SCOPED_TRACE(onTop ? "origin on the top face" : "origin on the bottom face");
        settings.zOrigin = onTop;
        settings.homeZ = 0.0;
        // A new drawing for each round, so that exactly one toolpath is expected both times. The
        // stock callback still draws into the fixture's drawing, so the curves of this one do not
        // begin with a stock line.
        CCamDrawing sheet;
        sheet.Attach("Sheet", nullptr);
        auto* list = new CDDKCurves;
        ASSERT_NE(Part(*list, 100, 100, 200, 100), nullptr);
        BuildHandOverProject(sheet, list, settings, false, addStock);
        ASSERT_EQ(sheet.m_toolpaths.size(), 1u);
        const CToolpath& parts = *sheet.m_toolpaths[0];
        EXPECT_DOUBLE_EQ(parts.m_dSafeZ, (onTop ? 0.0 : 10.0) + settings.safeClearance);
        EXPECT_DOUBLE_EQ(parts.m_dHomeZ, parts.m_dSafeZ);
    }
}
