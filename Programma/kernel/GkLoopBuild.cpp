// Loops and regions from loose curves: chaining, then nesting.

#include "kernel/GkLoopBuild.h"
#include "kernel/GkBox.h"
#include "kernel/GkClassify.h"
#include "kernel/GkCurve.h"
#include "kernel/GkInternal.h"
#include "kernel/GkList.h"
#include "kernel/GkLoop.h"
#include "kernel/GkLoopChain.h"
#include "kernel/GkPolyline.h"
#include "kernel/GkRegionIndex.h"
#include "kernel/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every curve chained: the closed loops in the order built, then the open chains.
std::vector<GkLoop*> chain_all(GkList* curves, GkCurve* first, double tolerance)
{
    // The start curve goes in by address, so the value handed to the chainer below is whatever
    // this call leaves in it.
    gk::prepare_curves(curves, &first);
    gk::CurveChainer chainer(curves, tolerance);
    std::vector<GkLoop*> closed;
    std::vector<GkLoop*> open;
    bool first_loop = true;
    while (!chainer.empty()) {
        // The requested start curve applies to the first loop only; later loops pass null and
        // leave the choice to the chainer.
        GkLoop* loop = chainer.build_loop(nullptr, first_loop ? first : nullptr);
        first_loop = false;
        if (!loop)
            break;
        (loop->closed ? closed : open).push_back(loop);
    }
    // Runs once chaining has ended, so the caller's list no longer holds curves that the loops
    // have taken.
    chainer.remove_used(curves);
    closed.insert(closed.end(), open.begin(), open.end());
    return closed;
}

// Sort order for nesting: rightmost extent first, then area, then counter-clockwise before the
// rest. A loop cannot reach further right than one enclosing it, so enclosing loops come first.
// With extents 10 and 8 the first wins outright; with both at 10, areas 50 and 20 put the 50
// first.
bool comes_before(const GkNestCandidate& a, const GkNestCandidate& b)
{
    const double delta = gk::delta();
    if (std::fabs(a.max_x - b.max_x) > delta)
        return a.max_x > b.max_x;
    if (std::fabs(std::fabs(a.area) - std::fabs(b.area)) > delta)
        return a.area > b.area;
    return a.ccw && !b.ccw;
}

std::vector<GkNestCandidate> nest_candidates(const std::vector<GkLoop*>& loops)
{
    std::vector<GkNestCandidate> out;
    for (GkLoop* loop : loops) {
        // Loops that do not close get no candidate, so the result can be shorter than the input.
        if (!gk_loop_update_closed(loop))
            continue;
        GkNestCandidate c{loop, 0.0, GkLoopPos{nullptr, GkCurveParam{0.0, 0}}, 0.0, 0};
        c.max_x = gk_loop_max_x(loop, &c.pos);
        c.area = gk_loop_area(loop);
        // An area within delta of zero leaves the flag at 0, the same value a clockwise loop gets.
        c.ccw = loop->closed && std::fabs(c.area) > gk::delta() && c.area > 0 ? 1 : 0;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), comes_before);
    return out;
}

// The side of p against a candidate's loop with the loop's orientation known.
int32_t side_of(const GkNestCandidate& c, const GkPoint& p)
{
    GkBox box = c.loop->box;
    gk_box_grow(&box, gk::delta());
    // Beyond the grown box no exact test is needed. Such a point is on the unbounded side, which
    // counts as outside for a counter-clockwise loop and as inside for a clockwise one.
    if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y)
        return c.ccw ? GK_POINT_OUTSIDE : GK_POINT_INSIDE;
    return gk::loop_point_side(c.loop, p, c.ccw != 0);
}

// Undoes the orientation dependence of side_of: true only when p is in the bounded area, whichever
// way the loop runs. A point reported as neither inside nor outside gives false.
bool lies_inside(const GkNestCandidate& c, const GkPoint& p)
{
    const int32_t side = side_of(c, p);
    return (side == GK_POINT_INSIDE && c.ccw) || (side == GK_POINT_OUTSIDE && !c.ccw);
}

// Takes over every loop passed in: each ends up in a region on result or is freed, so callers must
// not use the loops afterwards.
void append_region(GkList* result, std::vector<GkLoop*>& loops)
{
    GkList* list = gk_list_new();
    if (list) {
        for (GkLoop* loop : loops)
            if (!gk_list_append(list, loop))
                gk_loop_free(loop);
        GkRegion* region = gk_region_new(list);
        if (region && gk_list_append(result, region))
            return;
        if (region)
            gk_region_free(region);
        else
            gk_list_free_with(list, gk::free_loop_item);
        return;
    }
    for (GkLoop* loop : loops)
        gk_loop_free(loop);
}

// Nests the closed loops into regions appended to result; frees the rest.
void nest_loops(std::vector<GkLoop*> loops, GkList* result)
{
    // Must precede building the candidates, whose signed area and ccw flag are read from the loop
    // as it runs then.
    for (GkLoop* loop : loops)
        if (loop->closed)
            gk_loop_orient(loop, 1);
    std::vector<GkNestCandidate> cands = nest_candidates(loops);
    const size_t n = cands.size();
    const double delta = gk::delta();
    std::vector<GkPoint> starts(n, GkPoint{0, 0});
    std::vector<GkBox> loop_boxes(n);
    std::vector<GkBox> start_boxes(n);
    for (size_t i = 0; i < n; ++i) {
        gk_loop_start_point(cands[i].loop, &starts[i]);
        loop_boxes[i] = cands[i].loop->box;
        // Growing by delta keeps a start point that lies just off the edge of a box from being
        // missed by the index query.
        gk_box_grow(&loop_boxes[i], delta);
        gk_box_from_point(&start_boxes[i], &starts[i]);
    }
    const gk::BoxIndex by_box(loop_boxes);
    const gk::BoxIndex by_start(start_boxes);
    // Which candidates hold each one's start point on their inner side. The
    // relation among the candidates still waiting does not change, so a
    // count of the waiting holders tells whether one is top-level.
    std::vector<std::vector<uint32_t>> held(n);
    std::vector<uint32_t> holders(n, 0);
    std::vector<uint32_t> found;
    for (size_t i = 0; i < n; ++i) {
        by_box.query_sorted(start_boxes[i], found);
        for (uint32_t j : found) {
            // The box query only narrows the choice; the exact side test decides. A loop is never
            // its own holder.
            if (j != i && lies_inside(cands[j], starts[i])) {
                held[j].push_back(static_cast<uint32_t>(i));
                ++holders[i];
            }
        }
    }
    std::vector<uint8_t> waiting(n, 1);
    // Takes a candidate out of play and lowers the count of each one it held. Call it once per
    // candidate, or the unsigned counts would wrap.
    auto leave = [&](size_t j) {
        waiting[j] = 0;
        for (uint32_t i : held[j])
            --holders[i];
    };
    size_t next = 0;
    while (true) {
        // Nothing returns to waiting, so the cursor only moves forward. The sort order makes the
        // first one waiting the next outer loop.
        while (next < n && !waiting[next])
            ++next;
        if (next == n)
            break;
        GkNestCandidate outer = cands[next];
        leave(next);
        if (!outer.ccw) {
            gk_loop_orient(outer.loop, 1);
            outer.ccw = gk_loop_orientation(outer.loop) == GK_LOOP_CCW ? 1 : 0;
        }
        std::vector<GkLoop*> region{outer.loop};
        // Holes: top-level candidates whose start lies in the outer loop.
        GkBox reach = outer.loop->box;
        gk_box_grow(&reach, delta);
        by_start.query_sorted(reach, found);
        // Holes are collected before any of them leaves, because leaving lowers counts. For nested
        // squares A, B and C, removing A brings B to 0 and C to 1, so only B is a hole of A. Once
        // B leaves, C drops to 0 and starts a region of its own.
        std::vector<uint32_t> holes;
        for (uint32_t i : found) {
            if (waiting[i] && holders[i] == 0 && cands[i].max_x >= outer.loop->box.min.x &&
                side_of(outer, starts[i]) != GK_POINT_OUTSIDE)
                holes.push_back(i);
        }
        for (uint32_t i : holes) {
            gk_loop_orient(cands[i].loop, 0);
            region.push_back(cands[i].loop);
            leave(i);
        }
        append_region(result, region);
    }
    // Open chains and anything that could not be nested go with their curves.
    std::vector<GkLoop*> taken;
    for (const GkNestCandidate& c : cands)
        taken.push_back(c.loop);
    std::sort(taken.begin(), taken.end());
    for (GkLoop* loop : loops)
        if (!std::binary_search(taken.begin(), taken.end(), loop))
            gk_loop_free(loop);
}

} // namespace

// Appends to result when given, otherwise to a new list. Empty input yields that list unchanged;
// null means that a new list could not be made.
GkList* gk_loops_build(GkList* curves, GkCurve* first, double tolerance, GkList* result)
{
    GkList* out = result ? result : gk_list_new();
    if (!out)
        return nullptr;
    if (!curves || !curves->head)
        return out;
    nest_loops(chain_all(curves, first, tolerance), out);
    return out;
}

// Builds a single region: the loop reaching furthest right becomes the outer one and the others
// are holes or are rejected. Unlike gk_loops_build, empty input gives null.
GkRegion* gk_regions_build(GkList* curves, GkCurve* first, double tolerance)
{
    if (!curves || !curves->head)
        return nullptr;
    std::vector<GkLoop*> loops = chain_all(curves, first, tolerance);
    if (loops.empty())
        return nullptr;
    size_t outer = 0;
    double best = gk_loop_max_x(loops[0], nullptr);
    for (size_t i = 1; i < loops.size(); ++i) {
        const double x = gk_loop_max_x(loops[i], nullptr);
        if (x > best) {
            best = x;
            outer = i;
        }
    }
    // Brings the outer loop to the front and keeps the others in order: with outer at 2, A B C D
    // becomes C A B D.
    std::rotate(loops.begin(), loops.begin() + static_cast<std::ptrdiff_t>(outer),
                loops.begin() + static_cast<std::ptrdiff_t>(outer) + 1);
    gk_loop_orient(loops[0], 1);
    for (size_t i = 1; i < loops.size(); ++i)
        gk_loop_orient(loops[i], 0);
    const bool outer_ccw = gk_loop_orientation(loops[0]) == GK_LOOP_CCW;
    GkList* kept = gk_list_new();
    if (!kept) {
        for (GkLoop* loop : loops)
            gk_loop_free(loop);
        return nullptr;
    }
    for (size_t i = 0; i < loops.size(); ++i) {
        GkLoop* loop = loops[i];
        GkPoint point;
        // The outer loop skips this test. A loop for which no inner point is found is treated like
        // one lying outside.
        if (i > 0 && (!gk_loop_inner_point(loop, &point, nullptr) ||
                      gk::loop_point_side(loops[0], point, outer_ccw) != GK_POINT_INSIDE)) {
            // Outside the outer loop: its curves go back to the caller.
            for (GkNode* node = loop->edges->head; node; node = node->next) {
                GkEdge* edge = gk::edge_of(node);
                // Clearing the edge's pointer hands the curve over, so freeing the loop leaves it
                // alone. If the append fails, the curve stays with the edge.
                if (edge->curve && gk_list_append(curves, edge->curve))
                    edge->curve = nullptr;
            }
            gk_loop_free(loop);
            continue;
        }
        if (!gk_list_append(kept, loop))
            gk_loop_free(loop);
    }
    GkRegion* region = gk_region_new(kept);
    if (!region)
        gk_list_free_with(kept, gk::free_loop_item);
    return region;
}

// Chains the exploded segments into one loop; the polyline itself is only read. Null comes back
// for any other curve type or when exploding fails.
GkLoop* gk_loop_from_polyline(GkRegion* region, const GkCurve* polyline)
{
    if (!polyline || polyline->type != GK_TYPE_POLYLINE)
        return nullptr;
    GkList* segments = gk_polyline_explode(polyline, nullptr);
    if (!segments)
        return nullptr;
    gk::CurveChainer chainer(segments, 10 * gk::delta());
    GkLoop* loop = chainer.build_loop(region, nullptr);
    // Must come before the list is freed, or curves now used by the loop would be freed with the
    // leftovers.
    chainer.remove_used(segments);
    gk_list_free_with(segments, gk_curve_free);
    return loop;
}

// Returns the sorted candidates as separately allocated records that point at the caller's loops.
// A null input gives an empty list.
GkList* gk_nest_candidates_new(GkList* loops)
{
    std::vector<GkLoop*> all;
    for (GkNode* node = loops ? loops->head : nullptr; node; node = node->next)
        all.push_back(gk::loop_of(node));
    GkList* out = gk_list_new();
    if (!out)
        return nullptr;
    for (const GkNestCandidate& c : nest_candidates(all)) {
        GkNestCandidate* item = gk::alloc_record<GkNestCandidate>();
        // The list keeps the pointer, so the record can be filled in after the append. On failure
        // this item is not in the list and is freed by itself, then the earlier ones go with the
        // list.
        if (!item || !gk_list_append(out, item)) {
            gk_mem_free(item);
            gk_list_free_with(out, gk_free);
            return nullptr;
        }
        *item = c;
    }
    return out;
}
