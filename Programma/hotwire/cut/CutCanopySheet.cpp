/*
 * Turns one canopy slot outline of the project into a carriage path. ComputePath places the block
 * first, since the safe height is read from the placed region, then offsets and lengthens the
 * outline, and last strings approach, cut and return together. SelectSlot must have found a slot,
 * otherwise ComputePath returns false after clearing the old results.
 */
#include "hotwire/cut/CutCanopySheet.h"

#include "drawing/list/DDKCurves.h"
#include "fuselage/parts/CanopySlot.h"
#include "fuselage/parts/SlotNames.h"
#include "fuselage/project/Progetto.h"

namespace {
std::string g_canopyNames[CSlotCutSheet::outCount];
}

CCutCanopySheet::CCutCanopySheet(CProgetto& project) : CSlotCutSheet(project, "CCutCanopySheet")
{
    LoadSettings();
}

int CCutCanopySheet::GetSlotCount() const
{
    return m_pProject->m_CanopySlots.GetCount();
}

std::string CCutCanopySheet::GetSlotName(int index) const
{
    return ShownSlotName(*m_pProject->m_CanopySlots.GetAt(index), index);
}

bool CCutCanopySheet::SelectSlot(int index)
{
    const int n = GetSlotCount();
    // An index out of range falls back to the first slot, so index 3 of 3 slots selects slot 0; an
    // empty list gives null.
    m_pSlot = n > 0 ? m_pProject->m_CanopySlots.GetAt(index >= 0 && index < n ? index : 0) : nullptr;
    return m_pSlot != nullptr;
}

CDoubleRect CCutCanopySheet::GetSlotBounds()
{
    CDoubleRect r;
    if (m_pSlot)
        m_pSlot->m_Outline.GetBoundingRect(r);
    return r;
}

bool CCutCanopySheet::ComputePath()
{
    ClearResults();
    m_SlotPathCurve.Clear(false, false);
    BuildBlockRegion();
    if (!PrepareSlotCurve())
        return false;
    return BuildCarriagePath();
}

bool CCutCanopySheet::PrepareSlotCurve()
{
    if (!m_pSlot)
        return false;
    CDDKCurves offsets;
    m_pSlot->m_Outline.Offset(&offsets, -m_Settings.KerfMM * 0.5, true);
    // An offset that vanishes or breaks into pieces cannot be cut in one pass, so exactly one
    // curve is accepted.
    if (offsets.GetCount() != 1)
        return false;
    m_SlotPathCurve.Copy(*offsets.GetAt(0));
    // A safe distance of 20 adds 10 at each end. The end points are read afterwards, so they are
    // those of the lengthened curve.
    m_SlotPathCurve.Lengthen(m_Settings.DistSafeMM * 0.5, false);
    m_SlotPathCurve.Lengthen(m_Settings.DistSafeMM * 0.5, true);
    return m_SlotPathCurve.GetEndPointXY(0, &m_StartPoint) && m_SlotPathCurve.GetEndPointXY(1, &m_EndPoint);
}

bool CCutCanopySheet::BuildCarriagePath()
{
    CDoubleRect r;
    m_PlacedBlockRegion.GetBoundingRect(r);
    const double s = r.top + m_Settings.DistSafeMM;
    const CPointListPoint S = ToMachinePoint(m_StartPoint), E = ToMachinePoint(m_EndPoint);
    // Without this option the path begins directly at the slot's start point.
    if (m_Settings.ADD_START_PATH) {
        m_CarriagePath.AddPoint(0.0, 0.0, 1);
        m_CarriagePath.AddPoint(0.0, s, 1);
        m_CarriagePath.AddPoint(S.x, s, 1);
    }
    m_CarriagePath.AddPoint(S.x, S.y, 1);
    CElement placed;
    placed.Copy(m_SlotPathCurve);
    MoveToMachine(placed);
    if (!AppendCurvePoints(placed, m_CarriagePath))
        return false;
    if (m_Settings.ADD_FINISH_PATH) {
        m_CarriagePath.AddPoint(E.x, s, 1);
        m_CarriagePath.AddPoint(0.0, s, 1);
        m_CarriagePath.AddPoint(0.0, 0.0, 1);
    }
    return true;
}

std::string* CCutCanopySheet::RememberedNames()
{
    return g_canopyNames;
}

void CCutCanopySheet::AddSlotToPreview(CDDKCurves& list)
{
    if (!m_pSlot)
        return;
    CElement line;
    line.Copy(m_pSlot->m_Outline);
    MoveToMachine(line);
    list.AddCopy(line, -998);
}
