/*
 * Converts between parameter and arc length along a polyline, cuts out pieces by length, and finds
 * the place on a set of polylines nearest to a point. The CPathLengths constructor copies the
 * segments of the curve's range into records and sums their lengths, and the later calls work from
 * these. Piece turns lengths into parameters with ParamAt and has Vertices gather the points
 * between them. CPathSet wraps each recorded segment in a circle for CNearTree and measures the
 * exact distance with OnSegment. A refused curve leaves no records, which the length calls test
 * for first.
 */
#include "drawing/cam/PathIndex.h"

#include "drawing/element/PolylineBuild.h"

#include <algorithm>
#include <cmath>
#include <limits>

CPathLengths::CPathLengths(const GkCurve* curve)
{
    // The negated tests also turn away NaN, and the upper bound keeps the casts to int in range.
    if (!curve || curve->type != GK_TYPE_POLYLINE || !curve->data || !(curve->start.t <= curve->end.t) ||
        !(curve->start.t >= 0) || !(curve->end.t < double(std::numeric_limits<int>::max())))
        return;
    m_curve = curve;
    m_start = curve->start;
    m_end = curve->end;
    m_first = int(std::floor(m_start.t));
    // A range from 2.3 to 4.6 gives m_first 2 and last 5, so segments 2, 3 and 4. The max keeps
    // one segment for a range of no length, such as 3 to 3.
    const int last = std::max(m_first + 1, int(std::ceil(m_end.t)));
    // The segments of the range, block by block (a block's first vertex
    // repeats the last one of the block before).
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    int segment = 0;
    for (int32_t k = 0, chunks = gk_polyline_chunk_count(data); k < chunks && segment < last; ++k) {
        GkVertexChunk chunk;
        if (!gk_polyline_get_chunk(data, k, &chunk))
            break;
        for (int32_t i = 0; i + 1 < chunk.count && segment < last; ++i, ++segment) {
            if (segment < m_first)
                continue;
            GkArcData record;
            gk_vertex_segment(chunk.vertices, i, &record);
            m_records.push_back(record);
        }
    }
    // Entry j is the length before segment j: parts of 5, 3 and 4 give 0, 5, 8, 12. The first and
    // last segments count only with their part inside the range.
    m_prefix.assign(m_records.size() + 1, 0.0);
    for (int j = 0; j < SegmentCount(); ++j)
        m_prefix[size_t(j) + 1] = m_prefix[size_t(j)] + PartLength(j, PartFrom(j), PartTo(j));
}

double CPathLengths::PartFrom(int j) const
{
    return std::max(m_start.t, SegmentParam(j));
}

double CPathLengths::PartTo(int j) const
{
    return std::min(m_end.t, SegmentParam(j) + 1);
}

double CPathLengths::PartLength(int j, double t0, double t1) const
{
    const double u0 = std::clamp(t0 - SegmentParam(j), 0.0, 1.0),
                 u1 = std::clamp(t1 - SegmentParam(j), 0.0, 1.0);
    if (!(u1 > u0))
        return 0.0;
    if (u0 == 0 && u1 == 1)
        return gk_bulge_arc_length(&Record(j));
    GkArcData piece;
    gk_arc_record_piece(&Record(j), u0, u1, &piece);
    return gk_bulge_arc_length(&piece);
}

double CPathLengths::LengthAt(const GkCurveParam& at) const
{
    if (m_records.empty())
        return 0.0;
    const double t = std::clamp(at.t, m_start.t, m_end.t);
    // At the end of a range from 0 to 3 the floor is 3, one past the last segment; the clamp
    // brings it back to segment 2, counted in full.
    const int j = std::clamp(int(std::floor(t)) - m_first, 0, SegmentCount() - 1);
    return m_prefix[size_t(j)] + PartLength(j, PartFrom(j), t);
}

GkCurveParam CPathLengths::ParamAt(double s, bool asEnd) const
{
    if (m_records.empty())
        return m_start;
    // The first segment whose part ends at s or beyond; the last one when
    // none does before it.
    const int last = SegmentCount() - 1;
    // With sums 0, 5, 8, 12 the search sees 5 and 8: s = 6 finds segment 1, s = 5 stays in segment
    // 0, and s = 10 falls through to segment 2.
    const auto past = std::lower_bound(m_prefix.begin() + 1, m_prefix.begin() + 1 + last, s);
    const int j = int(past - (m_prefix.begin() + 1));
    const double from = PartFrom(j), before = m_prefix[size_t(j)];
    double lo = from, hi = std::min(std::floor(from) + 1.0, m_end.t);
    // Length grows with the parameter, so halving closes in on s. At large parameters neighbouring
    // doubles lie further apart than 1e-13, and the cap of 60 ends the loop.
    for (int i = 0; i < 60 && hi - lo > 1e-13; ++i) {
        const double mid = (lo + hi) / 2;
        if (before + PartLength(j, from, mid) < s)
            lo = mid;
        else
            hi = mid;
    }
    const double t = std::clamp((lo + hi) / 2, m_start.t, m_end.t);
    int32_t index = int32_t(std::trunc(t));
    // A whole t belongs to two segments: t = 3 gets index 2 where it ends a piece and 3 where it
    // starts one.
    if (asEnd && index > m_start.index && double(index) == t)
        --index;
    return GkCurveParam{t, std::clamp(index, m_start.index, m_end.index)};
}

std::vector<GkVertex> CPathLengths::Vertices(double t0, double t1) const
{
    std::vector<GkVertex> out;
    if (m_records.empty() || !(LengthAt({t1, 0}) - LengthAt({t0, 0}) > gk_get_distance_tolerance()))
        return out;
    // Each segment's part as the kernel makes a polyline's segment curve:
    // its ends and, for an arc, the bulge through its middle.
    const double eps = gk_get_zero_tolerance();
    const int j0 = std::clamp(int(std::floor(t0)) - m_first, 0, SegmentCount() - 1);
    for (int j = j0; j < SegmentCount() && SegmentParam(j) < t1; ++j) {
        const double u0 = std::max(t0, SegmentParam(j)) - SegmentParam(j);
        const double u1 = std::min(t1, SegmentParam(j) + 1) - SegmentParam(j);
        // Stops at a sliver of the next segment, left when t1 lies just past a vertex, which would
        // add a second vertex almost on the last.
        if (j > j0 && !(u1 > u0 + eps))
            break;
        const GkArcData& r = Record(j);
        const bool arc = std::fabs(r.bulge) > eps;
        GkCurvePtr segment(arc ? gk_arc_new_bulge(&r.p0, &r.p1, r.bulge) : gk_line_new(&r.p0, &r.p1));
        if (!segment)
            return {};
        segment->start.t = u0;
        segment->end.t = u1;
        GkPoint a, b, m;
        if (!gk_curve_start_point(segment.get(), &a) || !gk_curve_end_point(segment.get(), &b))
            return {};
        double bulge = 0.0;
        if (arc && gk_curve_mid_point(segment.get(), &m))
            bulge = BulgeThroughPoints(a, m, b);
        if (out.empty())
            out.push_back({a.x, a.y, 0.0});
        // A vertex carries the bulge of the segment that leaves it, so it is set on the vertex
        // before, and the last vertex keeps 0.
        out.back().bulge = bulge;
        out.push_back({b.x, b.y, 0.0});
    }
    return out;
}

GkCurve* CPathLengths::Piece(double from, double to, bool closed) const
{
    if (m_records.empty())
        return nullptr;
    const double length = Length();
    // On a closed path of length 12, 13 to 15 moves back to 1 to 3, while 10 to 15 wraps and is
    // joined from 10 to 12 and 0 to 3. Only one lap is taken off.
    if (closed && from >= length) {
        from -= length;
        to -= length;
    }
    from = std::max(from, 0.0);
    const bool wraps = closed && to > length;
    if (!(to > from))
        return nullptr;
    // A stretch too short to copy is left out: the piece only gets shorter.
    const GkCurveParam a = ParamAt(from, false);
    const GkCurveParam b = wraps ? m_end : ParamAt(std::min(to, length), true);
    std::vector<GkVertex> joined = Vertices(a.t, b.t);
    if (wraps) {
        const GkCurveParam c = ParamAt(to - length, true);
        std::vector<GkVertex> rest = Vertices(m_start.t, c.t);
        if (!rest.empty()) {
            if (joined.empty()) {
                joined = std::move(rest);
            } else {
                // The head's last vertex is the tail's first (the path's start).
                joined.back().bulge = rest.front().bulge;
                joined.insert(joined.end(), rest.begin() + 1, rest.end());
            }
        }
    }
    return joined.size() < 2 ? nullptr : PolylineFromVertices(joined);
}

CPathSet::CPathSet(const std::vector<const GkCurve*>& curves)
{
    m_paths.reserve(curves.size());
    std::vector<CNearTree::Item> items;
    for (const GkCurve* curve : curves) {
        // A refused curve still takes its slot, so a path number is the position in curves. Items
        // and m_segments grow in step, which lets a tree index lead back to path and segment.
        m_paths.emplace_back(curve);
        const CPathLengths& path = m_paths.back();
        for (int j = 0; j < path.SegmentCount(); ++j) {
            // A bulged segment lies within half its chord times the larger of
            // 1 and its bulge of the chord's middle.
            const GkArcData& r = path.Record(j);
            const double chord = std::hypot(r.p1.x - r.p0.x, r.p1.y - r.p0.y);
            // A chord of 10 with bulge 0.5 rises 2.5 and fits in radius 5; with bulge 2 it rises
            // 10 and needs radius 10. The small surplus covers rounding, since CNearTree relies on
            // the circle holding all of the segment.
            const double radius = chord / 2 * std::max(1.0, std::fabs(r.bulge)) * (1 + 1e-9) + 1e-12;
            items.push_back({{(r.p0.x + r.p1.x) / 2, (r.p0.y + r.p1.y) / 2}, radius});
            m_segments.push_back({int(m_paths.size()) - 1, j});
        }
    }
    m_tree = CNearTree(std::move(items));
}

CPathSet::Place CPathSet::OnSegment(int item, const GkPoint& q) const
{
    const SegmentOf& s = m_segments[size_t(item)];
    const CPathLengths& path = m_paths[size_t(s.path)];
    const GkArcData& record = path.Record(s.segment);
    const double k = path.SegmentParam(s.segment);
    const double u0 = path.PartFrom(s.segment) - k, u1 = path.PartTo(s.segment) - k;
    Place place;
    place.path = s.path;
    double u = 0.0;
    GkPoint foot;
    if (gk_arc_record_param_of_point(&record, &q, &u, &foot) && u >= u0 && u <= u1) {
        place.foot = foot;
    } else {
        // The foot falls off the part: its nearer end is the nearest point.
        GkPoint a, b;
        gk_arc_record_eval(&record, u0, 0, &a);
        gk_arc_record_eval(&record, u1, 0, &b);
        const bool start = std::hypot(a.x - q.x, a.y - q.y) <= std::hypot(b.x - q.x, b.y - q.y);
        u = start ? u0 : u1;
        // At a whole segment's end the stored vertex is used, free of rounding from the
        // evaluation.
        place.foot = start ? (u0 == 0 ? record.p0 : a) : (u1 == 1 ? record.p1 : b);
    }
    place.at = GkCurveParam{k + std::clamp(u, u0, u1), int32_t(k)};
    place.distance = std::hypot(place.foot.x - q.x, place.foot.y - q.y);
    return place;
}

bool CPathSet::Nearest(const GkPoint& q, double limit, Place* out) const
{
    // The tree gives back only an index, so the winner is measured once more for its foot and
    // parameter. Equal distances go to the earlier path and segment; out stays untouched when
    // nothing lies below limit.
    const int best = m_tree.Nearest(q, limit, [&](int item) { return OnSegment(item, q).distance; });
    if (best < 0)
        return false;
    *out = OnSegment(best, q);
    return true;
}
