#pragma once

#include "core/PtrArray.h"
#include "core/TriangleList.h"

#include <string>
#include <vector>

class CTransform3D;

// A named triangle soup in millimetres. The vertex order gives the outward
// normal by the right-hand rule.
class CStlMesh
{
public:
    CStlMesh() = default;
    virtual ~CStlMesh() = default;

    std::string name;
    CTriangleList triangles;

    void InvalidateCache() { triangles.InvalidateCaches(); }
    CBox3D GetBounds() { return triangles.GetBounds(); }
    void Scale(double factor);
    // (x, y, z) becomes (x, -z, y).
    void RotateX90();
    // y becomes -y; keepFacing swaps the second and third vertex so the
    // triangles still face outward.
    void MirrorY(int keepFacing);
    void MirrorZ(int keepFacing);
    // Appends (a, b, c) and (a, c, d); returns the second.
    CTriangle3D* AddQuad(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d);
    void Transform(const CTransform3D& t);
    // Ray parity along three skew directions, two of three votes; hits of
    // triangles meeting at one point of the ray and facing the same way
    // count as one crossing.
    bool IsPointInside(const CPoint3D& p);
};

class CStlMeshList : public COwningPtrArray<CStlMesh>
{
public:
    CStlMesh* AddNew();
    // A new mesh with the mesh's name and copies of its triangles.
    CStlMesh* AddCopy(const CStlMesh& mesh);
    void AppendCopies(const CStlMeshList& other);
    void Assign(const CStlMeshList& other);
    void TransformAll(const CTransform3D& t);
    CStlMesh* At(int i) const { return PtrArrayGetAt(*this, i); }
};

// The program's model made of named meshes, kept in memory only.
class CStlFile
{
public:
    CStlFile() = default;
    virtual ~CStlFile() = default;
    CStlFile(const CStlFile& other) { meshes.Assign(other.meshes); }
    CStlFile& operator=(const CStlFile& other);

    CStlMeshList meshes;

    void Scale(double factor);
    void RemoveDegenerateTriangles();
    // Shows the meshes in the 3D Preview dialog (see ScenePreview.h); the
    // model must live until the dialog has closed.
    void ShowPreview(int edgeLines, int smooth);
};

// The three ray directions of the inside test.
const CPoint3D* InsideTestDirections();
// Whether the ray from p along d crosses the surface of the candidate
// triangles an odd number of times.
bool RayCrossesOddly(const CPoint3D& p, const CPoint3D& d, const std::vector<const CTriangle3D*>& candidates);
