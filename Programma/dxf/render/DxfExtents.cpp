// The bounding boxes the painting culls with.

#include "dxf/render/DxfRender.h"
#include "dxf/store/DxfArcSpan.h"

#include "drawing/element/InsertPayload.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Ends very deep nesting even when no block repeats, which keeps the recursion within the stack.
constexpr size_t kMaxBlockDepth = 64;

struct Box {
    bool empty = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    void Add(double x, double y)
    {
        // The first point sets all four sides; otherwise the initial zeros would pull the origin
        // into each box.
        if (empty) {
            minX = maxX = x;
            minY = maxY = y;
            empty = false;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }

    // The box of the counter-clockwise arc from start to start + sweep.
    void AddArc(double cx, double cy, double r, double start, double sweep)
    {
        Add(cx + r * std::cos(start), cy + r * std::sin(start));
        Add(cx + r * std::cos(start + sweep), cy + r * std::sin(start + sweep));
        // An arc reaches farthest at its ends or where it crosses an axis direction. The start is
        // brought between -2 pi and 2 pi, so with a sweep of up to a full turn the crossings lie
        // between -2 pi and 4 pi, which k from -4 to 8 covers. An arc from 45 to 135 degrees gets
        // its top from k = 1.
        const double from = std::fmod(start, 2 * kPi);
        for (int k = -4; k <= 8; ++k) {
            const double axis = k * kPi / 2;
            if (axis > from && axis < from + sweep)
                Add(cx + r * std::cos(axis), cy + r * std::sin(axis));
        }
    }
};

// The blocks being walked and the entities inside blocks looked at.
struct Walk {
    // Ids of the blocks now open, outermost first. The path belongs to one entity's walk, while
    // the work is a reference and may be shared by many.
    std::vector<uint32_t> path;
    DxfBlockWork& work;
};

// Declared ahead because Extents and InsertExtents call each other for nested blocks.
bool Extents(const DxfStore& store, const DxfEntityView& entity, Box& box, Walk& walk);

bool InsertExtents(const DxfStore& store, const DxfInsertData& d, Box& box, Walk& walk)
{
    const int index = d.blockId == DXF_BLOCK_NOT_FOUND ? dxf_block_index_by_name(store, d.blockName)
                                                       : dxf_block_index_by_id(store, d.blockId);
    if (index < 0)
        return false;
    const DxfBlock& block = store.blocks[size_t(index)];
    std::vector<uint32_t>& path = walk.path;
    // A block that is already open would contain itself and recurse without end.
    if (path.size() >= kMaxBlockDepth || std::find(path.begin(), path.end(), block.entry.id) != path.end())
        return false;
    path.push_back(block.entry.id);
    Box inner;
    for (size_t i = 0; i < block.stream.Count(); ++i) {
        const DxfEntityView entity = block.stream.At(i);
        // Each entity looked at is charged before it is measured, so many small nested inserts
        // cannot multiply without limit.
        if (!walk.work.Take(entity))
            break;
        Extents(store, entity, inner, walk);
    }
    // Popped before the returns below, so the path again matches the caller's level. The same
    // block may then be walked again by a sibling insert.
    path.pop_back();
    // A box cut short (here or in a block inside) would cull what it
    // missed: rather none.
    if (inner.empty || walk.work.Spent())
        return false;
    // Corners are moved by the base point, scaled, turned and then moved to the insertion. With
    // base (1, 1), scale 2, no rotation and insertion (10, 10), the corner (3, 1) lands on (14,
    // 10).
    const double bx = block.entry.base.x, by = block.entry.base.y;
    double xs[4] = {(inner.minX - bx) * d.scaleX, (inner.maxX - bx) * d.scaleX, (inner.maxX - bx) * d.scaleX,
                    (inner.minX - bx) * d.scaleX};
    double ys[4] = {(inner.minY - by) * d.scaleY, (inner.minY - by) * d.scaleY, (inner.maxY - by) * d.scaleY,
                    (inner.maxY - by) * d.scaleY};
    if (std::fabs(d.rotation) > 1.0) {
        const double r = d.rotation * kPi / 180.0, cr = std::cos(r), sr = std::sin(r);
        for (int i = 0; i < 4; ++i) {
            const double x = xs[i] * cr - ys[i] * sr, y = xs[i] * sr + ys[i] * cr;
            xs[i] = x;
            ys[i] = y;
        }
    }
    // All four corners are added, since a rotation or a negative scale can make any of them the
    // outermost.
    for (int i = 0; i < 4; ++i)
        box.Add(xs[i] + d.insertion.x, ys[i] + d.insertion.y);
    return true;
}

bool Extents(const DxfStore& store, const DxfEntityView& entity, Box& box, Walk& walk)
{
    switch (entity.header->type) {
    case DXF_LINE: {
        const auto& d = entity.As<DxfLineData>();
        box.Add(d.start.x, d.start.y);
        box.Add(d.end.x, d.end.y);
        return true;
    }
    case DXF_CIRCLE: {
        const auto& d = entity.As<DxfCircleData>();
        box.Add(d.centre.x - d.radius, d.centre.y - d.radius);
        box.Add(d.centre.x + d.radius, d.centre.y + d.radius);
        return true;
    }
    case DXF_ARC: {
        const auto& d = entity.As<DxfArcData>();
        box.AddArc(d.centre.x, d.centre.y, d.radius, d.startAngle * kPi / 180.0,
                   dxf_arc_span(d.startAngle, d.endAngle) * kPi / 180.0);
        return true;
    }
    case DXF_SOLID:
        for (const DxfPoint3& c : entity.As<DxfSolidData>().corners)
            box.Add(c.x, c.y);
        return true;
    case DXF_SPLINE: {
        const auto& d = entity.As<DxfSplineData>();
        // Control points are preferred where there are any: with positive weights a B-spline stays
        // within their hull, so their box encloses the curve.
        const auto& points = d.controlPoints.empty() ? d.fitPoints : d.controlPoints;
        for (const DxfPoint3& p : points)
            box.Add(p.x, p.y);
        return !points.empty();
    }
    case DXF_LEADER: {
        const auto& d = entity.As<DxfLeaderData>();
        for (const DxfVertex& v : d.vertices)
            box.Add(v.x, v.y);
        return !d.vertices.empty();
    }
    case DXF_POLYLINE: {
        const auto& d = entity.As<DxfPolylineData>();
        const size_t n = d.vertices.size();
        if (n == 0)
            return false;
        // Reads the vertices in file order. A bulge belongs to the segment that leaves its vertex,
        // so reading them reversed would attach it to the wrong one.
        auto at = [&](size_t k) -> const DxfVertex& { return d.vertices[DxfFileIndex(k, n, d.reversed)]; };
        box.Add(at(0).x, at(0).y);
        for (size_t k = d.flags == 64 ? 4 : 1; k < n; ++k) {
            const DxfVertex& p = at(k - 1);
            const DxfVertex& q = at(k);
            box.Add(q.x, q.y);
            // Bulges below 0.0001 count as straight, which also keeps the sine below from being
            // zero.
            if (std::trunc(p.bulge * 10000.0) == 0.0)
                continue;
            // The bulge is the tangent of a quarter of the angle. From (0, 0) to (2, 0) with bulge
            // 1, theta is pi, the radius 1 and the centre (1, 0); the arc then runs from pi
            // through the bottom, and the box reaches down to y = -1.
            const double theta = 4.0 * std::atan(p.bulge);
            const double chord = std::hypot(q.x - p.x, q.y - p.y);
            const double radius = (chord / 2.0) / std::sin(theta / 2.0);
            if (!std::isfinite(radius))
                continue;
            const double phi = std::atan2(q.y - p.y, q.x - p.x) + (kPi - theta) / 2.0;
            const double cx = p.x + radius * std::cos(phi), cy = p.y + radius * std::sin(phi);
            const double a0 = std::atan2(p.y - cy, p.x - cx), a1 = std::atan2(q.y - cy, q.x - cx);
            double sweep = theta > 0 ? a1 - a0 : a0 - a1;
            if (sweep < 0)
                sweep += 2 * kPi;
            // AddArc goes counter-clockwise only, so a clockwise segment is given from its end
            // point. Its radius came out negative, hence the absolute value.
            box.AddArc(cx, cy, std::fabs(radius), theta > 0 ? a0 : a1, sweep);
        }
        return true;
    }
    case DXF_INSERT:
        return InsertExtents(store, entity.As<DxfInsertData>(), box, walk);
    default:
        // Points, ellipses, texts, dimensions: no box, never culled.
        return false;
    }
}

} // namespace

size_t dxf_block_entity_work(const DxfEntityView& entity)
{
    size_t size = 0;
    switch (entity.header->type) {
    case DXF_POLYLINE:
        size = entity.As<DxfPolylineData>().vertices.size();
        break;
    case DXF_SPLINE: {
        // Each span is painted as chords of its own.
        const auto& d = entity.As<DxfSplineData>();
        // Multiplied by 4 to cancel the division at the end, so each point costs a full unit: 10
        // control points make 11.
        size = 4 * (d.controlPoints.size() + d.fitPoints.size());
        break;
    }
    case DXF_LEADER:
        size = entity.As<DxfLeaderData>().vertices.size();
        break;
    case DXF_TEXT:
    case DXF_MTEXT:
        size = entity.As<DxfTextData>().text.size();
        break;
    default:
        break;
    }
    // Each entity costs at least 1, so even empty ones use up the allowance. A polyline of 400
    // vertices costs 101.
    return 1 + size / 4;
}

DxfBlockWork::DxfBlockWork(const DxfStore& store)
{
    const auto work = [](const DxfEntityStream& stream) {
        size_t sum = 0;
        for (size_t i = 0; i < stream.Count(); ++i)
            sum += dxf_block_entity_work(stream.At(i));
        return sum;
    };
    size_t own = work(store.entities);
    std::vector<size_t> flat;
    flat.reserve(store.blocks.size());
    for (const DxfBlock& block : store.blocks) {
        // Kept in the order of store.blocks, so that a block's index also finds its work here.
        flat.push_back(work(block.stream));
        own += flat.back();
    }
    // One level of the drawing's own inserts is its content, not nesting.
    size_t flatInserts = 0;
    // Stops adding once the cap is reached, so a drawing with very many inserts is not summed to
    // the end. The last block added may carry the sum past the cap.
    for (size_t i = 0; i < store.entities.Count() && flatInserts < kMostFlatInsertWork; ++i) {
        const DxfEntityView entity = store.entities.At(i);
        if (!entity.header || entity.header->type != DXF_INSERT)
            continue;
        const DxfInsertData& d = entity.As<DxfInsertData>();
        const int index = d.blockId == DXF_BLOCK_NOT_FOUND ? dxf_block_index_by_name(store, d.blockName)
                                                           : dxf_block_index_by_id(store, d.blockId);
        if (index >= 0)
            flatInserts += flat[size_t(index)];
    }
    limit = BlockWorkAllowed(own, flatInserts);
}

bool dxf_entity_extents(const DxfStore& store, const DxfEntityView& entity, DxfExtents& out,
                        DxfBlockWork* work)
{
    Box box;
    std::optional<DxfBlockWork> own;
    // Without a caller's allowance one is made for this call, which goes through the whole
    // drawing. Passing one in avoids that for each entity and makes the calls share a single
    // limit.
    if (!work)
        work = &own.emplace(store);
    Walk walk{{}, *work};
    // On false the output is left as it was, so callers have to check the result before using it.
    if (!entity.header || !Extents(store, entity, box, walk) || box.empty)
        return false;
    out.left = box.minX;
    out.right = box.maxX;
    out.bottom = box.minY;
    out.top = box.maxY;
    return true;
}
