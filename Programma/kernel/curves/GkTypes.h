#pragma once

// The curve kernel's plain records, its process-wide tolerances and its one
// allocation routine. Everything here is standard C++ with no hidden state
// besides the three tolerances.

#include <cstddef>
#include <cstdint>

struct GkList;

// A 2D point or vector.
struct GkPoint {
    double x;
    double y;
};

// An axis-aligned box: min holds the smallest x and y, max the largest.
struct GkBox {
    GkPoint min;
    GkPoint max;
};

// A position on a curve's carrier: the parameter t and the piece holding it
// (polyline segment, circle half, knot span of a B-spline). B-spline
// evaluation corrects the index and writes it back; lines, arcs and polylines
// read t only.
struct GkCurveParam {
    double t;
    int32_t index;
};

// A homogeneous control point: x and y already multiplied by the weight w.
struct GkHPoint {
    double x;
    double y;
    double w;
};

// A line segment given by its two points (the mirror line of gk_curve_mirror).
struct GkSegment {
    GkPoint a;
    GkPoint b;
};

// Curve type codes.
enum : int32_t {
    GK_TYPE_LINE = 0,
    GK_TYPE_ARC = 1,
    GK_TYPE_POLYLINE = 2,
    GK_TYPE_CONIC = 3,        // rational quadratic B-spline
    GK_TYPE_SPLINE = 4,       // B-spline (cubic from the constructors)
    GK_TYPE_SPLINE_OTHER = 5, // B-spline handled like 3 and 4; never built by the kernel
    GK_TYPE_CORNER = 6,       // corner of zero radius
};

// True for the B-spline family (every code other than line, arc, polyline and corner).
inline bool gk_type_is_spline(int32_t type)
{
    return type != GK_TYPE_LINE && type != GK_TYPE_ARC && type != GK_TYPE_POLYLINE && type != GK_TYPE_CORNER;
}

// One curve: a trimmed piece [start, end] of a carrier. data is owned by the
// curve; box holds the part between start and end.
struct GkCurve {
    int32_t type;
    int32_t tag; // the caller's value, copied with the curve; beside type, it costs no padding
    void* data;
    GkBox box;
    GkCurveParam start;
    GkCurveParam end;
};
static_assert(sizeof(GkCurve) == 80, "no padding in a curve record");

// Type 0: P(t) = (1 - t)·p0 + t·p1.
struct GkLineData {
    GkPoint p0;
    GkPoint p1;
};

// Type 1 and the in-place form of a polyline segment. bulge = tan(θ/4) of the
// signed angle θ swept from p0 to p1, positive counter-clockwise. Parameters
// 0..1 run over this piece, 1..2 over the rest of the circle.
struct GkArcData {
    GkPoint p0;
    double bulge;
    GkPoint p1;
    uint8_t zero_radius; // 1: a circle of no radius, evaluated as its centre
};

// A polyline vertex; bulge belongs to the segment starting here.
struct GkVertex {
    double x;
    double y;
    double bulge;
};

// A further block of polyline vertices; its first vertex repeats the last
// vertex of the block before it.
struct GkVertexChunk {
    GkVertex* vertices;
    int32_t count;
    int32_t capacity;
};

// Type 2. The first block of vertices lives in the record itself; further
// blocks (made only for very long polylines) hang in `more` as GkVertexChunk items.
struct GkPolylineData {
    GkVertex* vertices;
    int32_t count;
    int32_t capacity;
    GkList* more;
};

// One special point of a spline's offset table: curvature kappa at t, in knot span `span`.
struct GkSplineSpecialPoint {
    double kappa;
    double t;
    int32_t span;
};

// Types 3, 4 and 5: a rational B-spline of any order, optionally moved by a
// constant distance along its right normal.
struct GkSplineData {
    GkHPoint* ctrl;              // count homogeneous control points
    double* knots;               // count + order non-decreasing values
    GkSplineSpecialPoint* cache; // filled on first use by the offset code
    double offset;               // signed offset distance, 0 for a plain spline
    int32_t count;
    int32_t order;       // degree + 1
    int32_t cache_count; // -1 while not computed
};

// Type 6: a corner of zero radius. tangent_in is the derivative at t = 0,
// tangent_out at t = 1.
struct GkCornerData {
    GkPoint point;
    GkPoint tangent_in;
    GkPoint tangent_out;
};

// The affine map x' = a·x + b·y + c, y' = d·x + e·y + f (the layout of the
// transform classes' six coefficients).
struct GkMatrix {
    double a, b, c;
    double d, e, f;
};

// Tolerances. The zero tolerance ε judges magnitudes that must not vanish,
// the distance tolerance δ = ε × factor the coincidence of points, the fine
// tolerance 0.01 × ε one convergence test. Initially ε = 1e-12, factor 10.
// Non-positive or non-finite values are ignored.
void gk_set_zero_tolerance(double epsilon); // keeps the factor
void gk_set_tolerance_factor(double factor);
double gk_get_zero_tolerance();
double gk_get_tolerance_factor();
double gk_get_distance_tolerance();
double gk_get_fine_tolerance();

// All kernel memory. A request of 0 bytes is served as 32 bytes; free ignores null.
void* gk_mem_alloc(size_t bytes);
void* gk_mem_realloc(void* block, size_t bytes);
void gk_mem_free(void* block);
// Frees a plain kernel block (matrices, list items that are plain records).
void gk_free(void* block);
// Hands the memory this thread's pools keep for reuse, holding no blocks, back to malloc.
void gk_mem_release_cached();
