#pragma once

#include "drawing/element/PolylineBuild.h"

#include "kernel/GeomKernel.h"

#include <vector>

// Clean-ups of polyline curves before offsets. Each returns a new polyline
// (owned by the caller) or null when nothing changed; polylines of three
// segments or fewer are left alone.

// Drops vertices between two straight segments that lie within tolerance
// of the chord joining their neighbours.
GkCurve* MergeCollinearSegments(const GkCurve* polyline, double tolerance);
// Drops the end vertex of every straight segment shorter than tolerance
// (the last segment keeps the polyline's end).
GkCurve* RemoveShortSegments(const GkCurve* polyline, double tolerance);
// Moves the closing vertex of a polyline whose ends lie within tolerance
// onto its first vertex; false when there was nothing to move.
bool FixClosingVertex(GkCurve* polyline, double tolerance);
// All vertices with their bulges, over every block.
