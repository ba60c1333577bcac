// The project's 3D preview scene as the recomputation keeps it current.
#include "fuselage/project/Progetto.h"

#include "core/ProgressService.h"
#include "core/StringTable.h"
#include "fuselage/preview/PreviewGroups.h"
#include "preview3d/ScenePreview.h"

#include <filesystem>

namespace {

constexpr int kCreating = 64574; // "Creating 3D Preview..."
constexpr int kBuilding = 64446; // "3D Preview creation...."
constexpr int kSideView = 64575;
constexpr int kTopView = 64576;

} // namespace

int CProgetto::ClearPreviewGroup(int index)
{
    const std::string name = GetPreviewGroupName(index);
    if (name.empty())
        return 0;
    for (const auto& group : m_Scene3D.groups)
        if (group->name == name)
            group->Clear();
    return 1;
}

void CProgetto::ClearPreviewStepsFrom(int k)
{
    for (int i = std::max(0, k); i < kPreviewGroupCount; ++i)
        ClearPreviewGroup(i);
}

void CProgetto::EmptyPreviewGroups()
{
    for (const auto& group : m_Scene3D.groups) {
        group->meshes.clear();
        group->primitives.clear();
        group->surfaces.clear();
    }
}

int CProgetto::PrepareWingSlots(bool progress)
{
    const int result = m_WingSlots.ApplyAll(progress);
    ClearPreviewStepsFrom(kPreviewWingSlots);
    return result;
}

int CProgetto::AddRasterPlan3D(CSceneGroup& group, int side)
{
    const std::string path = side ? GetProjectSideViewPath(1) : GetProjectTopViewPath(1);
    int w = 0, h = 0;
    if (!std::filesystem::is_regular_file(path) || !GetPictureSize(path, w, h))
        return 0;
    const CPixelPoint p1 = side ? Punto1ImmagineSidePixel : Punto1ImmagineTopPixel;
    const CPixelPoint p2 = side ? Punto2ImmagineSidePixel : Punto2ImmagineTopPixel;
    if (p2.x == p1.x)
        return 0;
    const double s = LunghezzaMM / double(p2.x - p1.x);
    const CPoint3D c1(-p1.x * s, (p1.y - h) * s, 0.0), c2((w - p1.x) * s, p1.y * s, 0.0);
    CRasterTileList* picture = group.rasters.AddNew();
    picture->name = LoadString(side ? kSideView : kTopView);
    return side ? picture->LoadOnPlane1(path, c1, c2, 0.0) : picture->LoadOnPlane0(path, c1, c2, 0.0);
}

int CProgetto::CreateRenderedOutlines3D()
{
    CProgressScope progress(true, kCreating, 3, false);
    m_Scene3D.groups.clear();
    for (int i = 0; i < kPreviewGroupCount; ++i)
        FindPreviewGroup(m_Scene3D, i);
    CSceneGroup* plans = FindPreviewGroup(m_Scene3D, kPreviewRasterPlans);
    AddRasterPlan3D(*plans, 1);
    progress.Step(1, 3);
    AddRasterPlan3D(*plans, 0);
    progress.Step(3, 3);
    return 1;
}

int CProgetto::Build3DUpToStep(int last)
{
    int result = 1;
    const int blocks = m_OrdinateWork.GetCount() - 1;
    for (int step = 0; step <= last; ++step) {
        CProgressScope progress(true, kBuilding, blocks, false);
        if (step == 4)
            m_WingSlots.Build3D();
        if (step == 5)
            m_CanopySlots.BuildMeshes();
        for (int b = 0; b < blocks; ++b) {
            if (!m_OrdinateWork.GetAt(b)->RunPreviewStep(step, *this, b))
                result = 0;
            progress.Step(b + 1, blocks);
        }
        if (step == 4)
            m_WingSlots.Free3D();
        if (step == 5)
            m_CanopySlots.FreeMeshes();
    }
    return result;
}

void CProgetto::ShowPreview3D(int state)
{
    for (const auto& group : m_Scene3D.groups)
        for (const auto& picture : group->rasters)
            picture->visible = state;
    ShowScenePreview(&m_Scene3D);
}
