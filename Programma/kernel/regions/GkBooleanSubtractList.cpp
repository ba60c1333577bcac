// Difference of a region and a list of regions.
//
// The subtrahends are first united among themselves in a balanced cascade of
// neighbours (as the list union does), which leaves disjoint regions; their
// loops then make one argument of a single difference with a. Subtracting
// them one after another would pass the growing result through a boolean
// for each of them.

#include "kernel/curves/GkList.h"
#include "kernel/regions/GkBoolean.h"
#include "kernel/regions/GkBooleanCascade.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkRegionInternal.h"

#include <vector>

namespace {

using gk::has_edges;

using gk::Part;

// Sets of disjoint regions whose union is that of parts[lo .. hi) (consumed):
// one set, unless a union failed, whose two sides then stay sets of their own.
std::vector<std::vector<Part>> unite_groups(std::vector<Part>& parts, size_t lo, size_t hi)
{
    if (hi - lo == 1)
        return {{parts[lo]}};
    const size_t mid = lo + (hi - lo) / 2;
    std::vector<std::vector<Part>> left = unite_groups(parts, lo, mid);
    std::vector<std::vector<Part>> right = unite_groups(parts, mid, hi);
    if (left.size() == 1 && right.size() == 1) {
        std::vector<Part> united;
        if (gk::merge_parts(left[0], right[0], united))
            return {united};
    }
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The pieces of r minus the regions of the group whose boxes meet its own,
// appended to next (r is consumed). False when the difference fails.
bool subtract_group(GkRegion* r, const std::vector<Part>& group, std::vector<GkRegion*>& next)
{
    std::vector<Part> near;
    for (const Part& part : group)
        if (gk::outer_boxes_meet(r, part.region))
            near.push_back(part);
    if (near.empty()) {
        next.push_back(r);
        return true;
    }
    GkList* pieces = gk_list_new();
    const gk::Combined b(near);
    const bool ok =
        pieces && b.ok() &&
        gk::region_boolean(r, 1, const_cast<GkRegion*>(&b.region), b.outer, pieces, false) != nullptr;
    gk_region_free(r);
    for (GkNode* n = pieces ? pieces->head : nullptr; n; n = n->next)
        next.push_back(static_cast<GkRegion*>(n->item));
    gk_list_free(pieces);
    return ok;
}

} // namespace

GkList* gk_region_subtract_list(const GkRegion* a, GkList* list, GkList* result)
{
    GkList* out = result ? result : gk_list_new();
    std::vector<Part> subtrahends;
    for (GkNode* n = list ? list->head : nullptr; n; n = n->next) {
        GkRegion* region = static_cast<GkRegion*>(n->item);
        // A region without edges takes nothing away.
        if (has_edges(region))
            subtrahends.push_back(Part{region, true});
        else
            gk_region_free(region);
    }
    gk_list_clear(list);
    GkRegion* copy = out && a ? gk_region_copy(a) : nullptr;
    if (!copy) {
        gk::free_parts(subtrahends);
        return out;
    }
    std::vector<std::vector<Part>> groups;
    if (!subtrahends.empty()) {
        gk::order_by_place(subtrahends);
        groups = unite_groups(subtrahends, 0, subtrahends.size());
    }
    std::vector<GkRegion*> working{copy};
    bool ok = true;
    for (std::vector<Part>& group : groups) {
        std::vector<GkRegion*> next;
        for (GkRegion* r : working) {
            if (ok)
                ok = subtract_group(r, group, next);
            else
                gk_region_free(r);
        }
        working.swap(next);
        gk::free_parts(group);
    }
    if (!ok) {
        // A difference that lost its area: the whole operation fails.
        for (GkRegion* r : working)
            gk_region_free(r);
        if (!result)
            gk_list_free(out);
        return nullptr;
    }
    for (GkRegion* r : working)
        if (!gk_list_append(out, r))
            gk_region_free(r);
    return out;
}
