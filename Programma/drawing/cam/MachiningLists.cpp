// Entity-list operations for machining: conversion of a drawing, the
// attachments of all elements, and the three-axis simulation of move lists.
#include "cam/records/Tool.h"
#include "common/HeightGrid.h"
#include "core/Point3DList.h"
#include "core/ProgramContext.h"
#include "core/ProgressService.h"
#include "core/WaitCursor.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

namespace {

constexpr int kPathCreation = 64362;
constexpr int kBlockMolding = 64363;

} // namespace

// Outlines of text are gathered in a second list and appended after the loop, so the switch does
// not visit them and they end up behind the other elements. The refit must follow the append to
// reach them, and PrepareForMachining comes last so that it works on the final curves.
void CDDKCurves::ConvertForCam()
{
    CWaitCursor wait;
    const CProgramContext& context = ProgramContext();
    CDDKCurves collected(this);
    for (int i = 0; i < GetCount(); ++i) {
        CElement* element = GetAt(i);
        switch (element->GetKind()) {
        case ELEM_LINE:
        case ELEM_ARC:
        case ELEM_POLYLINE:
            break;
        case ELEM_SPLINE:
        case ELEM_ELLIPSE:
        case ELEM_ELLIPTICAL_ARC:
        case ELEM_SMART_SHAPE: {
            // The drawn polyline replaces the element; id and attributes stay.
            CElement copy(-1);
            // The curve is taken from a copy because the element itself is cleared before
            // SetPolylineCurve gets it.
            copy.Copy(*element);
            GkCurve* curve = copy.GetCurve(0);
            element->Clear(false, false);
            element->SetPolylineCurve(curve, false);
            break;
        }
        case ELEM_REGION:
            element->SortRegionBoundaries(true);
            element->OrientRegion();
            if (context.CamImportRegionsWithArcs)
                element->RefitCurve(context.GeometricTolerance);
            break;
        case ELEM_TEXT:
        case ELEM_TEXT2: {
            CDDKCurves pieces(this);
            element->ExplodeToCurves(&pieces, nullptr, i);
            // The list of pieces ends with this case, so a piece that does not come apart is
            // copied into collected; one of kind 0 is dropped.
            for (CElement* piece : pieces) {
                // Glyph regions come apart once more, into their outlines.
                if (!piece->ExplodeToCurves(&collected, nullptr, 0) && piece->GetKind() != 0)
                    collected.AddCopy(*piece, -999);
            }
            // Stepping i back makes the loop visit the element that moves into the freed slot.
            RemoveAt(i--);
            break;
        }
        default:
            RemoveAt(i--);
            break;
        }
    }
    Append(&collected, false, nullptr, -999, false);
    if (context.CamImportPolylinesWithArcs)
        RefitPolylines(context.GeometricTolerance);
    for (CElement* element : *this)
        element->PrepareForMachining();
}

// Regions are passed over here; ConvertForCam refits them under a setting of their own.
void CDDKCurves::RefitPolylines(double tolerance)
{
    for (CElement* element : *this) {
        if (element->GetKind() == ELEM_POLYLINE)
            element->RefitCurve(tolerance);
    }
}

void CDDKCurves::DeleteAttachments(bool restoreAttributes)
{
    for (CElement* element : *this) {
        if (element->GetAttachment())
            element->DeleteAttachment(restoreAttributes);
    }
}

// The result is the length of the element list, not the number of items removed.
int CDDKCurves::RemoveAttachmentItems(int layerCode)
{
    for (CElement* element : *this) {
        element->RemoveAttachmentItems1(layerCode);
        element->RemoveAttachmentItems2(layerCode);
        element->RemoveAttachmentItems3(layerCode);
    }
    return GetCount();
}

void CDDKCurves::SetAttachmentUnits(const std::string& name, const std::string& abbreviation, double factor,
                                    double scaleValue)
{
    for (CElement* element : *this) {
        if (CElementAttachment* attachment = element->GetAttachment())
            attachment->SetUnits(name, abbreviation, factor, scaleValue);
    }
}

// The paths go into one list in element order. An element without an attachment makes
// AddPathForSimulation return false, which stops the loop. Points added before a failure or a
// cancel stay in out, so a false result can come with part of the path.
bool CDDKCurves::CreateSimulationPaths(CPoint3DList* out, double cutStep, double rapidStep,
                                       double chordTolerance, const std::string& /*title*/)
{
    const int count = GetCount();
    CProgressScope progress(true, kPathCreation, count, true);
    bool ok = true;
    for (int i = 0; i < count && ok && !progress.IsCancelled(); ++i) {
        ok = GetAt(i)->AddPathForSimulation(out, cutStep, rapidStep, chordTolerance);
        progress.Step(i, count);
    }
    return ok && !progress.IsCancelled();
}

// SetTool has to come before the loop, since CutIntoStock asks the grid for the tool's shape and
// diameter. A tool whose profile is empty cuts nothing and still gives true.
bool CDDKCurves::MoldStock(CHeightGrid& grid, const CTool& tool, const std::string& /*title*/)
{
    CDDKCurves profile;
    tool.BuildProfile(profile);
    if (profile.GetCount() == 0)
        return true;
    const int count = GetCount();
    CProgressScope progress(true, kBlockMolding, count, true);
    CElement* outline = profile.GetAt(0);
    double diameter = tool.m_dDiameter;
    if (IsInches()) {
        // The factor is 1 / 25.4, so outline and diameter shrink alike: a diameter of 12.7 becomes
        // 0.5. Both must change together or they would disagree in units.
        outline->Scale(CPointListPoint(0, 0, 1), 0.03937007874015748);
        diameter /= 25.4;
    }
    grid.SetTool(outline->GetCurve(1), diameter, tool.m_nType == TOOL_SLOT_DRILL);
    bool ok = true;
    for (int i = 0; i < count && ok && !progress.IsCancelled(); ++i) {
        // The scope is handed down so that a cancel within a long element comes back as false and
        // ends this loop too.
        ok = GetAt(i)->CutIntoStock(grid, tool, &progress);
        progress.Step(i, count);
    }
    return ok && !progress.IsCancelled();
}
