// Point classification by a turning ray.
//
// Turning the curves about the point by k·2.1° and casting a ray along +x is
// the same test as casting the ray at -k·2.1° against the curves as they
// are: parameters, kinds of contact and distances do not change under a
// rotation. The ray turns instead of the curves, so nothing is copied.

#include "kernel/regions/GkClassify.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionIndex.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kTurn = 0.03665191429188093; // 2.1°
// A full turn of rotations; a ray still ambiguous after it leaves the point on the boundary.
constexpr int32_t kMaxTurns = 172;

enum class Pass { Count, On, Ambiguous };

struct Ray {
    GkPoint p;
    GkPoint dir;   // unit
    double near;   // 10ε
    double margin; // 100ε
    GkLineData line_data;
    GkCurve line;

    Ray(const GkPoint& point, int32_t turns)
        : p(point), dir{std::cos(turns * kTurn), -std::sin(turns * kTurn)}, near(10 * gk::eps()),
          margin(100 * gk::eps()), line_data{point, {point.x + 10 * dir.x, point.y + 10 * dir.y}}, line{}
    {
        line.type = GK_TYPE_LINE;
        line.data = &line_data;
        line.start = GkCurveParam{0.0, 1};
        line.end = GkCurveParam{1.0, 2};
        line.box = GkBox{{std::fmin(point.x, line_data.p1.x), std::fmin(point.y, line_data.p1.y)},
                         {std::fmax(point.x, line_data.p1.x), std::fmax(point.y, line_data.p1.y)}};
    }

    // One meeting of the ray's line with curve c at parameter t: counts, or ends the pass.
    Pass meeting(const GkCurve* c, double t, const GkPoint& at, int32_t kind, int32_t* count) const
    {
        if (kind % 2 == 0)
            return Pass::Ambiguous;
        const double t0 = c->start.t;
        const double t1 = c->end.t;
        const double along = (at.x - p.x) * dir.x + (at.y - p.y) * dir.y;
        if (t < t0 - margin || t > t1 + margin || along < -near)
            return Pass::Count;
        const double dx = at.x - p.x;
        const double dy = at.y - p.y;
        if (std::sqrt(dx * dx + dy * dy) <= near)
            return Pass::On;
        if ((t >= t0 - margin && t < t0 + margin) || (t > t1 - margin && t <= t1 + margin))
            return Pass::Ambiguous;
        ++*count;
        return Pass::Count;
    }

    // A line the intersection takes as parallel to the ray: it may still
    // cross it at a shallow angle (lying within δ of the ray's line where it
    // does, though far from its start). Its ends on either side of the ray's
    // line tell; the crossing is t = t0 + (t1 - t0)·s0/(s0 - s1) for their
    // signed distances s0, s1.
    Pass shallow_line(const GkCurve* c, int32_t* count) const
    {
        const GkLineData* l = static_cast<const GkLineData*>(c->data);
        const GkPoint d{l->p1.x - l->p0.x, l->p1.y - l->p0.y};
        auto side = [&](double t) {
            return dir.x * (l->p0.y + t * d.y - p.y) - dir.y * (l->p0.x + t * d.x - p.x);
        };
        const double t0 = c->start.t;
        const double t1 = c->end.t;
        const double s0 = side(t0);
        const double s1 = side(t1);
        if ((s0 > 0 && s1 > 0) || (s0 < 0 && s1 < 0))
            return Pass::Count;
        if (!(s0 != s1))
            return Pass::Ambiguous;
        const double t = t0 + (t1 - t0) * (s0 / (s0 - s1));
        return meeting(c, t, GkPoint{l->p0.x + t * d.x, l->p0.y + t * d.y}, GK_ISECT_CROSSING, count);
    }

    Pass curve(const GkCurve* c, int32_t* count) const
    {
        if (c->type == GK_TYPE_LINE || c->type == GK_TYPE_ARC) {
            double t1[2];
            double t2[2];
            GkPoint points[2];
            int32_t kinds[2];
            const int32_t n = gk_curve_intersect_simple(&line, c, t1, t2, points, kinds, nullptr);
            if (n == GK_ISECT_COINCIDENT)
                return Pass::Ambiguous;
            if (n == 0 && c->type == GK_TYPE_LINE)
                return shallow_line(c, count);
            const double eps = gk::eps();
            const bool seam_end = c->type == GK_TYPE_ARC && c->start.t > eps && c->end.t >= 2 - eps;
            for (int32_t i = 0; i < n; ++i) {
                // As the list forms report it: an arc whose range ends at its seam meets it at 2.
                const double t = seam_end && std::fabs(t2[i]) <= gk::delta() ? 2.0 : t2[i];
                const Pass pass = meeting(c, t, points[i], kinds[i], count);
                if (pass != Pass::Count)
                    return pass;
            }
            return Pass::Count;
        }
        GkList* found = gk_list_new();
        if (!found)
            return Pass::Ambiguous;
        const int32_t n = gk_curve_intersect_raw(&line, c, found);
        Pass pass = n == GK_ISECT_COINCIDENT ? Pass::Ambiguous : Pass::Count;
        for (GkNode* node = found->head; node && pass == Pass::Count; node = node->next) {
            const GkIntersection* x = static_cast<const GkIntersection*>(node->item);
            pass = meeting(c, x->param2.t, x->point, x->kind, count);
        }
        gk_list_free_with(found, gk_free);
        return pass;
    }
};

bool usable(const GkCurve* c)
{
    // Corners have no crossings.
    return c && c->data && c->type != GK_TYPE_CORNER;
}

// BoxIndex::ray_meets for the first ray, along +x, written out.
bool meets_along_x(const GkBox& box, const GkPoint& o, double margin)
{
    const double lo = std::max(0.0, (box.min.x - margin) - o.x);
    const double hi = std::min(std::numeric_limits<double>::infinity(), (box.max.x + margin) - o.x);
    if (lo > hi)
        return false;
    return !(o.y < box.min.y - margin || o.y > box.max.y + margin);
}

} // namespace

namespace gk {

CurveClassifier::CurveClassifier(const GkCurve* const* curves, size_t n, bool indexed)
    : curves_(curves, curves + n), indexed_(indexed)
{
}

void CurveClassifier::build_bands() const
{
    bands_built_ = true;
    const size_t n = curves_.size();
    const GkCurve* const* curves = curves_.data();
    std::vector<GkBox> boxes(n);
    double y0 = HUGE_VAL;
    double y1 = -HUGE_VAL;
    for (size_t i = 0; i < n; ++i) {
        if (usable(curves[i])) {
            boxes[i] = curves[i]->box;
            y0 = std::fmin(y0, boxes[i].min.y);
            y1 = std::fmax(y1, boxes[i].max.y);
        } else {
            boxes[i] = GkBox{{NAN, NAN}, {NAN, NAN}}; // left out of the index
        }
    }
    // Bands of y, about two curves per band; a point's band then lists the
    // few curves a horizontal ray from it can meet.
    const size_t bands = std::clamp<size_t>(n / 2, 1, 1 << 16);
    const double margin = 10 * gk::eps();
    if (!(y1 >= y0) || !std::isfinite(y1 - y0))
        return;
    band_y0_ = y0 - margin;
    band_height_ = std::fmax((y1 - y0 + 2 * margin) / static_cast<double>(bands), 1e-300);
    auto band_of = [&](double y) {
        const double b = std::floor((y - band_y0_) / band_height_);
        return static_cast<size_t>(std::clamp(b, 0.0, static_cast<double>(bands - 1)));
    };
    std::vector<uint32_t> counts(bands + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!usable(curves[i]))
            continue;
        const size_t b0 = band_of(boxes[i].min.y - margin);
        const size_t b1 = band_of(boxes[i].max.y + margin);
        if (b1 - b0 > 8) {
            wide_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (size_t b = b0; b <= b1; ++b)
            ++counts[b + 1];
    }
    std::vector<GkBox> wide_boxes;
    for (uint32_t i : wide_)
        wide_boxes.push_back(boxes[i]);
    wide_index_.build(wide_boxes);
    for (size_t b = 0; b < bands; ++b)
        counts[b + 1] += counts[b];
    band_start_ = counts;
    band_items_.resize(counts[bands]);
    for (size_t i = 0; i < n; ++i) {
        if (!usable(curves[i]))
            continue;
        const size_t b0 = band_of(boxes[i].min.y - margin);
        const size_t b1 = band_of(boxes[i].max.y + margin);
        if (b1 - b0 > 8)
            continue;
        for (size_t b = b0; b <= b1; ++b)
            band_items_[counts[b]++] = static_cast<uint32_t>(i);
    }
}

void CurveClassifier::build_index() const
{
    std::vector<GkBox> boxes(curves_.size());
    for (size_t i = 0; i < curves_.size(); ++i)
        boxes[i] = usable(curves_[i]) ? curves_[i]->box : GkBox{{NAN, NAN}, {NAN, NAN}};
    index_.build(boxes);
    index_built_ = true;
}

void CurveClassifier::candidates_along_x(const GkPoint& p, double near, std::vector<uint32_t>& out) const
{
    out.clear();
    const GkPoint dir{1.0, 0.0};
    const size_t bands = band_start_.size() - 1;
    const double fb = std::floor((p.y - band_y0_) / band_height_);
    if (fb >= 0 && fb < static_cast<double>(bands)) {
        const size_t b = static_cast<size_t>(fb);
        for (uint32_t k = band_start_[b]; k < band_start_[b + 1]; ++k)
            if (BoxIndex::ray_meets(curves_[band_items_[k]]->box, p, dir, near))
                out.push_back(band_items_[k]);
    }
    const size_t banded = out.size();
    std::vector<uint32_t> wide;
    wide_index_.query_ray_sorted(p, dir, near, wide);
    for (uint32_t k : wide)
        out.push_back(wide_[k]);
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(banded), out.end());
}

int32_t CurveClassifier::classify(const GkPoint& p) const
{
    // A few questions are answered faster by trying every curve's box than
    // by building the index first.
    const bool indexed = indexed_ && ++questions_ > kQuestionsBeforeIndex;
    if (indexed && !bands_built_)
        build_bands();
    std::vector<uint32_t> candidates;
    for (int32_t turns = 0; turns <= kMaxTurns; ++turns) {
        const Ray ray(p, turns);
        if (indexed && turns == 0 && band_start_.size() > 1) {
            candidates_along_x(p, ray.near, candidates);
        } else if (indexed) {
            if (!index_built_)
                build_index();
            index_.query_ray_sorted(ray.p, ray.dir, ray.near, candidates);
        } else if (turns == 0) {
            candidates.clear();
            for (size_t i = 0; i < curves_.size(); ++i)
                if (usable(curves_[i]) && meets_along_x(curves_[i]->box, ray.p, ray.near))
                    candidates.push_back(static_cast<uint32_t>(i));
        } else {
            candidates.clear();
            for (size_t i = 0; i < curves_.size(); ++i)
                if (usable(curves_[i]) && BoxIndex::ray_meets(curves_[i]->box, ray.p, ray.dir, ray.near))
                    candidates.push_back(static_cast<uint32_t>(i));
        }
        int32_t count = 0;
        Pass pass = Pass::Count;
        for (uint32_t i : candidates) {
            pass = ray.curve(curves_[i], &count);
            if (pass != Pass::Count)
                break;
        }
        if (pass == Pass::On)
            return GK_POINT_ON;
        if (pass == Pass::Count)
            return count % 2 ? GK_POINT_INSIDE : GK_POINT_OUTSIDE;
    }
    return GK_POINT_ON;
}

int32_t loop_point_side(const GkLoop* loop, const GkPoint& p, bool ccw)
{
    std::vector<const GkCurve*> curves;
    curves.reserve(loop->edges ? static_cast<size_t>(loop->edges->count) : 0);
    for (GkNode* node = loop->edges ? loop->edges->head : nullptr; node; node = node->next)
        curves.push_back(edge_of(node)->curve);
    const int32_t side = CurveClassifier(curves.data(), curves.size(), false).classify(p);
    if (ccw || side == GK_POINT_ON)
        return side;
    return side == GK_POINT_INSIDE ? GK_POINT_OUTSIDE : GK_POINT_INSIDE;
}

} // namespace gk

int32_t gk_curves_point_inside(const GkList* curves, const GkPoint* point)
{
    std::vector<const GkCurve*> all;
    all.reserve(curves ? static_cast<size_t>(curves->count) : 0);
    for (GkNode* node = curves ? curves->head : nullptr; node; node = node->next)
        all.push_back(static_cast<const GkCurve*>(node->item));
    return gk::CurveClassifier(all.data(), all.size(), false).classify(*point);
}

int32_t gk_loop_point_side(const GkLoop* loop, const GkPoint* point)
{
    if (!loop || !point)
        return GK_POINT_OUTSIDE;
    return gk::loop_point_side(loop, *point, gk_loop_orientation(loop) == GK_LOOP_CCW);
}
