/*
 * Tests the steps that clean up a loop: joining the near ends of neighbouring edges, merging short
 * edges into their neighbours, finding degenerate edges and closing the gaps of a whole loop. The
 * kernel calls change curves and edge lists in place, so the tests note the old geometry first and
 * fetch the edges again afterwards. An edge's direction decides which end of its curve counts as
 * its start. The last test compares the combined survey with the separate checks it stands for.
 */
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/regions/GkCleanup.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gk_loop_cleanup_test {

using namespace geomkit;

namespace {

double Dist(GkPoint a, GkPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The start in the direction the loop runs, which is the curve's end when the edge's direction is
// -1. NAN makes the comparisons fail if the call leaves the point unset.
GkPoint EdgeStart(const GkEdge* e)
{
    GkPoint p{NAN, NAN};
    gk_edge_start_point(e, &p);
    return p;
}

GkPoint EdgeEnd(const GkEdge* e)
{
    GkPoint p{NAN, NAN};
    gk_edge_end_point(e, &p);
    return p;
}

TEST(GkCleanup, SquareWithGapsEndsWithCoincidentCornersAtTheCrossings)
{
    GkToleranceScope tolerances;
    const double d = 0.1;
    // The ends at a corner, such as (10 - g, 0) and (10, g), lie g·√2 = 0.05 apart, which is half
    // of d and so within reach.
    const double g = 0.5 * d / std::sqrt(2.0); // each corner misses by 0.5·d
    // The sides of the 10 × 10 square, each pulled back from its corners
    // and its direction mixed.
    GkLoopPtr loop(LoopOf({Line({g, 0}, {10 - g, 0}), Line({10, 10 - g}, {10, g}),
                           Line({10 - g, 10}, {g, 10}), Line({0, 10 - g}, {0, g})}));
    std::vector<GkEdge*> e = Edges(loop.get());
    // This side was drawn from the top down; with direction -1 the loop runs up it and the four
    // edges follow each other counter-clockwise.
    e[1]->direction = -1;
    const double gap = gk_loop_close_gaps(loop.get(), d);
    // The returned gap is the one measured before closing, 0.05 here.
    EXPECT_NEAR(gap, std::hypot(g, g), 1e-12);
    const GkPoint corners[4] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // Fetched again because closing the gaps may change the edge list.
    e = Edges(loop.get());
    ASSERT_EQ(e.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const GkPoint end = EdgeEnd(e[i]);
        const GkPoint next = EdgeStart(e[(i + 1) % 4]);
        // Compared exactly: both edges must hold the very same corner, not merely one within
        // rounding.
        EXPECT_EQ(end.x, next.x) << i;
        EXPECT_EQ(end.y, next.y) << i;
        EXPECT_NEAR(Dist(end, corners[i]), 0, 1e-12) << i;
    }
    EXPECT_TRUE(loop->flags & GK_LOOP_GAPS_CLOSED);
    // The second call does nothing.
    gk_edge_set_curve(e[0], Line({g, 0}, {10 - g, 0}));
    EXPECT_EQ(gk_loop_close_gaps(loop.get(), d), 0.0);
    EXPECT_DOUBLE_EQ(EdgeEnd(e[0]).x, 10 - g);
}

TEST(GkCleanup, MergingAndDroppingEdges)
{
    GkToleranceScope tolerances;
    const double d = 0.1;
    // A 0.5·d line between two collinear lines joins its predecessor, which then reaches the successor.
    GkLoopPtr chain(LoopOf({Line({0, 0}, {5, 0}), Line({5, 0}, {5.05, 0}), Line({5.05, 0}, {9, 0})}));
    // The middle line is 0.05 long, below d, so the first line grows to x = 5.05. The last line
    // stays separate, since it and the grown one are both long.
    gk_edges_merge_pass(chain->edges, d);
    std::vector<GkEdge*> e = Edges(chain.get());
    ASSERT_EQ(e.size(), 2u);
    EXPECT_DOUBLE_EQ(EdgeEnd(e[0]).x, 5.05);
    EXPECT_EQ(EdgeEnd(e[0]).x, EdgeStart(e[1]).x);

    // Two long collinear lines that touch stay apart.
    GkLoopPtr pair(LoopOf({Line({0, 0}, {5, 0}), Line({5, 0}, {9, 0})}));
    EXPECT_FALSE(gk_edges_mergeable(Edges(pair.get())[0], Edges(pair.get())[1], d));
    // A short line turning by more than 0.01° stays.
    GkLoopPtr bend(LoopOf({Line({0, 0}, {5, 0}), Line({5, 0}, {5.05, 0.001})}));
    // The second line rises 0.001 over 0.05, about 1.1°, so being short is not enough to merge it.
    EXPECT_FALSE(gk_edges_mergeable(Edges(bend.get())[0], Edges(bend.get())[1], d));
    // Different flags stay apart.
    GkLoopPtr flagged(LoopOf({Line({0, 0}, {5, 0}), Line({5, 0}, {5.05, 0})}));
    Edges(flagged.get())[1]->flags = 1;
    EXPECT_FALSE(gk_edges_mergeable(Edges(flagged.get())[0], Edges(flagged.get())[1], d));

    // A short arc continuing a long arc of the same circle (one of them run backwards).
    const GkPoint c{0, 0};
    GkCurve* big = gk_arc_new(&c, 5, 0, 1.5, 1);
    GkPoint big_end;
    gk_curve_end_point(big, &big_end);
    // Built only to read the point at angle 1.51, which the merged arc has to reach; it is freed
    // before the reversed arc takes its place.
    GkCurve* small = gk_arc_new(&c, 5, 1.5, 0.01, 1);
    GkPoint small_end;
    gk_curve_end_point(small, &small_end);
    gk_curve_free(small);
    small = gk_arc_new(&c, 5, 1.51, 0.01, -1); // from 1.51 back to 1.5
    GkLoopPtr arcs(LoopOf({big, small}));
    // The curve runs from 1.51 back to 1.5, so crossing it backwards continues the long arc from
    // 1.5 to 1.51.
    Edges(arcs.get())[1]->direction = -1;
    gk_edges_merge_pass(arcs->edges, d);
    e = Edges(arcs.get());
    // The short arc is 5 · 0.01 = 0.05 long, below d. The one edge left keeps the long arc's
    // direction and covers the angles from 0 to 1.51.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]->direction, 1);
    EXPECT_NEAR(Dist(EdgeStart(e[0]), {5, 0}), 0, 1e-9);
    EXPECT_NEAR(Dist(EdgeEnd(e[0]), small_end), 0, 1e-9);
    EXPECT_NEAR(gk_curve_length(e[0]->curve), 5 * 1.51, 1e-9);
}

TEST(GkCleanup, DegenerateArcsAreDroppedOrStraightenedWhateverTheirSense)
{
    GkToleranceScope tolerances; // δ = 0.01
    const double d = 0.05;
    struct Case {
        std::string name;
        double chord;
        double bulge;
        bool degenerate;
        bool straightened;
    };
    // Sagitta ≈ chord·bulge/2: below δ/2 dropped, up to δ straightened, beyond kept.
    const std::vector<Case> cases = {
        {"tiny sagitta", 0.04, 0.1, true, false},           {"small sagitta", 0.04, 0.4, false, true},
        {"large sagitta", 0.04, 0.9, false, false},         {"long chord", 0.2, 0.01, false, false},
        {"nearly a full circle", 0.04, 20.0, false, false},
    };
    for (const Case& c : cases) {
        // Both signs of the bulge are tried, so a limit compared with the signed value would show
        // up in the clockwise runs.
        for (double sense : {1.0, -1.0}) {
            SCOPED_TRACE(c.name + (sense > 0 ? " ccw" : " cw"));
            GkLoopPtr loop(LoopOf({Bulge({1, 1}, {1 + c.chord, 1}, sense * c.bulge)}));
            GkEdge* edge = Edges(loop.get())[0];
            // Not a pure query: for the small sagitta it returns false but sets the arc's bulge to
            // 0. The bulge may therefore only be read after this call.
            EXPECT_EQ(gk_edge_is_degenerate(edge, d), c.degenerate);
            const double bulge = static_cast<const GkArcData*>(edge->curve->data)->bulge;
            EXPECT_EQ(bulge == 0.0, c.straightened);
            // Straightening keeps the ends, so the neighbours still meet the edge.
            EXPECT_DOUBLE_EQ(EdgeEnd(edge).x, 1 + c.chord);
        }
    }
    // Lines by their length; other types are never degenerate.
    GkLoopPtr line(LoopOf({Line({0, 0}, {0.05, 0})}));
    // A line exactly as long as d already counts as degenerate.
    EXPECT_TRUE(gk_edge_is_degenerate(Edges(line.get())[0], d));
    const GkPoint centre{0, 0};
    // Far smaller than d, and still not degenerate, because its type is neither line nor arc.
    GkLoopPtr conic(LoopOf({gk_conic_new(&centre, 0.01, 0.01, 0)}));
    EXPECT_FALSE(gk_edge_is_degenerate(Edges(conic.get())[0], d));
}

TEST(GkCleanup, OneClosedCurveIsLeftAlone)
{
    GkToleranceScope tolerances;
    const GkPoint c{2, 3};
    GkLoopPtr loop(LoopOf({gk_circle_new(&c, 4)}));
    // A copy of the arc data, since the call could change the curve in place.
    const GkArcData before = *static_cast<const GkArcData*>(Edges(loop.get())[0]->curve->data);
    EXPECT_EQ(gk_loop_close_gaps(loop.get(), 0.1), 0.0);
    const GkArcData after = *static_cast<const GkArcData*>(Edges(loop.get())[0]->curve->data);
    EXPECT_EQ(after.p0.x, before.p0.x);
    EXPECT_EQ(after.bulge, before.bulge);
    // The range must still reach the full circle's end parameter; trimming the curve against
    // itself would shorten it.
    EXPECT_EQ(Edges(loop.get())[0]->curve->end.t, 2.0);
}

// Joins of every supported pair: the near ends become one point, the far
// ends stay, and an arc keeps its tangent at its far end.
struct JoinCase {
    std::string name;
    // A function rather than a curve, because joining changes its curves and the test needs an
    // untouched one to compare with.
    GkCurve* (*first)();
    int32_t dir1;
    GkCurve* (*second)();
    int32_t dir2;
    GkPoint expected; // NAN: only coincidence is checked
};

GkPoint FarEnd(const GkCurve* c, int32_t dir, bool first)
{
    GkPoint p;
    // The far end is the one away from the joint. The first curve run forwards has it at its
    // start; reversing the curve or taking the second one swaps that, and doing both swaps it
    // back.
    const bool at_start = first == (dir > 0);
    if (at_start)
        gk_curve_start_point(c, &p);
    else
        gk_curve_end_point(c, &p);
    return p;
}

GkPoint FarTangent(const GkCurve* c, int32_t dir, bool first)
{
    GkPoint t;
    const bool at_start = first == (dir > 0);
    if (at_start)
        gk_curve_start_tangent(c, &t);
    else
        gk_curve_end_tangent(c, &t);
    // Unit length makes the dot product of two tangents 1 exactly when they point the same way.
    // The direction of travel is not applied, as a curve is only compared with itself.
    const double n = std::hypot(t.x, t.y);
    return GkPoint{t.x / n, t.y / n};
}

GkPoint NearEnd(const GkCurve* c, int32_t dir, bool first)
{
    GkPoint p;
    // The opposite choice to FarEnd: the end that lies at the joint.
    const bool at_end = first == (dir > 0);
    if (at_end)
        gk_curve_end_point(c, &p);
    else
        gk_curve_start_point(c, &p);
    return p;
}

TEST(GkCleanup, JoiningEveryPairOfLinesAndArcs)
{
    GkToleranceScope tolerances;
    const double nan = NAN;
    const std::vector<JoinCase> cases = {
        {"lines crossing",
         [] {
             return Line({0, 0}, {4.98, 0});
         },
         1,
         [] {
             // The lines' carriers y = 0 and x = 5 cross at (5, 0), so the first line grows by
             // 0.02 and the second by 0.03.
             return Line({5, 0.03}, {5, 4});
         },
         1,
         {5, 0}},
        {"lines backwards",
         [] {
             return Line({4.98, 0}, {0, 0});
         },
         -1,
         [] {
             // The same geometry as the case before with both curves stored backwards, so the near
             // ends are now the curves' starts.
             return Line({5, 4}, {5, 0.03});
         },
         -1,
         {5, 0}},
        {"collinear lines turning back",
         [] {
             return Line({0, 0}, {5, 0});
         },
         1,
         [] {
             // Both lines lie on y = 0 and have no single crossing; as the second runs back over
             // the first, they meet in the middle of 5 and 5.02.
             return Line({5.02, 0}, {1, 0});
         },
         1,
         {5.01, 0}},
        {"collinear lines in line",
         [] {
             return Line({0, 0}, {4, 0});
         },
         1,
         [] {
             // The gap of 0.02 is shared in proportion to the lengths 4 and 1.98, so the longer
             // line takes the larger part and the joint falls at about x = 4.0134.
             return Line({4.02, 0}, {6, 0});
         },
         1,
         {4 + 0.02 * 4 / 5.98, 0}},
        {"line into an arc crossing it",
         [] {
             return Line({-5, 0.02}, {-0.01, 0.02});
         },
         1,
         [] {
             // A bulge is the tangent of a quarter of the swept angle, so tan(π/8) gives 90° and
             // the minus sign turns it clockwise. This arc leaves (0, 0) straight up around (2,
             // 0), so the level line meets it squarely.
             return Bulge({0, 0}, {2, 2}, -std::tan(3.14159265358979 / 8));
         },
         1,
         {nan, nan}},
        {"line tangent into an arc",
         [] {
             return Line({-5, 0}, {-0.01, 0});
         },
         1,
         [] {
             // This arc starts level, and its circle's lowest point is 0.005 above the line, so
             // the two do not cross. The joint stays on the line, halfway between x = -0.01 and x
             // = 0.
             return Bulge({0, 0.005}, {2, 2.005}, std::tan(3.14159265358979 / 8));
         },
         1,
         {-0.005, 0}},
        {"arc into a line",
         [] {
             return Bulge({2, 2}, {0, 0}, std::tan(3.14159265358979 / 8));
         },
         1,
         [] {
             return Line({0.01, -0.01}, {5, 0});
         },
         1,
         {nan, nan}},
        {"arc backwards into a line backwards",
         [] {
             return Bulge({0, 0}, {2, 2}, -std::tan(3.14159265358979 / 8));
         },
         -1,
         [] {
             return Line({-5, 0}, {-0.01, 0.01});
         },
         -1,
         {nan, nan}},
        {"arcs of crossing circles",
         [] {
             return Bulge({-2, 0}, {0, 0.01}, 0.3);
         },
         1,
         [] {
             return Bulge({0.01, 0}, {2, 1}, 0.3);
         },
         1,
         {nan, nan}},
        {"arcs of one circle with a gap",
         [] {
             const GkPoint c{0, 0};
             return gk_arc_new(&c, 3, 0, 1.0, 1);
         },
         1,
         [] {
             // The gap runs from angle 1 to 1.005; the joint lies on the common circle at the
             // middle angle 1.0025.
             const GkPoint c{0, 0};
             return gk_arc_new(&c, 3, 1.005, 1.0, 1);
         },
         1,
         {3 * std::cos(1.0025), 3 * std::sin(1.0025)}},
        // Ends that already meet stay where they are, however the curves turn there.
        {"touching lines bending by 0.03°",
         [] {
             return Line({0, 0}, {50, 0});
         },
         1,
         [] {
             return Line({50, 0}, {100, 0.026});
         },
         1,
         {50, 0}},
        {"touching tangent arcs turning the same way",
         [] {
             return Bulge({-1, 1}, {0, 0}, std::tan(kPi / 8));
         },
         1,
         [] {
             return Bulge({0, 0}, {2, 2}, std::tan(kPi / 8));
         },
         1,
         {0, 0}},
        // A gap between lines meeting at 0.002 rad: their carriers cross 2.5 away;
        // the ends meet between where they were instead.
        {"shallow lines with a gap",
         [] {
             return Line({0, 0}, {10, 0});
         },
         1,
         [] {
             // The gap of 0.005 is again split by length, here nearly in half, so the joint lies
             // near (10, 0.0025) and both lines turn slightly.
             return Line({10, 0.005}, {20, 0.025});
         },
         1,
         {10, 0.005 * 10 / (10 + std::hypot(10.0, 0.02))}},
        {"S-shaped tangent arcs",
         [] {
             return Bulge({-2, -2}, {0, 0.005}, -0.4);
         },
         1,
         [] {
             return Bulge({0, -0.005}, {2, 2}, 0.4);
         },
         1,
         {nan, nan}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        GkCurvePtr a(c.first());
        GkCurvePtr b(c.second());
        ASSERT_TRUE(a && b);
        // Far ends and tangents are read before the join, which rewrites both curves.
        const GkPoint far_a = FarEnd(a.get(), c.dir1, true);
        const GkPoint far_b = FarEnd(b.get(), c.dir2, false);
        const GkPoint tan_a = FarTangent(a.get(), c.dir1, true);
        const GkPoint tan_b = FarTangent(b.get(), c.dir2, false);
        ASSERT_TRUE(gk_curves_join_ends(a.get(), c.dir1, b.get(), c.dir2));
        const GkPoint near_a = NearEnd(a.get(), c.dir1, true);
        const GkPoint near_b = NearEnd(b.get(), c.dir2, false);
        EXPECT_NEAR(Dist(near_a, near_b), 0, 1e-12);
        const GkCurvePtr original(c.first());
        // The joint must stay near the old end; a far-off crossing of nearly parallel carriers
        // would exceed this limit.
        EXPECT_LT(Dist(near_a, NearEnd(original.get(), c.dir1, true)), 0.05);
        if (!std::isnan(c.expected.x)) {
            EXPECT_NEAR(Dist(near_a, c.expected), 0, 1e-9);
        }
        EXPECT_NEAR(Dist(FarEnd(a.get(), c.dir1, true), far_a), 0, 1e-12);
        EXPECT_NEAR(Dist(FarEnd(b.get(), c.dir2, false), far_b), 0, 1e-12);
        // Only arcs have to keep their far tangent. A line may turn about its far end to reach the
        // joint.
        if (a->type == GK_TYPE_ARC) {
            const GkPoint t = FarTangent(a.get(), c.dir1, true);
            EXPECT_NEAR(t.x * tan_a.x + t.y * tan_a.y, 1, 1e-9);
        }
        if (b->type == GK_TYPE_ARC) {
            const GkPoint t = FarTangent(b.get(), c.dir2, false);
            EXPECT_NEAR(t.x * tan_b.x + t.y * tan_b.y, 1, 1e-9);
        }
        // The bounding box has to follow the moved end, or later box tests would work with the old
        // extent.
        EXPECT_GE(a->box.max.x, near_a.x);
    }
}

TEST(GkCleanup, PairsThatCannotBeJoinedStayApart)
{
    GkToleranceScope tolerances;
    const GkPoint c{0, 0};
    GkCurvePtr conic(gk_conic_new(&c, 2, 1, 0));
    GkCurvePtr line(Line({2.01, 0}, {5, 0}));
    EXPECT_FALSE(gk_curves_join_ends(conic.get(), 1, line.get(), 1));
    // A refused join must leave the other curve as it was.
    EXPECT_DOUBLE_EQ(static_cast<const GkLineData*>(line->data)->p0.x, 2.01);
    // A circle of radius 0 is refused too, although its type is an arc.
    GkCurvePtr point(gk_circle_new(&c, 0.0));
    EXPECT_FALSE(gk_curves_join_ends(line.get(), 1, point.get(), 1));
}

// A ring of n vertices on a wavy circle; split: each chord's middle too, so
// that the halves merge back into runs.
std::vector<GkVertex> Ring(int n, bool split, double arc_bulge = 0)
{
    std::vector<GkVertex> out;
    auto at = [&](double k) {
        const double a = 2 * kPi * k / n;
        // The radius waves by 0.05 with 37 periods around the ring, so the edges bend by varying
        // amounts instead of forming a regular polygon.
        const double r = 50 + 0.05 * std::sin(37 * a);
        return GkPoint{r * std::cos(a), r * std::sin(a)};
    };
    for (int k = 0; k < n; ++k) {
        const GkPoint p = at(k);
        // Only the first vertex carries the bulge, so at most one edge of the ring is an arc.
        out.push_back(GkVertex{p.x, p.y, k == 0 ? arc_bulge : 0});
        if (split) {
            const GkPoint q = at(k + 1);
            // The middle lies on the chord, which gives 2n edges whose halves are collinear in
            // pairs.
            out.push_back(GkVertex{(p.x + q.x) / 2, (p.y + q.y) / 2, 0});
        }
    }
    return out;
}

// The walk that finds a loop clean tells what close_gaps, may_simplify_to and
// a look at the edge types would tell one after the other.
TEST(GkCleanup, SurveyOfTheGapCheckAgreesWithTheSeparateChecks)
{
    GkToleranceScope tolerances;
    const double deviation = 1e-3;
    const double tolerance = 100 * deviation;
    std::vector<GkVertex> short_edge = Ring(400, false);
    // Adds an edge of length 1e-4 after the first vertex, below the deviation of 1e-3, so this
    // ring has something to clean.
    short_edge.insert(short_edge.begin() + 1, GkVertex{short_edge[0].x + 1e-4, short_edge[0].y, 0});
    struct Case {
        const char* name;
        std::vector<GkVertex> ring;
        int64_t most;
        bool clean;
    };
    // The limits surround the edge counts: 300 and 400 against 400 edges, then 600 and 100 against
    // 800 halves that could merge to about 400.
    const Case cases[] = {
        {"no runs", Ring(400, false), 300, true},
        {"no runs, room for all", Ring(400, false), 400, true},
        {"runs of halves", Ring(400, true), 600, true},
        {"runs, too many before the sample", Ring(400, true), 100, true},
        {"an arc", Ring(400, false, 0.01), 300, true},
        {"a short edge", short_edge, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two equal loops, because both ways of closing gaps may change the loop they are given.
        GkLoop* surveyed = BulgedLoop(c.ring);
        GkLoop* plain = BulgedLoop(c.ring);
        const gk::CleanSurvey survey = gk::close_gaps_surveyed(surveyed, tolerance, deviation, c.most);
        gk::close_gaps(plain, tolerance, deviation);
        EXPECT_EQ(survey.clean, c.clean);
        // Checked for the unclean ring as well: the survey must leave as many edges as the plain
        // call.
        EXPECT_EQ(surveyed->edges->count, plain->edges->count);
        // The two other answers are compared only for a clean loop; otherwise the survey's walk
        // does not vouch for them.
        if (survey.clean) {
            // Asked after close_gaps, so it sees the loop in the state the survey describes.
            EXPECT_EQ(survey.may_simplify, gk::may_simplify_to(plain, deviation, c.most));
            bool lines = true;
            for (const GkEdge* e : Edges(plain))
                lines = lines && e->curve->type == GK_TYPE_LINE;
            EXPECT_EQ(survey.whole_lines, lines);
        }
        gk_loop_free(surveyed);
        gk_loop_free(plain);
    }
}

} // namespace

} // namespace gk_loop_cleanup_test
