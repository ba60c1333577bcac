/*
 * Runs the steps of the single-block cut sheet one by one on rectangles and polylines made by
 * hand. It covers the kerfs, the placement in the material, the assembly of the cut paths, and the
 * way from those paths to the carriage curves. The steps build on each other through the sheet's
 * public members, so the tests fill in what an earlier step would have left. The last test makes
 * steps fail after a success, to see that no old result stays behind.
 */
#include "CutSheetFixture.h"

#include "common/MessageRecorder.h"
#include "hotwire/cut/CutBlockSheet.h"

#include <cmath>

// The single-block sheet's steps on hand-made sections and curves.
namespace {

class CutBlockSheet : public HotwireTest
{
protected:
    // There is no project behind the sheet; the steps tested here work without one, except
    // BuildBlockCurves, which is expected to fail.
    CCutBlockSheet sheet{nullptr};
};

TEST_F(CutBlockSheet, KerfsFollowTheKerfTypeAndTheSectionLengths)
{
    // Type 0 gives the longer side the mean kerf of 3. With lengths 400 and 100 the shorter rear
    // gets 1 + 2 * (3 - 1) = 5. Type 1 gives 2.5 to the longer side and 3.5 to the shorter one,
    // and at equal lengths the front counts as the shorter.
    struct Case {
        const char* name;
        int type;
        double frontSide, rearSide; // squares: outline length 4·side
        double front, rear;
    } cases[] = {
        {"mean, equal lengths", 0, 25, 25, 3, 3},
        {"mean, front four times longer", 0, 100, 25, 3, 1 + 2 * (3 - 1)},
        {"mean, tiny sections count as length 1", 0, 0.1, 0.125, 3, 3},
        {"longer/shorter, equal", 1, 25, 25, 3.5, 2.5},
        {"longer/shorter, front longer", 1, 30, 25, 2.5, 3.5},
        {"longer/shorter, rear longer", 1, 25, 30, 3.5, 2.5},
        {"other types change nothing", 2, 25, 30, -1, -2},
    };
    for (const Case& c : cases) {
        MakeRectangle(sheet.m_Record.sectionA, 0, 0, c.frontSide, c.frontSide);
        MakeRectangle(sheet.m_Record.sectionB, 0, 0, c.rearSide, c.rearSide);
        // Values that no computed kerf here can have, so the case with type 2 shows that nothing
        // was written.
        sheet.m_Record.kerfA = -1;
        sheet.m_Record.kerfB = -2;
        sheet.m_Settings.m_nKerfType = c.type;
        sheet.ComputeKerfs();
        EXPECT_NEAR(sheet.m_Record.kerfA, c.front, 1e-9) << c.name;
        EXPECT_NEAR(sheet.m_Record.kerfB, c.rear, 1e-9) << c.name;
    }
}

TEST_F(CutBlockSheet, PlacementCodesAgainstMaterialHeightAndReferenceLine)
{
    // Sections from y = -bottom to y = top about the reference line at Y.
    struct Case {
        // Not turned, Y = 30 puts the underside at 30 - 20 = 10 and the top at 30 + 30 = 60, the
        // minimal height. Height 50 is too low (2) and 62 leaves only 2 (3). Y = 18 puts the
        // underside at -2 (4), Y = 22 at 2 (5). Code 4 wins over 2, and 3 wins over 5. Turned
        // over, bottom and top change places: Y = 40 gives 40 - 30 = 10 and 40 + 20 = 60.
        double bottom, top, Y, H;
        int invert;
        int code;
        double minimal;
    } cases[] = {
        {20, 30, 30, 100, 0, 0, 60}, {20, 30, 30, 50, 0, 2, 60},  {20, 30, 30, 62, 0, 3, 60},
        {20, 30, 18, 100, 0, 4, 48}, {20, 30, 18, 40, 0, 4, 48},  {20, 30, 22, 100, 0, 5, 52},
        {20, 30, 22, 53, 0, 3, 52},  {20, 30, 40, 100, 1, 0, 60}, {20, 30, 28, 100, 1, 4, 48},
        {20, 30, 33, 100, 1, 5, 53},
    };
    for (const Case& c : cases) {
        MakeRectangle(sheet.m_Record.sectionA, 0, -c.bottom, 40, c.top);
        // The rear section lies inside the front one, so the front decides the heights.
        MakeRectangle(sheet.m_Record.sectionB, 0, -c.bottom + 5, 30, c.top - 5);
        sheet.m_Settings.m_dBlockYDistance_MM = c.Y;
        sheet.m_Settings.m_bInvertTopDown = c.invert;
        sheet.m_dMaterialHeight = c.H;
        EXPECT_EQ(sheet.CheckBlockPlacement(), c.code) << c.Y << " " << c.H << " " << c.invert;
        EXPECT_NEAR(sheet.m_dMinimalHeight, c.minimal, 1e-9);
        // The front width of 40 plus 5.
        EXPECT_NEAR(sheet.m_dMaterialLength, 45, 1e-9);
        EXPECT_EQ(sheet.m_Record.tableY, c.Y);
        EXPECT_EQ(sheet.m_Record.turnOver, c.invert);
    }
    // An empty section cannot be placed and gets its own code rather than a wrong height.
    sheet.m_Record.sectionB.Clear(true, true);
    EXPECT_EQ(sheet.CheckBlockPlacement(), CCutBlockSheet::placementInternal);
}

// Each face: home, up to the entry height at machine x = 0, in to the
// outline, round it, out and home; the splitting face first when asked.
TEST_F(CutBlockSheet, CutPathsRunFromHomeRoundTheFacesAndBack)
{
    // Each face is one polyline, so it counts as a single segment whose end is its last vertex.
    AddPolyline(sheet.m_Record.leftPath, {{0, 40}, {30, 40}, {30, 0}, {0, 0}});
    AddPolyline(sheet.m_Record.rightPath, {{0, 35}, {20, 35}, {20, 5}, {0, 5}});
    sheet.m_dMaterialHeight = 60;
    struct Case {
        int vertical;
        double OX, OY;
        // With offsets 10 and 5 the outline start (0, 40) lands on (10, 45): the wire rises to (0,
        // 45), goes in, follows the outline to (10, 5), leaves to (0, 5) and returns to (0, 0).
        // Colour 3 marks the moves and 1 the cuts. Without offsets the moves in and out have no
        // length but stay in the list, so the count is still five.
        std::vector<std::pair<CPointListPoint, int>> left; // segment ends and colours, outline included
    } cases[] = {
        {0, 0, 0, {{{0, 40}, 3}, {{0, 40}, 3}, {{0, 0}, 1}, {{0, 0}, 3}, {{0, 0}, 3}}},
        {0, 10, 5, {{{0, 45}, 3}, {{10, 45}, 3}, {{10, 5}, 1}, {{0, 5}, 3}, {{0, 0}, 3}}},
        {1,
         10,
         0,
         {{{0, 70}, 3},
          {{8.5, 70}, 3},
          {{8.5, 60}, 3},
          {{8.5, 0}, 1},
          {{0, 0}, 1},
          {{0, 40}, 3},
          {{10, 40}, 1},
          {{10, 0}, 1},
          {{0, 0}, 3},
          {{0, 0}, 3}}},
    };
    for (const Case& c : cases) {
        sheet.m_Settings.m_bApplyVerticalCut = c.vertical;
        sheet.m_Settings.m_dOX_MM = c.OX;
        sheet.m_Settings.m_dOY_MM = c.OY;
        sheet.AssembleCutPaths();
        ASSERT_EQ(sheet.m_CutPathLeft.GetCount(), int(c.left.size()));
        ASSERT_EQ(sheet.m_CutPathRight.GetCount(), int(c.left.size()));
        // Starts at home; each segment must begin where the one before it ended, so a gap in the
        // path is found as well.
        CPointListPoint previous(0, 0);
        for (int i = 0; i < sheet.m_CutPathLeft.GetCount(); ++i) {
            CElement& e = *sheet.m_CutPathLeft.GetAt(i);
            EXPECT_NEAR(StartOf(e).x, previous.x, 1e-9) << i;
            EXPECT_NEAR(StartOf(e).y, previous.y, 1e-9) << i;
            EXPECT_NEAR(EndOf(e).x, c.left[size_t(i)].first.x, 1e-9) << i;
            EXPECT_NEAR(EndOf(e).y, c.left[size_t(i)].first.y, 1e-9) << i;
            EXPECT_EQ(e.GetColor(), c.left[size_t(i)].second) << i;
            // Both sides need the same sequence of moves and cuts, because the segments are paired
            // one to one.
            EXPECT_EQ(sheet.m_CutPathRight.GetAt(i)->GetColor(), e.GetColor()) << i;
            previous = EndOf(e);
        }
    }
}

// A pairing that fails leaves no carriage path, curves or bounds of the
// last success behind: the limits test and the outputs see nothing to use.
TEST_F(CutBlockSheet, FailedComputationsLeaveNoStaleCarriagePaths)
{
    AddPolyline(sheet.m_Record.leftPath, {{0, 40}, {30, 40}, {30, 0}, {0, 0}});
    AddPolyline(sheet.m_Record.rightPath, {{0, 35}, {20, 35}, {20, 0}, {0, 0}});
    sheet.m_dMaterialHeight = 60;
    sheet.m_dBlockWidth = 50;
    sheet.m_dL = 75;
    sheet.m_dR = 75;
    // Stops at the first step that fails, as each step works on what the one before it has
    // produced.
    auto compute = [&] {
        sheet.AssembleCutPaths();
        if (!sheet.SyncPaths())
            return false;
        if (!sheet.ExtendToCarriages())
            return false;
        sheet.MakeCarriageCurves();
        return true;
    };
    ASSERT_TRUE(compute());
    std::vector<std::string> problems;
    EXPECT_TRUE(sheet.TestPathLimits(problems)) << CBlockCutSheet::FormatPathTestResult(problems);
    EXPECT_EQ(CBlockCutSheet::FormatPathTestResult(problems), "Test OK!");
    ASSERT_GT(sheet.m_CarriageCurvesLeft.GetCount(), 0);

    // Counts are added up, so a single curve left on either side is enough to fail.
    const auto expectNothing = [&](const char* why) {
        EXPECT_TRUE(sheet.m_CarriagePathLeft.empty() && sheet.m_CarriagePathRight.empty()) << why;
        EXPECT_EQ(sheet.m_CarriageCurvesLeft.GetCount() + sheet.m_CarriageCurvesRight.GetCount(), 0) << why;
        EXPECT_TRUE(sheet.m_CarriageBoundsLeft.IsNull() && sheet.m_CarriageBoundsRight.IsNull()) << why;
        EXPECT_FALSE(sheet.TestPathLimits(problems)) << why;
        EXPECT_EQ(CBlockCutSheet::FormatPathTestResult(problems),
                  "Test NOT OK:\n\n- Left Carriage: the carriage path has not been computed\n"
                  "- Right Carriage: the carriage path has not been computed\n")
            << why;
    };
    // A face that lost a curve cannot be paired.
    AddPolyline(sheet.m_Record.rightPath, {{0, 0}, {0, 1}});
    // The right face now has two curves against one on the left.
    EXPECT_FALSE(compute());
    expectNothing("pairing");

    sheet.m_Record.rightPath.RemoveLast();
    // A success in between fills the results again; otherwise the next check could pass on what
    // the previous failure had cleared.
    ASSERT_TRUE(compute());
    // Two formers at one place: no block to extend through.
    sheet.m_dBlockWidth = 0;
    EXPECT_FALSE(compute());
    expectNothing("no width");

    // A block the project cannot build (here: no project at all).
    sheet.m_dBlockWidth = 50;
    ASSERT_TRUE(compute());
    EXPECT_FALSE(sheet.BuildBlockCurves());
    // This failure comes before the paths are assembled, so the cut paths and face points must go
    // too, not just the carriage results.
    EXPECT_EQ(sheet.m_CutPathLeft.GetCount() + sheet.m_CutPathRight.GetCount(), 0);
    EXPECT_TRUE(sheet.m_FacePointsLeft.empty() && sheet.m_FacePointsRight.empty());
    expectNothing("block not built");
}

} // namespace
