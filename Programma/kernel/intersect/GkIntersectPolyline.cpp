// Polylines met segment by segment. Segment pairs are pruned by their boxes
// (a sweep along x) but visited in index order, so the records come out as
// from the plain double loop.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

struct Chunk {
    const GkVertex* vertices;
    int32_t segments;
    int32_t offset; // segments of the earlier chunks
};

std::vector<Chunk> chunks_of(const GkPolylineData* data)
{
    std::vector<Chunk> chunks;
    gk::for_each_chunk(data, [&](const gk::ChunkView& c) {
        if (c.count >= 2)
            chunks.push_back(Chunk{c.vertices, c.count - 1, c.first_segment});
        return true;
    });
    return chunks;
}

GkBox segment_box(const GkArcData& record)
{
    GkBox box;
    gk_arc_record_box(&record, 0, 1, &box);
    return box;
}

// The pairs (i, j) of segments whose boxes meet within the margin, sorted:
// a sweep along x keeps the boxes whose x-range is still open.
std::vector<std::pair<int32_t, int32_t>> candidate_pairs(const Chunk& ca, const Chunk& cb, double margin)
{
    struct Entry {
        GkBox box;
        int32_t index;
        bool from_a;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(ca.segments) + cb.segments);
    for (int32_t i = 0; i < ca.segments; ++i) {
        GkBox box = segment_box(gk::segment_of(ca.vertices, i));
        gk_box_grow(&box, margin);
        entries.push_back({box, i, true});
    }
    for (int32_t j = 0; j < cb.segments; ++j)
        entries.push_back({segment_box(gk::segment_of(cb.vertices, j)), j, false});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& x, const Entry& y) { return x.box.min.x < y.box.min.x; });
    std::vector<const Entry*> open_a;
    std::vector<const Entry*> open_b;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const Entry& e : entries) {
        std::vector<const Entry*>& others = e.from_a ? open_b : open_a;
        size_t kept = 0;
        for (const Entry* o : others) {
            if (o->box.max.x < e.box.min.x)
                continue; // closed for good
            others[kept++] = o;
            if (gk_box_overlap(&e.box, &o->box, 0))
                pairs.emplace_back(e.from_a ? e.index : o->index, e.from_a ? o->index : e.index);
        }
        others.resize(kept);
        (e.from_a ? open_a : open_b).push_back(&e);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

bool is_duplicate(const GkIntersection* r, double t1, double t2, const GkPoint& point)
{
    const double delta = gk::delta();
    // Parameters within δ alone are not enough: a parameter unit can be long,
    // and two crossings near a sharp vertex lie within δ in both parameters.
    return (std::fabs(r->param1.t - t1) <= delta || std::fabs(r->param2.t - t2) <= delta) &&
           gk::coincide(r->point, point);
}

// The vertex at global index v of one of the chunks, if it holds it.
bool vertex_of(const Chunk& c, int64_t v, GkPoint& out)
{
    if (v < c.offset || v > c.offset + c.segments)
        return false;
    const GkVertex& x = c.vertices[v - c.offset];
    out = GkPoint{x.x, x.y};
    return true;
}

// A solution of a self-intersection at the vertex that two neighbouring
// segments share (both parameters within δ of it and the point on it). Two
// segments that double back can also cross within δ of their vertex in
// parameter and still apart from it in space.
bool at_shared_vertex(const Chunk& ca, const Chunk& cb, double t1, double t2, const GkPoint& point)
{
    if (!(std::fabs(t1 - t2) <= gk::delta()))
        return false;
    const int64_t v = std::llround((t1 + t2) / 2);
    GkPoint vertex;
    if (!vertex_of(ca, v, vertex) && !vertex_of(cb, v, vertex))
        return true;
    return gk::coincide(vertex, point);
}

int32_t add_solutions(const double* ta, const double* tb, const GkPoint* points, const int32_t* kinds,
                      int32_t n, int32_t base1, int32_t index1, int32_t base2, int32_t index2,
                      const Chunk* ca, const Chunk* cb, int32_t& added, GkList* out)
{
    int32_t appended = 0;
    for (int32_t k = 0; k < n; ++k) {
        const double t1 = base1 + ta[k];
        const double t2 = base2 + tb[k];
        if (ca && at_shared_vertex(*ca, *cb, t1, t2, points[k]))
            continue;
        const int32_t r = gk_poly_isect_add(t1, index1, t2, index2, &points[k], kinds[k], added, out);
        added += r;
        appended += r;
    }
    return appended;
}

// Segments of two different chunks (or of two polylines).
int32_t chunk_pair(const Chunk& ca, const Chunk& cb, bool self, GkList* out)
{
    int32_t added = 0;
    for (const auto& [i, j] : candidate_pairs(ca, cb, 2 * gk::delta())) {
        const GkArcData sa = gk::segment_of(ca.vertices, i);
        const GkArcData sb = gk::segment_of(cb.vertices, j);
        double ta[4];
        double tb[4];
        GkPoint points[4];
        int32_t kinds[4];
        int32_t n = gk_segment_segment_isect(&sa, &sb, ta, tb, points, kinds);
        if (n < 0) {
            if (self)
                continue;
            n = gk_segment_overlap(&sa, &sb, ta, tb, points, kinds);
        }
        add_solutions(ta, tb, points, kinds, n, ca.offset + i, ca.offset + i, cb.offset + j, cb.offset + j,
                      self ? &ca : nullptr, self ? &cb : nullptr, added, out);
    }
    return added;
}

// Segments j < k of one chunk; the vertex shared by neighbours is no crossing.
int32_t chunk_self(const Chunk& c, GkList* out)
{
    int32_t added = 0;
    for (const auto& [j, k] : candidate_pairs(c, c, 2 * gk::delta())) {
        if (!(j < k))
            continue;
        const GkArcData sj = gk::segment_of(c.vertices, j);
        const GkArcData sk = gk::segment_of(c.vertices, k);
        double tj[4];
        double tk[4];
        GkPoint points[4];
        int32_t kinds[4];
        const int32_t n = gk_segment_segment_isect(&sj, &sk, tj, tk, points, kinds);
        if (n > 0)
            add_solutions(tj, tk, points, kinds, n, c.offset + j, c.offset + j, c.offset + k, c.offset + k,
                          &c, &c, added, out);
    }
    return added;
}

} // namespace

int32_t gk_poly_isect_add(double t1, int32_t index1, double t2, int32_t index2, const GkPoint* point,
                          int32_t kind, int32_t n, GkList* out)
{
    GkNode* node = out ? out->tail : nullptr;
    for (int32_t k = 0; k < n && node; ++k, node = node->prev) {
        GkIntersection* r = gk::record_of(node);
        if (is_duplicate(r, t1, t2, *point)) {
            if (kind < 0)
                r->kind = kind;
            return 0;
        }
    }
    GkIntersection* r = gk::alloc_record<GkIntersection>();
    if (!r)
        return 0;
    *r = GkIntersection{*point, 0.0, {t1, index1}, {t2, index2}, kind, 0};
    if (!gk_list_append(out, r)) {
        gk_free(r);
        return 0;
    }
    return 1;
}

int32_t gk_poly_poly_isect(const GkPolylineData* a, const GkPolylineData* b, GkList* out)
{
    if (a == b)
        return gk_poly_self_isect(a, out);
    const std::vector<Chunk> chunks_a = chunks_of(a);
    const std::vector<Chunk> chunks_b = chunks_of(b);
    int32_t added = 0;
    for (const Chunk& cb : chunks_b)
        for (const Chunk& ca : chunks_a)
            added += chunk_pair(ca, cb, false, out);
    return added;
}

int32_t gk_poly_self_isect(const GkPolylineData* polyline, GkList* out)
{
    // Each pair of chunks once, the earlier first, so param1 stays before param2;
    // the junction vertex of consecutive chunks is no crossing.
    const std::vector<Chunk> chunks = chunks_of(polyline);
    int32_t added = 0;
    for (size_t k = 0; k < chunks.size(); ++k) {
        added += chunk_self(chunks[k], out);
        for (size_t j = k + 1; j < chunks.size(); ++j)
            added += chunk_pair(chunks[k], chunks[j], true, out);
    }
    return added;
}

int32_t gk_poly_line_isect(const GkPolylineData* polyline, const GkLineData* line, GkList* out)
{
    int32_t added = 0;
    for (const Chunk& c : chunks_of(polyline)) {
        for (int32_t i = 0; i < c.segments; ++i) {
            const GkArcData s = gk::segment_of(c.vertices, i);
            double ts[4];
            double tl[4];
            GkPoint points[4];
            int32_t kinds[4];
            const int32_t n = gk_segment_line_isect(&s, line, ts, tl, points, kinds);
            for (int32_t k = 0; k < n; ++k) {
                const int32_t r = gk_poly_isect_add(c.offset + i + ts[k], c.offset + i, tl[k], 1, &points[k],
                                                    kinds[k], added, out);
                added += r;
            }
        }
    }
    return added;
}

int32_t gk_poly_arc_isect(const GkPolylineData* polyline, const GkArcData* arc, bool both_halves, GkList* out)
{
    const double eps = gk::eps();
    GkArcData comp;
    const bool has_comp = both_halves && gk_arc_record_complement(arc, &comp);
    GkBox circle = segment_box(*arc);
    if (has_comp) {
        const GkBox rest = segment_box(comp);
        gk_box_union(&circle, &rest);
    }
    const double margin = 2 * gk::delta();
    int32_t added = 0;
    for (const Chunk& c : chunks_of(polyline)) {
        for (int32_t i = 0; i < c.segments; ++i) {
            const GkArcData s = gk::segment_of(c.vertices, i);
            const GkBox box = segment_box(s);
            if (!gk_box_overlap(&box, &circle, margin))
                continue;
            for (int32_t half = 0; half < (has_comp ? 2 : 1); ++half) {
                double ts[4];
                double tc[4];
                GkPoint points[4];
                int32_t kinds[4];
                const int32_t n =
                    gk_segment_segment_isect(&s, half == 0 ? arc : &comp, ts, tc, points, kinds);
                for (int32_t k = 0; k < n; ++k) {
                    double t2 = tc[k] + half;
                    int32_t index2 = half;
                    // The end of the rest of the circle is its start: one record there.
                    if (half == 1 && t2 >= 2 - eps) {
                        t2 = 0;
                        index2 = 0;
                    }
                    added += gk_poly_isect_add(c.offset + i + ts[k], c.offset + i, t2, index2, &points[k],
                                               kinds[k], added, out);
                }
            }
        }
    }
    return added;
}
