#pragma once

// Private: Bézier pieces as the intersection recursion carries them, and the
// record rules of the B-spline solvers.

#include "kernel/curves/GkTypes.h"
#include "kernel/intersect/GkIntersectBezier.h"

#include <cstdint>
#include <vector>

namespace gk {

// A piece with its own control points and the measures the recursion reads.
struct BezierPart {
    std::vector<GkHPoint> ctrl;
    int32_t order = 0;
    double offset = 0;
    double t0 = 0;
    double t1 = 1;
    int32_t index = 0;
    int32_t code = 0;     // turning code of the control polygon
    GkPoint cone[2] = {}; // its bounding edge directions, counter-clockwise from cone[0] to cone[1]
    GkPoint start = {};   // points at u = 0 and u = 1, offset applied
    GkPoint end = {};
    double size = -1;   // distance from the chord; -1 when the polygon turns too far
    int32_t depth = 0;  // halvings since the piece was cut from its curve
    double root_t0 = 0; // the range of that original piece
    double root_t1 = 1;
    GkBox box = {};        // of the control points, grown by the offset
    bool measured = false; // code, cone, start, end and size are current

    const double* data() const { return &ctrl[0].x; }
    double* data() { return &ctrl[0].x; }
};

// A piece of the given control points with its box, not yet measured; false
// when a weight is not above ε.
bool make_piece(const GkBezierPiece& source, BezierPart& out);
// Recomputes code, cone, end points and size; false when an end cannot be evaluated.
bool measure_piece(BezierPart& piece);
// De Casteljau at the middle; false when a half cannot be measured.
bool halve_piece(const BezierPart& piece, BezierPart& left, BezierPart& right);
// The same with only the control points and boxes of the halves (measure_piece later).
bool split_piece(const BezierPart& piece, BezierPart& left, BezierPart& right);
// The two parts of the piece at the fraction split of its parameter range,
// not yet measured.
void split_piece_at(const BezierPart& piece, double split, BezierPart& left, BezierPart& right);

// Bounds the work of one pair of pieces: coincident or nearly coincident
// pieces would otherwise be halved without end.
struct Budget {
    int64_t visits = 0;
    bool spent() const { return visits > kMaxVisits; }
    static constexpr int64_t kMaxVisits = 1 << 15;
    static constexpr int32_t kMaxDepth = 40;
};

inline bool can_halve(const BezierPart& p)
{
    return p.depth < Budget::kMaxDepth;
}

// The recursion of two pieces (hull test, single-crossing Newton, halving,
// final flat solve); returns the sum of the record results.
int32_t pair_recursion(BezierPart& a, BezierPart& b, GkList* list, Budget& budget);
// False when the bounding polygons of two pieces that turn one way are apart.
bool hull_test(const BezierPart& a, const BezierPart& b);
// Both pieces flatter than √δ: their contacts or common stretch, halving the
// larger piece while nothing is found and it is above δ.
int32_t final_step(const BezierPart& a, const BezierPart& b, GkList* list, Budget& budget);

// The record rules of gk_isect_add_spline on global parameters.
int32_t add_spline_record(GkList* list, const GkCurveParam& p1, const GkCurveParam& p2, const GkPoint& point,
                          double error, int32_t kind);
// Re-adds every record of from to into by those rules and empties from;
// returns the sum of the results.
int32_t merge_spline_records(GkList* from, GkList* into);

// Removes the contact records that lie inside a stretch shared by both
// curves (between two overlap ends, paired in the order of param1): where
// the curves coincide every point is within δ of the other curve.
void drop_contacts_in_stretches(GkList* list);

// The span's Bézier piece cut to [max(from, span start), min(to, span end)],
// with its box, not yet measured; false for an empty span or range.
bool span_piece(const GkSplineData* data, int32_t span, double from, double to, BezierPart& out);

} // namespace gk
