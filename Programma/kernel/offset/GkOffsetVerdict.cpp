// Verdicts on stitched offset loops. Every point of a true offset piece lies
// |d| from the source (to rounding); a middle nearer than |d| - 2δ belongs to
// a piece the trimming should have cut away, and so does the middle of a gap
// between edges the loop is joined across. A loop that mixes both, or a
// closed source's offset left open, is a trimming fault: reported, never
// passed off as the offset.

#include "kernel/offset/GkOffsetVerdict.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffsetDistance.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <cmath>

namespace gk {

namespace {

// gk_point_distance(a, b) > limit; hypot only where the coordinates leave it
// open: within a quarter of the limit each, the distance is surely below it,
// and one beyond the limit puts it beyond (hypot never falls below either).
bool apart(const GkPoint& a, const GkPoint& b, double limit)
{
    const double dx = std::fabs(a.x - b.x);
    const double dy = std::fabs(a.y - b.y);
    if (dx <= limit / 4 && dy <= limit / 4)
        return false;
    if (dx > limit || dy > limit)
        return true;
    return gk_point_distance(&a, &b) > limit;
}

// The edge's start and end as gk::edge_point gives them; a line's (nearly
// every edge is one) from one read of its record.
struct EdgeEnds {
    GkPoint start{};
    GkPoint end{};
    bool have_start = true;
    bool have_end = true;

    explicit EdgeEnds(const GkEdge* e)
    {
        if (gk::is_line_edge(e)) {
            start = gk::line_edge_point(e, false);
            end = gk::line_edge_point(e, true);
        } else {
            have_start = gk::edge_point(e, false, &start);
            have_end = gk::edge_point(e, true, &end);
        }
    }
};

} // namespace

ProbeSet::ProbeSet(const std::vector<const GkEdge*>& edges)
{
    size_t size = 16;
    shift_ = 60;
    while (size < 2 * edges.size()) {
        size *= 2;
        --shift_;
    }
    slots_.assign(size, nullptr);
    mask_ = size - 1;
    for (const GkEdge* edge : edges) {
        if (!edge)
            continue;
        size_t k = slot_of(edge);
        while (slots_[k] && slots_[k] != edge)
            k = (k + 1) & mask_;
        slots_[k] = edge;
    }
}

OffsetVerdict judge_offset_loop(const SourceDistance& source, double d, bool source_closed,
                                const GkLoop* loop, const ProbeSet* probes, bool* meet)
{
    // An open loop's length on the offset counts: it is judged edge by edge.
    const bool sampled = probes && (loop->closed || !source_closed);
    // Exact pieces sit within rounding of |d|; allow well above it, far below δ.
    const double on = 1000 * eps();
    const double distance = std::fabs(d);
    int32_t exact = 0;
    int32_t inside = 0;
    int32_t farther = 0;
    double exact_length = 0;
    bool all_meet = true;
    // A gap the loop's ends will be joined across counts like an edge
    // there: stitching that jumped past a lost piece leaves one inside.
    auto joint = [&](const GkPoint& end, const GkPoint& start) {
        // Ends that meet exactly, as most do, need no distance.
        if (end.x == start.x && end.y == start.y)
            return;
        if (apart(end, start, eps()))
            all_meet = false;
        const double dx = end.x - start.x;
        const double dy = end.y - start.y;
        if (dx * dx + dy * dy > 4 * delta() * delta()) {
            const GkPoint across{(end.x + start.x) / 2, (end.y + start.y) / 2};
            if (source.within(across, distance + delta()) - distance < -2 * delta())
                ++inside;
        }
    };
    // Each edge's ends are worked out once: the end waits for the next start.
    GkNode* head = loop->edges->head;
    GkPoint first_start{};
    bool have_first_start = false;
    GkPoint end{};
    bool have_end = false;
    for (GkNode* node = head; node; node = node->next) {
        const EdgeEnds ends(static_cast<const GkEdge*>(node->item));
        if (node == head) {
            first_start = ends.start;
            have_first_start = ends.have_start;
        } else if (have_end && ends.have_start) {
            joint(end, ends.start);
        }
        end = ends.end;
        have_end = ends.have_end;
        if (sampled && !probes->contains(static_cast<const GkEdge*>(node->item)))
            continue;
        GkPoint mid;
        if (!gk_edge_mid_point(static_cast<const GkEdge*>(node->item), &mid))
            continue;
        // Only whether the nearest lies within |d| matters: no farther edge is looked at.
        const double off = source.within(mid, distance + delta()) - distance;
        if (std::fabs(off) <= on) {
            ++exact;
            exact_length += gk_curve_length(static_cast<const GkEdge*>(node->item)->curve);
        } else if (off < -2 * delta()) {
            ++inside;
        } else if (off > on) {
            ++farther;
        }
    }
    if (loop->closed && head && have_end && have_first_start)
        joint(end, first_start);
    if (meet)
        *meet = all_meet;
    // Farther than |d| means the foot found is not the nearest (the middle of
    // a long polyline offset can be judged only piece by piece): no verdict.
    if (exact == 0)
        return farther > 0 ? OffsetVerdict::Keep : OffsetVerdict::Drop;
    if (loop->closed || !source_closed)
        return inside > 0 ? OffsetVerdict::Broken : OffsetVerdict::Keep;
    // Crumbs of the trimming stay open beside a whole offset (bits of the
    // offsets of single short edges); more of the offset than the distance
    // left open is a part the loop lacks.
    return exact_length > distance ? OffsetVerdict::Broken : OffsetVerdict::Drop;
}

} // namespace gk
