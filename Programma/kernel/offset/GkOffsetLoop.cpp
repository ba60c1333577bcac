// Area offsets: one loop, or every loop of a region nested again into regions.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetCut.h"
#include "kernel/offset/GkOffsetDistance.h"
#include "kernel/offset/GkOffsetInternal.h"
#include "kernel/offset/GkOffsetPlan.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/offset/GkOffsetVerdict.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkCleanup.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Start point of the loop on the true offset of the source at d. nearest
// (may be null) finds points on the source as it runs now.
bool lies_on_offset(const GkLoop* source, const gk::LoopNearest* nearest, double d,
                    const GkOffsetOptions* options, const GkLoop* loop)
{
    GkPoint s;
    if (!gk_loop_start_point(loop, &s))
        return false;
    if (nearest)
        return nearest->valid(d, s, true);
    return gk_offset_point_valid(source, d, options, &s) != 0;
}

// Closes the loop's gaps only when its edges do not already meet (meet:
// the ends at every joint lie within ε): joining ends that meet can still
// move a vertex between nearly collinear edges. Ends apart by more than ε
// are joined: gaps even within δ, one at every trimmed joint of a dense
// outline, add up in the loop's area. True when the loop was changed.
bool close_real_gaps(GkLoop* loop, double tolerance, bool meet)
{
    if (meet) {
        loop->flags |= GK_LOOP_GAPS_CLOSED;
        return false;
    }
    gk::close_gaps(loop, tolerance, gk::delta(), true);
    return true;
}

// Turns the source round for an inward offset, and back after it, in one
// walk: the order of its edges and their directions. The end joints stay
// where they are, as planning classifies every joint afresh and the second
// turn leaves the loop as it was.
void turn_round(GkLoop* loop)
{
    GkList* edges = loop->edges;
    if (!edges || !edges->head)
        return;
    for (GkNode* node = edges->head; node; node = node->prev) {
        std::swap(node->next, node->prev);
        GkEdge* edge = gk::edge_of(node);
        edge->direction = -edge->direction;
    }
    std::swap(edges->head, edges->tail);
    if (loop->sides)
        gk_list_reverse(loop->sides);
}

// A polyline edge whose offset by the signed loop distance does not stay one
// piece: it turns back on itself (or its vertex blocks part), so its pieces
// cannot be chained with the loop's other edges.
bool offset_breaks(const GkEdge* edge, double distance, GkList* scratch)
{
    if (!edge->curve || edge->curve->type != GK_TYPE_POLYLINE)
        return false;
    const int32_t n = gk_curve_offset(edge->curve, edge->direction < 0 ? -distance : distance, scratch);
    for (GkNode* node = scratch->head; node; node = node->next)
        gk::free_curve_item(node->item);
    gk_list_clear(scratch);
    return n != 1;
}

// Appends the segments of the polyline edge, in the edge's direction, as
// edges of their own; segments shorter than δ are left out as the polyline
// offset leaves them out.
bool append_segments(const GkEdge* edge, GkList* edges)
{
    GkList* segments = gk_polyline_explode(edge->curve, nullptr);
    if (!segments)
        return false;
    bool ok = true;
    const double delta = gk::delta();
    GkNode* node = edge->direction < 0 ? segments->tail : segments->head;
    for (; node; node = edge->direction < 0 ? node->prev : node->next) {
        GkCurve* segment = static_cast<GkCurve*>(node->item);
        node->item = nullptr;
        GkPoint a;
        GkPoint b;
        const bool degenerate = gk_curve_start_point(segment, &a) && gk_curve_end_point(segment, &b) &&
                                std::fabs(a.x - b.x) <= delta && std::fabs(a.y - b.y) <= delta;
        GkEdge* split = !ok || degenerate ? nullptr : gk_edge_new(nullptr, segment, edge->direction);
        if (!split) {
            ok = ok && degenerate;
            gk_curve_free(segment);
            continue;
        }
        split->flags = edge->flags;
        split->source = edge->source ? edge->source : const_cast<GkEdge*>(edge);
        if (!gk_list_append(edges, split)) {
            gk_edge_free(split);
            ok = false;
        }
    }
    gk_list_free_with(segments, gk::free_curve_item);
    return ok;
}

enum class Split { None, Made, Failed };

// A working copy of the loop in which every polyline edge whose offset
// breaks is replaced by its segments, so that the loop offset joins, trims
// and checks them like separate edges (and finds nearest points among
// segments instead of along the whole polyline). Split::None without such an
// edge: the loop is offset as it stands.
Split split_breaking_polylines(GkLoop* loop, double distance, GkLoop** work)
{
    GkList* scratch = gk_list_new();
    if (!scratch)
        return Split::Failed;
    // Empty until an edge breaks, as in most loops none does.
    std::vector<bool> breaks;
    size_t at = 0;
    for (GkNode* node = loop->edges->head; node; node = node->next, ++at) {
        if (!offset_breaks(static_cast<GkEdge*>(node->item), distance, scratch))
            continue;
        if (breaks.empty())
            breaks.assign(static_cast<size_t>(loop->edges->count), false);
        breaks[at] = true;
    }
    gk_list_free(scratch);
    if (breaks.empty())
        return Split::None;
    GkList* edges = gk_list_new();
    bool ok = edges != nullptr;
    size_t k = 0;
    for (GkNode* node = loop->edges->head; ok && node; node = node->next, ++k) {
        const GkEdge* edge = static_cast<GkEdge*>(node->item);
        if (breaks[k]) {
            ok = append_segments(edge, edges);
            continue;
        }
        GkEdge* copy = gk_edge_copy(edge);
        ok = copy && gk_list_append(edges, copy);
        if (!ok)
            gk_edge_free(copy);
    }
    GkLoop* made = ok ? gk_loop_new(nullptr, edges) : nullptr;
    if (!made) {
        gk_list_free_with(edges, gk::free_edge_item);
        return Split::Failed;
    }
    made->source = loop->source ? loop->source : loop;
    made->flags = loop->flags | GK_LOOP_GAPS_CLOSED;
    *work = made;
    return Split::Made;
}

struct Candidate {
    GkLoop* loop;
    double max_x;
    double area;
    bool ccw;
};

// Closed loops in nesting order: farthest in +x first, then larger signed
// area, then counter-clockwise first.
std::vector<Candidate> nest_candidates(GkList* loops)
{
    std::vector<Candidate> out;
    for (GkNode* node = loops->head; node; node = node->next) {
        GkLoop* loop = static_cast<GkLoop*>(node->item);
        if (!gk_loop_update_closed(loop))
            continue;
        out.push_back(Candidate{loop, gk_loop_max_x(loop, nullptr), gk_loop_area(loop),
                                gk_loop_orientation(loop) == GK_LOOP_CCW});
    }
    const double delta = gk::delta();
    auto before = [delta](const Candidate& a, const Candidate& b) {
        if (std::fabs(a.max_x - b.max_x) > delta)
            return a.max_x > b.max_x;
        if (std::fabs(std::fabs(a.area) - std::fabs(b.area)) > delta)
            return a.area > b.area;
        return a.ccw && !b.ccw;
    };
    std::stable_sort(out.begin(), out.end(), before);
    return out;
}

// Nests the closed loops of `loops` into regions appended to result; the
// loops that end in no region are freed. The list is emptied.
void nest_into_regions(GkList* loops, GkList* result)
{
    std::vector<Candidate> candidates = nest_candidates(loops);
    // Open loops and anything not taken are freed below.
    std::vector<bool> taken(candidates.size(), false);
    std::unordered_set<const GkLoop*> was_candidate;
    for (const Candidate& c : candidates)
        was_candidate.insert(c.loop);
    // Each candidate's inner point, found once.
    std::vector<GkPoint> inner(candidates.size());
    std::vector<bool> has_inner(candidates.size());
    for (size_t k = 0; k < candidates.size(); ++k)
        has_inner[k] = gk_loop_inner_point(candidates[k].loop, &inner[k], nullptr);
    auto inner_side = [&](const Candidate& of, size_t k) {
        if (!has_inner[k])
            return -1;
        return gk::closed_loop_side(of.loop, of.ccw, inner[k]);
    };
    size_t head = 0;
    // Clockwise loops reaching farthest out bound nothing: they and what lies outside them go.
    while (head < candidates.size() && !candidates[head].ccw) {
        taken[head] = true;
        for (size_t k = head + 1; k < candidates.size(); ++k) {
            if (taken[k])
                continue;
            const int32_t side = inner_side(candidates[head], k);
            if (side == GK_POINT_OUTSIDE || side == GK_POINT_ON) {
                taken[k] = true;
                gk_loop_free(candidates[k].loop);
                candidates[k].loop = nullptr;
            }
        }
        gk_loop_free(candidates[head].loop);
        candidates[head].loop = nullptr;
        while (head < candidates.size() && taken[head])
            ++head;
    }
    while (true) {
        size_t outer = candidates.size();
        for (size_t k = head; k < candidates.size(); ++k)
            if (!taken[k] && candidates[k].ccw)
                outer = k;
        if (outer == candidates.size())
            break;
        taken[outer] = true;
        GkList* region_loops = gk_list_new();
        if (!region_loops)
            break;
        gk_list_append(region_loops, candidates[outer].loop);
        double area = candidates[outer].area;
        for (size_t k = outer + 1; k < candidates.size(); ++k) {
            if (taken[k])
                continue;
            const int32_t side = inner_side(candidates[outer], k);
            if (side == GK_POINT_INSIDE || side == GK_POINT_ON) {
                taken[k] = true;
                gk_list_append(region_loops, candidates[k].loop);
                area += candidates[k].area;
            }
        }
        GkRegion* region = area > gk::delta() ? gk_region_new(region_loops) : nullptr;
        if (!region || !gk_list_append(result, region)) {
            if (region) {
                gk_region_free(region);
            } else {
                gk_list_free_with(region_loops, gk::free_loop_item);
            }
        }
        for (size_t k = outer; k < candidates.size(); ++k)
            if (taken[k])
                candidates[k].loop = nullptr;
    }
    // Loops placed in a region or freed above are done; the rest are freed.
    std::unordered_set<const GkLoop*> pending;
    for (const Candidate& c : candidates)
        if (c.loop)
            pending.insert(c.loop);
    for (GkNode* node = loops->head; node; node = node->next) {
        GkLoop* loop = static_cast<GkLoop*>(node->item);
        if (pending.count(loop) || !was_candidate.count(loop))
            gk_loop_free(loop);
    }
    gk_list_clear(loops);
}

} // namespace

GkOffsetOptions* gk_offset_options_set(GkOffsetOptions* options, int32_t corner_mode)
{
    if (!options) {
        options = gk::alloc_record<GkOffsetOptions>();
        if (!options)
            return nullptr;
        *options = GkOffsetOptions{nullptr, 0};
    }
    options->corner_mode = corner_mode;
    return options;
}

void gk_offset_options_free(GkOffsetOptions* options)
{
    if (!options)
        return;
    gk_list_free_with(options->distances, gk_free);
    gk_mem_free(options);
}

namespace {

// The loop offset from its chains on: the loop's gaps are closed and
// |distance| is above δ.
GkList* offset_loop(GkLoop* loop, double distance, const GkOffsetOptions* options, GkList* list, GkList* out)
{
    const double delta = gk::delta();
    const double d = std::fabs(distance);
    const bool reversed = distance < 0;
    if (reversed)
        turn_round(loop);
    auto fail = [&]() {
        if (reversed)
            turn_round(loop);
        if (!list)
            gk_list_free(out);
        return nullptr;
    };
    // The chains of edge copies are planned and offset without making them;
    // the plan goes before the trimming needs its memory.
    GkList* offsets = nullptr;
    {
        gk::ChainPlan plan;
        if (!gk::plan_loop_chains(loop, &plan, d))
            return fail();
        offsets = gk::offset_planned_chains(plan, loop->source ? loop->source : loop, d, options);
    }
    if (!offsets)
        return fail();
    // The source's distances serve the trimming and the verdicts, its
    // nearest points the trimming and, unless it was reversed, the check of
    // each loop's start.
    const gk::SourceDistance distance_of_source(loop);
    const gk::LoopNearest nearest_on_source(loop);
    GkList* made = gk_list_new();
    std::vector<const GkEdge*> probes;
    if (made)
        gk::offset_trim_and_stitch(loop, distance_of_source, nearest_on_source, d, offsets, made, &probes);
    gk_list_free_with(offsets, gk::free_loop_item);
    if (reversed)
        turn_round(loop);
    if (!made)
        return list ? out : (gk_list_free(out), nullptr);
    const bool source_closed = gk_loop_update_closed(loop) != 0;
    const gk::ProbeSet probe_set(probes);
    bool broken = false;
    std::vector<GkLoop*> kept;
    std::vector<bool> meets; // kept[k]'s ends meet at every joint
    for (GkNode* node = made->head; node; node = node->next) {
        GkLoop* result = static_cast<GkLoop*>(node->item);
        bool meet = false;
        const gk::OffsetVerdict verdict =
            gk::judge_offset_loop(distance_of_source, distance, source_closed, result, &probe_set, &meet);
        broken = broken || verdict == gk::OffsetVerdict::Broken;
        if (broken || verdict == gk::OffsetVerdict::Drop ||
            !lies_on_offset(loop, reversed ? nullptr : &nearest_on_source, distance, options, result)) {
            gk_loop_free(result);
            continue;
        }
        kept.push_back(result);
        meets.push_back(meet);
    }
    gk_list_free(made);
    // A closed loop always grows outwards: nothing left there is a loss too.
    broken = broken || (source_closed && kept.empty() && gk_loop_area(loop) * distance > 0);
    if (broken) {
        for (GkLoop* result : kept)
            gk_loop_free(result);
        if (!list)
            gk_list_free(out);
        return nullptr;
    }
    for (size_t k = 0; k < kept.size(); ++k) {
        GkLoop* result = kept[k];
        // A loop stitched closed with |area| > δ keeps it unless its gaps are closed now.
        const bool had_area = (result->flags & GK_LOOP_OFFSET_AREA) && delta >= gk::eps();
        result->flags &= ~GK_LOOP_OFFSET_AREA;
        const bool changed = close_real_gaps(result, 100 * delta, meets[k]);
        // A strip that collapses within the gap limits can leave its two
        // long sides stitched into a loop without area: no offset at all.
        if (source_closed && (changed || !had_area) && std::fabs(gk_loop_area(result)) <= gk::eps()) {
            gk_loop_free(result);
            continue;
        }
        result->source = loop->source ? loop->source : loop;
        result->flags |= loop->flags;
        if (reversed)
            gk_loop_reverse(result);
        if (!gk_list_append(out, result))
            gk_loop_free(result);
    }
    return out;
}

} // namespace

namespace {

// A copy of lines that keeps more than three edges in four saves less time
// than the memory it holds beside the loop costs.
bool hardly_simpler(const GkLoop* loop, const GkLoop* simple)
{
    if (4 * static_cast<int64_t>(simple->edges->count) <= 3 * static_cast<int64_t>(loop->edges->count))
        return false;
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkEdge* edge = static_cast<const GkEdge*>(node->item);
        if (!edge->curve || edge->curve->type != GK_TYPE_LINE)
            return false;
    }
    return true;
}

GkList* offset_directly(GkLoop* loop, double distance, const GkOffsetOptions* options, GkList* list)
{
    GkList* out = list ? list : gk_list_new();
    if (!out)
        return nullptr;
    const double delta = gk::delta();
    // A copy that would keep more than three edges in four is not made.
    auto most_of = [](const GkLoop* l) { return 3 * static_cast<int64_t>(l->edges->count) / 4; };
    // Merges and drops keep the outline within δ. A loop found clean, as it
    // stands, is told on the same walk whether a simplified copy may pay and
    // whether it is all whole lines.
    const gk::CleanSurvey survey = gk::close_gaps_surveyed(loop, 100 * delta, delta, most_of(loop));
    if (!(std::fabs(distance) > delta)) {
        GkLoop* copy = gk_loop_copy_range(loop, nullptr, nullptr);
        if (copy && !gk_list_append(out, copy))
            gk_loop_free(copy);
        return out;
    }
    // A dense outline is offset through a copy simplified within δ: as
    // exact, in the time its shape needs; the loop itself is left as it is.
    // Lines alone have no arcs to envelop.
    GkLoop* envelope = survey.whole_lines ? nullptr : gk::envelope_copy(loop, delta, distance);
    GkLoop* outline = envelope ? envelope : loop;
    const bool worth_simplifying = !envelope && survey.clean
                                       ? survey.may_simplify
                                       : gk::may_simplify_to(outline, delta, most_of(outline));
    GkLoop* simple = worth_simplifying ? gk::simplified_copy(outline, delta, std::fabs(distance)) : nullptr;
    if (simple && hardly_simpler(outline, simple)) {
        gk_loop_free(simple);
        simple = nullptr;
    }
    GkLoop* base = simple ? simple : outline;
    GkLoop* work = nullptr;
    GkList* result = nullptr;
    // Nor polylines to split.
    const bool lines_only = base == loop && survey.whole_lines;
    switch (lines_only ? Split::None : split_breaking_polylines(base, distance, &work)) {
    case Split::None:
        result = offset_loop(base, distance, options, list, out);
        break;
    case Split::Failed:
        if (!list)
            gk_list_free(out);
        break;
    case Split::Made:
        // The results take their source and flags from the working copy,
        // which carries the loop's; their edges' roots are the loop's edges.
        result = offset_loop(work, distance, options, list, out);
        gk_loop_free(work);
        break;
    }
    if (simple)
        gk_loop_free(simple);
    if (envelope)
        gk_loop_free(envelope);
    return result;
}

// Offsets every loop of the list by distance into a new list; null when one fails.
GkList* offset_each(const GkList* loops, double distance, const GkOffsetOptions* options)
{
    GkList* made = gk_list_new();
    for (GkNode* node = made ? loops->head : nullptr; node; node = node->next) {
        if (!offset_directly(static_cast<GkLoop*>(node->item), distance, options, made)) {
            gk_list_free_with(made, gk::free_loop_item);
            return nullptr;
        }
    }
    return made;
}

// The edges of made were offset from the loops of from, which go: each edge
// takes the root of the edge it came from (or none), never a freed edge.
void take_roots(GkList* made, const GkList* from)
{
    std::unordered_map<const GkEdge*, GkEdge*> roots;
    for (GkNode* l = from->head; l; l = l->next)
        for (GkNode* e = static_cast<GkLoop*>(l->item)->edges->head; e; e = e->next)
            roots.emplace(static_cast<const GkEdge*>(e->item), static_cast<GkEdge*>(e->item)->source);
    for (GkNode* l = made ? made->head : nullptr; l; l = l->next)
        for (GkNode* e = static_cast<GkLoop*>(l->item)->edges->head; e; e = e->next) {
            GkEdge* edge = static_cast<GkEdge*>(e->item);
            const auto it = roots.find(edge->source);
            if (it != roots.end())
                edge->source = it->second;
        }
}

// With round corners the offset by a + b is the offset by b of the offset by
// a. A first step of a few δ rounds off an outline that zigzags by about δ
// (convex corners get arcs of that radius, notches narrower than twice it
// fill), so the rest of the distance is offset from a smoother outline; the
// trimming of the zigzag at once can leave pieces it cannot place. Where the
// rest still fails, steps twice as long each time smooth it further.
GkList* offset_in_steps(GkLoop* loop, double distance, const GkOffsetOptions* options, GkList* list)
{
    if (options && options->corner_mode != GK_CORNER_ROUND)
        return nullptr;
    const double first = 5 * gk::delta();
    double step = first;
    double rest = distance;
    GkList* current = nullptr; // the loops offset so far; null: the loop itself
    GkList* made = nullptr;
    while (std::fabs(rest) > 2 * first) {
        // Never more than half the rest: what is left still gets its own try.
        const double s = std::copysign(std::min(step, std::fabs(rest) / 2), distance);
        GkList* stepped =
            current ? offset_each(current, s, options) : offset_directly(loop, s, options, nullptr);
        if (current) {
            take_roots(stepped, current);
            gk_list_free_with(current, gk::free_loop_item);
        }
        current = stepped;
        if (!current)
            break;
        rest -= s;
        step *= 2;
        made = offset_each(current, rest, options);
        if (made) {
            take_roots(made, current);
            break;
        }
    }
    if (current)
        gk_list_free_with(current, gk::free_loop_item);
    if (!made || !list)
        return made;
    for (GkNode* node = made->head; node; node = node->next)
        if (!gk_list_append(list, node->item))
            gk_loop_free(static_cast<GkLoop*>(node->item));
    gk_list_free(made);
    return list;
}

} // namespace

GkList* gk_loop_offset(GkLoop* loop, double distance, const GkOffsetOptions* options, GkList* list)
{
    if (!loop || !std::isfinite(distance))
        return nullptr;
    if (GkList* out = offset_directly(loop, distance, options, list))
        return out;
    return offset_in_steps(loop, distance, options, list);
}

GkList* gk_regions_offset(GkRegion* region, double distance, const GkOffsetOptions* options, GkList* list)
{
    GkList* out = list ? list : gk_list_new();
    if (!out || !region || !region->loops)
        return out;
    GkList* outer = gk_list_new();
    GkList* islands = gk_list_new();
    if (!outer || !islands) {
        gk_list_free(outer);
        gk_list_free(islands);
        return out;
    }
    bool first = true;
    for (GkNode* node = region->loops->head; node; node = node->next) {
        GkLoop* loop = static_cast<GkLoop*>(node->item);
        GkList* made = gk_loop_offset(loop, distance, options, nullptr);
        if (!made) {
            // One loop's offset failed: the region's would be wrong, not smaller.
            gk_list_free_with(outer, gk::free_loop_item);
            gk_list_free_with(islands, gk::free_loop_item);
            if (!list)
                gk_list_free_with(out, [](void* r) { gk_region_free(static_cast<GkRegion*>(r)); });
            return nullptr;
        }
        for (GkNode* m = made ? made->head : nullptr; m; m = m->next) {
            GkLoop* result = static_cast<GkLoop*>(m->item);
            if (first || gk_loop_orientation(result) == GK_LOOP_CW)
                gk_list_append(outer, result);
            else
                gk_list_append(islands, result);
        }
        gk_list_free(made);
        first = false;
    }
    GkList* assembled = gk_offset_assemble_loops(outer);
    gk_list_free_with(outer, gk::free_loop_item);
    if (!assembled)
        assembled = gk_list_new();
    GkLoop* source_outer = static_cast<GkLoop*>(gk_list_first_item(region->loops));
    const bool outer_closed = source_outer && gk_loop_update_closed(source_outer);
    GkList* closed = gk_list_new();
    for (GkNode* node = assembled ? assembled->head : nullptr; node; node = node->next) {
        GkLoop* loop = static_cast<GkLoop*>(node->item);
        if (gk_loop_update_closed(loop)) {
            if (!closed || !gk_list_append(closed, loop))
                gk_loop_free(loop);
            continue;
        }
        if (outer_closed) {
            gk_loop_free(loop);
            continue;
        }
        GkList* single = gk_list_new();
        GkRegion* own = single && gk_list_append(single, loop) ? gk_region_new(single) : nullptr;
        if (!own || !gk_list_append(out, own)) {
            if (own)
                gk_region_free(own);
            else {
                gk_loop_free(loop);
                gk_list_free(single);
            }
        }
    }
    gk_list_free(assembled);
    if (closed) {
        nest_into_regions(closed, out);
        gk_list_free(closed);
    }
    nest_into_regions(islands, out);
    gk_list_free(islands);
    return out;
}
