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
#include <optional>
#include <vector>

namespace {

// A line, or half of an arc, in the loop's direction; or an edge kept whole.
struct Piece {
    const GkEdge* edge;
    GkArcData arc;  // p0 -> p1 in the loop's direction; bulge 0 for a line
    int32_t half;   // arcs: 0 first half, 1 second; -1 a line; -2 kept whole
    uint32_t chain; // how many pieces before it run on end to start up to it
    GkPoint centre; // arcs
    double radius;
    double bend; // arcs: how far they stray from their chord, rounding included
};

double cross(const GkPoint& a, const GkPoint& b)
{
    return a.x * b.y - a.y * b.x;
}

// A line from a along the unit u; side tells the shape's side of it.
struct Line {
    GkPoint a;
    GkPoint u;
    double side;

    // Signed distance to the shape's side of the line.
    double depth(const GkPoint& p) const { return side * cross(u, GkPoint{p.x - a.x, p.y - a.y}); }
    // The place along it.
    double along(const GkPoint& p) const { return (p.x - a.x) * u.x + (p.y - a.y) * u.y; }
};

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

// The pieces read ahead, in order; read at the front, dropped from it.
class Window
{
public:
    size_t size() const { return items_.size() - head_; }
    const Piece& operator[](size_t k) const { return items_[head_ + k]; }
    const Piece& front() const { return items_[head_]; }
    void push_back(const Piece& p) { items_.push_back(p); }
    void drop(size_t n)
    {
        head_ += n;
        if (head_ >= 256 && 2 * head_ >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }

private:
    std::vector<Piece> items_;
    size_t head_ = 0;
};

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
                // A line to a crest can pass where one to the foot before it
                // cannot; without one, the line may end anywhere near.
                best = std::max(best, farthest_crest(2));
                for (size_t n = 2; best == 1 && fill(n) && within_reach(n); ++n)
                    if (admits(n))
                        best = n;
            }
            if (!emit_piece(best))
                return false;
            window_.drop(best);
        }
        return flush();
    }

private:
    // At least n pieces in the window, unless the loop ends first.
    bool fill(size_t n) { return window_.size() >= n || read(n); }

    // Reads pieces until there are n, or the loop ends.
    bool read(size_t n)
    {
        while (window_.size() < n && node_) {
            const GkEdge* e = gk::edge_of(node_);
            node_ = node_->next;
            GkArcData arc;
            GkPoint s;
            GkPoint t;
            if (short_arc(e, limit_, &arc)) {
                // With chord c and bulge b the middle lies b/2·right(c) off the
                // chord's, the centre (1 - b²)/(4b)·left(c); each half's bulge
                // is tan(atan(b)/2).
                const double b = arc.bulge;
                const GkPoint c{arc.p1.x - arc.p0.x, arc.p1.y - arc.p0.y};
                const GkPoint mid{(arc.p0.x + arc.p1.x) / 2, (arc.p0.y + arc.p1.y) / 2};
                const GkPoint middle{mid.x + b / 2 * c.y, mid.y - b / 2 * c.x};
                const double k = (1 - b * b) / (4 * b);
                const double half = b / (1 + std::sqrt(1 + b * b));
                Piece p{e, {arc.p0, half, middle, 0}, 0, 0, {mid.x - k * c.y, mid.y + k * c.x}, 0, 0};
                const double chord = std::sqrt(c.x * c.x + c.y * c.y);
                p.radius = chord * (1 + b * b) / (4 * std::fabs(b));
                // A half's sagitta is |h|·c·sqrt(1 + h²)/4; the rest covers rounding.
                p.bend = std::fabs(half) * chord * (1 + half * half) / 4 +
                         1e-12 * (std::fabs(p.centre.x) + std::fabs(p.centre.y) + 2 * p.radius);
                push(p);
                p.arc = GkArcData{middle, half, arc.p1, 0};
                p.half = 1;
                push(p);
            } else if (short_line(e, limit_, &s, &t)) {
                push(Piece{e, {s, 0, t, 0}, -1, 0, {}, 0, 0});
            } else {
                push(Piece{e, {}, -2, 0, {}, 0, 0});
            }
        }
        return window_.size() >= n;
    }

    // Appends p to the window, counting the pieces it runs on from.
    void push(Piece p)
    {
        const bool joined =
            p.half != -2 && tail_.half != -2 && p.arc.p0.x == tail_.arc.p1.x && p.arc.p0.y == tail_.arc.p1.y;
        p.chain = joined && tail_.chain < UINT32_MAX ? tail_.chain + 1 : 0;
        most_bend_ = std::max(most_bend_, p.bend);
        tail_ = p;
        window_.push_back(p);
    }

    // Whether the n-th piece is a short one ending near enough the first's start.
    bool within_reach(size_t n) const
    {
        const Piece& last = window_[n - 1];
        const GkPoint a = window_.front().arc.p0;
        return last.half != -2 && chord_sq(a, last.arc.p1) <= limit_ * limit_;
    }

    // The most pieces from n on that end at a crest (or a line's end) and
    // may become one line with the ones before; 0 when none. Found by
    // halving: where a line to a crest passes, one to the crest before it
    // nearly always does.
    size_t farthest_crest(size_t n)
    {
        std::vector<size_t>& ends = crests_;
        ends.clear();
        const uint32_t flags = window_.front().edge->flags;
        for (; ends.size() < kMostCrests && fill(n) && window_[n - 1].half != -2 &&
               window_[n - 1].edge->flags == flags;
             ++n) {
            const Piece& p = window_[n - 1];
            if (p.half == -1 || (p.half == 0 && side_ * p.arc.bulge > 0))
                ends.push_back(n);
        }
        const size_t m = ends.size();
        if (m == 0)
            return 0;
        // Neighbouring runs are alike: the last run's crest count is tried
        // first, and lines to more crests likely fail.
        const size_t guess = std::clamp<size_t>(last_, 1, m);
        auto passes = [&](size_t k) {
            return !(k > last_ && refused(ends[k - 1], ends[(k - 1) / 2] - 1)) && admits(ends[k - 1]);
        };
        size_t good = 0; // passes: ends[good - 1]
        size_t bad = m + 1;
        if (!passes(guess)) {
            bad = guess;
        } else {
            good = guess;
            if (guess < m && passes(m))
                good = m;
            else if (guess < m)
                bad = m;
        }
        while (bad - good > 1) {
            const size_t mid = (good + bad) / 2;
            if (passes(mid))
                good = mid;
            else
                bad = mid;
        }
        if (good == 0)
            return 0;
        last_ = good;
        return ends[good - 1];
    }

    // The line the first n pieces may become; false when they may not.
    bool line_of(size_t n, Line* line) const
    {
        const Piece& last = window_[n - 1];
        if (last.half == -2 || last.edge->flags != window_.front().edge->flags)
            return false;
        const GkPoint a = window_.front().arc.p0;
        const GkPoint b = last.arc.p1;
        const GkPoint ab{b.x - a.x, b.y - a.y};
        const double length = std::sqrt(ab.x * ab.x + ab.y * ab.y);
        if (length <= slack_)
            return false;
        *line = Line{a, {ab.x / length, ab.y / length}, side_};
        return true;
    }

    // Whether the first n pieces may become one line.
    bool admits(size_t n) const
    {
        Line line;
        if (!line_of(n, &line))
            return false;
        // A disk of radius d dips below the line by a sliver between places
        // where the run touches it no farther apart than the limit.
        double touched = 0;
        auto touch = [&](const GkPoint& p, double at_depth) {
            if (at_depth > slack_)
                return true;
            const double at = line.along(p);
            if (at - touched > limit_)
                return false;
            touched = std::max(touched, at);
            return true;
        };
        // Pieces that run on start at the depth the one before ends at.
        double d1 = 0;
        for (size_t k = 0; k < n; ++k) {
            const Piece& p = window_[k];
            const double d0 = k > 0 && p.chain > 0 ? d1 : line.depth(p.arc.p0);
            d1 = line.depth(p.arc.p1);
            if (!fits(p, line, d0, d1, touch))
                return false;
        }
        return true;
    }

    // Whether the first n pieces surely may not become one line, found
    // cheaply where a line too long fails. A run bent away from the line
    // leaves it farthest near its middle: at the piece middle, which ends at
    // a crest, or the one after. A run bent towards it touches it again only
    // near its end, after a stretch longer than the limit with no touch: read
    // from the end, the pieces before the ones read lie at most the widest
    // bend past the start of the first one read, as every piece must head
    // along the line. False when unsure.
    bool refused(size_t n, size_t middle) const
    {
        Line line;
        if (!line_of(n, &line))
            return true;
        auto pass = [](const GkPoint&, double) { return true; };
        for (size_t k = middle; k < n && k < middle + 2; ++k)
            if (!fits(window_[k], line, line.depth(window_[k].arc.p0), line.depth(window_[k].arc.p1), pass))
                return true;
        if (window_[n - 1].chain < n - 1)
            return false;
        const double reach = most_bend_ + 1e-6 * static_cast<double>(n) * limit_; // and rounding
        double first = 0; // where the first point found to touch lies
        bool seen = false;
        double end_depth = line.depth(window_[n - 1].arc.p1); // of the piece read
        for (size_t k = n - 1; k > 0; --k) {
            const Piece& p = window_[k];
            // Clear of the line by more than its bend, no point of it touches;
            // the pieces run on, so its end's depth is the next one's start's.
            const double d0 = line.depth(p.arc.p0);
            const double d1 = end_depth;
            end_depth = d0;
            if (std::min(d0, d1) - p.bend > slack_) {
                if (seen && first > limit_ && first - (line.along(p.arc.p0) + reach) > limit_)
                    return true;
                continue;
            }
            bool touches = false;
            auto note = [&](const GkPoint& q, double at_depth) {
                if (!(at_depth > slack_) && !touches) {
                    first = line.along(q);
                    touches = seen = true;
                }
                return true;
            };
            if (!fits(p, line, d0, d1, note))
                return true;
            if (seen && first > limit_ && first - (line.along(p.arc.p0) + reach) > limit_)
                return true;
        }
        return false;
    }

    // Whether piece p keeps within the line's bounds; its points that may
    // touch the line go to touch(point, depth) in order, which may refuse.
    template <class Touch>
    bool fits(const Piece& p, const Line& line, double d0, double d1, Touch&& touch) const
    {
        const GkPoint& u = line.u;
        const GkPoint step{p.arc.p1.x - p.arc.p0.x, p.arc.p1.y - p.arc.p0.y};
        if (step.x * u.x + step.y * u.y < 0)
            return false;
        double lo = std::min(d0, d1);
        double hi = std::max(d0, d1);
        // An arc between its chord's depths less and more its bend, all of
        // them clear of every bound, changes no test below.
        const bool clear = lo - p.bend > slack_ && hi + p.bend <= limit_;
        if (p.half >= 0 && !clear) {
            // The circle's points farthest to either side, where the arc holds them.
            const GkPoint normal{-u.y * side_, u.x * side_};
            const double at_centre = line.depth(p.centre);
            for (const double s : {-1.0, 1.0}) {
                const GkPoint q{p.centre.x + s * p.radius * normal.x, p.centre.y + s * p.radius * normal.y};
                const double c = cross(step, GkPoint{q.x - p.arc.p0.x, q.y - p.arc.p0.y});
                if (p.arc.bulge > 0 ? c < 0 : c > 0) {
                    lo = std::min(lo, at_centre + s * p.radius);
                    hi = std::max(hi, at_centre + s * p.radius);
                    if (s < 0 && !touch(q, at_centre - p.radius))
                        return false;
                }
            }
        }
        return !(lo < -slack_ || hi > limit_) && touch(p.arc.p1, d1);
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

    bool emit_piece(size_t n)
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

    static constexpr size_t kMostCrests = 16;

    GkNode* node_;
    std::vector<size_t> crests_;
    size_t last_ = kMostCrests;
    const double limit_;
    const double slack_;
    const double side_;
    GkList* out_ = nullptr;
    Window window_;
    Piece tail_{nullptr, {}, -2, 0, {}, 0, 0}; // the last piece read
    double most_bend_ = 0;                     // the widest bend read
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
    const bool ok = envelope.run(edges);
    return gk::stand_in_loop(loop, edges, ok);
}

} // namespace gk
