#pragma once

// Private walk over a polyline's vertex blocks.

#include "kernel/curves/GkList.h"
#include "kernel/curves/GkTypes.h"

namespace gk {

struct ChunkView {
    GkVertex* vertices;
    int32_t count;
    int32_t first_segment; // global index of the block's first segment
};

// Calls fn(view) for every non-empty block in order until fn returns false.
template <class Fn> void for_each_chunk(const GkPolylineData* data, Fn fn)
{
    int32_t offset = 0;
    if (data->count > 0) {
        if (!fn(ChunkView{data->vertices, data->count, 0}))
            return;
        offset = data->count - 1;
    }
    for (GkNode* node = data->more ? data->more->head : nullptr; node; node = node->next) {
        const GkVertexChunk* chunk = static_cast<const GkVertexChunk*>(node->item);
        if (!chunk || chunk->count <= 0)
            continue;
        if (!fn(ChunkView{chunk->vertices, chunk->count, offset}))
            return;
        offset += chunk->count - 1;
    }
}

// n = Σ(countᵢ - 1) + 1 over the non-empty blocks (0 without vertices).
inline int32_t vertex_total(const GkPolylineData* data)
{
    int32_t n = 0;
    bool any = false;
    for_each_chunk(data, [&](const ChunkView& c) {
        n += c.count - 1;
        any = true;
        return true;
    });
    return any ? n + 1 : 0;
}

inline GkArcData segment_of(const GkVertex* v, int32_t i)
{
    return GkArcData{{v[i].x, v[i].y}, v[i].bulge, {v[i + 1].x, v[i + 1].y}, 0};
}

} // namespace gk
