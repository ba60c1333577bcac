/*
 * Collects the cuts made across a triangle and joins them with its boundary edges into closed
 * loops. Boundary edges and cuts are gathered first, BuildLoopEdges copies both into a work list,
 * and ChainLoops uses that list up while it writes contours. Starts and ends are parallel arrays
 * in which one index means one segment, so additions and removals must touch both. Removing cuts
 * affects the loops only if it happens before BuildLoopEdges.
 */
#include "preview3d/SplitTriangle.h"

#include "core/ContourSet.h"
#include "core/Vector3D.h"

#include <memory>

namespace {

constexpr double kCoincident = 1e-7;
constexpr double kOnSegment = 1e-9;
constexpr double kClosed = 1e-9;

} // namespace

CSplitTriangle* CSplitTriangleList::AddNew()
{
    push_back(std::make_unique<CSplitTriangle>());
    return static_cast<CSplitTriangle*>(back().get());
}

void CSplitTriangle::AddBoundaryEdge(const CPoint3D& a, const CPoint3D& b)
{
    m_boundaryStarts.AddPoint(a);
    m_boundaryEnds.AddPoint(b);
}

void CSplitTriangle::GetBoundaryEdge(int i, CPoint3D* a, CPoint3D* b) const
{
    *a = *PtrArrayGetAt(m_boundaryStarts, i);
    *b = *PtrArrayGetAt(m_boundaryEnds, i);
}

// Hands out the stored points themselves, so writing through the pointers moves the edge.
void CSplitTriangle::GetBoundaryEdgePtrs(int i, CPoint3D** a, CPoint3D** b)
{
    *a = PtrArrayGetAt(m_boundaryStarts, i);
    *b = PtrArrayGetAt(m_boundaryEnds, i);
}

// Refuses a repeat in the same direction, a segment joining two corners and one running along a
// side, which the boundary already covers. The reverse of a stored segment is accepted. onEdge is
// only ever set to 1, so the caller must clear it first.
bool CSplitTriangle::CanAddCutSegment(const CPoint3D& a, const CPoint3D& b, int* onEdge) const
{
    for (int i = 0; i < GetCutSegmentCount(); ++i)
        if (PtrArrayGetAt(m_cutStarts, i)->ManhattanDistanceTo(a) < kCoincident &&
            PtrArrayGetAt(m_cutEnds, i)->ManhattanDistanceTo(b) < kCoincident)
            return false;
    auto atVertex = [this](const CPoint3D& p) {
        for (const CPoint3D& v : vertices)
            if (v.ManhattanDistanceTo(p) < kCoincident)
                return true;
        return false;
    };
    if (atVertex(a) && atVertex(b))
        return false;
    for (int e = 0; e < 3; ++e) {
        const CPoint3D& v0 = vertices[e];
        const CPoint3D& v1 = vertices[(e + 1) % 3];
        if (PointOnSegmentTol(a, v0, v1, kOnSegment) && PointOnSegmentTol(b, v0, v1, kOnSegment)) {
            // A segment on a side with practically no length is a mere point; it is accepted and
            // flagged.
            if (a.ManhattanDistanceTo(b) >= kCoincident)
                return false;
            *onEdge = 1;
            return true;
        }
    }
    return true;
}

void CSplitTriangle::AddCutSegment(const CPoint3D& a, const CPoint3D& b, bool bothDirections)
{
    int onEdge = 0;
    if (!CanAddCutSegment(a, b, &onEdge))
        return;
    m_cutStarts.AddPoint(a);
    m_cutEnds.AddPoint(b);
    // Chaining follows edges from start to end and uses each once, so a cut with a region on
    // either side needs one copy per direction. A point on a side gains nothing from a reversed
    // copy.
    if (bothDirections && !onEdge) {
        m_cutStarts.AddPoint(b);
        m_cutEnds.AddPoint(a);
    }
}

bool CSplitTriangle::CanAddCutPoint(const CPoint3D& p) const
{
    for (int i = 0; i < GetCutSegmentCount(); ++i)
        if (PtrArrayGetAt(m_cutStarts, i)->ManhattanDistanceTo(p) < kCoincident ||
            PtrArrayGetAt(m_cutEnds, i)->ManhattanDistanceTo(p) < kCoincident)
            return false;
    for (const CPoint3D& v : vertices)
        if (v.ManhattanDistanceTo(p) < kCoincident)
            return false;
    return true;
}

void CSplitTriangle::AddCutPoint(const CPoint3D& p)
{
    if (!CanAddCutPoint(p))
        return;
    // A point is kept as a segment of zero length, so it shares the arrays and indices of the
    // cuts.
    m_cutStarts.AddPoint(p);
    m_cutEnds.AddPoint(p);
}

void CSplitTriangle::GetCutSegment(int i, CPoint3D* a, CPoint3D* b) const
{
    *a = *PtrArrayGetAt(m_cutStarts, i);
    *b = *PtrArrayGetAt(m_cutEnds, i);
}

void CSplitTriangle::RemoveCutSegment(int i)
{
    m_cutStarts.DeleteAt(i);
    m_cutEnds.DeleteAt(i);
}

// Drops a point cut when another cut starts or ends there. Of two equal points the first goes and
// the second stays, since by then it has no partner.
void CSplitTriangle::RemoveRedundantCutPoints()
{
    for (int i = 0; i < GetCutSegmentCount();) {
        const CPoint3D s = *PtrArrayGetAt(m_cutStarts, i);
        bool redundant = false;
        if (s.ManhattanDistanceTo(*PtrArrayGetAt(m_cutEnds, i)) <= kCoincident) {
            for (int j = 0; j < GetCutSegmentCount() && !redundant; ++j)
                redundant = j != i && (PtrArrayGetAt(m_cutStarts, j)->ManhattanDistanceTo(s) < kCoincident ||
                                       PtrArrayGetAt(m_cutEnds, j)->ManhattanDistanceTo(s) < kCoincident);
        }
        // Removal moves the next cut down to index i, so i advances only when nothing was removed.
        if (redundant)
            RemoveCutSegment(i);
        else
            ++i;
    }
}

// Unlike RemoveRedundantCutPoints, this also drops points that no other cut touches.
void CSplitTriangle::RemoveZeroLengthCuts()
{
    for (int i = 0; i < GetCutSegmentCount();) {
        if (PtrArrayGetAt(m_cutStarts, i)->ManhattanDistanceTo(*PtrArrayGetAt(m_cutEnds, i)) < kCoincident)
            RemoveCutSegment(i);
        else
            ++i;
    }
}

void CSplitTriangle::AddLoopEdge(const CPoint3D& a, const CPoint3D& b, uint32_t flag)
{
    m_loopStarts.AddPoint(a);
    m_loopEnds.AddPoint(b);
    m_loopFlags.push_back(flag);
}

void CSplitTriangle::GetLoopEdge(int i, CPoint3D* a, CPoint3D* b, uint32_t* flag) const
{
    *a = *PtrArrayGetAt(m_loopStarts, i);
    *b = *PtrArrayGetAt(m_loopEnds, i);
    *flag = m_loopFlags[size_t(i)];
}

void CSplitTriangle::RemoveLoopEdge(int i)
{
    m_loopStarts.DeleteAt(i);
    m_loopEnds.DeleteAt(i);
    m_loopFlags.erase(m_loopFlags.begin() + i);
}

// Appends boundary edges with flag 1 before cuts with flag 0; ChainLoops relies on that order.
// Existing loop edges are not cleared, so a second call would double them.
void CSplitTriangle::BuildLoopEdges()
{
    for (int i = 0; i < GetBoundaryEdgeCount(); ++i)
        AddLoopEdge(*PtrArrayGetAt(m_boundaryStarts, i), *PtrArrayGetAt(m_boundaryEnds, i), 1);
    for (int i = 0; i < GetCutSegmentCount(); ++i)
        AddLoopEdge(*PtrArrayGetAt(m_cutStarts, i), *PtrArrayGetAt(m_cutEnds, i), 0);
}

// Returns the number of loops added to the set. Starting from the first remaining edge, it keeps
// appending an edge that begins where the loop ends until the loop returns to its first point or
// nothing fits.
int CSplitTriangle::ChainLoops(CContourSet* set, bool fromBoundaryOnly)
{
    const int k0 = int(set->size());
    const CPoint3D n = GetNormal();
    // Each pass takes at least one edge, so the edges bound the work.
    while (GetLoopEdgeCount() > 0) {
        CPoint3D s, e;
        uint32_t flag = 0;
        GetLoopEdge(0, &s, &e, &flag);
        // Boundary edges come first in the list, so a cut in front means none are left; the
        // remaining cuts stay in the list.
        if (fromBoundaryOnly && flag == 0)
            break;
        CContour3D* loop = set->AddNew();
        loop->AddPoint(s);
        loop->AddPoint(e);
        RemoveLoopEdge(0);
        bool closed = false;
        while (!closed) {
            const int count = int(loop->size());
            const CPoint3D last = *PtrArrayGetAt(*loop, count - 1);
            const CPoint3D prev = *PtrArrayGetAt(*loop, count - 2);
            int best = -1;
            double bestAngle = 0.0;
            for (int i = 0; i < GetLoopEdgeCount(); ++i) {
                const CPoint3D& cs = *PtrArrayGetAt(m_loopStarts, i);
                const CPoint3D& ce = *PtrArrayGetAt(m_loopEnds, i);
                if (!(Length3D(Point3DSubtract(cs, last)) < kCoincident))
                    continue;
                // Prevents turning straight back along the opposite copy of the cut just followed.
                if (count > 2 && Length3D(Point3DSubtract(ce, prev)) < kCoincident)
                    continue;
                double angle = InteriorAngle(prev, last, cs, ce, n.x, n.y, n.z);
                // Where several edges leave the same point, the smallest angle wins; on a tie the
                // earlier edge is kept.
                if (best < 0 || angle < bestAngle) {
                    best = i;
                    bestAngle = angle;
                }
            }
            if (best < 0)
                break;
            // The end point has to be read before its edge is removed.
            loop->AddPoint(*PtrArrayGetAt(m_loopEnds, best));
            RemoveLoopEdge(best);
            closed = Length3D(Point3DSubtract(*PtrArrayGetAt(*loop, int(loop->size()) - 1),
                                              *PtrArrayGetAt(*loop, 0))) < kClosed;
        }
        // A closed loop repeats its first point, so a triangle has 4 points and anything shorter
        // encloses no area. The edges of a discarded loop are used up and not tried again.
        if (!closed || int(loop->size()) < 4)
            set->RemoveLast();
    }
    return int(set->size()) - k0;
}
