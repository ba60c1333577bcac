#pragma once

#include "preview3d/RasterImage.h"
#include "preview3d/SceneObjects.h"

#include <array>
#include <string>

// Named groups of meshes, primitives, background pictures and surfaces.
class CSceneGroup
{
public:
    explicit CSceneGroup(CScene3D* owner = nullptr);
    virtual ~CSceneGroup() = default;

    std::string name;
    int visible = 1;
    CMeshObjectList meshes;
    CPolyline3DList primitives;
    CRasterImageList rasters;
    CSurfaceObjectList surfaces;

    // Deletes every object; the name and the visibility stay.
    void Clear();
    bool IsEmpty() const;
    CScene3D* GetOwner() const { return m_owner; }

private:
    CScene3D* m_owner;
};

class CSceneGroupList : public COwningPtrArray<CSceneGroup>
{
public:
    explicit CSceneGroupList(CScene3D* owner) : m_owner(owner) {}
    // The first group of that name (exact, case-sensitive), else a new one at the end.
    CSceneGroup* FindOrAdd(const std::string& name);
    CSceneGroup* AddNew();
    CSceneGroup* At(int i) const { return PtrArrayGetAt(*this, i); }

private:
    CScene3D* m_owner;
};

using Matrix4 = std::array<float, 16>; // row-major, row vectors: p' = p * M

Matrix4 IdentityMatrix4();

// The content of the 3D Preview: groups of objects and the display state the
// dialog changes (transparency and whether it acts on the pictures).
class CScene3D
{
public:
    CScene3D();
    virtual ~CScene3D() = default;
    CScene3D(const CScene3D&) = delete;
    CScene3D& operator=(const CScene3D&) = delete;

    // xmin, xmax, ymin, ymax, zmin, zmax
    std::array<float, 6> bounds{0, 1000, 0, 1000, 0, 1000};
    std::array<float, 3> centre{500, 500, 500};
    CSceneGroupList groups;
    int alpha = 255;
    int transparentPlans = 0;
    int maxPass = 0;
    Matrix4 world, projection, view;
    std::string caption;

    // Bounds of every mesh, primitive and surface (pictures excluded), hidden
    // ones included; 0..1000 without geometry. Also the highest pass.
    void ComputeBounds();
    void SetAlpha(int a);
    void SetTransparentPlans(int flag);
    // Length of each coordinate axis: the largest extent / 15, at least 20.
    float GetAxisSize() const;
    // Drops every device-side state: identity matrices, empty caption.
    void ResetDeviceState();
    // Advances when the display state changes; the renderer redraws.
    unsigned displayVersion = 0;
};
