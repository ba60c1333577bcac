#pragma once

// Private helpers shared by the offset sources.

#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkTypes.h"

struct GkLoop;

namespace gk {

// The record {p0, bulge, p1} moved by d along its right-hand normal, bulge
// kept: with g = sin(sweep/2), h = cos(sweep/2) and k = d/|chord|, each end
// moves by k·(∓g·chord + h·right(chord)). False when the chord is shorter than
// δ in both coordinates or the new radius is not above 2ε·R.
bool offset_arc_record(const GkArcData& in, double d, GkArcData* out);

// Bulge of the arc about centre from a to b that leaves a turning
// counter-clockwise (ccw) or clockwise; a and b at the same distance from centre.
double arc_bulge_about(const GkPoint& centre, const GkPoint& a, const GkPoint& b, bool ccw);

// The records of a chain's offset lines, taken in runs (see RecordRun).
struct LineRecords {
    explicit LineRecords(size_t lines) : curves(lines), data(lines) {}
    RecordRun<GkCurve> curves;
    RecordRun<GkLineData> data;
};

// gk_curve_offset_single, with a line's box left for the caller to set
// (gk_curve_update_box) once its ends are final; a line's records from
// records when given.
GkCurve* offset_single(const GkCurve* curve, double distance, bool line_box, LineRecords* records = nullptr);

// Bulge of the arc turning from unit tangent u1 to unit tangent u2 (tan(turn/4)).
double turn_bulge(const GkPoint& u1, const GkPoint& u2);

// A copy of the closed loop for its offset by distance (the sign gives the
// side), in which runs of arcs too short and bulged for the offset to see
// (chords up to sqrt(|distance|·delta/2)) become lines that keep the shape
// on their side, stray outside it by delta/16 at most and leave it no farther
// than that limit between places where they touch it: the offset moves by
// delta/8 at most. Null when the loop has no such arcs (or memory runs out).
GkLoop* envelope_copy(const GkLoop* loop, double delta, double distance);

} // namespace gk
