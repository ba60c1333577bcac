#pragma once

// Private: the stages of a region boolean.

#include "kernel/GkRegion.h"
#include "kernel/GkRegionIndex.h"

#include <vector>

namespace gk {

// Which of a side's lists a piece is in.
enum class PieceList : uint8_t { All, Inside, Outside, Same, Opposite };

// What happens to the inside/outside status across the end of a piece: kept
// (a vertex of its loop that the other boundary does not touch), flipped (a
// clean crossing of the other boundary away from anyone's vertex), or unknown.
enum class Junction : uint8_t { Unknown, Keep, Flip };

// A piece of an edge between two consecutive cuts.
struct GkBoolPiece
{
    GkEdge* source;
    GkCurve* curve; // owned until a result takes it
    GkCurve* key;   // the same pointer, kept for the flag lookup
    PieceList list;
    Junction at_start; // at the curve's start parameter
    Junction at_end;
};

// One argument of a boolean with its pieces in cut order, and per loop the
// pieces in the order the loop runs through them (-1: an edge left no piece).
struct GkBoolSide
{
    GkRegion* region;
    std::vector<GkBoolPiece> pieces;
    std::vector<std::vector<int32_t>> runs;
};

// A region's edges in loop order, indexed by their boxes (grown enough to
// stay valid while snapping moves them).
struct EdgeSet
{
    std::vector<GkEdge*> edges;
    std::vector<size_t> loop_first; // index of each loop's first edge, then edges.size()
    BoxIndex index;
};

EdgeSet edge_set(const GkRegion* region);

// Frees the edges shorter than 100ε and joins their neighbours.
void drop_short_edges(GkRegion* region);
// Snaps the outer loops onto each other (tolerance 10ε): b's edges against
// a's outer loop, then a's against b's.
void snap_outer_loops(const EdgeSet& a, const EdgeSet& b);
// Moves the vertices of a within ε of a vertex or an edge of b onto it, then
// those of b onto a.
void snap_vertices(const EdgeSet& a, const EdgeSet& b);
// Cuts both sides' edges where they meet into pieces.
void cut_sides(GkBoolSide& a, GkBoolSide& b, const EdgeSet& ea, const EdgeSet& eb);
// Classifies a's pieces against b's, then b's against a's.
void classify_sides(GkBoolSide& a, GkBoolSide& b);
void free_side(GkBoolSide& side);

} // namespace gk
