#pragma once

// Region booleans by edge classification: both boundaries are snapped onto
// each other, cut where they meet, every piece is classified as inside,
// outside or on the other boundary, and the result regions are rebuilt from
// the pieces the operation keeps. Curves stay exact (arcs stay arcs) and
// results keep their holes. The pairwise operations snap both arguments in
// place (ends move by at most ten times the zero tolerance, and edges shorter
// than a hundred times it are dropped). Each appends its regions to result,
// a new list when null, and returns that list; null when none can be
// allocated, or when a result that must have area (a union of regions with
// area, a difference whose first region reaches clearly outside the second)
// came out empty: a failure, never an empty success.

#include "kernel/regions/GkRegion.h"

GkList* gk_region_union(GkRegion* a, GkRegion* b, GkList* result);
GkList* gk_region_difference(GkRegion* a, GkRegion* b, GkList* result);
// A copy of a is merged with each region of list in turn (each with the first
// region of the running result); a is not changed, the regions of list are
// snapped but stay the caller's. Null when a union fails (as above).
GkList* gk_region_union_list(const GkRegion* a, GkList* list, GkList* result);
// a minus every region of list (overlapping ones merged first); a is not
// changed, the regions of list are consumed and the list is left empty.
// Null when a difference fails (as above).
GkList* gk_region_subtract_list(const GkRegion* a, GkList* list, GkList* result);
