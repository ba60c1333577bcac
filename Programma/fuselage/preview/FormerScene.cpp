// The formers and blocks of a former list as objects of the project's 3D
// preview.
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StringTable.h"
#include "core/Triangle3D.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/blocks/RuledPaths.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/preview/PreviewGroups.h"
#include "preview3d/Scene3D.h"

#include <algorithm>
#include <cmath>

namespace {

// String table ids; the text beside each is a printf format filled with a 1-based number.
constexpr int kFormerName = 64577; // "Former N.%i"
constexpr int kBlockName = 64487;  // "Block #%2.2i"
// The outline's frame: x along the extrusion (the station), then the plane's x and y.
constexpr int kStationPlane = 3;
// COLORREF keeps red in its lowest byte, so 255 is pure red and 0xFFFF00 is cyan.
constexpr COLORREF kHighlight = 255;
constexpr COLORREF kBlockColour = 0xFFFF00;
// The wire positions of the external shape.
constexpr double kShapeTolerance = 0.1;

// Formers inserted by subdivision and outlines collapsed to nothing have no plate to extrude, so
// both passes over the formers skip them.
bool HasPlate(const COrdinata& former)
{
    return !former.m_bSubdivided && former.m_HalfWidthMM >= 1e-7 && former.m_HeightMM >= 1e-7;
}

// Subdivision inserts formers without plates: blocks meet there.
double HalfPlate(const COrdinata& former, double thickness)
{
    return former.m_bSubdivided ? 0.0 : thickness / 2;
}

// Adds one former's plate to the group. The extrusion starts half a thickness before the station,
// which centres the plate on it; the caller picks the height and the caps, so a plate can be added
// in separate pieces.
void Extrude(CSceneGroup& group, COrdinata& former, int index, double height, bool baseCap, bool topCap,
             COLORREF walls, double thickness)
{
    // The number shown follows the source index when there is one: source index 4 reads as 5
    // wherever the former sits in this list. A negative source index falls back on the list
    // position.
    const int number = former.m_nSourceIndex >= 0 ? former.m_nSourceIndex + 1 : index + 1;
    const COLORREF cap = index % 2 ? 0xC0FF : 0xFFC0;
    // The group may already hold other primitives; only those added from here on are recoloured.
    const size_t before = group.primitives.size();
    former.Computed().m_Outline.TessellateAndExtrude(
        &group.primitives, former.m_XMM - thickness / 2, height, kStationPlane, int(cap), int(walls), baseCap,
        topCap, FormatC(LoadString(kFormerName).c_str(), number), former.GetId());
    // Cap and wall colours went into the tessellation as plain ints, and the value of each new
    // primitive is taken over as its colour.
    for (size_t i = before; i < group.primitives.size(); ++i)
        group.primitives[i]->colour = COLORREF(group.primitives[i]->value);
}

std::string BlockName(int block)
{
    return FormatC(LoadString(kBlockName).c_str(), block + 1);
}

} // namespace

// Works in two passes: the walls and top caps from the first former to the last, then the base
// caps, at height 0, from the last to the first. The highlighted former differs only in the walls
// of the first pass, which get colour 0.
void COrdinataList::AddFormerSectionsToScene(CScene3D& scene, double thickness, int highlightedId)
{
    CSceneGroup* group = FindPreviewGroup(scene, kPreviewFormers);
    for (int i = 0; i < GetCount(); ++i) {
        COrdinata& former = *GetAt(i);
        if (HasPlate(former))
            Extrude(*group, former, i, thickness, false, true, former.GetId() == highlightedId ? 0 : 0x80FF,
                    thickness);
    }
    for (int i = GetCount() - 1; i >= 0; --i) {
        COrdinata& former = *GetAt(i);
        if (HasPlate(former))
            Extrude(*group, former, i, 0.0, true, false, 0x80FF, thickness);
    }
}

// Joins point i of one list to point i of the other, so both must have the same length; otherwise
// nothing is added and the result is false. Lists of n points give 2(n - 1) triangles, hence none
// for a single point, which still returns true.
bool COrdinataList::LoftPointLists(CMeshObject& mesh, const CPointList& a, const CPointList& b, double xa,
                                   double xb, int facing)
{
    if (a.size() != b.size() || a.empty())
        return false;
    const auto at = [](double x, const CPointListPoint& p) { return CPoint3D(x, p.x, p.y); };
    const auto add = [&](const CPoint3D& p, CPoint3D q, CPoint3D r) {
        // Swapping two corners reverses the winding and so turns the triangle's face to the other
        // side.
        if (facing)
            std::swap(q, r);
        mesh.triangles.AddNew()->SetVertices(p, q, r);
    };
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const CPoint3D a0 = at(xa, *a[i]), a1 = at(xa, *a[i + 1]);
        const CPoint3D b0 = at(xb, *b[i]), b1 = at(xb, *b[i + 1]);
        // The quad is split along the diagonal a1-b0, and both halves keep the same winding.
        add(a0, a1, b0);
        add(a1, b1, b0);
    }
    return true;
}

void COrdinataList::AddExternalShapeToScene(CScene3D& scene, double thickness, int shapeOption,
                                            int highlightedBlock)
{
    CSceneGroup* group = FindPreviewGroup(scene, kPreviewSheetings);
    if (!m_pOwner)
        return;
    // Block b lies between formers b and b + 1, so fewer than two formers give no block.
    for (int b = 0; b + 1 < GetCount(); ++b) {
        CMeshObject* mesh = group->meshes.AddNew();
        mesh->visible = 1;
        mesh->colour = b == highlightedBlock ? kHighlight : kBlockColour;
        // A block runs from plate face to plate face: with 3 mm plates at stations 100 and 200 it
        // spans 101.5 to 198.5. If the former at 200 comes from subdivision, it ends at 200
        // instead.
        const double xa = GetAt(b)->m_XMM + HalfPlate(*GetAt(b), thickness);
        const double xb = GetAt(b + 1)->m_XMM - HalfPlate(*GetAt(b + 1), thickness);
        CDDKCurves front, rear;
        // A block whose paths cannot be built keeps its mesh, without triangles, and the loop goes
        // on with the next one.
        if (!BuildBlockPaths(*m_pOwner, b, front, rear, 0.0, 0.0, 0.0, 0, 0, 0, 0,
                             shapeOption == 0 ? 1.0 : 0.0, 0))
            continue;
        CPointList frontPoints, rearPoints;
        if (BuildRuledPaths(front, rear, frontPoints, rearPoints, kShapeTolerance, 1))
            LoftPointLists(*mesh, frontPoints, rearPoints, xa, xb, 0);
    }
}

void COrdinataList::AddStepObjectsToScene(CScene3D& scene, int step, int highlightedBlock)
{
    CSceneGroup* group = FindPreviewGroup(scene, kPreviewFoamBlocks);
    // A block without a result for this step is passed over.
    for (int b = 0; b + 1 < GetCount(); ++b)
        if (CStlFile* result = GetAt(b)->GetStepResult(step))
            AddMeshesToPreviewGroup(*group, &result->meshes, BlockName(b),
                                    b == highlightedBlock ? kHighlight : kBlockColour);
}

void COrdinataList::AddBlocksAfterMainCutToScene(CScene3D& scene, int step, const std::vector<int>& blocks,
                                                 int onlyListed)
{
    CSceneGroup* group = FindPreviewGroup(scene, kPreviewFoamBlocks);
    for (int b = 0; b + 1 < GetCount(); ++b) {
        // Listed blocks alternate between red and orange and the others between cyan and green, by
        // even and odd index, so that neighbours can be told apart.
        const bool listed = std::find(blocks.begin(), blocks.end(), b) != blocks.end();
        const bool even = b % 2 == 0;
        const COLORREF colour = listed ? (even ? 255 : 0x80FF) : (even ? 0xFFFF00 : 0xFF00);
        CStlFile* result = GetAt(b)->GetStepResult(step);
        if (!result)
            continue;
        const size_t before = group->surfaces.size();
        AddMeshesToPreviewGroup(*group, &result->meshes, BlockName(b), colour);
        // Unlisted blocks are still added to the scene; onlyListed merely hides their surfaces.
        for (size_t i = before; i < group->surfaces.size(); ++i)
            group->surfaces[i]->visible = listed || !onlyListed ? 1 : 0;
    }
}
