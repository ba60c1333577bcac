// Distances to a source loop: closed forms for lines and arcs, a box tree
// built bottom-up over runs of consecutive edges.

#include "kernel/offset/GkOffsetDistance.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkFlatten.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/intersect/GkIntersectInternal.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gk {

namespace {

constexpr int32_t kLeafShapes = 8;

double box_gap_sq(const GkBox& box, const GkPoint& x)
{
    const double dx = x.x < box.min.x ? box.min.x - x.x : (x.x > box.max.x ? x.x - box.max.x : 0.0);
    const double dy = x.y < box.min.y ? box.min.y - x.y : (x.y > box.max.y ? x.y - box.max.y : 0.0);
    return dx * dx + dy * dy;
}

double length_sq(double x, double y)
{
    return x * x + y * y;
}

// Squared distance from x to the segment a-b.
inline double line_distance_sq(const GkLineData& line, const GkPoint& x)
{
    const GkPoint& a = line.p0;
    const GkPoint& b = line.p1;
    const GkPoint d{b.x - a.x, b.y - a.y};
    const GkPoint v{x.x - a.x, x.y - a.y};
    const double dd = d.x * d.x + d.y * d.y;
    const double t = dd > 0 ? std::clamp((v.x * d.x + v.y * d.y) / dd, 0.0, 1.0) : 0.0;
    return length_sq(v.x - t * d.x, v.y - t * d.y);
}

GkPoint eval(const GkCurve* curve, double t)
{
    GkCurveParam p{t, static_cast<int32_t>(std::trunc(t))};
    GkPoint out{0, 0};
    gk_curve_eval_point(curve, &p, &out);
    return out;
}

} // namespace

SourceDistance::SourceDistance(const GkLoop* loop)
{
    const int32_t count = loop && loop->edges ? loop->edges->count : 0;
    shapes_.reserve(static_cast<size_t>(count));
    for (GkNode* node = count > 0 ? loop->edges->head : nullptr; node; node = node->next) {
        const GkCurve* curve = static_cast<const GkEdge*>(node->item)->curve;
        if (!curve || !curve->data)
            continue;
        // A whole line's record holds its ends as evaluated: nothing to work out.
        if (curve->type == GK_TYPE_LINE && curve->start.t == 0 && curve->end.t == 1) {
            shapes_.push_back(Shape{static_cast<const GkLineData*>(curve->data), -1, Kind::Line, 0});
            continue;
        }
        if (curve->type != GK_TYPE_LINE && more_.capacity() == 0) {
            // Arcs and other curves keep records too: room for one for each
            // from here on, counted at the first (a loop of lines has none).
            size_t curved = 0;
            for (GkNode* rest = node; rest; rest = rest->next) {
                const GkCurve* c = static_cast<const GkEdge*>(rest->item)->curve;
                curved += c && c->type != GK_TYPE_LINE ? 1 : 0;
            }
            more_.reserve(curved);
        }
        Made s{Kind::Other, {0, 0}, {0, 0}, {0, 0}, 0, 0, curve};
        GkCurveParam p0 = curve->start;
        GkCurveParam p1 = curve->end;
        if (!quick_point(curve, p0.t, &s.a))
            gk_curve_eval_point(curve, &p0, &s.a);
        if (!quick_point(curve, p1.t, &s.b))
            gk_curve_eval_point(curve, &p1, &s.b);
        if (curve->type == GK_TYPE_LINE) {
            s.kind = Kind::Line;
        } else if (curve->type == GK_TYPE_ARC) {
            const GkArcData* record = static_cast<const GkArcData*>(curve->data);
            if (!record->zero_radius) {
                gk_arc_record_centre(record, &s.c);
                s.r = gk_arc_record_radius(record);
                const GkPoint m = eval(curve, (curve->start.t + curve->end.t) / 2);
                const GkPoint chord{s.b.x - s.a.x, s.b.y - s.a.y};
                const double bend = cross(chord, GkPoint{m.x - s.a.x, m.y - s.a.y});
                if (!(s.r > 0)) {
                    s.kind = Kind::Line; // a straight record is its chord
                } else if (std::hypot(chord.x, chord.y) <= 1e-12 * s.r) {
                    if (std::hypot(m.x - s.a.x, m.y - s.a.y) > s.r) {
                        s.kind = Kind::Circle;
                        s.a = s.c;
                    }
                } else if (bend != 0) {
                    s.kind = Kind::Arc;
                    s.side = bend > 0 ? 1 : -1;
                }
            }
        }
        if (curve->type == GK_TYPE_POLYLINE && add_segments(curve))
            continue;
        if (s.kind == Kind::Other && curve->type != GK_TYPE_POLYLINE && add_flattened(curve))
            continue;
        add(s, curve->box);
    }
    const int32_t n = static_cast<int32_t>(shapes_.size());
    if (n == 0)
        return;
    // Leaves over runs of consecutive edges, then each level pairs the one below.
    // Each level holds at most half the one below, rounded up: twice the
    // leaves and one per level at most.
    const size_t leaves = static_cast<size_t>((n + kLeafShapes - 1) / kLeafShapes);
    nodes_.reserve(2 * leaves + 64);
    for (int32_t i = 0; i < n; i += kLeafShapes) {
        Node leaf{box_of(shapes_[i]), i, std::min(kLeafShapes, n - i), true};
        for (int32_t k = 1; k < leaf.count; ++k) {
            const GkBox box = box_of(shapes_[i + k]);
            gk_box_union(&leaf.box, &box);
        }
        nodes_.push_back(leaf);
    }
    int32_t level = 0;
    int32_t level_end = static_cast<int32_t>(nodes_.size());
    while (level_end - level > 1) {
        for (int32_t i = level; i < level_end; i += 2) {
            Node inner{nodes_[i].box, i, std::min(2, level_end - i), false};
            if (inner.count == 2)
                gk_box_union(&inner.box, &nodes_[i + 1].box);
            nodes_.push_back(inner);
        }
        level = level_end;
        level_end = static_cast<int32_t>(nodes_.size());
    }
}

void SourceDistance::add(const Made& s, const GkBox& box)
{
    // A whole arc's ends are those of its record, as evaluated.
    const bool whole_arc =
        s.kind == Kind::Arc && s.curve->type == GK_TYPE_ARC && s.curve->start.t == 0 && s.curve->end.t == 1;
    const GkLineData* ends = nullptr;
    if (!whole_arc) {
        own_.push_back(GkLineData{s.a, s.b});
        ends = &own_.back();
    }
    if (s.kind == Kind::Line) {
        shapes_.push_back(Shape{ends, -1, Kind::Line, 0});
        return;
    }
    const int16_t side = s.side > 0 ? 1 : (s.side < 0 ? -1 : 0);
    shapes_.push_back(Shape{ends, static_cast<int32_t>(more_.size()), s.kind, side});
    more_.push_back(More{s.c, s.r, s.curve, box});
}

void SourceDistance::add_line(const GkPoint& a, const GkPoint& b)
{
    own_.push_back(GkLineData{a, b});
    shapes_.push_back(Shape{&own_.back(), -1, Kind::Line, 0});
}

GkBox SourceDistance::box_of(const Shape& s) const
{
    if (s.kind != Kind::Line)
        return more_[static_cast<size_t>(s.more)].box;
    GkBox box;
    gk_box_from_point(&box, &s.ends->p0);
    gk_box_add_point(&box, &s.ends->p1);
    return box;
}

void SourceDistance::add_record(const GkArcData& piece, const GkCurve* curve)
{
    Made s{Kind::Line, piece.p0, piece.p1, {0, 0}, 0, 0, curve};
    GkBox box;
    gk_box_from_point(&box, &piece.p0);
    gk_box_add_point(&box, &piece.p1);
    if (!gk::is_straight(piece)) {
        gk_arc_record_centre(&piece, &s.c);
        s.r = gk_arc_record_radius(&piece);
        GkPoint m;
        gk_arc_record_eval(&piece, 0.5, 0, &m);
        const double bend = cross(GkPoint{s.b.x - s.a.x, s.b.y - s.a.y}, GkPoint{m.x - s.a.x, m.y - s.a.y});
        if (s.r > 0 && bend != 0) {
            s.kind = Kind::Arc;
            s.side = bend > 0 ? 1 : -1;
            for (int32_t axis = 0; axis < 2; ++axis) {
                double ts[2];
                const int32_t n = gk_arc_piece_extremes(&piece, axis, ts);
                for (int32_t k = 0; k < n; ++k) {
                    if (!(ts[k] > 0 && ts[k] < 1))
                        continue;
                    GkPoint e;
                    gk_arc_record_eval(&piece, ts[k], 0, &e);
                    gk_box_add_point(&box, &e);
                }
            }
        }
    }
    add(s, box);
}

bool SourceDistance::add_segments(const GkCurve* curve)
{
    const GkPolylineData* data = static_cast<const GkPolylineData*>(curve->data);
    const double lo = curve->start.t;
    const double hi = curve->end.t;
    const size_t first = shapes_.size();
    for_each_chunk(data, [&](const ChunkView& chunk) {
        for (int32_t i = 0; i + 1 < chunk.count; ++i) {
            const double g = chunk.first_segment + i;
            const double a = std::clamp(lo - g, 0.0, 1.0);
            const double b = std::clamp(hi - g, 0.0, 1.0);
            if (!(b > a))
                continue;
            const GkArcData segment = segment_of(chunk.vertices, i);
            GkArcData piece = segment;
            if (a > 0 || b < 1)
                gk_arc_record_piece(&segment, a, b, &piece);
            add_record(piece, curve);
        }
        return true;
    });
    return shapes_.size() > first;
}

bool SourceDistance::add_flattened(const GkCurve* curve)
{
    // Within a hundred zero tolerances: a point on the offset still measures
    // as exactly on it, far below what the trimming tells apart. A curve
    // that would take too many chords is measured through its projection.
    const double h = std::min(0.25 * delta(), 100 * eps());
    GkCurveParam position = curve->start;
    GkPoint batch[256];
    const size_t first = shapes_.size();
    const size_t first_own = own_.size();
    const size_t first_more = more_.size();
    GkPoint last{0, 0};
    bool have_last = false;
    for (bool done = false; !done;) {
        int32_t count = 0;
        done = gk_curve_flatten(curve, nullptr, &position, h, true, batch, nullptr, 256, &count);
        if (count < 2 || shapes_.size() - first > kMostChords)
            break;
        // Each batch starts with the last point of the one before.
        for (int32_t k = 0; k < count; ++k) {
            if (have_last && (k > 0 || !(batch[k].x == last.x && batch[k].y == last.y)))
                add_line(last, batch[k]);
            last = batch[k];
            have_last = true;
        }
    }
    if (shapes_.size() > first && shapes_.size() - first <= kMostChords)
        return true;
    shapes_.resize(first);
    own_.resize(first_own);
    more_.resize(first_more);
    return false;
}

double SourceDistance::distance_sq(const Shape& s, const GkPoint& x) const
{
    switch (s.kind) {
    case Kind::Line:
        return line_distance_sq(*s.ends, x);
    case Kind::Circle: {
        const More& m = more_[static_cast<size_t>(s.more)];
        const GkPoint& c = s.ends->p0;
        const double off = std::sqrt(length_sq(x.x - c.x, x.y - c.y)) - m.r;
        return off * off;
    }
    case Kind::Arc: {
        const More& m = more_[static_cast<size_t>(s.more)];
        const GkArcData* record = s.ends ? nullptr : static_cast<const GkArcData*>(m.curve->data);
        const GkPoint& a = s.ends ? s.ends->p0 : record->p0;
        const GkPoint& b = s.ends ? s.ends->p1 : record->p1;
        // The circle's point nearest x lies on the arc when it lies on the
        // arc's side of the chord; otherwise an end is nearest.
        const GkPoint v{x.x - m.c.x, x.y - m.c.y};
        const double length = std::sqrt(length_sq(v.x, v.y));
        if (!(length > 0))
            return m.r * m.r;
        const GkPoint foot{m.c.x + v.x * (m.r / length) - a.x, m.c.y + v.y * (m.r / length) - a.y};
        if (cross(GkPoint{b.x - a.x, b.y - a.y}, foot) * s.side > 0)
            return (length - m.r) * (length - m.r);
        return std::min(length_sq(x.x - a.x, x.y - a.y), length_sq(x.x - b.x, x.y - b.y));
    }
    case Kind::Other:
        break;
    }
    const GkPoint& a = s.ends->p0;
    const GkPoint& b = s.ends->p1;
    double best = std::min(length_sq(x.x - a.x, x.y - a.y), length_sq(x.x - b.x, x.y - b.y));
    GkCurveParam p{};
    GkPoint foot{};
    if (gk_curve_project_point(more_[static_cast<size_t>(s.more)].curve, &x, &p, &foot))
        best = std::min(best, length_sq(x.x - foot.x, x.y - foot.y));
    return best;
}

bool SourceDistance::search(const GkPoint& x, double* bound_sq, bool tighten) const
{
    if (nodes_.empty())
        return false;
    // With a margin for rounding, so that no box nearer than the bound is
    // ever passed over. The bound only shrinks: a node beyond it when pushed
    // stays beyond, and a pushed node's gap, measured once, is checked again
    // when it is taken.
    auto beyond = [&](double gap_sq) { return gap_sq >= *bound_sq * (1 + 1e-9); };
    auto push = [&](int32_t k, double gap_sq) {
        if (!beyond(gap_sq))
            stack_.push_back(Pending{k, gap_sq});
    };
    const int32_t root = static_cast<int32_t>(nodes_.size()) - 1;
    stack_.clear();
    push(root, box_gap_sq(nodes_[root].box, x));
    while (!stack_.empty()) {
        const Pending top = stack_.back();
        stack_.pop_back();
        if (beyond(top.gap_sq))
            continue;
        // Down to a leaf: the nearer child is taken at once (as it would be
        // popped next), the farther waits on the stack.
        const Node* node = &nodes_[top.node];
        while (node && !node->leaf) {
            const double g0 = box_gap_sq(nodes_[node->first].box, x);
            if (node->count == 1) {
                node = beyond(g0) ? nullptr : &nodes_[node->first];
                continue;
            }
            // The nearer child is searched first so that the bound tightens early.
            const double g1 = box_gap_sq(nodes_[node->first + 1].box, x);
            const bool first_nearer = g0 <= g1;
            push(first_nearer ? node->first + 1 : node->first, first_nearer ? g1 : g0);
            const double near = first_nearer ? g0 : g1;
            node = beyond(near) ? nullptr : &nodes_[first_nearer ? node->first : node->first + 1];
        }
        if (!node)
            continue;
        for (int32_t k = node->first; k < node->first + node->count; ++k) {
            // A line measures as fast as its box: only other shapes' boxes are looked at.
            const Shape& s = shapes_[k];
            if (s.kind != Kind::Line && beyond(box_gap_sq(more_[static_cast<size_t>(s.more)].box, x)))
                continue;
            const double d = s.kind == Kind::Line ? line_distance_sq(*s.ends, x) : distance_sq(s, x);
            if (d < *bound_sq) {
                if (!tighten)
                    return true;
                *bound_sq = d;
            }
        }
    }
    return false;
}

double SourceDistance::within(const GkPoint& x, double limit) const
{
    double bound = limit * limit;
    search(x, &bound, true);
    return bound < limit * limit ? std::sqrt(bound) : std::numeric_limits<double>::infinity();
}

bool SourceDistance::any_nearer(const GkPoint& x, double r) const
{
    if (!(r > 0))
        return false;
    double bound = r * r;
    return search(x, &bound, false);
}

} // namespace gk
