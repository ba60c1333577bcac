// Uniting many regions pairwise in a balanced cascade of neighbours.

#include "kernel/regions/GkBooleanCascade.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkList.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkRegionIndex.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gk {

namespace {

// Below this many pairs of regions, trying them all is cheaper than an index.
constexpr size_t kScanPairs = 256;

} // namespace

const GkLoop* outer_loop(const GkRegion* region)
{
    return region && region->loops && region->loops->head ? loop_of(region->loops->head) : nullptr;
}

bool has_edges(const GkRegion* region)
{
    // Edges whose curve is null or carries no data don't count, so a region can have loops and
    // still give false.
    for (GkNode* ln = region && region->loops ? region->loops->head : nullptr; ln; ln = ln->next)
        for (GkNode* en = loop_of(ln)->edges->head; en; en = en->next)
            if (edge_of(en)->curve && edge_of(en)->curve->data)
                return true;
    return false;
}

void free_part(const Part& part)
{
    if (part.owned)
        gk_region_free(part.region);
}

void free_parts(std::vector<Part>& parts)
{
    for (const Part& part : parts)
        free_part(part);
    parts.clear();
}

Combined::Combined(const std::vector<Part>& parts)
{
    // A single region lends its own loop list and borrowed stays null, so the destructor has no
    // list of its own to free.
    if (parts.size() == 1) {
        region.loops = parts[0].region->loops;
        outer = 1;
        return;
    }
    borrowed = gk_list_new();
    if (!borrowed)
        return;
    region.loops = borrowed;
    // region_boolean takes the number of leading outer loops, so these must come before the holes.
    // Regions with 2, 1 and 3 loops give outer = 3, then three holes at positions 3 to 5.
    for (const Part& part : parts) {
        if (outer_loop(part.region) && gk_list_append(borrowed, part.region->loops->head->item))
            ++outer;
    }
    // loops is read without a test here: merge_parts passes only regions whose outer boxes met, so
    // each has a first loop.
    for (const Part& part : parts) {
        for (GkNode* ln = part.region->loops->head; ln; ln = ln ? ln->next : nullptr) {
            if (ln != part.region->loops->head && !gk_list_append(borrowed, ln->item))
                ln = nullptr;
        }
    }
}

Combined::~Combined()
{
    // Only the list goes; the loops in it still belong to the parts' regions.
    gk_list_free(borrowed);
}

bool outer_boxes_meet(const GkRegion* a, const GkRegion* b)
{
    const GkLoop* la = outer_loop(a);
    const GkLoop* lb = outer_loop(b);
    return la && lb && gk_box_overlap_tol(&la->box, &lb->box);
}

bool merge_parts(std::vector<Part>& left, std::vector<Part>& right, std::vector<Part>& out)
{
    out.clear();
    std::vector<uint8_t> meets_left(left.size(), 0);
    std::vector<uint8_t> meets_right(right.size(), 0);
    // Both flags are set together, so a below is empty exactly when b is.
    const auto pair = [&](size_t i, size_t j) {
        if (outer_boxes_meet(left[i].region, right[j].region)) {
            meets_left[i] = 1;
            meets_right[j] = 1;
        }
    };
    // 16 by 16 regions make 256 pairs and are still scanned; 16 by 17 make 272 and go through the
    // index.
    if (left.size() * right.size() <= kScanPairs) {
        for (size_t i = 0; i < left.size(); ++i)
            for (size_t j = 0; j < right.size(); ++j)
                pair(i, j);
    } else {
        // Sets of many disjoint regions (shapes that keep apart) meet through an
        // index of one side's boxes, not by trying every pair.
        const double nan = std::nan("");
        // A right region without loops keeps its slot, so that a number reported by the index is
        // also the position in right.
        std::vector<GkBox> boxes(right.size(), GkBox{{nan, nan}, {nan, nan}}); // met by nothing
        for (size_t j = 0; j < right.size(); ++j)
            if (const GkLoop* outer = outer_loop(right[j].region))
                boxes[j] = outer->box;
        const BoxIndex index(boxes);
        const double reach = delta();
        for (size_t i = 0; i < left.size(); ++i) {
            const GkLoop* outer = outer_loop(left[i].region);
            if (!outer)
                continue;
            GkBox q = outer->box;
            gk_box_grow(&q, reach);
            // The index only proposes candidates; pair applies the same box test as the scan
            // above.
            index.query(q, [&](uint32_t j) { pair(i, j); });
        }
    }
    // These are copies of the Part records, not of the regions: left and right keep their entries
    // until the union has succeeded, which is what lets a failure hand them back.
    std::vector<Part> a;
    std::vector<Part> b;
    for (size_t i = 0; i < left.size(); ++i)
        if (meets_left[i])
            a.push_back(left[i]);
    for (size_t j = 0; j < right.size(); ++j)
        if (meets_right[j])
            b.push_back(right[j]);
    GkList* united = nullptr;
    if (!a.empty()) {
        united = gk_list_new();
        bool ok = united != nullptr;
        if (ok) {
            // Both live only in this block, so their borrowed lists are gone before the regions
            // that own the loops are freed below.
            const Combined ca(a);
            const Combined cb(b);
            ok = ca.ok() && cb.ok() &&
                 region_boolean(const_cast<GkRegion*>(&ca.region), ca.outer,
                                const_cast<GkRegion*>(&cb.region), cb.outer, united, true) != nullptr;
        }
        if (!ok) {
            // region_boolean leaves a list it was given to its caller even on failure, so the list
            // and any regions in it are freed here.
            gk_list_free_with(united, free_region_item);
            return false;
        }
    }
    // A region that meets none of the other set passes through as it is, keeping its owned flag.
    for (size_t i = 0; i < left.size(); ++i)
        if (!meets_left[i])
            out.push_back(left[i]);
    for (size_t j = 0; j < right.size(); ++j)
        if (!meets_right[j])
            out.push_back(right[j]);
    // Cleared without freeing: the untouched regions now belong to out, and the united ones are
    // freed through a and b, except those a caller owns.
    left.clear();
    right.clear();
    free_parts(a);
    free_parts(b);
    for (GkNode* n = united ? united->head : nullptr; n; n = n->next)
        out.push_back(Part{static_cast<GkRegion*>(n->item), true});
    // The regions have moved to out as owned parts; only the list itself is freed.
    gk_list_free(united);
    return true;
}

void order_by_place(std::vector<Part>& parts)
{
    std::vector<Part> placed;
    std::vector<Part> blank;
    for (const Part& part : parts)
        (outer_loop(part.region) ? placed : blank).push_back(part);
    if (placed.empty())
        return;
    GkBox all = outer_loop(placed[0].region)->box;
    for (const Part& part : placed)
        gk_box_union(&all, &outer_loop(part.region)->box);
    const double w = all.max.x - all.min.x;
    const double h = all.max.y - all.min.y;
    // Centres are scaled to 0 .. 4294967295 over the common box; with a width of 10 from x = 0, a
    // box from 2 to 3 has its centre a quarter of the way. A zero extent gets scale 0, which
    // avoids the division and puts every centre at 0 on that axis.
    const double sx = w > 0 ? 4294967295.0 / w : 0.0;
    const double sy = h > 0 ? 4294967295.0 / h : 0.0;
    auto code = [&](const Part& part) {
        const GkBox& b = outer_loop(part.region)->box;
        const double fx = (0.5 * (b.min.x + b.max.x) - all.min.x) * sx;
        const double fy = (0.5 * (b.min.y + b.max.y) - all.min.y) * sy;
        return z_order_key(fx, fy);
    };
    std::vector<std::pair<uint64_t, Part>> keyed;
    keyed.reserve(placed.size());
    for (const Part& part : placed)
        keyed.emplace_back(code(part), part);
    // Stable, so parts with equal keys keep the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    parts.clear();
    for (const auto& [key, part] : keyed)
        parts.push_back(part);
    parts.insert(parts.end(), blank.begin(), blank.end());
}

// The vector parts keeps its entries, but their regions pass to out, are replaced by unions or are
// freed, so a caller must not use that range afterwards.
bool unite_parts(std::vector<Part>& parts, size_t lo, size_t hi, std::vector<Part>& out)
{
    out.clear();
    if (hi <= lo)
        return true;
    if (hi - lo == 1) {
        out.push_back(parts[lo]);
        return true;
    }
    // Five parts split into [0, 2) and [2, 5); each half has at least one part, so the recursion
    // ends.
    const size_t mid = lo + (hi - lo) / 2;
    std::vector<Part> left;
    std::vector<Part> right;
    if (!unite_parts(parts, lo, mid, left)) {
        // The failed call has already freed the left half; the right half was never started, so it
        // is freed here, and no part is freed twice.
        for (size_t k = mid; k < hi; ++k)
            free_part(parts[k]);
        return false;
    }
    if (!unite_parts(parts, mid, hi, right)) {
        free_parts(left);
        return false;
    }
    if (merge_parts(left, right, out))
        return true;
    // merge_parts gives both sets back when it fails, so they are still this call's to free.
    free_parts(left);
    free_parts(right);
    return false;
}

} // namespace gk
