// B-splines against lines (zero crossings of one coordinate in the line's
// frame) and against arcs (each span against the four quarters of the circle).
// Spans are cut into scratch pieces and moved there; the curve is only read.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectBezierParts.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>

namespace {

bool usable(const GkSplineData* data)
{
    return data && data->ctrl && data->knots && data->order >= 2 && data->count >= data->order;
}

// Calls fn(piece) for every span of start..end as a Bézier piece cut to the range.
template <class Fn>
void walk_spans(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end, Fn fn)
{
    const double lo = data->knots[data->order - 1];
    const double hi = data->knots[data->count];
    GkCurveParam s{std::clamp(start->t, lo, hi), start->index};
    GkCurveParam e{std::clamp(end->t, lo, hi), end->index};
    if (!gk_spline_find_span(data->count, data->order, data->knots, &s) ||
        !gk_spline_find_span(data->count, data->order, data->knots, &e))
        return;
    for (int32_t span = s.index; span <= e.index; ++span) {
        gk::BezierPart piece;
        if (gk::span_piece(data, span, start->t, end->t, piece))
            fn(piece);
    }
}

// The map taking the world to the search frame: translate by -origin, then
// rotate by (c, s).
struct Frame {
    GkPoint origin;
    double c;
    double s;

    void apply(gk::BezierPart& p) const
    {
        for (GkHPoint& h : p.ctrl) {
            const double x = h.x - origin.x * h.w;
            const double y = h.y - origin.y * h.w;
            h.x = c * x - s * y;
            h.y = s * x + c * y;
        }
        gk::measure_piece(p);
    }

    GkPoint back(const GkPoint& q) const
    {
        return GkPoint{c * q.x + s * q.y + origin.x, -s * q.x + c * q.y + origin.y};
    }
};

double y_of(const GkHPoint& h)
{
    return h.y / h.w;
}

bool hit(const gk::BezierPart& p, double u, int32_t kind, GkList* list)
{
    GkPoint q;
    if (u == 0) {
        q = p.start;
    } else if (u == 1) {
        q = p.end;
    } else {
        GkPoint r[1];
        if (!gk_bezier_eval(p.data(), p.order, p.offset, u, 0, r))
            return false;
        q = r[0];
    }
    gk_isect_add_spline(list, u, p.t0, p.t1, p.index, q.x, 0, 1, 1, &q, std::fabs(q.y), kind);
    return true;
}

bool eval_y(const gk::BezierPart& p, double u, int32_t k, double* y)
{
    GkPoint r[3];
    if (!gk_bezier_eval(p.data(), p.order, p.offset, u, k, r))
        return false;
    for (int32_t i = 0; i <= k; ++i) {
        y[i] = r[i].y;
        if (!std::isfinite(y[i]))
            return false;
    }
    return true;
}

// Newton on y(u) = 0 for a monotone piece; false with the start value in u on failure.
bool monotone_newton(const gk::BezierPart& p, double& u)
{
    const double eps = gk::eps();
    const double ys = p.start.y;
    const double ye = p.end.y;
    double x = ys != ye ? std::clamp(ys / (ys - ye), 0.1, 0.9) : 0.5;
    const double first = x;
    for (int32_t step = 0; step < 10; ++step) {
        double y[2];
        if (!eval_y(p, x, 1, y) || !(std::fabs(y[1]) > eps))
            break;
        double next = x - y[0] / y[1];
        if (next > 1) {
            if (step > 0 && next > 1.2)
                break;
            next = 1;
        } else if (next < 0) {
            if (step > 0 && next < -0.2)
                break;
            next = 0;
        }
        const bool converged = std::fabs(next - x) <= eps;
        x = next;
        if (converged) {
            double y0[1];
            if (eval_y(p, x, 0, y0) && std::fabs(y0[0]) <= gk::delta()) {
                u = x;
                return true;
            }
            break;
        }
    }
    u = first;
    return false;
}

// Newton for a root of unknown multiplicity from the middle of a flat piece;
// the order of contact (> 0) with its parameter, or 0.
int32_t multiple_root(const gk::BezierPart& p, double& u)
{
    const double eps = gk::eps();
    const double delta = gk::delta();
    double x = 0.5;
    double best_u = x;
    double best_y = INFINITY;
    double m = 0;
    int32_t order = 0;
    for (int32_t step = 0; step < 10; ++step) {
        double y[3];
        if (!eval_y(p, x, 2, y))
            return 0;
        if (std::fabs(y[0]) < best_y) {
            best_y = std::fabs(y[0]);
            best_u = x;
        }
        if (std::fabs(y[1]) <= delta || std::fabs(y[2]) <= delta) {
            if (best_y > delta)
                return 0;
            u = best_u;
            if (order == 0)
                order = std::fabs(y[1]) <= delta ? 2 : 1;
            return order;
        }
        const double a = y[1] / y[2];
        const double b = y[0] / y[1];
        const double estimate = a / (a - b);
        if (step == 0) {
            order = std::max(1, static_cast<int32_t>(std::lround(estimate)));
            m = estimate;
        }
        const double moved = std::fabs(estimate - m);
        m = std::isfinite(estimate) && estimate > 0 ? estimate : m;
        const double next = std::clamp(x - m * b, 0.0, 1.0);
        const double stepped = std::fabs(next - x);
        x = next;
        if (stepped <= eps) {
            double y0[1];
            if (!eval_y(p, x, 0, y0) || std::fabs(y0[0]) > delta)
                return best_y <= delta ? (u = best_u, order) : 0;
            u = x;
            return order;
        }
        if (stepped < 1e-8 && moved >= 0.2) {
            if (best_y > delta)
                return 0;
            u = best_u;
            return order;
        }
    }
    return 0;
}

// How a piece's control polygon runs in y.
enum Trend : int32_t {
    kFalling = -1,
    kMixed = 0, // both ways, or flat within δ
    kRising = 1,
    kBadWeight = -2, // a weight not above ε: no bound from the polygon
};

int32_t axis_piece(const gk::BezierPart& p, GkList* list)
{
    const double eps = gk::eps();
    const double delta = gk::delta();
    const int32_t n = p.order;
    int32_t cls = kMixed;
    bool up = false;
    bool down = false;
    double y_min = INFINITY;
    double y_max = -INFINITY;
    int32_t i_min = 0;
    int32_t i_max = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!(p.ctrl[i].w > eps)) {
            cls = kBadWeight;
            break;
        }
        const double y = y_of(p.ctrl[i]);
        if (y < y_min) {
            y_min = y;
            i_min = i;
        }
        if (y > y_max) {
            y_max = y;
            i_max = i;
        }
        if (i > 0) {
            const double d = p.ctrl[i].y * p.ctrl[i - 1].w - p.ctrl[i - 1].y * p.ctrl[i].w;
            up = up || d > delta;
            down = down || d < -delta;
        }
    }
    if (cls != kBadWeight)
        cls = up && !down ? kRising : down && !up ? kFalling : kMixed;
    double split = 0.5;
    if (cls != kBadWeight) {
        const double band = std::fabs(p.offset) + delta;
        if (y_max < -band || y_min > band)
            return 0;
        bool newton_failed = false;
        if (cls != kMixed) {
            const double y0 = y_of(p.ctrl[0]);
            const double yn = y_of(p.ctrl[n - 1]);
            if (std::fabs(p.start.y) <= delta) {
                int32_t k = 1;
                while (k < n && std::fabs(y_of(p.ctrl[k]) - y0) <= delta)
                    ++k;
                return hit(p, 0, k, list) ? 1 : 0;
            }
            if (std::fabs(p.end.y) <= delta) {
                int32_t k = 1;
                while (k < n && std::fabs(y_of(p.ctrl[n - 1 - k]) - yn) <= delta)
                    ++k;
                return hit(p, 1, k, list) ? 1 : 0;
            }
            const bool away = cls == kRising ? (p.start.y > delta || p.end.y < -delta)
                                             : (p.start.y < -delta || p.end.y > delta);
            if (away)
                return 0;
            double u;
            if (monotone_newton(p, u))
                return hit(p, u, GK_ISECT_CROSSING, list) ? 1 : 0;
            split = u;
            newton_failed = true;
        }
        if (y_max - y_min <= std::sqrt(delta)) {
            // A flat piece that starts on the line lies along it: no crossing to report.
            if (std::fabs(p.start.y) <= delta)
                return 0;
            double u;
            const int32_t order = multiple_root(p, u);
            if (order > 0)
                return hit(p, u, order, list) ? 1 : 0;
        }
        if (!newton_failed && cls == kMixed) {
            const double middle = (n - 1) / 2.0;
            const int32_t i = std::fabs(i_min - middle) <= std::fabs(i_max - middle) ? i_min : i_max;
            split = std::clamp(static_cast<double>(i) / (n - 1), 0.1, 0.9);
        }
    }
    if (p.depth >= gk::Budget::kMaxDepth)
        return 0;
    // Halves at split, the later one first.
    gk::BezierPart left;
    gk::BezierPart right;
    gk::split_piece_at(p, split, left, right);
    int32_t sum = 0;
    if (gk::measure_piece(right))
        sum += axis_piece(right, list);
    if (gk::measure_piece(left))
        sum += axis_piece(left, list);
    return sum;
}

// Crossings of the spans with the x-axis of the frame, records mapped back to
// the world (point) with t2 in units of `unit`.
int32_t axis_search(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                    const Frame& frame, double unit, GkList* list)
{
    gk::WorkList work;
    if (!work.ok())
        return 0;
    walk_spans(data, start, end, [&](gk::BezierPart& piece) {
        frame.apply(piece);
        axis_piece(piece, work.get());
    });
    for (GkNode* node = gk_list_first(work.get()); node; node = node->next) {
        GkIntersection* r = gk::record_of(node);
        r->point = frame.back(r->point);
        r->param2.t /= unit;
    }
    return gk::merge_spline_records(work.get(), list);
}

struct ArcPiece {
    GkHPoint ctrl[3]; // the piece in its own standard form (weights 1, w, 1)
    double t0;        // the arc parameters it covers
    double t1;
    int32_t index; // the quarter of the circle's parameter range 0..2
};

// The whole circle of an arc record as pieces of at most a quarter turn: the
// record over 0..1 and its complement over 1..2, each cut at its middle (its
// angular middle) and at equal angles in between. Each piece is a sub-arc
// record in standard form: cut pieces of a wide arc would carry weights near
// zero, which hide their turning from the tangent cones.
void circle_pieces(const GkArcData& record, std::vector<ArcPiece>& out)
{
    GkArcData halves[2];
    halves[0] = record;
    if (!gk_arc_record_complement(&record, &halves[1]))
        return;
    GkPoint centre;
    gk_arc_record_centre(&record, &centre);
    for (int32_t h = 0; h < 2; ++h) {
        const GkArcData& half = halves[h];
        const double sweep = gk_bulge_angle(half.bulge);
        const int32_t m =
            2 * std::max(1, static_cast<int32_t>(std::ceil(std::fabs(sweep) / 2 / gk::kHalfPi - 1e-9)));
        std::vector<double> ts(m + 1);
        ts[0] = 0;
        ts[m] = 1;
        ts[m / 2] = 0.5;
        const GkPoint radius{half.p0.x - centre.x, half.p0.y - centre.y};
        for (int32_t j = 1; j < m; ++j) {
            if (j == m / 2)
                continue;
            GkPoint turned;
            gk_vector_rotate(&radius, sweep * j / m, &turned);
            const GkPoint q{centre.x + turned.x, centre.y + turned.y};
            double t = static_cast<double>(j) / m;
            gk_arc_record_param_of_point(&half, &q, &t, nullptr);
            ts[j] = t;
        }
        for (int32_t j = 0; j < m; ++j) {
            if (!(ts[j + 1] > ts[j]))
                continue;
            GkArcData sub;
            gk_arc_record_piece(&half, ts[j], ts[j + 1], &sub);
            ArcPiece piece{};
            gk_arc_record_hpoints(&sub, piece.ctrl);
            piece.t0 = h + ts[j];
            piece.t1 = h + ts[j + 1];
            piece.index = 2 * h + (ts[j] < 0.5 ? 0 : 1);
            out.push_back(piece);
        }
    }
}

} // namespace

int32_t gk_bezier_axis_isect(const GkBezierPiece* piece, GkList* list)
{
    gk::BezierPart p;
    if (!piece || !list || !gk::make_piece(*piece, p) || !gk::measure_piece(p))
        return 0;
    return axis_piece(p, list);
}

int32_t gk_spline_axis_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                             const GkPoint* p, GkList* list)
{
    if (!usable(data) || !list || !p)
        return 0;
    return axis_search(data, start, end, Frame{*p, 1, 0}, 1, list);
}

int32_t gk_spline_line_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                             const GkLineData* line, GkList* list)
{
    if (!usable(data) || !list || !line)
        return 0;
    const GkPoint d{line->p1.x - line->p0.x, line->p1.y - line->p0.y};
    const double length = std::hypot(d.x, d.y);
    if (!(length > gk::delta()))
        return 0;
    return axis_search(data, start, end, Frame{line->p0, d.x / length, -d.y / length}, length, list);
}

int32_t gk_spline_arc_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                            const GkArcData* arc, GkList* list)
{
    if (!usable(data) || !list || !arc || arc->zero_radius)
        return 0;
    if (gk::is_straight(*arc)) {
        // A straight record is its chord, parametrised like the chord.
        const GkLineData chord{arc->p0, arc->p1};
        gk::WorkList work;
        if (!work.ok())
            return 0;
        gk_spline_line_isect(data, start, end, &chord, work.get());
        for (GkNode* node = gk_list_first(work.get()); node;) {
            const GkIntersection* r = gk::record_of(node);
            const double eps = gk::eps();
            node = r->param2.t >= -eps && r->param2.t <= 1 + eps ? node->next
                                                                 : gk::remove_record(work.get(), node);
        }
        return gk::merge_spline_records(work.get(), list);
    }
    std::vector<ArcPiece> pieces;
    circle_pieces(*arc, pieces);
    GkPoint centre;
    gk_arc_record_centre(arc, &centre);
    const double r = gk_arc_record_radius(arc);
    GkBox circle;
    gk_box_from_centre_size(&circle, &centre, 2 * r, 2 * r);
    gk::WorkList found;
    if (!found.ok())
        return 0;
    const double gap = std::fabs(data->offset) + gk::delta();
    walk_spans(data, start, end, [&](gk::BezierPart& piece) {
        GkBox box;
        if (!gk_spline_ctrl_box(piece.ctrl.data(), piece.order, &box) || !gk_box_overlap(&box, &circle, gap))
            return;
        const GkBezierPiece span{piece.ctrl.data(), piece.order, piece.offset,
                                 piece.t0,          piece.t1,    piece.index};
        for (const ArcPiece& q : pieces) {
            // The piece runs over its own parameter: the arc's comes from the point.
            const GkBezierPiece quarter{q.ctrl, 3, 0.0, 0, 1, q.index};
            gk::WorkList step;
            if (!step.ok())
                continue;
            gk_bezier_bezier_isect(&span, &quarter, step.get());
            for (GkNode* node = gk_list_first(step.get()); node; node = node->next) {
                GkIntersection* x = gk::record_of(node);
                const double u = x->param2.t;
                double t = q.t0 + u * (q.t1 - q.t0);
                gk_arc_param_of_point(arc, q.t0, q.t1, &x->point, &t, nullptr);
                x->param2.t = u <= 0 ? q.t0 : u >= 1 ? q.t1 : std::clamp(t, q.t0, q.t1);
            }
            gk::merge_spline_records(step.get(), found.get());
        }
    });
    gk::drop_contacts_in_stretches(found.get());
    return gk::merge_spline_records(found.get(), list);
}
