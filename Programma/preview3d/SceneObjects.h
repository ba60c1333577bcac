#pragma once

#include "core/ColorRef.h"
#include "core/Point3DList.h"
#include "core/PtrArray.h"
#include "core/Transform3D.h"
#include "core/TriangleList.h"

#include <cstdint>
#include <string>
#include <vector>

class CScene3D;
class CStlMesh;

using D3DCOLOR = uint32_t; // 0xAARRGGBB

// Vertex layouts of the render data: faces of meshes and primitives (28
// bytes), faces of surfaces (32 bytes), lines (24 bytes).
struct CFaceVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR diffuse;
};
struct CSurfaceVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
};
struct CLineVertexPair {
    float x0, y0, z0, x1, y1, z1;
};
static_assert(sizeof(CFaceVertex) == 28 && sizeof(CSurfaceVertex) == 32 && sizeof(CLineVertexPair) == 24);

// (A, R * factor, G * factor, B * factor) of a COLORREF, each product truncated.
D3DCOLOR PackColour(COLORREF colour, double factor, int alpha);
// Unit normal of (b - a) x (c - a) in single precision.
CPoint3D FaceNormal3f(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c);

// What the four object kinds share. The render data are built from the
// geometry whenever it changes; the renderer keeps its own buffers and
// uploads again when renderVersion moves on.
class CSceneObject
{
public:
    CSceneObject();
    virtual ~CSceneObject() = default;

    std::string name;
    int visible = 1;
    COLORREF colour = 0;
    int pass = 0;
    // Advances whenever the render data are rebuilt.
    unsigned renderVersion = 0;
};

class CMeshObject : public CSceneObject
{
public:
    CTriangleList triangles;
    int twoSided = 1;

    static constexpr double kColourFactor = 0.7;

    // Averages the reversed face normals of every triangle around each vertex
    // into the triangles' vertex normals.
    void ComputeVertexNormals();
    bool BuildVertexData(int alpha);
    void ReleaseRenderData();

    std::vector<CFaceVertex> vertices;
};

class CSurfaceObject : public CSceneObject
{
public:
    CSurfaceObject();

    CTriangleList ownTriangles;
    int twoSided = 1;
    int cullCounterClockwise = 1;
    int mirrorY = 0;
    int featureEdges = 1;
    int smooth = 1;
    CTransform3D transform;
    CPoint3DList edgeStarts, edgeEnds;

    static constexpr double kColourFactor = 0.5;

    // Shares the mesh's triangle list, or copies its triangles; then rebuilds
    // the feature edges. Always true.
    bool SetTriangles(CStlMesh* mesh, bool share);
    // Falls back to the own triangles when a shared list changed size.
    CTriangleList* ValidateSource();
    CTriangleList* GetSource() const { return m_source; }
    void BuildFeatureEdges();
    bool BuildVertexData(int alpha);
    bool BuildEdgeData();
    void ReleaseRenderData();

    std::vector<CSurfaceVertex> vertices;
    std::vector<CLineVertexPair> lines;

private:
    CTriangleList* m_source;
    int m_sourceCount = 0;
};

class CPolyline3D : public CSceneObject
{
public:
    CPoint3DList points;
    int kind = 0; // 0 list, 1 strip with one normal, 2 fan, 3 strip with vertex normals
    int flip = 0;
    int twoSided = 1;
    int cullCounterClockwise = 1;
    int mirrorY = 0;
    CTransform3D transform;
    int fixedNormal = 0;
    CPoint3D normal;
    CPoint3DList edgeStarts, edgeEnds;
    // The caller's integer value and tag (outline tessellation: the cap or
    // wall value, and the tag given with the object's name).
    int value = 0;
    int tag = 0;

    static constexpr double kColourFactor = 0.7;

    bool BuildVertexData(int alpha);
    bool BuildEdgeData();
    void ReleaseRenderData();
    // The number of faces the kind draws from the points.
    int GetPrimitiveCount() const;

    std::vector<CFaceVertex> vertices;
    std::vector<CLineVertexPair> lines;
};

template <class T> class CSceneObjectList : public COwningPtrArray<T>
{
public:
    explicit CSceneObjectList(CScene3D* owner = nullptr) : m_owner(owner) {}
    T* AddNew()
    {
        this->push_back(std::make_unique<T>());
        return this->back().get();
    }
    T* At(int i) const { return PtrArrayGetAt(*this, i); }
    CScene3D* GetOwner() const { return m_owner; }

private:
    CScene3D* m_owner;
};

using CMeshObjectList = CSceneObjectList<CMeshObject>;
using CSurfaceObjectList = CSceneObjectList<CSurfaceObject>;
using CPolyline3DList = CSceneObjectList<CPolyline3D>;
