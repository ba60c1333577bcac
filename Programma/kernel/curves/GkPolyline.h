#pragma once

// Polylines (type 2): straight and bulged segments over vertices held in one
// or more blocks. The whole sequence has n = Σ(countᵢ - 1) + 1 vertices;
// segment i joins vertex i and i + 1 with the bulge of vertex i, and the
// parameter runs over 0..n - 1. Editing functions return the curve, or null
// for a curve that is not a polyline, a coordinate that is not finite, or
// exhausted memory.

#include "kernel/curves/GkTypes.h"

// One block with the given capacity and count (vertices unset), start (0, 0),
// end (count - 1, count - 2), no box.
GkCurve* gk_polyline_alloc(int32_t capacity, int32_t count);
// One vertex, box = the point, end (0, -1).
GkCurve* gk_polyline_new(const GkPoint* first, int32_t capacity);
GkCurve* gk_polyline_new_at(const GkPoint* first);
// Straight segments through n points.
GkCurve* gk_polyline_new_from_points(const GkPoint* points, int32_t n);
// Makes room for k more vertices in the block appends go to; when it must
// grow it at least doubles, so that a caller announcing each piece it appends
// moves the vertices a logarithmic number of times. False for a curve that is
// not a polyline or when memory runs out.
bool gk_polyline_reserve(GkCurve* curve, int32_t k);
GkCurve* gk_polyline_append_point(GkCurve* curve, const GkPoint* point);
// The arc from the last vertex through middle to end.
GkCurve* gk_polyline_append_arc3(GkCurve* curve, const GkPoint* middle, const GkPoint* end);
// The arc leaving the last vertex along the last segment's end tangent; needs a segment.
GkCurve* gk_polyline_append_tangent_arc(GkCurve* curve, const GkPoint* end);
// Drops the last vertex of the last block (the box is kept); null when the
// block is left empty.
GkCurve* gk_polyline_remove_last(GkCurve* curve);
int32_t gk_polyline_vertex_count(const GkCurve* curve);
// Segment i: is_arc, and for a bulged segment centre, radius, start angle,
// signed sweep and direction; end always. Each output may be null.
bool gk_polyline_get_segment(const GkCurve* curve, int32_t i, uint8_t* is_arc, GkPoint* centre, GkPoint* end,
                             double* radius, double* start_angle, double* sweep, int32_t* direction);
// A new line or arc for segment start.index + k, trimmed to the curve's range;
// null past end.index.
GkCurve* gk_polyline_segment_curve(const GkCurve* curve, int32_t k);
// Appends every segment curve to list (a new list when null) and returns it.
GkList* gk_polyline_explode(const GkCurve* curve, GkList* list);

// Segment-level access. The record of segment i of the whole sequence.
bool gk_polyline_segment_record(const GkPolylineData* data, int32_t i, GkArcData* out);
bool gk_polyline_segment_points(const GkPolylineData* data, int32_t i, GkPoint* start, GkPoint* end,
                                double* bulge);
// The record of the last segment of the last block; false when that block has
// fewer than two vertices.
bool gk_polyline_last_segment(const GkPolylineData* data, GkArcData* out);

// Vertex blocks. Block 0 is the record itself, then the items of `more`.
int32_t gk_polyline_chunk_count(const GkPolylineData* data);
bool gk_polyline_get_chunk(const GkPolylineData* data, int32_t k, GkVertexChunk* out);
// Starts a further block of the given capacity whose first vertex repeats the
// last vertex so far; later appends go to it. Null when memory runs out or
// the polyline has no vertex.
GkVertexChunk* gk_polyline_add_chunk(GkCurve* curve, int32_t capacity);
// The record of segment i of one block: vertex i with its bulge, then vertex i + 1.
void gk_vertex_segment(const GkVertex* vertices, int32_t i, GkArcData* out);
