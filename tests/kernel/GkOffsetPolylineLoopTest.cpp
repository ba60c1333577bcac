// Loop offsets of outlines held as one polyline edge, against the same
// outlines held as separate line and arc edges.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkOwned.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using LoopPtr = GkLoopPtr;

using LoopListPtr = GkLoopListPtr;

// One step of an outline: to `to`, straight or over a half circle bulging to
// the right of the chord (counter-clockwise when running leftwards on top).
struct Step {
    GkPoint to;
    bool half_circle;
};

// A comb lying on its back, counter-clockwise: a base 2 high, and n teeth 1
// wide and 3 high with gaps of 1 between them; with round tops the teeth end
// in half circles. The outline starts at its vertex `start` (0: the base's
// bottom left corner).
struct Outline {
    GkPoint start;
    std::vector<Step> steps;
};

Outline Comb(int n, bool round_tops, size_t start = 0)
{
    const double right = 2.0 * n - 1;
    std::vector<Step> steps = {{{right, 0}, false}};
    for (int i = n - 1; i >= 0; --i) {
        const double x = 2.0 * i;
        if (i < n - 1)
            steps.push_back({{x + 1, 2}, false});
        steps.push_back({{x + 1, 5}, false});
        steps.push_back({{x, 5}, round_tops});
        steps.push_back({{x, 2}, false});
    }
    steps.push_back({{0, 0}, false});
    Outline out{steps[(start + steps.size() - 1) % steps.size()].to, {}};
    for (size_t k = 0; k < steps.size(); ++k)
        out.steps.push_back(steps[(start + k) % steps.size()]);
    return out;
}

GkPoint HalfCircleMiddle(const GkPoint& a, const GkPoint& b)
{
    // The chord turned to its right by a quarter turn, at half its length.
    return GkPoint{(a.x + b.x) / 2 + (b.y - a.y) / 2, (a.y + b.y) / 2 - (b.x - a.x) / 2};
}

GkLoop* AsEdges(const Outline& outline)
{
    GkList* edges = gk_list_new();
    GkPoint at = outline.start;
    for (const Step& s : outline.steps) {
        const GkPoint mid = HalfCircleMiddle(at, s.to);
        GkCurve* curve = s.half_circle ? gk_arc_new_three_points(&at, &mid, &s.to) : gk_line_new(&at, &s.to);
        gk_list_append(edges, gk_edge_new(nullptr, curve, 1));
        at = s.to;
    }
    return gk_loop_new(nullptr, edges);
}

GkLoop* AsPolyline(const Outline& outline)
{
    GkPoint at = outline.start;
    GkCurve* polyline = gk_polyline_new(&at, 16);
    for (const Step& s : outline.steps) {
        const GkPoint mid = HalfCircleMiddle(at, s.to);
        polyline = s.half_circle ? gk_polyline_append_arc3(polyline, &mid, &s.to)
                                 : gk_polyline_append_point(polyline, &s.to);
        at = s.to;
    }
    GkList* edges = gk_list_new();
    gk_list_append(edges, gk_edge_new(nullptr, polyline, 1));
    return gk_loop_new(nullptr, edges);
}

// Largest distance from the starts and middles of a's edges to loop b.
double FarthestFrom(const GkLoop* a, const GkLoop* b)
{
    double farthest = 0;
    for (GkNode* node = gk_list_first(a->edges); node; node = gk_node_next(node)) {
        const GkEdge* edge = static_cast<GkEdge*>(gk_node_data(node));
        GkPoint samples[2];
        EXPECT_TRUE(gk_edge_start_point(edge, &samples[0]) && gk_edge_mid_point(edge, &samples[1]));
        for (const GkPoint& p : samples) {
            GkPoint foot;
            EXPECT_TRUE(gk_loop_nearest_point(b, &p, true, nullptr, &foot));
            farthest = std::max(farthest, gk_point_distance(&p, &foot));
        }
    }
    return farthest;
}

// How many of the loop's edges have an edge of the source loop as their root.
int EdgesFrom(const GkLoop* loop, const GkLoop* source)
{
    int n = 0;
    for (GkNode* node = gk_list_first(loop->edges); node; node = gk_node_next(node)) {
        const GkEdge* root = static_cast<GkEdge*>(gk_node_data(node))->source;
        for (GkNode* s = gk_list_first(source->edges); s; s = gk_node_next(s))
            n += gk_node_data(s) == root;
    }
    return n;
}

GkLoop* LoopAt(GkList* list, int index)
{
    GkNode* node = gk_list_first(list);
    for (int i = 0; node && i < index; ++i)
        node = gk_node_next(node);
    return static_cast<GkLoop*>(gk_node_data(node));
}

TEST(GkOffsetPolylineLoop, FoldingPolylineGivesTheLoopsOfItsSegments)
{
    struct Case {
        const char* name;
        bool round_tops;
        size_t start; // vertex the outline starts at
        double distance;
        bool reversed; // the outline run clockwise, offset the other way
    };
    // Shrinking by 0.6 removes the teeth, growing by 0.6 fills the gaps:
    // either way the polyline's offset turns back on itself at every tooth.
    const Case cases[] = {
        {"teeth vanish", false, 0, -0.6, false},
        {"teeth vanish, start on a tooth", false, 2, -0.6, false},
        {"teeth vanish, clockwise, start on a tooth", false, 7, 0.6, true},
        {"gaps fill", false, 0, 0.6, false},
        {"gaps fill, clockwise", false, 3, -0.6, true},
        {"round teeth vanish, start on a tooth", true, 2, -0.6, false},
        {"round teeth vanish, clockwise", true, 5, 0.6, true},
        {"round teeth, gaps fill", true, 0, 0.6, false},
        {"round teeth, gaps fill, clockwise", true, 6, -0.6, true},
        {"teeth thinned to a strip of base", false, 0, -0.9, false},
        // No fold: the polyline's own offset goes round the corner where its ends meet.
        {"round teeth grown a little", true, 0, 0.3, false},
        {"teeth shrunk a little, start on a tooth", false, 2, -0.3, false},
    };
    for (const Case& c : cases) {
        const Outline outline = Comb(25, c.round_tops, c.start);
        LoopPtr edges(AsEdges(outline));
        LoopPtr polyline(AsPolyline(outline));
        if (c.reversed) {
            gk_loop_reverse(edges.get());
            gk_loop_reverse(polyline.get());
        }
        ASSERT_EQ(polyline->edges->count, 1) << c.name;
        LoopListPtr expected(gk_loop_offset(edges.get(), c.distance, nullptr, nullptr));
        LoopListPtr got(gk_loop_offset(polyline.get(), c.distance, nullptr, nullptr));
        ASSERT_TRUE(expected && got) << c.name;
        ASSERT_GT(expected->count, 0) << c.name;
        EXPECT_EQ(got->count, expected->count) << c.name;
        if (got->count != expected->count)
            continue;
        for (int i = 0; i < got->count; ++i) {
            const GkLoop* a = LoopAt(expected.get(), i);
            const GkLoop* b = LoopAt(got.get(), i);
            EXPECT_TRUE(b->closed) << c.name;
            EXPECT_NEAR(gk_loop_area(b), gk_loop_area(a), 1e-9) << c.name;
            EXPECT_LT(FarthestFrom(a, b), 1e-9) << c.name;
            EXPECT_LT(FarthestFrom(b, a), 1e-9) << c.name;
            EXPECT_EQ(b->source, polyline.get()) << c.name;
            // The offsets of the polyline's segments trace back to the polyline edge.
            EXPECT_GT(EdgesFrom(b, polyline.get()), 0) << c.name;
        }
        // The source is left as it was: one polyline edge.
        EXPECT_EQ(polyline->edges->count, 1) << c.name;
        EXPECT_EQ(static_cast<GkEdge*>(gk_list_first_item(polyline->edges))->curve->type, GK_TYPE_POLYLINE)
            << c.name;
    }
}

TEST(GkOffsetPolylineLoop, ShrunkCombKeepsItsBase)
{
    // Shrinking by 0.6 removes every tooth (1 wide) and leaves the base,
    // 2n − 1 − 1.2 long and 0.8 high, with a bump under each tooth where
    // the arcs about the corners at its foot leave room.
    const int n = 25;
    LoopPtr polyline(AsPolyline(Comb(n, false, 2)));
    LoopListPtr got(gk_loop_offset(polyline.get(), -0.6, nullptr, nullptr));
    ASSERT_EQ(got->count, 1);
    const GkLoop* loop = LoopAt(got.get(), 0);
    GkBox box = loop->box;
    EXPECT_NEAR(box.min.x, 0.6, 1e-9);
    EXPECT_NEAR(box.max.x, 2.0 * n - 1 - 0.6, 1e-9);
    EXPECT_NEAR(box.min.y, 0.6, 1e-9);
    // Under a tooth the bump rises to where both foot corners are 0.6 away.
    EXPECT_NEAR(box.max.y, 2 - std::sqrt(0.36 - 0.25), 1e-9);
    // The bumps lie between y = 1.4 and the arcs of radius r = 0.6 about the
    // corners at a tooth's foot: ∫₀ᵃ (r − √(r² − u²)) du reaching a from the corner,
    // 0.5 from each corner of an inner tooth, 0.4 from the inner corner of an end tooth.
    const double r = 0.6;
    auto bump = [r](double a) {
        return r * a - (a * std::sqrt(r * r - a * a) + r * r * std::asin(a / r)) / 2;
    };
    const double area = (2.0 * n - 1 - 2 * r) * (2 - 2 * r) + (n - 2) * 2 * bump(0.5) + 2 * bump(0.4);
    EXPECT_NEAR(gk_loop_area(loop), area, 1e-9);
    EXPECT_EQ(gk_loop_orientation(loop), GK_LOOP_CCW);
}

} // namespace
