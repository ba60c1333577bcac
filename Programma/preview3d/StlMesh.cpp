/*
 * Holds the mesh model: in-place vertex transforms, deep copies of meshes and mesh lists, and the
 * test whether a point is inside a mesh. Each transform that writes vertices directly also drops
 * the cached values, first per triangle and then for the mesh, since both are derived from the
 * vertices. IsPointInside first rejects by bounding box, then passes all triangles to
 * RayCrossesOddly once per direction and takes the majority. The list and file classes apply the
 * same operations mesh by mesh.
 */
#include "preview3d/StlMesh.h"

#include "core/Transform3D.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Ray directions of the inside test: unit vectors leaning towards each axis
// and skew to every principal plane.
constexpr double kRayMain = 0.9969277961190803;
constexpr double kRaySide = 0.055384877562171135;
// A length along the ray: the directions are unit vectors, so the dot product in RayCrossesOddly
// is a distance.
constexpr double kSameHit = 1e-9;

// Clears the cache of each changed triangle only; the caller still has to invalidate the mesh's
// own.
template <class F> void forEachVertex(CTriangleList& list, F f)
{
    for (const auto& t : list) {
        for (CPoint3D& v : t->vertices)
            f(v);
        t->InvalidateCache();
    }
}

} // namespace

void CStlMesh::Scale(double factor)
{
    forEachVertex(triangles, [factor](CPoint3D& v) {
        v.x *= factor;
        v.y *= factor;
        v.z *= factor;
    });
    InvalidateCache();
}

void CStlMesh::RotateX90()
{
    // The old y is saved because it is overwritten before z needs it: (0, 1, 0) becomes (0, 0, 1).
    // A rotation keeps the facing, so no vertices are swapped.
    forEachVertex(triangles, [](CPoint3D& v) {
        double y = v.y;
        v.y = -v.z;
        v.z = y;
    });
    InvalidateCache();
}

void CStlMesh::MirrorY(int keepFacing)
{
    for (const auto& t : triangles) {
        for (CPoint3D& v : t->vertices)
            v.y = -v.y;
        // Mirroring one axis reverses the turning sense of the vertices; the swap reverses it
        // back.
        if (keepFacing)
            std::swap(t->vertices[1], t->vertices[2]);
        t->InvalidateCache();
    }
    InvalidateCache();
}

void CStlMesh::MirrorZ(int keepFacing)
{
    for (const auto& t : triangles) {
        for (CPoint3D& v : t->vertices)
            v.z = -v.z;
        if (keepFacing)
            std::swap(t->vertices[1], t->vertices[2]);
        t->InvalidateCache();
    }
    InvalidateCache();
}

// Splits the quad along the diagonal a-c. Both halves run in the order a, b, c, d, so they face
// the same way.
CTriangle3D* CStlMesh::AddQuad(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d)
{
    CTriangle3D* first = triangles.AddNew();
    first->vertices[0] = a;
    first->vertices[1] = b;
    first->vertices[2] = c;
    CTriangle3D* second = triangles.AddNew();
    second->vertices[0] = a;
    second->vertices[1] = c;
    second->vertices[2] = d;
    return second;
}

void CStlMesh::Transform(const CTransform3D& t)
{
    triangles.Transform(t);
    InvalidateCache();
}

const CPoint3D* InsideTestDirections()
{
    static const CPoint3D directions[3] = {CPoint3D(kRayMain, kRaySide, kRaySide),
                                           CPoint3D(kRaySide, kRayMain, kRaySide),
                                           CPoint3D(kRaySide, kRaySide, kRayMain)};
    return directions;
}

bool RayCrossesOddly(const CPoint3D& p, const CPoint3D& d, const std::vector<const CTriangle3D*>& candidates)
{
    std::vector<std::pair<double, int>> hits; // distance along the ray, facing
    CPoint3D hit;
    for (const CTriangle3D* t : candidates)
        if (t->IntersectRay(p, d, &hit)) {
            const CPoint3D n = t->GetNormal();
            const double along = (hit.x - p.x) * d.x + (hit.y - p.y) * d.y + (hit.z - p.z) * d.z;
            hits.emplace_back(along, n.x * d.x + n.y * d.y + n.z * d.z < 0 ? -1 : 1);
        }
    // A ray through an edge or a vertex hits every triangle there; where
    // they all face the same way it crosses the surface only once.
    std::sort(hits.begin(), hits.end());
    // Each hit is compared with its neighbour in sorted order. Two hits at distance 2 that both
    // face +1 count once, giving odd parity; one facing -1 and one +1 at the same distance count
    // twice, as where the ray grazes an edge.
    int crossings = 0;
    for (size_t i = 0; i < hits.size(); ++i)
        if (i == 0 || hits[i].first - hits[i - 1].first > kSameHit || hits[i].second != hits[i - 1].second)
            ++crossings;
    return crossings % 2 == 1;
}

bool CStlMesh::IsPointInside(const CPoint3D& p)
{
    if (triangles.empty())
        return false;
    CBox3D box = GetBounds();
    if (box.IsNull() || !box.ContainsPoint(p.x, p.y, p.z))
        return false;
    std::vector<const CTriangle3D*> all;
    all.reserve(triangles.size());
    for (const auto& t : triangles)
        all.push_back(t.get());
    // A single ray can be miscounted where it grazes the surface, so one wrong vote is outvoted by
    // the other two.
    int inside = 0;
    for (int k = 0; k < 3; ++k)
        if (RayCrossesOddly(p, InsideTestDirections()[k], all))
            ++inside;
    return inside >= 2;
}

CStlMesh* CStlMeshList::AddNew()
{
    push_back(std::make_unique<CStlMesh>());
    return back().get();
}

CStlMesh* CStlMeshList::AddCopy(const CStlMesh& mesh)
{
    CStlMesh* copy = AddNew();
    copy->name = mesh.name;
    copy->triangles.Assign(mesh.triangles);
    return copy;
}

void CStlMeshList::AppendCopies(const CStlMeshList& other)
{
    // The count is taken before appending, so a list appended to itself is doubled once and the
    // loop ends.
    const int n = int(other.size());
    for (int i = 0; i < n; ++i)
        AddCopy(*other.At(i));
}

void CStlMeshList::Assign(const CStlMeshList& other)
{
    // Clearing would destroy the source when a list is assigned to itself; CStlFile's assignment
    // relies on this check too.
    if (&other == this)
        return;
    clear();
    AppendCopies(other);
}

void CStlMeshList::TransformAll(const CTransform3D& t)
{
    for (const auto& m : *this)
        m->Transform(t);
}

CStlFile& CStlFile::operator=(const CStlFile& other)
{
    meshes.Assign(other.meshes);
    return *this;
}

void CStlFile::Scale(double factor)
{
    for (const auto& m : meshes)
        m->Scale(factor);
}

void CStlFile::RemoveDegenerateTriangles()
{
    for (const auto& m : meshes)
        m->triangles.RemoveDegenerate();
}
