// Painting the entities: colours and pens, line types, curves as chords,
// polylines with bulges, splines, leaders and the blocks of INSERTs and
// DIMENSIONs.

#include "dxf/render/DxfPaintContext.h"
#include "dxf/store/DxfArcSpan.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Blocks inside blocks deeper than this draw nothing.
constexpr size_t kMaxBlockDepth = 64;
// Pattern elements drawn on one segment at the most; the rest is solid.
constexpr int kMaxDashesPerSegment = 100000;

int Truncated(double v)
{
    // The negated test also catches NaN, which fails every comparison; converting NaN or an
    // out-of-range double to int is undefined.
    if (!(v > -1e9))
        return -1000000000;
    if (v > 1e9)
        return 1000000000;
    return int(v);
}

// Draws one entity; DrawEntity makes a new one for each and fills in the placement and line type
// before any drawing. Shapes become a MoveTo followed by calls of To, and the walker's state sits
// in the context, so a pattern runs on across the joints between chords.
struct Painter {
    explicit Painter(DxfPaintContext& context) : c(context) {}

    DxfPaintContext& c;
    const DxfLineTypeEntry* lineType = nullptr;
    double lineTypeScale = 1.0;
    DxfPlacement placement;

    QPoint Map(double x, double y) const
    {
        double px, py;
        dxf_place(placement, x, y, px, py);
        return c.Device(px, py);
    }

    // The scaled pattern length; 0 draws solid.
    double Pattern() const { return lineType ? std::fabs(lineType->patternLength * lineTypeScale) : 0.0; }

    void MoveTo(double x, double y)
    {
        c.lastX = x;
        c.lastY = y;
        c.walked = 0.0;
        c.current = Map(x, y);
        // A pattern shorter than 5 device units is drawn solid, since its dashes could hardly be
        // told apart and would cost many calls.
        c.patternActive = lineType && lineType->elementCount > 0 && c.DeviceLength(Pattern()) >= 5.0;
    }

    void LineTo(double x, double y)
    {
        const QPoint to = Map(x, y);
        c.painter.drawLine(c.current, to);
        c.current = to;
    }

    void Jump(double x, double y)
    {
        c.current = Map(x, y);
        // With a pen of width 0 the end of a gap gets a point of its own, where the next element
        // starts.
        if (c.penWidth == 0)
            c.painter.drawPoint(c.current);
    }

    // Draws (move false) or moves to a world point in the line type.
    void To(double x, double y, bool move)
    {
        if (move) {
            MoveTo(x, y);
            return;
        }
        // LineTo moves just the device position, so the last world point has to be kept up to date
        // here.
        if (!c.patternActive) {
            LineTo(x, y);
            c.lastX = x;
            c.lastY = y;
            return;
        }
        const double dx = x - c.lastX, dy = y - c.lastY;
        const double length = std::hypot(dx, dy);
        // The last point stays where it was, so very short steps add up until one is long enough
        // to draw, and the division by length below never sees zero.
        if (length < 0.001)
            return;
        const double pattern = Pattern();
        // The stored count is held to the size of the element array before it is used as a modulus
        // for indexing.
        const int count = std::clamp<int>(lineType->elementCount, 1, int(DXF_MAX_LTYPE_ELEMENTS));
        // Find the element at the distance walked.
        double at = std::fmod(c.walked, pattern);
        int element = 0;
        double elementEnd = std::fabs(lineType->elements[0] * lineTypeScale);
        int guard = 0;
        // With elements 0.5 and -0.25 and 0.6 walked, the first ends at 0.5, so the walk is in the
        // gap, which ends at 0.75. The guard ends the search when the elements add up to less than
        // the pattern length.
        while (elementEnd <= at && guard++ < count) {
            element = (element + 1) % count;
            elementEnd += std::fabs(lineType->elements[size_t(element)] * lineTypeScale);
        }
        // Along the segment: the element ends that fall before its end.
        double done = 0.0;
        int dashes = 0;
        // Continuing that example with a segment of 0.4: the gap ends after 0.15, so the pen jumps
        // there, and the next dash, 0.5 long, reaches past the end of the segment and is left to
        // the code after the loop. at and elementEnd keep growing past the pattern length, as only
        // their difference counts.
        while (elementEnd - at < length - done && dashes++ < kMaxDashesPerSegment) {
            done += elementEnd - at;
            at = elementEnd;
            const double t = done / length;
            const double px = c.lastX + dx * t, py = c.lastY + dy * t;
            if (lineType->elements[size_t(element)] >= 0.0)
                LineTo(px, py);
            else
                Jump(px, py);
            element = (element + 1) % count;
            elementEnd += std::fabs(lineType->elements[size_t(element)] * lineTypeScale);
            if (elementEnd - at <= 0.0 && element == 0)
                break; // a pattern of zero length
        }
        // The element under way is cut at the segment's end; walked remembers how far into the
        // pattern that is, so the next segment resumes inside the same element.
        if (dashes >= kMaxDashesPerSegment || lineType->elements[size_t(element)] >= 0.0)
            LineTo(x, y);
        else
            Jump(x, y);
        c.walked = std::fmod(c.walked + length, pattern);
        c.lastX = x;
        c.lastY = y;
    }

    // The number of chords for a full turn of the given world length: one for every 5 device
    // units, from 8 to 100. A circumference of 200 device units gives 40. A length that is not
    // finite gives 100, because clamp cannot order NaN.
    int Chords(double length) const
    {
        const double device = c.DeviceLength(length * std::fabs(placement.scaleX));
        const double n = std::ceil(0.2 * device);
        return int(std::clamp(std::isfinite(n) ? n : 100.0, 8.0, 100.0));
    }

    // Angles are in radians and the arc runs counterclockwise from a0 to a1. With move false its
    // first point is joined to the path so far.
    void Arc(double cx, double cy, double r, double a0, double a1, bool move)
    {
        double sweep = a1 - a0;
        if (!std::isfinite(sweep))
            return;
        // An end before the start wraps past zero: from 350 to 10 degrees the sweep is -340, which
        // becomes 20.
        if (sweep < 0.0)
            sweep = std::fmod(sweep, kTwoPi) + kTwoPi;
        sweep = std::min(sweep, kTwoPi);
        // Reduced so that adding a step changes the angle. Near 5e16 neighbouring doubles are 8
        // apart, so the sum would round back to the same value and the loop would not end.
        a0 = std::fmod(a0, kTwoPi);
        a1 = a0 + sweep;
        const double step = kTwoPi / Chords(kTwoPi * r);
        To(cx + r * std::cos(a0), cy + r * std::sin(a0), move);
        for (double a = a0 + step; a < a1; a += step)
            To(cx + r * std::cos(a), cy + r * std::sin(a), false);
        // The end is drawn on its own, as the steps rarely land on it exactly.
        To(cx + r * std::cos(a1), cy + r * std::sin(a1), false);
    }

    // An arc of the box's ellipse from one point to another; the first
    // point continues the path.
    void ArcBox(double cx, double cy, double rx, double ry, double sx, double sy, double ex, double ey,
                bool ccw)
    {
        double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
        const double step = kTwoPi / Chords(std::numbers::pi * (rx + ry));
        // The given end points are used as they are instead of being computed from the centre, so
        // rounding leaves no crack between this arc and its neighbours.
        To(sx, sy, false);
        if (ccw) {
            // atan2 gives angles from -pi to pi, so the end may have to go one turn further: from
            // 170 to -170 degrees counterclockwise, the end becomes 190 and the arc spans 20.
            while (a1 < a0)
                a1 += kTwoPi;
            for (double a = a0 + step; a < a1; a += step)
                To(cx + rx * std::cos(a), cy + ry * std::sin(a), false);
        } else {
            while (a0 < a1)
                a0 += kTwoPi;
            for (double a = a0 - step; a > a1; a -= step)
                To(cx + rx * std::cos(a), cy + ry * std::sin(a), false);
        }
        To(ex, ey, false);
    }

    // The parameters are not angles on the drawing: a point is taken on an unrotated ellipse as
    // (major cos t, minor sin t), then turned by the direction of the major axis and moved to the
    // centre.
    void EllipseArc(const DxfEllipseData& d)
    {
        const double major = std::hypot(d.majorAxis.x, d.majorAxis.y);
        const double minor = major * d.ratio;
        const double rotation = std::atan2(d.majorAxis.y, d.majorAxis.x);
        const double cr = std::cos(rotation), sr = std::sin(rotation);
        auto point = [&](double t, bool move) {
            const double x = major * std::cos(t), y = minor * std::sin(t);
            To(d.centre.x + x * cr - y * sr, d.centre.y + x * sr + y * cr, move);
        };
        double t0 = std::fmod(d.startParameter, kTwoPi), t1 = std::fmod(d.endParameter, kTwoPi);
        // Equal parameters mean the whole ellipse: a range from 0 to a full turn reduces to 0 and
        // 0, and the end then becomes a full turn again.
        if (t1 <= t0)
            t1 += kTwoPi;
        const double step = kTwoPi / Chords(std::numbers::pi * (major + std::fabs(minor)));
        point(t0, true);
        for (double t = t0 + step; t < t1; t += step)
            point(t, false);
        point(t1, false);
    }

    void Polyline(const DxfPolylineData& d)
    {
        const size_t n = d.vertices.size();
        if (n == 0)
            return;
        // Vertices are read through DxfFileIndex alone, so the start, the neighbours k - 1 and k
        // and the closing segment agree on one order when the list is reversed.
        auto at = [&](size_t k) -> const DxfVertex& { return d.vertices[DxfFileIndex(k, n, d.reversed)]; };
        MoveTo(at(0).x, at(0).y);
        const size_t from = d.flags == 64 ? 4 : 1;
        for (size_t k = from; k < n; ++k) {
            const DxfVertex& p = at(k - 1);
            const DxfVertex& q = at(k);
            // A bulge below 0.0001 in size counts as straight; its sine would be close to zero and
            // the radius enormous.
            if (std::trunc(p.bulge * 10000.0) == 0.0) {
                To(q.x, q.y, false);
                continue;
            }
            // A bulge is the tangent of a quarter of the arc's angle. From (0, 0) to (2, 0) with
            // bulge 1, theta is pi, the radius 1 and phi 0, so the centre is (1, 0) and the half
            // circle passes through (1, -1). A negative bulge makes both theta and the radius
            // negative, which puts the centre on the other side.
            const double theta = 4.0 * std::atan(p.bulge);
            const double chord = std::hypot(q.x - p.x, q.y - p.y);
            const double radius = (chord / 2.0) / std::sin(theta / 2.0);
            const double phi = std::atan2(q.y - p.y, q.x - p.x) + (std::numbers::pi - theta) / 2.0;
            const double cx = p.x + radius * std::cos(phi), cy = p.y + radius * std::sin(phi);
            const double r = std::fabs(radius);
            // Coincident vertices have no direction and no usable radius, so they are joined by a
            // plain step.
            if (!std::isfinite(r) || chord < 1e-12) {
                To(q.x, q.y, false);
                continue;
            }
            ArcBox(cx, cy, r, r, p.x, p.y, q.x, q.y, p.bulge > 0.0);
        }
        // Bit 1 marks a closed polyline, which returns to its first vertex.
        if (d.flags & 1)
            To(at(0).x, at(0).y, false);
    }

    void Spline(const DxfSplineData& d);
    void Leader(const DxfLeaderData& d, const QColor& colour);
};

// The interpolating spline through the points: tangents from a tridiagonal
// system solved by ten Jacobi iterations, ten points a span.
void Painter::Spline(const DxfSplineData& d)
{
    // Fit points are preferred, as the curve passes through them; control points stand in when
    // there are none.
    const auto& source = d.fitPoints.empty() ? d.controlPoints : d.fitPoints;
    const size_t count = source.size();
    if (count < 2)
        return;
    std::vector<DxfPoint3> pts;
    for (size_t k = 0; k < count; ++k)
        pts.push_back(source[DxfFileIndex(k, count, d.reversed)]);
    const bool closed = d.flags & 1;
    const bool front = closed || std::fabs(d.startTangent.x) > 1e-6;
    const bool back = closed || std::fabs(d.endTangent.x) > 1e-6;
    // Copies, not references: the insertions below may move the vector's elements and shift their
    // positions.
    const DxfPoint3 first = pts.front(), second = pts[1], last = pts.back(), beforeLast = pts[count - 2];
    // A helper point before the first one steers the curve's start: one chord back against the
    // start tangent, or, on a closed spline, the neighbour from the other end. Its span is cut off
    // again before drawing. The end is treated alike.
    if (front) {
        const double chord = std::hypot(second.x - first.x, second.y - first.y);
        pts.insert(pts.begin(), closed ? beforeLast
                                       : DxfPoint3{first.x - chord * d.startTangent.x,
                                                   first.y - chord * d.startTangent.y, 0.0});
    }
    if (back) {
        const double chord = std::hypot(last.x - beforeLast.x, last.y - beforeLast.y);
        pts.push_back(closed
                          ? second
                          : DxfPoint3{last.x + chord * d.endTangent.x, last.y + chord * d.endTangent.y, 0.0});
    }
    const size_t n = pts.size();
    std::vector<double> dx(n - 1), dy(n - 1), r(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        dx[i] = pts[i + 1].x - pts[i].x;
        dy[i] = pts[i + 1].y - pts[i].y;
    }
    // r is the length of a span over that of the next. It turns a tangent scaled to the next span
    // into this span's scale; the last span, or one followed by coincident points, takes 1.
    for (size_t i = 0; i + 1 < n; ++i) {
        const double next = i + 2 < n ? std::hypot(dx[i + 1], dy[i + 1]) : 0.0;
        r[i] = i + 2 < n && next > 1e-12 ? std::hypot(dx[i], dy[i]) / next : 1.0;
    }
    // Rows: sub T(i-1) + diag T(i) + super T(i+1) = rhs.
    std::vector<double> sub(n, 0.0), diag(n, 2.0), super(n, 0.0), rx(n), ry(n);
    super[0] = r[0];
    rx[0] = 3 * dx[0];
    ry[0] = 3 * dy[0];
    // Each inner row makes the second derivative equal on both sides of a point. With even spacing
    // q and r are 1, and the row reads T(i-1) + 4 T(i) + T(i+1) = 3 (d(i-1) + d(i)). The first and
    // last rows set the second derivative at the ends to zero.
    for (size_t i = 1; i + 1 < n; ++i) {
        const double q = r[i - 1];
        sub[i] = 1.0;
        diag[i] = 2 * q * (q + 1);
        super[i] = q * q * r[i];
        rx[i] = 3 * (q * q * dx[i] + dx[i - 1]);
        ry[i] = 3 * (q * q * dy[i] + dy[i - 1]);
    }
    sub[n - 1] = 1.0;
    rx[n - 1] = 3 * dx[n - 2];
    ry[n - 1] = 3 * dy[n - 2];
    std::vector<double> tx(n), ty(n), nx(n), ny(n);
    for (size_t i = 0; i < n; ++i) {
        // The diagonal is zero when the previous span has no length; dividing by 1 keeps the
        // tangents finite.
        const double dg = std::fabs(diag[i]) > 1e-12 ? diag[i] : 1.0;
        tx[i] = rx[i] / dg;
        ty[i] = ry[i] / dg;
    }
    // A round reads the tangents of the round before and writes to nx and ny, so the two sets are
    // swapped after it and not overwritten in place.
    for (int iteration = 0; iteration < 10; ++iteration) {
        for (size_t i = 0; i < n; ++i) {
            double ax = rx[i], ay = ry[i];
            if (i > 0)
                ax -= sub[i] * tx[i - 1], ay -= sub[i] * ty[i - 1];
            if (i + 1 < n)
                ax -= super[i] * tx[i + 1], ay -= super[i] * ty[i + 1];
            const double dg = std::fabs(diag[i]) > 1e-12 ? diag[i] : 1.0;
            nx[i] = ax / dg;
            ny[i] = ay / dg;
        }
        tx.swap(nx);
        ty.swap(ny);
    }
    std::vector<std::pair<double, double>> out;
    out.emplace_back(pts[0].x, pts[0].y);
    for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 1; k <= 10; ++k) {
            const double t = k / 10.0;
            // The Hermite weights of the chord and of the two tangents. At t = 0.5 they are 0.5,
            // 0.125 and -0.125 r; at t = 1 they are 1, 0 and 0, so the span ends on its point.
            const double h = 3 * t * t - 2 * t * t * t, a = t * (1 - t) * (1 - t), b = t * t * (t - 1) * r[i];
            const double x = pts[i].x + h * dx[i] + a * tx[i] + b * tx[i + 1];
            const double y = pts[i].y + h * dy[i] + a * ty[i] + b * ty[i + 1];
            if (std::fabs(x - out.back().first) > 1e-8 || std::fabs(y - out.back().second) > 1e-8)
                out.emplace_back(x, y);
        }
    // Four points with a helper at each end make five spans and 51 points. Dropping ten at either
    // side leaves 10 to 40, which start and end on the real points.
    size_t begin = front ? std::min<size_t>(10, out.size()) : 0;
    size_t end = back && out.size() > 10 ? out.size() - 10 : out.size();
    if (begin >= end)
        return;
    MoveTo(out[begin].first, out[begin].second);
    for (size_t i = begin + 1; i < end; ++i)
        To(out[i].first, out[i].second, false);
}

void Painter::Leader(const DxfLeaderData& d, const QColor& colour)
{
    const size_t n = d.vertices.size();
    if (n == 0)
        return;
    auto at = [&](size_t k) -> const DxfVertex& { return d.vertices[DxfFileIndex(k, n, d.reversed)]; };
    MoveTo(at(0).x, at(0).y);
    // LineTo, not To: a leader is drawn solid whatever its line type.
    for (size_t k = 1; k < n; ++k)
        LineTo(at(k).x, at(k).y);
    double size = c.store.dimasz;
    if (d.arrowSize > 1e-6)
        size = d.arrowSize;
    // The arrow needs a second vertex for its direction. The negated test refuses a NaN size as
    // well as a tiny one.
    if (n < 2 || !(size >= 1e-6))
        return;
    // The arrowhead is a filled triangle with its tip on the first vertex and two sides of the
    // given size, 10 degrees either side of the first segment.
    const DxfVertex& tip = at(0);
    const double alpha = std::atan2(at(1).y - tip.y, at(1).x - tip.x);
    const double spread = 10.0 * std::numbers::pi / 180.0;
    const QPoint triangle[3] = {
        Map(tip.x, tip.y),
        Map(tip.x + size * std::cos(alpha - spread), tip.y + size * std::sin(alpha - spread)),
        Map(tip.x + size * std::cos(alpha + spread), tip.y + size * std::sin(alpha + spread)),
    };
    c.painter.setBrush(colour);
    c.painter.drawPolygon(triangle, 3);
    // Painting elsewhere counts on there being no brush, so it is taken away again after a filled
    // shape.
    c.painter.setBrush(Qt::NoBrush);
}

void DrawEntity(DxfPaintContext& c, const DxfEntityView& entity, const DxfPlacement& placement, bool nested,
                int byBlock);

// The entities of a block at the placement of an INSERT or a DIMENSION.
void DrawBlock(DxfPaintContext& c, const DxfBlock& block, const DxfPlacement& placement, int byBlock)
{
    // The path holds the blocks now open, not those already painted, so a block may be inserted
    // many times but not inside itself.
    if (c.blockPath.size() >= kMaxBlockDepth ||
        std::find(c.blockPath.begin(), c.blockPath.end(), block.entry.id) != c.blockPath.end())
        return;
    c.blockPath.push_back(block.entry.id);
    for (size_t i = 0; i < block.stream.Count(); ++i) {
        const DxfEntityView entity = block.stream.At(i);
        // The count is shared by the whole paint and does not go down, so once it is past the
        // limit, later blocks stop at their first entity too. Leaving by break still reaches the
        // pop_back, which must match the push.
        if (!c.blockWork.Take(entity))
            break;
        DrawEntity(c, entity, placement, true, byBlock);
    }
    c.blockPath.pop_back();
}

// Looks the block up by id, or by name when the id was not resolved; null when there is none. The
// pointer goes into the store's own list of blocks.
const DxfBlock* FindBlock(const DxfStore& store, uint32_t id, const std::string& name)
{
    const int index =
        id == DXF_BLOCK_NOT_FOUND ? dxf_block_index_by_name(store, name) : dxf_block_index_by_id(store, id);
    return index < 0 ? nullptr : &store.blocks[size_t(index)];
}

void DrawInsert(DxfPaintContext& c, const DxfInsertData& d, const DxfPlacement& outer, int colour)
{
    const DxfBlock* block = FindBlock(c.store, d.blockId, d.blockName);
    if (!block)
        return;
    const double r = d.rotation * std::numbers::pi / 180.0;
    // The block's origin is shifted so that its base point lands on the insertion point. With base
    // (1, 0), scale 2, 90 degrees and insertion (10, 10), the origin is (10, 8); the base scales
    // to (2, 0), turns to (0, 2) and arrives at (10, 10).
    const double bx = block->entry.base.x * d.scaleX, by = block->entry.base.y * d.scaleY;
    const double ox = d.insertion.x - (bx * std::cos(r) - by * std::sin(r));
    const double oy = d.insertion.y - (bx * std::sin(r) + by * std::cos(r));
    DxfPlacement inner;
    inner.rotation = outer.rotation + d.rotation;
    inner.scaleX = outer.scaleX * d.scaleX;
    inner.scaleY = outer.scaleY * d.scaleY;
    // The origin is still in the coordinates of the enclosing block, so it goes through the outer
    // placement.
    dxf_place(outer, ox, oy, inner.offsetX, inner.offsetY);
    DrawBlock(c, *block, inner, colour);
}

// Tells whether the entity's box lies wholly to one side of the window. The placement's rotation
// plays no part, which holds because DrawEntity asks just for top-level entities, whose placement
// is the default one.
bool Culled(DxfPaintContext& c, const DxfEntityView& entity, const DxfPlacement& placement)
{
    DxfExtents e;
    // Boxing counts against boxWork, so it does not use up what painting may spend on blocks.
    if (!dxf_entity_extents(c.store, entity, e, &c.boxWork))
        return false;
    const double l = e.left * placement.scaleX + placement.offsetX;
    const double r = e.right * placement.scaleX + placement.offsetX;
    const double b = e.bottom * placement.scaleY + placement.offsetY;
    const double t = e.top * placement.scaleY + placement.offsetY;
    const DxfView& v = c.view;
    // Both edges are tested against a side, so the result does not depend on which of the two is
    // larger.
    return (l < v.windowMinX && r < v.windowMinX) || (l > v.windowMaxX && r > v.windowMaxX) ||
           (b < v.windowMinY && t < v.windowMinY) || (b > v.windowMaxY && t > v.windowMaxY);
}

void DrawEntity(DxfPaintContext& c, const DxfEntityView& entity, const DxfPlacement& placement, bool nested,
                int byBlock)
{
    const DxfEntityHeader& h = *entity.header;
    if (h.erased || h.paperSpace >= 1)
        return;
    // Entities inside a block are not tested one by one; the INSERT holding them was tested at the
    // top level.
    if (!nested && Culled(c, entity, placement))
        return;
    int index = 0;
    if (!dxf_resolve_colour(c, h, byBlock, index))
        return;
    const QColor colour = dxf_paint_colour(c, index);
    // Texts leave before the pen is set, as they choose a pen of their own.
    if (h.type == DXF_TEXT) {
        dxf_draw_text(c, h, entity.As<DxfTextData>(), placement, colour);
        return;
    }
    if (h.type == DXF_MTEXT) {
        dxf_draw_mtext(c, h, entity.As<DxfTextData>(), placement, colour);
        return;
    }
    const DxfLayerEntry* layer = dxf_layer_by_id(c.store, h.layerId);
    int width = 0;
    if (c.view.showLineWeights) {
        // Line weights are stored in hundredths of a millimetre, so 25 is 0.25; -1 takes the
        // layer's. Other negative values end up as width 0 through the clamp, and a constant width
        // of the entity goes before both.
        double millimetres = (h.lineWeight == -1 && layer ? layer->lineWeight : h.lineWeight) / 100.0;
        if (h.constantWidth > 0.0)
            millimetres = h.constantWidth;
        const double divisor = c.view.lineWeightDivisor != 0.0 ? c.view.lineWeightDivisor : 1.0;
        width = std::clamp(Truncated(millimetres * c.view.scale * c.view.zoom / divisor), 0, 1000);
    }
    // Set before drawing, because Jump looks at the pen's width.
    c.SetPen(colour, width);
    Painter p(c);
    p.placement = placement;
    p.lineTypeScale = h.lineTypeScale;
    p.lineType = dxf_ltype_by_id(c.store, h.lineTypeId);
    if (!p.lineType && layer)
        p.lineType = dxf_ltype_by_id(c.store, layer->lineTypeId);
    // A pattern without length is dropped here, so the walker never takes a remainder by zero.
    if (p.lineType && !(std::fabs(p.lineType->patternLength) > 0.0))
        p.lineType = nullptr;
    switch (h.type) {
    case DXF_LINE: {
        const auto& d = entity.As<DxfLineData>();
        p.MoveTo(d.start.x, d.start.y);
        p.To(d.end.x, d.end.y, false);
        break;
    }
    case DXF_POINT: {
        const auto& d = entity.As<DxfPointData>();
        c.painter.drawPoint(p.Map(d.position.x, d.position.y));
        break;
    }
    case DXF_CIRCLE: {
        const auto& d = entity.As<DxfCircleData>();
        p.Arc(d.centre.x, d.centre.y, d.radius, 0.0, kTwoPi, true);
        break;
    }
    case DXF_ARC: {
        const auto& d = entity.As<DxfArcData>();
        const double span = dxf_arc_span(d.startAngle, d.endAngle);
        // An arc without span draws nothing; passed on to Arc, its equal angles would still leave
        // a mark.
        if (span > 0.0)
            p.Arc(d.centre.x, d.centre.y, d.radius, d.startAngle * std::numbers::pi / 180.0,
                  (d.startAngle + span) * std::numbers::pi / 180.0, true);
        break;
    }
    case DXF_ELLIPSE:
        p.EllipseArc(entity.As<DxfEllipseData>());
        break;
    case DXF_SPLINE:
        p.Spline(entity.As<DxfSplineData>());
        break;
    case DXF_SOLID: {
        const auto& d = entity.As<DxfSolidData>();
        // The last two corners change places: a SOLID stores them in zigzag order, and joined as
        // stored they would form a bow tie.
        const QPoint corners[4] = {
            p.Map(d.corners[0].x, d.corners[0].y), p.Map(d.corners[1].x, d.corners[1].y),
            p.Map(d.corners[3].x, d.corners[3].y), p.Map(d.corners[2].x, d.corners[2].y)};
        c.painter.setBrush(colour);
        c.painter.drawPolygon(corners, 4);
        c.painter.setBrush(Qt::NoBrush);
        break;
    }
    case DXF_POLYLINE:
        p.Polyline(entity.As<DxfPolylineData>());
        break;
    case DXF_LEADER:
        p.Leader(entity.As<DxfLeaderData>(), colour);
        break;
    case DXF_INSERT:
        // The INSERT's resolved colour goes along as the BYBLOCK colour of the entities in its
        // block.
        DrawInsert(c, entity.As<DxfInsertData>(), placement, index);
        break;
    case DXF_DIMENSION: {
        const auto& d = entity.As<DxfDimensionData>();
        // No insertion or scale is applied: the block is painted at the placement of the DIMENSION
        // itself.
        if (const DxfBlock* block = FindBlock(c.store, d.blockId, d.blockName))
            DrawBlock(c, *block, placement, index);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Device y grows downwards, so y is taken away from the bottom. With left 0, bottom 600, origin
// (0, 0) and 2 units per world unit, (10, 20) lands on (20, 560).
QPoint DxfPaintContext::Device(double x, double y) const
{
    const double unit = view.scale * view.zoom;
    return QPoint(Truncated(view.left + (x - view.originX) * unit),
                  Truncated(view.bottom - (y - view.originY) * unit));
}

void DxfPaintContext::SetPen(const QColor& colour, int width)
{
    // Skips setting an equal pen. This relies on the painter's pen being changed through here
    // alone during a paint, or put back afterwards.
    if (penSet && colour == penColour && width == penWidth)
        return;
    QPen pen(colour);
    pen.setWidth(width);
    // Flat caps end a wide dash at its element's end; other caps would reach into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    penColour = colour;
    penWidth = width;
    penSet = true;
}

void dxf_place(const DxfPlacement& placement, double x, double y, double& outX, double& outY)
{
    // The same result as below with cosine 1 and sine 0, without the trigonometry for each point.
    if (placement.rotation == 0.0) {
        outX = placement.offsetX + placement.scaleX * x;
        outY = placement.offsetY + placement.scaleY * y;
        return;
    }
    const double r = placement.rotation * std::numbers::pi / 180.0;
    const double cr = std::cos(r), sr = std::sin(r);
    outX = placement.offsetX + placement.scaleX * x * cr - placement.scaleY * y * sr;
    outY = placement.offsetY + placement.scaleX * x * sr + placement.scaleY * y * cr;
}

bool dxf_resolve_colour(const DxfPaintContext& c, const DxfEntityHeader& h, int byBlock, int& index)
{
    int colour = h.colour;
    if (const DxfLayerEntry* layer = dxf_layer_by_id(c.store, h.layerId)) {
        // Bit 1 of the flags is a frozen layer, hidden like one that is off.
        if (!layer->on || (layer->flags & 1))
            return false;
        // The block's colour goes before the layer's. At the top level byBlock is -1, so colour 0
        // falls through to the layer there.
        if (colour == 0 && byBlock >= 0)
            colour = byBlock;
        else if (colour == 0 || colour == 256)
            colour = layer->colour;
        else if (layer->colour < 0)
            return false;
    } else if (colour == 0 && byBlock >= 0) {
        colour = byBlock;
    } else if (colour > 255) {
        // Without a layer, 256 (BYLAYER) has nothing to refer to and becomes entry 0.
        colour = 0;
    }
    index = std::clamp(std::abs(colour), 0, 255);
    return true;
}

QColor dxf_paint_colour(const DxfPaintContext& c, int index)
{
    const bool black = c.view.blackBackground;
    if (c.view.monochrome)
        return black ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor colour = QColor::fromRgb(dxf_palette_colour(index));
    // White on a white ground, from entries 0, 7 and 255, is turned to black so that it stays
    // visible; black on a black ground is turned to white.
    if (!black && colour == QColor(255, 255, 255))
        return QColor(0, 0, 0);
    if (black && colour == QColor(0, 0, 0))
        return QColor(255, 255, 255);
    return colour;
}

int dxf_paint(DxfHandle handle, QPainter& painter, const std::function<bool()>& cancel)
{
    if (!handle)
        return 0;
    // Made anew for each paint, so the remembered pen and the work counts do not carry over from
    // an earlier one.
    DxfPaintContext c(*handle, painter);
    const DxfView& v = handle->view;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(v.blackBackground ? Qt::black : Qt::white);
    // One unit larger on each side, so the rectangle's outline falls outside the view.
    painter.drawRect(QRect(QPoint(v.left - 1, v.top - 1), QPoint(v.right + 1, v.bottom + 1)));
    const QPoint min = c.Device(v.windowMinX, v.windowMinY), max = c.Device(v.windowMaxX, v.windowMaxY);
    // The window's lowest y has the largest device y, so the top of the clip comes from max and
    // the bottom from min.
    painter.setClipRect(QRect(QPoint(min.x() - 1, max.y() - 1), QPoint(max.x() + 1, min.y() + 1)));
    painter.setBrush(Qt::NoBrush);
    if (v.content) {
        const DxfEntityStream& entities = handle->entities;
        for (size_t i = 0; i < entities.Count(); ++i) {
            // Asked before the entity but acted on after it, so even a paint cancelled at once
            // draws its first entity. A cancelled paint returns 1 as well.
            const bool stop = cancel && cancel();
            DrawEntity(c, entities.At(i), DxfPlacement(), false, -1);
            if (stop)
                break;
        }
    }
    // Gives the caller back the pen, brush, clip and render hints it had before the save.
    painter.restore();
    return 1;
}
