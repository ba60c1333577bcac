/*
 * Builds sample curves with the kernel's constructors, and works out distance, area and length
 * with plain formulas that make no kernel calls. The builders hand curves over in a GkCurvePtr;
 * where they write bulges, trims, control points or an offset straight into a curve, they renew
 * its box afterwards. A polyline's blocks are first copied into one vertex list, and area and
 * length are then summed over its segments.
 */
#include "geomkit/Curves.h"

#include "geomkit/Builders.h"

#include <cmath>

namespace geomkit {

GkPoint At(const GkCurve* curve, double t)
{
    GkCurveParam p{t, curve->start.index};
    // NaN stays in place if the evaluation writes nothing, and as comparisons with NaN are false,
    // such a point fails a check of the form distance <= tol.
    GkPoint out{NAN, NAN};
    gk_curve_eval_point(curve, &p, &out);
    return out;
}

double Distance(const GkPoint& a, const GkPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double SegmentDistance(const GkPoint& p, const GkPoint& a, const GkPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The projection of p on the line, as a fraction of a-b, then clamped to the ends. For a
    // (0,0), b (10,0) and p (12,3), u is 1.2, becomes 1, and the distance is hypot(2, 3). When a
    // and b coincide, u = 0 avoids dividing by zero and measures to a.
    double u = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    u = u < 0 ? 0 : u > 1 ? 1 : u;
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

GkCurvePtr ChunkedPolyline()
{
    const GkPoint first{0, 0};
    GkCurvePtr curve(gk_polyline_new(&first, 4));
    for (int i = 1; i <= 9; ++i) {
        // Points 0 to 3 go in before the first added block, 4 to 6 before the second and 7 to 9
        // after it.
        if (i == 4 || i == 7)
            gk_polyline_add_chunk(curve.get(), 4);
        const GkPoint p{10.0 * i, (i % 2) * 5.0};
        gk_polyline_append_point(curve.get(), &p);
    }
    // Bulge the segment that starts each block and one inside.
    auto* data = static_cast<GkPolylineData*>(curve->data);
    data->vertices[1].bulge = 0.4;
    GkVertexChunk chunk;
    gk_polyline_get_chunk(data, 1, &chunk);
    chunk.vertices[0].bulge = -0.7;
    gk_polyline_get_chunk(data, 2, &chunk);
    chunk.vertices[1].bulge = 1.5;
    // The bulges were written past the append calls, so the box has to be renewed to take in the
    // arcs.
    gk_curve_update_box(curve.get());
    return curve;
}

std::vector<NamedCurve> SampleCurves()
{
    std::vector<NamedCurve> out;
    const GkPoint origin{0, 0};
    const GkPoint c{3, -2};
    {
        const GkPoint a{1, 2};
        const GkPoint b{11, -3};
        out.push_back({"line", GkCurvePtr(gk_line_new(&a, &b)), true});
    }
    out.push_back({"quarter arc", GkCurvePtr(gk_arc_new(&c, 10, 0.3, kPi / 2, 1)), true});
    out.push_back({"clockwise 250° arc", GkCurvePtr(gk_arc_new(&c, 7, 1.0, 250 * kPi / 180, -1)), true});
    out.push_back({"circle", GkCurvePtr(gk_circle_new(&c, 4)), true});
    {
        GkCurvePtr arc(gk_circle_new(&c, 6));
        arc->start = GkCurveParam{0.2, 0};
        // The index picks the half and t the place in it, so this range runs over the joint
        // between halves 0 and 1.
        arc->end = GkCurveParam{1.6, 1};
        gk_curve_update_box(arc.get());
        out.push_back({"circle trimmed across its halves", std::move(arc), true});
    }
    {
        const GkPoint p0{0, 0};
        GkCurvePtr poly(gk_polyline_new_at(&p0));
        const GkPoint p1{10, 0};
        const GkPoint m{15, 5};
        const GkPoint p2{10, 10};
        const GkPoint p3{0, 10};
        const GkPoint p4{-3, 4};
        gk_polyline_append_point(poly.get(), &p1);
        gk_polyline_append_arc3(poly.get(), &m, &p2);
        // The arc before is a half circle about (10,5) that reaches (10,10) heading towards -x,
        // straight at (0,10). The tangent arc is thus the limiting case without curvature.
        gk_polyline_append_tangent_arc(poly.get(), &p3);
        gk_polyline_append_point(poly.get(), &p4);
        out.push_back({"bulged polyline", std::move(poly), false});
    }
    out.push_back({"polyline of three blocks", ChunkedPolyline(), false});
    out.push_back({"ellipse", GkCurvePtr(gk_conic_new(&c, 8, 3, 0.5)), true});
    {
        GkCurvePtr arc(gk_arc_new(&origin, 5, 0.2, 4.0, 1));
        GkMatrix m;
        gk_matrix_make_scale(&origin, 2, 0.5, &m);
        m.b = 0.3; // shear as well
        gk_curve_transform(arc.get(), &m);
        out.push_back({"arc under a shear (conic)", std::move(arc), true});
    }
    const GkPoint wave[] = {{0, 0}, {4, 3}, {9, -1}, {13, 2}, {20, 0}, {24, 5}};
    out.push_back({"interpolated cubic", GkCurvePtr(gk_spline_new_interp(wave, 6)), true});
    {
        GkCurvePtr spline(gk_spline_new_interp(wave, 6));
        spline->start.t = 0.7;
        spline->end.t = 4.2;
        gk_curve_update_box(spline.get());
        out.push_back({"trimmed cubic", std::move(spline), true});
    }
    const GkPoint loop[] = {{0, 0}, {10, 1}, {12, 9}, {3, 11}, {-4, 5}};
    out.push_back({"closed cubic", GkCurvePtr(gk_spline_new_closed(loop, 5, GK_KNOTS_CHORD)), true});
    {
        GkCurvePtr spline(gk_spline_new_closed(loop, 5, GK_KNOTS_CENTRIPETAL));
        static_cast<GkSplineData*>(spline->data)->offset = 0.8;
        gk_curve_update_box(spline.get());
        out.push_back({"offset closed cubic", std::move(spline), true});
    }
    {
        GkCurvePtr uniform(gk_spline_new_knotted(6, 3, GK_KNOTS_UNIFORM_CLAMPED));
        auto* data = static_cast<GkSplineData*>(uniform->data);
        const GkPoint frame[] = {{0, 0}, {3, 6}, {7, -2}, {11, 4}, {15, 0}, {18, 3}};
        for (int i = 0; i < 6; ++i)
            data->ctrl[i] = GkHPoint{frame[i].x, frame[i].y, 1};
        // The control points are filled in after construction, so the box can be right only from
        // here on. Their weight of 1 keeps the spline non-rational.
        gk_curve_update_box(uniform.get());
        out.push_back({"quadratic spline", std::move(uniform), true});
    }
    return out;
}

GkCurve* CurveAt(GkList* list, int index)
{
    GkNode* node = gk_list_first(list);
    // An empty list gives null, and an index of 0 or less gives the first curve.
    for (int i = 0; node && i < index; ++i)
        node = gk_node_next(node);
    return node ? static_cast<GkCurve*>(gk_node_data(node)) : nullptr;
}

std::vector<GkVertex> PolylineVertices(const GkCurve* polyline)
{
    std::vector<GkVertex> out;
    const GkPolylineData* data = static_cast<const GkPolylineData*>(polyline->data);
    const int32_t chunks = gk_polyline_chunk_count(data);
    for (int32_t k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        gk_polyline_get_chunk(data, k, &chunk);
        // Vertex 0 of a later block is taken as the joint already copied from the block before, so
        // three blocks of four give 4 + 3 + 3 = 10 vertices.
        for (int32_t i = out.empty() ? 0 : 1; i < chunk.count; ++i)
            out.push_back(chunk.vertices[i]);
    }
    return out;
}

double BulgedArea(const std::vector<GkVertex>& v)
{
    double area = 0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const GkVertex& a = v[i];
        const GkVertex& b = v[(i + 1) % n];
        area += (a.x * b.y - b.x * a.y) / 2;
        // The closing edge from the last vertex to the first counts as straight, so a bulge on the
        // last vertex has no effect.
        if (i + 1 < n && a.bulge != 0) {
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            const double theta = 4 * std::atan(a.bulge);
            // A bulge is the tangent of a quarter of the arc's angle. For (0,0) with bulge 1 and
            // (2,0), theta is pi, r is 1 and the segment pi/2, half a unit disc. Beyond a half
            // turn the sine below turns negative and the formula still holds.
            const double r = chord / (2 * std::sin(std::fabs(theta) / 2));
            const double segment = r * r / 2 * (std::fabs(theta) - std::sin(std::fabs(theta)));
            area += theta > 0 ? segment : -segment;
        }
    }
    return area;
}

double BulgedLength(const std::vector<GkVertex>& v)
{
    double length = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double chord = std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y);
        const double theta = 4 * std::atan(v[i].bulge);
        // Radius times angle, with the radius taken from the chord: chord 2 and theta pi give a
        // length of pi. A straight segment would divide zero by zero, so it counts as its chord.
        length += std::fabs(theta) < 1e-15 ? chord
                                           : chord * std::fabs(theta) / (2 * std::sin(std::fabs(theta) / 2));
    }
    return length;
}

} // namespace geomkit
