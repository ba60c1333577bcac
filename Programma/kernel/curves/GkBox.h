#pragma once

// Axis-aligned boxes.

#include "kernel/curves/GkTypes.h"

#include <algorithm>

// The cheap ones are inline: the region and offset code call them for every
// edge or pair of edges.
inline GkBox* gk_box_from_point(GkBox* box, const GkPoint* p)
{
    box->min = *p;
    box->max = *p;
    return box;
}
inline GkBox* gk_box_add_point(GkBox* box, const GkPoint* p)
{
    box->min.x = std::min(box->min.x, p->x);
    box->min.y = std::min(box->min.y, p->y);
    box->max.x = std::max(box->max.x, p->x);
    box->max.y = std::max(box->max.y, p->y);
    return box;
}
// Moves every side outwards by d.
void gk_box_grow(GkBox* box, double d);
void gk_box_copy(const GkBox* source, GkBox* target);
inline void gk_box_union(GkBox* box, const GkBox* other)
{
    gk_box_add_point(box, &other->min);
    gk_box_add_point(box, &other->max);
}
void gk_box_union_into(const GkBox* a, const GkBox* b, GkBox* out);
void gk_box_centre(const GkBox* box, GkPoint* out);
// centre ± (|width|/2, |height|/2); a null centre is the origin.
void gk_box_from_centre_size(GkBox* box, const GkPoint* centre, double width, double height);
// True when the boxes overlap with the margin m.
inline bool gk_box_overlap(const GkBox* a, const GkBox* b, double m)
{
    return b->min.x - m <= a->max.x && a->min.x - m <= b->max.x && b->min.y - m <= a->max.y &&
           a->min.y - m <= b->max.y;
}
bool gk_box_overlap_tol(const GkBox* a, const GkBox* b);                // m = δ
bool gk_box_overlap_tol_plus(const GkBox* a, const GkBox* b, double x); // m = δ + x
// Box of the dehomogenised control points; null when a weight is not above ε.
GkBox* gk_spline_ctrl_box(const GkHPoint* ctrl, int32_t count, GkBox* box);
