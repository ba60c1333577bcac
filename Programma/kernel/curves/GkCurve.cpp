// Curve records: allocation, copy, free, parameters.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkSpline.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Item callback for the chunk list. The vertices go before the chunk that points to them; a null
// item occurs when copy_polyline could not allocate a chunk.
void free_chunk(void* item)
{
    GkVertexChunk* chunk = static_cast<GkVertexChunk*>(item);
    if (chunk)
        gk_mem_free(chunk->vertices);
    gk_mem_free(chunk);
}

void free_polyline(GkPolylineData* data)
{
    if (!data)
        return;
    gk_list_free_with(data->more, free_chunk);
    gk_mem_free(data->vertices);
    gk_mem_free(data);
}

GkVertex* copy_vertices(const GkVertex* vertices, int32_t capacity)
{
    // At least one element is requested, so a null result means that memory ran out and not that
    // the polyline was empty. The whole capacity is copied, not just the vertices in use.
    GkVertex* out = gk::alloc_array<GkVertex>(capacity > 0 ? capacity : 1);
    if (out && capacity > 0)
        std::memcpy(out, vertices, sizeof(GkVertex) * static_cast<size_t>(capacity));
    return out;
}

GkPolylineData* copy_polyline(const GkPolylineData* data)
{
    GkPolylineData* out = gk::alloc_record<GkPolylineData>();
    if (!out)
        return nullptr;
    out->count = data->count;
    out->capacity = data->capacity;
    // The record comes uninitialised, so this must be null before a later failure hands the
    // half-built copy to free_polyline.
    out->more = nullptr;
    out->vertices = copy_vertices(data->vertices, data->capacity);
    if (!out->vertices) {
        gk_mem_free(out);
        return nullptr;
    }
    if (data->more) {
        out->more = gk_list_new();
        if (!out->more) {
            free_polyline(out);
            return nullptr;
        }
        for (GkNode* node = data->more->head; node; node = node->next) {
            const GkVertexChunk* chunk = static_cast<const GkVertexChunk*>(node->item);
            GkVertexChunk* copy = gk::alloc_record<GkVertexChunk>();
            if (copy) {
                *copy = *chunk;
                // After the plain assignment the copy still points at the source's vertices.
                // Overwriting the pointer at once, with null on failure, keeps free_chunk from
                // releasing the source's array.
                copy->vertices = copy_vertices(chunk->vertices, chunk->capacity);
            }
            // The list owns the chunk only once the append succeeds. On failure the chunk is freed
            // by itself, then the polyline with the chunks already appended.
            if (!copy || !copy->vertices || !gk_list_append(out->more, copy)) {
                free_chunk(copy);
                free_polyline(out);
                return nullptr;
            }
        }
    }
    return out;
}

// A curve with its line or arc data in the same block, right after the record.
template <class Data> struct CurveWith {
    // The curve must stay the first member, so that the block and the curve share one address and
    // the curve pointer handed out also stands for the block.
    GkCurve curve;
    Data data;
};
// data_in_block recognises embedded data by its address right behind the record. Padding between
// the two members would make that data look separately allocated.
static_assert(offsetof(CurveWith<GkLineData>, data) == sizeof(GkCurve));
static_assert(offsetof(CurveWith<GkArcData>, data) == sizeof(GkCurve));

bool data_in_block(const GkCurve* curve)
{
    return curve->data == reinterpret_cast<const char*>(curve) + sizeof(GkCurve);
}

template <class Data> GkCurve* new_with(int32_t type, const Data& data)
{
    CurveWith<Data>* block = gk::alloc_record<CurveWith<Data>>();
    if (!block)
        return nullptr;
    block->data = data;
    block->curve =
        GkCurve{type, 0, &block->data, GkBox{{0, 0}, {0, 0}}, GkCurveParam{0, 0}, GkCurveParam{0, 0}};
    return &block->curve;
}

// A copy of the curve (of type), its data in one block with it.
template <class Data> GkCurve* copy_with(const GkCurve* curve)
{
    CurveWith<Data>* block = gk::alloc_record<CurveWith<Data>>();
    if (!block)
        return nullptr;
    block->data = *static_cast<const Data*>(curve->data);
    // The data pointer has to aim into the new block; taking over the source's pointer would leave
    // two curves sharing one record.
    block->curve = GkCurve{curve->type, curve->tag, &block->data, curve->box, curve->start, curve->end};
    return &block->curve;
}

template <class T> T* copy_record(const void* data)
{
    T* out = gk::alloc_record<T>();
    if (out)
        *out = *static_cast<const T*>(data);
    return out;
}

// copy_data of a polyline, corner or spline, kept apart so that lines and
// arcs, the most copied, need no stack frame.
[[gnu::noinline]] void* copy_other_data(const GkCurve* curve)
{
    switch (curve->type) {
    case GK_TYPE_POLYLINE:
        return copy_polyline(static_cast<const GkPolylineData*>(curve->data));
    case GK_TYPE_CORNER:
        return copy_record<GkCornerData>(curve->data);
    default:
        return gk_spline_data_copy(static_cast<const GkSplineData*>(curve->data));
    }
}

// A duplicate of the type data, or null.
inline void* copy_data(const GkCurve* curve)
{
    // Null is also the result when memory runs out, so a caller has to look at the source's data
    // to tell the two cases apart.
    if (!curve->data)
        return nullptr;
    if (curve->type == GK_TYPE_LINE)
        return copy_record<GkLineData>(curve->data);
    if (curve->type == GK_TYPE_ARC)
        return copy_record<GkArcData>(curve->data);
    return copy_other_data(curve);
}

} // namespace

GkCurve* gk_curve_alloc()
{
    return gk::alloc_record<GkCurve>();
}

GkCurve* gk_curve_new_empty()
{
    GkCurve* curve = gk_curve_alloc();
    if (curve)
        *curve =
            GkCurve{GK_TYPE_LINE, 0, nullptr, GkBox{{0, 0}, {0, 0}}, GkCurveParam{0, 0}, GkCurveParam{0, 0}};
    return curve;
}

GkCurve* gk_curve_new_line(const GkLineData* line)
{
    return new_with(GK_TYPE_LINE, *line);
}

GkCurve* gk_curve_new_arc(const GkArcData* arc)
{
    return new_with(GK_TYPE_ARC, *arc);
}

void gk_curve_free_data(GkCurve* curve)
{
    if (!curve || !curve->data)
        return;
    // Embedded data is only detached, since its memory belongs to the curve's block and is
    // released with it. The curve can then take separately allocated data.
    if (data_in_block(curve)) {
        curve->data = nullptr;
        return;
    }
    switch (curve->type) {
    case GK_TYPE_LINE:
    case GK_TYPE_ARC:
    case GK_TYPE_CORNER:
        gk_mem_free(curve->data);
        break;
    case GK_TYPE_POLYLINE:
        free_polyline(static_cast<GkPolylineData*>(curve->data));
        break;
    // Conics land here as well, because they are stored as spline data.
    default:
        gk_spline_data_free(static_cast<GkSplineData*>(curve->data));
        break;
    }
    curve->data = nullptr;
}

void gk_curve_free(GkCurve* curve)
{
    if (curve)
        gk::free_curve(curve);
}

void gk::free_curve_data_apart(GkCurve* curve)
{
    // A line's, arc's or corner's record is a small block of the pools.
    const int32_t type = curve->type;
    // No check for embedded data is made here, so the data must be a block of its own. For these
    // three types curve->data keeps its old value and must not be used afterwards.
    if (type == GK_TYPE_LINE || type == GK_TYPE_ARC || type == GK_TYPE_CORNER)
        gk::free_small(curve->data);
    else
        gk_curve_free_data(curve);
}

GkCurve* gk_curve_copy_fields(const GkCurve* source, GkCurve* target)
{
    // Target may be an uninitialised record, as in gk_curve_copy, because its old fields are never
    // read. For the same reason data it already owns is not freed; the caller has to release that
    // first.
    void* data = copy_data(source);
    target->type = source->type;
    target->start = source->start;
    target->end = source->end;
    target->data = data;
    target->box = source->box;
    target->tag = source->tag;
    // A source without data copies successfully; only a duplicate that could not be made counts as
    // failure.
    if (!data && source->data)
        return nullptr;
    return target;
}

GkCurve* gk_curve_copy(const GkCurve* curve)
{
    if (!curve)
        return nullptr;
    // copy_with reads through the data pointer, so a line or arc without data takes the general
    // path below.
    if (curve->data && curve->type == GK_TYPE_LINE)
        return copy_with<GkLineData>(curve);
    if (curve->data && curve->type == GK_TYPE_ARC)
        return copy_with<GkArcData>(curve);
    GkCurve* copy = gk_curve_alloc();
    if (!copy)
        return nullptr;
    // On failure the copy holds no data, so releasing the bare record is enough.
    if (!gk_curve_copy_fields(curve, copy)) {
        gk_mem_free(copy);
        return nullptr;
    }
    return copy;
}

void gk_curve_copy_tag(const GkCurve* source, GkCurve* target)
{
    target->tag = source->tag;
}

GkCurve* gk_curve_set_start(GkCurve* curve, const GkCurveParam* start)
{
    // The index is taken as given. Unlike gk_curve_set_end_t, nothing here recomputes it from t,
    // so the caller must pass a matching pair.
    curve->start = *start;
    gk_curve_update_box(curve);
    return curve;
}

GkCurve* gk_curve_set_end(GkCurve* curve, const GkCurveParam* end)
{
    curve->end = *end;
    gk_curve_update_box(curve);
    return curve;
}

GkCurve* gk_curve_set_end_t(GkCurve* curve, double t)
{
    curve->end.t = t;
    // The old index belongs to the old t and has to be renewed; how depends on the curve type.
    gk_param_normalize(curve, &curve->end);
    gk_curve_update_box(curve);
    return curve;
}

void gk_param_normalize(const GkCurve* curve, GkCurveParam* p)
{
    switch (curve->type) {
    case GK_TYPE_LINE:
        p->index = 1;
        break;
    case GK_TYPE_ARC:
    case GK_TYPE_POLYLINE:
    case GK_TYPE_CORNER:
        gk_param_index_from_t(p);
        break;
    default:
        gk_spline_normalize_param(static_cast<const GkSplineData*>(curve->data), p);
        break;
    }
}

void gk_param_index_from_t(GkCurveParam* p)
{
    // Casting NaN or an infinity to an integer is undefined, so those get index 0. Truncation goes
    // towards zero: 2.7 gives 2 and -0.5 gives 0.
    p->index = std::isfinite(p->t) ? static_cast<int32_t>(std::trunc(p->t)) : 0;
}

void gk_curve_mid_param(const GkCurve* curve, GkCurveParam* out)
{
    // The averaged index is provisional and normalising settles it: on a polyline from 1.2 to 4.0,
    // t is 2.6 and the index becomes 2. Working in a local lets out alias the curve's own start or
    // end.
    GkCurveParam p{(curve->start.t + curve->end.t) / 2, (curve->start.index + curve->end.index) / 2};
    gk_param_normalize(curve, &p);
    *out = p;
}

bool gk_curve_mid_point(const GkCurve* curve, GkPoint* out)
{
    GkCurveParam p;
    gk_curve_mid_param(curve, &p);
    GkPoint tangent;
    // Going through the tangent makes a corner with the range 0..1 return false here, since it has
    // no tangent at 0.5; a plain point evaluation would succeed.
    return gk_curve_eval_tangent(curve, &p, out, &tangent);
}

bool gk_curve_mid_point_tangent(const GkCurve* curve, int32_t direction, GkPoint* point, GkPoint* tangent)
{
    GkCurveParam p;
    gk_curve_mid_param(curve, &p);
    if (!gk_curve_eval_tangent(curve, &p, point, tangent))
        return false;
    // Only -1 reverses the tangent; other values leave it along increasing t.
    if (direction == -1)
        *tangent = GkPoint{-tangent->x, -tangent->y};
    return true;
}

GkCurve* gk_curve_copy_between(const GkCurve* curve, const GkCurveParam* from, const GkCurveParam* to)
{
    // The negated comparison also refuses a NaN length, and testing first avoids a copy that would
    // be thrown away.
    if (!(gk_curve_length_between(curve, from, to) > gk::delta()))
        return nullptr;
    GkCurve* copy = gk_curve_copy(curve);
    if (!copy)
        return nullptr;
    if (from)
        copy->start = *from;
    if (to)
        copy->end = *to;
    // The copied box still describes the old range.
    gk_curve_update_box(copy);
    return copy;
}

GkCornerData* gk_corner_data_new(const GkPoint* point, const GkPoint* tangent_in, const GkPoint* tangent_out)
{
    GkCornerData* data = gk::alloc_record<GkCornerData>();
    if (data)
        *data = GkCornerData{*point, *tangent_in, *tangent_out};
    return data;
}
