// In-place transforms of curves.

#include "kernel/curves/GkTransform.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"

#include <cmath>

namespace {

// Applies map to every defining point; bulges are negated when flip is set.
// spline_map transforms the control points and the offset of a B-spline.
template <class PointMap, class SplineMap>
GkCurve* map_curve(GkCurve* curve, PointMap map, bool flip, SplineMap spline_map)
{
    if (!curve || !curve->data || curve->type == GK_TYPE_CORNER)
        return nullptr;
    switch (curve->type) {
    case GK_TYPE_LINE: {
        GkLineData* line = static_cast<GkLineData*>(curve->data);
        line->p0 = map(line->p0);
        line->p1 = map(line->p1);
        break;
    }
    case GK_TYPE_ARC: {
        GkArcData* arc = static_cast<GkArcData*>(curve->data);
        arc->p0 = map(arc->p0);
        arc->p1 = map(arc->p1);
        // A reflection reverses the sense in which an arc turns, and the sign of the bulge carries
        // that sense.
        if (flip)
            arc->bulge = -arc->bulge;
        break;
    }
    case GK_TYPE_POLYLINE: {
        GkPolylineData* data = static_cast<GkPolylineData*>(curve->data);
        // A polyline keeps its first vertices in the record and further ones in a list of chunks;
        // the same step serves both.
        auto block = [&](GkVertex* v, int32_t count) {
            for (int32_t i = 0; i < count; ++i) {
                const GkPoint p = map(GkPoint{v[i].x, v[i].y});
                v[i].x = p.x;
                v[i].y = p.y;
                if (flip)
                    v[i].bulge = -v[i].bulge;
            }
        };
        block(data->vertices, data->count);
        for (GkNode* node = gk_list_first(data->more); node; node = node->next) {
            GkVertexChunk* chunk = static_cast<GkVertexChunk*>(node->item);
            block(chunk->vertices, chunk->count);
        }
        break;
    }
    // Types not named above are handled as spline records, so a new curve type with other data
    // needs its own case.
    default: {
        GkSplineData* data = static_cast<GkSplineData*>(curve->data);
        if (!spline_map(data))
            return nullptr;
        break;
    }
    }
    // The box is computed from the moved points, so it has to come last.
    gk_curve_update_box(curve);
    return curve;
}

} // namespace

GkCurve* gk_curve_translate(GkCurve* curve, const GkPoint* v)
{
    // The vector is copied first, so v may point into the curve that is being moved.
    const GkPoint d = *v;
    return map_curve(
        curve,
        [d](GkPoint p) {
            return GkPoint{p.x + d.x, p.y + d.y};
        },
        false,
        [d](GkSplineData* s) {
            for (int32_t i = 0; i < s->count; ++i) {
                // Control points store X and Y multiplied by the weight, so the shift is
                // multiplied too. With w = 0.5 and x = 2 the point is at 4; a shift of 3 gives x =
                // 3.5, which is 7.
                s->ctrl[i].x += s->ctrl[i].w * d.x;
                s->ctrl[i].y += s->ctrl[i].w * d.y;
            }
            return true;
        });
}

GkCurve* gk_curve_rotate(GkCurve* curve, const GkPoint* centre, double angle)
{
    return gk_curve_rotate_cs(curve, centre, std::cos(angle), std::sin(angle));
}

// cos_a and sin_a are used as given for splines, so a pair that is not the cosine and sine of one
// angle would also change the size.
GkCurve* gk_curve_rotate_cs(GkCurve* curve, const GkPoint* centre, double cos_a, double sin_a)
{
    const GkPoint c = *centre;
    return map_curve(
        curve,
        [&](GkPoint p) {
            GkPoint r;
            gk_point_rotate_about_cs(&p, &c, cos_a, sin_a, &r);
            return r;
        },
        false,
        [&](GkSplineData* s) {
            for (int32_t i = 0; i < s->count; ++i) {
                GkHPoint& h = s->ctrl[i];
                // The centre is weighted like the point, which avoids dividing by w and works for
                // a zero weight as well.
                const double x = h.x - h.w * c.x;
                const double y = h.y - h.w * c.y;
                h.x = x * cos_a - y * sin_a + h.w * c.x;
                h.y = x * sin_a + y * cos_a + h.w * c.y;
            }
            return true;
        });
}

GkCurve* gk_curve_scale(GkCurve* curve, const GkPoint* centre, double s)
{
    const GkPoint c = *centre;
    return map_curve(
        curve,
        [&](GkPoint p) {
            // This is c + s * (p - c) multiplied out: s = 2, centre 1 and point 3 give 6 - 1 = 5.
            // A negative s adds a half turn but no reflection, so bulges keep their sign.
            return GkPoint{s * p.x + (1 - s) * c.x, s * p.y + (1 - s) * c.y};
        },
        false,
        [&](GkSplineData* data) {
            for (int32_t i = 0; i < data->count; ++i) {
                GkHPoint& h = data->ctrl[i];
                h.x = s * h.x + h.w * (1 - s) * c.x;
                h.y = s * h.y + h.w * (1 - s) * c.y;
            }
            // The moved curve keeps its distance in the scaled drawing.
            data->offset *= std::fabs(s);
            return true;
        });
}

GkCurve* gk_curve_mirror(GkCurve* curve, const GkSegment* segment)
{
    // The segment's direction turned by a right angle. When no unit vector can be made from it,
    // the curve is left alone and null is returned.
    const GkPoint normal{segment->b.y - segment->a.y, segment->a.x - segment->b.x};
    GkPoint n;
    if (!gk_vector_unit(&normal, &n))
        return nullptr;
    return gk_curve_mirror_normal(curve, &segment->a, &n);
}

GkCurve* gk_curve_mirror_normal(GkCurve* curve, const GkPoint* a, const GkPoint* n)
{
    const GkPoint origin = *a;
    const GkPoint normal = *n;
    auto mirror = [&](GkPoint p) {
        GkPoint r;
        gk_point_mirror(&p, &origin, &normal, &r);
        return r;
    };
    return map_curve(curve, mirror, true, [&](GkSplineData* s) {
        for (int32_t i = 0; i < s->count; ++i) {
            GkHPoint& h = s->ctrl[i];
            // The mirror works on plain points, so each control point is divided by its weight and
            // multiplied again afterwards. That needs a weight above ε.
            if (!(h.w > gk::eps()))
                return false;
            const GkPoint p = mirror(GkPoint{h.x / h.w, h.y / h.w});
            h.x = p.x * h.w;
            h.y = p.y * h.w;
        }
        // A reflection swaps the left and right side of the curve, so the signed offset changes
        // sign.
        s->offset = -s->offset;
        return true;
    });
}

namespace {

// An arc the map does not keep circular becomes the conic of its piece (or
// of its whole circle when the curve runs past 1), keeping its parameters.
GkCurve* arc_to_conic(GkCurve* curve, const GkMatrix* m)
{
    const GkArcData* record = static_cast<const GkArcData*>(curve->data);
    GkSplineData* data = gk_conic_from_arc(record, curve->end.t >= 1 + gk::eps());
    if (!data)
        return nullptr;
    for (int32_t i = 0; i < data->count; ++i)
        gk_matrix_apply_hpoint(&data->ctrl[i], m, &data->ctrl[i]);
    // The arc is released once the conic exists, so a failed conversion leaves the curve as it
    // was. record must not be used after this.
    gk_curve_free_data(curve);
    curve->type = GK_TYPE_CONIC;
    curve->data = data;
    // The parameters t stay, but the indices now have to name spans: 2 is the first one of an
    // order 3 spline and count - 1 the last.
    curve->start.index = 2;
    curve->end.index = data->count - 1;
    gk_curve_update_box(curve);
    return curve;
}

} // namespace

GkCurve* gk_curve_transform(GkCurve* curve, const GkMatrix* m)
{
    if (!curve || !curve->data || curve->type == GK_TYPE_CORNER)
        return nullptr;
    // Copied for the same reason as the vector in gk_curve_translate: m may lie in memory that the
    // transform changes.
    const GkMatrix map = *m;
    const double det = gk_matrix_determinant(&map);
    const bool similar = gk_matrix_is_similarity(&map);
    auto apply = [&](GkPoint p) {
        GkPoint r;
        gk_matrix_apply_point(&p, &map, &r);
        return r;
    };
    // Under a similarity an arc stays an arc, so map_curve can handle it by moving the end points.
    if (curve->type == GK_TYPE_ARC && !similar) {
        GkArcData* record = static_cast<GkArcData*>(curve->data);
        if (record->zero_radius) {
            // A point: move the stand-in circle with its centre.
            GkPoint centre;
            gk_arc_record_centre(record, &centre);
            const GkPoint moved = apply(centre);
            const GkPoint v{moved.x - centre.x, moved.y - centre.y};
            return gk_curve_translate(curve, &v);
        }
        return arc_to_conic(curve, &map);
    }
    if (gk_type_is_spline(curve->type)) {
        GkSplineData* data = static_cast<GkSplineData*>(curve->data);
        // An offset is one distance for the whole curve, and a map that stretches directions
        // differently cannot keep it so. Offsets up to δ are let through.
        if (std::fabs(data->offset) > gk::delta() && !similar)
            return nullptr;
    }
    // A negative determinant means the map reflects, so the bulges are negated.
    return map_curve(curve, apply, !(det > 0), [&](GkSplineData* s) {
        for (int32_t i = 0; i < s->count; ++i)
            gk_matrix_apply_hpoint(&s->ctrl[i], &map, &s->ctrl[i]);
        // A similarity scales distances by sqrt|det|; a mirror swaps the sides.
        s->offset *= det < 0 ? -std::sqrt(-det) : std::sqrt(det);
        return true;
    });
}

// The source curve is not changed and the caller owns the result. If the copy cannot be moved it
// is freed, so null leaves nothing to release.
GkCurve* gk_curve_copy_translate(const GkCurve* curve, const GkPoint* v)
{
    GkCurve* copy = gk_curve_copy(curve);
    if (copy && !gk_curve_translate(copy, v)) {
        gk_curve_free(copy);
        return nullptr;
    }
    return copy;
}

GkCurve* gk_curve_copy_rotate_cs(const GkCurve* curve, const GkPoint* centre, double cos_a, double sin_a)
{
    GkCurve* copy = gk_curve_copy(curve);
    // A failed copy skips the rotation and is returned as null.
    if (copy && !gk_curve_rotate_cs(copy, centre, cos_a, sin_a)) {
        gk_curve_free(copy);
        return nullptr;
    }
    return copy;
}
