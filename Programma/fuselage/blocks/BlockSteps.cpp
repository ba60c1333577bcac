// The per-block steps of the project's 3D preview and what each former
// keeps of them, so that a later preview rebuilds only what changed.
#include "core/Triangle3D.h"
#include "fuselage/blocks/BlockMesh.h"
#include "fuselage/blocks/BlockSections.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <utility>

namespace {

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

int COrdinata::BuildBlockStep(CFormerHost& project, int block)
{
    CFormerPreviewCache& cache = m_PreviewSteps[0];
    if (!StartStep(cache))
        return 1;
    return BuildOwnMesh(cache, project, block, 0.0, 0);
}

int COrdinata::BuildSheetingStep(CFormerHost& project, int block)
{
    CFormerPreviewCache& cache = m_PreviewSteps[1];
    if (!StartStep(cache))
        return 1;
    if (project.TipoCopertura != 1 || project.SpessoreCoperturaUniformeMM < 1e-7)
        return KeepPrevious(cache);
    return BuildOwnMesh(cache, project, block, project.SpessoreCoperturaUniformeMM, 0);
}

int COrdinata::BuildSparStep(CFormerHost& project, int block)
{
    CFormerPreviewCache& cache = m_PreviewSteps[2];
    if (!StartStep(cache))
        return 1;
    CSparList* spars = project.GetSpars();
    COrdinataList* formers = project.GetWorkingFormers();
    if (!spars || !formers ||
        (!FindCentreSpar(*spars, *formers, block, true) && !FindCentreSpar(*spars, *formers, block, false)))
        return KeepPrevious(cache);
    return BuildOwnMesh(cache, project, block, UniformSheeting(project), 1);
}

// Lightening holes and slots are not cut into the preview's blocks yet: the
// block shows as the spar step left it.
int COrdinata::BuildHoleStep(CFormerHost& /*project*/, int /*block*/)
{
    CFormerPreviewCache& cache = m_PreviewSteps[3];
    return StartStep(cache) ? KeepPrevious(cache) : 1;
}

int COrdinata::BuildWingSlotStep(CFormerHost& /*project*/, int /*block*/)
{
    CFormerPreviewCache& cache = m_PreviewSteps[4];
    return StartStep(cache) ? KeepPrevious(cache) : 1;
}

int COrdinata::BuildCanopySlotStep(CFormerHost& /*project*/, int /*block*/)
{
    CFormerPreviewCache& cache = m_PreviewSteps[5];
    return StartStep(cache) ? KeepPrevious(cache) : 1;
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
        CFormerPreviewCache& cache = m_PreviewSteps[k];
        if (!cache.m_bValid)
            return nullptr;
        if (cache.m_State == 0)
            return &cache.m_Mesh;
    }
    return nullptr;
}
