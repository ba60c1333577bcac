#pragma once

// Lines (type 0), arcs and circles (type 1), and the arc record {p0, bulge,
// p1} that is also every polyline segment. Direction flags: 1 counter-
// clockwise, any other value clockwise. Constructors return a new curve with
// its box, or null when memory runs out or a coordinate is not finite.

#include "kernel/curves/GkTypes.h"

GkCurve* gk_line_new(const GkPoint* p0, const GkPoint* p1);
GkCurve* gk_line_new_vector(const GkPoint* p, const GkPoint* v);
// A sweep >= 2π - ε gives a full circle (end t = 2).
GkCurve* gk_arc_new(const GkPoint* centre, double radius, double start_angle, double sweep,
                    int32_t direction);
// Coincident start and end (within δ) give the full circle through start.
GkCurve* gk_arc_new_center_points(const GkPoint* centre, const GkPoint* start, const GkPoint* end,
                                  int32_t direction);
GkCurve* gk_circle_new(const GkPoint* centre, double radius);
GkCurve* gk_circle_new_center_point(const GkPoint* centre, const GkPoint* point);
// The record {p0, bulge, p1} as a curve over 0..1.
GkCurve* gk_arc_new_bulge(const GkPoint* p0, const GkPoint* p1, double bulge);
// Straight (bulge 0) when the points are collinear within ε.
GkCurve* gk_arc_new_three_points(const GkPoint* start, const GkPoint* middle, const GkPoint* end);
// Null when start and end coincide or the tangent is zero (within δ).
GkCurve* gk_arc_new_tangent_start(const GkPoint* start, const GkPoint* tangent, const GkPoint* end);
GkCurve* gk_arc_new_tangent_end(const GkPoint* start, const GkPoint* end, const GkPoint* tangent);
// The rest of the circle of an arc curve; null when not an arc or straight.
GkCurve* gk_arc_new_complement(const GkCurve* arc);

// Centre, radius, start angle in [0, 2π), absolute sweep and direction (1 or
// -1, 0 for no radius) of a type 1 curve; each output may be null. False for
// other types (nothing written). Reads the curve only.
bool gk_arc_get_data(const GkCurve* arc, GkPoint* centre, double* radius, double* start_angle, double* sweep,
                     int32_t* direction);

// Record-level operations (arcs and polyline segments).
// Centre; p1 when the record is straight (|4b| <= ε).
void gk_arc_record_centre(const GkArcData* record, GkPoint* out);
// Radius; -1 for a straight record.
double gk_arc_record_radius(const GkArcData* record);
int32_t gk_arc_record_direction(const GkArcData* record);
double gk_bulge_angle(double bulge);
// Bulge of the part between t0 and t1 of a piece of bulge b.
double gk_arc_sub_bulge(double bulge, double t0, double t1);
// The record of the part between t0 and t1.
void gk_arc_record_piece(const GkArcData* record, double t0, double t1, GkArcData* out);
// {p1, 1/b, p0}; null (out holding the swapped points) for a straight record.
GkArcData* gk_arc_record_complement(const GkArcData* record, GkArcData* out);
// The same, copying zero_radius.
GkArcData* gk_arc_record_complement_flag(const GkArcData* record, GkArcData* out);
// {p1, -b, p0}; out may be the record.
GkArcData* gk_arc_record_reverse(const GkArcData* record, GkArcData* out);
// Parameter (and foot) of the circle point on the ray from the centre through
// q; true when it lies on the piece, t in [-ε, 1 + ε].
bool gk_arc_record_param_of_point(const GkArcData* record, const GkPoint* q, double* t, GkPoint* foot);
// Centre, end (always p1), radius, start angle, signed sweep 4·atan(b) and
// direction; false for a straight record. Outputs may be null.
bool gk_arc_record_data(const GkArcData* record, GkPoint* centre, GkPoint* end, double* radius,
                        double* start_angle, double* sweep, int32_t* direction);
// Parameter of q's radial projection within a..b (a range within 0..2, the
// complement beyond 1); the centre itself gets (a + b)/2.
bool gk_arc_param_of_point(const GkArcData* record, double a, double b, const GkPoint* q, double* t,
                           GkPoint* foot);
// Parameters of the piece 0..1 where x (axis 0) or y (axis 1) is stationary;
// returns their count (0 to 2), unsorted and not limited to 0..1.
int32_t gk_arc_piece_extremes(const GkArcData* record, int32_t axis, double out[2]);
// u = ((q - p0)·d)/|d|², d = p1 - p0 (0 for a line shorter than δ); foot p0 + u·d.
double gk_line_project_point(const GkLineData* line, const GkPoint* q, GkPoint* foot);

// Homogeneous control points {p0, 1}, {w·m, w}, {p1, 1} of the piece 0..1.
void gk_arc_record_hpoints(const GkArcData* record, GkHPoint out[3]);
// Position and n derivatives of the piece at t in [0, 1] (rational quadratic).
void gk_arc_record_eval(const GkArcData* record, double t, int32_t n, GkPoint* out);
// Box of the piece between t0 and t1 (0 <= t0 <= t1 <= 1), extremes included.
void gk_arc_record_box(const GkArcData* record, double t0, double t1, GkBox* box);
