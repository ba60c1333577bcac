// Polyline construction, editing and segment access.

#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolylineChunks.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Null for a null curve as well as for another curve type, so the editing functions need a single
// test.
GkPolylineData* polyline_of(GkCurve* curve)
{
    return curve && curve->type == GK_TYPE_POLYLINE ? static_cast<GkPolylineData*>(curve->data) : nullptr;
}

// The block appends go to: the last non-empty one (the first when all are empty).
GkVertexChunk* last_chunk(GkPolylineData* data, GkVertexChunk* base)
{
    *base = GkVertexChunk{data->vertices, data->count, data->capacity};
    // Null stands for the data's own block. *base is then a copy for reading only: a caller that
    // changes count, capacity or the vertex pointer must do so in data itself.
    GkVertexChunk* found = nullptr;
    for (GkNode* node = data->more ? data->more->head : nullptr; node; node = node->next) {
        GkVertexChunk* chunk = static_cast<GkVertexChunk*>(node->item);
        if (chunk && chunk->count > 0)
            found = chunk;
    }
    return found;
}

// Makes room for k more vertices in a block: capacity := count + k + 10.
bool reserve(GkVertex** vertices, int32_t count, int32_t* capacity, int32_t k)
{
    // With 10 vertices in a block of 10, one more gives a capacity of 21, so the next ten appends
    // move nothing.
    if (count + k <= *capacity)
        return true;
    const int32_t grown = count + k + 10;
    GkVertex* moved =
        static_cast<GkVertex*>(gk_mem_realloc(*vertices, sizeof(GkVertex) * static_cast<size_t>(grown)));
    // A failed gk_mem_realloc leaves the old block alive, so pointer and capacity stay as they
    // were and the polyline remains usable.
    if (!moved)
        return false;
    *vertices = moved;
    *capacity = grown;
    return true;
}

// Appends p with the bulge of the segment that ends at it; grows the box by p.
GkCurve* append_vertex(GkCurve* curve, const GkPoint* p, double bulge, const GkBox* segment_box)
{
    GkPolylineData* data = polyline_of(curve);
    if (!data || !gk::finite(p) || !gk::finite(bulge))
        return nullptr;
    // The three pointers below lead into the stored block, not into the copy in base, so growth
    // and the new count are seen by the polyline.
    GkVertexChunk base;
    GkVertexChunk* chunk = last_chunk(data, &base);
    GkVertex** vertices = chunk ? &chunk->vertices : &data->vertices;
    int32_t* count = chunk ? &chunk->count : &data->count;
    int32_t* capacity = chunk ? &chunk->capacity : &data->capacity;
    if (!reserve(vertices, *count, capacity, 1))
        return nullptr;
    GkVertex* v = *vertices;
    // A vertex holds the bulge of the segment that starts at it, so the new segment's bulge goes
    // to the vertex before p, and p itself gets 0.
    if (*count > 0)
        v[*count - 1].bulge = bulge;
    v[*count] = GkVertex{p->x, p->y, 0.0};
    ++*count;
    // Tested after the increment: a total of 1 means p is the first vertex, and the box must be
    // set from it rather than extended.
    const bool was_empty = gk::vertex_total(data) == 1;
    ++curve->end.t;
    ++curve->end.index;
    if (was_empty)
        gk_box_from_point(&curve->box, p);
    else if (segment_box)
        gk_box_union(&curve->box, segment_box);
    else
        gk_box_add_point(&curve->box, p);
    return curve;
}

bool last_vertex(const GkPolylineData* data, GkPoint* out)
{
    // Each visited block overwrites the result, so the last one visited wins; found stays false
    // when the polyline has no vertex.
    bool found = false;
    gk::for_each_chunk(data, [&](const gk::ChunkView& c) {
        *out = GkPoint{c.vertices[c.count - 1].x, c.vertices[c.count - 1].y};
        found = true;
        return true;
    });
    return found;
}

} // namespace

// Sets up the records and the parameter range only: the caller must fill in the count vertices and
// the box.
GkCurve* gk_polyline_alloc(int32_t capacity, int32_t count)
{
    if (count < 0 || capacity < count)
        capacity = count > 0 ? count : 1;
    if (capacity < 1)
        capacity = 1;
    GkCurve* curve = gk_curve_new_empty();
    if (!curve)
        return nullptr;
    GkPolylineData* data = gk::alloc_record<GkPolylineData>();
    GkVertex* vertices = gk::alloc_array<GkVertex>(capacity);
    // The curve does not own the two blocks until data is set below, so they are freed on their
    // own; either may be null here.
    if (!data || !vertices) {
        gk_mem_free(data);
        gk_mem_free(vertices);
        gk_curve_free(curve);
        return nullptr;
    }
    *data = GkPolylineData{vertices, count < 0 ? 0 : count, capacity, nullptr};
    curve->type = GK_TYPE_POLYLINE;
    curve->data = data;
    curve->start = GkCurveParam{0.0, 0};
    // Parameters run by one per segment: 3 vertices give an end of t = 2 on segment 1, and a
    // single vertex gives t = 0 with index -1, meaning no segment yet.
    curve->end = GkCurveParam{static_cast<double>(count - 1), count - 2};
    return curve;
}

GkCurve* gk_polyline_new(const GkPoint* first, int32_t capacity)
{
    if (!gk::finite(first))
        return nullptr;
    GkCurve* curve = gk_polyline_alloc(capacity, 1);
    if (!curve)
        return nullptr;
    GkPolylineData* data = static_cast<GkPolylineData*>(curve->data);
    data->vertices[0] = GkVertex{first->x, first->y, 0.0};
    gk_box_from_point(&curve->box, first);
    return curve;
}

GkCurve* gk_polyline_new_at(const GkPoint* first)
{
    return gk_polyline_new(first, 10);
}

GkCurve* gk_polyline_new_from_points(const GkPoint* points, int32_t n)
{
    if (!points || n < 1)
        return nullptr;
    // All points are checked before anything is allocated, so a bad one needs no cleanup.
    for (int32_t i = 0; i < n; ++i)
        if (!gk::finite(&points[i]))
            return nullptr;
    GkCurve* curve = gk_polyline_alloc(n, n);
    if (!curve)
        return nullptr;
    GkPolylineData* data = static_cast<GkPolylineData*>(curve->data);
    for (int32_t i = 0; i < n; ++i)
        data->vertices[i] = GkVertex{points[i].x, points[i].y, 0.0};
    gk_curve_update_box(curve);
    return curve;
}

// Makes room in the block the next append will use, and leaves the vertex count and the parameter
// range alone.
bool gk_polyline_reserve(GkCurve* curve, int32_t k)
{
    GkPolylineData* data = polyline_of(curve);
    if (!data || k < 0)
        return false;
    GkVertexChunk base;
    GkVertexChunk* chunk = last_chunk(data, &base);
    GkVertex** vertices = chunk ? &chunk->vertices : &data->vertices;
    const int32_t count = chunk ? chunk->count : data->count;
    int32_t* capacity = chunk ? &chunk->capacity : &data->capacity;
    if (count + k <= *capacity)
        return true;
    // At least double: n appends announced piece by piece cost log n moves.
    const int64_t wanted = std::max<int64_t>(int64_t(count) + k, 2 * int64_t(*capacity));
    // For a full block of 10, one more vertex gives 20, while 30 more give 40, because the request
    // then exceeds the doubled capacity.
    const int32_t grown = int32_t(std::min<int64_t>(wanted, INT32_MAX));
    if (grown < count + int64_t(k))
        return false;
    GkVertex* moved =
        static_cast<GkVertex*>(gk_mem_realloc(*vertices, sizeof(GkVertex) * static_cast<size_t>(grown)));
    if (!moved)
        return false;
    *vertices = moved;
    *capacity = grown;
    return true;
}

GkCurve* gk_polyline_append_point(GkCurve* curve, const GkPoint* point)
{
    return append_vertex(curve, point, 0.0, nullptr);
}

// The arc starts at the current last vertex. A temporary arc curve is built just to obtain the
// bulge, and when none can be made the polyline stays unchanged.
GkCurve* gk_polyline_append_arc3(GkCurve* curve, const GkPoint* middle, const GkPoint* end)
{
    GkPolylineData* data = polyline_of(curve);
    GkPoint start;
    if (!data || !gk::finite(middle) || !gk::finite(end) || !last_vertex(data, &start))
        return nullptr;
    GkCurve* arc = gk_arc_new_three_points(&start, middle, end);
    if (!arc)
        return nullptr;
    // Copied by value, since the record belongs to the arc that is freed next.
    const GkArcData record = *static_cast<const GkArcData*>(arc->data);
    gk_curve_free(arc);
    // An arc can reach beyond its two end points, so the box grows by the whole arc's box instead
    // of by the new vertex.
    GkBox box;
    gk_arc_record_box(&record, 0.0, 1.0, &box);
    return append_vertex(curve, end, record.bulge, &box);
}

GkCurve* gk_polyline_append_tangent_arc(GkCurve* curve, const GkPoint* end)
{
    GkPolylineData* data = polyline_of(curve);
    GkArcData last;
    // With fewer than two vertices the index is negative and the lookup fails, so there must be a
    // segment to be tangent to.
    if (!data || !gk::finite(end) || !gk_polyline_segment_record(data, gk::vertex_total(data) - 2, &last))
        return nullptr;
    // End tangent of the last segment: the chord turned by half its angle.
    const double b = last.bulge;
    // With b = tan(angle / 4), s and w are the sine and cosine of half the arc's angle. A half
    // circle has b = 1, so s = 1 and w = 0, and the chord (1, 0) turns into the tangent (0, 1); b
    // = 0 leaves the chord's direction.
    const double s = 2 * b / (1 + b * b);
    const double w = (1 - b * b) / (1 + b * b);
    const GkPoint d{last.p1.x - last.p0.x, last.p1.y - last.p0.y};
    const GkPoint tangent{w * d.x - s * d.y, w * d.y + s * d.x};
    GkCurve* arc = gk_arc_new_tangent_start(&last.p1, &tangent, end);
    if (!arc)
        return nullptr;
    const GkArcData record = *static_cast<const GkArcData*>(arc->data);
    gk_curve_free(arc);
    GkBox box;
    gk_arc_record_box(&record, 0.0, 1.0, &box);
    return append_vertex(curve, end, record.bulge, &box);
}

// Null means either that there was nothing to remove or that the removal emptied the block, so it
// does not prove the curve unchanged. The curve is not freed in either case, and its box is not
// shrunk.
GkCurve* gk_polyline_remove_last(GkCurve* curve)
{
    GkPolylineData* data = polyline_of(curve);
    if (!data)
        return nullptr;
    GkVertexChunk base;
    GkVertexChunk* chunk = last_chunk(data, &base);
    GkVertex* vertices = chunk ? chunk->vertices : data->vertices;
    int32_t* count = chunk ? &chunk->count : &data->count;
    if (*count <= 0)
        return nullptr;
    --*count;
    // The segment that started at the new last vertex is gone, and its bulge must go with it.
    if (*count > 0)
        vertices[*count - 1].bulge = 0.0;
    --curve->end.t;
    --curve->end.index;
    return *count > 0 ? curve : nullptr;
}

int32_t gk_polyline_vertex_count(const GkCurve* curve)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return 0;
    return gk::vertex_total(static_cast<const GkPolylineData*>(curve->data));
}

// Here i counts from the polyline's first vertex and ignores the curve's start and end, unlike k
// in gk_polyline_segment_curve.
bool gk_polyline_get_segment(const GkCurve* curve, int32_t i, uint8_t* is_arc, GkPoint* centre, GkPoint* end,
                             double* radius, double* start_angle, double* sweep, int32_t* direction)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    GkArcData record;
    if (!gk_polyline_segment_record(static_cast<const GkPolylineData*>(curve->data), i, &record))
        return false;
    const bool arc = gk_arc_record_data(&record, centre, end, radius, start_angle, sweep, direction);
    if (is_arc)
        *is_arc = arc ? 1 : 0;
    return true;
}

// Returns the k-th segment of the curve's range as a new line or arc owned by the caller, cut to
// the range at both ends. A range from t = 1.25 to 3.5 gives segment 1 over [0.25, 1], segment 2
// whole, segment 3 over [0, 0.5], then null.
GkCurve* gk_polyline_segment_curve(const GkCurve* curve, int32_t k)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE || k < 0)
        return nullptr;
    const double eps = gk::eps();
    const int32_t i = curve->start.index + k;
    if (i > curve->end.index)
        return nullptr;
    GkArcData record;
    if (!gk_polyline_segment_record(static_cast<const GkPolylineData*>(curve->data), i, &record))
        return nullptr;
    const double t0 = k == 0 ? curve->start.t - curve->start.index : 0.0;
    const double t1 = i == curve->end.index ? curve->end.t - curve->end.index : 1.0;
    // An end of t = 3 with index 3 gives t1 = 0, and without this test a segment of no length
    // would follow. The first segment is exempt, so a range within one segment still yields a
    // curve.
    if (k > 0 && !(t1 > t0 + eps))
        return nullptr; // the range ends on this segment's first vertex
    const bool arc = std::fabs(record.bulge) > eps;
    GkCurve* out =
        arc ? gk_arc_new_bulge(&record.p0, &record.p1, record.bulge) : gk_line_new(&record.p0, &record.p1);
    if (!out)
        return nullptr;
    out->start.t = t0;
    out->end.t = t1;
    if (!arc && t1 < 1 - eps)
        out->end.index = 1;
    // The range was narrowed after construction, so the box has to be computed again.
    gk_curve_update_box(out);
    return out;
}

// Appends to the given list, or to a new one when list is null. A null segment ends the loop
// whether the range is used up or a segment could not be made, so the list holds those obtained
// until then.
GkList* gk_polyline_explode(const GkCurve* curve, GkList* list)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return nullptr;
    GkList* out = list ? list : gk_list_new();
    if (!out)
        return nullptr;
    for (int32_t k = 0;; ++k) {
        GkCurve* segment = gk_polyline_segment_curve(curve, k);
        if (!segment)
            break;
        if (!gk_list_append(out, segment)) {
            // The list did not take the segment, so it is still owned here.
            gk_curve_free(segment);
            break;
        }
    }
    return out;
}

bool gk_polyline_segment_record(const GkPolylineData* data, int32_t i, GkArcData* out)
{
    if (!data || i < 0)
        return false;
    bool found = false;
    gk::for_each_chunk(data, [&](const gk::ChunkView& c) {
        // A block of n vertices holds n - 1 segments. If a block's first segment is 3 and it has 3
        // vertices, it covers segments 3 and 4, and i = 4 becomes its local segment 1.
        if (i < c.first_segment + c.count - 1) {
            *out = gk::segment_of(c.vertices, i - c.first_segment);
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

bool gk_polyline_segment_points(const GkPolylineData* data, int32_t i, GkPoint* start, GkPoint* end,
                                double* bulge)
{
    GkArcData record;
    if (!gk_polyline_segment_record(data, i, &record))
        return false;
    if (start)
        *start = record.p0;
    if (end)
        *end = record.p1;
    if (bulge)
        *bulge = record.bulge;
    return true;
}

// data must not be null. The cast only satisfies last_chunk's signature, as it reads the data
// without changing it.
bool gk_polyline_last_segment(const GkPolylineData* data, GkArcData* out)
{
    GkVertexChunk base;
    GkVertexChunk* chunk = last_chunk(const_cast<GkPolylineData*>(data), &base);
    const GkVertexChunk& c = chunk ? *chunk : base;
    if (c.count < 2)
        return false;
    *out = gk::segment_of(c.vertices, c.count - 2);
    return true;
}

// The data's own block counts even when empty, so valid values of k in gk_polyline_get_chunk run
// from 0 to this count less one.
int32_t gk_polyline_chunk_count(const GkPolylineData* data)
{
    return 1 + (data->more ? data->more->count : 0);
}

// Copies the block's header, not its vertices: out points into the polyline, and an append that
// moves the block leaves that pointer stale.
bool gk_polyline_get_chunk(const GkPolylineData* data, int32_t k, GkVertexChunk* out)
{
    if (k == 0) {
        *out = GkVertexChunk{data->vertices, data->count, data->capacity};
        return true;
    }
    int32_t index = 1;
    for (GkNode* node = data->more ? data->more->head : nullptr; node; node = node->next, ++index) {
        if (index == k) {
            *out = *static_cast<const GkVertexChunk*>(node->item);
            return true;
        }
    }
    return false;
}

// Starts a new block that later appends go to, and needs at least one vertex to continue from. The
// returned block stays owned by the polyline.
GkVertexChunk* gk_polyline_add_chunk(GkCurve* curve, int32_t capacity)
{
    GkPolylineData* data = polyline_of(curve);
    GkPoint last;
    if (!data || !last_vertex(data, &last))
        return nullptr;
    if (capacity < 1)
        capacity = 1;
    if (!data->more && !(data->more = gk_list_new()))
        return nullptr;
    GkVertexChunk* chunk = gk::alloc_record<GkVertexChunk>();
    GkVertex* vertices = gk::alloc_array<GkVertex>(capacity);
    // Appending comes last in the test, so on failure the list holds no reference to the chunk
    // being freed.
    if (!chunk || !vertices || !gk_list_append(data->more, chunk)) {
        gk_mem_free(chunk);
        gk_mem_free(vertices);
        return nullptr;
    }
    // The last vertex is repeated so that no segment spans two blocks. This adds no segment, which
    // is why the curve's end stays as it is.
    vertices[0] = GkVertex{last.x, last.y, 0.0};
    *chunk = GkVertexChunk{vertices, 1, capacity};
    return chunk;
}

// Makes no range check: vertices i and i + 1 must both exist.
void gk_vertex_segment(const GkVertex* vertices, int32_t i, GkArcData* out)
{
    *out = gk::segment_of(vertices, i);
}
