// Offsetting the chains of a loop edge by edge, drawing convex corners in the
// chosen mode, gathering broken chains by nearest ends and closing the small
// gaps that rounding leaves between consecutive offset edges.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/intersect/GkIntersectLineArc.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetBridge.h"
#include "kernel/offset/GkOffsetInternal.h"
#include "kernel/offset/GkOffsetPlan.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

void free_edge(void* edge)
{
    gk_edge_free(static_cast<GkEdge*>(edge));
}

GkEdge* edge_at(GkNode* node)
{
    return static_cast<GkEdge*>(node->item);
}

// The round corner arc replaced by the lines of a sharp or bevelled corner.
bool corner_lines(const GkCurve* arc, int32_t mode, std::vector<GkCurve*>& lines)
{
    const GkArcData* a = static_cast<const GkArcData*>(arc->data);
    const GkPoint p0 = a->p0;
    const GkPoint p1 = a->p1;
    const double b = a->bulge;
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    std::vector<GkPoint> points;
    if (mode == GK_CORNER_SHARP && std::fabs(b) < 1 - gk::eps()) {
        const double e = -b / (1 - b * b);
        points = {p0, {(p0.x + p1.x) / 2 - e * dy, (p0.y + p1.y) / 2 + e * dx}, p1};
    } else {
        const double f = (1 - b * b) / 4;
        points = {p0,
                  {p0.x + f * dx + b / 2 * dy, p0.y + f * dy - b / 2 * dx},
                  {p1.x - f * dx + b / 2 * dy, p1.y - f * dy - b / 2 * dx},
                  p1};
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        GkCurve* line = gk_line_new(&points[i], &points[i + 1]);
        if (!line)
            return false;
        lines.push_back(line);
    }
    return true;
}

// Gathers pieces from edges by nearest ends (the rule of loop building,
// within `limit`). Its buffers serve one chain after the other.
class Gatherer
{
public:
    // The pieces, in order of gathering, are pieces() runs of edges.
    void gather(const std::vector<GkEdge*>& edges, double limit)
    {
        const size_t n = edges.size();
        starts_.resize(n);
        ends_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            gk::edge_point(edges[i], false, &starts_[i]);
            gk::edge_point(edges[i], true, &ends_[i]);
        }
        index_ends(limit);
        used_.assign(n, 0);
        out_.clear();
        bounds_.clear();
        size_t next_unused = 0;
        while (true) {
            while (next_unused < n && used_[next_unused])
                ++next_unused;
            if (next_unused == n)
                break;
            piece_.assign(1, edges[next_unused]);
            front_.clear(); // edges put before the piece's start, nearest first
            used_[next_unused] = 1;
            GkPoint head = starts_[next_unused];
            GkPoint tail = ends_[next_unused];
            while (true) {
                int32_t best = -1;
                int32_t best_code = 0;
                double best_d = 0;
                auto consider = [&](int32_t i) {
                    if (used_[i])
                        return;
                    const double cand[4] = {
                        gk_point_distance(&tail, &starts_[i]), gk_point_distance(&tail, &ends_[i]),
                        gk_point_distance(&head, &starts_[i]), gk_point_distance(&head, &ends_[i])};
                    const int32_t codes[4] = {10, 11, 0, 1};
                    int32_t code = codes[0];
                    double d = cand[0];
                    for (int k = 1; k < 4; ++k)
                        if (cand[k] < d) {
                            d = cand[k];
                            code = codes[k];
                        }
                    if (best < 0 || d < best_d || (d == best_d && i < best)) {
                        best = i;
                        best_d = d;
                        best_code = code;
                    }
                };
                if (grid_.empty()) {
                    for (int32_t i = 0; i < static_cast<int32_t>(n); ++i)
                        consider(i);
                } else {
                    near(tail, consider);
                    near(head, consider);
                }
                if (best < 0 || best_d > limit)
                    break;
                used_[best] = 1;
                GkEdge* e = edges[best];
                switch (best_code) {
                case 10:
                    piece_.push_back(e);
                    tail = ends_[best];
                    break;
                case 11:
                    e->direction = -e->direction;
                    piece_.push_back(e);
                    tail = starts_[best];
                    break;
                case 0:
                    e->direction = -e->direction;
                    front_.push_back(e);
                    head = ends_[best];
                    break;
                default:
                    front_.push_back(e);
                    head = starts_[best];
                    break;
                }
            }
            out_.insert(out_.end(), front_.rbegin(), front_.rend());
            out_.insert(out_.end(), piece_.begin(), piece_.end());
            bounds_.push_back(out_.size());
        }
    }

    size_t pieces() const { return bounds_.size(); }
    GkEdge* const* piece_begin(size_t k) const { return out_.data() + (k == 0 ? 0 : bounds_[k - 1]); }
    GkEdge* const* piece_end(size_t k) const { return out_.data() + bounds_[k]; }

private:
    static constexpr size_t kScanLimit = 16;

    // A few edges are simply all looked at; more are bucketed on a grid of
    // cells no smaller than the limit, so that a search looks at 3×3 cells.
    void index_ends(double limit)
    {
        if (!grid_.empty())
            grid_.clear(); // clearing costs the table's size even when empty
        if (starts_.size() <= kScanLimit)
            return;
        cell_ = limit > 0 ? limit : 1e-300;
        for (size_t i = 0; i < starts_.size(); ++i) {
            grid_[key(starts_[i])].push_back(static_cast<int32_t>(i));
            if (key(ends_[i]) != key(starts_[i]))
                grid_[key(ends_[i])].push_back(static_cast<int32_t>(i));
        }
    }

    template <class Fn> void near(const GkPoint& p, Fn fn) const
    {
        const int64_t cx = coord(p.x);
        const int64_t cy = coord(p.y);
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (int64_t y = cy - 1; y <= cy + 1; ++y) {
                auto it = grid_.find(pack(x, y));
                if (it != grid_.end())
                    for (int32_t i : it->second)
                        fn(i);
            }
    }

    int64_t coord(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
    static uint64_t pack(int64_t x, int64_t y)
    {
        return (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(y);
    }
    uint64_t key(const GkPoint& p) const { return pack(coord(p.x), coord(p.y)); }

    double cell_ = 1;
    std::vector<GkPoint> starts_;
    std::vector<GkPoint> ends_;
    std::vector<uint8_t> used_;
    std::vector<GkEdge*> piece_;
    std::vector<GkEdge*> front_;
    std::vector<GkEdge*> out_;
    std::vector<size_t> bounds_;
    std::unordered_map<uint64_t, std::vector<int32_t>> grid_;
};

// Closes a loop whose ends lie within limit by moving its last edge's end and
// first edge's start onto the nearest crossing of their carriers.
void close_if_possible(GkLoop* loop, double limit)
{
    if (!loop->edges->head || loop->closed)
        return;
    GkPoint s;
    GkPoint e;
    if (!gk_loop_start_point(loop, &s) || !gk_loop_end_point(loop, &e) || gk_point_distance(&s, &e) > limit) {
        loop->closed = 0;
        return;
    }
    GkEdge* last = gk_loop_last_edge(loop);
    GkEdge* first = gk_loop_first_edge(loop);
    if (last == first) {
        loop->closed = 1;
        return;
    }
    GkList* found = gk_list_new();
    if (!found)
        return;
    const int32_t n = gk_curve_intersect_raw(last->curve, first->curve, found);
    const GkCurveParam last_end = last->direction >= 0 ? last->curve->end : last->curve->start;
    const GkCurveParam first_start = first->direction >= 0 ? first->curve->start : first->curve->end;
    const GkIntersection* best = nullptr;
    double best_sum = 0;
    for (GkNode* node = found->head; node; node = node->next) {
        const GkIntersection* x = static_cast<const GkIntersection*>(node->item);
        const double sum = std::fabs(x->param1.t - last_end.t) + std::fabs(x->param2.t - first_start.t);
        if (!best || sum < best_sum) {
            best = x;
            best_sum = sum;
        }
    }
    if (best && gk_point_distance(&best->point, &s) <= limit &&
        gk_point_distance(&best->point, &e) <= limit) {
        gk_edge_set_params(last, nullptr, &best->param1);
        gk_edge_set_params(first, &best->param2, nullptr);
    }
    loop->closed = n > 0 ? 1 : 0;
    gk_list_free_with(found, gk_free);
}

// Hands the edges to the loop, whose edge list is empty, and makes its box
// theirs in the same pass.
bool set_edges(GkLoop* loop, GkEdge* const* first, GkEdge* const* last)
{
    bool boxed = false;
    gk::RecordRun<GkNode> nodes(static_cast<size_t>(last - first));
    for (GkEdge* const* at = first; at != last; ++at) {
        GkEdge* edge = *at;
        GkNode* node = nodes.take();
        if (!node)
            return false;
        gk::link_at_tail(loop->edges, node, edge);
        edge->loop = loop;
        if (!edge->curve)
            continue;
        if (!boxed)
            loop->box = edge->curve->box;
        else
            gk_box_union(&loop->box, &edge->curve->box);
        boxed = true;
    }
    return true;
}

// gk_curve_update_box of a line, inline, with the ends it boxed (at its
// start and end parameters); false, the line left as it is, without a record.
inline bool box_line(GkCurve* line, GkPoint* p0, GkPoint* p1)
{
    if (!line->data)
        return false;
    const GkLineData* data = static_cast<const GkLineData*>(line->data);
    *p0 = gk::line_point_at(data, line->start.t);
    *p1 = gk::line_point_at(data, line->end.t);
    gk_box_add_point(gk_box_from_point(&line->box, p0), p1);
    return true;
}

// Replaces the edge's curve by one from `from` to `to`: an arc through its
// middle for an arc, else a straight line. Other curve types are left alone.
void rebuild_edge(GkEdge* edge, const GkPoint& from, const GkPoint& to)
{
    if (edge->curve->type == GK_TYPE_LINE) {
        // In place, as gk_line_new would make it; the tag stays.
        if (!gk::finite(&from) || !gk::finite(&to))
            return;
        *static_cast<GkLineData*>(edge->curve->data) = GkLineData{from, to};
        gk::set_line_range(edge->curve);
        gk_curve_update_box(edge->curve);
        edge->direction = 1;
        return;
    }
    GkCurve* curve = nullptr;
    if (edge->curve->type == GK_TYPE_ARC) {
        GkPoint mid;
        if (!gk_edge_mid_point(edge, &mid))
            return;
        curve = gk_arc_new_three_points(&from, &mid, &to);
    }
    if (!curve)
        return;
    gk_edge_set_curve(edge, curve);
    edge->direction = 1;
}

// Where two lines meet as gk_curve_intersect finds it, from the same
// closed forms but without its lists: nothing when their boxes lie apart
// by δ or their carriers are parallel, the ends of their shared stretch when
// the carriers coincide (as nearly every pair at a tangent joint does). -1
// where the carriers cross: the range rules of the general path decide that.
int32_t line_meetings(const GkCurve* a, const GkCurve* b, GkPoint points[2])
{
    if (!gk_box_overlap(&a->box, &b->box, gk::delta()))
        return 0;
    const GkLineData* la = static_cast<const GkLineData*>(a->data);
    const GkLineData* lb = static_cast<const GkLineData*>(b->data);
    double t1[4];
    double t2[4];
    GkPoint found[4];
    int32_t kinds[4];
    int32_t n = gk_line_line_isect(la, lb, t1, t2, found, kinds, nullptr);
    if (n == GK_ISECT_COINCIDENT)
        n = gk_line_overlap(la, a->start.t, a->end.t, lb, b->start.t, b->end.t, t1, t2, found, kinds);
    else if (n != 0)
        return -1;
    for (int32_t k = 0; k < n && k < 2; ++k)
        points[k] = found[k];
    return n;
}

// The number of points where a and b meet (gk_curve_intersect) and the
// first two of them; -1 when memory runs out.
int32_t meetings(const GkCurve* a, const GkCurve* b, GkPoint points[2])
{
    if (a->type == GK_TYPE_LINE && b->type == GK_TYPE_LINE && a->data && b->data) {
        const int32_t n = line_meetings(a, b, points);
        if (n >= 0)
            return n;
    }
    GkList* found = gk_list_new();
    if (!found)
        return -1;
    const int32_t n = gk_curve_intersect(a, b, found);
    int32_t k = 0;
    for (GkNode* node = found->head; node && k < 2; node = node->next)
        points[k++] = static_cast<const GkIntersection*>(node->item)->point;
    gk_list_free_with(found, gk_free);
    return n;
}

// Bounds on gk_curve_length of a line without its root: the chord lies
// between its larger coordinate difference and their sum, and hypot errs far
// less than the margins kept. False for other curves.
bool line_length_bounds(const GkCurve* line, double* low, double* high)
{
    if (line->type != GK_TYPE_LINE || !line->data)
        return false;
    const GkLineData* data = static_cast<const GkLineData*>(line->data);
    const double dx = std::fabs(data->p1.x - data->p0.x);
    const double dy = std::fabs(data->p1.y - data->p0.y);
    const double range = std::fabs(line->end.t - line->start.t);
    *low = std::max(dx, dy) * range * (1 - 1e-12);
    *high = (dx + dy) * range * (1 + 1e-12);
    return std::isfinite(*high);
}

// Which of a and b is more than ten times as long as the other, as close_gap
// compares gk_curve_length: 1 for a, -1 for b, 0 for neither. Lines of like
// lengths, as nearly all are, are told without measuring them.
int32_t far_longer(const GkCurve* a, const GkCurve* b)
{
    double low_a = 0;
    double high_a = 0;
    double low_b = 0;
    double high_b = 0;
    if (line_length_bounds(a, &low_a, &high_a) && line_length_bounds(b, &low_b, &high_b) &&
        10 * low_b >= high_a && high_b <= 10 * low_a)
        return 0;
    const double la = gk_curve_length(a);
    const double lb = gk_curve_length(b);
    if (lb * 10 < la)
        return 1;
    return lb > 10 * la ? -1 : 0;
}

// Closes the gap from a's end ea to b's start sb, found between 1e-6 and g.
[[gnu::noinline]] void close_gap(GkEdge* a, GkEdge* b, double g, const GkPoint& ea, const GkPoint& sb)
{
    GkPoint sa;
    GkPoint eb;
    if (!gk::edge_point(a, false, &sa) || !gk::edge_point(b, true, &eb))
        return;
    if (a->curve->type == GK_TYPE_CORNER || b->curve->type == GK_TYPE_CORNER)
        return;
    GkPoint x[2];
    const int32_t n = meetings(a->curve, b->curve, x);
    if (n < 0)
        return;
    GkPoint m;
    gk_point_mid(&ea, &sb, &m);
    auto meet = [&](const GkPoint& p) {
        rebuild_edge(a, sa, p);
        rebuild_edge(b, p, eb);
    };
    if (n == 1) {
        if (gk_point_distance(&x[0], &m) <= g) {
            const int32_t longer = far_longer(a->curve, b->curve);
            if (longer > 0)
                rebuild_edge(a, sa, sb);
            else if (longer < 0)
                rebuild_edge(b, ea, eb);
            else
                meet(x[0]);
        }
    } else if (n == 0 || n == 2) {
        const int32_t longer = far_longer(a->curve, b->curve);
        if (longer > 0) {
            rebuild_edge(a, sa, sb);
        } else if (longer < 0) {
            rebuild_edge(b, ea, eb);
        } else if (n == 0) {
            meet(m);
        } else {
            GkPoint p;
            gk_point_mid(&x[0], &x[1], &p);
            if (gk_point_distance(&x[0], &x[1]) < g && gk_point_distance(&p, &m) < g)
                meet(p);
        }
    }
}

// The widest gap between a chain's offsets that is closed, for offsets by d.
double widest_gap(double d)
{
    return 1.1 * (d * kGkJointAngle);
}

// Whether the gap from an edge's end to the next edge's start is one to
// close: most joints meet exactly or nearly, and squared distances spare the root.
inline bool gap_to_close(const GkPoint& end, const GkPoint& start, double g)
{
    const double gap_sq = (end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y);
    return !(gap_sq >= g * g || gap_sq <= 1e-12);
}

// Inline: the closing itself is rare and kept out of line.
inline void repair_gap(GkEdge* a, GkEdge* b, double g)
{
    GkPoint ea;
    GkPoint sb;
    if (!gk::edge_point(a, true, &ea) || !gk::edge_point(b, false, &sb) || !gap_to_close(ea, sb, g))
        return;
    close_gap(a, b, g, ea, sb);
}

// The joints to close of the long chains placed whole, told while their
// lines were boxed. No other joint there needs looking at again: closing a
// gap moves only the ends at its joint, each edge's far end stays as it was.
struct OpenJoints {
    struct Chain {
        const GkLoop* loop;
        size_t first; // its joints, a run in joints
        size_t last;
    };
    std::vector<Chain> chains;
    std::vector<std::pair<GkEdge*, GkEdge*>> joints;
};

void repair_small_gaps(GkList* chains, double d, const OpenJoints& known)
{
    const double g = widest_gap(d);
    size_t next_known = 0;
    for (GkNode* node = chains->head; node; node = node->next) {
        GkLoop* chain = static_cast<GkLoop*>(node->item);
        if (next_known < known.chains.size() && known.chains[next_known].loop == chain) {
            const OpenJoints::Chain& run = known.chains[next_known++];
            for (size_t k = run.first; k < run.last; ++k)
                repair_gap(known.joints[k].first, known.joints[k].second, g);
        } else {
            for (GkNode* e = chain->edges->head; e && e->next; e = e->next)
                repair_gap(edge_at(e), edge_at(e->next), g);
        }
        if (node->next && chain->edges->tail) {
            GkLoop* next = static_cast<GkLoop*>(node->next->item);
            if (next->edges->head)
                repair_gap(edge_at(chain->edges->tail), edge_at(next->edges->head), g);
        }
    }
    if (chains->head) {
        GkLoop* first = static_cast<GkLoop*>(chains->head->item);
        GkLoop* last = static_cast<GkLoop*>(chains->tail->item);
        if (first->edges->head && last->edges->tail)
            repair_gap(edge_at(last->edges->tail), edge_at(first->edges->head), g);
    }
}

// offset_curve of a polyline or spline, through a list.
[[gnu::noinline]] int32_t offset_pieces(const GkCurve* curve, double d, bool shared, GkList* scratch,
                                        std::vector<GkCurve*>& curves)
{
    if (!scratch)
        return 0;
    GkCurve* copy = nullptr;
    if (shared && gk_type_is_spline(curve->type)) {
        copy = gk_curve_copy(curve);
        if (!copy)
            return 0;
        curve = copy;
    }
    gk_list_clear(scratch);
    const int32_t n = gk_curve_offset(curve, d, scratch);
    for (GkNode* c = scratch->head; c; c = c->next)
        curves.push_back(static_cast<GkCurve*>(c->item));
    gk_list_clear(scratch);
    gk_curve_free(copy);
    return n;
}

// Offsets one curve into curves (appended); returns the count. A curve shared
// with the source loop is offset through a copy when the offset may fill a
// cache in it (conics and splines). A line's offset is left without its box,
// its records taken from records.
// Inline for the lines, arcs and corners of nearly every chain.
inline int32_t offset_curve(const GkCurve* curve, double d, bool shared, GkList* scratch,
                            std::vector<GkCurve*>& curves, gk::LineRecords& records)
{
    if (curve->type == GK_TYPE_POLYLINE || gk_type_is_spline(curve->type))
        return offset_pieces(curve, d, shared, scratch, curves);
    // Lines, arcs and corners give at most one curve: no list needed.
    GkCurve* single =
        curve->data && std::isfinite(d) ? gk::offset_single(curve, d, false, &records) : nullptr;
    if (!single)
        return 0;
    curves.push_back(single);
    return 1;
}

// Offsets chains one after the other into a result list: a chain that stays
// clean while every chain before it did keeps its edges together; any other
// is gathered again into pieces by nearest ends.
class ChainOffsetter
{
public:
    // planned: the chains come from plan_joints, whose convex joints left
    // without a corner are met at the crossing of their offsets.
    ChainOffsetter(GkList* result, double d, const GkOffsetOptions* options, bool planned = false)
        : result_(result), d_(d), mode_(options ? options->corner_mode : GK_CORNER_ROUND),
          offsets_(gk_list_new()), planned_(planned)
    {
    }
    ~ChainOffsetter() { gk_list_free(offsets_); } // its curves belong to the new edges
    ChainOffsetter(const ChainOffsetter&) = delete;
    ChainOffsetter& operator=(const ChainOffsetter&) = delete;

    // Offsets the edges into new edges; false when the chain is not clean
    // (an edge gave other than one curve). shared: the curves belong to the source loop.
    // item_at(i) is the chain's i-th of count edges (a gk::ItemView).
    template <class ItemAt> bool offset_edges(size_t count, ItemAt item_at, bool shared, bool closed)
    {
        fresh_.clear();
        from_corner_.clear();
        // Lines, arcs and round corners give one edge each: room for them at
        // once, as doubling would hold up to half as much again.
        fresh_.reserve(count);
        from_corner_.reserve(count);
        gaps_.clear();
        soft_.clear();
        sharp_.clear();
        bool clean = true;
        // Nearly every item gives one edge, a line's with a curve and a record.
        gk::LineRecords line_records(count);
        gk::RecordRun<GkEdge> edge_records(count);
        for (size_t i = 0; i < count; ++i) {
            const gk::ItemView item = item_at(i);
            const GkEdge* edge = item.edge;
            curves_.clear();
            const int32_t n = offset_curve(edge->curve, edge->direction < 0 ? -d_ : d_, shared, offsets_,
                                           curves_, line_records);
            if (n == 0 && edge->curve->type == GK_TYPE_ARC && (closed || !fresh_.empty())) {
                // An arc whose offset vanished: bridged below when it can be.
                if (gaps_.empty() || gaps_.back().after != fresh_.size())
                    gaps_.push_back(Gap{fresh_.size(), item.end_joint});
                gaps_.back().joint = item.end_joint;
                if (!fresh_.empty())
                    fresh_.back()->end_joint = GK_JOINT_NONE;
                continue;
            }
            bool single = n == 1;
            if (edge->curve->type == GK_TYPE_CORNER && mode_ != GK_CORNER_ROUND && n == 1) {
                lines_.clear();
                if (corner_lines(curves_.back(), mode_, lines_)) {
                    gk_curve_free(curves_.back());
                    curves_.pop_back();
                    curves_.insert(curves_.end(), lines_.begin(), lines_.end());
                } else {
                    for (GkCurve* line : lines_)
                        gk_curve_free(line);
                }
            }
            for (GkCurve* curve : curves_) {
                GkEdge* made = gk::edge_in(edge_records.take(), nullptr, curve, edge->direction);
                if (!made) {
                    gk_curve_free(curve);
                    clean = false;
                    single = false;
                    continue;
                }
                made->flags |= edge->flags;
                // Only the chain edges' roots (edges of the source loop; none
                // for corners) outlive the chain edges.
                made->source = item.source;
                fresh_.push_back(made);
                from_corner_.push_back(edge->curve->type == GK_TYPE_CORNER);
            }
            if (single && !fresh_.empty()) {
                fresh_.back()->end_joint = item.end_joint;
                // A concave joint kept inside the chain (see plan_joints).
                if (item.end_joint == GK_JOINT_CONCAVE && i + 1 < count)
                    soft_.push_back(fresh_.size());
                // A convex joint left without a corner (see plan_joints).
                if (planned_ && item.end_joint == GK_JOINT_CONVEX && i + 1 < count)
                    sharp_.push_back(fresh_.size());
            } else {
                if (!fresh_.empty())
                    fresh_.back()->end_joint = GK_JOINT_NONE;
                clean = false;
            }
        }
        // The offsets at a concave joint inside the chain meet where they cross.
        for (const size_t after : soft_) {
            const bool met =
                after < fresh_.size() && gk::bridge_offsets(fresh_[after - 1], fresh_[after], d_, false);
            clean = clean && met;
        }
        for (const size_t after : sharp_) {
            const bool met =
                after < fresh_.size() && gk::meet_offsets(fresh_[after - 1], fresh_[after], d_, false);
            if (met)
                fresh_[after - 1]->end_joint = GK_JOINT_TANGENT;
            clean = clean && met;
        }
        // Each line gets its box once, its ends final. The joints to close
        // are told from the same ends where the chain will be placed whole as
        // it stands, and is long: a few joints cost less to look at again.
        told_ = clean && all_clean_ && gaps_.empty() && fresh_.size() >= kToldChain;
        if (told_) {
            box_and_tell();
        } else {
            for (GkEdge* edge : fresh_)
                if (edge->curve->type == GK_TYPE_LINE)
                    gk_curve_update_box(edge->curve);
        }
        return bridge_gaps(closed) && clean;
    }

    // Boxes the lines and tells the joints to close in open_ (see OpenJoints).
    void box_and_tell()
    {
        const double g = widest_gap(d_);
        open_.clear();
        GkEdge* const* edges = fresh_.data();
        const size_t count = fresh_.size();
        GkPoint end{}; // the edge before's
        bool have_end = false;
        for (size_t k = 0; k < count; ++k) {
            const GkEdge* edge = edges[k];
            GkPoint p0;
            GkPoint p1;
            bool have_start = false;
            bool have_next_end = false;
            if (edge->curve->type == GK_TYPE_LINE && box_line(edge->curve, &p0, &p1)) {
                // The start and end as gk::edge_point reads them.
                if (edge->direction < 0)
                    std::swap(p0, p1);
                have_start = have_next_end = true;
            } else {
                have_start = gk::edge_point(edge, false, &p0);
                have_next_end = gk::edge_point(edge, true, &p1);
            }
            if (have_end && have_start && gap_to_close(end, p0, g))
                open_.push_back(k - 1);
            end = p1;
            have_end = have_next_end;
        }
    }

    // Hands the new edges to the chain (and to new loops for all pieces but
    // the last) and appends it to the result; frees it when no edge is left.
    void place(GkLoop* chain, bool clean)
    {
        if (clean && all_clean_) {
            if (set_edges(chain, fresh_.data(), fresh_.data() + fresh_.size()) && told_) {
                const size_t first = known_.joints.size();
                for (const size_t k : open_)
                    known_.joints.emplace_back(fresh_[k], fresh_[k + 1]);
                known_.chains.push_back(OpenJoints::Chain{chain, first, known_.joints.size()});
            }
            gk_list_append(result_, chain);
            return;
        }
        all_clean_ = false;
        gatherer_.gather(fresh_, gk::delta());
        const size_t pieces = gatherer_.pieces();
        for (size_t k = 0; k + 1 < pieces; ++k) {
            GkLoop* loop = gk_loop_new(nullptr, nullptr);
            if (!loop) {
                for (GkEdge* const* edge = gatherer_.piece_begin(k); edge != gatherer_.piece_end(k); ++edge)
                    gk_edge_free(*edge);
                continue;
            }
            loop->source = chain->source;
            set_edges(loop, gatherer_.piece_begin(k), gatherer_.piece_end(k));
            gk_loop_update_closed(loop);
            close_if_possible(loop, 10 * gk::delta());
            gk_list_append(result_, loop);
        }
        if (pieces == 0) {
            gk_loop_free(chain);
            return;
        }
        set_edges(chain, gatherer_.piece_begin(pieces - 1), gatherer_.piece_end(pieces - 1));
        gk_loop_update_closed(chain);
        close_if_possible(chain, 10 * gk::delta());
        gk_list_append(result_, chain);
    }

    // Joins the offsets on either side of each run of vanished arcs where
    // they cross, leaving out the offsets of the corners between them (they
    // lie in the swallowtail too); in a closed chain a run may wrap round
    // from its end to its start. False when some gap stays open.
    bool bridge_gaps(bool closed)
    {
        if (gaps_.empty())
            return true;
        const size_t n = fresh_.size();
        if (!closed) {
            for (const Gap& gap : gaps_)
                if (gap.after == 0 || gap.after == n)
                    return false;
        } else if (gaps_.size() > 1 && gaps_.front().after == 0 && gaps_.back().after == n) {
            gaps_.back().joint = gaps_.front().joint; // one run, across the chain's start
            gaps_.erase(gaps_.begin());
        }
        if (n < 2)
            return false;
        bool all = true;
        std::vector<bool> dropped(n, false);
        for (const Gap& gap : gaps_) {
            bool bridged = false;
            // Up to two corner offsets either side may give way.
            for (size_t reach = 0; reach <= 4 && !bridged; ++reach) {
                for (size_t back = 0; back <= std::min<size_t>(reach, 2) && !bridged; ++back) {
                    const size_t ahead = reach - back;
                    if (ahead > 2 || back + ahead + 2 > n)
                        continue;
                    const size_t b = (gap.after + n - 1 - back) % n;
                    const size_t a = (gap.after + ahead) % n;
                    bool skippable = !dropped[b] && !dropped[a];
                    for (size_t k = (b + 1) % n; k != a; k = (k + 1) % n)
                        skippable = skippable && from_corner_[k] && !dropped[k];
                    if (!skippable || !gk::bridge_offsets(fresh_[b], fresh_[a], d_))
                        continue;
                    for (size_t k = (b + 1) % n; k != a; k = (k + 1) % n)
                        dropped[k] = true;
                    fresh_[b]->end_joint = gap.joint;
                    bridged = true;
                }
            }
            all = all && bridged;
        }
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k) {
            if (dropped[k])
                gk_edge_free(fresh_[k]);
            else
                fresh_[kept++] = fresh_[k];
        }
        fresh_.resize(kept);
        return all;
    }

    const OpenJoints& open_joints() const { return known_; }

    // The new edges of the last chain, when it could not be placed.
    void drop_fresh()
    {
        for (GkEdge* edge : fresh_)
            gk_edge_free(edge);
        fresh_.clear();
    }

private:
    GkList* result_;
    double d_;
    int32_t mode_;
    GkList* offsets_;
    bool all_clean_ = true;
    std::vector<GkEdge*> fresh_;
    std::vector<bool> from_corner_; // fresh_[k] is the offset of a corner
    // A run of arcs whose offsets vanished, before fresh_[after].
    struct Gap {
        size_t after;
        int32_t joint; // end joint of the run's last arc
    };
    std::vector<Gap> gaps_;
    std::vector<size_t> soft_;  // concave joints inside the chain, before fresh_[k]
    std::vector<size_t> sharp_; // convex joints without a corner, before fresh_[k]
    static constexpr size_t kToldChain = 16;
    bool told_ = false;        // fresh_'s joints to close are told in open_
    std::vector<size_t> open_; // joints to close: k for fresh_[k]'s end
    OpenJoints known_;         // of the chains placed whole
    bool planned_;
    std::vector<GkCurve*> curves_;
    std::vector<GkCurve*> lines_;
    Gatherer gatherer_;
};

} // namespace

GkList* gk_chains_offset(GkList* chains, double d, const GkOffsetOptions* options)
{
    if (!chains)
        return nullptr;
    GkList* result = gk_list_new();
    if (!result)
        return nullptr;
    {
        ChainOffsetter offsetter(result, d, options);
        std::vector<const GkEdge*> edges;
        for (GkNode* node = chains->head; node; node = node->next) {
            GkLoop* chain = static_cast<GkLoop*>(node->item);
            edges.clear();
            for (GkNode* e = chain->edges->head; e; e = e->next)
                edges.push_back(edge_at(e));
            const bool clean = offsetter.offset_edges(
                edges.size(),
                [&](size_t i) {
                    return gk::ItemView{edges[i], edges[i]->end_joint, edges[i]->source};
                },
                false, chain->closed != 0);
            gk_list_for_each(chain->edges, free_edge);
            gk_list_clear(chain->edges);
            offsetter.place(chain, clean);
        }
        repair_small_gaps(result, d, offsetter.open_joints());
    }
    gk_list_free(chains);
    return result;
}

GkList* gk::offset_planned_chains(ChainPlan& plan, GkLoop* root, double d, const GkOffsetOptions* options)
{
    GkList* result = gk_list_new();
    if (!result)
        return nullptr;
    bool ok = true;
    {
        ChainOffsetter offsetter(result, d, options, true);
        ItemEdge made;
        size_t first = 0;
        for (const size_t last : plan.ends) {
            const bool closed = chain_closed(plan, first, last);
            // The plan's items are read in place: no list of them beside the offsets.
            const bool clean = offsetter.offset_edges(
                last - first, [&](size_t i) { return plan.view_of(plan.items[first + i], &made); }, true,
                closed);
            // The working loop the chain of edge copies would have been.
            GkLoop* chain = gk_loop_new(nullptr, nullptr);
            if (!chain) {
                offsetter.drop_fresh();
                ok = false;
                break;
            }
            chain->source = root;
            chain->closed = closed ? 1 : 0;
            offsetter.place(chain, clean);
            first = last;
        }
        if (ok)
            repair_small_gaps(result, d, offsetter.open_joints());
    }
    if (!ok) {
        gk_list_free_with(result, [](void* loop) { gk_loop_free(static_cast<GkLoop*>(loop)); });
        return nullptr;
    }
    return result;
}
