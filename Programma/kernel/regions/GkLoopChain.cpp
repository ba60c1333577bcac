// Chaining loose curves into loops by their nearest ends.

#include "kernel/regions/GkLoopChain.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/regions/GkCleanup.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Ways of attaching a curve: to the loop's end (10: its start there, 11: its
// end there) or before the loop's start (0: its start there, 1: its end there).
enum : int32_t { kEndToStart = 10, kEndToEnd = 11, kStartToStart = 0, kStartToEnd = 1 };

double distance(const GkPoint& a, const GkPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Squared distances order candidates as the distances do, without a square root.
double distance_sq(const GkPoint& a, const GkPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

namespace gk {

// Each node is handled once, and the pieces made from it are linked in right after it, so the list
// keeps its order and ties in later chaining still go to the earlier curve. Null items and curves
// of other types stay as they are, and so does a polyline that gives no segment list.
void prepare_curves(GkList* curves, GkCurve** first)
{
    const double delta = gk::delta();
    GkNode* node = curves ? curves->head : nullptr;
    while (node) {
        GkCurve* curve = static_cast<GkCurve*>(node->item);
        // Read before anything is inserted, so that the walk skips the pieces added behind node.
        // It also tells later whether a segment was really added.
        GkNode* next = node->next;
        // The parameter of an arc runs from 0 to 2 over a whole circle, so cutting at 1.0 leaves
        // the first half in curve and the rest goes to other. A first that points at the circle
        // stays valid, since curve itself is kept.
        if (curve && curve->type == GK_TYPE_ARC && std::fabs(curve->start.t) <= delta &&
            std::fabs(curve->end.t - 2) <= delta) {
            // A whole circle becomes its two halves.
            GkCurve* other = gk_arc_new_complement(curve);
            if (other) {
                gk_curve_set_end_t(curve, 1.0);
                gk_curve_copy_tag(curve, other);
                if (!gk_list_insert_after(curves, node, other))
                    gk_curve_free(other);
            }
        } else if (curve && curve->type == GK_TYPE_POLYLINE) {
            GkList* segments = gk_polyline_explode(curve, nullptr);
            if (segments) {
                GkNode* at = node;
                for (GkNode* s = segments->head; s; s = s->next) {
                    GkCurve* segment = static_cast<GkCurve*>(s->item);
                    gk_curve_copy_tag(curve, segment);
                    GkNode* added = gk_list_insert_after(curves, at, segment);
                    if (!added) {
                        gk_curve_free(segment);
                        continue;
                    }
                    // Moving the insertion point along keeps the segments in polyline order;
                    // inserting each one after node would reverse them.
                    at = added;
                }
                // Must run while node is still linked: node->next is then the first inserted
                // segment, or still next when none went in, in which case *first becomes null.
                if (first && *first == curve)
                    *first = node->next != next ? static_cast<GkCurve*>(node->next->item) : nullptr;
                gk_list_free(segments);
                gk_list_remove_node(curves, node);
                gk_curve_free(curve);
            }
        }
        node = next;
    }
}

// Fills a second vector and swaps it in at the end, because growing curves while iterating over it
// would invalidate the iteration. Curves that are not split, nulls included, pass through in their
// old order.
void prepare_curves(std::vector<GkCurve*>& curves)
{
    const double delta = gk::delta();
    std::vector<GkCurve*> out;
    out.reserve(curves.size());
    for (GkCurve* curve : curves) {
        if (curve && curve->type == GK_TYPE_ARC && std::fabs(curve->start.t) <= delta &&
            std::fabs(curve->end.t - 2) <= delta) {
            out.push_back(curve);
            // A whole circle becomes its two halves.
            GkCurve* other = gk_arc_new_complement(curve);
            if (other) {
                gk_curve_set_end_t(curve, 1.0);
                gk_curve_copy_tag(curve, other);
                out.push_back(other);
            }
        } else if (curve && curve->type == GK_TYPE_POLYLINE) {
            GkList* segments = gk_polyline_explode(curve, nullptr);
            if (!segments) {
                out.push_back(curve);
                continue;
            }
            for (GkNode* s = segments->head; s; s = s->next) {
                GkCurve* segment = static_cast<GkCurve*>(s->item);
                gk_curve_copy_tag(curve, segment);
                out.push_back(segment);
            }
            // The segments belong to out by now, so just the list that carried them goes, and then
            // the polyline they replace.
            gk_list_free(segments);
            gk_curve_free(curve);
        } else {
            out.push_back(curve);
        }
    }
    curves.swap(out);
}

// Copies the pointers, nulls included, so that index i in curves_ is the i-th node of the list;
// remove_used depends on this. The end points are read once here, so the curves must not change
// shape until they are chained.
CurveChainer::CurveChainer(const GkList* curves, double tolerance) : tolerance_(tolerance)
{
    for (GkNode* node = curves ? curves->head : nullptr; node; node = node->next)
        curves_.push_back(static_cast<GkCurve*>(node->item));
    index_ends();
}

CurveChainer::CurveChainer(std::vector<GkCurve*> curves, double tolerance)
    : curves_(std::move(curves)), tolerance_(tolerance)
{
    index_ends();
}

// Caches the end points of each curve and sorts them into a hash grid, so that nearest looks at a
// few cells instead of at all curves. Where a grid can't be built, grid_ok_ stays false and
// nearest scans the whole array with the same tests.
void CurveChainer::index_ends()
{
    const size_t n = curves_.size();
    starts_.resize(n);
    ends_.resize(n);
    used_.assign(n, 0);
    valid_.assign(n, 0);
    remaining_ = n;
    GkBox box{};
    bool have_box = false;
    for (size_t i = 0; i < n; ++i) {
        GkCurve* c = curves_[i];
        // A curve without two finite ends stays invalid: it is left out of the box and the grid,
        // and nearest never attaches it.
        if (c && gk_curve_start_point(c, &starts_[i]) && gk_curve_end_point(c, &ends_[i]) &&
            gk::finite(&starts_[i]) && gk::finite(&ends_[i])) {
            valid_[i] = 1;
            if (!have_box)
                gk_box_from_point(&box, &starts_[i]);
            gk_box_add_point(&box, &starts_[i]);
            gk_box_add_point(&box, &ends_[i]);
            have_box = true;
        }
    }
    // Written as a negation so that a NaN tolerance also returns here.
    if (!have_box || !(tolerance_ >= 0))
        return;
    // Cells of twice the tolerance (but no more than 1e9 across), so that a
    // cell holds the ends that meet there and little else, and the ends
    // within the tolerance of a point lie in the 2 × 2 cells nearest to it.
    const double width = box.max.x - box.min.x;
    const double height = box.max.y - box.min.y;
    // With tolerance 1 and a small extent a cell is 2 wide. A point 5.2 from the origin then
    // searches cells 2 and 3, covering 4 to 8, which holds all of 4.2 to 6.2. The last term keeps
    // the size above zero when the tolerance and the extent are both 0.
    cell_ = std::max({2 * tolerance_, std::max(width, height) * 1e-9, std::numeric_limits<double>::min()});
    const double nx = width / cell_ + 3;
    const double ny = height / cell_ + 3;
    // These limits keep cell numbers and the combined key cx * stride_ + cy within int64_t; beyond
    // them two cells could share a key.
    if (!std::isfinite(nx) || !std::isfinite(ny) || nx * ny > 4e18 || nx > 3e9 || ny > 3e9)
        return;
    // Starting one cell below the box gives the end points cell numbers from 1 up, so their lower
    // neighbours are still not negative. Keys are therefore never -1, the mark of an empty slot.
    // For height 10 and cell 2, ny is 8 and stride_ 9, while cy runs from 1 to 6.
    origin_ = GkPoint{box.min.x - cell_, box.min.y - cell_};
    stride_ = static_cast<int64_t>(ny) + 1;
    grid_ok_ = true;
    // Each curve is listed once in the cell of each of its ends (once when
    // both lie in one cell); the cells of a table slot form a chain.
    size_t slot_count = 16;
    // There are at most 2n different keys, so the table is at most half full and probing in
    // slot_of always meets an empty slot. The size must be a power of two for the mask there; 10
    // curves give 64 slots.
    while (slot_count < 4 * n)
        slot_count *= 2;
    slot_key_.assign(slot_count, -1);
    slot_head_.assign(slot_count, kNone);
    entry_item_.clear();
    entry_next_.clear();
    entry_item_.reserve(2 * n);
    entry_next_.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        if (!valid_[i])
            continue;
        int64_t last = -1;
        for (const GkPoint* p : {&starts_[i], &ends_[i]}) {
            const int64_t cx = static_cast<int64_t>(std::floor((p->x - origin_.x) / cell_));
            const int64_t cy = static_cast<int64_t>(std::floor((p->y - origin_.y) / cell_));
            const int64_t key = cell_key(cx, cy);
            if (key != last) {
                const size_t s = slot_of(key);
                slot_key_[s] = key;
                entry_item_.push_back(static_cast<uint32_t>(i));
                entry_next_.push_back(slot_head_[s]);
                slot_head_[s] = static_cast<uint32_t>(entry_item_.size() - 1);
            }
            last = key;
        }
    }
}

// The slot holding key, or the empty slot where it would go (linear probing).
size_t CurveChainer::slot_of(int64_t key) const
{
    const size_t mask = slot_key_.size() - 1;
    size_t s = static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (slot_key_[s] != -1 && slot_key_[s] != key)
        s = (s + 1) & mask;
    return s;
}

// Used curves are skipped, and the array size means not found, which build_loop answers by taking
// the earliest unused curve.
size_t CurveChainer::index_of(const GkCurve* curve) const
{
    for (size_t i = 0; i < curves_.size(); ++i)
        if (curves_[i] == curve && !used_[i])
            return i;
    return curves_.size();
}

// The curve must still be unused, or remaining_ would be counted down twice. next_unused_ only
// moves forward, so finding loop starts costs one pass over the array in total.
void CurveChainer::take(size_t index)
{
    used_[index] = 1;
    --remaining_;
    while (next_unused_ < used_.size() && used_[next_unused_])
        ++next_unused_;
}

// Tries the four pairings of curve and loop ends and returns the closest, with infinite distance
// when there is no candidate. A curve may be offered several times without harm, since the result
// doesn't depend on visiting order.
CurveChainer::Candidate CurveChainer::nearest(const GkPoint& loop_start, const GkPoint& loop_end,
                                              const std::vector<uint32_t>& near_start) const
{
    Candidate best{curves_.size(), 0, std::numeric_limits<double>::infinity()};
    auto consider = [&](size_t i) {
        if (used_[i] || !valid_[i])
            return;
        const struct {
            double d;
            int32_t code;
        } tries[4] = {{distance_sq(loop_end, starts_[i]), kEndToStart},
                      {distance_sq(loop_end, ends_[i]), kEndToEnd},
                      {distance_sq(loop_start, starts_[i]), kStartToStart},
                      {distance_sq(loop_start, ends_[i]), kStartToEnd}};
        double d = tries[0].d;
        int32_t code = tries[0].code;
        for (int k = 1; k < 4; ++k) {
            // Strictly less, so equal distances keep the earlier pairing, and attaching forwards
            // at the loop's end wins.
            if (tries[k].d < d) {
                d = tries[k].d;
                code = tries[k].code;
            }
        }
        // The index test is needed because the cells don't yield curves in list order.
        if (d < best.distance || (d == best.distance && i < best.index))
            best = Candidate{i, code, d};
    };
    if (grid_ok_) {
        visit_near(loop_end, consider);
        for (uint32_t i : near_start)
            consider(i);
    } else {
        for (size_t i = next_unused_; i < curves_.size(); ++i)
            consider(i);
    }
    best.distance = std::sqrt(best.distance);
    return best;
}

GkLoop* CurveChainer::build_loop(GkRegion* region, const GkCurve* first)
{
    size_t index = first ? index_of(first) : curves_.size();
    if (index >= curves_.size())
        index = next_unused_;
    if (index >= curves_.size())
        return nullptr;
    GkLoop* loop = gk_loop_new(region, nullptr);
    if (!loop)
        return nullptr;
    GkEdge* edge = gk_edge_new(loop, curves_[index], 1);
    // An edge frees its curve with itself, so the curve is detached first and stays with its
    // owner, still unused.
    if (!edge || !gk_list_append(loop->edges, edge)) {
        if (edge)
            edge->curve = nullptr;
        gk_edge_free(edge);
        gk_loop_free(loop);
        return nullptr;
    }
    take(index);
    // With tolerance 0, ends closer than delta still mark the loop closed, though the search below
    // goes on until they coincide.
    const double attach_tolerance = std::max(tolerance_, gk::delta());
    GkPoint start = starts_[index];
    GkPoint end = ends_[index];
    gk_box_copy(&curves_[index]->box, &loop->box);
    loop->closed = distance(start, end) <= attach_tolerance ? 1 : 0;
    // The curves near the loop's start, looked up again only when the start moves.
    std::vector<uint32_t> near_start;
    bool start_moved = true;
    while (!(distance(start, end) <= tolerance_) && remaining_ > 0) {
        if (start_moved && grid_ok_) {
            near_start.clear();
            visit_near(start, [&](uint32_t i) { near_start.push_back(i); });
        }
        start_moved = false;
        const Candidate c = nearest(start, end, near_start);
        if (!(c.distance <= tolerance_))
            break;
        GkCurve* curve = curves_[c.index];
        const bool at_end = c.code == kEndToStart || c.code == kEndToEnd;
        // For a loop ending at (10,0), a curve from (10,5) to (10,0) gives kEndToEnd: it is
        // appended with direction -1 and the loop's end moves to (10,5).
        const int32_t direction = c.code == kEndToStart || c.code == kStartToEnd ? 1 : -1;
        GkEdge* added = gk_edge_new(loop, curve, direction);
        if (!added)
            break;
        if (!(at_end ? gk_list_append(loop->edges, added)
                     : gk_list_insert_after(loop->edges, nullptr, added))) {
            added->curve = nullptr;
            gk_edge_free(added);
            break;
        }
        // Only after the edge is in the list; on the failures above the curve stays unused and the
        // loop built so far is kept.
        take(c.index);
        switch (c.code) {
        case kEndToStart:
            end = ends_[c.index];
            break;
        case kEndToEnd:
            end = starts_[c.index];
            break;
        case kStartToStart:
            start = ends_[c.index];
            start_moved = true;
            break;
        default:
            start = starts_[c.index];
            start_moved = true;
            break;
        }
        gk_box_union(&loop->box, &curve->box);
        loop->closed = distance(start, end) <= attach_tolerance ? 1 : 0;
    }
    gk_loop_close_gaps(loop, tolerance_);
    // Checked again because closing the gaps works on the edge list, and an empty loop must not be
    // returned.
    if (!loop->edges->head) {
        gk_loop_free(loop);
        return nullptr;
    }
    return loop;
}

// Freed curves are marked used, so a second call frees nothing again and a later remove_used also
// drops their nodes.
void CurveChainer::free_unused()
{
    for (size_t i = 0; i < curves_.size(); ++i) {
        if (!used_[i]) {
            gk_curve_free(curves_[i]);
            used_[i] = 1;
        }
    }
    remaining_ = 0;
}

// Walks list and curves_ in step, so the nodes must stand as they did at construction. Nodes
// appended since lie past the end of curves_ and stay.
void CurveChainer::remove_used(GkList* curves) const
{
    size_t i = 0;
    GkNode* node = curves ? curves->head : nullptr;
    while (node && i < curves_.size()) {
        GkNode* next = node->next;
        if (node->item == curves_[i] && used_[i])
            gk_list_remove_node(curves, node);
        node = next;
        ++i;
    }
}

} // namespace gk
