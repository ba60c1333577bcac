// DXF entities as kernel curves, and the curve readers over a file.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/dxf/GkDxfEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr double kTwoPi = 6.283185307179586;
// Vertices per block of a long polyline; neighbouring blocks share one vertex.
constexpr int32_t kChunkVertices = 10000;

// Not a number the file could mean: not finite, or the largest double that
// a value beyond the range reads as.
bool IsNumber(double v)
{
    return std::isfinite(v) && std::fabs(v) < std::numeric_limits<double>::max();
}

bool IsNumber(const GkPoint& p)
{
    return IsNumber(p.x) && IsNumber(p.y);
}

// The planar point of the groups (code, code + 10).
GkPoint Corner(const GkDxfEntity* entity, int32_t code)
{
    return {gk_dxf_entity_real(entity, code), gk_dxf_entity_real(entity, code + 10)};
}

bool Coincide(const GkPoint& a, const GkPoint& b)
{
    // Each axis is compared on its own, so the tolerance region is a square. NaN coordinates never
    // coincide; they go on to PolylineThrough, which turns them away.
    const double delta = gk_get_distance_tolerance();
    return std::fabs(a.x - b.x) <= delta && std::fabs(a.y - b.y) <= delta;
}

GkCurve* PolylineThrough(std::initializer_list<GkPoint> points)
{
    // One unusable coordinate rejects the whole outline, so no polyline is built from part of the
    // corners.
    for (const GkPoint& p : points) {
        if (!IsNumber(p))
            return nullptr;
    }
    return gk_polyline_new_from_points(points.begin(), static_cast<int32_t>(points.size()));
}

GkCurve* Arc(const GkDxfEntity* entity)
{
    const GkPoint centre = Corner(entity, 10);
    const double radius = gk_dxf_entity_real(entity, 40);
    const double start = gk_dxf_entity_real(entity, 50);
    const double end = gk_dxf_entity_real(entity, 51);
    if (!IsNumber(centre) || !IsNumber(radius) || !IsNumber(start) || !IsNumber(end))
        return nullptr;
    // Counter-clockwise from the start angle to the end angle, turns dropped.
    // A sweep of whole turns is a full circle: 360 degrees times the factor
    // lies a hair off 2π, and reducing it would leave an arc of length 0.
    const double raw = (end - start) * kDegree;
    // From 0 to 360 gives one turn and the full circle. From 350 to 10, raw is -340 degrees and
    // rounds to -1 turn, but lies 20 degrees off it, so the general path below handles it.
    const double turns = std::round(raw / kTwoPi);
    // Equal angles give 0 turns and are kept out of this branch: they go on with a sweep of 0 and
    // do not become a circle.
    if (turns != 0 && std::fabs(raw - turns * kTwoPi) <= gk_get_zero_tolerance())
        return gk_arc_new(&centre, radius, start * kDegree, kTwoPi, 1);
    double sweep = std::fmod(raw, kTwoPi);
    // fmod keeps the sign of raw, so a negative remainder is lifted by one turn: -340 degrees
    // becomes a sweep of 20.
    if (sweep < 0)
        sweep += kTwoPi;
    return gk_arc_new(&centre, radius, start * kDegree, sweep, 1);
}

// The corners of this entity run zigzag, the fourth lying opposite the first's neighbour: (0, 0),
// (1, 0), (0, 1), (1, 1) for a square. Taking the fourth before the third walks round the outline
// instead of crossing it, and repeating the first corner closes it. Coinciding last corners mean a
// triangle.
GkCurve* Solid(const GkDxfEntity* entity)
{
    const GkPoint p[4] = {Corner(entity, 10), Corner(entity, 11), Corner(entity, 12), Corner(entity, 13)};
    if (Coincide(p[2], p[3]))
        return PolylineThrough({p[0], p[1], p[2], p[0]});
    return PolylineThrough({p[0], p[1], p[3], p[2], p[0]});
}

// Here the corners already run round the outline, so they are used in file order. Unlike in Solid,
// the first corner is not repeated, and the polyline ends at the last distinct corner.
GkCurve* Face(const GkDxfEntity* entity)
{
    const GkPoint p[4] = {Corner(entity, 10), Corner(entity, 11), Corner(entity, 12), Corner(entity, 13)};
    if (Coincide(p[2], p[3]))
        return PolylineThrough({p[0], p[1], p[2]});
    return PolylineThrough({p[0], p[1], p[2], p[3]});
}

// Writes vertices into a block; the last vertex of a block starts no segment
// there (its bulge is kept by the next block's first vertex).
void FillBlock(GkVertex* block, const GkVertex* source, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        block[i] = {source[i].x, source[i].y, i + 1 < count ? source[i].bulge : 0.0};
}

// A polyline over the vertices, in blocks of at most kChunkVertices.
GkCurve* BlockedPolyline(const std::vector<GkVertex>& vertices)
{
    // The caller guarantees at least two vertices; the end parameter below relies on it.
    const auto total = static_cast<int32_t>(vertices.size());
    const int32_t first = std::min(total, kChunkVertices);
    GkCurve* curve = gk_polyline_alloc(first, first);
    if (!curve)
        return nullptr;
    FillBlock(static_cast<GkPolylineData*>(curve->data)->vertices, vertices.data(), first);
    int32_t last = first - 1; // index of the last vertex written
    // Each round starts at the last vertex written, so a block adds count - 1 new ones. With 25000
    // vertices the first block ends at index 9999, the second at 19998, and the third takes 5002
    // vertices and ends at 24999.
    while (last < total - 1) {
        const int32_t count = std::min(kChunkVertices, total - last);
        GkVertexChunk* chunk = gk_polyline_add_chunk(curve, count);
        if (!chunk) {
            // Freeing the curve is enough here, since the blocks added so far hang in its data.
            gk_curve_free(curve);
            return nullptr;
        }
        FillBlock(chunk->vertices, vertices.data() + last, count);
        chunk->count = count;
        last += count - 1;
    }
    curve->start = {0.0, 0};
    // One unit of parameter per segment: 4 vertices make 3 segments, so the end is t = 3 in
    // segment 2, the last one counted from 0.
    curve->end = {static_cast<double>(total - 1), total - 2};
    // The box covers the part between start and end, so the range must be set before it is
    // computed.
    gk_curve_update_box(curve);
    return curve;
}

template <class Visit> void ForEachVertex(const GkDxfEntity* polyline, Visit visit)
{
    for (GkNode* node = gk_list_first(polyline->entities); node; node = gk_node_next(node))
        visit(static_cast<const GkDxfEntity*>(gk_node_data(node)));
}

GkCurve* BulgePolyline(const GkDxfEntity* polyline)
{
    std::vector<GkVertex> vertices;
    vertices.reserve(static_cast<size_t>(polyline->entities ? polyline->entities->count : 0));
    bool finite = true;
    ForEachVertex(polyline, [&](const GkDxfEntity* vertex) {
        const GkPoint p = Corner(vertex, 10);
        const double bulge = gk_dxf_entity_real(vertex, 42);
        // The walk goes on after an unusable vertex, but a single one is enough to reject the
        // whole polyline.
        finite = finite && IsNumber(p) && IsNumber(bulge);
        vertices.push_back({p.x, p.y, bulge});
    });
    // One vertex makes no curve.
    if (!finite || vertices.size() < 2)
        return nullptr;
    // Closing repeats the first vertex at the end. The last vertex from the file then starts the
    // closing segment, and its own bulge bends it. The repeated vertex starts nothing, hence its
    // bulge of 0.
    if (gk_dxf_entity_int(polyline, 70) & GK_DXF_POLYLINE_CLOSED)
        vertices.push_back({vertices.front().x, vertices.front().y, 0.0});
    return BlockedPolyline(vertices);
}

// The frame control points (vertex flag 16) as a uniform B-spline, closed
// periodically when the polyline is closed.
GkCurve* SplinePolyline(const GkDxfEntity* polyline, int32_t order)
{
    std::vector<GkPoint> frame;
    bool finite = true;
    ForEachVertex(polyline, [&](const GkDxfEntity* vertex) {
        // Vertices without the frame flag are passed over: the curve is rebuilt from its control
        // points, not from points already computed along it.
        if (!(gk_dxf_entity_int(vertex, 70) & GK_DXF_VERTEX_FRAME))
            return;
        const GkPoint p = Corner(vertex, 10);
        finite = finite && IsNumber(p);
        frame.push_back(p);
    });
    const bool closed = gk_dxf_entity_int(polyline, 70) & GK_DXF_POLYLINE_CLOSED;
    const auto n = static_cast<int32_t>(frame.size());
    // Too few frame points for a spline of this order.
    if (!finite || n < (closed ? std::max(2, order - 1) : order))
        return nullptr;
    // Closing takes order - 1 further control points: 5 frame points make 8 for a cubic.
    const int32_t count = closed ? n + order - 1 : n;
    GkCurve* curve = gk_spline_new_knotted(count, order, GK_KNOTS_UNIFORM_CLAMPED);
    if (!curve)
        return nullptr;
    auto* data = static_cast<GkSplineData*>(curve->data);
    for (int32_t i = 0; i < count; ++i) {
        // On a closed spline i runs past the frame, and holding the index at the last point keeps
        // the read in range. With weight 1 the homogeneous and the plain coordinates are the same.
        const GkPoint& p = frame[static_cast<size_t>(std::min(i, n - 1))];
        data->ctrl[i] = {p.x, p.y, 1.0};
    }
    if (closed && !gk_spline_close_periodic(data)) {
        gk_curve_free(curve);
        return nullptr;
    }
    // The range comes from the finished spline data and the box from the range, so these calls
    // must follow the closing in this order.
    gk_spline_set_range(data, &curve->start, &curve->end);
    gk_curve_update_box(curve);
    return curve;
}

GkCurve* Polyline(const GkDxfEntity* polyline)
{
    if (!polyline->entities)
        return nullptr;
    switch (gk_dxf_entity_int(polyline, 75)) {
    case GK_DXF_SMOOTH_NONE:
        return BulgePolyline(polyline);
    case GK_DXF_SMOOTH_QUADRATIC:
        return SplinePolyline(polyline, 3);
    case GK_DXF_SMOOTH_CUBIC:
        return SplinePolyline(polyline, 4);
    // Any other smoothing kind yields no curve, and gk_dxf_read_curve then moves on to the next
    // entity.
    default:
        return nullptr;
    }
}

// Only x and y are used, so each entity is flattened onto the plane. Coordinates and radii are
// tested before a constructor sees them. Null means the entity makes no curve.
GkCurve* ToCurve(const GkDxfEntity* entity)
{
    switch (entity->type) {
    case GK_DXF_LINE: {
        const GkPoint p0 = Corner(entity, 10);
        const GkPoint p1 = Corner(entity, 11);
        return IsNumber(p0) && IsNumber(p1) ? gk_line_new(&p0, &p1) : nullptr;
    }
    case GK_DXF_CIRCLE: {
        const GkPoint centre = Corner(entity, 10);
        const double radius = gk_dxf_entity_real(entity, 40);
        return IsNumber(centre) && IsNumber(radius) ? gk_circle_new(&centre, radius) : nullptr;
    }
    case GK_DXF_ARC:
        return Arc(entity);
    case GK_DXF_TRACE:
        return PolylineThrough(
            {Corner(entity, 10), Corner(entity, 11), Corner(entity, 12), Corner(entity, 13)});
    case GK_DXF_SOLID:
        return Solid(entity);
    case GK_DXF_3DFACE:
        return Face(entity);
    case GK_DXF_POLYLINE:
        return Polyline(entity);
    default:
        return nullptr;
    }
}

void FreeCurve(GkCurve* curve)
{
    gk_curve_free(curve);
}

} // namespace

GkCurve* gk_dxf_entity_to_curve(const GkDxfEntity* entity)
{
    if (!entity)
        return nullptr;
    // Collecting vertices may run out of memory. The vectors are complete before their curve is
    // allocated, so a throw while they grow loses no curve.
    try {
        return ToCurve(entity);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GkCurve* gk_dxf_read_curve(GkDxfFile* file, const GkDxfFilter* filter)
{
    // Used when the caller gives no filter, to drop entities without a curve form while reading. A
    // caller's filter may let such entities through; the loop below then passes over them.
    const GkDxfFilter curveTypes{GK_DXF_CURVE_TYPES, {}, GK_DXF_ANY_COLOR};
    for (;;) {
        GkDxfEntity* entity = gk_dxf_read_entity(file, filter ? filter : &curveTypes);
        // Null from the reader ends the search, so null from this function means no further curve,
        // not one entity that failed to convert.
        if (!entity)
            return nullptr;
        GkCurve* curve = gk_dxf_entity_to_curve(entity);
        gk_dxf_entity_free(entity);
        if (curve)
            return curve;
    }
}

GkList* gk_dxf_read_curve_list(GkDxfFile* file, const GkDxfFilter* filter, GkList* list)
{
    GkList* out = list ? list : gk_list_new();
    if (!out)
        return nullptr;
    // The end of the entities and a failed read both end the loop; the curves gathered so far are
    // returned, possibly as an empty list.
    while (GkCurve* curve = gk_dxf_read_curve(file, filter)) {
        if (!gk_list_append(out, curve)) {
            // The curve never reached the list, so it is freed on its own. A list made here goes
            // with its curves; a caller's list stays the caller's, with what was already appended.
            gk_curve_free(curve);
            if (!list)
                gk_list_free_with(out, FreeCurve);
            return nullptr;
        }
    }
    return out;
}

GkList* gk_dxf_read_file_curves(const char* path, const char* block_name, const GkDxfFilter* filter,
                                GkList* list)
{
    GkDxfFile* file = gk_dxf_open(path, GK_DXF_READ);
    if (!file)
        return nullptr;
    GkList* out = nullptr;
    // When the seek fails the result is null and the caller's list is untouched. The file is
    // closed on either path.
    if (gk_dxf_seek(file, block_name, GK_DXF_SEEK_ENTITIES))
        out = gk_dxf_read_curve_list(file, filter, list);
    gk_dxf_close(file);
    return out;
}
