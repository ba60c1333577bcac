// Loops and regions from loose curves: chaining, then nesting.

#include "kernel/regions/GkLoopBuild.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkLoopChain.h"
#include "kernel/regions/GkRegionIndex.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Every curve of the chainer chained: the closed loops in the order built,
// then the open chains.
std::vector<GkLoop*> chain_all(gk::CurveChainer& chainer, GkCurve* first)
{
    std::vector<GkLoop*> closed;
    std::vector<GkLoop*> open;
    bool first_loop = true;
    while (!chainer.empty()) {
        GkLoop* loop = chainer.build_loop(nullptr, first_loop ? first : nullptr);
        first_loop = false;
        if (!loop)
            break;
        (loop->closed ? closed : open).push_back(loop);
    }
    closed.insert(closed.end(), open.begin(), open.end());
    return closed;
}

std::vector<GkLoop*> chain_all(GkList* curves, GkCurve* first, double tolerance)
{
    gk::prepare_curves(curves, &first);
    gk::CurveChainer chainer(curves, tolerance);
    std::vector<GkLoop*> loops = chain_all(chainer, first);
    chainer.remove_used(curves);
    return loops;
}

// The loop's edges from..to (exclusive, wrapping round) as a new loop.
GkLoop* loop_of_edges(const std::vector<GkEdge*>& ring, size_t from, size_t to, int32_t flags)
{
    GkList* edges = gk_list_new();
    if (!edges)
        return nullptr;
    for (size_t k = from; k != to; k = (k + 1) % ring.size())
        gk_list_append(edges, ring[k]);
    GkLoop* loop = gk_loop_new(nullptr, edges);
    if (loop)
        loop->flags = flags;
    return loop;
}

// False when no two of the points (those whose valid flag is set) lie
// within the tolerance of each other in both coordinates; true when some
// may. Points are chained by the hash of their cell (cells of 32 times the
// tolerance; cells that share a slot share its chain, which only adds
// comparisons): each point is looked for in its own cell, and in a
// neighbouring one only where its tolerance reaches across.
bool may_meet(const std::vector<GkPoint>& at, const std::vector<uint8_t>& valid, double tolerance)
{
    size_t count = 0;
    GkBox box{};
    for (size_t k = 0; k < at.size(); ++k) {
        if (!valid[k])
            continue;
        const GkPoint& p = at[k];
        if (!gk::finite(&p))
            return true;
        if (count++ == 0)
            box = GkBox{p, p};
        else
            gk_box_add_point(&box, &p);
    }
    if (count < 2)
        return false;
    if (!(tolerance > 0))
        return true;
    const double cell = 32 * tolerance;
    const double nx = (box.max.x - box.min.x) / cell + 4;
    const double ny = (box.max.y - box.min.y) / cell + 4;
    if (!(nx < 1e9 && ny < 1e9))
        return true;
    // A cell of margin: every point's cell and its neighbours have
    // non-negative coordinates.
    const GkPoint origin{box.min.x - cell, box.min.y - cell};
    const uint64_t stride = static_cast<uint64_t>(ny) + 1;
    size_t slot_count = 16;
    while (slot_count < count)
        slot_count *= 2;
    const int shift = 64 - std::countr_zero(slot_count);
    std::vector<uint32_t> head(slot_count, UINT32_MAX);
    std::vector<uint32_t> next(at.size(), UINT32_MAX);
    auto slot_of = [&](uint64_t cell_key) {
        return static_cast<size_t>((cell_key * 0x9E3779B97F4A7C15ull) >> shift);
    };
    auto near_in = [&](size_t slot, const GkPoint& p) {
        for (uint32_t q = head[slot]; q != UINT32_MAX; q = next[q])
            if (std::fabs(at[q].x - p.x) <= tolerance && std::fabs(at[q].y - p.y) <= tolerance)
                return true;
        return false;
    };
    const double scale = 1 / cell;
    // The tolerance as a fraction of a cell, past any rounding of p ± tolerance.
    const double reach = tolerance * (1 + 1e-9) * scale + 1e-9;
    for (size_t k = 0; k < at.size(); ++k) {
        if (!valid[k])
            continue;
        const GkPoint& p = at[k];
        const double u = (p.x - origin.x) * scale;
        const double v = (p.y - origin.y) * scale;
        const uint64_t ix = static_cast<uint64_t>(u);
        const uint64_t iy = static_cast<uint64_t>(v);
        const uint64_t own = ix * stride + iy;
        const size_t slot = slot_of(own);
        if (near_in(slot, p))
            return true;
        const double fx = u - static_cast<double>(ix);
        const double fy = v - static_cast<double>(iy);
        const uint64_t dx = fx < reach ? -stride : (fx > 1 - reach ? stride : 0);
        const uint64_t dy = fy < reach ? ~uint64_t{0} : (fy > 1 - reach ? 1 : 0);
        if ((dx != 0 && near_in(slot_of(own + dx), p)) || (dy != 0 && near_in(slot_of(own + dy), p)) ||
            (dx != 0 && dy != 0 && near_in(slot_of(own + dx + dy), p)))
            return true;
        // Added after its neighbours were searched: a neighbour's slot may be its own.
        next[k] = head[slot];
        head[slot] = static_cast<uint32_t>(k);
    }
    return false;
}

// Splits closed loops that pass twice through one point (within the
// tolerance) into loops that do not: a figure eight becomes two loops.
void split_pinches(std::vector<GkLoop*>& loops, double tolerance)
{
    std::vector<GkLoop*> work(loops.rbegin(), loops.rend());
    loops.clear();
    while (!work.empty()) {
        GkLoop* loop = work.back();
        work.pop_back();
        if (!loop->closed) {
            loops.push_back(loop);
            continue;
        }
        std::vector<GkPoint> at(static_cast<size_t>(loop->edges->count));
        std::vector<uint8_t> valid(at.size());
        size_t k = 0;
        for (GkNode* n = loop->edges->head; n && k < at.size(); n = n->next, ++k)
            valid[k] = gk::edge_point(gk::edge_of(n), false, &at[k]) ? 1 : 0;
        if (!may_meet(at, valid, tolerance)) {
            loops.push_back(loop);
            continue;
        }
        std::vector<GkEdge*> ring;
        for (GkNode* n = loop->edges->head; n; n = n->next)
            ring.push_back(gk::edge_of(n));
        std::vector<size_t> order;
        for (k = 0; k < ring.size(); ++k)
            if (valid[k])
                order.push_back(k);
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return at[x].x < at[y].x; });
        size_t first = ring.size();
        size_t second = ring.size();
        for (size_t u = 0; loop->closed && u < order.size() && first == ring.size(); ++u) {
            for (size_t w = u + 1; w < order.size() && at[order[w]].x - at[order[u]].x <= tolerance; ++w) {
                if (std::fabs(at[order[w]].y - at[order[u]].y) <= tolerance) {
                    first = std::min(order[u], order[w]);
                    second = std::max(order[u], order[w]);
                    break;
                }
            }
        }
        if (first == ring.size()) {
            loops.push_back(loop);
            continue;
        }
        // Each part starts just after the pinch, so that its start point is
        // not the point it shares with the other.
        GkLoop* one = loop_of_edges(ring, first, second, loop->flags);
        GkLoop* other = loop_of_edges(ring, second, first, loop->flags);
        for (GkLoop* part : {one, other}) {
            if (part && part->edges->count > 1 && gk_list_append(part->edges, part->edges->head->item))
                gk_list_remove_first(part->edges);
        }
        if (!one || !other) {
            // Out of memory: keep the loop as it was.
            for (GkLoop* part : {one, other}) {
                if (part) {
                    gk_list_clear(part->edges); // the edges stay with the loop
                    gk_loop_free(part);
                }
            }
            loops.push_back(loop);
            continue;
        }
        gk_list_clear(loop->edges);
        gk_loop_free(loop);
        work.push_back(other);
        work.push_back(one);
    }
}

// A bound of the loop's length, not below it: a line's length, an arc's
// box perimeter (an arc and its chord make a convex curve inside the box);
// infinite for other curves.
double length_bound(const GkLoop* loop)
{
    double bound = 0;
    for (GkNode* n = loop->edges->head; n; n = n->next) {
        const GkCurve* c = gk::edge_of(n)->curve;
        if (c && c->type == GK_TYPE_LINE) {
            const GkLineData* line = static_cast<const GkLineData*>(c->data);
            bound += (std::fabs(line->p1.x - line->p0.x) + std::fabs(line->p1.y - line->p0.y)) *
                     std::fabs(c->end.t - c->start.t);
        } else if (c && c->type == GK_TYPE_ARC) {
            bound += 2 * ((c->box.max.x - c->box.min.x) + (c->box.max.y - c->box.min.y));
        } else {
            return HUGE_VAL;
        }
    }
    return bound;
}

// Orients a closed loop by the sign of its area. (gk_loop_orient treats an
// area within δ as none, which would leave a small but real hole or island
// turned either way and counted with the wrong sign.)
double orient_by_area(GkLoop* loop, bool want_ccw)
{
    double area = gk_loop_area(loop);
    if (loop->closed && area != 0 && (area > 0) != want_ccw) {
        gk_loop_reverse(loop);
        area = -area;
    }
    return area;
}

bool comes_before(const GkNestCandidate& a, const GkNestCandidate& b)
{
    const double delta = gk::delta();
    if (std::fabs(a.max_x - b.max_x) > delta)
        return a.max_x > b.max_x;
    if (std::fabs(std::fabs(a.area) - std::fabs(b.area)) > delta)
        return a.area > b.area;
    return a.ccw && !b.ccw;
}

// Signed areas of loops as far as they are known (a loop left as it was
// when its area was taken gives the same value again).
struct KnownAreas {
    std::vector<double> area;
    std::vector<uint8_t> known;

    double of(size_t i, const GkLoop* loop) const
    {
        return i < known.size() && known[i] ? area[i] : gk_loop_area(loop);
    }
};

std::vector<GkNestCandidate> nest_candidates(const std::vector<GkLoop*>& loops, const KnownAreas& areas = {})
{
    std::vector<GkNestCandidate> out;
    for (size_t i = 0; i < loops.size(); ++i) {
        GkLoop* loop = loops[i];
        if (!gk_loop_update_closed(loop))
            continue;
        GkNestCandidate c{loop, 0.0, GkLoopPos{nullptr, GkCurveParam{0.0, 0}}, 0.0, 0};
        c.max_x = gk_loop_max_x(loop, &c.pos);
        c.area = areas.of(i, loop);
        c.ccw = loop->closed && c.area > 0 ? 1 : 0;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), comes_before);
    return out;
}

// The sides of points against the candidates' loops, each loop's
// classifier built when first asked (indexed for a long loop).
class CandidateSides
{
public:
    explicit CandidateSides(const std::vector<GkNestCandidate>& cands)
        : cands_(cands), classifiers_(cands.size())
    {
    }

    // The side of p against candidate j's loop (0 its left side), its orientation known.
    int32_t side_of(size_t j, const GkPoint& p)
    {
        const GkNestCandidate& c = cands_[j];
        GkBox box = c.loop->box;
        gk_box_grow(&box, gk::delta());
        if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y)
            return c.ccw ? GK_POINT_OUTSIDE : GK_POINT_INSIDE;
        if (!classifiers_[j]) {
            std::vector<const GkCurve*> curves;
            for (GkNode* n = c.loop->edges->head; n; n = n->next)
                curves.push_back(gk::edge_of(n)->curve);
            classifiers_[j] =
                std::make_unique<gk::CurveClassifier>(curves.data(), curves.size(), curves.size() >= 32);
        }
        const int32_t side = classifiers_[j]->classify(p);
        if (c.ccw || side == GK_POINT_ON)
            return side;
        return side == GK_POINT_INSIDE ? GK_POINT_OUTSIDE : GK_POINT_INSIDE;
    }

    bool lies_inside(size_t j, const GkPoint& p)
    {
        const int32_t side = side_of(j, p);
        return (side == GK_POINT_INSIDE && cands_[j].ccw) || (side == GK_POINT_OUTSIDE && !cands_[j].ccw);
    }

    // The side of a would-be hole against the outer loop j, judged at its
    // start point; a start on the outer loop (a loop touching it there) is
    // judged again at the middle of its first edge.
    int32_t hole_side(size_t j, const GkLoop* loop, const GkPoint& start)
    {
        const int32_t side = side_of(j, start);
        GkPoint mid;
        if (side != GK_POINT_ON || !gk_edge_mid_point(gk_loop_first_edge(loop), &mid))
            return side;
        return side_of(j, mid);
    }

private:
    const std::vector<GkNestCandidate>& cands_;
    std::vector<std::unique_ptr<gk::CurveClassifier>> classifiers_;
};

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
void nest_loops(std::vector<GkLoop*> loops, GkList* result, KnownAreas areas = {})
{
    areas.area.resize(loops.size());
    areas.known.resize(loops.size(), 0);
    for (size_t i = 0; i < loops.size(); ++i) {
        // As orient_by_area, keeping the area of a loop left as it is.
        GkLoop* loop = loops[i];
        const double area = areas.of(i, loop);
        if (loop->closed && area != 0 && !(area > 0)) {
            gk_loop_reverse(loop);
            areas.known[i] = 0;
        } else {
            areas.area[i] = area;
            areas.known[i] = 1;
        }
    }
    std::vector<GkNestCandidate> cands = nest_candidates(loops, areas);
    const size_t n = cands.size();
    const double delta = gk::delta();
    std::vector<GkPoint> starts(n, GkPoint{0, 0});
    std::vector<GkBox> loop_boxes(n);
    std::vector<GkBox> start_boxes(n);
    for (size_t i = 0; i < n; ++i) {
        gk_loop_start_point(cands[i].loop, &starts[i]);
        loop_boxes[i] = cands[i].loop->box;
        gk_box_grow(&loop_boxes[i], delta);
        gk_box_from_point(&start_boxes[i], &starts[i]);
    }
    const gk::BoxIndex by_box(loop_boxes);
    CandidateSides sides(cands);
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
            if (j != i && sides.lies_inside(j, starts[i])) {
                held[j].push_back(static_cast<uint32_t>(i));
                ++holders[i];
            }
        }
    }
    std::vector<uint8_t> waiting(n, 1);
    auto leave = [&](size_t j) {
        waiting[j] = 0;
        for (uint32_t i : held[j])
            --holders[i];
    };
    size_t next = 0;
    while (true) {
        while (next < n && !waiting[next])
            ++next;
        if (next == n)
            break;
        GkNestCandidate& outer = cands[next];
        const size_t next_outer = next;
        leave(next);
        if (!outer.ccw)
            outer.ccw = orient_by_area(outer.loop, true) > 0 ? 1 : 0;
        std::vector<GkLoop*> region{outer.loop};
        // Holes: top-level candidates whose start lies in the outer loop.
        GkBox reach = outer.loop->box;
        gk_box_grow(&reach, delta);
        by_start.query_sorted(reach, found);
        std::vector<uint32_t> holes;
        for (uint32_t i : found) {
            if (waiting[i] && holders[i] == 0 && cands[i].max_x >= outer.loop->box.min.x &&
                sides.hole_side(next_outer, cands[i].loop, starts[i]) != GK_POINT_OUTSIDE)
                holes.push_back(i);
        }
        for (uint32_t i : holes) {
            orient_by_area(cands[i].loop, false);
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

namespace gk {

GkList* build_simple_regions(std::vector<GkCurve*>& curves, double tolerance, GkList* result)
{
    GkList* out = result ? result : gk_list_new();
    if (!out) {
        for (GkCurve* curve : curves)
            gk_curve_free(curve);
        curves.clear();
        return out;
    }
    if (curves.empty())
        return out;
    gk::prepare_curves(curves);
    gk::CurveChainer chainer(std::move(curves), tolerance);
    curves.clear();
    std::vector<GkLoop*> loops = chain_all(chainer, nullptr);
    chainer.free_unused();
    return simple_regions_of(loops, tolerance, out);
}

GkList* simple_regions_of(std::vector<GkLoop*>& loops, double tolerance, GkList* out)
{
    split_pinches(loops, tolerance);
    // A closed loop narrower on average than the tolerance (a piece and its
    // near twin running there and back) encloses nothing.
    std::vector<GkLoop*> kept;
    KnownAreas areas;
    for (GkLoop* loop : loops) {
        if (!loop->closed) {
            kept.push_back(loop);
            areas.area.push_back(0);
            areas.known.push_back(0);
            continue;
        }
        const double area = gk_loop_area(loop);
        // Most loops enclose far more than twice a bound of their length
        // times the tolerance; only the others are measured.
        if (!(std::fabs(area) > 2 * tolerance * length_bound(loop)) &&
            !(std::fabs(area) > tolerance * gk_loop_length_between(loop, nullptr, nullptr))) {
            gk_loop_free(loop);
            continue;
        }
        kept.push_back(loop);
        areas.area.push_back(area);
        areas.known.push_back(1);
    }
    loops.clear();
    nest_loops(kept, out, std::move(areas));
    return out;
}

} // namespace gk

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
    std::rotate(loops.begin(), loops.begin() + static_cast<std::ptrdiff_t>(outer),
                loops.begin() + static_cast<std::ptrdiff_t>(outer) + 1);
    const bool outer_ccw = orient_by_area(loops[0], true) > 0 && loops[0]->closed;
    for (size_t i = 1; i < loops.size(); ++i)
        orient_by_area(loops[i], false);
    GkList* kept = gk_list_new();
    if (!kept) {
        for (GkLoop* loop : loops)
            gk_loop_free(loop);
        return nullptr;
    }
    for (size_t i = 0; i < loops.size(); ++i) {
        GkLoop* loop = loops[i];
        GkPoint point;
        if (i > 0 && (!gk_loop_inner_point(loop, &point, nullptr) ||
                      gk::loop_point_side(loops[0], point, outer_ccw) != GK_POINT_INSIDE)) {
            // Outside the outer loop: its curves go back to the caller.
            for (GkNode* node = loop->edges->head; node; node = node->next) {
                GkEdge* edge = gk::edge_of(node);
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

GkLoop* gk_loop_from_polyline(GkRegion* region, const GkCurve* polyline)
{
    if (!polyline || polyline->type != GK_TYPE_POLYLINE)
        return nullptr;
    GkList* segments = gk_polyline_explode(polyline, nullptr);
    if (!segments)
        return nullptr;
    gk::CurveChainer chainer(segments, 10 * gk::delta());
    GkLoop* loop = chainer.build_loop(region, nullptr);
    chainer.remove_used(segments);
    gk_list_free_with(segments, gk_curve_free);
    return loop;
}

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
        if (!item || !gk_list_append(out, item)) {
            gk_mem_free(item);
            gk_list_free_with(out, gk_free);
            return nullptr;
        }
        *item = c;
    }
    return out;
}
