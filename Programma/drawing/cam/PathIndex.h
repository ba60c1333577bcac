#pragma once

#include "drawing/cam/NearTree.h"
#include "kernel/GeomKernel.h"

#include <vector>

// A polyline path measured once: the path length at each of its vertices, so
// that the length to a place, the place at a length and a part of the path
// cost a logarithm of its size (and the part's own size) rather than a walk
// from its start. A curve that is not a polyline measures as empty.
class CPathLengths
{
public:
    explicit CPathLengths(const GkCurve* curve);

    const GkCurve* Curve() const { return m_curve; }
    double Length() const { return m_prefix.empty() ? 0.0 : m_prefix.back(); }
    // The path length from the start to the parameter.
    double LengthAt(const GkCurveParam& at) const;
    // The parameter at path length s from the start, within the range: the
    // segment holding s, then bisection on the length. An end that falls on
    // a vertex keeps the segment before it.
    GkCurveParam ParamAt(double s, bool asEnd) const;
    // The part between the path lengths from and to as a new polyline (the
    // caller's), null when none is left; on a closed path a part reaching
    // past the end runs over the start, and one starting past the end begins
    // that much after the start.
    GkCurve* Piece(double from, double to, bool closed) const;

    int SegmentCount() const { return int(m_records.size()); }
    // Segment j: its record and the part of it within the range.
    const GkArcData& Record(int j) const { return m_records[size_t(j)]; }
    double SegmentParam(int j) const { return double(m_first + j); }
    double PartFrom(int j) const;
    double PartTo(int j) const;

private:
    double PartLength(int j, double t0, double t1) const;
    // The vertices of the part between two parameters; empty when it is no
    // longer than the kernel's distance tolerance.
    std::vector<GkVertex> Vertices(double t0, double t1) const;

    const GkCurve* m_curve = nullptr;
    GkCurveParam m_start{0, 0}, m_end{0, 0};
    int m_first = 0;
    std::vector<GkArcData> m_records;
    // m_prefix[j]: the length from the start to where segment j's part begins.
    std::vector<double> m_prefix;
};

// Several polyline paths searched together for the point nearest to a place.
class CPathSet
{
public:
    explicit CPathSet(const std::vector<const GkCurve*>& curves);

    struct Place {
        int path = -1;
        GkCurveParam at{0, 0};
        GkPoint foot{0, 0};
        double distance = 0.0;
    };
    // The nearest point of the paths nearer than limit to q, the earlier path
    // and segment among equals; false for none.
    bool Nearest(const GkPoint& q, double limit, Place* out) const;

    const CPathLengths& Path(int i) const { return m_paths[size_t(i)]; }

private:
    struct SegmentOf {
        int path;
        int segment;
    };
    // The nearest point of one segment's part to q.
    Place OnSegment(int item, const GkPoint& q) const;

    std::vector<CPathLengths> m_paths;
    std::vector<SegmentOf> m_segments;
    CNearTree m_tree;
};
