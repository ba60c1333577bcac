/*
 * Converts kernel curves to point lists and polylines, finds where elements meet, and carries
 * region boundaries between elements and their payloads. CurveToPolyline builds lines and arcs
 * directly and falls back on FlattenCurve for other curve types. No state is kept between calls.
 * Ownership differs: a curve from CurveToPolyline belongs to the caller, while RegionCurves only
 * lends pointers that the element's payload owns.
 */
#include "drawing/element/ElementOpsInternal.h"

#include "drawing/element/Element.h"

#include <cmath>
#include <numbers>

namespace elementops {

bool FlattenCurve(const GkCurve* curve, double h, std::vector<GkPoint>& out)
{
    out.clear();
    if (!curve)
        return false;
    // Carries the place reached from one kernel call to the next, so a long curve is read in
    // batches of 256.
    GkCurveParam position = curve->start;
    constexpr int32_t kBatch = 256;
    GkPoint points[kBatch];
    // Every batch but the first repeats the last point of the one before.
    for (int guard = 0; guard < 1000000; ++guard) {
        int32_t count = 0;
        const bool done =
            gk_curve_flatten(curve, nullptr, &position, h, true, points, nullptr, kBatch, &count);
        // Index 0 is skipped once out has points: two full batches give 256 + 255 = 511 points.
        for (int32_t i = out.empty() ? 0 : 1; i < count; ++i)
            out.push_back(points[i]);
        // A batch with fewer than two points brings nothing new, so going on would make no
        // progress.
        if (done || count < 2)
            break;
    }
    return out.size() >= 2;
}

GkCurve* CurveToPolyline(const GkCurve* curve, double h)
{
    if (!curve)
        return nullptr;
    switch (curve->type) {
    case GK_TYPE_POLYLINE:
        return gk_curve_copy(curve);
    case GK_TYPE_LINE: {
        GkPoint a, b;
        if (!gk_curve_start_point(curve, &a) || !gk_curve_end_point(curve, &b))
            return nullptr;
        GkCurve* p = gk_polyline_new_at(&a);
        return p ? gk_polyline_append_point(p, &b) : nullptr;
    }
    case GK_TYPE_ARC: {
        GkPoint c;
        double r, a0, sweep;
        int32_t dir;
        if (!gk_arc_get_data(curve, &c, &r, &a0, &sweep, &dir))
            return nullptr;
        // The signed sweep makes the angles run from a0 in the arc's own direction. A full circle
        // gives two pieces, three quarters also two; the 1e-9 keeps a half turn at one piece
        // despite rounding.
        const double s = dir == 1 ? sweep : -sweep;
        // Pieces of at most a half turn, so that each three-point arc is unique.
        const int n = std::max(1, int(std::ceil(std::fabs(s) / std::numbers::pi - 1e-9)));
        GkPoint p0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
        GkCurve* p = gk_polyline_new_at(&p0);
        for (int k = 0; k < n && p; ++k) {
            const double am = a0 + s * (k + 0.5) / n, a1 = a0 + s * (k + 1.0) / n;
            GkPoint m{c.x + r * std::cos(am), c.y + r * std::sin(am)};
            GkPoint e{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
            if (k + 1 == n && sweep >= 2 * std::numbers::pi - 1e-9)
                e = p0; // a circle closes exactly
            // The append returns the curve to go on with, or null, in which case the old one is
            // freed here and the loop ends with a null result.
            GkCurve* grown = gk_polyline_append_arc3(p, &m, &e);
            if (!grown)
                gk_curve_free(p);
            p = grown;
        }
        return p;
    }
    default: {
        std::vector<GkPoint> points;
        if (!FlattenCurve(curve, h, points))
            return nullptr;
        return gk_polyline_new_from_points(points.data(), int32_t(points.size()));
    }
    }
}

std::vector<GkPoint> Intersections(CElement& a, CElement& b, bool extend)
{
    std::vector<GkPoint> out;
    GkCurve* ca = a.GetCurve(0);
    GkCurve* cb = b.GetCurve(0);
    if (!ca || !cb)
        return out;
    GkList* list = gk_list_new();
    if (!list)
        return out;
    if (extend)
        gk_curve_intersect_raw(ca, cb, list);
    else
        gk_curve_intersect(ca, cb, list);
    for (GkNode* node = list->head; node; node = node->next)
        out.push_back(static_cast<GkIntersection*>(node->item)->point);
    // The points were copied into out above, so the list can be freed together with its items.
    gk_list_free_with(list, gk_free);
    return out;
}

bool Nearest(const std::vector<GkPoint>& points, const GkPoint& p, GkPoint* out)
{
    double best = 0;
    bool found = false;
    for (const GkPoint& q : points) {
        const double d = Distance(p, q);
        // The strict comparison keeps the first of equally near points; for an empty list *out is
        // not written.
        if (!found || d < best) {
            best = d;
            *out = q;
            found = true;
        }
    }
    return found;
}

bool WrapKernelRegion(CElement& target, const GkRegion* region)
{
    if (!region)
        return false;
    // The region kind's payload holds the loops; without one registered the
    // element cannot become a region.
    std::unique_ptr<CElementPayload> payload = MakeElementPayload(ELEM_REGION);
    // Checked before FreeGeometry, so a missing payload type leaves target as it was. A refusal by
    // AdoptRegion comes later and leaves it without its former geometry.
    if (!payload)
        return false;
    target.FreeGeometry();
    // Taken before the move, which leaves payload empty.
    CElementPayload* kept = payload.get();
    target.SetPayload(std::move(payload));
    if (!kept->AdoptRegion(target, region)) {
        target.SetPayload(nullptr);
        return false;
    }
    target.SetChanged(true);
    return true;
}

std::vector<const GkCurve*> RegionCurves(const CElement& element)
{
    std::vector<const GkCurve*> curves;
    // A payload that reports failure may have added some curves already; they are dropped so that
    // callers see all boundaries or none.
    if (element.GetKind() == ELEM_REGION && element.GetPayload() &&
        !element.GetPayload()->GetRegionCurves(element, curves))
        curves.clear();
    return curves;
}

} // namespace elementops
