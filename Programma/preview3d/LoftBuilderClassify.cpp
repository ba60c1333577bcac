// Deciding which pieces of each mesh lie inside the other.
#include "preview3d/LoftBuilder.h"

#include "core/MeshEdgeIndex.h"
#include "core/ObjArray.h"
#include "preview3d/MeshRayIndex.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kSameNormal = 1e-7;

// Gives the class of list[seed] to every unclassified neighbour it may pass
// it to, and on from them: across edges of two triangles only, and out of a
// cut piece only into pieces of the same loop.
void spreadClass(CSplitTriangleList& list, const CMeshEdgeIndex& map, int seed)
{
    std::vector<int> work{seed};
    while (!work.empty()) {
        CSplitTriangle* t = list.At(work.back());
        work.pop_back();
        for (int e = 0; e < 3; ++e) {
            int index = -1;
            CTriangle3D* other = map.GetNeighbour(t->vertices[e], t->vertices[(e + 1) % 3], t, &index);
            if (!other || index < 0)
                continue;
            CSplitTriangle* n = list.At(index);
            if (n->classCode != 0)
                continue;
            // An untouched triangle lies clear of the cut curve and shares its side with its
            // neighbours. A touched one may border a piece across the curve, so it passes its
            // class on only within its own positive groupId.
            if (t->touched && !(t->groupId > 0 && t->groupId == n->groupId))
                continue;
            // Setting the class before queueing keeps a triangle from entering the work list
            // twice.
            n->classCode = t->classCode;
            work.push_back(index);
        }
    }
}

bool isCoplanar(const CTriangle3D& t)
{
    return static_cast<const CSplitTriangle&>(t).coplanar != 0;
}

} // namespace

// The codes are chosen against KeptClass so that B's piece is dropped and A's survives only when
// the directions agree. In a difference with equal directions both get 2: A keeps 2 and B keeps 1,
// which leaves one copy. With opposite directions A gets 1, and both go.
void CLoftBuilder::CoplanarClasses(bool sameDirection, int* classA, int* classB) const
{
    switch (operation) {
    case opDifference:
        *classA = sameDirection ? 2 : 1;
        *classB = 2;
        break;
    case opIntersection:
        *classA = sameDirection ? 1 : 2;
        *classB = 2;
        break;
    default:
        // One copy of faces shared the same way, none of faces that meet.
        *classA = sameDirection ? 2 : 1;
        *classB = 1;
        break;
    }
}

void CLoftBuilder::ClassifyCoplanar()
{
    CMeshEdgeIndex mapA, mapB;
    mapA.BuildFlagged(&candidatesA, false, isCoplanar);
    mapB.BuildFlagged(&candidatesB, false, isCoplanar);
    auto match = [&](CSplitTriangleList& own, CSplitTriangleList& other, bool ownIsA) {
        CMeshEdgeIndex& ownMap = ownIsA ? mapA : mapB;
        CMeshEdgeIndex& otherMap = ownIsA ? mapB : mapA;
        for (int i = 0; i < int(own.size()); ++i) {
            CSplitTriangle* r = own.At(i);
            if (!r->coplanar || r->classCode != 0)
                continue;
            const CPoint3D centroid = r->GetCentroid();
            for (int j = 0; j < int(other.size()); ++j) {
                CSplitTriangle* p = other.At(j);
                if (!p->coplanar || !p->ContainsPoint(centroid) || !p->IsPointInPlane(centroid))
                    continue;
                // For unit normals the difference has length 0 when they agree and 2 when they are
                // opposed: (0,0,1) minus (0,0,-1) is (0,0,2). Other lengths are no match.
                double d = Point3DSubtract(r->referenceNormal, p->referenceNormal).DistanceTo(CPoint3D());
                bool same = d < kSameNormal;
                bool opposite = std::fabs(d - 2.0) < kSameNormal;
                if (!same && !opposite)
                    continue;
                int classA = 0, classB = 0;
                CoplanarClasses(same, &classA, &classB);
                r->classCode = ownIsA ? classA : classB;
                if (p->classCode == 0) {
                    p->classCode = ownIsA ? classB : classA;
                    spreadClass(other, otherMap, j);
                }
                spreadClass(own, ownMap, i);
                break;
            }
        }
    };
    match(candidatesA, candidatesB, true);
    // The second round catches B pieces the first one missed: a large A piece covering several
    // small B pieces matches just one under its own centroid.
    match(candidatesB, candidatesA, false);
}

void CLoftBuilder::Classify(CSplitTriangleList& list, CStlMesh* other, bool isA)
{
    CMeshEdgeIndex map;
    list.InvalidateCaches();
    map.Build(&list, false);
    const CMeshRayIndex inside(other);
    // Pass 0 casts rays only from untouched triangles and lets their class spread; pass 1 then
    // tests the touched pieces still without one, which limits the number of rays.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < int(list.size()); ++i) {
            CSplitTriangle* t = list.At(i);
            if (t->classCode != 0 || (pass == 0 && t->touched) || t->IsDegenerate())
                continue;
            t->classCode = inside.IsPointInside(t->GetCentroid()) ? 1 : 2;
            spreadClass(list, map, i);
        }
    }
    const int kept = KeptClass(isA);
    // Degenerate triangles are never ray tested; one that no neighbour reached still has class 0,
    // which matches neither kept class, and is dropped here.
    for (const auto& t : list) {
        auto* s = static_cast<CSplitTriangle*>(t.get());
        if (s->classCode == kept)
            result.AddNew()->SetVertices(s->vertices[0], s->vertices[1], s->vertices[2]);
    }
    ObjArrayDeleteAll(list);
}
