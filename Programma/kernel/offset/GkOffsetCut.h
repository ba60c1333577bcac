#pragma once

// Private records of the offset trimming: the cuts kept in a chain's sides
// list and a view of a chain's edges by position.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkVector.h"
#include "kernel/regions/GkRegion.h"
#include "kernel/regions/GkRegionInternal.h" // edge_start_param, edge_end_param

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

// One cut of a chain, sorted along it in the chain's sides list.
struct GkOffsetCut {
    GkPoint point;
    GkOffsetCut* partner; // the cut at the same place on the other chain, or null
    int32_t reserved0;
    GkEdge* edge;
    GkCurveParam param;
    int32_t kind;
    int32_t reserved1; // -1
    int32_t at;        // the edge's place in its chain where known when made, else -1
};

// Kind bits of a cut.
enum : int32_t {
    GK_CUT_PLAIN = 1,
    GK_CUT_BEFORE_OUT = 2, // piece before: invalid / left of the partner's loop
    GK_CUT_BEFORE_IN = 4,  // piece before: valid / right of the partner's loop
    GK_CUT_AFTER_OUT = 8,
    GK_CUT_AFTER_IN = 16,
    GK_CUT_SAME_START = 32, // a stretch shared with the partner, same direction
    GK_CUT_SAME_END = 64,
    GK_CUT_OPP_START = 128, // a stretch shared with the partner, opposite direction
    GK_CUT_OPP_END = 256,
    GK_CUT_WITHDRAWN = 512,
};

namespace gk {

// A chain's edges by position.
struct ChainView {
    GkLoop* loop = nullptr;
    std::vector<GkEdge*> edges;
    // The chain's list nodes of the edges; a node moves on with its edge
    // when stitching takes the whole edge, and is null from then on.
    mutable std::vector<GkNode*> nodes;

    explicit ChainView(GkLoop* chain);
    int32_t position(const GkEdge* edge) const;
    // The place of the cut's edge: the one it was made with when that still holds.
    int32_t position(const GkOffsetCut* cut) const
    {
        const int32_t at = cut->at;
        return at >= 0 && static_cast<size_t>(at) < edges.size() &&
                       edges[static_cast<size_t>(at)] == cut->edge
                   ? at
                   : position(cut->edge);
    }

private:
    static constexpr size_t kScanLimit = 16;
    // A long chain's edges sorted by address with their positions, made at
    // the first search: most chains are asked about a few cut edges only.
    mutable std::vector<std::pair<const GkEdge*, int32_t>> index_;
};

bool edge_point_at(const GkEdge* edge, GkCurveParam p, GkPoint* out);
// Unit tangent along the edge at p (inline: the bridging and trimming of
// lines call it for every joint).
inline bool edge_tangent_at(const GkEdge* edge, GkCurveParam p, GkPoint* out)
{
    GkPoint t;
    if (edge->curve->type == GK_TYPE_LINE) {
        // A line's, as gk_curve_eval_tangent gives it, without the general evaluation.
        const GkLineData* line = static_cast<const GkLineData*>(edge->curve->data);
        t = GkPoint{line->p1.x - line->p0.x, line->p1.y - line->p0.y};
    } else if (!gk_curve_eval_tangent(edge->curve, &p, nullptr, &t)) {
        return false;
    }
    if (edge->direction < 0)
        t = GkPoint{-t.x, -t.y};
    return gk_vector_unit(&t, out);
}
// The cut lies within δ of its edge's start (end) point.
bool cut_at_edge_start(const GkOffsetCut* cut);
bool cut_at_edge_end(const GkOffsetCut* cut);
// -1, 0 or 1: the order of two cuts along the chain.
int32_t cut_order(const ChainView& chain, const GkOffsetCut* a, const GkOffsetCut* b);
// Inserts the cut into the chain's sides list before the first cut it precedes.
bool insert_cut(const ChainView& chain, GkOffsetCut* cut);
GkOffsetCut* new_cut(GkEdge* edge, const GkCurveParam& param, const GkPoint& point, int32_t kind);
// Removes withdrawn cuts; their partners lose the link.
void remove_withdrawn(GkLoop* chain);
void withdraw(GkOffsetCut* cut, bool with_partner);

// gk_loop_side_of_point for a closed loop whose orientation is known (ccw:
// gk_loop_orientation is GK_LOOP_CCW): a point farther than δ outside the
// loop's box lies outside it, on its right when it runs counter-clockwise.
int32_t closed_loop_side(const GkLoop* loop, bool ccw, const GkPoint& point);

// A piece between two cuts of a chain.
struct Piece {
    const ChainView* chain;
    GkEdge* start_edge;
    GkCurveParam start_param;
    GkEdge* end_edge;
    GkCurveParam end_param;
    GkPoint start_point;
    GkPoint end_point;
    const GkOffsetCut* start_cut = nullptr; // the cuts the piece starts and ends at, when known
    const GkOffsetCut* end_cut = nullptr;
};

// The pieces that start at each cut (or at a cut in the same place on its chain).
using PieceStarts = std::unordered_map<const GkOffsetCut*, size_t>;

class SourceDistance;

class LoopNearest;

// gk_offset_trim_chains and gk_offset_stitch_chains in one, testing only the
// chain ends whose side decides a piece; the loops are the same. distance
// measures the source, nearest finds points on it; probes receives the
// edges that stand for the pieces.
void offset_trim_and_stitch(const GkLoop* source, const SourceDistance& distance, const LoopNearest& nearest,
                            double d, GkList* chains, GkList* result, std::vector<const GkEdge*>* probes);

// Stitches the pieces into loops appended to result: a loop that is open, or
// closed with |area| > δ, is kept. With starts, a piece ending at a crossing
// goes on with the unused piece that starts at the partner cut there. probes
// (may be null) receives edges that stand for the pieces: the middle one of
// each, and more of a long one.
void stitch_pieces(std::vector<Piece>& pieces, GkList* result, const PieceStarts* starts = nullptr,
                   std::vector<const GkEdge*>* probes = nullptr);

// Nearest points on a source loop, which must not change while this is in
// use. With a box tree for many queries (built after the first few); the
// queries without one check the boxes of runs of consecutive edges, and
// edge boxes only in the runs that can hold the nearest.
class LoopNearest
{
public:
    explicit LoopNearest(const GkLoop* loop, bool with_tree = true);
    bool nearest(const GkPoint& x, GkLoopPos* pos, GkPoint* foot) const;
    // gk_offset_point_valid against this loop. A last query leaves the tree
    // unbuilt: it would not pay for itself.
    bool valid(double d, const GkPoint& x, bool last = false) const;

private:
    struct Node {
        GkBox box;
        int32_t left; // child nodes, or -1
        int32_t right;
        int32_t first; // leaf range in order_
        int32_t count;
    };
    // The foot of the perpendicular (when it lies on the curve) and both ends.
    struct Candidate {
        GkCurveParam param;
        GkPoint foot;
        double distance;
    };
    // Consecutive edges of the loop's list under one box: kRunEdges list
    // nodes (fewer in the last run) from first.
    struct Run {
        GkBox box;
        GkNode* first;
    };
    struct Evaluated {
        int32_t edge; // position among the edges
        GkEdge* ptr;
        int32_t count;
        Candidate c[3];
    };
    static constexpr int32_t kListQueries = 4;
    static constexpr int32_t kRunEdges = 32;
    bool use_tree(bool last) const;
    void prepare() const;
    int32_t build(int32_t first, int32_t count) const;
    // Index of the edge holding the nearest point, -1 when none; least (may be
    // null) receives the least distance, which the tie rule's foot can exceed by δ.
    int32_t nearest_edge(const GkPoint& x, GkLoopPos* pos, GkPoint* foot, double* least = nullptr,
                         bool last = false) const;
    void evaluate(int32_t e, GkEdge* edge, const GkPoint& x, double* best) const;
    void search_tree(const GkPoint& x, double* best) const;
    void make_runs() const;
    // Every edge that can come within 2δ of the least distance, bounded by
    // the least distance to an edge box's farthest corner, is evaluated in
    // loop order; runs whose box lies beyond are passed over whole.
    void search_runs(const GkPoint& x, double* best) const;

    const GkLoop* loop_;
    bool with_tree_;
    mutable bool prepared_ = false;
    mutable int32_t queries_ = 0;
    mutable std::vector<GkEdge*> edges_;
    mutable std::vector<GkBox> boxes_;
    mutable std::vector<std::array<GkPoint, 2>> ends_; // curve start and end points
    mutable std::vector<int32_t> order_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<Run> runs_;
    // Scratch of one query.
    mutable std::vector<Evaluated> evaluated_;
    mutable std::vector<int32_t> stack_;
};

} // namespace gk
