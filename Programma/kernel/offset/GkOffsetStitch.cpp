// Stitching the valid pieces of offset chains into loops: each loop follows
// its pieces end to start, by nearest start, until it comes back round.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffsetCut.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkLoop.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gk {

namespace {

// A piece lies inside the offset or on it as a whole: one edge stands for it,
// and one of each so many more for a long piece.
constexpr int32_t kProbeStride = 16;

// The loop being stitched, made before its first edge: each edge joins it
// as it comes and its box grows in list order, as gk_loop_new would make
// both from the finished list, without a pass over the edges of its own.
// The edges of the piece being added are kept as runs of chain places (or
// single copies), from which its probes are picked.
class LoopBuilder
{
public:
    explicit LoopBuilder(GkLoop* loop) : loop_(loop) {}
    GkList* edges() const { return loop_->edges; }
    // The copy was appended to the loop's edges.
    void joined_copy(GkEdge* copy)
    {
        join(copy);
        runs_.push_back(Run{copy, -1, 1});
        ++made_;
    }
    // The chain's edge will join the loop's edges (with its list node).
    void joined_taken(GkEdge* edge) { join(edge); }
    // ... as the edges at chain places first..first + count - 1 did.
    void taken_run(int32_t first, int32_t count)
    {
        runs_.push_back(Run{nullptr, first, count});
        made_ += count;
    }
    void begin_piece()
    {
        runs_.clear();
        made_ = 0;
    }
    // The middle edge of the piece, and every kProbeStride-th of a long one.
    void pick_probes(const ChainView& view, std::vector<const GkEdge*>* probes) const
    {
        const int32_t middle = made_ / 2;
        int32_t j0 = 0;
        for (const Run& run : runs_) {
            auto edge_at = [&](int32_t j) -> const GkEdge* {
                return run.copy ? run.copy : view.edges[static_cast<size_t>(run.first + j - j0)];
            };
            for (int32_t j = j0 + (kProbeStride - 1 - j0 % kProbeStride); j < j0 + run.count;
                 j += kProbeStride)
                probes->push_back(edge_at(j));
            if (middle >= j0 && middle < j0 + run.count && middle % kProbeStride != kProbeStride - 1)
                probes->push_back(edge_at(middle));
            j0 += run.count;
        }
    }
    // The loop's box and closure, as gk_loop_new makes them.
    void finish()
    {
        if (!boxed_)
            return;
        loop_->box = box_;
        gk_loop_update_closed(loop_);
    }

private:
    struct Run {
        const GkEdge* copy; // a single copy, else chain places first..first + count - 1
        int32_t first;
        int32_t count;
    };
    void join(GkEdge* edge)
    {
        edge->loop = loop_;
        if (!boxed_) {
            GkPoint start{0.0, 0.0};
            gk_edge_start_point(edge, &start);
            box_ = GkBox{start, start};
            boxed_ = true;
        }
        if (edge->curve)
            gk_box_union(&box_, &edge->curve->box);
    }
    GkLoop* loop_;
    GkBox box_{};
    bool boxed_ = false;
    std::vector<Run> runs_;
    int32_t made_ = 0;
};

// A copy of the edge limited to from..to (either may be null: the edge's own end).
bool append_copy(LoopBuilder& loop, const GkEdge* edge, const GkCurveParam* from, const GkCurveParam* to)
{
    GkEdge* copy = gk_edge_copy(edge);
    if (!copy)
        return false;
    copy->loop = nullptr;
    // The working edge goes when stitching ends: the copy keeps its root, or none.
    copy->source = edge->source;
    gk_edge_set_params(copy, from, to);
    if (std::fabs(copy->curve->end.t - copy->curve->start.t) <= eps() ||
        !(copy->curve->end.t > copy->curve->start.t)) {
        gk_edge_free(copy);
        return true;
    }
    if (!gk_list_append(loop.edges(), copy)) {
        gk_edge_free(copy);
        return false;
    }
    loop.joined_copy(copy);
    return true;
}

// Nodes first..last, in a row in from, move to the tail of to at once.
void splice_to_tail(GkList* from, GkNode* first, GkNode* last, int32_t count, GkList* to)
{
    (first->prev ? first->prev->next : from->head) = last->next;
    (last->next ? last->next->prev : from->tail) = first->prev;
    from->count -= count;
    first->prev = to->tail;
    (to->tail ? to->tail->next : to->head) = first;
    last->next = nullptr;
    to->tail = last;
    to->count += count;
}

// The whole edges of the chain from k on, before the end edge, move to the
// stitched edges with their list nodes: freeing the chain frees them no
// more, and no new node is needed. Nodes still in a row in the chain's list
// (taken at places one after another) move as one.
class EdgeTaker
{
public:
    EdgeTaker(const ChainView& view, LoopBuilder& loop) : view_(view), loop_(loop) {}
    bool take(int32_t k)
    {
        GkEdge* edge = view_.edges[k];
        GkNode* node = view_.nodes[k];
        if (!node) {
            flush();
            return append_copy(loop_, edge, nullptr, nullptr); // taken already
        }
        if (std::fabs(edge->curve->end.t - edge->curve->start.t) <= eps() ||
            !(edge->curve->end.t > edge->curve->start.t))
            return true;
        if (count_ > 0 && k != first_ + count_)
            flush();
        if (count_ == 0) {
            first_node_ = node;
            first_ = k;
        }
        last_node_ = node;
        ++count_;
        view_.nodes[k] = nullptr;
        loop_.joined_taken(edge);
        return true;
    }
    // Takes the edges at places from..to - 1.
    bool take_range(int32_t from, int32_t to)
    {
        for (int32_t k = from; k < to; ++k)
            if (!take(k))
                return false;
        return true;
    }
    void flush()
    {
        if (count_ == 0)
            return;
        splice_to_tail(view_.loop->edges, first_node_, last_node_, count_, loop_.edges());
        loop_.taken_run(first_, count_);
        count_ = 0;
    }

private:
    const ChainView& view_;
    LoopBuilder& loop_;
    GkNode* first_node_ = nullptr;
    GkNode* last_node_ = nullptr;
    int32_t first_ = 0; // the place of the first node
    int32_t count_ = 0;
};

bool copy_piece(const Piece& piece, LoopBuilder& edges)
{
    const ChainView& view = *piece.chain;
    const int32_t n = static_cast<int32_t>(view.edges.size());
    const int32_t si = view.position(piece.start_edge);
    const int32_t ei = view.position(piece.end_edge);
    if (si < 0 || ei < 0)
        return true;
    if (si == ei) {
        const GkEdge* e = piece.start_edge;
        const double s = e->direction >= 0 ? piece.start_param.t : -piece.start_param.t;
        const double t = e->direction >= 0 ? piece.end_param.t : -piece.end_param.t;
        if (std::fabs(s - t) <= eps()) {
            if (!gk_curve_is_closed(e->curve))
                return true;
        } else if (s < t) {
            return append_copy(edges, e, &piece.start_param, &piece.end_param);
        }
        if (n == 1) {
            return append_copy(edges, e, &piece.start_param, nullptr) &&
                   append_copy(edges, e, nullptr, &piece.end_param);
        }
    }
    if (!append_copy(edges, piece.start_edge, &piece.start_param, nullptr))
        return false;
    // The places after the start edge's up to the end edge's, round past
    // the chain's last edge when the end edge comes first.
    EdgeTaker taker(view, edges);
    if (!(si < ei ? taker.take_range(si + 1, ei) : taker.take_range(si + 1, n) && taker.take_range(0, ei)))
        return false;
    taker.flush();
    return append_copy(edges, piece.end_edge, nullptr, &piece.end_param);
}

// Piece start points bucketed in cells of the search radius.
class PointGrid
{
public:
    PointGrid(const std::vector<Piece>& pieces, double cell) : cell_(cell > 0 ? cell : 1e-300)
    {
        for (size_t k = 0; k < pieces.size(); ++k)
            cells_[key(coord(pieces[k].start_point.x), coord(pieces[k].start_point.y))].push_back(k);
    }
    template <class Fn> void near(const GkPoint& p, Fn fn) const
    {
        const int64_t cx = coord(p.x);
        const int64_t cy = coord(p.y);
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (int64_t y = cy - 1; y <= cy + 1; ++y) {
                auto it = cells_.find(key(x, y));
                if (it != cells_.end())
                    for (size_t k : it->second)
                        fn(k);
            }
    }

private:
    int64_t coord(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
    static uint64_t key(int64_t x, int64_t y)
    {
        return (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(y);
    }
    double cell_;
    std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};

// marked: the loop offset's stitching, which takes GK_LOOP_OFFSET_AREA.
void keep_or_free(GkLoop* loop, GkList* result, bool marked)
{
    if (!loop)
        return;
    if (!loop->edges->head || (loop->closed && !(std::fabs(gk_loop_area(loop)) > delta())) ||
        !gk_list_append(result, loop)) {
        gk_loop_free(loop);
        return;
    }
    if (marked && loop->closed)
        loop->flags |= GK_LOOP_OFFSET_AREA;
}

} // namespace

void stitch_pieces(std::vector<Piece>& pieces, GkList* result, const PieceStarts* starts,
                   std::vector<const GkEdge*>* probes)
{
    // The piece that goes on where piece k ends: the one that starts at the
    // partner of its end cut, the same crossing seen from the other chain.
    auto follower = [&](size_t k) {
        const GkOffsetCut* end = pieces[k].end_cut;
        if (!starts || !end || !end->partner)
            return pieces.size();
        const auto it = starts->find(end->partner);
        return it == starts->end() ? pieces.size() : it->second;
    };
    const double l1 = 100 * delta();
    const double l2 = 0.1 * delta();
    std::vector<bool> used(pieces.size(), false);
    const PointGrid grid(pieces, l1);
    // Loops start at pieces some piece leads into. One that starts at a
    // crossing where nothing arrives is a stray along the offset within
    // tolerance (curves crossing at a shallow angle near a third): begun
    // there, a loop would follow it and leave the true way round unclosed.
    std::vector<bool> entered(pieces.size(), false);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const size_t f = follower(k);
        if (f < pieces.size())
            entered[f] = true;
        if (!starts || !pieces[k].start_cut || !pieces[k].start_cut->partner)
            entered[k] = true;
    }
    std::vector<size_t> order;
    order.reserve(pieces.size());
    for (const bool pass : {true, false})
        for (size_t k = 0; k < pieces.size(); ++k)
            if (entered[k] == pass)
                order.push_back(k);
    size_t next_start = 0;
    while (true) {
        while (next_start < order.size() && used[order[next_start]])
            ++next_start;
        if (next_start == order.size())
            return;
        const size_t first_unused = order[next_start];
        GkLoop* loop = gk_loop_new(nullptr, nullptr);
        if (!loop)
            return;
        LoopBuilder edges(loop);
        const GkPoint s = pieces[first_unused].start_point;
        const size_t first = first_unused;
        size_t current = first_unused;
        bool closed = false;
        bool failed = false;
        while (true) {
            used[current] = true;
            edges.begin_piece();
            if (!copy_piece(pieces[current], edges)) {
                failed = true;
                break;
            }
            if (probes)
                edges.pick_probes(*pieces[current].chain, probes);
            const GkPoint end = pieces[current].end_point;
            const size_t follows = follower(current);
            if (follows == first) {
                closed = true;
                break;
            }
            if (follows < pieces.size() && !used[follows]) {
                current = follows;
                continue;
            }
            size_t best = pieces.size();
            double best_d = 0;
            bool at_once = false;
            grid.near(end, [&](size_t k) {
                if (used[k])
                    return;
                const double d = gk_point_distance(&pieces[k].start_point, &end);
                // The first in list order closer than l2 wins at once, else the nearest within l1.
                if (d < l2) {
                    if (!at_once || k < best) {
                        best = k;
                        best_d = d;
                        at_once = true;
                    }
                    return;
                }
                if (!at_once && d <= l1 &&
                    (best == pieces.size() || d < best_d || (d == best_d && k < best))) {
                    best = k;
                    best_d = d;
                }
            });
            // Back at the start closes the loop, unless a piece starts nearer:
            // pieces shorter than l1 would otherwise each close a loop of their own.
            const double to_start = gk_point_distance(&end, &s);
            if (loop->edges->head && to_start <= l1 && (best == pieces.size() || to_start <= best_d)) {
                closed = true;
                break;
            }
            if (best == pieces.size())
                break;
            current = best;
        }
        if (failed) {
            gk_loop_free(loop);
            return;
        }
        edges.finish();
        if (closed)
            loop->closed = 1;
        keep_or_free(loop, result, probes != nullptr);
    }
}

} // namespace gk
