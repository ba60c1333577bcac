#pragma once

// The counter-clockwise span of a DXF ARC, in degrees from 0 to 360, as the
// common readers take it: angles equal within a billionth (relative) span
// nothing, angles that differ but meet once brought into [0, 360) span the
// whole turn, an end of 360 stays 360; otherwise the end is brought into
// [0, 360) and raised by a turn when below the start.
double dxf_arc_span(double startDegrees, double endDegrees);
