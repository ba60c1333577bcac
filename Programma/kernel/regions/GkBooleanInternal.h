#pragma once

// Private: the stages of a region boolean.

#include "kernel/regions/GkRegion.h"
#include "kernel/regions/GkRegionIndex.h"

#include <algorithm>
#include <vector>

namespace gk {

// Frees the vector's storage (an assignment of {} only empties it).
template <class T> void release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

// Which of a side's lists a piece is in.
enum class PieceList : uint8_t { All, Inside, Outside, Same, Opposite };

// What happens to the inside/outside status across the end of a piece: kept
// (a vertex of its loop that the other boundary does not touch), flipped (a
// clean crossing of the other boundary away from anyone's vertex), or unknown.
enum class Junction : uint8_t { Unknown, Keep, Flip };

// The points where pieces meet: a vertex of a loop, or a crossing of the two
// boundaries. Cuts that are not made (too near an end or another cut) join
// the point they fall on, so that each class holds the piece ends meeting there.
class Junctions
{
public:
    uint32_t add() { return add(1); }
    // n new junctions; the first one's id.
    uint32_t add(size_t n)
    {
        const size_t first = parent_.size();
        parent_.resize(first + n);
        for (size_t j = first; j < first + n; ++j)
            parent_[j] = static_cast<uint32_t>(j);
        return static_cast<uint32_t>(first);
    }
    uint32_t find(uint32_t j)
    {
        while (parent_[j] != j) {
            parent_[j] = parent_[parent_[j]];
            j = parent_[j];
        }
        return j;
    }
    void unite(uint32_t a, uint32_t b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
            parent_[std::max(a, b)] = std::min(a, b);
    }
    size_t size() const { return parent_.size(); }
    void reserve(size_t n) { parent_.reserve(n); }
    // Frees the table (no junctions left).
    void release() { gk::release(parent_); }

private:
    std::vector<uint32_t> parent_;
};

// A piece of an edge between two consecutive cuts: the source edge's curve
// from t0 to t1. Only the pieces a result takes are copied.
struct GkBoolPiece {
    GkEdge* source;
    double t0;
    double t1;
    int32_t index0;
    int32_t index1;
    uint32_t junction_start; // where the curve's start parameter lies
    uint32_t junction_end;
    PieceList list;
    Junction before; // where the piece starts along its loop
    Junction after;  // where it ends along its loop
    bool whole;      // the piece is its whole source curve
};

// The piece as a view of its source curve (the data shared, its own
// parameters and box).
GkCurve piece_curve(const GkBoolPiece& piece);

// One argument of a boolean with its pieces in cut order, and per loop the
// pieces in the order the loop runs through them (-1: an edge left no piece).
struct GkBoolSide {
    GkRegion* region;
    std::vector<GkBoolPiece> pieces;
    std::vector<std::vector<int32_t>> runs;
};

// A region's edges in loop order, indexed by their boxes (grown enough to
// stay valid while snapping moves them) for pair_edges.
struct EdgeSet {
    std::vector<GkEdge*> edges;
    std::vector<size_t> loop_first; // index of each loop's first edge, then edges.size()
    size_t outer_end = 0;           // the edges of the outer loops are edges[0 .. outer_end)
    std::vector<GkBox> boxes;       // the grown boxes
    BoxIndex index;
};

// The first outer_loops loops of the region are outer boundaries (one for a
// plain region; several when the loops of disjoint regions are taken together).
// Edges shorter than 100ε are freed first and their neighbours joined.
EdgeSet edge_set(GkRegion* region, size_t outer_loops);

// For every edge of one set, the edges of the other set whose grown boxes
// come near its own, in increasing order: a superset of what any query of
// the snapping and cutting stages can ask for, found in one walk of both indexes.
struct NearEdges {
    std::vector<uint32_t> first; // edge i's list is items[first[i] .. first[i + 1])
    std::vector<uint32_t> items;

    // The listed edges of `other` below limit whose grown boxes meet q, in increasing order.
    void query(size_t i, const EdgeSet& other, const GkBox& q, size_t limit,
               std::vector<uint32_t>& out) const;
};

struct EdgePairs {
    NearEdges a_to_b;
    NearEdges b_to_a;
};

EdgePairs pair_edges(const EdgeSet& a, const EdgeSet& b);

// Snaps the outer loops onto each other (tolerance 10ε): b's edges against
// a's outer loops, then a's against b's.
void snap_outer_loops(const EdgeSet& a, const EdgeSet& b, const EdgePairs& near);
// Moves the vertices of a within ε of a vertex or an edge of b onto it, then
// those of b onto a.
void snap_vertices(const EdgeSet& a, const EdgeSet& b, const EdgePairs& near);
// A place where an edge is to be cut.
struct Cut {
    GkCurveParam param;
    bool clean;        // a single crossing, away from the other curve's ends
    uint32_t junction; // the crossing's
};

// A cut of edge `edge` of a set.
struct EdgeCut {
    uint32_t edge;
    Cut cut;
};

// The cuts of both sides' edges, in the order found.
struct SideCuts {
    std::vector<EdgeCut> a;
    std::vector<EdgeCut> b;
};

// Where the edges of the two sets meet, each meeting a new junction.
SideCuts find_cuts(const EdgeSet& ea, const EdgeSet& eb, const EdgePairs& near, Junctions& junctions);
// Cuts both sides' edges into pieces at the cuts (and frees them), and records where the pieces meet.
void cut_sides(GkBoolSide& a, GkBoolSide& b, const EdgeSet& ea, const EdgeSet& eb, SideCuts& cuts,
               Junctions& junctions);
// Classifies a's pieces against b's, then b's against a's.
void classify_sides(GkBoolSide& a, GkBoolSide& b);

enum class Linked : uint8_t {
    Yes,
    No,     // nothing made, the pieces left as they were
    Failed, // out of memory: nothing made, the pieces freed
};

// The result loops of a boolean linked straight through the junctions of
// the pieces taken (in the order given), with their gaps closed as chaining
// would: possible when every junction joins exactly two of them, within the
// tolerance; else No. Once linked, the pieces are freed before the loops are
// made. The edge made of taken[k] gets (*flags)[k] when flags is given, before
// the gaps are closed (clean-up merges only edges of equal flags). The
// junctions may be freed by the call.
Linked link_pieces(std::vector<GkBoolPiece>& taken, Junctions& junctions, double tolerance,
                   std::vector<GkLoop*>& loops, const std::vector<uint32_t>* flags);

// A union (else a difference) of a and b, whose first outer_a (outer_b)
// loops are outer boundaries and the others their holes: the loops of
// several disjoint regions may be given as one. As gk_region_union.
GkList* region_boolean(GkRegion* a, size_t outer_a, GkRegion* b, size_t outer_b, GkList* result,
                       bool is_union);

} // namespace gk
