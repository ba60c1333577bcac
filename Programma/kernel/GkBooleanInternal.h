#pragma once

// Private: the stages of a region boolean.

#include "kernel/GkRegion.h"

#include <vector>

namespace gk {

// Which of a side's lists a piece is in.
enum class PieceList : uint8_t { All, Inside, Outside, Same, Opposite };

// A piece of an edge between two consecutive cuts.
struct GkBoolPiece
{
    GkEdge* source;
    GkCurve* curve; // owned until a result takes it
    GkCurve* key;   // the same pointer, kept for the flag lookup
    PieceList list;
};

// One argument of a boolean with its pieces in cut order.
struct GkBoolSide
{
    GkRegion* region;
    std::vector<GkBoolPiece> pieces;
};

// Frees the edges shorter than 100ε and joins their neighbours.
void drop_short_edges(GkRegion* region);
// Snaps the outer loops onto each other (tolerance 10ε): b's edges against
// a's outer loop, then a's against b's.
void snap_outer_loops(GkRegion* a, GkRegion* b);
// Moves the vertices of a within ε of a vertex or an edge of b onto it, then
// those of b onto a.
void snap_vertices(GkRegion* a, GkRegion* b);
// Cuts both sides' edges where they meet into pieces.
void cut_sides(GkBoolSide& a, GkBoolSide& b);
// Classifies a's pieces against b's, then b's against a's.
void classify_sides(GkBoolSide& a, GkBoolSide& b);
void free_side(GkBoolSide& side);

} // namespace gk
