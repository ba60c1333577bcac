/*
 * Computes the kernel's planar point, vector and affine map algebra as free functions that keep no
 * state of their own. The tests for degenerate input read the process-wide tolerances, so changing
 * those changes the answers here. Results that mix coordinates are built in a local record and
 * stored last, which is what lets an output alias an input. The rotations by angle take one cosine
 * and one sine and hand over to the cosine and sine forms, which a caller moving many points can
 * use directly to compute the pair once.
 */
#include "kernel/curves/GkVector.h"

#include "kernel/curves/GkInternal.h"

#include <cmath>

void gk_point_set(double x, double y, GkPoint* out)
{
    out->x = x;
    out->y = y;
}

void gk_point_copy(const GkPoint* p, GkPoint* out)
{
    *out = *p;
}

void gk_point_add_scaled(const GkPoint* p, const GkPoint* v, double s, GkPoint* out)
{
    const GkPoint r{p->x + s * v->x, p->y + s * v->y};
    *out = r;
}

void gk_vector_sub(const GkPoint* a, const GkPoint* b, GkPoint* out)
{
    const GkPoint r{a->x - b->x, a->y - b->y};
    *out = r;
}

void gk_vector_neg(const GkPoint* v, GkPoint* out)
{
    const GkPoint r{-v->x, -v->y};
    *out = r;
}

void gk_point_mid(const GkPoint* a, const GkPoint* b, GkPoint* out)
{
    const GkPoint r{(a->x + b->x) / 2, (a->y + b->y) / 2};
    *out = r;
}

double gk_vector_dot(const GkPoint* a, const GkPoint* b)
{
    return a->x * b->x + a->y * b->y;
}

double gk_vector_cross(const GkPoint* a, const GkPoint* b)
{
    return a->x * b->y - a->y * b->x;
}

double gk_vector_length(const GkPoint* v)
{
    return std::hypot(v->x, v->y);
}

double gk_point_distance(const GkPoint* a, const GkPoint* b)
{
    return std::hypot(a->x - b->x, a->y - b->y);
}

double gk_point_distance_sq(const GkPoint* a, const GkPoint* b)
{
    const double dx = a->x - b->x;
    const double dy = a->y - b->y;
    return dx * dx + dy * dy;
}

double gk_point_distance_l1(const GkPoint* a, const GkPoint* b)
{
    return std::fabs(a->x - b->x) + std::fabs(a->y - b->y);
}

// The result has |x| + |y| = 1, not length 1: (3, 4) becomes (3/7, 4/7). Use gk_vector_unit where
// a true unit vector is needed, as for the normal of a mirror.
bool gk_vector_normalize(const GkPoint* v, GkPoint* out)
{
    const double l1 = std::fabs(v->x) + std::fabs(v->y);
    // Written as a negated comparison so that NaN fails too; out is left untouched on failure.
    if (!(l1 > gk::delta()))
        return false;
    out->x = v->x / l1;
    out->y = v->y / l1;
    return true;
}

double gk_vector_angle(double dy, double dx)
{
    const double delta = gk::delta();
    const bool xZero = std::fabs(dx) <= delta;
    const bool yZero = std::fabs(dy) <= delta;
    if (xZero && yZero)
        return 0.0;
    if (xZero)
        return dy > 0 ? 1.570796326794897 : 4.7123889803846915;
    if (yZero)
        return dx > 0 ? 0.0 : gk::kPi;
    double angle = std::atan2(dy, dx);
    // A direction a hair below the positive x axis keeps its tiny negative angle, down to -ε,
    // instead of jumping to just under 2π.
    if (angle < -gk::eps())
        angle += 2 * gk::kPi;
    return angle;
}

double gk_vector_unit_angle(const GkPoint* v)
{
    GkPoint unit;
    // Scaling first makes the axis snap depend on direction alone. With δ = 1e-11, (5e-12, 5e-12)
    // passed straight to gk_vector_angle counts as zero, while here it gives π/4.
    if (!gk_vector_unit(v, &unit))
        return 0.0;
    return gk_vector_angle(unit.y, unit.x);
}

void gk_vector_rotate(const GkPoint* v, double angle, GkPoint* out)
{
    gk_vector_rotate_cs(v, std::cos(angle), std::sin(angle), out);
}

void gk_vector_rotate_cs(const GkPoint* v, double cos_a, double sin_a, GkPoint* out)
{
    const GkPoint r{v->x * cos_a - v->y * sin_a, v->x * sin_a + v->y * cos_a};
    *out = r;
}

void gk_point_rotate_about(const GkPoint* p, const GkPoint* centre, double angle, GkPoint* out)
{
    gk_point_rotate_about_cs(p, centre, std::cos(angle), std::sin(angle), out);
}

void gk_point_rotate_about_cs(const GkPoint* p, const GkPoint* centre, double cos_a, double sin_a,
                              GkPoint* out)
{
    const GkPoint d{p->x - centre->x, p->y - centre->y};
    const GkPoint r{centre->x + d.x * cos_a - d.y * sin_a, centre->y + d.x * sin_a + d.y * cos_a};
    *out = r;
}

void gk_point_mirror(const GkPoint* p, const GkPoint* a, const GkPoint* n, GkPoint* out)
{
    // Twice the signed distance of p from the line, right only for a unit normal. For p = (3, 4),
    // a = (0, 0), n = (0, 1), s is 8 and the image (3, -4).
    const double s = 2 * ((p->x - a->x) * n->x + (p->y - a->y) * n->y);
    const GkPoint r{p->x - s * n->x, p->y - s * n->y};
    *out = r;
}

void gk_vector_mirror(const GkPoint* v, const GkPoint* n, GkPoint* out)
{
    // A direction has no position, so no point of the line enters.
    const double s = 2 * (v->x * n->x + v->y * n->y);
    const GkPoint r{v->x - s * n->x, v->y - s * n->y};
    *out = r;
}

double gk_point_project_line(const GkPoint* a, const GkPoint* b, const GkPoint* p, GkPoint* out)
{
    const GkPoint d{b->x - a->x, b->y - a->y};
    // Not clamped to the segment: a = (0, 0), b = (4, 0), p = (6, 3) gives u = 24/16 = 1.5 and the
    // foot (6, 0).
    const double u = ((p->x - a->x) * d.x + (p->y - a->y) * d.y) / (d.x * d.x + d.y * d.y);
    if (out) {
        const GkPoint r{a->x + u * d.x, a->y + u * d.y};
        *out = r;
    }
    return u;
}

int32_t gk_point_side_of_line(const GkPoint* p, const GkPoint* a, const GkPoint* dir)
{
    // The cross product grows with the length of dir, so δ is a distance only when dir has length
    // 1.
    const double s = (p->x - a->x) * dir->y - (p->y - a->y) * dir->x;
    const double delta = gk::delta();
    if (s > delta)
        return 1;
    if (s < -delta)
        return -1;
    return 0;
}

void gk_point_line_coords(const GkPoint* a, const GkPoint* b, const GkPoint* p, double* u, double* v)
{
    const GkPoint d{b->x - a->x, b->y - a->y};
    const GkPoint r{p->x - a->x, p->y - a->y};
    // Dividing by the squared length once normalises the direction and once turns the result into
    // units of |b - a|: b - a = (2, 0) and p - a = (1, 1) give u = v = 0.5.
    const double len2 = d.x * d.x + d.y * d.y;
    *u = (r.x * d.x + r.y * d.y) / len2;
    *v = (d.x * r.y - d.y * r.x) / len2;
}

GkMatrix* gk_matrix_new()
{
    GkMatrix* m = static_cast<GkMatrix*>(gk_mem_alloc(sizeof(GkMatrix)));
    if (m)
        *m = GkMatrix{1, 0, 0, 0, 1, 0};
    return m;
}

void gk_matrix_apply_point(const GkPoint* p, const GkMatrix* m, GkPoint* out)
{
    const GkPoint r{m->a * p->x + m->b * p->y + m->c, m->d * p->x + m->e * p->y + m->f};
    *out = r;
}

void gk_matrix_apply_hpoint(const GkHPoint* h, const GkMatrix* m, GkHPoint* out)
{
    // x and y already carry the weight, so the translation must be multiplied by w as well; the
    // point x/w, y/w then moves exactly as in gk_matrix_apply_point.
    const GkHPoint r{m->a * h->x + m->b * h->y + m->c * h->w, m->d * h->x + m->e * h->y + m->f * h->w, h->w};
    *out = r;
}

void gk_matrix_make_scale(const GkPoint* centre, double sx, double sy, GkMatrix* out)
{
    *out = GkMatrix{sx, 0, (1 - sx) * centre->x, 0, sy, (1 - sy) * centre->y};
}

bool gk_matrix_is_similarity(const GkMatrix* m)
{
    // The columns are the images of the two axes; comparing squared lengths against a bound that
    // grows with them makes the answer independent of the map's scale. Mirrors pass too.
    const double l1 = m->a * m->a + m->d * m->d;
    const double l2 = m->b * m->b + m->e * m->e;
    const double t = (l1 + l2) * gk::eps();
    return std::fabs(l1 - l2) <= t && std::fabs(m->a * m->b + m->d * m->e) <= t;
}

double gk_matrix_determinant(const GkMatrix* m)
{
    return m->a * m->e - m->d * m->b;
}

bool gk_matrix_keeps_orientation(const GkMatrix* m)
{
    // A determinant of 0, a map that flattens the plane, counts as not keeping orientation.
    return gk_matrix_determinant(m) > 0;
}
