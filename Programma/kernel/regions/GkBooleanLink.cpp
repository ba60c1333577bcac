// Booleans: the result loops linked through the junctions of their pieces.
//
// Chaining loose curves by their nearest ends would find the same loops:
// where exactly two pieces taken meet at a junction, within the tolerance,
// each is the other's nearest end. The cut already knows the junctions, so
// no search is needed; anything else (an end left alone, three or more ends
// at one point, a gap, a curve that chaining would first split) is left to
// the chaining.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkCleanup.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gk {

namespace {

constexpr int32_t kNone = -1;

// A piece end: 2·piece for its start, 2·piece + 1 for its end.
struct Meeting {
    int32_t ends[2] = {kNone, kNone};
};

// Lines and arcs short of a whole circle, which chaining takes as they are.
bool linkable(const GkBoolPiece& piece)
{
    const GkCurve* c = piece.source->curve;
    if (!c->data)
        return false;
    if (c->type == GK_TYPE_LINE)
        return true;
    const double delta = gk::delta();
    return c->type == GK_TYPE_ARC && !(std::fabs(piece.t0) <= delta && std::fabs(piece.t1 - 2) <= delta);
}

double distance(const GkPoint& a, const GkPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The point where the piece's curve starts (ends).
bool end_point(const GkBoolPiece& piece, bool at_end, GkPoint* out)
{
    const GkCurve* c = piece.source->curve;
    if (quick_point(c, at_end ? piece.t1 : piece.t0, out))
        return true;
    GkCurveParam p = at_end ? GkCurveParam{piece.t1, piece.index1} : GkCurveParam{piece.t0, piece.index0};
    return gk_curve_eval_point(c, &p, out);
}

// Where more than two ends taken meet at one junction (the cut joined
// points that lie apart, as happens where the boundaries run within the
// distance tolerance of each other over edges shorter than it), the ends
// are told apart by where they are: each group of ends within the tolerance
// of one another becomes a junction of its own (numbered from ids on). False
// when an end lies within the tolerance of two groups.
bool split_crowded(const std::vector<GkBoolPiece>& taken, const std::vector<uint32_t>& count,
                   double tolerance, std::vector<uint32_t>& junction_of, size_t& ids)
{
    std::vector<std::pair<uint32_t, uint32_t>> crowded; // (junction, end)
    for (size_t e = 0; e < junction_of.size(); ++e)
        if (count[junction_of[e]] > 2)
            crowded.emplace_back(junction_of[e], static_cast<uint32_t>(e));
    std::sort(crowded.begin(), crowded.end());
    std::vector<std::pair<GkPoint, uint32_t>> groups; // a point of each group, its junction
    for (size_t k = 0; k < crowded.size();) {
        size_t last = k;
        while (last < crowded.size() && crowded[last].first == crowded[k].first)
            ++last;
        groups.clear();
        for (; k < last; ++k) {
            const uint32_t e = crowded[k].second;
            GkPoint p;
            if (!end_point(taken[e / 2], e % 2 == 1, &p))
                return false;
            int64_t found = -1;
            for (size_t g = 0; g < groups.size(); ++g) {
                if (distance(groups[g].first, p) <= tolerance) {
                    if (found >= 0)
                        return false;
                    found = static_cast<int64_t>(g);
                }
            }
            if (found < 0) {
                groups.emplace_back(p, static_cast<uint32_t>(ids++));
                found = static_cast<int64_t>(groups.size() - 1);
            }
            junction_of[e] = groups[static_cast<size_t>(found)].second;
        }
    }
    return true;
}

// Frees the loops made and the copies no loop took.
void free_made(std::vector<GkLoop*>& loops, std::vector<GkCurve*>& copies, const std::vector<uint8_t>& used)
{
    for (GkLoop* loop : loops)
        gk_loop_free(loop);
    loops.clear();
    for (size_t k = 0; k < copies.size(); ++k)
        if (!used[k])
            gk_curve_free(copies[k]);
    release(copies);
}

} // namespace

Linked link_pieces(std::vector<GkBoolPiece>& taken, Junctions& junctions, double tolerance,
                   std::vector<GkLoop*>& loops, const std::vector<uint32_t>* flags)
{
    const size_t n = taken.size();
    std::vector<uint32_t> junction_of(2 * n);
    std::vector<uint32_t> count(junctions.size(), 0);
    for (size_t i = 0; i < n; ++i) {
        const GkBoolPiece& p = taken[i];
        if (!linkable(p))
            return Linked::No;
        junction_of[2 * i] = junctions.find(p.junction_start);
        junction_of[2 * i + 1] = junctions.find(p.junction_end);
        ++count[junction_of[2 * i]];
        ++count[junction_of[2 * i + 1]];
    }
    size_t ids = junctions.size();
    junctions.release(); // before the result takes its memory
    if (!split_crowded(taken, count, tolerance, junction_of, ids))
        return Linked::No;
    release(count);
    std::vector<Meeting> meetings(ids);
    for (size_t e = 0; e < 2 * n; ++e) {
        Meeting& m = meetings[junction_of[e]];
        if (m.ends[0] == kNone)
            m.ends[0] = static_cast<int32_t>(e);
        else if (m.ends[1] == kNone)
            m.ends[1] = static_cast<int32_t>(e);
        else
            return Linked::No;
    }
    // Every end meets exactly one other, within the tolerance.
    std::vector<int32_t> partner(2 * n);
    for (size_t e = 0; e < 2 * n; ++e) {
        const Meeting& m = meetings[junction_of[e]];
        if (m.ends[1] == kNone)
            return Linked::No;
        partner[e] = m.ends[0] == static_cast<int32_t>(e) ? m.ends[1] : m.ends[0];
        const size_t other = static_cast<size_t>(partner[e]);
        GkPoint p;
        GkPoint q;
        if (other < e && !(end_point(taken[e / 2], e % 2 == 1, &p) &&
                           end_point(taken[other / 2], other % 2 == 1, &q) && distance(p, q) <= tolerance))
            return Linked::No;
    }
    release(meetings);
    release(junction_of);

    // The copies first, so that the pieces are freed before the loops' edges are made.
    std::vector<uint8_t> used(n, 0);
    std::vector<GkCurve*> copies(n, nullptr);
    for (size_t k = 0; k < n; ++k) {
        if (taken[k].whole) {
            copies[k] = gk_curve_copy(taken[k].source->curve);
        } else {
            const GkCurve curve = piece_curve(taken[k]);
            copies[k] = gk_curve_copy(&curve);
        }
        if (!copies[k]) {
            free_made(loops, copies, used);
            release(taken);
            return Linked::Failed;
        }
    }
    release(taken);

    // Each loop starts with the first piece not yet taken, forwards, and
    // follows the junctions back to it.
    const double attach_tolerance = std::max(tolerance, gk::delta());
    for (size_t first = 0; first < n; ++first) {
        if (used[first])
            continue;
        GkLoop* loop = gk_loop_new(nullptr, nullptr);
        if (!loop) {
            free_made(loops, copies, used);
            return Linked::Failed;
        }
        loops.push_back(loop);
        size_t end = 2 * first; // the end of the piece at which it is entered
        bool ok = true;
        for (size_t steps = 0; steps < n && ok; ++steps) {
            const size_t piece = end / 2;
            if (used[piece])
                break;
            used[piece] = 1;
            GkCurve* copy = copies[piece];
            GkEdge* edge = gk_edge_new(loop, copy, end % 2 == 0 ? 1 : -1);
            if (edge && flags)
                edge->flags = (*flags)[piece];
            ok = edge && gk_list_append(loop->edges, edge);
            if (!ok) {
                if (edge)
                    gk_edge_free(edge);
                else
                    gk_curve_free(copy);
                break;
            }
            if (steps == 0)
                loop->box = copy->box;
            else
                gk_box_union(&loop->box, &copy->box);
            end = static_cast<size_t>(partner[end ^ 1]);
        }
        if (!ok) {
            free_made(loops, copies, used);
            return Linked::Failed;
        }
        GkPoint start;
        GkPoint finish;
        loop->closed = gk_loop_start_point(loop, &start) && gk_loop_end_point(loop, &finish) &&
                               distance(start, finish) <= attach_tolerance
                           ? 1
                           : 0;
        gk_loop_close_gaps(loop, tolerance);
    }
    return Linked::Yes;
}

} // namespace gk
