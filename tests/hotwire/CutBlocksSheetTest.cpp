/*
 * Checks how the multi-block sheet lays several blocks out in one piece of material and strings
 * their cuts into one path. The tests fill the sheet's records with rectangles centred on x = 0,
 * set the settings that matter, and let the placement write each record's offsets, turn and side
 * swap. The split is tested first as a gap, then on single elements, and at last within the
 * assembled path.
 */
#include "CutSheetFixture.h"

#include "hotwire/cut/CutBlocksSheet.h"

// The multi-block sheet's layout and cut sequence on hand-made sections.
namespace {

class CutBlocksSheet : public HotwireTest
{
protected:
    // One record per (front width, rear width), sections centred on x = 0
    // from y = bottom to y = top.
    void AddBlocks(const std::vector<std::pair<double, double>>& widths, double bottom = -20, double top = 30)
    {
        // Cleared first, so a test can call this once for each of its cases.
        sheet.m_Records.clear();
        for (auto [front, rear] : widths) {
            CCutBlockRecord& r = *sheet.m_Records.AddNew();
            MakeRectangle(r.sectionA, -front / 2, bottom, front / 2, top);
            MakeRectangle(r.sectionB, -rear / 2, bottom, rear / 2, top);
        }
    }
    // Gives the x offsets when x is true, otherwise the y offsets, in block order.
    std::vector<double> Offsets(bool x)
    {
        std::vector<double> values;
        for (auto& r : sheet.m_Records)
            values.push_back(x ? r->tableX : r->tableY);
        return values;
    }
    std::vector<int> Swaps()
    {
        std::vector<int> values;
        for (auto& r : sheet.m_Records)
            values.push_back(r->swapSides);
        return values;
    }
    CCutBlocksSheet sheet{nullptr};
};

TEST_F(CutBlocksSheet, BlocksLieSideBySideWithTheirPitch)
{
    // Half the distance, 5, stays free at both ends: two blocks 100 wide lie at 5 + 50 = 55 and 55
    // + 110 = 165, and the length is 165 + 50 + 5 = 220. Swapping the sides of the second of three
    // 100/40 blocks puts a wide side next to a narrow one, so the step shrinks to 50 + 10 + 20 =
    // 80 and the length to 270. In the last case the second block already fits that way and is not
    // swapped.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> widths;
        int saveMaterial;
        std::vector<double> x;
        std::vector<int> swaps;
        double length;
    } cases[] = {
        {"two alike", {{100, 100}, {100, 100}}, 0, {55, 165}, {0, 0}, 220},
        {"wide fronts", {{100, 40}, {100, 40}, {100, 40}}, 0, {55, 165, 275}, {0, 0, 0}, 330},
        {"wide fronts, turned to save material",
         {{100, 40}, {100, 40}, {100, 40}},
         1,
         {55, 135, 215},
         {0, 1, 0},
         270},
        {"a block that fits as it is stays", {{100, 40}, {40, 100}}, 1, {55, 135}, {0, 0}, 190},
    };
    sheet.m_Settings.m_dBlockToBlockDistance_MM = 10;
    sheet.m_Settings.m_dBlockYDistance_MM =
        40; // turned over by default: the top 30 must stay 5 above the base
    sheet.m_dMaterialHeight = 100;
    for (const Case& c : cases) {
        AddBlocks(c.widths);
        sheet.m_Settings.m_bSaveMaterial = c.saveMaterial;
        EXPECT_EQ(sheet.CheckBlockPlacement(), 0) << c.name;
        EXPECT_EQ(Offsets(true), c.x) << c.name;
        EXPECT_EQ(Swaps(), c.swaps) << c.name;
        EXPECT_DOUBLE_EQ(sheet.m_dMaterialLength, c.length) << c.name;
    }
}

TEST_F(CutBlocksSheet, SplitGapIsTheKerfButAtLeastThree)
{
    struct Case {
        int split, type;
        // Type 0 uses the mean kerf, so 2 is raised to 3 and 4 stays. Type 1 ignores it and takes
        // the average of the other two: (5 + 6) / 2 = 5.5. Without a split the gap is 0, not 3.
        double mean, shorter, longer, gap;
    } cases[] = {{0, 0, 4, 3.5, 2.5, 0},
                 {1, 0, 2, 3.5, 2.5, 3},
                 {1, 0, 4, 3.5, 2.5, 4},
                 {1, 1, 9, 3.5, 2.5, 3.0},
                 {1, 1, 1, 5, 6, 5.5}};
    for (const Case& c : cases) {
        sheet.m_Settings.m_bSplit = c.split;
        sheet.m_Settings.m_nKerfType = c.type;
        sheet.m_Settings.m_dMeanKerf_MM = c.mean;
        sheet.m_Settings.m_dShorterKerf_MM = c.shorter;
        sheet.m_Settings.m_dLongerKerf_MM = c.longer;
        EXPECT_DOUBLE_EQ(sheet.GetSplitGap(), c.gap);
    }
}

TEST_F(CutBlocksSheet, YPlacementsAndTheirCodes)
{
    // Sections from y = -20 to y = 30: centre 5, height 50; Y = 10.
    struct Case {
        // Type 0 measures Y from the material's top: 100 - 10 - 30 = 60. Type 1 centres the
        // section: 50 - 5 = 45. Type 2 measures from the base: 10 + 20 = 30. Type 3 takes Y as it
        // is, which puts the underside at -10 and gives code 4. Turned over, the section reaches
        // from -30 to 20, so the first three become 70, 55 and 40. Type 2 has its top at 60, too
        // high for 55 (2) and close below 62 (3).
        int type, invert;
        double H, y;
        int code;
    } cases[] = {
        {0, 0, 100, 60, 0}, {0, 1, 100, 70, 0}, {1, 0, 100, 45, 0}, {1, 1, 100, 55, 0},
        {2, 0, 100, 30, 0}, {2, 1, 100, 40, 0}, {2, 0, 62, 30, 3},  {2, 0, 55, 30, 2},
        {1, 0, 52, 21, 3},  {3, 0, 100, 10, 4}, {3, 1, 100, 10, 4},
    };
    sheet.m_Settings.m_dBlockYDistance_MM = 10;
    for (const Case& c : cases) {
        AddBlocks({{60, 50}, {60, 50}});
        sheet.m_Settings.m_nYPlacementType = c.type;
        sheet.m_Settings.m_bInvertTopDown = c.invert;
        sheet.m_dMaterialHeight = c.H;
        EXPECT_EQ(sheet.CheckBlockPlacement(), c.code) << c.type << " " << c.invert << " " << c.H;
        EXPECT_EQ(Offsets(false), std::vector<double>(2, c.y)) << c.type << " " << c.invert;
        // Asked of the second block, to show that the turn is set beyond the first.
        EXPECT_EQ(sheet.m_Records.GetAt(1)->turnOver, c.invert);
    }
    sheet.m_Records.clear();
    EXPECT_EQ(sheet.CheckBlockPlacement(), CBlockCutSheet::placementInternal);
}

TEST_F(CutBlocksSheet, SplitApartMovesEachSideAwayFromTheAxis)
{
    sheet.m_Settings.m_bSplit = 1;
    sheet.m_Settings.m_dMeanKerf_MM = 4; // gap 4
    // One element of each kind, as their points are stored differently. Points left of the axis at
    // 7 move 2 to the left, points right of it 2 to the right, and points on it stay.
    CElement segment, point, polyline, region;
    segment.SetLine(-5, 0, 5, 1);
    point.SetPoint(7, 7, 0, 0, 1.0, "", 0.0);
    polyline.MakePolyline(-3, 1);
    polyline.AddVertex(7, 2);
    polyline.AddVertex(13, 1);
    MakeRectangle(region, -10, 0, 10, 5);
    for (CElement* e : {&segment, &point, &polyline, &region})
        sheet.SplitApart(*e, 7);
    EXPECT_EQ(StartOf(segment).x, -7);
    EXPECT_EQ(EndOf(segment).x, 3);
    EXPECT_EQ(StartOf(point).x, 7);
    CPointList vertices;
    ASSERT_TRUE(polyline.GetVertices(vertices));
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0]->x, -5);
    EXPECT_EQ(vertices[1]->x, 7);
    EXPECT_EQ(vertices[2]->x, 15);
    CDoubleRect box;
    region.GetBoundingRect(box);
    EXPECT_EQ(box.left, -12);
    EXPECT_EQ(box.right, 12);
    // The rectangle is stretched across the axis, not cut in two: its width grows from 20 to 24.
    EXPECT_NEAR(region.GetArea(), 24 * 5, 1e-9);

    sheet.m_Settings.m_bSplit = 0;
    // Without a split the gap is 0, so the end at -7 stays although it lies off the axis.
    sheet.SplitApart(segment, 0);
    EXPECT_EQ(StartOf(segment).x, -7);
}

// Blocks in order, each from above its centre down to the material and
// round it; a block without curves adds nothing.
TEST_F(CutBlocksSheet, CutSequenceVisitsTheBlocksInOrder)
{
    AddBlocks({{20, 20}, {20, 20}});
    // This block has a place but no curves, so the path must not stop at 55 + 10 = 65.
    sheet.m_Records.GetAt(0)->tableX = 55;
    CCutBlockRecord& r = *sheet.m_Records.GetAt(1);
    r.tableX = 165;
    // The curves are already in table coordinates; only the sheet's offset of 10 is added, which
    // puts the block's centre at 175.
    AddPolyline(r.leftPath, {{165, 40}, {185, 40}, {185, 0}, {165, 0}});
    AddPolyline(r.rightPath, {{165, 35}, {180, 35}, {180, 5}, {165, 5}});
    sheet.m_Settings.m_dOX_MM = 10;
    sheet.m_Settings.m_dOY_MM = 0;
    sheet.m_Settings.m_dKerfTypeSafeHeight_MM = 10;
    sheet.m_dMaterialHeight = 50;
    // Travel runs at 60, the material height of 50 plus the safe height of 10. The wire goes down
    // to 50 as a move and cuts from there to the outline's start at 40; after the outline it
    // returns the same way, up, across and home.
    const std::pair<CPointListPoint, int> expected[] = {
        {{0, 60}, 3},   {{175, 60}, 3}, {{175, 50}, 3}, {{175, 40}, 1}, {{175, 0}, 1},
        {{175, 50}, 3}, {{175, 60}, 3}, {{0, 60}, 3},   {{0, 0}, 3},
    };
    sheet.AssembleCutPaths();
    ASSERT_EQ(sheet.m_CutPathLeft.GetCount(), int(std::size(expected)));
    ASSERT_EQ(sheet.m_CutPathRight.GetCount(), int(std::size(expected)));
    for (int i = 0; i < sheet.m_CutPathLeft.GetCount(); ++i) {
        CElement& e = *sheet.m_CutPathLeft.GetAt(i);
        EXPECT_NEAR(EndOf(e).x, expected[i].first.x, 1e-9) << i;
        EXPECT_NEAR(EndOf(e).y, expected[i].first.y, 1e-9) << i;
        EXPECT_EQ(e.GetColor(), expected[i].second) << i;
    }

    // Split: a centre cut down the block first, and the block's own moves
    // pulled apart about its centre.
    sheet.m_Settings.m_bSplit = 1;
    sheet.m_Settings.m_dMeanKerf_MM = 2; // gap 3
    sheet.AssembleCutPaths();
    ASSERT_EQ(sheet.m_CutPathLeft.GetCount(), int(std::size(expected)) + 1);
    // Comes after the three approach moves, before the block's own outline.
    CElement& centreCut = *sheet.m_CutPathLeft.GetAt(3);
    EXPECT_EQ(centreCut.GetColor(), 1);
    EXPECT_NEAR(StartOf(centreCut).x, 175, 1e-9);
    EXPECT_NEAR(EndOf(centreCut).y, 0, 1e-9);
    EXPECT_NEAR(EndOf(*sheet.m_CutPathLeft.GetAt(5)).x, 175, 1e-9); // the outline's end on the axis stays
    CPointList vertices;
    sheet.m_CutPathLeft.GetAt(5)->GetVertices(vertices);
    // The corner at 185 + 10 = 195 lies right of the centre and moves by half the gap of 3.
    EXPECT_NEAR(vertices[1]->x, 196.5, 1e-9);
}

} // namespace
