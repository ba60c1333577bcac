// Offsets of single curves: lines and arcs exactly, a zero-radius corner as
// its round arc, and the dispatch to polylines and splines.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetInternal.h"

#include <cmath>

namespace gk {

// Moves both ends along their normals, to the right for positive d, and keeps the bulge because
// the swept angle does not change. The result is concentric with the input; a bulge of 0 simply
// shifts the chord sideways.
bool offset_arc_record(const GkArcData& in, double d, GkArcData* out)
{
    const double dx = in.p1.x - in.p0.x;
    const double dy = in.p1.y - in.p0.y;
    if (std::fabs(dx) <= delta() && std::fabs(dy) <= delta())
        return false;
    const double c = std::hypot(dx, dy);
    const double q = in.bulge;
    // With the bulge as the tangent of a quarter of the swept angle, g is the sine and h the
    // cosine of half that angle. They split each end's shift into a part along the chord and a
    // part across it.
    const double g = 2 * q / (1 + q * q);
    const double h = 1 - q * g;
    const double k = d / c;
    const double gk = g * k;
    const double hk = h * k;
    // The new chord is the old one times 1 + 2·gk, so at -0.5 the arc has shrunk to its centre,
    // and below that it would turn inside out. The half circle from (0, 0) to (2, 0) with bulge 1
    // grows to (-1, 0) and (3, 0) for d = 1, and is refused for d = -1.
    if (!(gk > eps() - 0.5))
        return false;
    out->p0 = GkPoint{in.p0.x - gk * dx + hk * dy, in.p0.y - gk * dy - hk * dx};
    out->p1 = GkPoint{in.p1.x + gk * dx + hk * dy, in.p1.y + gk * dy - hk * dx};
    out->bulge = q;
    out->zero_radius = 0;
    return true;
}

// Bulge of the arc from a to b about the centre, running the way ccw says.
double arc_bulge_about(const GkPoint& centre, const GkPoint& a, const GkPoint& b, bool ccw)
{
    const GkPoint u{a.x - centre.x, a.y - centre.y};
    const GkPoint v{b.x - centre.x, b.y - centre.y};
    // atan2 gives the shorter way round; a full turn is added or taken off when that runs against
    // ccw. From (1, 0) to (0, -1) about the origin, counterclockwise, -90° becomes 270° and the
    // bulge tan(67.5°), about 2.414. Ends in the same direction give 0, not a full circle.
    double theta = std::atan2(gk_vector_cross(&u, &v), gk_vector_dot(&u, &v));
    if (ccw && theta < 0)
        theta += kTwoPi;
    else if (!ccw && theta > 0)
        theta -= kTwoPi;
    return std::tan(theta / 4);
}

// Takes unit vectors and finds the tangent of a quarter of the turn from its sine s and cosine c,
// without trigonometric calls. A left turn of 90° gives 1 / (1 + √2), about 0.414.
double turn_bulge(const GkPoint& u1, const GkPoint& u2)
{
    const double s = u1.x * u2.y - u1.y * u2.x;
    const double c = u1.x * u2.x + u1.y * u2.y;
    // Two forms of one half-angle identity: for opposite tangents the first would be 0 / 0, while
    // the second gives 2 / 2 = 1, a half circle.
    if (c >= 0)
        return s / (c + 1 + std::sqrt(2 * (c + 1)));
    return (std::sqrt(2 * (1 - c)) - s) / (1 - c);
}

} // namespace gk

namespace {

// A line's or an arc's offset takes the curve's fields and a record of its
// own, the ends moved: nearly every curve of a dense outline is one.
// Its records are out and data, null where none could be taken.
template <class Data> GkCurve* moved_copy(const GkCurve* curve, const Data& moved, GkCurve* out, Data* data)
{
    // Both records are handed over to this function: if either is missing, the other is released
    // here and the caller has nothing to clean up.
    if (!out || !data) {
        gk_mem_free(out);
        gk_mem_free(data);
        return nullptr;
    }
    *out = *curve;
    *data = moved;
    // The copied fields still point at the source's data, so the pointer must be replaced or two
    // curves would share one record. The box is the source's too until the caller updates it.
    out->data = data;
    return out;
}

// With box false the result keeps the source's box, and the caller must update it before relying
// on it. Records come from the supplied store if there is one, else from single allocations.
GkCurve* offset_line(const GkCurve* curve, double d, bool box, gk::LineRecords* records)
{
    const GkLineData* line = static_cast<const GkLineData*>(curve->data);
    const GkPoint dir{line->p1.x - line->p0.x, line->p1.y - line->p0.y};
    GkPoint u;
    if (!gk_vector_unit(&dir, &u))
        return nullptr;
    // The right-hand normal scaled by d: a line running along +x with d = 2 moves by (0, -2).
    const GkPoint n{d * u.y, -d * u.x};
    const GkLineData moved{GkPoint{line->p0.x + n.x, line->p0.y + n.y},
                           GkPoint{line->p1.x + n.x, line->p1.y + n.y}};
    GkCurve* block = records ? records->curves.take() : gk::alloc_record<GkCurve>(); // gk_curve_alloc
    GkLineData* data = records ? records->data.take() : gk::alloc_record<GkLineData>();
    GkCurve* out = moved_copy(curve, moved, block, data);
    if (!out)
        return nullptr;
    if (box)
        gk_curve_update_box(out);
    return out;
}

// Returns null when the arc would shrink to a radius within δ, or when a collapsed arc is offset
// to the side where it cannot grow.
GkCurve* offset_arc(const GkCurve* curve, double d)
{
    const GkArcData* arc = static_cast<const GkArcData*>(curve->data);
    GkArcData result;
    if (arc->zero_radius) {
        // A collapsed arc still holds its former chord and bulge: regrow it
        // about that shape's centre, on the outside of its turn only.
        const double q = arc->bulge;
        if (!((q > 0 && d > 0) || (q <= 0 && d < 0)))
            return nullptr;
        // The flag is cleared on a copy so that radius and centre are taken from the former shape.
        GkArcData former = *arc;
        former.zero_radius = 0;
        const double r = gk_arc_record_radius(&former);
        if (!(r > gk::delta()))
            return nullptr;
        GkPoint c;
        gk_arc_record_centre(&former, &c);
        // s is positive here, and the new radius is |d| itself, since growth starts from a point.
        // For former ends (0, 0) and (2, 0), bulge 1 and d = 3, the centre is (1, 0), s is 3 and
        // the ends become (-2, 0) and (4, 0).
        const double s = (q > 0 ? d : -d) / r;
        result = GkArcData{{c.x + s * (arc->p0.x - c.x), c.y + s * (arc->p0.y - c.y)},
                           q,
                           {c.x + s * (arc->p1.x - c.x), c.y + s * (arc->p1.y - c.y)},
                           0};
    } else {
        if (!gk::offset_arc_record(*arc, d, &result))
            return nullptr;
        // A straight record has no radius and cannot collapse.
        const double r = gk_arc_record_radius(&result);
        if (r >= 0 && !(r > gk::delta()))
            return nullptr;
    }
    GkCurve* block = gk::alloc_record<GkCurve>(); // gk_curve_alloc, one call fewer
    GkCurve* out = moved_copy(curve, result, block, gk::alloc_record<GkArcData>());
    if (out)
        gk_curve_update_box(out);
    return out;
}

// Both unit tangents lie in one quadrant, well clear of its axes: the
// corner arc turning from one to the other never runs parallel to an axis,
// so it has no extreme between its ends, and the box of its ends is its
// box as gk_curve_update_box makes it (most corners of a dense outline).
bool within_quadrant(const GkPoint& u1, const GkPoint& u2)
{
    // Components equal in sign put both tangents in one quadrant: (0.6, 0.8) and (0.8, 0.6) pass,
    // while (1, 0) fails. The margin keeps directions within about 0.06° of an axis on the full
    // box computation.
    constexpr double kClear = 1e-3;
    return u1.x * u2.x > 0 && u1.y * u2.y > 0 && std::fabs(u1.x) > kClear && std::fabs(u2.x) > kClear &&
           std::fabs(u1.y) > kClear && std::fabs(u2.y) > kClear;
}

// Fills out with the arc of radius |d| about the corner point. Every failure comes before out is
// touched, so the caller can still free it as an empty curve.
bool offset_corner(const GkCurve* curve, double d, GkCurve* out)
{
    if (!(std::fabs(d) > gk::delta()))
        return false;
    const GkCornerData* corner = static_cast<const GkCornerData*>(curve->data);
    GkPoint u1;
    GkPoint u2;
    if (!gk_vector_unit(&corner->tangent_in, &u1) || !gk_vector_unit(&corner->tangent_out, &u2))
        return false;
    const GkPoint& p = corner->point;
    // Each end is the point moved by d along the right normal of its tangent, and the bulge
    // depends on the turn alone. At the origin, tangents (1, 0) and (0, 1) with d = 1 give a
    // quarter circle from (0, -1) to (1, 0).
    GkArcData* data = gk::alloc_record<GkArcData>();
    if (!data)
        return false;
    *data = GkArcData{
        {p.x + d * u1.y, p.y - d * u1.x}, gk::turn_bulge(u1, u2), {p.x + d * u2.y, p.y - d * u2.x}, 0};
    out->type = GK_TYPE_ARC;
    out->data = data;
    out->start = GkCurveParam{0.0, 0};
    out->end = GkCurveParam{1.0, 0};
    out->tag = curve->tag;
    if (within_quadrant(u1, u2)) {
        gk_box_add_point(gk_box_from_point(&out->box, &data->p0), &data->p1);
        return true;
    }
    gk_curve_update_box(out);
    return true;
}

// Offsets a polyline or spline into a temporary list; the piece when there is exactly one.
GkCurve* single_piece(const GkCurve* curve, double d)
{
    GkList* pieces = gk_list_new();
    if (!pieces)
        return nullptr;
    if (curve->type == GK_TYPE_POLYLINE)
        gk_polyline_offset(curve, d, pieces);
    else
        gk_spline_offset(curve, d, pieces);
    GkCurve* result = nullptr;
    // A lone piece passes to the caller and outlives the list; with several pieces no single curve
    // can stand for the offset, so they are all freed and null is returned.
    if (pieces->count == 1)
        result = static_cast<GkCurve*>(gk_list_first_item(pieces));
    else
        gk_list_for_each(pieces, gk_curve_free);
    gk_list_free(pieces);
    return result;
}

} // namespace

// The corner's box is just its point. The three pointers must not be null: point is read here
// without a test.
GkCurve* gk_corner_new(const GkPoint* point, const GkPoint* tangent_in, const GkPoint* tangent_out)
{
    GkCurve* curve = gk_curve_new_empty();
    if (!curve)
        return nullptr;
    GkCornerData* data = gk_corner_data_new(point, tangent_in, tangent_out);
    if (!data) {
        gk_curve_free(curve);
        return nullptr;
    }
    curve->type = GK_TYPE_CORNER;
    curve->data = data;
    curve->start = GkCurveParam{0.0, 0};
    curve->end = GkCurveParam{1.0, 0};
    curve->box = GkBox{*point, *point};
    return curve;
}

GkCurve* gk_curve_offset_single(const GkCurve* curve, double distance)
{
    return gk::offset_single(curve, distance, true);
}

// Picks the method by curve type and returns a new curve owned by the caller, or null. line_box
// and records matter for lines only; the other kinds ignore them.
GkCurve* gk::offset_single(const GkCurve* curve, double distance, bool line_box, LineRecords* records)
{
    if (!curve || !curve->data || !std::isfinite(distance))
        return nullptr;
    if (curve->type == GK_TYPE_LINE)
        return offset_line(curve, distance, line_box, records);
    if (curve->type == GK_TYPE_ARC)
        return offset_arc(curve, distance);
    if (curve->type == GK_TYPE_POLYLINE || gk_type_is_spline(curve->type))
        return single_piece(curve, distance);
    if (curve->type != GK_TYPE_CORNER)
        return nullptr;
    GkCurve* out = gk_curve_new_empty();
    if (!out)
        return nullptr;
    out->tag = curve->tag;
    if (!offset_corner(curve, distance, out)) {
        gk_curve_free(out);
        return nullptr;
    }
    return out;
}

// Returns how many curves were added to out: 0 or 1 for lines, arcs and corners, and the callee's
// own count for polylines and splines. A curve that cannot be appended is freed here.
int32_t gk_curve_offset(const GkCurve* curve, double distance, GkList* out)
{
    if (!curve || !curve->data || !out || !std::isfinite(distance))
        return 0;
    if (curve->type == GK_TYPE_POLYLINE)
        return gk_polyline_offset(curve, distance, out);
    if (gk_type_is_spline(curve->type))
        return gk_spline_offset(curve, distance, out);
    GkCurve* result = gk_curve_offset_single(curve, distance);
    if (!result)
        return 0;
    if (!gk_list_append(out, result)) {
        gk_curve_free(result);
        return 0;
    }
    return 1;
}

// Signed curvature, positive for a left turn. Collapsed arcs and corners have none and return
// false.
bool gk_curve_curvature_at(const GkCurve* curve, const GkCurveParam* p, double* kappa)
{
    if (!curve || !curve->data || !p || !kappa)
        return false;
    auto record_curvature = [&](const GkArcData& record) {
        // This is 1 / radius written with chord and bulge: chord 2 and bulge 1 give 4 / (2 · 2) =
        // 1. A chord within δ counts as straight instead of being divided by.
        const double chord = gk_point_distance(&record.p0, &record.p1);
        const double b = record.bulge;
        *kappa = chord <= gk::delta() ? 0.0 : 4 * b / (chord * (1 + b * b));
        return true;
    };
    switch (curve->type) {
    case GK_TYPE_LINE:
        *kappa = 0.0;
        return true;
    case GK_TYPE_ARC: {
        const GkArcData* arc = static_cast<const GkArcData*>(curve->data);
        if (arc->zero_radius)
            return false;
        return record_curvature(*arc);
    }
    case GK_TYPE_POLYLINE: {
        const GkPolylineData* data = static_cast<const GkPolylineData*>(curve->data);
        const int32_t n = gk::vertex_total(data);
        if (n < 2) {
            *kappa = 0.0;
            return true;
        }
        // The segment holding t, as evaluation picks it.
        int32_t i = static_cast<int32_t>(std::trunc(p->t - gk::eps()));
        // A vertex belongs to the segment before it: with 4 vertices, t = 2 picks segment 1, t =
        // 2.5 segment 2, and t = 3 segment 2. The clamp covers parameters beyond either end.
        i = i < 0 ? 0 : (i > n - 2 ? n - 2 : i);
        GkArcData record;
        if (!gk_polyline_segment_record(data, i, &record))
            return false;
        return record_curvature(record);
    }
    case GK_TYPE_CORNER:
        return false;
    default: {
        const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
        // The spline call takes a parameter it may write to, so it gets a copy and the caller's
        // stays const.
        GkCurveParam q = *p;
        return gk_spline_offset_curvature(data, data->offset, &q, kappa);
    }
    }
}
