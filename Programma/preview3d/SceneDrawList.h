#pragma once

#include "preview3d/Matrix4.h"
#include "preview3d/Scene3D.h"

#include <vector>

// The order and render states in which a scene is drawn: passes 0 to
// maxPass, groups first to last (last to first while the transparency acts
// on the pictures), and per object its alpha, blending, culling, specular
// light, depth bias and placement. The renderer executes the items; the
// list itself needs no graphics device.
enum class DrawKind { Mesh, SurfaceFaces, PrimitiveFaces, Edges, Raster };
enum class CullMode { None, CounterClockwise, Clockwise };

struct CDrawItem {
    DrawKind kind = DrawKind::Mesh;
    const void* object = nullptr; // CMeshObject, CSurfaceObject, CPolyline3D or CRasterTileList
    int pass = 0;
    int alpha = 255;
    bool blend = false;
    CullMode cull = CullMode::None;
    bool specular = true;
    bool depthBias = false;
    bool mirrored = false;
    // Placed by model * the scene's world matrix.
    Matrix4 model = IdentityMatrix4();
};

void BuildDrawList(const CScene3D& scene, std::vector<CDrawItem>* items);

// The nine lines of the coordinate axes: each axis size long with
// arrowheads a tenth of that.
std::vector<CLineVertexPair> BuildAxisLines(float axisSize);
