#pragma once

// Flattening: points along a curve within a chord tolerance, in batches.

#include "kernel/curves/GkTypes.h"

// Walks from *position towards stop (null: the curve's end forwards, its start
// backwards), writing points (and their parameters when params is not null)
// no farther than h from the curve. Returns true when the walk reached the
// stop, false when the array filled first: call again with the same position,
// and the next batch starts with the last point of this one. With room for
// fewer than two points only the point at the position is written and the
// walk ends. A corner, or a position or stop that is not a finite number,
// writes nothing and returns true. A tolerance that is not positive is the
// distance tolerance; none is finer than 1e-12 of the curve's size.
bool gk_curve_flatten(const GkCurve* curve, const GkCurveParam* stop, GkCurveParam* position, double h,
                      bool forwards, GkPoint* points, GkCurveParam* params, int32_t capacity, int32_t* count);
