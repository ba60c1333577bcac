/*
 * Grows, copies, merges and centres axis-aligned boxes on top of the header's inline primitives,
 * and runs the overlap test with the kernel's distance tolerance as margin. It also bounds a
 * rational spline by its control points, each divided by its weight.
 */
#include "kernel/curves/GkBox.h"

#include <algorithm>
#include <cmath>

void gk_box_grow(GkBox* box, double d)
{
    box->min.x -= d;
    box->min.y -= d;
    box->max.x += d;
    box->max.y += d;
}

void gk_box_copy(const GkBox* source, GkBox* target)
{
    *target = *source;
}

void gk_box_union_into(const GkBox* a, const GkBox* b, GkBox* out)
{
    // The union is built in a local, so out may be the same box as a or b.
    GkBox r = *a;
    gk_box_union(&r, b);
    *out = r;
}

void gk_box_centre(const GkBox* box, GkPoint* out)
{
    const GkPoint c{(box->min.x + box->max.x) / 2, (box->min.y + box->max.y) / 2};
    *out = c;
}

void gk_box_from_centre_size(GkBox* box, const GkPoint* centre, double width, double height)
{
    const GkPoint c = centre ? *centre : GkPoint{0, 0};
    const double hw = std::fabs(width) / 2;
    const double hh = std::fabs(height) / 2;
    box->min = GkPoint{c.x - hw, c.y - hh};
    box->max = GkPoint{c.x + hw, c.y + hh};
}

bool gk_box_overlap_tol(const GkBox* a, const GkBox* b)
{
    return gk_box_overlap(a, b, gk_get_distance_tolerance());
}

bool gk_box_overlap_tol_plus(const GkBox* a, const GkBox* b, double x)
{
    return gk_box_overlap(a, b, gk_get_distance_tolerance() + x);
}

GkBox* gk_spline_ctrl_box(const GkHPoint* ctrl, int32_t count, GkBox* box)
{
    const double eps = gk_get_zero_tolerance();
    for (int32_t i = 0; i < count; ++i) {
        // The negated test refuses a NaN weight too. On refusal the box may already hold earlier
        // points; with a count of zero it is returned unwritten.
        if (!(ctrl[i].w > eps))
            return nullptr;
        const GkPoint p{ctrl[i].x / ctrl[i].w, ctrl[i].y / ctrl[i].w};
        if (i == 0)
            gk_box_from_point(box, &p);
        else
            gk_box_add_point(box, &p);
    }
    return box;
}
