/*
 * Gives the stage builders their shared groundwork: toolpath values in the list's units, the
 * curves to machine, and the filling of an attachment's item lists. A builder calls StartStage
 * first, which clears the toolpath's old items and hands back the attachment, then makes its
 * curves and adds them with AddItemCopy or AddPointItem. Both tag the item's layer with the
 * toolpath's id, so that several toolpaths can share one attachment.
 */
#include "drawing/cam/ToolpathGeometry.h"

#include "cam/records/Toolpath.h"
#include "core/ProgramContext.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

// The struct declares inches first, so it is initialised before the conversions that read it; a
// null list counts as millimetres.
CToolpathGeometry::CToolpathGeometry(const CToolpath& toolpath, const CDDKCurves* list)
    : inches(list && list->IsInches()), id(toolpath.m_nId),
      finalDepth(MmToDrawingUnits(toolpath.m_dFinalDepth, inches)),
      allowance(MmToDrawingUnits(toolpath.m_dAllowance, inches)),
      tolerance(MmToDrawingUnits(toolpath.m_dTolerance, inches)),
      stepOver(MmToDrawingUnits(toolpath.m_tool.m_dStepOver, inches)),
      cutDiameter(toolpath.m_tool.GetRadiusAtHeight(toolpath.m_dFinalDepth, inches))
{
}

std::vector<CElement*> MachinedCurves(const CToolpath& toolpath, CDDKCurves* list)
{
    std::vector<CElement*> curves;
    if (!list)
        return curves;
    for (uint32_t id : toolpath.m_curveIds) {
        CElement* element = list->FindById(int32_t(id));
        if (element && !element->IsErased() && element->GetAttachment())
            curves.push_back(element);
    }
    return curves;
}

CElementAttachment* StartStage(CElement& element, int32_t toolpathId, CDDKCurves* list, int stage,
                               bool regionOnly)
{
    CElementAttachment* attachment = element.GetAttachment();
    if (!attachment || !list || (regionOnly && element.GetKind() != ELEM_REGION))
        return nullptr;
    if (stage == 1)
        element.RemoveAttachmentItems1(toolpathId);
    else if (stage == 2)
        element.RemoveAttachmentItems2(toolpathId);
    // Plunge points are derived from the paths of the earlier stages, so they go whichever stage
    // is rebuilt.
    element.RemoveAttachmentItems3(toolpathId);
    element.CopyUnitsToAttachment(*list);
    return attachment;
}

void FineRegionOffset(CElement& region, CDDKCurves& out, double distance, bool regions)
{
    // A copy is tightened, 0.01 becoming 0.001, and the offset calls must run while scope lives to
    // work with it.
    CProgramContext fine = ProgramContext();
    fine.GeometricTolerance *= 0.1;
    CProgramContextScope scope(fine);
    if (regions)
        region.OffsetRegionAppend(&out, distance, 0);
    else
        region.OffsetRegion(&out, distance, 0);
}

void RefitGenerated(const CElement& element, CDDKCurves& curves, double tolerance)
{
    const CElementAttachment* attachment = element.GetAttachment();
    // With a tolerance of 0.05, an attachment set to 0.1 skips the refit and one set to 0.02 does
    // not.
    if (tolerance <= 1e-7 || (attachment && attachment->toleranceSet && attachment->tolerance >= tolerance))
        return;
    curves.RefitPolylines(tolerance);
}

CElement* AddPointItem(CDDKCurves& list, double x, double y, int32_t toolpathId)
{
    CElement* point = list.AddNew();
    point->SetPoint(x, y, 0, 0, 5.0, std::string(), 0.0);
    point->SetLayer(CElementAttachment::TagOf(toolpathId));
    return point;
}

CElement* AddItemCopy(CDDKCurves& list, const CElement& element, int32_t toolpathId)
{
    CElement* item = list.GetAt(list.AddCopy(element, -999));
    item->SetLayer(CElementAttachment::TagOf(toolpathId));
    return item;
}
