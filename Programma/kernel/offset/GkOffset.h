#pragma once

// Offsets: curves, loops and regions moved by a signed distance. A positive
// distance lies to the right of the direction of travel (the right-hand
// normal (ty, -tx) of the unit tangent), so it grows a counter-clockwise loop
// and shrinks a clockwise one. Every result is new and owned by the caller.

#include "kernel/curves/GkTypes.h"

struct GkLoop;
struct GkRegion;

// --- Single curves ---------------------------------------------------------

// Appends the offset of curve to out and returns how many curves it appended
// (0 when nothing could be made). Lines and arcs give one curve, a corner its
// round arc, a polyline one polyline per regular run, a conic or spline one
// curve per parameter run where the offset does not fold back. The source
// keeps its geometry; only a spline's cache of special points may be filled.
int32_t gk_curve_offset(const GkCurve* curve, double distance, GkList* out);
// One new curve, or null when the offset fails or does not give exactly one piece.
GkCurve* gk_curve_offset_single(const GkCurve* curve, double distance);
// A corner of zero radius at point (type 6) over 0..1; null when memory runs out.
GkCurve* gk_corner_new(const GkPoint* point, const GkPoint* tangent_in, const GkPoint* tangent_out);
// Polyline offset: |distance| <= δ appends a copy. Otherwise every vertex block
// is offset on its own into runs joined by round arcs at convex corners and
// trimmed at concave ones; a run ends where its offset turns back on itself.
int32_t gk_polyline_offset(const GkCurve* curve, double distance, GkList* out);
// Conic and spline offset (types 3, 4, 5); order 2 through its control polygon.
int32_t gk_spline_offset(const GkCurve* curve, double distance, GkList* out);
// Signed curvature at p (left turn positive): line 0, arc 4b/(c(1 + b²)),
// polyline the segment's, spline family with its stored offset included.
// False for a collapsed arc or an undefined spline curvature.
bool gk_curve_curvature_at(const GkCurve* curve, const GkCurveParam* p, double* kappa);

// --- Spline offset runs ----------------------------------------------------

// A parameter run of a spline whose offset is regular.
struct GkOffsetRun {
    GkCurveParam start;
    GkCurveParam end;
};

// Number of special points (curvature extrema) of the base curve, computed
// and cached in the record on first use; -1 when memory runs out.
int32_t gk_spline_special_points(GkSplineData* data);
// Appends to runs (as GkOffsetRun items, free with gk_free) the parameter runs
// of start..end where 1 + D·κ > 0, D = data->offset + distance; returns how many.
int32_t gk_spline_offset_runs(GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                              double distance, GkList* runs);
// Curvature of the spline moved by c at p: the base curvature when |c| <= δ,
// else κ/(1 + c·κ); false when that is undefined.
bool gk_spline_offset_curvature(const GkSplineData* data, double c, GkCurveParam* p, double* kappa);
// Curvature from homogeneous position, first and second derivatives; false
// when the speed term vanishes (<= ε).
bool gk_rational_curvature(const GkHPoint* h, const GkHPoint* h1, const GkHPoint* h2, double* kappa);

// One root record of gk_bernstein_roots.
struct GkBernsteinRoot {
    double t;
    double end;           // end of a zero interval
    int32_t multiplicity; // >= 1 a root, else GK_ROOT_ZERO_INTERVAL or GK_ROOT_TOUCHING_INTERVAL
};

// Multiplicities of a GkBernsteinRoot that is an interval where the polynomial vanishes.
enum : int32_t {
    GK_ROOT_ZERO_INTERVAL = -1,     // the sign changes across it
    GK_ROOT_TOUCHING_INTERVAL = -2, // the sign is the same on either side
};

// Roots in [0, 1] of the polynomial with Bernstein coefficients c[0..n-1],
// appended to roots (GkBernsteinRoot items, free with gk_free) in increasing
// t; returns the number appended. Subdivision and Newton steps are bounded.
int32_t gk_bernstein_roots(const double* c, int32_t n, GkList* roots);

// --- Loops and regions -----------------------------------------------------

// Corner modes of area offsets.
enum : int32_t {
    GK_CORNER_ROUND = 0, // an arc of radius |distance| about the corner
    GK_CORNER_SHARP = 1, // both offset edges extended to meet
    GK_CORNER_BEVEL = 2, // any other value: a chamfer touching the round corner at its middle
};

// Options of an area offset; a null record means round corners.
struct GkOffsetOptions {
    GkList* distances; // per-loop and per-edge overrides: carried, never filled
    int32_t corner_mode;
};

// The options record (a new zero-filled one when options is null) with the
// corner mode set; null when memory runs out.
GkOffsetOptions* gk_offset_options_set(GkOffsetOptions* options, int32_t corner_mode);
void gk_offset_options_free(GkOffsetOptions* options);

// Offsets one loop into new loops appended to list (created when null);
// returns the list, or null when the edges could not be copied or chained,
// or when the trimmed pieces do not make the offset (a piece left inside it,
// a closed loop's offset left open or lost outwards): then nothing is
// appended. A loop whose offset vanishes appends nothing. The source loop
// ends in the orientation it had; only its small gaps may be closed (once).
GkList* gk_loop_offset(GkLoop* loop, double distance, const GkOffsetOptions* options, GkList* list);
// Offsets every loop of a region and nests the results into new regions
// appended to list (created when null); returns the list, or null when a
// loop's offset fails (nothing appended).
GkList* gk_regions_offset(GkRegion* region, double distance, const GkOffsetOptions* options, GkList* list);
