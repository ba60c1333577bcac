#pragma once

#include "preview3d/SceneObjects.h"

#include <memory>
#include <string>

// One textured quad of a background picture: (p0, p1, p2) and (p0, p2, p3),
// its texture a 1024 x 1024 BMP file of its own.
struct CTileVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(CTileVertex) == 24);

class CRasterTile
{
public:
    CRasterTile();
    virtual ~CRasterTile();
    CRasterTile(const CRasterTile&) = delete;
    CRasterTile& operator=(const CRasterTile&) = delete;

    CTriangle3D quad[2];
    int temporaryFile = 1; // the tile deletes its texture file with itself
    std::string name;
    std::string texturePath;
    int vertexCount = 0;
    double brightness = 0.8;

    void SetQuad(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3);
    // The six vertices p0, p1, p2, p0, p2, p3 with grey brightness and alpha.
    std::vector<CTileVertex> BuildVertices(int alpha) const;
};

// A background picture cut into tiles of at most 1024 x 1024 pixels, placed
// on a plane of the design: kind 0 horizontal (top view, y mirrored), 1
// vertical at y = d (side view), 2 across at x = d (a former).
class CRasterTileList : public CSceneObject
{
public:
    CRasterTileList();

    COwningPtrArray<CRasterTile> tiles;

    int LoadOnPlane0(const std::string& file, const CPoint3D& c1, const CPoint3D& c2, double d);
    int LoadOnPlane1(const std::string& file, const CPoint3D& c1, const CPoint3D& c2, double d);
    int LoadOnPlane2(const std::string& file, const CPoint3D& c1, const CPoint3D& c2, double d);
    // Replaces the tiles by those of the picture, A at its bottom-left and B
    // at its top-right pixel corner. 1 on success; 0 with a message.
    int LoadImage(const std::string& file, const CPoint3D& a, const CPoint3D& b, int kind);
    CRasterTile* AddTile();
};

using CRasterImageList = CSceneObjectList<CRasterTileList>;

// folder + name when that file does not exist, else the first free
// folder + base + i + extension (i = 1, 2 ...); empty without the folder.
std::string MakeUniqueFileNameInFolder(const std::string& folder, const std::string& name);
