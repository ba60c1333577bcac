// The per-block steps of the project's 3D preview and what each former
// keeps of them, so that a later preview rebuilds only what changed.
#include "core/PointList.h"
#include "core/Transform3D.h"
#include "core/Triangle3D.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockFacePaths.h"
#include "fuselage/blocks/BlockMesh.h"
#include "fuselage/blocks/BlockSections.h"
#include "fuselage/blocks/RuledPaths.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/CanopySlot.h"
#include "fuselage/parts/Spar.h"
#include "fuselage/parts/SparList.h"
#include "fuselage/parts/WingSlot.h"
#include "preview3d/LoftBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using formergeometry::BoxOf;

namespace {

// The chord tolerance of the preview's wire positions.
constexpr double kPairingTolerance = 0.1;

// The block's mesh is built in the faces' frame (x across, y up, z the
// station); the scene puts the station first. A cyclic swap of the axes
// keeps the triangles facing outwards.
CPoint3D StationFirst(const CPoint3D& p)
{
    return CPoint3D(p.z, p.x, p.y);
}

void ToSceneFrame(CStlMesh& mesh)
{
    for (const auto& t : mesh.triangles) {
        for (int k = 0; k < 3; ++k) {
            t->vertices[k] = StationFirst(t->vertices[k]);
            t->vertexNormals[k] = StationFirst(t->vertexNormals[k]);
        }
        t->InvalidateCache();
    }
    mesh.InvalidateCache();
}

double UniformSheeting(const CFormerHost& project)
{
    return project.TipoCopertura == 1 ? project.SpessoreCoperturaUniformeMM : 0.0;
}

// The step's result is the previous step's, unchanged.
int KeepPrevious(CFormerPreviewCache& cache)
{
    cache.m_State = 1;
    cache.m_Mesh.meshes.clear();
    return 1;
}

int BuildOwnMesh(CFormerPreviewCache& cache, CFormerHost& project, int block, double sheeting, int spars)
{
    cache.m_State = 0;
    cache.m_Mesh.meshes.clear();
    ++cache.m_nBuilds;
    CStlMesh* mesh = cache.m_Mesh.meshes.AddNew();
    if (!BuildRuledBlockMesh(project, block, *mesh, sheeting, spars))
        return 0;
    ToSceneFrame(*mesh);
    return 1;
}

// True when the step must be built: its flag was clear (and is set now).
bool StartStep(CFormerPreviewCache& cache)
{
    return !std::exchange(cache.m_bValid, 1);
}

} // namespace

namespace {

// Every mesh of the list less the tool's volume (or, with inside, its part
// within the tool) appended to out; false when a cut fails.
bool CutEach(const CStlMeshList& meshes, const CStlMesh& tool, CStlMeshList& out, bool inside)
{
    for (const auto& mesh : meshes) {
        // The builder snaps its inputs: it works on copies.
        CStlMeshList inputs;
        CStlMesh* a = inputs.AddCopy(*mesh);
        CStlMesh* b = inputs.AddCopy(tool);
        CLoftBuilder builder;
        builder.reportFailure = 0;
        CStlMeshList pieces;
        if (!(inside ? builder.BuildBetweenMode3(a, b, &pieces, 1) : builder.BuildBetween(a, b, &pieces, 1)))
            return false;
        out.AppendCopies(pieces);
    }
    return true;
}

} // namespace

int COrdinata::BuildBlockStep(CFormerHost& project, int block)
{
    CFormerPreviewCache& cache = Computed().m_PreviewSteps[0];
    if (!StartStep(cache))
        return 1;
    return BuildOwnMesh(cache, project, block, 0.0, 0);
}

int COrdinata::BuildSheetingStep(CFormerHost& project, int block)
{
    CFormerPreviewCache& cache = Computed().m_PreviewSteps[1];
    if (!StartStep(cache))
        return 1;
    if (project.TipoCopertura != 1 || project.SpessoreCoperturaUniformeMM < 1e-7)
        return KeepPrevious(cache);
    return BuildOwnMesh(cache, project, block, project.SpessoreCoperturaUniformeMM, 0);
}

// The centre-line spars are notched into the block's faces; the channels
// of the others are cut out of its meshes. A block without a centre-line
// spar still gets the channels of the others.
int COrdinata::BuildSparStep(CFormerHost& project, int block)
{
    CFormerPreviewCache& cache = Computed().m_PreviewSteps[2];
    if (!StartStep(cache))
        return 1;
    CSparList* spars = project.GetSpars();
    COrdinataList* formers = project.GetWorkingFormers();
    if (!spars || !formers)
        return KeepPrevious(cache);
    if (FindCentreSpar(*spars, *formers, block, true) || FindCentreSpar(*spars, *formers, block, false)) {
        if (!BuildOwnMesh(cache, project, block, UniformSheeting(project), 1))
            return 0;
        SubtractSparMeshes(project, block, cache.m_Mesh.meshes);
        return 1;
    }
    CStlFile* previous = GetStepResult(1);
    if (!previous)
        return KeepPrevious(cache);
    CStlMeshList cut;
    cut.Assign(previous->meshes);
    if (!SubtractSparMeshes(project, block, cut))
        return KeepPrevious(cache);
    cache.m_State = 0;
    ++cache.m_nBuilds;
    cache.m_Mesh.meshes.Assign(cut);
    return 1;
}

int COrdinata::SubtractSparMeshes(CFormerHost& project, int block, CStlMeshList& meshes)
{
    CSparList* spars = project.GetSpars();
    int cuts = 0;
    for (int k = 0; spars && k < spars->GetCount(); ++k) {
        const CSpar& spar = *spars->GetAt(k);
        bool cutHere = false;
        m_SparsHere.Find(spar.GetId(), cutHere);
        const bool centre = (spar.TipoPosizionamento == 1 || spar.TipoPosizionamento == 2) &&
                            std::fabs(spar.PosPerc - 0.5) < 1e-7;
        CStlMesh prism;
        if (cutHere || centre || !BuildSparPrismMesh(project, block, spar, prism))
            continue;
        CStlMeshList next;
        if (CutEach(meshes, prism, next, false)) {
            meshes.Assign(next);
            ++cuts;
        }
    }
    return cuts;
}

// The hole's faces paired into a prism reaching a hundredth of the block
// beyond both faces, cut out of the spar step's meshes.
int COrdinata::BuildHoleStep(CFormerHost& project, int block)
{
    CFormerPreviewCache& cache = Computed().m_PreviewSteps[3];
    if (!StartStep(cache))
        return 1;
    COrdinataList* formers = project.GetWorkingFormers();
    if (!formers || block + 1 >= formers->GetCount())
        return KeepPrevious(cache);
    COrdinata& rear = *formers->GetAt(block + 1);
    if (TipoAllegg == 0 || rear.TipoAllegg == 0 || Computed().m_ShapeHoles.GetCount() == 0 ||
        rear.Computed().m_ShapeHoles.GetCount() == 0)
        return KeepPrevious(cache);
    CDDKCurves frontFace, rearFace;
    if (!BuildBlockFacePaths(project, block, frontFace, rearFace, 0.0, 0.0, 0))
        return 0;
    CStlFile* previous = GetStepResult(2);
    if (frontFace.GetCount() == 0 || !previous)
        return KeepPrevious(cache);
    CPointList frontPoints, rearPoints;
    CStlMesh prism;
    if (!BuildRuledPaths(frontFace, rearFace, frontPoints, rearPoints, kPairingTolerance, 0) ||
        !BuildCuttingPrism(frontPoints, rearPoints, m_XMM, rear.m_XMM, 0.01, prism))
        return 0;
    ToSceneFrame(prism);
    CStlMeshList cut;
    if (!CutEach(previous->meshes, prism, cut, false))
        return KeepPrevious(cache);
    cache.m_State = 0;
    ++cache.m_nBuilds;
    cache.m_Mesh.meshes.Assign(cut);
    return 1;
}

// The slots' meshes are made by the project around these steps.
int COrdinata::BuildWingSlotStep(CFormerHost& project, int block)
{
    std::vector<std::pair<const CStlMesh*, CDoubleRect>> tools;
    if (CWingSlotList* wingSlots = project.GetWingSlots())
        for (const auto& slot : *wingSlots)
            if (slot->m_pMesh)
                tools.emplace_back(slot->m_pMesh.get(), BoxOf(slot->m_Outline));
    return CutSlotsStep(4, project, block, tools, false);
}

// The canopy pieces cut out are shown too, moved aside.
int COrdinata::BuildCanopySlotStep(CFormerHost& project, int block)
{
    std::vector<std::pair<const CStlMesh*, CDoubleRect>> tools;
    if (CCanopySlotList* canopySlots = project.GetCanopySlots())
        for (const auto& slot : *canopySlots)
            if (slot->m_pMesh)
                tools.emplace_back(slot->m_pMesh.get(), BoxOf(slot->m_Outline));
    return CutSlotsStep(5, project, block, tools, true);
}

int COrdinata::CutSlotsStep(int step, CFormerHost& project, int block,
                            const std::vector<std::pair<const CStlMesh*, CDoubleRect>>& slotMeshes,
                            bool keepPieces)
{
    CFormerPreviewCache& cache = Computed().m_PreviewSteps[step];
    if (!StartStep(cache))
        return 1;
    COrdinataList* formers = project.GetWorkingFormers();
    CStlFile* previous = GetStepResult(step - 1);
    if (!formers || !previous || block + 1 >= formers->GetCount())
        return KeepPrevious(cache);
    COrdinata& rear = *formers->GetAt(block + 1);
    std::vector<const CStlMesh*> tools;
    for (const auto& [mesh, box] : slotMeshes)
        if (box.left < rear.m_XMM && box.right > m_XMM)
            tools.push_back(mesh);
    if (tools.empty())
        return KeepPrevious(cache);
    CStlMeshList current, pieces;
    current.Assign(previous->meshes);
    for (const CStlMesh* tool : tools) {
        if (keepPieces && !CutEach(current, *tool, pieces, true))
            return KeepPrevious(cache);
        CStlMeshList next;
        if (!CutEach(current, *tool, next, false))
            return KeepPrevious(cache);
        current.Assign(next);
    }
    if (keepPieces) {
        const double aside =
            3 * std::max(BoxOf(Computed().m_Outline).right, BoxOf(rear.Computed().m_Outline).right);
        CTransform3D move;
        move.Translate(0, aside, 0, false);
        pieces.TransformAll(move);
        current.AppendCopies(pieces);
    }
    cache.m_State = 0;
    ++cache.m_nBuilds;
    cache.m_Mesh.meshes.Assign(current);
    return 1;
}

int COrdinata::RunPreviewStep(int step, CFormerHost& project, int block)
{
    switch (step) {
    case 0:
        return BuildBlockStep(project, block);
    case 1:
        return BuildSheetingStep(project, block);
    case 2:
        return BuildSparStep(project, block);
    case 3:
        return BuildHoleStep(project, block);
    case 4:
        return BuildWingSlotStep(project, block);
    case 5:
        return BuildCanopySlotStep(project, block);
    default:
        return 0;
    }
}

CStlFile* COrdinata::GetStepResult(int k)
{
    for (; k >= 0 && k < kFormerPreviewSteps; --k) {
        CFormerPreviewCache& cache = Computed().m_PreviewSteps[k];
        if (!cache.m_bValid)
            return nullptr;
        if (cache.m_State == 0)
            return &cache.m_Mesh;
    }
    return nullptr;
}
