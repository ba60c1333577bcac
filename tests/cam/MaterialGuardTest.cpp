// The rapid-move check's model of the stock: a rapid passes only where the
// whole body of its tool stands in ground the feeds before it have taken,
// within a slack of 0.01. Stock top at 0; grooves 4 deep unless said.
#include "cam/post/guard/MaterialGuard.h"
#include "cam/records/Tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kSlack = 0.01;

CTool MakeTool(int32_t type, double diameter, double angle = 0.0)
{
    CTool tool;
    tool.m_nType = type;
    tool.m_dDiameter = diameter;
    tool.m_dAngle = angle;
    return tool;
}

CMaterialGuard NewGuard()
{
    CMaterialGuard guard;
    guard.Clear(kSlack);
    guard.SetStockTop(0);
    return guard;
}

// A full circle of feeds: as one arc, or as the chords a lines-only writer
// makes within the tolerance.
void FeedCircle(CMaterialGuard& guard, double cx, double cy, double r, double z, double chordTolerance)
{
    if (chordTolerance <= 0) {
        guard.FeedArc(cx, cy, r, 0, 2 * M_PI, z);
        return;
    }
    const int pieces = int(std::ceil(2 * M_PI / (2 * std::acos(1 - chordTolerance / r))));
    for (int i = 0; i < pieces; ++i) {
        const double a0 = 2 * M_PI * i / pieces, a1 = 2 * M_PI * (i + 1) / pieces;
        guard.FeedLine(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                       cy + r * std::sin(a1), z);
    }
}

TEST(MaterialGuard, FlatToolsPassOnlyWhereTheirWholeBodyStandsInTakenGround)
{
    const struct {
        const char* name;
        double grooveDiameter, grooveDepth;
        double toolDiameter, x, y, z;
        bool clear;
    } cases[] = {
        {"the same tool down its own groove", 10, -4, 10, 50, 0, -4, true},
        {"a smaller tool down a wider groove", 10, -4, 3, 50, 3.4, -4, true},
        {"a 10 mm tool down a 3 mm groove", 3, -4, 10, 50, 0, -4, false},
        {"a tool a hair wider than its groove", 10, -4, 10.04, 50, 0, -4, false},
        {"within the slack of the wall", 10, -4, 10, 50, 0.009, -4, true},
        {"past the slack of the wall", 10, -4, 10, 50, 0.03, -4, false},
        {"1.9 mm beside the groove", 10, -4, 10, 50, 1.9, -2, false},
        {"deeper than the groove went", 10, -4, 10, 50, 0, -4.5, false},
        {"within the slack of the floor", 10, -4, 10, 50, 0, -4.009, true},
        {"above the groove's floor", 10, -4, 10, 50, 0, -1, true},
        {"past the groove's end", 10, -4, 10, 103, 0, -4, false},
        {"at the stock top, uncut", 10, -4, 10, 50, 30, 0, true},
        {"just under the top, uncut", 10, -4, 10, 50, 30, -0.02, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMaterialGuard guard = NewGuard();
        guard.SetBody(CCutterBody::Flat(c.grooveDiameter / 2));
        guard.FeedDown(0, 0, c.grooveDepth);
        guard.FeedLine(0, 0, 100, 0, c.grooveDepth);
        guard.SetBody(CCutterBody::Flat(c.toolDiameter / 2));
        EXPECT_EQ(guard.RapidDown(c.x, c.y, c.z), c.clear);
        EXPECT_EQ(guard.HasFault(), !c.clear);
    }
}

// A refused rapid names a place of the tool on its way where it meets
// material, and its level; the first fault stays when more follow.
TEST(MaterialGuard, TheFirstFaultIsKeptWithTheToolsPlace)
{
    CMaterialGuard guard = NewGuard();
    guard.SetBody(CCutterBody::Flat(5));
    guard.FeedLine(0, 0, 100, 0, -4);
    EXPECT_TRUE(guard.RapidLine(10, 0, 90, 0, -4));
    EXPECT_FALSE(guard.RapidLine(90, 0, 90, 40, -3));
    EXPECT_FALSE(guard.RapidDown(200, 200, -1));
    ASSERT_TRUE(guard.HasFault());
    EXPECT_NEAR(guard.GetFault().x, 90, 1e-9);
    EXPECT_GT(guard.GetFault().y, 0);
    EXPECT_LE(guard.GetFault().y, 40);
    EXPECT_EQ(guard.GetFault().z, -3);
}

// Ground taken by many feeds together: a pocket cleared in rows is open to
// a tool anywhere inside it, but not where its rows leave a ridge.
TEST(MaterialGuard, RowsOfAPocketTakeTheGroundBetweenThemUnlessTheyLeaveARidge)
{
    for (const double stepOver : {4.0, 8.0, 10.2}) {
        SCOPED_TRACE("step-over " + std::to_string(stepOver));
        CMaterialGuard guard = NewGuard();
        guard.SetBody(CCutterBody::Flat(5));
        for (double y = 0; y <= 60; y += stepOver)
            guard.FeedLine(0, y, 60, y, -3);
        const bool rowsMeet = stepOver < 10;
        EXPECT_EQ(guard.RapidDown(30, 31, -3), rowsMeet);
        EXPECT_EQ(guard.RapidLine(10, 29, 50, 29, -3), rowsMeet);
    }
}

// An arc takes what its tool sweeps round it; the chords a lines-only
// writer makes in its place take less, and a rapid onto the circle between
// two chord ends meets the wall the chord left.
TEST(MaterialGuard, ArcsTakeTheirSweepAndChordsOnlyTheirs)
{
    const struct {
        const char* name;
        double chordTolerance;
        bool clearOnCircle;
    } cases[] = {
        {"as an arc", 0, true}, {"as chords within 0.005", 0.005, true}, {"as chords within 1", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMaterialGuard guard = NewGuard();
        guard.SetBody(CCutterBody::Flat(3));
        FeedCircle(guard, 0, 0, 30, -4, c.chordTolerance);
        // Between the first two chord ends, off every vertex.
        const double a = c.chordTolerance > 0 ? std::acos(1 - c.chordTolerance / 30) : 0.3;
        EXPECT_EQ(guard.RapidDown(30 * std::cos(a), 30 * std::sin(a), -4), c.clearOnCircle);
        CMaterialGuard centre = NewGuard();
        centre.SetBody(CCutterBody::Flat(3));
        FeedCircle(centre, 0, 0, 30, -4, c.chordTolerance);
        EXPECT_FALSE(centre.RapidDown(0, 0, -4));
    }
}

// Shaped tools: a ball or a V takes less than its diameter at its tip and
// fills less at its tip, so that each may go down its own groove above its
// floor, while a flat tool of the same diameter may not.
TEST(MaterialGuard, ShapedToolsTakeAndFillWhatTheirOutlineDoes)
{
    const CTool ball = MakeTool(TOOL_BALL_NOSE, 6);
    const CTool vbit = MakeTool(TOOL_V_BIT, 6, 90);
    const CTool flat = MakeTool(TOOL_SLOT_DRILL, 6);
    const struct {
        const char* name;
        const CTool& groove;
        const CTool& rapid;
        double z;
        bool clear;
    } cases[] = {
        {"a ball down its groove, 1 above the floor", ball, ball, -3, true},
        {"a ball down its groove to the floor", ball, ball, -4, true},
        {"a flat tool into a ball's groove", ball, flat, -3, false},
        {"a V down its groove, 1 above the floor", vbit, vbit, -3, true},
        {"a flat tool into a V's groove", vbit, flat, -2, false},
        {"a ball into a flat groove", flat, ball, -4, true},
        {"a ball below a flat groove's floor", flat, ball, -4.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMaterialGuard guard = NewGuard();
        guard.SetTool(c.groove, false);
        guard.FeedDown(0, 0, -4);
        guard.FeedLine(0, 0, 100, 0, -4);
        guard.SetTool(c.rapid, false);
        EXPECT_EQ(guard.RapidDown(50, 0, c.z), c.clear);
    }
}

// Moves as the machine runs them: an arc whose ends are one is a whole
// circle, ends a hair apart a tiny arc; a sloping feed takes no more than
// at its higher end, and its end point; a sloping rapid is judged at its
// lower end along its whole way. Tools 6 mm wide.
TEST(MaterialGuard, MovesAreTakenAsTheMachineRunsThem)
{
    const struct {
        const char* name;
        void (*cut)(CMaterialGuard&);
        double x0, y0, z0, x1, y1, z1;
        bool clear;
    } cases[] = {
        {"a whole circle, down opposite its ends",
         [](CMaterialGuard& g) { g.FeedArcMove(0, 0, 20, 0, -3, 20, 0, -3, false); }, -20, 0, 5, -20, 0, -3,
         true},
        {"ends a hair apart the way it turns, down opposite them",
         [](CMaterialGuard& g) { g.FeedArcMove(0, 0, 20, 0, -3, 20, 0.001, -3, false); }, -20, 0, 5, -20, 0,
         -3, false},
        {"ends at two radii, down at the end",
         [](CMaterialGuard& g) { g.FeedArcMove(0, 0, 20, 0, -3, 0, 20.03, -3, false); }, 0, 20.03, 5, 0,
         20.03, -3, true},
        {"a sloping feed, down to its higher end halfway",
         [](CMaterialGuard& g) { g.FeedMove(0, 0, -1, 30, 0, -3); }, 15, 0, 5, 15, 0, -1, true},
        {"a sloping feed, down below its higher end halfway",
         [](CMaterialGuard& g) { g.FeedMove(0, 0, -1, 30, 0, -3); }, 15, 0, 5, 15, 0, -2, false},
        {"a sloping feed, down at its lower end", [](CMaterialGuard& g) { g.FeedMove(0, 0, -1, 30, 0, -3); },
         30, 0, 5, 30, 0, -3, true},
        {"a rapid rising out of a groove over uncut ground",
         [](CMaterialGuard& g) { g.FeedMove(0, 0, -2, 10, 0, -2); }, 0, 0, -2, 20, 0, 0, false},
        {"a rapid rising along its groove", [](CMaterialGuard& g) { g.FeedMove(0, 0, -2, 30, 0, -2); }, 0, 0,
         -2, 20, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMaterialGuard guard = NewGuard();
        guard.SetBody(CCutterBody::Flat(3));
        c.cut(guard);
        EXPECT_EQ(guard.RapidMove(c.x0, c.y0, c.z0, c.x1, c.y1, c.z1), c.clear);
    }
}

// Memory stays bounded without forgetting ground already cut: past the
// budget the older feeds are summed up. A pocket cleared in rings of
// chords (as a lines-only post writes them) and a profile in passes over
// one way still let rapids down into them, and not beside them.
TEST(MaterialGuard, FeedsPastTheBudgetAreSummedUpNotForgotten)
{
    constexpr size_t kBudget = 256;
    CMaterialGuard guard = NewGuard();
    guard.SetFeedBudget(kBudget);
    guard.SetBody(CCutterBody::Flat(1));
    // Rings 1 apart round (0, 0) out to radius 20, each of chords within 0.01.
    for (double r = 1; r <= 20; r += 1)
        FeedCircle(guard, 0, 0, r, -2, 0.01);
    // A square profile in ten passes down to -5, well away.
    for (int pass = 1; pass <= 10; ++pass)
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < 25; ++k) {
                const double t0 = k / 25.0, t1 = (k + 1) / 25.0;
                const double corners[5][2] = {{100, 0}, {150, 0}, {150, 50}, {100, 50}, {100, 0}};
                const auto& a = corners[side];
                const auto& b = corners[side + 1];
                guard.FeedLine(a[0] + t0 * (b[0] - a[0]), a[1] + t0 * (b[1] - a[1]),
                               a[0] + t1 * (b[0] - a[0]), a[1] + t1 * (b[1] - a[1]), -0.5 * pass);
            }
    EXPECT_LE(guard.FeedCount(), kBudget);
    const struct {
        const char* name;
        double x0, y0, x1, y1, z;
        bool clear;
    } rapids[] = {
        {"down into the pocket", 3.3, -7.1, 3.3, -7.1, -2, true},
        {"across the pocket", -18, 2, 17, -3, -2, true},
        {"down the profile's groove", 125, 0, 125, 0, -5, true},
        {"along the profile's groove", 150, 5, 150, 45, -5, true},
        {"below the pocket's floor", 0, 5, 0, 5, -2.5, false},
        {"out through the pocket's wall", 0, 0, 0, 21, -2, false},
        {"beside the profile's groove", 125, 1.5, 125, 1.5, -5, false},
    };
    for (const auto& c : rapids) {
        SCOPED_TRACE(c.name);
        CMaterialGuard copy = guard;
        EXPECT_EQ(copy.RapidLine(c.x0, c.y0, c.x1, c.y1, c.z), c.clear);
    }
}

// Values that are not numbers take nothing and pass nothing.
TEST(MaterialGuard, ValuesThatAreNotNumbersNeverClear)
{
    const double nan = std::nan("");
    CMaterialGuard guard = NewGuard();
    guard.SetBody(CCutterBody::Flat(2));
    guard.FeedLine(0, 0, nan, 0, -3);
    guard.FeedArc(0, 0, INFINITY, 0, 1, -3);
    EXPECT_EQ(guard.FeedCount(), 0u);
    EXPECT_FALSE(guard.RapidDown(nan, 0, -1));
    EXPECT_TRUE(guard.HasFault());
}

} // namespace
