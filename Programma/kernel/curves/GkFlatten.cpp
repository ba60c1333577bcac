// Flattening: points along a curve within a chord tolerance, in resumable batches.

#include "kernel/curves/GkFlatten.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkSplineSpans.h"
#include "kernel/curves/GkVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Halvings of one span; a piece this small is written as flat.
constexpr int32_t kMaxFlattenDepth = 24;
// A chord tolerance below this part of the curve's size asks for more than
// doubles can tell apart.
constexpr double kFinestTolerance = 1e-12;

// Output shared by the walkers below. The count is the caller's own, so successive pieces append
// to one array, and params may be null.
struct Writer {
    GkPoint* points;
    GkCurveParam* params;
    int32_t capacity;
    int32_t* count;

    bool full() const { return *count >= capacity; }
    // Does not check for room: the caller must know that the array is not full, which the walkers
    // do by testing full() after a put that may be followed by another.
    void put(const GkPoint& p, double t, int32_t index)
    {
        points[*count] = p;
        if (params)
            params[*count] = GkCurveParam{t, index};
        ++*count;
    }
    // The next point replaces the last one (a vertex shared by two segments).
    void back_up()
    {
        // Only the count moves; the old point stays in the array until the next put overwrites it.
        if (*count > 0)
            --*count;
    }
};

// ---- lines -----------------------------------------------------------------

bool line_flatten(const GkLineData* line, double p, double q, Writer& w, double* position)
{
    const double eps = gk::eps();
    // Within eps of either end the stored end point is returned, so the ends come out exact and
    // not interpolated.
    auto at = [&](double t) {
        if (std::fabs(t) <= eps)
            return line->p0;
        if (std::fabs(t - 1) <= eps)
            return line->p1;
        return GkPoint{line->p0.x + t * (line->p1.x - line->p0.x),
                       line->p0.y + t * (line->p1.y - line->p0.y)};
    };
    w.put(at(p), p, 1);
    *position = q;
    // gk_curve_flatten comes here with an empty array and room for two points or more, so the
    // first put leaves room for the second.
    if (w.full())
        return false;
    w.put(at(q), q, 1);
    return true;
}

// ---- bulge arcs ---------------------------------------------------------------

// Parameter on the piece of bulge b at the angle alpha from its start.
double angle_param(double b, double alpha)
{
    // Needs b different from 0, since it divides by it; whole_arc_flatten calls it only when the
    // bulge is above eps. For a half circle (b = 1) and alpha = π/2, s is 0.7071 and the result is
    // 0.7071 · 2 / (2 · 1.4142) = 0.5, the middle of the piece.
    const double s = std::sin(alpha / 2);
    return s * (1 + b * b) / (2 * b * (std::cos(alpha / 2) + b * std::sin(alpha / 2)));
}

bool bulge_arc_flatten(const GkArcData& record, double t0, double t1, int32_t i, bool forwards, double h,
                       Writer& w, double* position);

// The whole piece 0..1 (plus i), by equal angular steps.
bool whole_arc_flatten(const GkArcData& record, int32_t i, bool forwards, double h, Writer& w,
                       double* position)
{
    const double delta = gk::delta();
    const double b = record.bulge;
    const double theta = gk_bulge_angle(b);
    const double c = gk_point_distance(&record.p0, &record.p1);
    // One straight piece serves when the ends coincide within delta or the bulge is within eps of
    // zero, where the radius formulas would divide by next to nothing.
    int32_t n = 1;
    if (c > delta && std::fabs(b) > gk::eps()) {
        double pieces;
        // |b|·c / 2 is the rise of the whole arc over its chord, so this branch takes arcs that
        // rise at most h / 4. With c = 10, b = 0.01 and h = 1 the root is about 0.45 and a single
        // piece results.
        if (0.5 * h >= std::fabs(b) * c) {
            pieces = 1 + std::sqrt(0.5 * std::fabs(theta) * (1 + b * b) * c / h);
        } else {
            // The radius is (1 + b²)·c / (4|b|), which makes x the sine of a quarter of the angle
            // whose arc rises h over its chord. Dividing by 2·phi below steps by less than half
            // that angle. With b = 1, c = 2 and h = 0.02, x is 0.1, pieces is about 16.7 and n
            // becomes 16.
            const double x = std::sqrt(2 * std::fabs(b) * h / ((1 + b * b) * c));
            // A tolerance larger than the whole circle can use would push x past 1, where asin has
            // no value.
            const double phi = x > 1 ? gk::kHalfPi : std::asin(x);
            pieces = 1 + 0.5 * std::fabs(theta) / phi;
        }
        // The cap comes before the conversion because a double too large for int32_t has no
        // defined result there; a pieces value that is not a number takes the cap too.
        n = pieces < 2e9 ? static_cast<int32_t>(pieces) : 2000000000;
    }
    // Backwards the walk begins at p1 with parameter i + 1 and turns by the negative angle, so the
    // points come out in walking order.
    const GkPoint& first = forwards ? record.p0 : record.p1;
    const double first_t = forwards ? i : i + 1.0;
    w.put(first, first_t, i);
    if (w.full()) {
        *position = first_t;
        // The position is that of the point just written, so the next batch opens by repeating it.
        return false;
    }
    if (n > 1) {
        GkPoint centre;
        gk_arc_record_centre(&record, &centre);
        // Sine and cosine are taken once and the radius vector is turned by the same step each
        // time. Rounding gathers in the inner points, but the last point is copied from the record
        // and stays exact.
        const double step = (forwards ? theta : -theta) / n;
        const double cs = std::cos(step);
        const double sn = std::sin(step);
        GkPoint radius{first.x - centre.x, first.y - centre.y};
        for (int32_t k = 1; k < n; ++k) {
            gk_vector_rotate_cs(&radius, cs, sn, &radius);
            // The angle is computed from k and not summed up, so parameters do not drift.
            // Backwards, theta - alpha restores the angle measured from the record's start, which
            // is what angle_param expects.
            const double alpha = k * theta / n;
            const double t = i + (forwards ? angle_param(b, alpha) : angle_param(b, theta - alpha));
            w.put(GkPoint{centre.x + radius.x, centre.y + radius.y}, t, i);
            if (w.full()) {
                *position = t;
                return false;
            }
        }
    }
    const double last_t = forwards ? i + 1.0 : i;
    w.put(forwards ? record.p1 : record.p0, last_t, i);
    *position = last_t;
    // The array may have become full with this last point; the next call of bulge_arc_flatten, or
    // gk_curve_flatten at the end, deals with that.
    return true;
}

bool bulge_arc_flatten(const GkArcData& record, double t0, double t1, int32_t i, bool forwards, double h,
                       Writer& w, double* position)
{
    // Takes t0 <= t1 in both directions; forwards decides which end is written first.
    const double delta = gk::delta();
    // A preceding piece can fill the array with its last point and still return true. The walk
    // then stops at this piece's opening end, which is that same point.
    if (w.full()) {
        *position = i + (forwards ? t0 : t1);
        return false;
    }
    // A whole segment is walked from the record itself, which keeps its stored end points and
    // skips the mapping.
    if (std::fabs(t0) <= delta && std::fabs(t1 - 1) <= delta)
        return whole_arc_flatten(record, i, forwards, h, w, position);
    // A part: flatten it as its own arc, then map its parameter s back to t.
    GkArcData part;
    gk_arc_record_piece(&record, t0, t1, &part);
    // Only the parameters written from here on belong to this part and need mapping back.
    const int32_t first = *w.count;
    double s_position;
    const bool done = whole_arc_flatten(part, i, forwards, h, w, &s_position);
    const double b2 = record.bulge * record.bulge;
    // k0 and k1 weight the two ends, because equal steps of s on the part are not equal steps of t
    // on the record. The map takes 0 to t0 and 1 to t1. For b = 1 and the part 0 to 0.5, k0 is
    // 0.7071 and k1 is 1, so s = 0.5 maps to 0.25 / 0.8536 = 0.293, the parameter of the point an
    // eighth of a turn along.
    const double k0 = 1 / std::sqrt(b2 * (2 * t0 - 1) * (2 * t0 - 1) + 1);
    const double k1 = 1 / std::sqrt(b2 * (2 * t1 - 1) * (2 * t1 - 1) + 1);
    auto map = [&](double s) {
        const double g = (1 - s) * k0;
        const double f = s * k1;
        return (t0 * g + t1 * f) / (g + f);
    };
    if (w.params)
        for (int32_t k = first; k < *w.count; ++k)
            w.params[k].t = i + map(w.params[k].t - i);
    *position = i + map(s_position - i);
    return done;
}

// ---- arcs --------------------------------------------------------------------

bool arc_flatten(const GkArcData* record, double p, double q, bool forwards, double h, Writer& w,
                 double* position)
{
    const double eps = gk::eps();
    // An arc without radius has one place to be, so the centre is written twice, for the start and
    // for the stop.
    if (record->zero_radius) {
        GkPoint centre;
        gk_arc_record_centre(record, &centre);
        w.put(centre, p, 0);
        *position = q;
        if (w.full())
            return false;
        w.put(centre, q, q > 1 ? 1 : 0);
        return true;
    }
    GkArcData rest;
    // Parameters 0 to 1 run along the record and 1 to 2 along its complement, the rest of the
    // circle. Without a complement the range is cut off at 1.
    const bool has_rest = gk_arc_record_complement(record, &rest) != nullptr;
    if (!has_rest) {
        p = std::min(p, 1.0);
        q = std::min(q, 1.0);
    }
    if (forwards) {
        // The joint at 1 is compared with eps, so a stop that rounding puts just past it does not
        // open a sliver of the other arc. From 0.5 to 1.5 the record is walked over 0.5 to 1, then
        // the rest over 0 to 0.5 with index 1.
        if (q <= 1 + eps)
            return bulge_arc_flatten(*record, p, std::min(q, 1.0), 0, true, h, w, position);
        if (p < 1 - eps)
            return bulge_arc_flatten(*record, p, 1.0, 0, true, h, w, position) &&
                   bulge_arc_flatten(rest, 0.0, q - 1, 1, true, h, w, position);
        return bulge_arc_flatten(rest, p - 1, q - 1, 1, true, h, w, position);
    }
    // Backwards p is the larger parameter, so the rest comes first and the record second; the
    // ranges are still handed on with the smaller value first.
    if (p <= 1 + eps)
        return bulge_arc_flatten(*record, q, std::min(p, 1.0), 0, false, h, w, position);
    if (q < 1 - eps)
        return bulge_arc_flatten(rest, 0.0, p - 1, 1, false, h, w, position) &&
               bulge_arc_flatten(*record, q, 1.0, 0, false, h, w, position);
    return bulge_arc_flatten(rest, q - 1, p - 1, 1, false, h, w, position);
}

// ---- polylines ---------------------------------------------------------------

bool polyline_flatten(const GkPolylineData* data, double p, double q, bool forwards, double h, Writer& w,
                      double* position)
{
    // The chunks are gathered first because a backward walk needs them in reverse order.
    std::vector<gk::ChunkView> chunks;
    gk::for_each_chunk(data, [&](const gk::ChunkView& c) {
        chunks.push_back(c);
        return true;
    });
    if (!forwards)
        std::reverse(chunks.begin(), chunks.end());
    const double lo = std::min(p, q);
    const double hi = std::max(p, q);
    bool started = false;
    for (const gk::ChunkView& c : chunks) {
        const int32_t segments = c.count - 1;
        const double begin = c.first_segment;
        const double end = c.first_segment + segments;
        // A chunk of one vertex has no segment to flatten; its vertex is written if its parameter
        // lies in the range.
        if (segments == 0) {
            if (begin >= lo && begin <= hi) {
                if (started)
                    w.back_up();
                w.put(GkPoint{c.vertices[0].x, c.vertices[0].y}, begin, c.first_segment);
                started = true;
                *position = begin;
                if (w.full())
                    return false;
            }
            continue;
        }
        // A chunk that merely touches the range at one end adds nothing and is passed over.
        if (end <= lo || begin >= hi)
            continue;
        const double s0 = std::max(lo - begin, 0.0);
        const double s1 = std::min(hi - begin, static_cast<double>(segments));
        const int32_t i0 = std::min(static_cast<int32_t>(s0), segments - 1);
        // The ceil less one keeps a stop lying exactly on a vertex from opening the segment after
        // it. With begin 0, lo = 0.5, hi = 2 and four segments, i0 is 0 and i1 is 1.
        const int32_t i1 = std::max(i0, std::min(static_cast<int32_t>(std::ceil(s1)) - 1, segments - 1));
        for (int32_t k = 0; k <= i1 - i0; ++k) {
            const int32_t i = forwards ? i0 + k : i1 - k;
            // Inner segments clamp to 0 and 1 and only the first and last are cut: in the example
            // above segment 0 runs from 0.5 to 1 and segment 1 from 0 to 1. Using a as the lower
            // bound of b keeps the piece from running the wrong way.
            const double a = std::clamp(s0 - i, 0.0, 1.0);
            const double b = std::clamp(s1 - i, a, 1.0);
            // The end of the previous segment is dropped and written again as this segment's
            // start, with this segment's index. Dropping it also frees a slot, so a full array
            // stops the walk at that vertex and not before it.
            if (started)
                w.back_up();
            started = true;
            const GkArcData segment = gk::segment_of(c.vertices, i);
            if (!bulge_arc_flatten(segment, a, b, c.first_segment + i, forwards, h, w, position))
                return false;
        }
    }
    *position = q;
    return true;
}

// ---- B-splines -----------------------------------------------------------------

struct SplineWalk {
    const GkSplineData* data;
    bool forwards;
    double h;
    Writer* w;
    // Set when a point fills the array; a walk that gets through reports its stop instead.
    double position;
    int32_t span;
};

// Returns false as soon as the array is full, even if this was the curve's last point;
// gk_curve_flatten sorts that case out.
bool write_point(SplineWalk& s, const GkPoint& p, double t)
{
    s.w->put(p, t, s.span);
    if (s.w->full()) {
        s.position = t;
        return false;
    }
    return true;
}

// Polynomial cubic: split on second differences alone.
bool cubic_flatten(SplineWalk& s, GkPoint p0, GkPoint p3, GkPoint d1, GkPoint d2, double a, double b,
                   int32_t depth)
{
    // d1 and d2 are the second differences p0 - 2·p1 + p2 and p1 - 2·p2 + p3. With their
    // coordinates at most h, the curve stays within 3/4·h of its chord in x and in y.
    const double h = s.h;
    const bool bent =
        std::fabs(d1.x) > h || std::fabs(d1.y) > h || std::fabs(d2.x) > h || std::fabs(d2.y) > h;
    // A flat piece writes just its far end, as its near end was already written by the piece
    // before or by spline_flatten.
    if (!bent || depth >= kMaxFlattenDepth)
        return write_point(s, s.forwards ? p3 : p0, s.forwards ? b : a);
    // Halving needs no control points: the left half has the differences d1/4 and dm, the right
    // half dm and d2/4, and the middle point lies 3·dm off the chord's middle. The differences
    // shrink at least fourfold a level, so with 1 in one coordinate and h = 0.1 they go to 0.25
    // and 0.0625, which gives four pieces.
    const GkPoint e1{d1.x / 4, d1.y / 4};
    const GkPoint e2{d2.x / 4, d2.y / 4};
    const GkPoint dm{(e1.x + e2.x) / 2, (e1.y + e2.y) / 2};
    const GkPoint mid{(p0.x + p3.x) / 2 - 3 * dm.x, (p0.y + p3.y) / 2 - 3 * dm.y};
    const double m = (a + b) / 2;
    // The half nearer the walk's start goes first, and && keeps the other half from writing into a
    // full array.
    if (s.forwards)
        return cubic_flatten(s, p0, mid, e1, dm, a, m, depth + 1) &&
               cubic_flatten(s, mid, p3, dm, e2, m, b, depth + 1);
    return cubic_flatten(s, mid, p3, dm, e2, m, b, depth + 1) &&
           cubic_flatten(s, p0, mid, e1, dm, a, m, depth + 1);
}

// Largest distance of the control points from the line through the ends;
// -1 when the ends coincide but the polygon does not (a loop), 0 when it all coincides.
double polygon_flatness(const double* piece, int32_t n)
{
    // Control points are stored as x, y, w triples; w is ignored because this is used for pieces
    // whose weights are 1.
    const GkPoint a{piece[0], piece[1]};
    const GkPoint b{piece[(n - 1) * 3], piece[(n - 1) * 3 + 1]};
    const GkPoint d{b.x - a.x, b.y - a.y};
    const double length = gk_vector_length(&d);
    double largest = 0.0;
    for (int32_t i = 1; i + 1 < n; ++i) {
        const GkPoint r{piece[i * 3] - a.x, piece[i * 3 + 1] - a.y};
        largest = std::max(largest,
                           length > 0 ? std::fabs(gk_vector_cross(&d, &r)) / length : gk_vector_length(&r));
    }
    // Ends this close give no usable line. The -1 makes polynomial_flatten split the loop, where 0
    // would let it be written as flat.
    if (!(length > gk::delta()))
        return largest > gk::delta() ? -1.0 : 0.0;
    return largest;
}

bool polynomial_flatten(SplineWalk& s, const double* piece, int32_t n, double a, double b, double flatness,
                        int32_t depth)
{
    // A negative flatness means not measured yet; a loop stays negative after measuring and goes
    // on to be split.
    if (flatness < -0.5)
        flatness = polygon_flatness(piece, n);
    if ((flatness >= 0 && flatness <= s.h) || depth >= kMaxFlattenDepth) {
        const double* end = s.forwards ? piece + (n - 1) * 3 : piece;
        return write_point(s, GkPoint{end[0], end[1]}, s.forwards ? b : a);
    }
    // The halves share the middle control point, hence 2n - 1 points, with the right half starting
    // at point n - 1.
    std::vector<double> halves(static_cast<size_t>(2 * n - 1) * 3);
    gk_bezier_split_half(piece, n, 3, halves.data());
    // From 8·h upwards the halves take a quarter of the value without measuring. That quarter is
    // at least 2·h, so the estimate can cause a split but not accept a piece as flat. With h = 0.1
    // and flatness 1 the halves get 0.25 and split, and their halves are measured.
    const double inherited = flatness >= 8 * s.h ? flatness / 4 : -1.0;
    const double m = (a + b) / 2;
    const double* left = halves.data();
    const double* right = &halves[(n - 1) * 3];
    if (s.forwards)
        return polynomial_flatten(s, left, n, a, m, inherited, depth + 1) &&
               polynomial_flatten(s, right, n, m, b, inherited, depth + 1);
    return polynomial_flatten(s, right, n, m, b, inherited, depth + 1) &&
           polynomial_flatten(s, left, n, a, m, inherited, depth + 1);
}

bool rational_flatten(SplineWalk& s, const double* piece, int32_t n, double a, double b, int32_t depth)
{
    const double offset = s.data->offset;
    GkPoint start;
    GkPoint end;
    const bool ends =
        gk_bezier_start_point(piece, n, offset, &start) && gk_bezier_end_point(piece, n, offset, &end);
    // Stays negative when an end point cannot be had, so the piece is split until its parts have
    // ends or the depth limit is reached.
    double flatness = -1.0;
    if (ends) {
        int32_t code = 0;
        GkPoint cone[2];
        gk_bezier_tangent_cone(piece, n, &code, cone);
        flatness = gk_bezier_flatness(&start, &end, code, cone);
    }
    if ((flatness >= 0 && flatness <= s.h) || depth >= kMaxFlattenDepth) {
        GkPoint p;
        // Reached without an end point only at the depth limit; evaluating the piece at that end
        // is the second attempt.
        if (!(s.forwards ? gk_bezier_end_point(piece, n, offset, &p)
                         : gk_bezier_start_point(piece, n, offset, &p))) {
            GkPoint c[1];
            if (!gk_bezier_eval(piece, n, offset, s.forwards ? 1.0 : 0.0, 0, c))
                return true; // nothing to write for a piece that cannot be evaluated
            p = c[0];
        }
        return write_point(s, p, s.forwards ? b : a);
    }
    std::vector<double> halves(static_cast<size_t>(2 * n - 1) * 3);
    gk_bezier_split_half(piece, n, 3, halves.data());
    const double m = (a + b) / 2;
    const double* left = halves.data();
    const double* right = &halves[(n - 1) * 3];
    if (s.forwards)
        return rational_flatten(s, left, n, a, m, depth + 1) &&
               rational_flatten(s, right, n, m, b, depth + 1);
    return rational_flatten(s, right, n, m, b, depth + 1) && rational_flatten(s, left, n, a, m, depth + 1);
}

bool spline_flatten(const GkSplineData* data, double p, double q, bool forwards, double h, Writer& w,
                    double* position, int32_t* index)
{
    const double eps = gk::eps();
    const int32_t order = data->order;
    // The cheaper routes ignore the weights, so a single weight more than eps away from 1 sends
    // the whole curve to rational_flatten.
    bool polynomial = !(std::fabs(data->offset) > eps);
    for (int32_t i = 0; polynomial && i < data->count; ++i)
        polynomial = std::fabs(data->ctrl[i].w - 1) <= eps;
    SplineWalk s{data, forwards, h, &w, p, 0};
    // Only the spans between the position and the stop are visited, so a
    // walk in small batches stays linear in the curve's length.
    int32_t first_span;
    int32_t last_span;
    const double lo = std::min(p, q);
    const double hi = std::max(p, q);
    gk::span_range(data, lo, hi, &first_span, &last_span);
    // One buffer serves all spans; cut_span_piece overwrites it for each.
    std::vector<double> buffer(static_cast<size_t>(order) * 3);
    double* piece = buffer.data();
    bool first = true;
    for (int32_t k = 0; k <= last_span - first_span; ++k) {
        const int32_t span = forwards ? first_span + k : last_span - k;
        double a;
        double b;
        // A span without a piece is skipped while first stays set, so the opening point comes from
        // the first piece there is.
        if (!gk::cut_span_piece(data, span, lo, hi, piece, &a, &b))
            continue;
        s.span = span;
        // The pieces write only their far ends, so the point the walk starts from is written here,
        // once.
        if (first) {
            first = false;
            GkPoint start;
            const bool ok = forwards ? gk_bezier_start_point(piece, order, data->offset, &start)
                                     : gk_bezier_end_point(piece, order, data->offset, &start);
            if (ok && !write_point(s, start, forwards ? a : b)) {
                *position = s.position;
                *index = s.span;
                return false;
            }
        }
        bool going;
        if (polynomial && order == 4) {
            const GkPoint p0{piece[0], piece[1]};
            const GkPoint p1{piece[3], piece[4]};
            const GkPoint p2{piece[6], piece[7]};
            const GkPoint p3{piece[9], piece[10]};
            const GkPoint d1{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
            const GkPoint d2{p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y};
            going = cubic_flatten(s, p0, p3, d1, d2, a, b, 0);
        } else if (polynomial) {
            // -1 asks polynomial_flatten to measure the flatness itself.
            going = polynomial_flatten(s, piece, order, a, b, -1.0, 0);
        } else {
            going = rational_flatten(s, piece, order, a, b, 0);
        }
        if (!going) {
            *position = s.position;
            *index = s.span;
            return false;
        }
    }
    *position = q;
    *index = -1;
    return true;
}

} // namespace

bool gk_curve_flatten(const GkCurve* curve, const GkCurveParam* stop, GkCurveParam* position, double h,
                      bool forwards, GkPoint* points, GkCurveParam* params, int32_t capacity, int32_t* count)
{
    const double eps = gk::eps();
    *count = 0;
    if (curve->type == GK_TYPE_CORNER)
        return true;
    if (!(h > 0) || !std::isfinite(h))
        h = gk::delta();
    const GkBox& box = curve->box;
    // Coordinates count as well as extents, since doubles lie farther apart away from the origin:
    // for a small curve near 1e6 the finest tolerance is about 1e-6.
    const double size = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x),
                                  std::fabs(box.max.y), box.max.x - box.min.x, box.max.y - box.min.y});
    if (std::isfinite(size))
        h = std::max(h, size * kFinestTolerance);
    const GkCurveParam target = stop ? *stop : forwards ? curve->end : curve->start;
    const double p = position->t;
    const double q = target.t;
    // A walk from or to no number (a bulge too large for a double leaves
    // the parameters of its points so) goes nowhere.
    if (!std::isfinite(p) || !std::isfinite(q)) {
        *position = target;
        return true;
    }
    Writer w{points, params, capacity, count};
    // With no room to repeat a point, or nowhere to go, the point at the position ends the walk.
    if (capacity < 2 || (forwards ? p >= q - eps : p <= q + eps)) {
        // With no room at all nothing is written, but the position still moves to the target and
        // the walk counts as ended.
        if (capacity >= 1) {
            GkCurveParam at = *position;
            GkPoint point;
            if (gk_curve_eval_point(curve, &at, &point))
                w.put(point, at.t, at.index);
        }
        *position = target;
        return true;
    }
    double reached = p;
    // Stays -1 unless a spline walk stops on a full array.
    int32_t span = -1;
    bool done;
    switch (curve->type) {
    case GK_TYPE_LINE:
        done = line_flatten(static_cast<const GkLineData*>(curve->data), p, q, w, &reached);
        break;
    case GK_TYPE_ARC:
        done = arc_flatten(static_cast<const GkArcData*>(curve->data), p, q, forwards, h, w, &reached);
        break;
    case GK_TYPE_POLYLINE:
        done =
            polyline_flatten(static_cast<const GkPolylineData*>(curve->data), p, q, forwards, h, w, &reached);
        break;
    default:
        // Types not named above are read as spline data, so the curve's type must match its data.
        done = spline_flatten(static_cast<const GkSplineData*>(curve->data), p, q, forwards, h, w, &reached,
                              &span);
        break;
    }
    position->t = reached;
    // A line's points carry index 1 and a stopped spline keeps the span it was in; otherwise the
    // index is worked out from the parameter.
    if (curve->type == GK_TYPE_LINE)
        position->index = 1;
    else if (span >= 0)
        position->index = span;
    else
        gk_param_normalize(curve, position);
    // The array can fill with the very last point. That counts as finished, so the caller is not
    // sent for a batch with nothing new in it.
    if (!done && (forwards ? reached >= q - eps : reached <= q + eps))
        done = true;
    return done;
}
