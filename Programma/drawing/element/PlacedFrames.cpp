/*
 * Remembers measured spline frames by value, so that a curve placed again with the same linear
 * part is moved instead of measured. Find and Keep both flatten the source and the linear part
 * into m_key, hash that, and shift the stored untranslated frame by the map's translation. A
 * caller asks Find first; on a miss it measures the curve under the linear part alone and hands
 * that box to Keep. m_key is scratch that the next call overwrites, and m_values is the running
 * total of what the entries hold. The table is one per thread, so it needs no lock.
 */
#include "drawing/element/PlacedFrames.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

uint64_t Bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Bit for bit, as the hash reads them: a NaN matches itself.
bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The untranslated frame moved by (dx, dy), grown by a few units of the
// last place of its coordinates: the placed curve's points are rounded
// after the translation, the remembered frame's before it.
GkBox Moved(const GkBox& b, double dx, double dy)
{
    GkBox out{{b.min.x + dx, b.min.y + dy}, {b.max.x + dx, b.max.y + dy}};
    // The scale takes in the values before and after the move: a corner at 1e6 moved by -1e6 lands
    // near 0 but still carries the rounding of 1e6. At that scale the pad is about 3.6e-9.
    double scale = std::max({std::fabs(dx), std::fabs(dy), std::fabs(b.min.x), std::fabs(b.min.y),
                             std::fabs(b.max.x), std::fabs(b.max.y)});
    scale = std::max(
        {scale, std::fabs(out.min.x), std::fabs(out.min.y), std::fabs(out.max.x), std::fabs(out.max.y)});
    const double pad = 16 * DBL_EPSILON * scale;
    out.min.x -= pad;
    out.min.y -= pad;
    out.max.x += pad;
    out.max.y += pad;
    return out;
}

// What an entry holds, in values: its content and its record.
size_t Weight(const std::vector<double>& content)
{
    // Empty content weighs nothing, which lets Keep subtract the weight of an entry it has only
    // just made.
    return content.empty() ? 0 : content.size() + 16;
}

} // namespace

CPlacedFrames& CPlacedFrames::OfThisThread()
{
    thread_local CPlacedFrames frames;
    return frames;
}

bool CPlacedFrames::Flatten(const GkCurve* source, const GkMatrix& m)
{
    m_key.clear();
    if (!source || !source->data)
        return false;
    // The translation (m.c, m.f) stays out of the key, so every place with the same turn and
    // stretch shares an entry. The parameter range goes in, because a part of a curve has other
    // extremes than the whole.
    m_key.insert(m_key.end(), {m.a, m.b, m.d, m.e, double(source->type), source->start.t,
                               double(source->start.index), source->end.t, double(source->end.index)});
    switch (source->type) {
    case GK_TYPE_LINE: {
        const auto* line = static_cast<const GkLineData*>(source->data);
        m_key.insert(m_key.end(), {line->p0.x, line->p0.y, line->p1.x, line->p1.y});
        return true;
    }
    case GK_TYPE_ARC: {
        const auto* arc = static_cast<const GkArcData*>(source->data);
        m_key.insert(m_key.end(),
                     {arc->p0.x, arc->p0.y, arc->bulge, arc->p1.x, arc->p1.y, double(arc->zero_radius)});
        return true;
    }
    case GK_TYPE_POLYLINE: {
        const auto* data = static_cast<const GkPolylineData*>(source->data);
        for (int32_t k = 0; k < gk_polyline_chunk_count(data); ++k) {
            GkVertexChunk chunk{};
            if (!gk_polyline_get_chunk(data, k, &chunk) || chunk.count < 0)
                return false;
            // The same vertices split into other chunks make another key; that costs one more
            // measurement, not a wrong frame.
            m_key.push_back(double(chunk.count));
            for (int32_t i = 0; i < chunk.count; ++i)
                m_key.insert(m_key.end(),
                             {chunk.vertices[i].x, chunk.vertices[i].y, chunk.vertices[i].bulge});
        }
        return true;
    }
    case GK_TYPE_CORNER:
        return false;
    default: {
        const auto* data = static_cast<const GkSplineData*>(source->data);
        if (data->count < 0 || data->order < 0)
            return false;
        m_key.insert(m_key.end(), {data->offset, double(data->count), double(data->order)});
        for (int32_t i = 0; i < data->count; ++i)
            m_key.insert(m_key.end(), {data->ctrl[i].x, data->ctrl[i].y, data->ctrl[i].w});
        m_key.insert(m_key.end(), data->knots, data->knots + data->count + data->order);
        return true;
    }
    }
}

uint64_t CPlacedFrames::KeyHash() const
{
    uint64_t h = 0x9e3779b97f4a7c15ull ^ m_key.size();
    for (double v : m_key) {
        h ^= Bits(v);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    return h;
}

bool CPlacedFrames::Find(const GkCurve* source, const GkMatrix& m, GkBox& frame)
{
    if (m_entries.empty() || !Flatten(source, m))
        return false;
    const auto at = m_entries.find(KeyHash());
    // Two keys may share a hash, so the content decides; a mismatch is a miss, and Keep then
    // overwrites that entry.
    if (at == m_entries.end() || !SameValues(at->second.content, m_key))
        return false;
    frame = Moved(at->second.frame, m.c, m.f);
    return true;
}

GkBox CPlacedFrames::Keep(const GkCurve* source, const GkMatrix& m, const GkBox& untranslated)
{
    const GkBox placed = Moved(untranslated, m.c, m.f);
    // A key over half the budget is not stored, so a single entry always fits once the table has
    // been cleared.
    if (!Flatten(source, m) || m_key.size() > kMostValues / 2)
        return placed;
    if (m_values + Weight(m_key) > kMostValues) {
        m_entries.clear();
        m_values = 0;
    }
    Entry& entry = m_entries[KeyHash()];
    // The replaced content's weight must come off before the content is overwritten, or the total
    // would drift from what the table holds.
    m_values -= std::min(m_values, Weight(entry.content));
    entry.content = m_key;
    entry.frame = untranslated;
    m_values += Weight(m_key);
    return placed;
}
