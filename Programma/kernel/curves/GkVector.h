#pragma once

// Point and vector algebra on GkPoint and the 2D affine matrix. Every output
// pointer may equal an input.

#include "kernel/curves/GkTypes.h"

#include "kernel/curves/GkToleranceValues.h"

#include <cmath>

void gk_point_set(double x, double y, GkPoint* out);
void gk_point_copy(const GkPoint* p, GkPoint* out);
// out = p + s·v
void gk_point_add_scaled(const GkPoint* p, const GkPoint* v, double s, GkPoint* out);
void gk_vector_sub(const GkPoint* a, const GkPoint* b, GkPoint* out);
void gk_vector_neg(const GkPoint* v, GkPoint* out);
void gk_point_mid(const GkPoint* a, const GkPoint* b, GkPoint* out);
double gk_vector_dot(const GkPoint* a, const GkPoint* b);
double gk_vector_cross(const GkPoint* a, const GkPoint* b);
double gk_vector_length(const GkPoint* v);
double gk_point_distance(const GkPoint* a, const GkPoint* b);
double gk_point_distance_sq(const GkPoint* a, const GkPoint* b);
double gk_point_distance_l1(const GkPoint* a, const GkPoint* b);

// v scaled to length 1 (through |x| + |y| first, so nothing overflows);
// false when |x| + |y| <= ε. Inline: offsets and intersections take
// directions by the hundred thousand, each a few instructions beside a call.
inline bool gk_vector_unit(const GkPoint* v, GkPoint* out)
{
    const double l1 = std::fabs(v->x) + std::fabs(v->y);
    if (!(l1 > gk::detail::g_zero.load(std::memory_order_relaxed)))
        return false;
    const double x = v->x / l1;
    const double y = v->y / l1;
    // |x| + |y| = 1 here: no overflow or underflow for hypot to guard against.
    const double len = std::sqrt(x * x + y * y);
    out->x = x / len;
    out->y = y / len;
    return true;
}
// v / (|x| + |y|); false when |x| + |y| <= δ.
bool gk_vector_normalize(const GkPoint* v, GkPoint* out);
// The angle in [0, 2π) of the direction (dx, dy); directions within δ of an
// axis snap to it, a zero vector gives 0.
double gk_vector_angle(double dy, double dx);
double gk_vector_unit_angle(const GkPoint* v);
void gk_vector_rotate(const GkPoint* v, double angle, GkPoint* out);
// out = (x·cos - y·sin, x·sin + y·cos)
void gk_vector_rotate_cs(const GkPoint* v, double cos_a, double sin_a, GkPoint* out);
void gk_point_rotate_about(const GkPoint* p, const GkPoint* centre, double angle, GkPoint* out);
void gk_point_rotate_about_cs(const GkPoint* p, const GkPoint* centre, double cos_a, double sin_a,
                              GkPoint* out);
// Reflection in the line through a with unit normal n: p - 2·((p - a)·n)·n.
void gk_point_mirror(const GkPoint* p, const GkPoint* a, const GkPoint* n, GkPoint* out);
void gk_vector_mirror(const GkPoint* v, const GkPoint* n, GkPoint* out);
// Returns u of the foot a + u·(b - a) of the perpendicular from p; writes the
// foot when out is not null. a must differ from b.
double gk_point_project_line(const GkPoint* a, const GkPoint* b, const GkPoint* p, GkPoint* out);
// 1 when p lies right of the line through a along dir (beyond δ), -1 left, 0 on it.
int32_t gk_point_side_of_line(const GkPoint* p, const GkPoint* a, const GkPoint* dir);
// p in the frame a -> b: u along, v across (left positive), both in units of |b - a|.
void gk_point_line_coords(const GkPoint* a, const GkPoint* b, const GkPoint* p, double* u, double* v);

// A new identity matrix (free with gk_free), or null.
GkMatrix* gk_matrix_new();
void gk_matrix_apply_point(const GkPoint* p, const GkMatrix* m, GkPoint* out);
void gk_matrix_apply_hpoint(const GkHPoint* h, const GkMatrix* m, GkHPoint* out);
// Scaling by (sx, sy) about centre.
void gk_matrix_make_scale(const GkPoint* centre, double sx, double sy, GkMatrix* out);
// True when the columns have equal lengths and are orthogonal (within ε relative).
bool gk_matrix_is_similarity(const GkMatrix* m);
double gk_matrix_determinant(const GkMatrix* m);
bool gk_matrix_keeps_orientation(const GkMatrix* m);
