#pragma once

// Private: uniting many regions pairwise in a balanced cascade of
// neighbours, which touches every edge about log n times.

#include "kernel/regions/GkRegion.h"

#include <vector>

namespace gk {

// A region of the running work: a shape or a union of shapes.
struct Part {
    GkRegion* region;
    bool owned; // false for a caller's region, which is never freed
};

// The region's first loop, its outer boundary; null when it has none.
const GkLoop* outer_loop(const GkRegion* region);
// Whether any loop of the region has an edge with a curve.
bool has_edges(const GkRegion* region);

void free_part(const Part& part);
void free_parts(std::vector<Part>& parts);

// The loops of several disjoint regions as one boolean argument: the outer
// loops first, then the holes. The loops stay their regions'.
struct Combined {
    GkRegion region{nullptr, nullptr, 0};
    size_t outer = 0;
    GkList* borrowed = nullptr;

    explicit Combined(const std::vector<Part>& parts);
    ~Combined();
    Combined(const Combined&) = delete;
    Combined& operator=(const Combined&) = delete;

    bool ok() const { return region.loops != nullptr; }
};

// Whether the boxes of the two regions' outer loops meet (within δ).
bool outer_boxes_meet(const GkRegion* a, const GkRegion* b);

// The union of two sets of disjoint regions as one set of disjoint regions
// in out: only the regions whose boxes meet one of the other set go through
// a boolean. Both sets are consumed. False when the union fails: out is
// then empty and both sets are left as they were given (snapped).
bool merge_parts(std::vector<Part>& left, std::vector<Part>& right, std::vector<Part>& out);

// The parts in Z order of their outer boxes' centres, so that neighbours in
// the order lie near each other (regions without loops last).
void order_by_place(std::vector<Part>& parts);

// The union of parts[lo .. hi) (consumed), halves first, as disjoint regions
// in out. False when a union fails; every part is then freed.
bool unite_parts(std::vector<Part>& parts, size_t lo, size_t hi, std::vector<Part>& out);

} // namespace gk
