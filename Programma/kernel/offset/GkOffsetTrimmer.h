#pragma once

// Private: trimming offset chains against each other. One Trimmer runs the
// stages in turn: intersecting the chains and recording cuts
// (GkOffsetTrimIntersect.cpp), withdrawing duplicate and cancelling cuts
// (GkOffsetTrimDedupe.cpp), classifying the pieces between cuts as valid or
// not (GkOffsetTrimClassify.cpp), and at region level assembling loops that
// cut each other (GkOffsetTrimAssemble.cpp). The entry points and stitching
// are in GkOffsetTrim.cpp.

#include "kernel/offset/GkOffsetCut.h"
#include "kernel/offset/GkOffsetDistance.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkRegionIndex.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace gk::trim {

using gk::ChainView;

// Adjacency flags of a pair of chains.
enum : int32_t {
    ADJ_NEXT = 1,     // the second chain follows the first
    ADJ_WRAP = 2,     // first and last chain of a closed loop
    ADJ_JUNCTION = 4, // the two edges meet where the chains meet: no parallel test
};

inline GkOffsetCut* cut_at(GkNode* node)
{
    return static_cast<GkOffsetCut*>(node->item);
}

// The crossings of two edges' curves a trimmer cuts at (appended to out).
void edges_intersect(const GkCurve* a, const GkCurve* b, int32_t adjacency, GkList* out);

struct EdgeRef {
    int32_t chain;
    int32_t edge;
    const GkBox* box; // the edge curve's
};

class Trimmer
{
public:
    // At loop level distance measures the source (null: the trimmer makes its
    // own); nearest finds points on it (null: the trimmer's own).
    Trimmer(const GkLoop* source, double d, GkList* chains, bool loop_level,
            const gk::SourceDistance* distance = nullptr, const gk::LoopNearest* nearest = nullptr);
    std::vector<ChainView>& views() { return views_; }

    // Loop level, in this order.
    void intersect_all(bool closed_source);
    void remove_duplicates();
    // Leaves untested the chain ends whose side no piece needs.
    void test_only_needed_ends() { lazy_ends_ = true; }
    void classify_pieces();

    // Region level: keep what lies on the left of every other loop.
    void assemble(GkList* result);

private:
    struct Place {
        const GkEdge* edge;
        GkCurveParam param;
    };

    // Intersecting (GkOffsetTrimIntersect.cpp).
    static int32_t pair_kind(int32_t cls, bool partner);
    void make_pair(const ChainView& a, int32_t pi, const GkCurveParam& p1, const ChainView& b, int32_t qi,
                   const GkCurveParam& p2, const GkPoint& point, int32_t cls);
    void record(const ChainView& a, int32_t pi, const ChainView& b, int32_t qi, int32_t adjacency,
                GkList* found);

    // Withdrawing (GkOffsetTrimDedupe.cpp).
    bool edges_meet_smoothly(const GkEdge* first, const GkEdge* second) const;
    bool dedupe_pass(const ChainView& view);
    bool coincident_pass(const ChainView& view);
    // A shared stretch that ends where the next begins is no stretch end at all.
    bool stretch_pass(const ChainView& view);

    // Classifying (GkOffsetTrimClassify.cpp).
    // 1 valid, 0 invalid, -1 undetermined.
    int32_t validity(bool located, const Place& place) const;
    static GkCurveParam mean(const GkCurveParam& a, const GkCurveParam& b);
    // The cut before node that is not at the same position; null when none.
    GkNode* previous_distinct(const ChainView& view, GkNode* node) const;
    GkNode* next_distinct(const ChainView& view, GkNode* node) const;
    // Mid parameter of an edge.
    static GkCurveParam middle(const GkEdge* edge) { return mean(edge->curve->start, edge->curve->end); }
    // A cut on a cap, or at the end next to one, has a valid piece before it.
    static bool cap_rule(const ChainView& view, const GkOffsetCut* c);
    // A place inside the piece before the cut; false when there is none.
    bool locate_before(const ChainView& view, GkNode* node, Place* out) const;
    bool locate_after(const ChainView& view, GkNode* node, Place* out) const;
    void classify_cut(const ChainView& view, GkNode* node);
    // Start and end cuts at the chain's first and last edges that are not caps.
    void add_chain_ends(const ChainView& view);
    void mark_loop_ends(const ChainView& view);

    // Assembling (GkOffsetTrimAssemble.cpp).
    int32_t side_at(const GkLoop* other, bool located, const Place& place) const;
    void classify_sides(const ChainView& view, GkNode* node);
    // The piece lies inside a clockwise loop of the list: a hole covers it.
    bool covered_by_hole(const gk::Piece& piece) const;

    const GkLoop* source_;
    gk::LoopNearest own_nearest_;
    const gk::LoopNearest& nearest_;
    std::unique_ptr<gk::SourceDistance> own_distance_;
    const gk::SourceDistance* distance_;
    double d_;
    bool loop_level_;
    bool lazy_ends_ = false;
    // Region level: each loop's orientation, and a loop's place among them.
    std::vector<int32_t> orientation_;
    std::unordered_map<const GkLoop*, size_t> loop_index_;
    gk::BoxIndex holes_;             // the boxes of the closed clockwise loops
    std::vector<size_t> open_holes_; // clockwise loops not marked closed
    std::vector<ChainView> views_;
};

} // namespace gk::trim
