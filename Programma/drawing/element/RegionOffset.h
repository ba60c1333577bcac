#pragma once

#include "kernel/GeomKernel.h"

#include <vector>

// The region offset in the curve kernel, checked by area. The region is
// given by its boundary curves (outer boundary first, then the holes).

// Sum of the signed areas of a region's closed loops, as a magnitude.
double RegionArea(const GkRegion* region);
double RegionListArea(const GkList* regions);
double RegionListLength(const GkList* regions);
// The expected change of area when the region is offset by d: per loop,
// its length x |d| plus pi d^2 where the loop moves outwards (the outer
// loop by d, holes by -d), minus pi d^2 where it moves inwards.
double ExpectedAreaChange(const GkRegion* region, double d);
// Growth (d > 0): a non-empty result with A < A' < A + 1.05 E. Shrink: an
// empty result when the region is narrower than 2|d|, else A - 1.05 E < A' < A.
bool AcceptRegionOffset(const GkRegion* source, const GkList* results, double d);

// Offsets the region into result (regions appended; the caller frees
// them). Tries six zero tolerances and keeps the first accepted result,
// else the one with the longest boundary. False when the boundary forms no
// region, and when no try passed the area test (the kept result is still
// appended: the caller decides whether to use it). The kernel's tolerances
// are those of before the call on return, also on failure.
bool OffsetRegionCurves(const std::vector<const GkCurve*>& curves, double d, int cornerMode, GkList* result);
