// Regions: a list of loops, the outer boundary first.

#include "kernel/regions/GkRegion.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

// On success the region owns the list given. On failure the list stays with the caller, who must
// free it, as gk_region_copy does.
GkRegion* gk_region_new(GkList* loops)
{
    GkRegion* region = gk::alloc_record<GkRegion>();
    if (!region)
        return nullptr;
    region->loops = loops ? loops : gk_list_new();
    if (!region->loops) {
        gk_mem_free(region);
        return nullptr;
    }
    region->source = nullptr;
    region->tag = 0;
    // The back pointers are set last, when nothing can fail any more, so a failed call leaves the
    // loops as they were.
    for (GkNode* node = region->loops->head; node; node = node->next)
        gk::loop_of(node)->region = region;
    return region;
}

GkRegion* gk_region_copy(const GkRegion* region)
{
    if (!region)
        return nullptr;
    GkList* loops = gk_list_new();
    if (!loops)
        return nullptr;
    for (GkNode* node = region->loops ? region->loops->head : nullptr; node; node = node->next) {
        GkLoop* copy = gk_loop_copy_range(gk::loop_of(node), nullptr, nullptr);
        if (!copy || !gk_list_append(loops, copy)) {
            // This copy is not in the list yet, so it is freed apart from those already appended.
            gk_loop_free(copy);
            gk_list_free_with(loops, gk::free_loop_item);
            return nullptr;
        }
    }
    GkRegion* out = gk_region_new(loops);
    if (!out) {
        gk_list_free_with(loops, gk::free_loop_item);
        return nullptr;
    }
    out->tag = region->tag;
    // Chains stay flat: if B is a copy of A and C a copy of B, the source of C is A. The pointer
    // is not owned and does not keep A alive.
    out->source = region->source ? region->source : const_cast<GkRegion*>(region);
    return out;
}

int32_t gk_region_free(GkRegion* region)
{
    if (!region)
        return 0;
    gk_list_free_with(region->loops, gk::free_loop_item);
    gk_mem_free(region);
    return 1;
}

namespace gk {

// Gives gk_region_free the signature that gk_list_free_with expects of an item destructor.
void free_region_item(void* region)
{
    gk_region_free(static_cast<GkRegion*>(region));
}

} // namespace gk
