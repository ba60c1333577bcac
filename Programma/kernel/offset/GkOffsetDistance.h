#pragma once

// Private: distances from points to a source loop, which must not change
// while this is in use. The offset asks it of every crossing and of every
// stitched edge, so lines and arcs are measured in closed form and the
// edges are grouped in loop order, where neighbours lie together.

#include "kernel/regions/GkRegion.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace gk {

class SourceDistance
{
public:
    explicit SourceDistance(const GkLoop* loop);
    // The least distance from x to the loop when below limit, else infinity.
    double within(const GkPoint& x, double limit) const;
    // Some point of the loop lies nearer x than r.
    bool any_nearer(const GkPoint& x, double r) const;

private:
    enum class Kind : int16_t { Line, Arc, Circle, Other };
    // A shape as it is measured: lines, nearly all of a dense outline, keep
    // their ends alone (their box is that of the ends); the rest also their
    // record in more_. A whole line's or arc's ends are read from its curve
    // record, the others' from own_.
    struct Shape {
        const GkLineData* ends; // p0: start point (line, arc), or the centre (circle); p1: end point;
                                // null for a whole arc
        int32_t more;           // the index in more_; -1 for a line
        Kind kind;
        int16_t side; // arc: the sign of cross(b - a, p - a) for p on it
    };
    struct More {
        GkPoint c;            // arc centre
        double r;             // arc radius
        const GkCurve* curve; // a whole arc's record; Other: measured through the curve functions (a point)
        GkBox box;
    };
    // A shape being made: everything it may keep.
    struct Made {
        Kind kind;
        GkPoint a;
        GkPoint b;
        GkPoint c;
        double r;
        double side;
        const GkCurve* curve;
    };
    struct Node {
        GkBox box;
        int32_t first; // children (inner node) or shapes (leaf), a run of them
        int32_t count;
        bool leaf;
    };
    void add(const Made& s, const GkBox& box);
    void add_line(const GkPoint& a, const GkPoint& b);
    // Inline: the leaves ask it of every shape.
    [[gnu::always_inline]] inline GkBox box_of(const Shape& s) const;
    // A polyline segment by segment, each a line or an arc (the part of it
    // within the curve's range).
    void add_record(const GkArcData& piece, const GkCurve* curve);
    bool add_segments(const GkCurve* curve);
    // Conics and splines as chords within far less than δ: their projections
    // find a nearest point only near where they start looking.
    static constexpr size_t kMostChords = 1 << 16;
    bool add_flattened(const GkCurve* curve);
    double distance_sq(const Shape& s, const GkPoint& x) const;
    // Walks the nodes nearer than the squared bound, shrinking it to each
    // nearer distance when tighten; without, stops and returns true at the first.
    bool search(const GkPoint& x, double* bound_sq, bool tighten) const;

    std::vector<Shape> shapes_;
    std::deque<GkLineData> own_; // the ends of shapes that are not whole lines or arcs
    std::vector<More> more_;
    std::vector<Node> nodes_; // the root last
    struct Pending {
        int32_t node;
        double gap_sq; // from the query point to the node's box
    };
    mutable std::vector<Pending> stack_;
};

} // namespace gk
