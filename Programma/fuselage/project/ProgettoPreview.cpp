// The commands that bring the project's 3D preview up to date and show it.
#include "fuselage/project/Progetto.h"

#include "core/ProgressService.h"
#include "core/WaitCursor.h"
#include "fuselage/common/ToleranceScope.h"
#include "fuselage/preview/PreviewGroups.h"

namespace {

constexpr int kBuilding = 64446; // "3D Preview creation...."
// Every preview builds at this tolerance and puts the previous one back.
constexpr double kPreviewTolerance = 0.02;
constexpr double kPlateThickness = 1.0;
// Points of a lofted sheeting strip's edges.
constexpr int kSheetingLoftPoints = 20;

// The eight groups in their order, the pictures in the first, when the
// scene has not been made yet.
void EnsurePreviewGroups(CProgetto& project)
{
    const std::string first = GetPreviewGroupName(kPreviewRasterPlans);
    for (const auto& group : project.m_Scene3D.groups)
        if (group->name == first)
            return;
    project.CreateRenderedOutlines3D();
}

// The frame of the step previews: the blocks after step last, and the spars
// for every step from the spars on.
void PreviewStep(CProgetto& project, int last, int highlightedBlock, int sparOption)
{
    project.ClearPreviewStepsFrom(kPreviewFormers);
    if (project.m_OrdinateWork.GetCount() < 2)
        return;
    EnsurePreviewGroups(project);
    {
        CWaitCursor wait;
        CToleranceScope tolerance;
        tolerance.SetGeometryTolerance(kPreviewTolerance);
        project.Build3DUpToStep(last);
        const int total = last >= 3 ? 2 : 1;
        CProgressScope progress(true, kBuilding, total, false);
        project.m_OrdinateWork.AddStepObjectsToScene(project.m_Scene3D, last, highlightedBlock);
        progress.Step(1, total);
        if (last >= 2) {
            project.m_Spars.Build3D(project.m_Scene3D, sparOption == 1 ? 1 : 0);
            progress.Step(2, total);
        }
        project.m_Scene3D.ComputeBounds();
    }
    project.ShowPreview3D(0);
}

} // namespace

void CProgetto::Preview3DExternalShape(int shapeOption, int highlightedFormerId, int highlightedBlock)
{
    ClearPreviewStepsFrom(kPreviewFormers);
    if (m_OrdinateWork.GetCount() < 2) {
        const int page = m_pWizardHost ? m_pWizardHost->GetActivePageIndex() : kProjectLastPage;
        int reached = 0;
        if (!RecomputeFromPage(0, page, &reached) || m_OrdinateWork.GetCount() < 2)
            return;
    }
    EnsurePreviewGroups(*this);
    {
        CWaitCursor wait;
        CToleranceScope tolerance;
        tolerance.SetGeometryTolerance(kPreviewTolerance);
        CreaCurveRenderedOutlines(1);
        if (!m_OrdinateWork.ComputeSections(-1) || !m_OrdinateWork.CreateShapes(false))
            return;
        CProgressScope progress(true, kBuilding, 3, false);
        m_OrdinateWork.AddFormerSectionsToScene(m_Scene3D, kPlateThickness, highlightedFormerId);
        progress.Step(1, 3);
        m_OrdinateWork.AddExternalShapeToScene(m_Scene3D, kPlateThickness, shapeOption, highlightedBlock);
        progress.Step(2, 3);
        m_Scene3D.ComputeBounds();
        progress.Step(3, 3);
    }
    ShowPreview3D(1);
}

void CProgetto::Preview3DBlocks(int highlightedBlock)
{
    PreviewStep(*this, 0, highlightedBlock, 0);
}

void CProgetto::Preview3DSheetings(int highlightedBlock)
{
    PreviewStep(*this, 1, highlightedBlock, 0);
}

void CProgetto::Preview3DSpars(int sparOption, int highlightedBlock)
{
    PreviewStep(*this, 2, highlightedBlock, sparOption);
}

void CProgetto::Preview3DLighteningHoles(int sparOption, int highlightedBlock)
{
    PreviewStep(*this, 3, highlightedBlock, sparOption);
}

void CProgetto::Preview3DWingSlots(int sparOption, int highlightedBlock)
{
    PreviewStep(*this, 4, highlightedBlock, sparOption);
}

void CProgetto::Preview3DAllElements(int sparOption, int highlightedBlock)
{
    PreviewStep(*this, 5, highlightedBlock, sparOption);
}

void CProgetto::Preview3DBlocksAfterMainCut(const std::vector<int>& blocks, int onlyListed)
{
    ClearPreviewStepsFrom(kPreviewFormers);
    EnsurePreviewGroups(*this);
    {
        CProgressScope progress(true, kBuilding, 2, false);
        progress.Step(1, 2);
        Build3DUpToStep(3);
        m_OrdinateWork.AddBlocksAfterMainCutToScene(m_Scene3D, 3, blocks, onlyListed);
        progress.Step(2, 2);
        m_Scene3D.ComputeBounds();
    }
    ShowPreview3D(0);
}

void CProgetto::Preview3DSheetingParts(int side)
{
    ClearPreviewStepsFrom(kPreviewFormers);
    if (m_OrdinateWork.GetCount() < 2)
        return;
    EnsurePreviewGroups(*this);
    {
        CWaitCursor wait;
        CToleranceScope tolerance;
        tolerance.SetGeometryTolerance(kPreviewTolerance);
        // Built on a copy: the parts export that shows this preview goes on
        // with the working formers as prepared, sheeting rings included.
        COrdinataList formers;
        formers.CopyFrom(m_OrdinateWork);
        if (!formers.ComputeSections(-1) || !formers.CreateShapes(false))
            return;
        formers.ApplySheetingLofting(kSheetingLoftPoints, false);
        CProgressScope progress(true, kBuilding, 1, false);
        formers.AddSheetingPartsToScene(m_Scene3D, kPlateThickness, side);
        progress.Step(1, 1);
        m_Scene3D.ComputeBounds();
    }
    ShowPreview3D(0);
}
