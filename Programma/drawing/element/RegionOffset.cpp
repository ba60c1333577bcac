/*
 * Grows or shrinks a region by a signed distance in the curve kernel and judges the outcome by
 * area. The boundary curves become cleaned, closed polylines, are built into one region and are
 * then offset under a series of zero tolerances. After each try the measured area is compared with
 * an estimate from the source's loop lengths, and the first plausible result ends the search. A
 * result list has one owner at a time: it is kept, freed or passed on to the caller's list.
 */
#include "drawing/element/RegionOffset.h"

#include "core/ProgramContext.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/element/PolylineRepair.h"

#include <cmath>
#include <numbers>

namespace {

void FreeRegions(GkList* list)
{
    GkRegionListFree()(list);
}

// The curve's width and height.
GkPoint BoxSize(const GkRegion* region)
{
    GkLoop* outer = static_cast<GkLoop*>(gk_list_first_item(region->loops));
    if (!outer)
        return GkPoint{0, 0};
    return GkPoint{outer->box.max.x - outer->box.min.x, outer->box.max.y - outer->box.min.y};
}

} // namespace

double RegionArea(const GkRegion* region)
{
    // The magnitude is taken after summing, so a hole wound against the outer loop subtracts: 100
    // and -16 give 84. Open loops are left out.
    double sum = 0;
    for (GkNode* node = region ? region->loops->head : nullptr; node; node = node->next) {
        GkLoop* loop = static_cast<GkLoop*>(node->item);
        if (gk_loop_update_closed(loop))
            sum += gk_loop_area(loop);
    }
    return std::fabs(sum);
}

double RegionListArea(const GkList* regions)
{
    double sum = 0;
    for (GkNode* node = regions ? regions->head : nullptr; node; node = node->next)
        sum += RegionArea(static_cast<GkRegion*>(node->item));
    return std::fabs(sum);
}

double RegionListLength(const GkList* regions)
{
    double sum = 0;
    for (GkNode* node = regions ? regions->head : nullptr; node; node = node->next) {
        auto* region = static_cast<GkRegion*>(node->item);
        for (GkNode* l = region->loops->head; l; l = l->next) {
            GkLoop* loop = static_cast<GkLoop*>(l->item);
            if (gk_loop_update_closed(loop))
                sum += gk_loop_length_between(loop, nullptr, nullptr);
        }
    }
    return sum;
}

double ExpectedAreaChange(const GkRegion* region, double d)
{
    double e = 0;
    bool outer = true;
    // The first loop in the list counts as the outer boundary. A 10 x 10 square with a 4 x 4 hole
    // and d = 1 gives 40 + pi and 16 - pi, 56 in all.
    for (GkNode* node = region->loops->head; node; node = node->next, outer = false) {
        GkLoop* loop = static_cast<GkLoop*>(node->item);
        const double loopDistance = outer ? d : -d;
        const double corner = std::numbers::pi * d * d;
        e += gk_loop_length_between(loop, nullptr, nullptr) * std::fabs(d) +
             (loopDistance > 0 ? corner : -corner);
    }
    return e;
}

bool AcceptRegionOffset(const GkRegion* source, const GkList* results, double d)
{
    const double a = RegionArea(source);
    const double e = ExpectedAreaChange(source, d);
    const bool empty = !results || results->count == 0;
    const double a2 = RegionListArea(results);
    // For a 10 x 10 square and d = 1, e is about 43.14, so the new area must lie between 100 and
    // 145.3; mitred corners give 144, round ones 143.14.
    if (d > 0)
        return !empty && a < a2 && a2 < a + 1.05 * e;
    // The same square may vanish at d = -6, since 10 < 12, but not at d = -4.
    if (empty) {
        const GkPoint size = BoxSize(source);
        return size.x < 2 * std::fabs(d) - 1e-7 || size.y < 2 * std::fabs(d) - 1e-7;
    }
    // At d = -1, e is about 36.86 and the limits are 61.3 and 100, so the expected 64 passes. A
    // distance of 0 also ends up here and fails, as the area would have to shrink.
    return a - 1.05 * e < a2 && a2 < a;
}

bool OffsetRegionCurves(const std::vector<const GkCurve*>& curves, double d, int cornerMode, GkList* result)
{
    if (curves.empty() || !result)
        return false;
    const double tol = ProgramContext().GeometricTolerance;
    GkCurveListPtr list(gk_list_new());
    if (!list)
        return false;
    for (const GkCurve* curve : curves) {
        GkCurvePtr polyline(elementops::CurveToPolyline(curve, tol));
        if (!polyline)
            continue;
        if (GkCurve* merged = MergeCollinearSegments(polyline.get(), tol))
            polyline.reset(merged);
        if (GkCurve* cleaned = RemoveShortSegments(polyline.get(), 1e-7))
            polyline.reset(cleaned);
        FixClosingVertex(polyline.get(), tol);
        // Once appended, the polyline belongs to the list; if appending fails, the smart pointer
        // still frees it.
        if (gk_list_append(list.get(), polyline.get()))
            polyline.release();
    }
    GkRegionPtr region(gk_regions_build(list.get(), nullptr, 1e-7));
    if (!region)
        return false;
    std::unique_ptr<GkOffsetOptions, void (*)(GkOffsetOptions*)> options(
        cornerMode ? gk_offset_options_set(nullptr, 1) : nullptr, gk_offset_options_free);

    // The factor is set for the tries and, with the zero tolerance, put back
    // when the scope ends, whatever happens in between.
    GkToleranceScope scope(gk_get_zero_tolerance(), 10);
    static constexpr double kZeroTries[] = {1e-6, 1e-7, 1e-8, 1e-9, 1e-5, 1e-4};
    GkList* kept = nullptr;
    bool accepted = false;
    for (double zero : kZeroTries) {
        gk_set_zero_tolerance(zero);
        GkList* made = gk_regions_offset(region.get(), d, options.get(), nullptr);
        // A null list is a failed try and skips the area test, while an empty list may be a valid
        // shrink.
        if (made && AcceptRegionOffset(region.get(), made, d)) {
            FreeRegions(kept);
            kept = made;
            accepted = true;
            break;
        }
        if (!made)
            continue;
        // Rejected results compete by boundary length, and a tie goes to the later try: lengths
        // 30, 36, 36 keep the third.
        if (!kept || RegionListLength(made) >= RegionListLength(kept)) {
            FreeRegions(kept);
            kept = made;
        } else {
            FreeRegions(made);
        }
    }
    if (kept) {
        // The regions now belong to result, so just the list itself is freed. An accepted empty
        // list returns true with nothing appended.
        gk_list_concat(result, kept);
        gk_list_free(kept);
    }
    return accepted;
}
