#pragma once

// Bézier pieces and rational Bernstein functions. A piece is n control points
// of d doubles each, one after the other: d = 3 for homogeneous curve points
// (X, Y, W), d = 2 for the pairs (N, D) of a rational function
// f(t) = Σ Bk(t)·Nk / Σ Bk(t)·Dk on [0, 1].

#include "kernel/curves/GkTypes.h"

// One record of gk_bernstein_stationary_points (free with gk_free).
struct GkExtremum {
    double t;
    int32_t tag; // the caller's value
    double value;
    int32_t kind; // -1 minimum, 1 maximum, 0 an end or unclassified
};

// Codes of the tangent cone of a control polygon.
enum : int32_t {
    GK_CONE_STRAIGHT = 0, // every edge parallel
    GK_CONE_CCW = 1,      // turning counter-clockwise by less than a half turn
    GK_CONE_CW = -1,
    GK_CONE_WIDE = 2, // ±2: a half turn or more, or turning both ways
};

// De Casteljau at x: out[0..n-1] is the part on [0, x], out[n-1..2n-2] the part
// on [x, 1] (2n - 1 points).
void gk_bezier_split(const double* piece, int32_t n, int32_t d, double x, double* out);
void gk_bezier_split_half(const double* piece, int32_t n, int32_t d, double* out);
// The part on [0, x] / on [x, 1] (n points).
void gk_bezier_left(const double* piece, int32_t n, int32_t d, double x, double* out);
void gk_bezier_right(const double* piece, int32_t n, int32_t d, double x, double* out);
// Point and k derivatives at t ((k + 1)·d doubles).
void gk_bezier_derivs(const double* piece, int32_t n, int32_t d, double t, int32_t k, double* out);
// Cartesian point and k derivatives of a homogeneous piece moved by offset
// along its unit right normal; false when a weight or the speed vanishes.
bool gk_bezier_eval(const double* piece, int32_t n, double offset, double t, int32_t k, GkPoint* out);
// The first weighted edge direction from that end with a component above δ.
bool gk_bezier_start_dir(const double* piece, int32_t n, GkPoint* out);
bool gk_bezier_end_dir(const double* piece, int32_t n, GkPoint* out);
// The end point, moved by offset along the end direction's unit right normal.
bool gk_bezier_start_point(const double* piece, int32_t n, double offset, GkPoint* out);
bool gk_bezier_end_point(const double* piece, int32_t n, double offset, GkPoint* out);
bool gk_bezier_start_point_dir(const double* piece, int32_t n, double offset, GkPoint* point, GkPoint* dir);
bool gk_bezier_end_point_dir(const double* piece, int32_t n, double offset, GkPoint* point, GkPoint* dir);
// The cone of the control polygon's edge directions. code in: 1 or -1 when
// the sense is known, else 0; out: a GK_CONE_ code (±2 also when the polygon
// changes its sense of turning). dirs: the two bounding directions in
// counter-clockwise order (the cone sweeps counter-clockwise from dirs[0] to
// dirs[1]: first then last edge when turning counter-clockwise, last then
// first when turning clockwise), unit length when |code| < 2.
void gk_bezier_tangent_cone(const double* piece, int32_t n, int32_t* code, GkPoint dirs[2]);
// Upper estimate of the piece's distance from its chord; -1 when |code| >= 2.
double gk_bezier_flatness(const GkPoint* start, const GkPoint* end, int32_t code, const GkPoint dirs[2]);
// (X - q.x·W, Y - q.y·W, W) for every point: q becomes the origin. out may be piece.
void gk_bezier_rel_points(const double* piece, int32_t n, const GkPoint* q, double* out);
// Pairs of the product A·B in Bernstein form (n + m - 1 pairs).
void gk_bezier_distance_function(const double* a, int32_t n, const double* b, int32_t m, double* out);
// Parameter, point and distance of the nearest point of the piece to q; false
// when that is an end which is no foot of a perpendicular.
bool gk_bezier_nearest_point(const double* piece, int32_t n, double offset, const GkPoint* q, double* t,
                             GkPoint* point, double* distance);

// Rational Bernstein functions (n pairs).
bool gk_bernstein_ratio_max(const double* pairs, int32_t n, double* value, int32_t* index);
bool gk_bernstein_ratio_min(const double* pairs, int32_t n, double* value, int32_t* index);
// Both bounds of the ratios taken at `value_offset` in each pair (stride 2);
// true when the sequence turns (is not monotone beyond δ).
bool gk_bernstein_ratio_bounds(const double* pairs, int32_t n, int32_t value_offset, double* max,
                               int32_t* max_index, double* min, int32_t* min_index);
// Newton iteration for f'(t) = 0 from t0; true on convergence within 10 steps.
bool gk_bernstein_newton(const double* pairs, int32_t n, double t0, double* t, double* value);
// The global minimum (or maximum) of f on [0, 1].
bool gk_bernstein_extremum(const double* pairs, int32_t n, bool find_maximum, double* t, double* value);
// Appends to list, in increasing t, the GkExtremum records of f on [a, b]
// (the local parameter of the pairs mapped to a..b), both ends included.
bool gk_bernstein_stationary_points(const double* pairs, int32_t n, double a, double b, int32_t tag,
                                    GkList* list);
