// Point classification by a rotating ray.

#include "kernel/GkClassify.h"
#include "kernel/GkCurve.h"
#include "kernel/GkInternal.h"
#include "kernel/GkIntersect.h"
#include "kernel/GkList.h"
#include "kernel/GkLoop.h"
#include "kernel/GkRegionInternal.h"
#include "kernel/GkTransform.h"

#include <cmath>
#include <vector>

namespace {

// Decides whether a point lies inside, outside or on a set of curves by counting how often a ray
// from it in the +x direction crosses them. RayTest judges single meetings, ray_pass adds them up
// over the curves, and point_inside_curves repeats the pass with turned copies while a meeting
// cannot be counted reliably. The remaining functions collect curves from a loop or a list and
// pass them on; for a loop the answer also depends on its direction.
constexpr double kTurn = 0.03665191429188093; // 2.1°
// A full turn of rotations; a ray still ambiguous after it leaves the point on the boundary.
constexpr int32_t kMaxTurns = 172;

enum class Pass { Count, On, Ambiguous };

struct RayTest
{
    GkPoint p;
    double near;   // 10ε
    double margin; // 100ε
    GkLineData ray_data;
    GkCurve ray;

    explicit RayTest(const GkPoint& point)
        : p(point), near(10 * gk::eps()),
          margin(100 * gk::eps()), ray_data{point, {point.x + 10, point.y}}, ray{}
    {
        ray.type = GK_TYPE_LINE;
        // The ray points into this same object, so a copied RayTest would still refer to the
        // original's line data.
        ray.data = &ray_data;
        ray.start = GkCurveParam{0.0, 1};
        ray.end = GkCurveParam{1.0, 2};
        ray.box = GkBox{point, ray_data.p1};
    }

    bool reaches(const GkCurve* c) const
    {
        // There is no limit to the right: the ray's ten units give its direction, not its reach.
        return c->box.max.x >= p.x - near && c->box.min.y <= p.y + near && c->box.max.y >= p.y - near;
    }

    // One meeting of the ray's line with curve c at parameter t: adds to the count, or ends the pass.
    Pass meeting(const GkCurve* c, double t, const GkPoint& at, int32_t kind, int32_t* count) const
    {
        // An even contact may touch without changing sides, so parity cannot be trusted. This
        // comes before the range test, so such a contact beyond the curve's ends also asks for a
        // turn.
        if (kind % 2 == 0)
            return Pass::Ambiguous;
        const double t0 = c->start.t;
        const double t1 = c->end.t;
        if (t < t0 - margin || t > t1 + margin || at.x < p.x - near)
            return Pass::Count;
        // Tested before the end margins, so a point sitting on a vertex is reported as on the
        // boundary instead of ambiguous.
        if (std::hypot(at.x - p.x, at.y - p.y) <= near)
            return Pass::On;
        // Near an end the adjoining curve may report the same crossing, and it could be counted
        // twice or not at all.
        if ((t >= t0 - margin && t < t0 + margin) || (t > t1 - margin && t <= t1 + margin))
            return Pass::Ambiguous;
        ++*count;
        return Pass::Count;
    }

    Pass curve(const GkCurve* c, int32_t* count) const
    {
        if (c->type == GK_TYPE_LINE || c->type == GK_TYPE_ARC) {
            double t1[2];
            double t2[2];
            GkPoint points[2];
            int32_t kinds[2];
            const int32_t n = gk_curve_intersect_simple(&ray, c, t1, t2, points, kinds, nullptr);
            if (n == GK_ISECT_COINCIDENT)
                return Pass::Ambiguous;
            const double eps = gk::eps();
            // For an arc from 1.5 to 2, a meeting reported at 0 would fall before the start and be
            // lost; it is read as 2 instead.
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
        const int32_t n = gk_curve_intersect_raw(&ray, c, found);
        Pass pass = n == GK_ISECT_COINCIDENT ? Pass::Ambiguous : Pass::Count;
        for (GkNode* node = found->head; node && pass == Pass::Count; node = node->next) {
            const GkIntersection* x = static_cast<const GkIntersection*>(node->item);
            pass = meeting(c, x->param2.t, x->point, x->kind, count);
        }
        gk_list_free_with(found, gk_free);
        return pass;
    }
};

// One pass over the curves (corners have no crossings and are passed over).
Pass ray_pass(const RayTest& test, const GkCurve* const* curves, size_t n, const uint32_t* subset,
              size_t subset_n, int32_t* count)
{
    *count = 0;
    const size_t total = subset ? subset_n : n;
    for (size_t k = 0; k < total; ++k) {
        const GkCurve* c = curves[subset ? subset[k] : k];
        if (!c || !c->data || c->type == GK_TYPE_CORNER || !test.reaches(c))
            continue;
        const Pass pass = test.curve(c, count);
        if (pass != Pass::Count)
            return pass;
    }
    return Pass::Count;
}

} // namespace

namespace gk {

int32_t point_inside_curves(const GkCurve* const* curves, size_t n, const GkPoint& p, const uint32_t* subset,
                            size_t subset_n)
{
    const RayTest test(p);
    int32_t count = 0;
    Pass pass = ray_pass(test, curves, n, subset, subset_n, &count);
    if (pass == Pass::Ambiguous) {
        // Turn copies of every curve about p, a little more at every ambiguity.
        std::vector<GkCurve*> copies(n, nullptr);
        // The subset was chosen for the unturned curves, so the turned passes go through the whole
        // set.
        for (size_t i = 0; i < n; ++i)
            copies[i] = curves[i] ? gk_curve_copy(curves[i]) : nullptr;
        const double c = std::cos(kTurn);
        const double s = std::sin(kTurn);
        // The turns accumulate on the copies: 172 steps of 2.1° make 361.2°.
        for (int32_t turn = 0; pass == Pass::Ambiguous && turn < kMaxTurns; ++turn) {
            for (GkCurve* copy : copies)
                if (copy)
                    gk_curve_rotate_cs(copy, &p, c, s);
            pass = ray_pass(test, copies.data(), n, nullptr, 0, &count);
        }
        for (GkCurve* copy : copies)
            gk_curve_free(copy);
    }
    if (pass != Pass::Count)
        return GK_POINT_ON;
    return count % 2 ? GK_POINT_INSIDE : GK_POINT_OUTSIDE;
}

int32_t loop_point_side(const GkLoop* loop, const GkPoint& p, bool ccw)
{
    std::vector<const GkCurve*> curves;
    curves.reserve(loop->edges ? static_cast<size_t>(loop->edges->count) : 0);
    for (GkNode* node = loop->edges ? loop->edges->head : nullptr; node; node = node->next)
        curves.push_back(edge_of(node)->curve);
    const int32_t side = point_inside_curves(curves.data(), curves.size(), p, nullptr, 0);
    // A loop that is not counterclockwise has its region outside the curve, so inside and outside
    // swap; on the boundary stays as it is.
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
    // A null list arrives here as an empty set, has no crossings and gives outside.
    return gk::point_inside_curves(all.data(), all.size(), *point, nullptr, 0);
}

int32_t gk_loop_point_side(const GkLoop* loop, const GkPoint* point)
{
    if (!loop || !point)
        return GK_POINT_OUTSIDE;
    return gk::loop_point_side(loop, *point, gk_loop_orientation(loop) == GK_LOOP_CCW);
}
