// Outlines of many tiny arcs, for an offset: the offset by d of a shape is
// that of the shape with every notch filled that a disk of radius d cannot
// enter. A run of short pieces is replaced by one line when the run lies on
// the shape's side of it (or outside by a sliver) and the line is short
// enough that a disk of radius d dips below it by a sliver at most: the
// notches it closes change nothing the offset reaches. Arcs split at their
// middles so that lines can run from crest to crest.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/offset/GkOffsetInternal.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace {

// A line, or half of an arc, in the loop's direction; or an edge kept whole.
struct Piece {
    const GkEdge* edge;
    GkArcData arc;  // p0 -> p1 in the loop's direction; bulge 0 for a line
    int32_t half;   // arcs: 0 first half, 1 second; -1 a line; -2 kept whole
    GkPoint centre; // arcs
    double radius;
};

double cross(const GkPoint& a, const GkPoint& b)
{
    return a.x * b.y - a.y * b.x;
}

double chord_sq(const GkPoint& a, const GkPoint& b)
{
    return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
}

// The arc record of an edge in its direction when it is a whole record of
// non-zero radius with a chord up to limit.
bool short_arc(const GkEdge* e, double limit, GkArcData* out)
{
    const GkCurve* c = e->curve;
    if (!c || c->type != GK_TYPE_ARC || !c->data || c->start.t != 0 || c->end.t != 1)
        return false;
    const GkArcData* record = static_cast<const GkArcData*>(c->data);
    if (record->zero_radius || record->bulge == 0 || !(chord_sq(record->p0, record->p1) <= limit * limit))
        return false;
    if (e->direction < 0)
        gk_arc_record_reverse(record, out);
    else
        *out = *record;
    return true;
}

bool short_line(const GkEdge* e, double limit, GkPoint* s, GkPoint* t)
{
    const GkCurve* c = e->curve;
    if (!c || c->type != GK_TYPE_LINE || !gk::edge_point(e, false, s) || !gk::edge_point(e, true, t))
        return false;
    return chord_sq(*s, *t) <= limit * limit;
}

class Envelope
{
public:
    Envelope(const GkLoop* loop, double delta, double distance)
        : node_(loop->edges->head), limit_(std::sqrt(std::fabs(distance) * delta / 2)), slack_(delta / 16),
          side_(distance > 0 ? 1.0 : -1.0)
    {
    }

    // Whether some arc is too short for the offset yet too bulged to count as its chord.
    static bool worth_it(const GkLoop* loop, double delta, double distance)
    {
        const double limit = std::sqrt(std::fabs(distance) * delta / 2);
        for (GkNode* n = loop->edges->head; n; n = n->next) {
            GkArcData arc;
            if (short_arc(gk::edge_of(n), limit, &arc) &&
                std::fabs(arc.bulge) * std::sqrt(chord_sq(arc.p0, arc.p1)) > delta)
                return true;
        }
        return false;
    }

    // The new edges; false when memory runs out.
    bool run(GkList* out)
    {
        out_ = out;
        while (fill(1)) {
            const Piece first = window_.front();
            size_t best = 1;
            if (first.half != -2) {
                // A line to a crest can pass where one to the foot before it cannot.
                for (size_t n = 2; fill(n) && within_reach(n); ++n)
                    if (admits(n))
                        best = n;
            }
            if (!emit(best))
                return false;
            window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(best));
        }
        return flush();
    }

private:
    // At least n pieces in the window, unless the loop ends first.
    bool fill(size_t n)
    {
        while (window_.size() < n && node_) {
            const GkEdge* e = gk::edge_of(node_);
            node_ = node_->next;
            GkArcData arc;
            GkPoint s;
            GkPoint t;
            if (short_arc(e, limit_, &arc)) {
                Piece p{e, {}, 0, {}, 0};
                gk_arc_record_piece(&arc, 0.0, 0.5, &p.arc);
                gk_arc_record_centre(&arc, &p.centre);
                p.radius = gk_arc_record_radius(&arc);
                window_.push_back(p);
                gk_arc_record_piece(&arc, 0.5, 1.0, &p.arc);
                p.half = 1;
                window_.push_back(p);
            } else if (short_line(e, limit_, &s, &t)) {
                window_.push_back(Piece{e, {s, 0, t, 0}, -1, {}, 0});
            } else {
                window_.push_back(Piece{e, {}, -2, {}, 0});
            }
        }
        return window_.size() >= n;
    }

    // Whether the n-th piece is a short one ending near enough the first's start.
    bool within_reach(size_t n) const
    {
        const Piece& last = window_[n - 1];
        const GkPoint a = window_.front().arc.p0;
        return last.half != -2 && chord_sq(a, last.arc.p1) <= limit_ * limit_;
    }

    // Whether the first n pieces may become one line.
    bool admits(size_t n) const
    {
        const Piece& last = window_[n - 1];
        if (last.half == -2 || last.edge->flags != window_.front().edge->flags)
            return false;
        const GkPoint a = window_.front().arc.p0;
        const GkPoint b = last.arc.p1;
        const GkPoint ab{b.x - a.x, b.y - a.y};
        const double length = std::sqrt(ab.x * ab.x + ab.y * ab.y);
        if (!(length <= limit_) || length <= slack_)
            return false;
        const GkPoint u{ab.x / length, ab.y / length};
        // Signed distance to the shape's side of the line.
        auto depth = [&](const GkPoint& p) { return side_ * cross(u, GkPoint{p.x - a.x, p.y - a.y}); };
        for (size_t k = 0; k < n; ++k) {
            const Piece& p = window_[k];
            const GkPoint step{p.arc.p1.x - p.arc.p0.x, p.arc.p1.y - p.arc.p0.y};
            if (step.x * u.x + step.y * u.y < 0)
                return false;
            double lo = std::min(depth(p.arc.p0), depth(p.arc.p1));
            double hi = std::max(depth(p.arc.p0), depth(p.arc.p1));
            if (p.half >= 0) {
                // The circle's points farthest to either side, where the arc holds them.
                const GkPoint normal{-u.y * side_, u.x * side_};
                const double at_centre = depth(p.centre);
                for (const double s : {-1.0, 1.0}) {
                    const GkPoint q{p.centre.x + s * p.radius * normal.x,
                                    p.centre.y + s * p.radius * normal.y};
                    const double c = cross(step, GkPoint{q.x - p.arc.p0.x, q.y - p.arc.p0.y});
                    if (p.arc.bulge > 0 ? c < 0 : c > 0) {
                        lo = std::min(lo, at_centre + s * p.radius);
                        hi = std::max(hi, at_centre + s * p.radius);
                    }
                }
            }
            if (lo < -slack_ || hi > limit_)
                return false;
        }
        return true;
    }

    GkEdge* make(const GkEdge* from, GkCurve* curve)
    {
        GkEdge* edge = curve ? gk_edge_new(nullptr, curve, 1) : nullptr;
        if (!edge) {
            gk_curve_free(curve);
            return nullptr;
        }
        edge->flags = from->flags;
        edge->source = from->source ? from->source : const_cast<GkEdge*>(from);
        return edge;
    }

    bool append(GkEdge* edge)
    {
        if (edge && gk_list_append(out_, edge))
            return true;
        gk_edge_free(edge);
        return false;
    }

    bool copy(const GkEdge* e)
    {
        GkEdge* made = gk_edge_copy(e);
        if (made)
            made->loop = nullptr;
        return append(made);
    }

    // A first half waiting for its second: the two go out as the arc.
    bool flush()
    {
        if (!pending_)
            return true;
        const Piece p = *pending_;
        pending_.reset();
        return append(make(p.edge, gk_arc_new_bulge(&p.arc.p0, &p.arc.p1, p.arc.bulge)));
    }

    bool emit(size_t n)
    {
        const Piece& p = window_.front();
        if (n == 1 && p.half == 1 && pending_ && pending_->edge == p.edge) {
            pending_.reset();
            return copy(p.edge);
        }
        if (!flush())
            return false;
        if (n == 1 && p.half == 0) {
            pending_ = p;
            return true;
        }
        if (n == 1 && p.half < 0)
            return copy(p.edge);
        if (n == 1)
            return append(make(p.edge, gk_arc_new_bulge(&p.arc.p0, &p.arc.p1, p.arc.bulge)));
        return append(make(p.edge, gk_line_new(&p.arc.p0, &window_[n - 1].arc.p1)));
    }

    GkNode* node_;
    const double limit_;
    const double slack_;
    const double side_;
    GkList* out_ = nullptr;
    std::deque<Piece> window_;
    std::optional<Piece> pending_;
};

} // namespace

namespace gk {

GkLoop* envelope_copy(const GkLoop* loop, double delta, double distance)
{
    if (!loop || !loop->closed || !loop->edges || loop->edges->count < 3 || !(delta > 0) ||
        !Envelope::worth_it(loop, delta, distance))
        return nullptr;
    GkList* edges = gk_list_new();
    if (!edges)
        return nullptr;
    Envelope envelope(loop, delta, distance);
    GkLoop* made = envelope.run(edges) ? gk_loop_new(nullptr, edges) : nullptr;
    if (!made) {
        gk_list_free_with(edges, gk::free_edge_item);
        return nullptr;
    }
    made->source = loop->source ? loop->source : const_cast<GkLoop*>(loop);
    made->flags = loop->flags | GK_LOOP_GAPS_CLOSED;
    return made;
}

} // namespace gk
