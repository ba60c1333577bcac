/*
 * Drives a boolean of two meshes from the public calls to the finished output meshes. The calls
 * differ only in the operation code, which decides the side kept from each mesh and whether B is
 * turned around. Triangles go from the inputs into candidatesA and candidatesB, or straight into
 * result when the other mesh's box is out of reach; classification then adds the kept pieces to
 * result. These lists, the counts and the input pointers are members set anew by Run, so one
 * builder serves runs in turn, not at once.
 */
#include "preview3d/LoftBuilder.h"

#include "core/MeshEdgeIndex.h"
#include "core/MessageService.h"
#include "core/ObjArray.h"
#include "core/StringTable.h"
#include "preview3d/MeshClosing.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

constexpr double kThinMesh = 1e-7;
// A closed surface needs at least four triangles, as in a tetrahedron, so smaller pieces are
// dropped as scraps.
constexpr int kMinPieceTriangles = 4;
constexpr int kTakenMark = 3;

void reversedCopy(CTriangleList* into, const CTriangle3D& t)
{
    CTriangle3D* copy = into->AddNew();
    copy->vertices[0] = t.vertices[2];
    copy->vertices[1] = t.vertices[1];
    copy->vertices[2] = t.vertices[0];
}

// The centroid of the first proper triangle; a point far outside every
// mesh when there is none.
CPoint3D surfacePoint(const CStlMesh& mesh)
{
    for (const auto& t : mesh.triangles)
        if (!t->IsDegenerate())
            return t->GetCentroid();
    return CPoint3D(1e300, 1e300, 1e300);
}

} // namespace

int CLoftBuilder::BuildBetween(CStlMesh* a, CStlMesh* b, CStlMeshList* out, int single)
{
    return Run(a, b, out, single, opDifference);
}

int CLoftBuilder::BuildBetweenMode3(CStlMesh* a, CStlMesh* b, CStlMeshList* out, int single)
{
    return Run(a, b, out, single, opIntersection);
}

int CLoftBuilder::BuildUnion(CStlMesh* a, CStlMesh* b, CStlMeshList* out, int single)
{
    return Run(a, b, out, single, opUnion);
}

int CLoftBuilder::Run(CStlMesh* a, CStlMesh* b, CStlMeshList* out, int single, int op)
{
    try {
        // Leftovers of an earlier run, even one that threw midway, must go before the steps append
        // to these lists.
        ObjArrayDeleteAll(candidatesA);
        ObjArrayDeleteAll(candidatesB);
        ObjArrayDeleteAll(result);
        crossingCount = 0;
        coplanarCount = 0;
        a->InvalidateCache();
        b->InvalidateCache();
        // Boxes apart settle the answer without any cutting: the difference is A alone, the union
        // both meshes, the intersection nothing, and that still counts as success.
        if (!a->GetBounds().Intersects(b->GetBounds())) {
            if (op != opIntersection && !a->triangles.empty())
                out->AddCopy(*a);
            if (op == opUnion && !b->triangles.empty())
                out->AddCopy(*b);
            if (single)
                MergeOutput(out);
            return 1;
        }
        meshA = a;
        meshB = b;
        output = out;
        singleMesh = single;
        operation = op;
        RunSteps();
        return 1;
    } catch (const std::exception&) {
        if (reportFailure) {
            char text[256];
            std::snprintf(text, sizeof text, LoadString(64600).c_str(), 0);
            AfxMessageBox(text, MB_ICONERROR);
        }
        return 0;
    }
}

void CLoftBuilder::RunSteps()
{
    if (snapInput) {
        meshA->triangles.SnapToGrid(inputDecimals);
        meshB->triangles.SnapToGrid(inputDecimals);
    }
    const CBox3D boxA = meshA->GetBounds();
    const CBox3D boxB = meshB->GetBounds();
    SelectCandidates(meshA, boxB, true);
    SelectCandidates(meshB, boxA, false);
    IntersectCandidates();
    Retriangulate(candidatesA);
    Retriangulate(candidatesB);
    // Must come before Classify, which skips pieces that already have a class: the centroid of a
    // piece lying in the other mesh's surface gives a ray test no clear side.
    if (coplanarCount > 0)
        ClassifyCoplanar();
    // Each call casts its rays at the other input mesh, not at its candidates, so emptying
    // candidatesA here does not disturb the second call.
    Classify(candidatesA, meshB, true);
    Classify(candidatesB, meshA, false);
    BuildOutput();
}

int CLoftBuilder::KeptClass(bool isA) const
{
    switch (operation) {
    case opDifference:
        return isA ? 2 : 1;
    case opIntersection:
        return 1;
    default:
        return 2;
    }
}

// Only triangles whose box meets the other mesh's box need cutting and classifying. With B's box
// spanning x 5 to 8, an A triangle spanning x 0 to 2 is certainly outside B: it goes straight to
// result for a union or difference and is dropped for an intersection.
void CLoftBuilder::SelectCandidates(CStlMesh* mesh, const CBox3D& otherBox, bool isA)
{
    const bool reverse = !isA && operation == opDifference;
    const bool keepApart = KeptClass(isA) == 2;
    CSplitTriangleList& candidates = isA ? candidatesA : candidatesB;
    candidates.reserve(mesh->triangles.size());
    for (const auto& t : mesh->triangles) {
        if (!t->GetBounds().Intersects(otherBox)) {
            // Far from the other mesh: on its outside.
            if (keepApart) {
                if (reverse)
                    reversedCopy(&result, *t);
                else
                    result.AddNew()->SetVertices(t->vertices[0], t->vertices[1], t->vertices[2]);
            }
            continue;
        }
        CSplitTriangle* c = candidates.AddNew();
        if (reverse) {
            c->vertices[0] = t->vertices[2];
            c->vertices[1] = t->vertices[1];
            c->vertices[2] = t->vertices[0];
        } else {
            c->vertices[0] = t->vertices[0];
            c->vertices[1] = t->vertices[1];
            c->vertices[2] = t->vertices[2];
        }
    }
    candidates.shrink_to_fit();
}

void CLoftBuilder::BuildOutput()
{
    if (crossingCount == 0) {
        BuildUncrossedOutput();
        return;
    }
    output->clear();
    if (singleMesh) {
        CStlMesh* mesh = output->AddNew();
        // Detach hands the triangle pointers over to the mesh, which owns them from here on, so
        // nothing is copied.
        for (auto* t : result.Detach())
            mesh->triangles.emplace_back(t);
        FinishMesh(mesh);
    } else {
        CMeshEdgeIndex map;
        map.Build(&result, false);
        for (const auto& t : result)
            t->taken = 0;
        std::vector<CStlMesh*> pieces;
        for (int start = 0; start < int(result.size()); ++start) {
            CTriangle3D* seed = PtrArrayGetAt(result, start);
            if (seed->taken == kTakenMark)
                continue;
            std::vector<int> members{start};
            seed->taken = kTakenMark;
            // The list grows while it is walked, which makes it the queue of the flood fill; an
            // index is used because push_back may move the storage.
            for (size_t k = 0; k < members.size(); ++k) {
                CTriangle3D* t = PtrArrayGetAt(result, members[k]);
                for (int e = 0; e < 3; ++e) {
                    int index = -1;
                    CTriangle3D* n = map.GetNeighbour(t->vertices[e], t->vertices[(e + 1) % 3], t, &index);
                    if (n && index >= 0 && n->taken != kTakenMark) {
                        // Marking on entry to the queue keeps a triangle reached across two edges
                        // from being listed twice.
                        n->taken = kTakenMark;
                        members.push_back(index);
                    }
                }
            }
            if (int(members.size()) < kMinPieceTriangles)
                continue;
            CStlMesh* mesh = output->AddNew();
            for (int index : members) {
                const CTriangle3D* t = PtrArrayGetAt(result, index);
                mesh->triangles.AddNew()->SetVertices(t->vertices[0], t->vertices[1], t->vertices[2]);
            }
            pieces.push_back(mesh);
        }
        ObjArrayDeleteAll(result);
        for (CStlMesh* mesh : pieces)
            FinishMesh(mesh);
    }
    // After a deletion the next mesh slides into slot i, so i advances only past a mesh that
    // stays.
    for (int i = 0; i < int(output->size());) {
        CStlMesh* mesh = output->At(i);
        mesh->InvalidateCache();
        CBox3D box = mesh->GetBounds();
        if (mesh->triangles.empty() || box.SizeX() < kThinMesh || box.SizeY() < kThinMesh ||
            box.SizeZ() < kThinMesh)
            PtrArrayDeleteAt(*output, i);
        else
            ++i;
    }
}

void CLoftBuilder::FinishMesh(CStlMesh* mesh)
{
    if (snapOutput) {
        // Rounding can bring vertices together, so collapsed triangles are removed before the
        // edges are indexed for hole closing.
        mesh->triangles.SnapToGrid(outputDecimals);
        mesh->triangles.RemoveDegenerate();
    }
    if (closeHoles) {
        CMeshEdgeIndex map;
        mesh->InvalidateCache();
        map.Build(&mesh->triangles, false);
        CloseOpenBoundaries(&mesh->triangles, &map);
    }
    mesh->InvalidateCache();
}

void CLoftBuilder::BuildUncrossedOutput()
{
    // Nothing crosses, so each mesh lies wholly inside or wholly outside the
    // other; one surface point of each tells which (a face centroid: a
    // vertex may be shared with the other mesh's box corners).
    ObjArrayDeleteAll(result);
    const bool bInA = meshA->IsPointInside(surfacePoint(*meshB));
    // B inside A is tested first and rules out the reverse, so at most one flag is set; both false
    // means the meshes lie apart.
    const bool aInB = !bInA && meshB->IsPointInside(surfacePoint(*meshA));
    switch (operation) {
    case opDifference:
        if (aInB)
            break;
        if (meshA->triangles.empty())
            break;
        // Two cubes of 12 triangles each, B within A, give one mesh of 24 triangles, even when
        // singleMesh is 0.
        if (bInA) {
            // A with B's reversed surface as the wall of its cavity.
            CStlMesh* mesh = output->AddCopy(*meshA);
            for (const auto& t : meshB->triangles)
                reversedCopy(&mesh->triangles, *t);
            mesh->InvalidateCache();
        } else {
            output->AddCopy(*meshA);
        }
        break;
    case opIntersection:
        if (bInA)
            output->AddCopy(*meshB);
        else if (aInB)
            output->AddCopy(*meshA);
        break;
    default:
        if (bInA) {
            output->AddCopy(*meshA);
        } else if (aInB) {
            output->AddCopy(*meshB);
        } else {
            output->AddCopy(*meshA);
            output->AddCopy(*meshB);
        }
        break;
    }
    if (singleMesh)
        MergeOutput(output);
}

void CLoftBuilder::MergeOutput(CStlMeshList* list)
{
    if (list->size() < 2)
        return;
    // Everything is gathered in the first mesh, and the copies must be made before resize drops
    // the others. Meshes already in the list on entry would be merged too, hence it has to start
    // empty.
    CStlMesh* first = list->At(0);
    for (int i = 1; i < int(list->size()); ++i)
        first->triangles.AppendCopies(list->At(i)->triangles);
    list->resize(1);
    first->InvalidateCache();
}
