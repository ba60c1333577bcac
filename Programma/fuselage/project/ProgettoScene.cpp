// The project's 3D preview scene as the recomputation keeps it current.
#include "fuselage/project/Progetto.h"

#include "core/NumberFormat.h"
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
constexpr int kFormerName = 64577; // "Former N.%i"

} // namespace

// Gives 0 only when the index has no group name; a named group that is absent from the scene still
// gives 1.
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
    // A negative k starts at the first group, and a k past the last clears nothing.
    for (int i = std::max(0, k); i < kPreviewGroupCount; ++i)
        ClearPreviewGroup(i);
}

// The groups themselves and their pictures stay; only the built geometry goes.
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
    // Done whatever ApplyAll returned: it goes on recomputing slots after one fails, so the later
    // groups may hold geometry made with the old ones.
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
    // The scale divides by this distance, so two points in one pixel column place no picture.
    if (p2.x == p1.x)
        return 0;
    const double s = LunghezzaMM / double(p2.x - p1.x);
    // Pixel rows count downwards and the first point lands on the origin. With s = 1, p1 at (100,
    // 200) and a picture of 1200 by 400, the corners are (-100, -200) and (1100, 200).
    const CPoint3D c1(-p1.x * s, (p1.y - h) * s, 0.0), c2((w - p1.x) * s, p1.y * s, 0.0);
    CRasterTileList* picture = group.rasters.AddNew();
    picture->name = LoadString(side ? kSideView : kTopView);
    return side ? picture->LoadOnPlane1(path, c1, c2, 0.0) : picture->LoadOnPlane0(path, c1, c2, 0.0);
}

int CProgetto::AddFormerPicture3D(CSceneGroup& group, int index)
{
    COrdinata& former = *m_OrdinateWork.GetAt(index);
    const std::string path = former.GetBackgroundImagePath(*this, true, false);
    int w = 0, h = 0;
    const int* upper = former.PuntoUpperImmaginePixel;
    const int* lower = former.PuntoLowerImmaginePixel;
    if (!std::filesystem::is_regular_file(path) || !GetPictureSize(path, w, h) || lower[1] == upper[1])
        return 0;
    // The two points on the former's top and bottom, the upper one on the axis.
    const double s = (former.m_YUpperMM - former.m_YLowerMM) / double(lower[1] - upper[1]);
    // With heights 50 and -50 marked at rows 20 and 220, s is 0.5 and the picture's top lies at
    // 60; 240 rows then reach down to -60.
    const double top = former.m_YUpperMM + upper[1] * s;
    const CPoint3D c1(-upper[0] * s, top - h * s, 0.0), c2((w - upper[0]) * s, top, 0.0);
    CRasterTileList* picture = group.rasters.AddNew();
    picture->name = FormatC(LoadString(kFormerName).c_str(), index + 1);
    return picture->LoadOnPlane2(path, c1, c2, former.m_XMM);
}

int CProgetto::CreateRenderedOutlines3D()
{
    // Two plans, one step for each former and a closing one: five formers give 8, with the formers
    // on steps 3 to 7.
    const int total = m_OrdinateWork.GetCount() + 3;
    CProgressScope progress(true, kCreating, total, false);
    m_Scene3D.groups.clear();
    for (int i = 0; i < kPreviewGroupCount; ++i)
        FindPreviewGroup(m_Scene3D, i);
    CSceneGroup* plans = FindPreviewGroup(m_Scene3D, kPreviewRasterPlans);
    AddRasterPlan3D(*plans, 1);
    progress.Step(1, total);
    AddRasterPlan3D(*plans, 0);
    progress.Step(2, total);
    // Beside the plans: the previews rebuild the formers' group every time.
    for (int i = 0; i < m_OrdinateWork.GetCount(); ++i) {
        AddFormerPicture3D(*plans, i);
        progress.Step(i + 3, total);
    }
    progress.Step(total, total);
    return 1;
}

// Runs steps 0 to last inclusive, each over all the blocks before the next begins. A failed block
// turns the result to 0 but stops nothing.
int CProgetto::Build3DUpToStep(int last)
{
    int result = 1;
    // A block lies between two neighbouring formers, so the last former starts none; with fewer
    // than two formers no block runs.
    const int blocks = m_OrdinateWork.GetCount() - 1;
    for (int step = 0; step <= last; ++step) {
        CProgressScope progress(true, kBuilding, blocks, false);
        // The wing slot meshes exist just for this step, built before its first block and freed
        // after its last; step 5 treats the canopy slots alike.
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
