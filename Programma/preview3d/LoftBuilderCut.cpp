// Finding where the candidates of the two meshes cross, and cutting them there.
#include "preview3d/LoftBuilder.h"

#include "core/ContourSet.h"
#include "core/ObjArray.h"
#include "core/Vector3D.h"
#include "preview3d/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Serves as a sum of coordinate differences in nearVertex and as a straight distance to edge ends
// in RetriangulateOne.
constexpr double kCoincident = 1e-7;
// Bounds both how far the dot product of two normals may stray from 1 or -1 and how far one
// triangle may lie off the other's plane.
constexpr double kParallel = 1e-7;
constexpr double kOnEdge = 1e-9;

bool nearVertex(const CTriangle3D& t, const CPoint3D& p)
{
    for (const CPoint3D& v : t.vertices)
        if (v.ManhattanDistanceTo(p) < kCoincident)
            return true;
    return false;
}

// Clips edge p-q of one triangle to the coplanar triangle t, adding what lies
// inside t to t's cut entries (one way).
void clipEdgeInto(CSplitTriangle* t, const CPoint3D& p, const CPoint3D& q)
{
    // An edge lying on t's own border cuts nothing off, so only its ends are noted as points and
    // no cut segment is made.
    int edge = 0;
    if (t->IsSegmentOnEdge(p, q, &edge)) {
        t->AddCutPoint(p);
        t->AddCutPoint(q);
        return;
    }
    const bool pInside = t->ContainsPoint(p);
    const bool qInside = t->ContainsPoint(q);
    // A triangle is convex, so with both ends inside the whole edge is inside and needs no
    // clipping.
    if (pInside && qInside) {
        t->AddCutSegment(p, q, false);
        return;
    }
    CPoint3DList crossings;
    for (int k = 0; k < 3; ++k) {
        // A result of 2 is either an overlap (both points written) or a
        // crossing at the end of the triangle's edge (only the first).
        const double unset = std::numeric_limits<double>::quiet_NaN();
        CPoint3D i0, i1(unset, unset, unset);
        int n = IntersectSegments3D(p, q, t->vertices[k], t->vertices[(k + 1) % 3], &i0, &i1);
        if (n >= 1)
            crossings.AddPoint(i0);
        if (n == 2 && !std::isnan(i1.x) && i1.IsDifferentFrom(i0))
            crossings.AddPoint(i1);
    }
    // A crossing at a corner of t is reported by both edges that meet there, so repeats are
    // dropped. Counting j down keeps the indices still to be visited valid after a deletion.
    for (int i = 0; i < int(crossings.size()); ++i)
        for (int j = int(crossings.size()) - 1; j > i; --j)
            if (PtrArrayGetAt(crossings, i)->IsSameAs(*PtrArrayGetAt(crossings, j)))
                crossings.DeleteAt(j);
    if (crossings.size() == 1) {
        const CPoint3D x = *PtrArrayGetAt(crossings, 0);
        // An edge that only meets t at a corner leaves nothing to cut.
        if (nearVertex(*t, x))
            return;
        // The kept part runs between the crossing and the inner end, in the direction from p to q
        // either way.
        if (pInside)
            t->AddCutSegment(p, x, false);
        else
            t->AddCutSegment(x, q, false);
    } else if (crossings.size() >= 2) {
        CPoint3D x0 = *PtrArrayGetAt(crossings, 0);
        CPoint3D x1 = *PtrArrayGetAt(crossings, 1);
        // The crossings come in the order of t's edges, so they are sorted by distance from p to
        // make the cut run the same way as p-q.
        if (x1.DistanceTo(p) < x0.DistanceTo(p))
            std::swap(x0, x1);
        t->AddCutSegment(x0, x1, false);
    }
}

// The candidates of one mesh binned in a uniform grid by their boxes, so
// that the pair search meets only the triangles whose boxes can overlap.
class CandidateGrid
{
public:
    // Works in two passes: the first collects the boxes and the total extents, and only then can
    // the cells be sized and filled.
    CandidateGrid(const CSplitTriangleList& list, double slack) : m_slack(slack)
    {
        const int n = int(list.size());
        m_boxes.reserve(size_t(n));
        // Inverted limits, so that the first box replaces them.
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int i = 0; i < n; ++i) {
            const CBox3D b = list.At(i)->GetBounds();
            m_boxes.push_back(b);
            const double bl[3] = {b.minX, b.minY, b.minZ}, bh[3] = {b.maxX, b.maxY, b.maxZ};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], bl[k] - slack);
                hi[k] = std::max(hi[k], bh[k] + slack);
            }
        }
        // Leaves m_cells empty, which Query takes as nothing to find.
        if (n == 0)
            return;
        // About one cell per triangle, shared out by the extents.
        double size[3], volume = 1;
        for (int k = 0; k < 3; ++k) {
            size[k] = std::max(hi[k] - lo[k], 1e-9);
            volume *= size[k];
        }
        // The edge of a cube holding one triangle's share of the volume. Extents of 10 x 10 x 10
        // with 1000 triangles give cells of 1 and 10 cells each way.
        const double cell = std::cbrt(volume / std::max(n, 1));
        for (int k = 0; k < 3; ++k) {
            m_lo[k] = lo[k];
            // At least one cell along a thin direction, and at most 128, which bounds the grid at
            // about two million cells. The cell size is then recomputed so that whole cells fill
            // the extent exactly.
            m_dims[k] = std::clamp(int(size[k] / cell), 1, 128);
            m_cell[k] = size[k] / m_dims[k];
        }
        m_cells.resize(size_t(m_dims[0]) * size_t(m_dims[1]) * size_t(m_dims[2]));
        // Visit reads m_lo, m_cell, m_dims and m_cells, so all of them must be set before this
        // loop.
        for (int i = 0; i < n; ++i)
            Visit(m_boxes[size_t(i)], [&](std::vector<int>& c) { c.push_back(i); });
        // -1 stands for not yet found, so query numbers must not be negative.
        m_stamp.assign(size_t(n), -1);
    }

    // The indices, ascending, of the triangles whose boxes may overlap box.
    void Query(const CBox3D& box, int query, std::vector<int>* out)
    {
        out->clear();
        if (m_cells.empty())
            return;
        Visit(box, [&](std::vector<int>& c) {
            // A triangle is listed in each cell its box covers, and the stamp lets it through once
            // per query. Every call therefore needs a number of its own: a repeated one would skip
            // the triangles stamped under it before.
            for (int i : c)
                if (m_stamp[size_t(i)] != query) {
                    m_stamp[size_t(i)] = query;
                    out->push_back(i);
                }
        });
        // Cells deliver the indices in grid order; sorting makes the pairs follow the list order
        // whatever the cell layout.
        std::sort(out->begin(), out->end());
    }

private:
    // Calls f on each cell that the box, widened by the slack, reaches. Filling and querying share
    // this, so both sides are widened and boxes that nearly touch still share a cell.
    template <class F> void Visit(const CBox3D& b, F f)
    {
        const double bl[3] = {b.minX - m_slack, b.minY - m_slack, b.minZ - m_slack};
        const double bh[3] = {b.maxX + m_slack, b.maxY + m_slack, b.maxZ + m_slack};
        int c0[3], c1[3];
        for (int k = 0; k < 3; ++k) {
            // Clamping sends whatever lies outside the grid to its border cells. That can add
            // candidates but cannot lose one.
            c0[k] = std::clamp(int(std::floor((bl[k] - m_lo[k]) / m_cell[k])), 0, m_dims[k] - 1);
            c1[k] = std::clamp(int(std::floor((bh[k] - m_lo[k]) / m_cell[k])), 0, m_dims[k] - 1);
        }
        for (int x = c0[0]; x <= c1[0]; ++x)
            for (int y = c0[1]; y <= c1[1]; ++y)
                for (int z = c0[2]; z <= c1[2]; ++z)
                    f(m_cells[(size_t(x) * size_t(m_dims[1]) + size_t(y)) * size_t(m_dims[2]) + size_t(z)]);
    }

    double m_slack;
    double m_lo[3] = {0, 0, 0}, m_cell[3] = {1, 1, 1};
    int m_dims[3] = {1, 1, 1};
    std::vector<CBox3D> m_boxes;
    std::vector<std::vector<int>> m_cells;
    // For each triangle, the number of the last query that returned it.
    std::vector<int> m_stamp;
};

// Used when from lies inside into: all three of its sides become cuts of the larger triangle.
void addEdgesAsCuts(CSplitTriangle* into, const CTriangle3D& from)
{
    for (int k = 0; k < 3; ++k)
        into->AddCutSegment(from.vertices[k], from.vertices[(k + 1) % 3], false);
}

} // namespace

// Handles a pair in one plane, where the overlap is an area and not a single line. Depending on
// the case, neither, one or both triangles receive cuts from the other's edges.
void CLoftBuilder::IntersectCoplanar(CSplitTriangle* a, CSplitTriangle* b)
{
    // Equal triangles have nothing to cut, so they are only marked and given their normals for
    // reference.
    if (a->IsSameAs(*b)) {
        a->coplanar = b->coplanar = 1;
        a->referenceNormal = a->GetNormal();
        b->referenceNormal = b->GetNormal();
    } else if (a->ContainsTriangle(*b, true)) {
        a->coplanar = b->coplanar = 1;
        addEdgesAsCuts(a, *b);
    } else if (b->ContainsTriangle(*a, true)) {
        a->coplanar = b->coplanar = 1;
        addEdgesAsCuts(b, *a);
    } else {
        // The counts taken before clipping show afterwards whether either triangle gained a cut.
        const int beforeA = a->GetCutSegmentCount();
        const int beforeB = b->GetCutSegmentCount();
        for (int k = 0; k < 3; ++k) {
            clipEdgeInto(a, b->vertices[k], b->vertices[(k + 1) % 3]);
            clipEdgeInto(b, a->vertices[k], a->vertices[(k + 1) % 3]);
        }
        // Overlapping faces both take part in the coplanar classification,
        // also the one that gained no cut because its edges lie on the
        // other's edges or it holds the other with shared vertices.
        const bool gained = a->GetCutSegmentCount() > beforeA || b->GetCutSegmentCount() > beforeB;
        // The centroids catch an overlap that produced no cut segment.
        if (gained || a->ContainsPoint(b->GetCentroid()) || b->ContainsPoint(a->GetCentroid()))
            a->coplanar = b->coplanar = 1;
    }
    if (a->coplanar || b->coplanar) {
        ++crossingCount;
        ++coplanarCount;
    }
}

// Tests each candidate of A against the candidates of B near it, from the cheapest test to the
// dearest: grid, boxes, common plane, side of plane, then the full crossing. Cuts are only
// recorded here; Retriangulate does the splitting.
void CLoftBuilder::IntersectCandidates()
{
    const int na = int(candidatesA.size());
    // Boxes closer than the overlap slack still meet; the grid keeps a margin
    // above it and the box test below decides.
    CandidateGrid grid(candidatesB, 1e-3);
    std::vector<int> near;
    for (int i = 0; i < na; ++i) {
        CSplitTriangle* a = candidatesA.At(i);
        const CBox3D boxA = a->GetBounds();
        const CPoint3D normalA = a->GetNormal();
        // The index i differs for every query, as the grid's stamps require.
        grid.Query(boxA, i, &near);
        for (int j : near) {
            CSplitTriangle* b = candidatesB.At(j);
            if (!boxA.Intersects(b->GetBounds()))
                continue;
            const CPoint3D normalB = b->GetNormal();
            // The outer fabs lets normals pointing opposite ways count as parallel too: a dot
            // product of -1 gives |1 - 1| = 0. One vertex offset measured along the normal then
            // tells a common plane from two parallel ones.
            if (std::fabs(std::fabs(Dot3D(normalA, normalB)) - 1.0) <= kParallel &&
                std::fabs(Dot3D(normalA, Point3DSubtract(a->vertices[0], b->vertices[0]))) <= kParallel) {
                IntersectCoplanar(a, b);
                continue;
            }
            // A triangle wholly on one side of the other's plane, beyond the
            // crossing test's slack, cannot cross it: spare the full test.
            const double margin = kParallel + 2e-9 * b->GetBoxDiagonal();
            int above = 0, below = 0;
            for (const CPoint3D& v : b->vertices) {
                const double d = Dot3D(normalA, Point3DSubtract(v, a->vertices[0]));
                above += d > margin;
                below += d < -margin;
            }
            // d measures a distance only if normalA has about unit length, so a degenerate normal
            // never rules a pair out here.
            const bool apart = Length3D(normalA) > 0.5 && (above == 3 || below == 3);
            CPoint3D r, s;
            if (!apart && IntersectTriangles(*a, *b, &r, &s)) {
                int edgeA = -1, edgeB = -1;
                const bool onA = a->IsSegmentOnEdge(r, s, &edgeA);
                const bool onB = b->IsSegmentOnEdge(r, s, &edgeB);
                // The crossing runs through the inside of both triangles, so both are cut. This is
                // the one case that passes true to AddCutSegment.
                if (!onA && !onB) {
                    a->AddCutSegment(r, s, true);
                    b->AddCutSegment(r, s, true);
                } else if (onA && !onB) {
                    // The crossing lies on a side of a, so a only notes its ends while b is cut. r
                    // and s are first put in the direction of that side, which gives b's cut the
                    // direction of a's edge.
                    CPoint3D dir = Point3DSubtract(a->vertices[(edgeA + 1) % 3], a->vertices[edgeA]);
                    if (Dot3D(Point3DSubtract(s, r), dir) < 0)
                        std::swap(r, s);
                    a->AddCutPoint(r);
                    a->AddCutPoint(s);
                    b->AddCutSegment(r, s, false);
                } else if (onB && !onA) {
                    CPoint3D dir = Point3DSubtract(b->vertices[(edgeB + 1) % 3], b->vertices[edgeB]);
                    if (Dot3D(Point3DSubtract(s, r), dir) < 0)
                        std::swap(r, s);
                    b->AddCutPoint(r);
                    b->AddCutPoint(s);
                    a->AddCutSegment(r, s, false);
                } else {
                    // The crossing is a stretch of border for both, so neither is divided.
                    a->AddCutPoint(r);
                    a->AddCutPoint(s);
                    b->AddCutPoint(r);
                    b->AddCutPoint(s);
                }
                ++crossingCount;
                continue;
            }
            // Without a crossing, a triangle is still marked as touched when one of its vertices
            // lies in the plane of the other.
            for (const CPoint3D& v : b->vertices)
                if (a->IsPointInPlane(v)) {
                    b->touched = 1;
                    break;
                }
            for (const CPoint3D& v : a->vertices)
                if (b->IsPointInPlane(v)) {
                    a->touched = 1;
                    break;
                }
        }
    }
}

// Replaces each triangle that has cut segments by its pieces. Triangles with cut points alone stay
// whole.
void CLoftBuilder::Retriangulate(CSplitTriangleList& list)
{
    // Shared by the whole pass, so that group numbers stay distinct between triangles.
    int groupCounter = 1;
    // The pieces are appended to the same list, so the count is fixed first and the loop does not
    // visit them.
    const int original = int(list.size());
    std::vector<int> cut;
    for (int i = 0; i < original; ++i) {
        CSplitTriangle* t = list.At(i);
        t->RemoveRedundantCutPoints();
        if (t->coplanar)
            t->referenceNormal = t->GetNormal();
        if (t->GetCutSegmentCount() > 0)
            RetriangulateOne(list, i, &groupCounter);
    }
    // The cut triangles were replaced by their pieces.
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [](const auto& t) { return static_cast<CSplitTriangle*>(t.get())->exclusion == 1; }),
        list.end());
}

// Splits one triangle along its cuts: its sides are broken where cuts start on them, sides and
// cuts are chained into closed loops, and each loop is filled with triangles that go to the end of
// the list.
void CLoftBuilder::RetriangulateOne(CSplitTriangleList& list, int index, int* groupCounter)
{
    CSplitTriangle* t = list.At(index);
    for (int k = 0; k < 3; ++k)
        t->AddBoundaryEdge(t->vertices[k], t->vertices[(k + 1) % 3]);
    const int cutsBefore = t->GetCutSegmentCount();
    // Breaks the sides at the cut starts. With a side from (0,0) to (10,0) and a start at (4,0),
    // the side is shortened to end at (4,0) and a new edge (4,0)-(10,0) is added. The edge count
    // is read afresh for each cut, so a later start at (7,0) finds and splits the new edge.
    for (int c = 0; c < cutsBefore; ++c) {
        CPoint3D start, end;
        t->GetCutSegment(c, &start, &end);
        int nearest = -1;
        double nearestDistance = 0.0;
        for (int e = 0; e < t->GetBoundaryEdgeCount(); ++e) {
            CPoint3D a, b;
            t->GetBoundaryEdge(e, &a, &b);
            double cross = 0.0;
            if (!ProjectsOntoSegment(start, a, b, &cross))
                continue;
            double length = Length3D(Point3DSubtract(b, a));
            if (length <= 0.0)
                continue;
            double distance = cross / length;
            // Written as a negation so that a NaN distance is rejected as well. A start at either
            // end of the edge is skipped because splitting there would leave an edge of no length.
            if (!(distance < kOnEdge) || Length3D(Point3DSubtract(start, a)) < kCoincident ||
                Length3D(Point3DSubtract(start, b)) < kCoincident)
                continue;
            // Near a corner a start may pass for two edges; only the closest is split.
            if (nearest < 0 || distance < nearestDistance) {
                nearest = e;
                nearestDistance = distance;
            }
        }
        if (nearest >= 0) {
            CPoint3D *a = nullptr, *b = nullptr;
            t->GetBoundaryEdgePtrs(nearest, &a, &b);
            // Copied because the next statement overwrites the end through the pointer.
            const CPoint3D oldEnd = *b;
            *b = start;
            t->AddBoundaryEdge(start, oldEnd);
        }
    }
    // The loop edges are built from the sides and cuts as they stand, so the splitting and this
    // removal must come first.
    t->RemoveZeroLengthCuts();
    t->BuildLoopEdges();

    CContourSet loops;
    const int fromBoundary = t->ChainLoops(&loops, true);
    const int inside = t->ChainLoops(&loops, false);
    const CPoint3D normal = t->GetNormal();

    // Pieces are gathered by value and enter the list only at the end, when the loops and t are no
    // longer needed.
    std::vector<std::pair<CTriangle3D, int>> pieces; // triangle, group id
    auto addPiece = [&pieces](const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, int group) {
        CTriangle3D piece;
        piece.vertices[0] = a;
        piece.vertices[1] = b;
        piece.vertices[2] = c;
        pieces.emplace_back(piece, group);
    };
    // Copies the tessellator's triangles out while the caller's CTessScope is still open.
    auto copyResults = [&](int group) {
        for (const auto& r : TessResultTriangles)
            addPiece(r->vertices[0], r->vertices[1], r->vertices[2], group);
    };

    // One straight cut across two sides leaves a triangle and a four-sided rest. Loops repeat
    // their first point, so these have 4 and 5 points, and the tessellator can be spared.
    bool simpleCut = fromBoundary + inside == 2 && cutsBefore == 2 && inside == 0;
    for (const auto& loop : loops)
        if (loop->size() > 5)
            simpleCut = false;
    if (simpleCut) {
        for (const auto& loop : loops) {
            auto p = [&loop](int i) -> const CPoint3D& { return *PtrArrayGetAt(*loop, i); };
            if (loop->size() == 4) {
                addPiece(p(0), p(1), p(2), -1);
            } else {
                // A part of a triangle cut off by one line is convex, so either diagonal would
                // split it. Both halves share a group; a lone triangle gets -1.
                int group = (*groupCounter)++;
                addPiece(p(0), p(1), p(2), group);
                addPiece(p(2), p(3), p(0), group);
            }
        }
    } else if (!loops.empty()) {
        CContourSet taken;
        // A single loop is taken as it is. Moving it out leaves an empty slot behind, hence the
        // clear.
        if (loops.size() == 1)
            taken.push_back(std::move(loops.front())), loops.clear();
        else
            loops.ExtractSimpleContours(&taken);
        for (const auto& loop : taken) {
            int group = -1;
            if (loop->size() == 4) {
                addPiece(*PtrArrayGetAt(*loop, 0), *PtrArrayGetAt(*loop, 1), *PtrArrayGetAt(*loop, 2), -1);
            } else {
                CTessScope scope;
                TriangulateContour(loop.get(), t, false);
                group = *groupCounter;
                copyResults(group);
            }
            // Advances for lone triangles too, so the group numbers may have gaps.
            ++*groupCounter;
        }
        // What ExtractSimpleContours left behind is triangulated together, and its pieces belong
        // to no group.
        if (!loops.empty()) {
            CTessScope scope;
            TriangulateContours(&loops, t);
            copyResults(-1);
            ++*groupCounter;
        }
    }

    const int coplanar = t->coplanar;
    for (auto& [piece, group] : pieces) {
        CSplitTriangle* s = list.AddNew();
        s->vertices[0] = piece.vertices[0];
        s->vertices[1] = piece.vertices[1];
        s->vertices[2] = piece.vertices[2];
        // A piece faces as the triangle it was cut from.
        if (Dot3D(s->GetNormal(), normal) < 0) {
            // Exchanging two vertices reverses the winding. The normal was just computed for the
            // old order, so the cache must be dropped.
            std::swap(s->vertices[1], s->vertices[2]);
            s->InvalidateCache();
        }
        s->touched = 1;
        s->coplanar = coplanar;
        s->groupId = group;
        s->referenceNormal = normal;
    }
    // Replaced by its pieces: out of the pair search and removed after the pass.
    list.At(index)->exclusion = 1;
}
