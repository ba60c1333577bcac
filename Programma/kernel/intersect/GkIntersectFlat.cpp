// The final step of the piece recursion: two pieces flatter than √δ are
// turned so that their common direction is the x-axis, and the difference of
// their heights over the common x-interval is searched for crossings,
// tangencies and stretches where they run along each other.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectBezierParts.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

using gk::dot;
using gk::sub;

namespace {

// A flat piece rotated so that the frame direction is the x-axis; y as a
// function of x with its first two derivatives.
struct FlatPiece {
    const gk::BezierPart* piece = nullptr;
    std::vector<GkHPoint> ctrl;
    double xs = 0;
    double xe = 0;
    bool monotone = false;

    bool eval2(double u, GkPoint out[3]) const
    {
        return gk_bezier_eval(&ctrl[0].x, piece->order, piece->offset, u, 2, out) && gk::finite(&out[0]) &&
               gk::finite(&out[1]) && gk::finite(&out[2]);
    }

    // u with x(u) = x (x is monotone on a flat piece), then y, dy/dx, d²y/dx².
    bool at_x(double x, double& u, double y[3]) const
    {
        const bool rising = xe >= xs;
        double lo = 0;
        double hi = 1;
        u = xe != xs ? std::clamp((x - xs) / (xe - xs), 0.0, 1.0) : 0.5;
        GkPoint r[3];
        for (int32_t i = 0; i < 60; ++i) {
            if (!eval2(u, r))
                return false;
            const double f = r[0].x - x;
            if ((f < 0) == rising)
                lo = u;
            else
                hi = u;
            double next = std::fabs(r[1].x) > 0 ? u - f / r[1].x : (lo + hi) / 2;
            if (!(next > lo && next < hi))
                next = (lo + hi) / 2;
            if (std::fabs(next - u) <= 1e-15 || hi - lo <= 1e-15) {
                u = next;
                break;
            }
            u = next;
        }
        if (!eval2(u, r) || !(std::fabs(r[1].x) > 0))
            return false;
        const double dx = r[1].x;
        y[0] = r[0].y;
        y[1] = r[1].y / dx;
        y[2] = (r[2].y * dx - r[1].y * r[2].x) / (dx * dx * dx);
        return std::isfinite(y[1]) && std::isfinite(y[2]);
    }
};

FlatPiece rotated(const gk::BezierPart& p, const GkPoint& f)
{
    FlatPiece out;
    out.piece = &p;
    out.ctrl.resize(p.order);
    bool up = false;
    bool down = false;
    for (int32_t i = 0; i < p.order; ++i) {
        const GkHPoint& h = p.ctrl[i];
        out.ctrl[i] = GkHPoint{f.x * h.x + f.y * h.y, -f.y * h.x + f.x * h.y, h.w};
        if (i > 0) {
            const double d = out.ctrl[i].x * out.ctrl[i - 1].w - out.ctrl[i - 1].x * out.ctrl[i].w;
            up = up || d > 0;
            down = down || d < 0;
        }
    }
    // x must be monotone along the piece for y to be a function of x.
    out.monotone = !(up && down);
    out.xs = f.x * p.start.x + f.y * p.start.y;
    out.xe = f.x * p.end.x + f.y * p.end.y;
    return out;
}

GkPoint cone_middle(const gk::BezierPart& p)
{
    GkPoint m{p.cone[0].x + p.cone[1].x, p.cone[0].y + p.cone[1].y};
    GkPoint u;
    if (!gk_vector_unit(&m, &u))
        u = p.cone[0];
    return u;
}

struct Flat {
    FlatPiece a;
    FlatPiece b;
    // h = y_a - y_b with its x-derivatives.
    bool h(double x, double out[3], double& ua, double& ub) const
    {
        double ya[3];
        double yb[3];
        if (!a.at_x(x, ua, ya) || !b.at_x(x, ub, yb))
            return false;
        for (int32_t i = 0; i < 3; ++i)
            out[i] = ya[i] - yb[i];
        return true;
    }
};

enum FlatResult { kFailed = -2, kNone = -1, kAlong = 0 };

// The parameters on both pieces at the two ends of a common stretch.
struct Stretch {
    double ua[2];
    double ub[2];
};

struct Contact {
    double ua;
    double ub;
    int32_t order;
};

// The contacts of two flat pieces: crossings where y_a - y_b changes sign,
// tangencies where it comes within δ of zero at a stationary point, and an
// end of the original pieces on the other piece when nothing else is found.
// kAlong instead when the pieces stay within δ of each other and parallel
// over their common x-interval (the stretch's ends in along); kNone when they
// do not meet; kFailed when an evaluation fails.
int32_t flat_solve(const Flat& s, std::vector<Contact>& out, Stretch& along)
{
    const double eps = gk::eps();
    const double delta = gk::delta();
    double xl = std::max(std::min(s.a.xs, s.a.xe), std::min(s.b.xs, s.b.xe));
    double xr = std::min(std::max(s.a.xs, s.a.xe), std::max(s.b.xs, s.b.xe));
    if (xl > xr + delta)
        return kNone;
    if (xl > xr)
        xl = xr = (xl + xr) / 2;
    constexpr int32_t kSamples = 8;
    double xs[kSamples + 1];
    double hs[kSamples + 1][3];
    double us[kSamples + 1];
    double vs[kSamples + 1];
    for (int32_t k = 0; k <= kSamples; ++k) {
        xs[k] = xl + (xr - xl) * k / kSamples;
        if (!s.h(xs[k], hs[k], us[k], vs[k]))
            return kFailed;
    }
    // Running along each other: within δ and parallel over the common interval
    // (over an interval as short as δ a crossing is within δ too).
    const double parallel = std::sqrt(eps);
    bool close = xr - xl > eps;
    for (int32_t k = 0; k <= kSamples && close; ++k)
        close = std::fabs(hs[k][0]) <= delta && std::fabs(hs[k][1]) <= parallel;
    if (close) {
        along = Stretch{{us[0], us[kSamples]}, {vs[0], vs[kSamples]}};
        return kAlong;
    }
    const double scale = std::max(1.0, std::fabs(xr) + std::fabs(xl));
    const double settle = eps * 1e-3 * scale;
    auto add = [&](double x, int32_t order) {
        double hx[3];
        double ua, ub;
        if (!s.h(x, hx, ua, ub))
            return;
        for (const Contact& c : out)
            if (std::fabs(c.ua - ua) <= eps && std::fabs(c.ub - ub) <= eps)
                return;
        out.push_back({ua, ub, order});
    };
    // A root between lo and hi, where h changes sign: Newton kept in the bracket.
    auto root = [&](double lo, double hi) {
        double hlo[3];
        double u, v;
        if (!s.h(lo, hlo, u, v))
            return;
        const bool rising = hlo[0] < 0;
        double x = (lo + hi) / 2;
        double hx[3];
        for (int32_t i = 0; i < 200; ++i) {
            if (!s.h(x, hx, u, v))
                return;
            if (hx[0] == 0)
                break;
            if ((hx[0] < 0) == rising)
                lo = x;
            else
                hi = x;
            double next = hx[1] != 0 ? x - hx[0] / hx[1] : (lo + hi) / 2;
            if (!(next > lo && next < hi))
                next = (lo + hi) / 2;
            const bool settled = std::fabs(next - x) <= settle || hi - lo <= settle;
            x = next;
            if (settled)
                break;
        }
        if (!s.h(x, hx, u, v))
            return;
        // A crossing with a common tangent is an inflection contact.
        add(x, std::fabs(hx[1]) <= std::sqrt(eps) ? 3 : GK_ISECT_CROSSING);
    };
    // The stationary point of h between lo and hi nearest x.
    auto stationary = [&](double x, double lo, double hi) {
        double hx[3];
        double u, v;
        for (int32_t i = 0; i < 40; ++i) {
            if (!s.h(x, hx, u, v) || !(std::fabs(hx[2]) > 0))
                break;
            const double next = std::clamp(x - hx[1] / hx[2], lo, hi);
            const bool settled = std::fabs(next - x) <= settle;
            x = next;
            if (settled)
                break;
        }
        return x;
    };
    for (int32_t k = 0; k <= kSamples; ++k) {
        // A root on a sample: pieces are halved at their middles.
        if (std::fabs(hs[k][0]) <= settle)
            add(xs[k], std::fabs(hs[k][1]) <= std::sqrt(eps) ? GK_ISECT_TANGENT : GK_ISECT_CROSSING);
        else if (k < kSamples && ((hs[k][0] < 0 && hs[k + 1][0] > 0) || (hs[k][0] > 0 && hs[k + 1][0] < 0)))
            root(xs[k], xs[k + 1]);
    }
    // Where |h| is least between samples of one sign: a tangency, or two
    // crossings closer than the samples.
    for (int32_t k = 0; k <= kSamples && xr > xl; ++k) {
        const double a = std::fabs(hs[k][0]);
        if ((k > 0 && std::fabs(hs[k - 1][0]) < a) || (k < kSamples && std::fabs(hs[k + 1][0]) < a))
            continue;
        const double lo = xs[std::max(k - 1, 0)];
        const double hi = xs[std::min(k + 1, kSamples)];
        const double x = stationary(xs[k], lo, hi);
        double hx[3];
        double u, v;
        if (!s.h(x, hx, u, v))
            continue;
        if ((hx[0] < 0) != (hs[k][0] < 0) && hx[0] != 0 && hs[k][0] != 0) {
            if (lo < x)
                root(lo, x);
            if (x < hi)
                root(x, hi);
        } else if (std::fabs(hx[0]) <= delta && std::fabs(hx[1]) <= std::sqrt(eps)) {
            add(x, GK_ISECT_TANGENT);
        }
    }
    if (out.empty()) {
        // An end of an original piece on the other piece; the ends of the
        // halves lie within δ of the other piece all along a shallow crossing.
        auto original_end = [eps](const gk::BezierPart& p, double u) {
            const double t = p.t0 + u * (p.t1 - p.t0);
            const double tol = eps * std::max(1.0, std::fabs(p.root_t1 - p.root_t0));
            return std::fabs(t - p.root_t0) <= tol || std::fabs(t - p.root_t1) <= tol;
        };
        for (int32_t k : {0, kSamples}) {
            if (std::fabs(hs[k][0]) <= delta &&
                (original_end(*s.a.piece, us[k]) || original_end(*s.b.piece, vs[k]))) {
                out.push_back({us[k], vs[k], GK_ISECT_CROSSING});
                break;
            }
        }
    }
    if (out.empty())
        return kNone;
    return static_cast<int32_t>(out.size());
}

// Pieces running along each other: the two ends of their common stretch.
// Where neighbouring pieces continue the stretch their records cancel.
int32_t along_records(const gk::BezierPart& a, const gk::BezierPart& b, const Stretch& along, GkList* list,
                      bool& found)
{
    found = false;
    int32_t sum = 0;
    for (int32_t i = 0; i < 2; ++i) {
        GkPoint pa[1];
        GkPoint pb[1];
        if (!gk_bezier_eval(a.data(), a.order, a.offset, along.ua[i], 0, pa) ||
            !gk_bezier_eval(b.data(), b.order, b.offset, along.ub[i], 0, pb))
            continue;
        const double err = gk_point_distance_l1(&pa[0], &pb[0]);
        if (!(err <= gk::delta()))
            continue;
        found = true;
        const GkPoint m = gk::mid(pa[0], pb[0]);
        sum += gk_isect_add_spline(list, along.ua[i], a.t0, a.t1, a.index, along.ub[i], b.t0, b.t1, b.index,
                                   &m, err, GK_ISECT_OVERLAP);
    }
    return sum;
}

} // namespace

int32_t gk::final_step(const BezierPart& a, const BezierPart& b, GkList* list, Budget& budget)
{
    const double delta = gk::delta();
    const GkPoint ma = cone_middle(a);
    const GkPoint mb = cone_middle(b);
    GkPoint f = dot(ma, mb) > 0 ? GkPoint{ma.x + mb.x, ma.y + mb.y} : sub(ma, mb);
    GkPoint unit;
    int32_t bent = 0; // 1 or 2: that piece bends back along the frame
    if (gk_vector_unit(&f, &unit)) {
        Flat s{rotated(a, unit), rotated(b, unit)};
        bent = !s.a.monotone ? 1 : !s.b.monotone ? 2 : 0;
        std::vector<Contact> contacts;
        Stretch along{};
        const int32_t order = bent ? kFailed : flat_solve(s, contacts, along);
        if (order >= 1) {
            int32_t sum = 0;
            bool found = false;
            for (const Contact& c : contacts) {
                GkPoint pa[1];
                GkPoint pb[1];
                if (!gk_bezier_eval(a.data(), a.order, a.offset, c.ua, 0, pa) ||
                    !gk_bezier_eval(b.data(), b.order, b.offset, c.ub, 0, pb))
                    continue;
                const double err = gk_point_distance_l1(&pa[0], &pb[0]);
                if (!(err <= delta))
                    continue;
                found = true;
                const GkPoint m = gk::mid(pa[0], pb[0]);
                sum += gk_isect_add_spline(list, c.ua, a.t0, a.t1, a.index, c.ub, b.t0, b.t1, b.index, &m,
                                           err, c.order);
            }
            if (found)
                return sum;
        } else if (order == kAlong) {
            bool found = false;
            const int32_t sum = along_records(a, b, along, list, found);
            if (found)
                return sum;
        } else if (order == kNone) {
            return 0;
        }
    }
    // Nothing found: halve a piece that bends back along the frame, else the
    // larger piece while it is above δ.
    if (budget.spent() || (bent == 0 && a.size <= delta && b.size <= delta))
        return 0;
    const bool split_a = bent ? bent == 1 : a.size > b.size;
    const gk::BezierPart& big = split_a ? a : b;
    if (!can_halve(big))
        return 0;
    gk::BezierPart h0;
    gk::BezierPart h1;
    if (!gk::halve_piece(big, h0, h1))
        return 0;
    int32_t sum = 0;
    for (const gk::BezierPart* h : {&h0, &h1}) {
        ++budget.visits;
        const gk::BezierPart& pa = split_a ? *h : a;
        const gk::BezierPart& pb = split_a ? b : *h;
        if (hull_test(pa, pb))
            sum += final_step(pa, pb, list, budget);
    }
    return sum;
}
