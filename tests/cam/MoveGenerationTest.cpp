#include "MoveTestSupport.h"
#include "cam/moves/MoveContext.h"
#include "cam/records/Bridge.h"
#include "common/MessageRecorder.h"
#include "core/PointList.h"
#include "drawing/cam/ElementAttachment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <map>

namespace {

using Moves = std::vector<std::string>;

const std::vector<std::pair<double, double>> kRect = {{10, 10}, {50, 10}, {50, 30}, {10, 30}};

TEST(PassCount, DepthsAndSteps)
{
    const struct {
        const char* name;
        double depth, step;
        int passes;
    } cases[] = {
        {"uneven", 10, 3, 4},
        {"exact", 10, 2.5, 4},
        {"halves", 10, 5, 2},
        {"zero step", 10, 0, 1},
        {"negative step", 10, -1, 1},
        {"no depth", 0, 3, 0},
        {"start below final", -5, 3, 0},
        {"within 1e-7", 1e-8, 3, 0},
        {"NaN step", 10, NAN, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CToolpath::PassCount(c.depth, c.step), c.passes) << c.name;
}

TEST(MoveLayerName, ForbiddenCharactersAndLength)
{
    CToolpath path;
    path.m_nId = 12;
    path.m_strName = "Part: A/B";
    EXPECT_EQ(path.MoveLayerName(), "Id-12_Part__A_B");
    path.m_strName = "a<b>c\\d'e;f?g*h,i=j\"k`l m and a long tail";
    EXPECT_EQ(path.MoveLayerName(), "Id-12_a_b_c_d_e_f_g_h_i_j_k_l_m");
}

class MoveGeneration : public ::testing::Test
{
protected:
    Moves Generate(CToolpath& path, double stockTop = 20, double zRef = 0)
    {
        path.ComputeStage1(&list, true);
        path.ComputeStage2(&list, true);
        path.ComputeStage3(&list, true);
        path.GenerateMoves(&list, &moves, stockTop, zRef, 0, true, true);
        return DescribeMoves(moves);
    }

    // A 60 x 40 rectangle region and its profile, with two bridges 4 long
    // and 3 high at the middles of the long sides.
    struct BridgedProfile {
        CElement* region;
        CToolpath path;
    };
    BridgedProfile BridgedRectangle()
    {
        CElement* outline = AddMachinedPolyline(list, {{0, 0}, {60, 0}, {60, 40}, {0, 40}}, true);
        CElement* region = list.AddNew();
        EXPECT_TRUE(region->MakeRegion(outline, true, false, nullptr));
        region->GetAttachment(true);
        BridgedProfile profile{region, MakeMoveToolpath(TOOLPATH_PROFILE, {uint32_t(region->GetId())})};
        profile.path.ComputeStage1(&list, true);
        EXPECT_TRUE(region->AddBridgeAt(CPointListPoint(30, 0, 1), 4, 3));
        EXPECT_TRUE(region->AddBridgeAt(CPointListPoint(30, 40, 1), 4, 3));
        return profile;
    }

    // The length and the number of the cutting moves at each level (Z).
    struct LevelCuts {
        std::map<double, double> length;
        std::map<double, int> count;
    };
    LevelCuts CutsByLevel()
    {
        LevelCuts cuts;
        for (CElement* m : moves) {
            double z0, z1;
            uint8_t rapid, home;
            EXPECT_TRUE(m->GetAttachmentZ(&z0, &z1, &rapid, &home));
            if (!rapid && m->GetKind() != ELEM_POINT) {
                cuts.length[z0] += m->GetLength();
                ++cuts.count[z0];
            }
        }
        return cuts;
    }

    CDDKCurves list;
    CDDKCurves moves;
};

TEST_F(MoveGeneration, ClosedAndOpenPieces)
{
    const Moves closed = {"Z30>30 r h", "Z30>25 r",     "XY(10,10)",  "Z25>20 r", "Z20>18",
                          "CUT@18",     "Z18>16",       "CUT@16",     "Z16>14*",  "CUT@14*",
                          "Z14>25 r*",  "XY(-5,-5) h*", "Z25>30 r h*"};
    CElement* rect = AddMachinedPolyline(list, kRect, true);
    CToolpath path = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(rect->GetId())});
    EXPECT_EQ(Generate(path), closed);

    // An open piece retracts and comes back to its start before every pass.
    const Moves open = {"Z30>30 r h", "Z30>25 r",  "XY(0,0)",      "Z25>20 r",   "Z20>17",
                        "CUT@17",     "Z17>25 r",  "XY(0,0)*",     "Z25>20 r*",  "Z20>14*",
                        "CUT@14*",    "Z14>25 r*", "XY(-5,-5) h*", "Z25>30 r h*"};
    list.RemoveAll();
    moves.RemoveAll();
    CElement* line = AddMachinedPolyline(list, {{0, 0}, {30, 0}}, false);
    path = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(line->GetId())});
    path.m_tool.m_dStepDown = 3;
    EXPECT_EQ(Generate(path), open);
}

TEST_F(MoveGeneration, ZReferenceAtTheStockTop)
{
    // Z origin on the top face: every stored Z is 20 lower, safe and home
    // levels are machine values.
    CElement* rect = AddMachinedPolyline(list, kRect, true);
    CToolpath path = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(rect->GetId())});
    path.m_dSafeZ = 5;
    path.m_dHomeZ = 10;
    path.m_tool.m_dStepDown = 6;
    // The final-surface flag holds from the start of the last pass.
    const Moves expected = {"Z10>10 r h", "Z10>5 r*", "XY(10,10)*",   "Z5>0 r*",   "Z0>-6*",
                            "CUT@-6*",    "Z-6>5 r*", "XY(-5,-5) h*", "Z5>10 r h*"};
    EXPECT_EQ(Generate(path, 20, 20), expected);
}

TEST_F(MoveGeneration, DrillingAndPecking)
{
    CElement* rect = AddMachinedPolyline(list, kRect, true);
    CToolpath path = MakeMoveToolpath(TOOLPATH_DRILLING, {uint32_t(rect->GetId())});
    const Moves plain = {"Z30>30 r h", "Z30>25 r",  "XY(30,20)",    "Z25>22 r",
                         "Z22>14*",    "Z14>25 r*", "XY(-5,-5) h*", "Z25>30 r h*"};
    EXPECT_EQ(Generate(path), plain);

    // Pecks go back to the approach level, not to the safe one.
    moves.RemoveAll();
    path.m_bDrillPeck = 1;
    const Moves pecks = {"Z30>30 r h", "Z30>25 r", "XY(30,20)", "Z25>22 r",  "Z22>18",       "Z18>22 r",
                         "Z22>16",     "Z16>22 r", "Z22>14*",   "Z14>25 r*", "XY(-5,-5) h*", "Z25>30 r h*"};
    EXPECT_EQ(Generate(path), pecks);
}

TEST_F(MoveGeneration, LaterToolpathsStartWhereTheListEnds)
{
    CElement* rect = AddMachinedPolyline(list, kRect, true);
    CToolpath first = MakeMoveToolpath(TOOLPATH_DRILLING, {uint32_t(rect->GetId())});
    Generate(first);
    const size_t before = moves.size();
    CToolpath second = MakeMoveToolpath(TOOLPATH_DRILLING, {uint32_t(rect->GetId())});
    second.m_nId = 2;
    second.m_dHomeX = 100;
    second.ComputeStage1(&list, true);
    second.GenerateMoves(&list, &moves, 20, 0, 1, true, true);
    const Moves head = DescribeMoves(moves, before);
    ASSERT_GE(head.size(), 3u);
    // From the first one's home (30) to the safe level, then to this home.
    EXPECT_EQ(head[0], "Z30>25 r");
    EXPECT_EQ(head[1], "XY(100,-5) h");
    EXPECT_EQ(head[2], "Z25>30 r h");
}

// A profile with two bridges: every pass down to the bridge top cuts the
// whole contour, the first pass below it leaves flat tabs at the bridge top
// and cuts the gaps, later passes cut the gaps only.
TEST_F(MoveGeneration, BridgesAsFlatToppedTabs)
{
    auto [region, path] = BridgedRectangle();
    ASSERT_FALSE(HasFailure());

    for (double height : {3.0, 0.0}) {
        SCOPED_TRACE(height);
        moves.RemoveAll();
        region->GetAttachment()->bridges.m_dHeight = height;
        Generate(path);
        auto [cutLength, cutCount] = CutsByLevel();
        ASSERT_FALSE(cutLength.empty());
        EXPECT_GE(cutLength.begin()->first, 14 - 1e-9);
        // The tool centre runs 3 mm outside the 60 x 40 rectangle, round
        // at the corners.
        const double contour = 2 * (60 + 40) + 2 * M_PI * 3;
        EXPECT_NEAR(cutLength[18], contour, 0.5);
        EXPECT_EQ(cutCount[18], 1);
        if (height == 0) {
            EXPECT_NEAR(cutLength[16], contour, 0.5);
            EXPECT_NEAR(cutLength[14], contour, 0.5);
            continue;
        }
        // Flat tab tops and the gaps together cover the whole contour; the
        // stretch from the start to the first gap overlaps the last gap, no more.
        EXPECT_GE(cutLength[17] + cutLength[16], contour - 0.01);
        EXPECT_LT(cutLength[17] + cutLength[16], 1.3 * contour);
        EXPECT_GT(cutLength[17], 2 * 4);
        EXPECT_NEAR(cutLength[14], cutLength[16], 0.01);
        EXPECT_EQ(cutCount[14], 2);
    }
}

// Whatever the start depth and passes, a rapid goes below the stock top
// only where the toolpath has already gone down at feed, at that very
// place, at least as deep: the first pass of gaps alone goes down from the
// stock top at feed, and only the passes after it drop into the gaps at
// rapid feed.
TEST_F(MoveGeneration, BridgeGapsAreEnteredAtRapidFeedOnlyOnceCut)
{
    auto [region, path] = BridgedRectangle();
    ASSERT_FALSE(HasFailure());
    // Stock top 20, final level 14, bridge top 17.
    const struct {
        const char* name;
        double startDepth, stepDown;
        int rapidsIntoGaps;
    } cases[] = {{"start above the bridge top, two passes", 2, 2, 2},
                 {"start at the bridge top, two passes", 3, 2, 2},
                 {"start below the bridge top, one pass", 4, 2, 0},
                 // A post may write the whole piece's arcs as chords.
                 {"a pass on the bridge top, two below it", 0, 1.5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        moves.RemoveAll();
        path.m_dStartDepth = c.startDepth;
        path.m_tool.m_dStepDown = c.stepDown;
        Generate(path);
        std::vector<std::array<double, 3>> plunges;
        int rapidsIntoGaps = 0;
        for (CElement* m : moves) {
            double z0, z1, x, y;
            uint8_t rapid, home;
            if (m->GetKind() != ELEM_POINT || !m->GetAttachmentZ(&z0, &z1, &rapid, &home) ||
                !MoveEndPoint(*m, 0, &x, &y))
                continue;
            if (!rapid) {
                plunges.push_back({x, y, z1});
                continue;
            }
            // Up out of a gap, or down to the stock top at most.
            if (z1 >= z0 || z1 >= 20 - 1e-9)
                continue;
            ++rapidsIntoGaps;
            EXPECT_NEAR(z1, 17, 1e-9);
            const bool cut = std::any_of(plunges.begin(), plunges.end(), [&](const auto& p) {
                return std::hypot(p[0] - x, p[1] - y) < 1e-6 && p[2] <= z1;
            });
            EXPECT_TRUE(cut) << "rapid to " << z1 << " at (" << x << ", " << y << ") where nothing was cut";
        }
        EXPECT_EQ(rapidsIntoGaps, c.rapidsIntoGaps);
        // Each pass still ends on its level: the gaps reach the final level.
        EXPECT_NEAR(CutsByLevel().length.begin()->first, 14, 1e-9);
    }
}

TEST_F(MoveGeneration, ManyBridgesOnADensePath)
{
    // A polygon of 40,000 edges zig-zagging round a circle of radius 50,
    // profiled with a 0.2 mm tool, 800 bridges 0.05 long evenly round it:
    // a short gap between each two.
    constexpr int edges = 40000, bridges = 800;
    CElement outline;
    outline.MakePolyline(49.95, 0);
    for (int k = 1; k <= edges; ++k) {
        const double r = k % 2 ? 50.05 : 49.95;
        outline.AddVertex(r * std::cos(2 * M_PI * k / edges), r * std::sin(2 * M_PI * k / edges));
    }
    CElement* region = list.AddNew();
    ASSERT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
    CElementAttachment* attachment = region->GetAttachment(true);
    CToolpath path = MakeMoveToolpath(TOOLPATH_PROFILE, {uint32_t(region->GetId())});
    path.m_tool.m_dDiameter = 0.2;
    path.ComputeStage1(&list, true);
    for (int i = 0; i < bridges; ++i) {
        const double a = 2 * M_PI * (i + 0.5) / bridges;
        attachment->bridges.AddNew(CPointListPoint(50.1 * std::cos(a), 50.1 * std::sin(a), 1), 0.05, 3, -1);
    }
    path.ComputeStage2(&list, true);
    ASSERT_EQ(attachment->GetItems(2)->GetCount(), bridges);
    const std::clock_t started = std::clock();
    ASSERT_EQ(path.GenerateMoves(&list, &moves, 20, 0, 0, true, true), 1);
    // A loose backstop, the bridge benchmarks measure it: 0.03 s in a
    // release build, twenty times that under the sanitizers.
    EXPECT_LT(double(std::clock() - started) / CLOCKS_PER_SEC, 5.0);
    // The gaps alone at the final level; at the first level below the tab
    // tops the gaps and the stretches over the bridges go all round.
    auto [cutLength, cutCount] = CutsByLevel();
    const double round = attachment->GetItems(1)->GetAt(0)->GetLength();
    EXPECT_EQ(cutCount[14], bridges);
    EXPECT_NEAR(cutLength[14], round - bridges * (0.05 + 0.2), 0.01);
    EXPECT_GT(cutLength[17] + cutLength[16], round - 0.01);
    EXPECT_LT(cutLength[17] + cutLength[16], round + 2 * M_PI * 50.1 / bridges);
}

TEST_F(MoveGeneration, MovesMoreThanCanBeMadeAreRefused)
{
    // An open path of 4,000 edges followed in as many passes as the moves
    // may repeat it, a little fewer, and twice as many.
    std::vector<std::pair<double, double>> zigzag;
    for (int k = 0; k <= 4000; ++k)
        zigzag.emplace_back(0.05 * k, k % 2 ? 0.05 : 0.0);
    CElement* curve = AddMachinedPolyline(list, zigzag, false);
    CToolpath path = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(curve->GetId())});
    path.m_tool.m_dStepDown = path.m_dFinalDepth;
    path.ComputeStage1(&list, true);
    const double limit = CToolpath::kMaxMoveSize / path.MoveSize(&list);
    const struct {
        double passes;
        bool made;
    } cases[] = {{std::floor(0.9 * limit), true}, {std::ceil(2 * limit), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passes);
        MessageRecorder messages;
        path.m_tool.m_dStepDown = path.m_dFinalDepth / c.passes;
        CDDKCurves out;
        const std::clock_t started = std::clock();
        EXPECT_EQ(path.GenerateMoves(&list, &out, 20, 0, 0, true, true), c.made ? 1 : 0);
        // About 0.9 s to make in a release build, slower under the sanitizers.
        EXPECT_LT(double(std::clock() - started) / CLOCKS_PER_SEC, c.made ? 20.0 : 0.1);
        EXPECT_EQ(out.GetCount() > 0, c.made);
        ASSERT_EQ(messages.messages.size(), c.made ? 0u : 1u);
        if (!c.made) {
            EXPECT_NE(messages.messages[0].text.find("cannot be machined"), std::string::npos);
        }
    }
}

TEST_F(MoveGeneration, MovesToLevelsOrPlacesOutOfReachAreRefused)
{
    // The simulation samples every move: a stock top a file holds, or a
    // piece far from home, would take it without end.
    const struct {
        const char* name;
        double stockTop, shift;
        bool made;
    } cases[] = {{"near", 20, 0, true},
                 {"stock top 1e300", 1e300, 0, false},
                 {"stock top not a number", NAN, 0, false},
                 {"piece 1e11 from home", 20, 1e11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        CDDKCurves drawing;
        CElement* curve = AddMachinedPolyline(drawing, kRect, true);
        curve->Move(c.shift, c.shift);
        CToolpath path = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(curve->GetId())});
        path.ComputeStage1(&drawing, true);
        CDDKCurves out;
        EXPECT_EQ(path.GenerateMoves(&drawing, &out, c.stockTop, 0, 0, true, true), c.made ? 1 : 0);
        EXPECT_EQ(messages.messages.size(), c.made ? 0u : 1u);
    }
}

} // namespace
