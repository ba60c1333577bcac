/*
 * Flattens a scene into draw items that hold an object pointer, a placement and render states.
 * BuildDrawList walks passes, then groups, then objects, and hands the visible objects of the
 * current pass to the add function for their kind; surfaces and primitives go on to addPlaced,
 * which can add a mirrored copy and edge lines. The items point into the scene without owning
 * anything, so the list must be rebuilt once objects are deleted.
 */
#include "preview3d/SceneDrawList.h"

namespace {

// No culling where faces show from both sides, else the facing the object asks for.
CullMode objectCull(bool noCulling, int cullCounterClockwise)
{
    if (noCulling)
        return CullMode::None;
    return cullCounterClockwise ? CullMode::CounterClockwise : CullMode::Clockwise;
}

void addPlaced(std::vector<CDrawItem>* items, CDrawItem item, const CTransform3D& transform, int mirrorY,
               bool hasEdges, DrawKind faces)
{
    item.kind = faces;
    item.model = MatrixFromTransform(transform);
    // Vectors are rows, so the placement acts first and the flip of y second: the copy is mirrored
    // in the plane y = 0 of the scene, not of the object.
    const Matrix4 mirrored = MatrixMultiply(item.model, MatrixScaling(1, -1, 1));
    items->push_back(item);
    if (mirrorY) {
        CDrawItem second = item;
        second.model = mirrored;
        second.mirrored = true;
        items->push_back(second);
    }
    if (hasEdges) {
        // Copied from the unmirrored item, so pass and alpha carry over, but with blending off the
        // lines do not fade with the faces.
        CDrawItem edges = item;
        edges.kind = DrawKind::Edges;
        edges.cull = CullMode::None;
        edges.depthBias = false;
        edges.blend = false;
        edges.specular = false;
        items->push_back(edges);
        if (mirrorY) {
            edges.model = mirrored;
            edges.mirrored = true;
            items->push_back(edges);
        }
    }
}

void addMesh(std::vector<CDrawItem>* items, const CMeshObject& m, int alpha, int pass)
{
    CDrawItem item;
    item.kind = DrawKind::Mesh;
    item.object = &m;
    item.pass = pass;
    item.alpha = alpha;
    item.blend = alpha < 255;
    // At alpha 200 even a two-sided mesh has one facing culled, so its far side does not blend
    // with the near one.
    item.cull = m.twoSided && alpha == 255 ? CullMode::None : CullMode::CounterClockwise;
    item.specular = true;
    items->push_back(item);
}

void addSurface(std::vector<CDrawItem>* items, const CSurfaceObject& s, int alpha, int pass)
{
    CDrawItem item;
    item.object = &s;
    item.pass = pass;
    item.alpha = alpha;
    item.blend = alpha < 255;
    item.cull = objectCull(s.twoSided && alpha == 255, s.cullCounterClockwise);
    item.specular = true;
    item.depthBias = true;
    addPlaced(items, item, s.transform, s.mirrorY, s.featureEdges && !s.lines.empty(),
              DrawKind::SurfaceFaces);
}

void addPrimitive(std::vector<CDrawItem>* items, const CPolyline3D& p, int alpha, int pass)
{
    CDrawItem item;
    item.object = &p;
    item.pass = pass;
    item.alpha = alpha;
    item.blend = alpha < 255;
    item.cull = objectCull(p.twoSided || alpha == 255, p.cullCounterClockwise);
    item.specular = false;
    item.depthBias = true;
    addPlaced(items, item, p.transform, p.mirrorY, !p.lines.empty(), DrawKind::PrimitiveFaces);
}

void addRaster(std::vector<CDrawItem>* items, const CRasterTileList& r, int alpha, int pass)
{
    CDrawItem item;
    item.kind = DrawKind::Raster;
    item.object = &r;
    item.pass = pass;
    item.alpha = alpha;
    item.blend = alpha < 255;
    item.cull = CullMode::None;
    item.specular = false;
    items->push_back(item);
}

template <class List, class F> void forEach(const List& list, bool reverse, int pass, F f)
{
    const int n = int(list.size());
    for (int k = 0; k < n; ++k) {
        const auto& object = *list[size_t(reverse ? n - 1 - k : k)];
        // The pass must match exactly, so an object whose pass lies above maxPass is not listed at
        // all; maxPass has to be up to date before the list is built.
        if (object.pass == pass && object.visible)
            f(object);
    }
}

} // namespace

void BuildDrawList(const CScene3D& scene, std::vector<CDrawItem>* items)
{
    items->clear();
    const bool reverse = scene.transparentPlans == 1;
    // The scene's alpha goes to one side only: with alpha 128 and transparentPlans 1, objects get
    // 255 and pictures 128; with 0 it is the other way round.
    const int objectAlpha = reverse ? 255 : scene.alpha;
    const int pictureAlpha = reverse ? scene.alpha : 255;
    const int n = int(scene.groups.size());
    for (int pass = 0; pass <= scene.maxPass; ++pass) {
        for (int k = 0; k < n; ++k) {
            const CSceneGroup& g = *scene.groups[size_t(reverse ? n - 1 - k : k)];
            if (!g.visible)
                continue;
            auto mesh = [&](const CMeshObject& m) { addMesh(items, m, objectAlpha, pass); };
            auto primitive = [&](const CPolyline3D& p) { addPrimitive(items, p, objectAlpha, pass); };
            auto surface = [&](const CSurfaceObject& s) { addSurface(items, s, objectAlpha, pass); };
            // Reversing turns round the order of the kinds too, but pictures still come last in
            // their group.
            if (!reverse) {
                forEach(g.meshes, false, pass, mesh);
                forEach(g.primitives, false, pass, primitive);
                forEach(g.surfaces, false, pass, surface);
            } else {
                forEach(g.surfaces, true, pass, surface);
                forEach(g.primitives, true, pass, primitive);
                forEach(g.meshes, true, pass, mesh);
            }
            forEach(g.rasters, reverse, pass,
                    [&](const CRasterTileList& r) { addRaster(items, r, pictureAlpha, pass); });
        }
    }
}

std::vector<CLineVertexPair> BuildAxisLines(float axisSize)
{
    static const float unit[9][6] = {
        {0, 0, 0, 0.5f, 0, 0},          {0, 0, 0, 0, 0.5f, 0},          {0, 0, 0, 0, 0, 0.5f},
        {0.5f, 0, 0, 0.45f, -0.05f, 0}, {0.5f, 0, 0, 0.45f, 0.05f, 0},  {0, 0.5f, 0, 0.05f, 0.45f, 0},
        {0, 0.5f, 0, -0.05f, 0.45f, 0}, {0, 0, 0.5f, -0.05f, 0, 0.45f}, {0, 0, 0.5f, 0.05f, 0, 0.45f},
    };
    std::vector<CLineVertexPair> lines;
    // A shaft is 0.5 long in the table, hence the factor 2: for size 20, f is 40, the x axis runs
    // from 0 to 20 and its arrowhead goes back to x = 18, 2 to either side.
    const float f = 2 * axisSize;
    for (const auto& l : unit)
        lines.push_back({l[0] * f, l[1] * f, l[2] * f, l[3] * f, l[4] * f, l[5] * f});
    return lines;
}
