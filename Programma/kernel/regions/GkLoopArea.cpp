// Signed area of a loop: Σ ½∫((x - Px) dy - (y - Py) dx) over its edges.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>

namespace {

double cross_about(const GkPoint& a, const GkPoint& b, const GkPoint& p)
{
    return (a.x - p.x) * (b.y - p.y) - (a.y - p.y) * (b.x - p.x);
}

// S(θ²) of θ - sin θ = θ³/6·S(θ²): its series to the θ¹¹ term, whose
// remainder lies far below a rounding for |θ| < 1/4.
double sine_remainder_series(double t2)
{
    return 1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72 * (1 - t2 / 110)));
}

// θ - sin θ without cancelling for small θ.
double theta_minus_sin(double theta)
{
    if (std::fabs(theta) < 0.25) {
        const double t2 = theta * theta;
        return theta * t2 / 6 * sine_remainder_series(t2);
    }
    return theta - std::sin(theta);
}

// The term of one bulge arc from a to b: the chord's triangle about p plus
// the circular segment between chord and arc, r²/2·(θ - sin θ) with θ = 4·atan(b).
double record_term(const GkArcData& record, const GkPoint& p)
{
    const double chord = 0.5 * cross_about(record.p0, record.p1, p);
    const double b = record.bulge;
    if (!(std::fabs(b) > gk::eps()))
        return chord;
    // r = c·(1 + b²)/(4|b|) for the chord c.
    const double dx = record.p1.x - record.p0.x;
    const double dy = record.p1.y - record.p0.y;
    const double c2 = dx * dx + dy * dy;
    const double b2 = b * b;
    if (std::fabs(b) < 0.0625) {
        // With atan b = b·A and θ - sin θ = θ³/6·S(θ²), both by their series
        // (exact to a rounding here), the segment is c²·(1 + b²)²·b·A³·S/3.
        const double a =
            1 - b2 * (1.0 / 3 - b2 * (1.0 / 5 - b2 * (1.0 / 7 - b2 * (1.0 / 9 - b2 * (1.0 / 11 - b2 / 13)))));
        const double t2 = 16 * b2 * a * a;
        const double s = sine_remainder_series(t2);
        const double q = 1 + b2;
        return chord + c2 * q * q * b * a * a * a * s / 3;
    }
    const double k = (1 + b2) / (4 * b);
    return chord + 0.5 * c2 * (k * k) * theta_minus_sin(4 * std::atan(b));
}

double part_term(const GkArcData& record, double u0, double u1, const GkPoint& p)
{
    if (!(u1 > u0))
        return 0.0;
    if (u0 == 0 && u1 == 1)
        return record_term(record, p);
    GkArcData piece;
    gk_arc_record_piece(&record, u0, u1, &piece);
    return record_term(piece, p);
}

double arc_term(const GkCurve* curve, double t0, double t1, const GkPoint& p)
{
    const GkArcData* record = static_cast<const GkArcData*>(curve->data);
    if (record->zero_radius)
        return 0.0;
    const double eps = gk::eps();
    double term = 0.0;
    if (t0 < 1 - eps)
        term += part_term(*record, t0, std::min(t1, 1.0), p);
    if (t1 > 1 + eps) {
        GkArcData other;
        if (gk_arc_record_complement(record, &other))
            term += part_term(other, std::max(t0, 1.0) - 1, t1 - 1, p);
        else
            term += 0.5 * cross_about(record->p1, record->p0, p) * (std::min(t1, 2.0) - std::max(t0, 1.0));
    }
    return term;
}

double line_term(const GkCurve* curve, double t0, double t1, const GkPoint& p)
{
    const GkLineData* line = static_cast<const GkLineData*>(curve->data);
    return 0.5 * (t1 - t0) * cross_about(line->p0, line->p1, p);
}

double polyline_term(const GkCurve* curve, double t0, double t1, const GkPoint& p)
{
    const GkPolylineData* data = static_cast<const GkPolylineData*>(curve->data);
    const int32_t segments = gk_polyline_vertex_count(curve) - 1;
    double term = 0.0;
    const int32_t first = std::max(0, static_cast<int32_t>(std::floor(t0)));
    for (int32_t i = first; i < segments && i < t1; ++i) {
        GkArcData record;
        if (!gk_polyline_segment_record(data, i, &record))
            break;
        term += part_term(record, std::max(t0 - i, 0.0), std::min(t1 - i, 1.0), p);
    }
    return term;
}

// ½(x·y' - y·x') of the piece moved so that p is the origin.
double area_integrand(const GkPoint* derivs, void*)
{
    return 0.5 * (derivs[0].x * derivs[1].y - derivs[0].y * derivs[1].x);
}

double spline_term(const GkCurve* curve, double t0, double t1, const GkPoint& p)
{
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    const double accuracy = 10 * gk::delta();
    double term = 0.0;
    gk::spline_pieces(curve, t0, t1, [&](double* piece, int32_t order, double lo, double hi, int32_t) {
        gk_bezier_rel_points(piece, order, &p, piece);
        term +=
            gk_bezier_integrate_with(piece, order, data->offset, lo, hi, area_integrand, nullptr, accuracy);
    });
    return term;
}

} // namespace

namespace gk {

// The term of one curve between t0 <= t1 about p.
double curve_area_term(const GkCurve* curve, double t0, double t1, const GkPoint& p)
{
    if (!curve || !curve->data)
        return 0.0;
    switch (curve->type) {
    case GK_TYPE_LINE:
        return line_term(curve, t0, t1, p);
    case GK_TYPE_ARC:
        return arc_term(curve, t0, t1, p);
    case GK_TYPE_POLYLINE:
        return polyline_term(curve, t0, t1, p);
    case GK_TYPE_CORNER:
        return 0.0;
    default:
        return spline_term(curve, t0, t1, p);
    }
}

} // namespace gk

double gk_loop_area(const GkLoop* loop)
{
    if (!loop || !loop->edges)
        return 0.0;
    GkPoint p;
    gk_box_centre(&loop->box, &p);
    double area = 0.0;
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkEdge* edge = gk::edge_of(node);
        const GkCurve* c = edge->curve;
        if (!c)
            continue;
        // Lines, the most common edges, and arcs over their whole stored
        // part (arc_term's result for them) are summed here without a call.
        double term;
        if (c->type == GK_TYPE_LINE && c->data)
            term = line_term(c, c->start.t, c->end.t, p);
        else if (c->type == GK_TYPE_ARC && c->data && c->start.t == 0 && c->end.t == 1 &&
                 !static_cast<const GkArcData*>(c->data)->zero_radius)
            term = record_term(*static_cast<const GkArcData*>(c->data), p);
        else
            term = gk::curve_area_term(c, c->start.t, c->end.t, p);
        area += edge->direction < 0 ? -term : term;
    }
    return area;
}
