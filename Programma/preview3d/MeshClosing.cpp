/*
 * Repairs a triangle mesh until its edges pair up. The edge index drives the work: it counts the
 * defects, finds neighbours for the orientation pass and supplies the open edges, which are
 * chained into loops and filled. List and index must stay in step, so the index is rebuilt after
 * triangles are turned if there are boundary edges, and each added triangle is entered in it at
 * once.
 */
#include "preview3d/MeshClosing.h"

#include "core/Contour3D.h"
#include "core/MeshEdgeIndex.h"
#include "core/TriangleList.h"
#include "preview3d/Tessellator.h"

#include <utility>

namespace {

constexpr double kCoincident = 1e-7;

void orientAgainstNeighbours(CTriangleList* list, const CMeshEdgeIndex& map)
{
    for (const auto& t : *list) {
        int sameWay = 0;
        bool allNeighbours = true;
        for (int k = 0; k < 3 && allNeighbours; ++k) {
            const CPoint3D& start = t->vertices[k];
            int slot = 0;
            CTriangle3D* n = map.GetNeighbourEdge(start, t->vertices[(k + 1) % 3], t.get(), &slot);
            if (!n || slot < 0) {
                allNeighbours = false;
                break;
            }
            // Neighbours that agree run their shared edge in opposite directions; starting at the
            // same point means that one of them is turned round.
            if (n->vertices[slot].ManhattanDistanceTo(start) < kCoincident)
                ++sameWay;
        }
        // Triangles are turned during the walk, so later ones are compared with neighbours already
        // corrected. One with an open side is left alone.
        if (allNeighbours && sameWay >= 2) {
            std::swap(t->vertices[1], t->vertices[2]);
            t->InvalidateCache();
        }
    }
}

// Joins the open edges into one loop starting at the first one reversed.
// False when a scan joins nothing before the loop closes.
bool chainLoop(CPoint3DList& starts, CPoint3DList& ends, CContour3D* loop)
{
    // starts and ends are parallel lists and must not be empty. Each call removes at least one
    // edge, so the caller's loop ends even when chaining fails.
    loop->AddPoint(*PtrArrayGetAt(ends, 0));
    loop->AddPoint(*PtrArrayGetAt(starts, 0));
    starts.DeleteAt(0);
    ends.DeleteAt(0);
    for (;;) {
        bool joined = false;
        for (int i = 0; i < int(starts.size()); ++i) {
            const CPoint3D s = *PtrArrayGetAt(starts, i);
            const CPoint3D e = *PtrArrayGetAt(ends, i);
            const CPoint3D f = *PtrArrayGetAt(*loop, 0);
            const CPoint3D z = *PtrArrayGetAt(*loop, int(loop->size()) - 1);
            // An edge may join at either end of the loop and in either direction. After a join the
            // scan starts again, since the loop has a new end that edges passed over before may
            // fit.
            if (s.ManhattanDistanceTo(f) < kCoincident)
                loop->InsertAt(0, e);
            else if (s.ManhattanDistanceTo(z) < kCoincident)
                loop->AddPoint(e);
            else if (e.ManhattanDistanceTo(f) < kCoincident)
                loop->InsertAt(0, s);
            else if (e.ManhattanDistanceTo(z) < kCoincident)
                loop->AddPoint(s);
            else
                continue;
            starts.DeleteAt(i);
            ends.DeleteAt(i);
            joined = true;
            break;
        }
        if (!joined)
            return false;
        if (PtrArrayGetAt(*loop, int(loop->size()) - 1)->ManhattanDistanceTo(*PtrArrayGetAt(*loop, 0)) <
            kCoincident)
            return true;
    }
}

void addTriangle(CTriangleList* list, CMeshEdgeIndex* map, const CPoint3D& a, const CPoint3D& b,
                 const CPoint3D& c)
{
    CTriangle3D* t = list->AddNew();
    t->vertices[0] = a;
    t->vertices[1] = b;
    t->vertices[2] = c;
    // The index needs the triangle's place in the list, which is the last one after AddNew.
    map->AddTriangle(t, int(list->size()) - 1);
}

} // namespace

bool CloseOpenBoundaries(CTriangleList* list, CMeshEdgeIndex* map)
{
    int boundary = 0, sameDirection = 0, overUsed = 0;
    if (map->CheckClosed(&boundary, &sameDirection, &overUsed))
        return true;
    if (sameDirection > 0) {
        orientAgainstNeighbours(list, *map);
        // Turning triangles changes the direction of their edges, and the open edges collected
        // next must show the new one.
        if (boundary > 0)
            map->Build(list, false);
    }
    CPoint3DList starts, ends;
    map->CollectOpenEdges(&starts, &ends);
    if (starts.empty())
        return true;
    while (!starts.empty()) {
        CContour3D loop;
        if (!chainLoop(starts, ends, &loop))
            continue;
        const int n = int(loop.size());
        // The loop repeats its first point, so 4 points are a single triangle. Two edges over the
        // same pair of points give 3 and need no filling.
        if (n == 4) {
            addTriangle(list, map, *PtrArrayGetAt(loop, 0), *PtrArrayGetAt(loop, 1), *PtrArrayGetAt(loop, 2));
        } else if (n > 4) {
            CTessScope scope;
            TessTriangulateContour(&loop, nullptr);
            for (const auto& t : TessResultTriangles)
                addTriangle(list, map, t->vertices[0], t->vertices[1], t->vertices[2]);
        }
    }
    return map->CheckClosed(&boundary, &sameDirection, &overUsed);
}
