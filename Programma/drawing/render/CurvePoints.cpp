#include "drawing/render/CurvePoints.h"

#include "drawing/render/DrawCanvas.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QPolygonF& ScratchPolygon()
{
    thread_local QPolygonF polygon;
    polygon.clear();
    return polygon;
}

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// The library's own values, never worked out while compiling (a full
// turn's sine must be the one the library gives, as for any other angle),
// read back from memory one by one.
[[gnu::noipa]] CosSin LibraryCosSin(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

const CosSin kFullTurn = LibraryCosSin(kTurn), kFullTurnBack = LibraryCosSin(-kTurn);

} // namespace

[[gnu::noinline]] CosSin ComputeCosSin(double angle)
{
    // Every circle starts at 0 and ends a full turn on: those two are known
    // (sin keeps the sign of a zero), the turn asked for at start-up.
    if (angle == 0.0)
        return {1.0, angle};
    if (angle == kTurn)
        return kFullTurn;
    if (angle == -kTurn)
        return kFullTurnBack;
    return LibraryCosSin(angle);
}

namespace {

constexpr double kLargestStep = 0.3925;

// The turn of the largest step either way, worked out once.
struct LargestTurn {
    double c[2], s[2]; // [0] for +step, [1] for -step
    LargestTurn()
        : c{std::cos(kLargestStep), std::cos(-kLargestStep)}, s{std::sin(kLargestStep),
                                                                std::sin(-kLargestStep)}
    {
    }
};

} // namespace

void AppendArcChordPoints(CDrawCanvas& canvas, double cx, double cy, double radius, double start,
                          double sweep, int direction, bool skipStart, QPolygonF& out)
{
    double n = canvas.LengthToPixels(radius);
    if (n < 2)
        n = 1;
    // Below 25 pixels the half-pixel step, 2·acos(1 - 0.5/n) > 0.40, is
    // surely the larger: the largest step is taken without it.
    double step = n < 25 ? kLargestStep : std::min(2.0 * std::acos(1.0 - 0.5 / n), kLargestStep);
    const double total = std::abs(sweep);
    if (total * 0.001 >= step)
        step = total * 0.001;
    const double sign = direction < 0 ? -1.0 : 1.0;
    const auto at = [&](double a) {
        const CosSin t = CosSinOf(a);
        return canvas.ToDevice(cx + radius * t.c, cy + radius * t.s);
    };
    const CosSin t0 = CosSinOf(start);
    const double c0 = t0.c, s0 = t0.s;
    // Steps strictly before the end, then the end itself; the radius vector
    // is turned step by step rather than every angle taken anew. The points
    // are counted first and written in place: an append each costs more
    // than working them out.
    // Started from the quotient and settled by the same test, as counting
    // up from nothing would: k·step grows with k.
    const double ratio = total / step;
    int steps = ratio >= 1.0 ? (ratio < 2000.0 ? std::min(int(ratio) - 1, 1000) : 1000) : 0;
    while (steps > 0 && !(steps * step < total))
        --steps;
    while ((steps + 1) * step < total && steps + 1 <= 1000)
        ++steps;
    qsizetype w = out.size();
    out.resize(w + (skipStart ? 0 : 1) + steps + 1);
    QPointF* points = out.data();
    if (!skipStart)
        points[w++] = canvas.ToDevice(cx + radius * c0, cy + radius * s0);
    static const LargestTurn largest;
    const int way = sign < 0 ? 1 : 0;
    const bool largestStep = step == kLargestStep;
    const double c = largestStep ? largest.c[way] : std::cos(sign * step);
    const double s = largestStep ? largest.s[way] : std::sin(sign * step);
    double ux = radius * c0, uy = radius * s0;
    for (int i = 1; i <= steps; ++i) {
        const double vx = ux * c - uy * s;
        uy = ux * s + uy * c;
        ux = vx;
        points[w++] = canvas.ToDevice(cx + ux, cy + uy);
    }
    points[w] = at(start + sign * total);
}

bool AppendPolylinePoints(CDrawCanvas& canvas, const GkCurve* curve, QPolygonF& out)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    if (!data || data->count < 1)
        return false;
    out << canvas.ToDevice(data->vertices[0].x, data->vertices[0].y);
    // A segment whose bulge is within this of 0 is straight (gk_arc_record_data).
    const double straight = gk_get_zero_tolerance();
    const auto append = [&](bool isArc, const GkPoint& centre, const GkPoint& end, double radius,
                            double startAngle, double sweep, int32_t direction) {
        if (isArc)
            AppendArcChordPoints(canvas, centre.x, centre.y, radius, startAngle, sweep, direction, true, out);
        else
            out << canvas.ToDevice(end.x, end.y);
    };
    GkPoint centre, end;
    double radius = 0, startAngle = 0, sweep = 0;
    int32_t direction = 1;
    if (!data->more) {
        // One block of vertices, the usual case: its segments read directly.
        // The ends of straight segments are written in place up to the first
        // arc, the rest appended.
        qsizetype w = out.size();
        out.resize(w + data->count - 1);
        int i = 0;
        for (QPointF* points = out.data(); i + 1 < data->count; ++i) {
            if (std::fabs(4 * data->vertices[i].bulge) > straight)
                break;
            points[w++] = canvas.ToDevice(data->vertices[i + 1].x, data->vertices[i + 1].y);
        }
        out.resize(w);
        for (; i + 1 < data->count; ++i) {
            if (!(std::fabs(4 * data->vertices[i].bulge) > straight)) {
                out << canvas.ToDevice(data->vertices[i + 1].x, data->vertices[i + 1].y);
                continue;
            }
            GkArcData segment;
            gk_vertex_segment(data->vertices, i, &segment);
            const bool isArc =
                gk_arc_record_data(&segment, &centre, &end, &radius, &startAngle, &sweep, &direction);
            append(isArc, centre, end, radius, startAngle, sweep, direction);
        }
        return true;
    }
    const int n = gk_polyline_vertex_count(curve) - 1;
    for (int i = 0; i < n; ++i) {
        uint8_t isArc = 0;
        if (!gk_polyline_get_segment(curve, i, &isArc, &centre, &end, &radius, &startAngle, &sweep,
                                     &direction))
            break;
        append(isArc != 0, centre, end, radius, startAngle, sweep, direction);
    }
    return true;
}
