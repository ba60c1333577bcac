/*
 * Computes the wire path that cuts a wing's profile out of the fuselage blocks. ComputePath first
 * derives the kerf-corrected outline in model coordinates, with its start point m_S0 and far point
 * m_E0, and splits it into two halves when only one side is wanted. BuildCarriagePath then moves
 * the chosen curve to machine coordinates and adds the lead-in, the lead-out and the optional
 * travel from and to the origin. Both steps share the side, type and cut choices, so after
 * changing one of these the whole path has to be computed again.
 */
#include "hotwire/cut/CutWingSheet.h"

#include "drawing/element/EntityOps.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/parts/SlotNames.h"
#include "fuselage/parts/WingSlot.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace {

// Kept outside the class, so all wing sheets of one run share the remembered names.
std::string g_wingNames[CSlotCutSheet::outCount];
constexpr double kHalfPi = 1.570796326794897;
constexpr double kPi = 3.141592653589793;

} // namespace

CCutWingSheet::CCutWingSheet(CProgetto& project) : CSlotCutSheet(project, "CCutWingSheet")
{
    LoadSettings();
}

int CCutWingSheet::GetSlotCount() const
{
    return m_pProject->m_WingSlots.GetCount();
}

std::string CCutWingSheet::GetSlotName(int index) const
{
    return ShownSlotName(*m_pProject->m_WingSlots.GetAt(index), index);
}

bool CCutWingSheet::SelectSlot(int index)
{
    const int n = GetSlotCount();
    // An index out of range selects the first slot. Only an empty slot list leaves the selection
    // null, which the other methods check for.
    m_pSlot = n > 0 ? m_pProject->m_WingSlots.GetAt(index >= 0 && index < n ? index : 0) : nullptr;
    return m_pSlot != nullptr;
}

CDoubleRect CCutWingSheet::GetSlotBounds()
{
    CDoubleRect r;
    if (m_pSlot)
        m_pSlot->m_Outline.GetBoundingRect(r);
    return r;
}

void CCutWingSheet::ResetYHeight()
{
    // Upside down, y is subtracted from this height, so the top of the side view ends 10 above
    // machine zero: a top at 150 gives 160, and 160 - 150 = 10.
    if (m_bInvert)
        m_dYHeight = m_pProject->m_SideUpper.GetExtents(false).top + 10.0;
    else
        CSlotCutSheet::ResetYHeight();
}

double CCutWingSheet::ToMachineY(double y) const
{
    return m_bInvert ? m_dYHeight - y : m_dYHeight + y;
}

void CCutWingSheet::MoveToMachine(CElement& element) const
{
    // Mirroring on the x axis turns y into -y and has to come before the move; afterwards it would
    // flip the offset as well.
    if (m_bInvert)
        element.Mirror(CPointListPoint(0.0, 0.0), CPointListPoint(100.0, 0.0));
    element.Move(GetMachineOffsetX(), GetMachineOffsetY());
}

void CCutWingSheet::SetAngles(double front, double rear)
{
    m_dFrontAngle = std::clamp(front, -kMaxAngle, kMaxAngle);
    m_dRearAngle = std::clamp(rear, -kMaxAngle, kMaxAngle);
}

bool CCutWingSheet::ComputePath()
{
    // BuildCarriagePath only appends points, so old results have to go first. The blocks are built
    // before the path because the lead points are found on their outline.
    ClearResults();
    m_KerfOutline.Clear(false, false);
    m_UpperPart.Clear(false, false);
    m_LowerPart.Clear(false, false);
    BuildBlockRegion();
    if (!PrepareSlotOutline())
        return false;
    return BuildCarriagePath();
}

bool CCutWingSheet::PrepareSlotOutline()
{
    if (!m_pSlot)
        return false;
    CDDKCurves offsets;
    m_pSlot->m_Region.OffsetRegionImpl(&offsets, -m_Settings.KerfMM * 0.5, false, 0);
    // A thin profile can vanish or break into several curves when shrunk; the steps below need
    // exactly one closed outline.
    if (offsets.GetCount() != 1)
        return false;
    m_KerfOutline.Copy(*offsets.GetAt(0));

    // The chord line, 1.5 chords to each side of the nose.
    const double c = m_pSlot->CordaMM * 1.5, a = m_pSlot->AngoloIncidenza;
    const CPointListPoint N = m_pSlot->PosNasoMM;
    CElement chord;
    // The two ends lie in opposite directions from the nose, so the line passes through it. A
    // chord of 200 gives 300 to each side, enough to cross the profile whichever way it points.
    chord.MakeSegment(CPointListPoint(N.x + c * std::cos(-a), N.y + c * std::sin(-a)),
                      CPointListPoint(N.x + c * std::cos(kPi - a), N.y + c * std::sin(kPi - a)), 1);
    CPointList crossings;
    m_KerfOutline.IntersectWith(&chord, &crossings, 0);
    crossings.SortByX(true);
    if (int(crossings.size()) < 2)
        return false;
    // Only the outermost crossings in x count as front and rear; further ones between them are
    // ignored.
    const CPointListPoint F = *crossings.at(0), B = *crossings.at(int(crossings.size()) - 1);

    bool counterClockwise = false;
    if (m_nInOutSide == inOutFront ||
        (m_nInOutSide == inOutAbove && (m_nInOutType == typeFrontAndRear || m_nInOutType == typeFrontOnly))) {
        m_S0 = F;
        m_E0 = B;
        counterClockwise = true;
    } else if (m_nInOutSide == inOutAbove && m_nInOutType == typeUppermost) {
        CPointList flat;
        if (!AppendCurvePoints(m_KerfOutline, flat))
            return false;
        const CPointListPoint* U = flat.FindHighest();
        if (!U)
            return false;
        // Entering at the highest point, the wire starts and ends at the same place.
        m_S0 = m_E0 = *U;
    } else {
        m_S0 = B;
        m_E0 = F;
    }
    if (!m_KerfOutline.RestartAtPoint(m_S0.x, m_S0.y))
        return false;
    // Reverses the outline only when its direction is not the wanted one. A clockwise outline
    // gives false on the left, so with counterClockwise set the two differ and it is turned round.
    if (!m_KerfOutline.IsClockwise(m_KerfOutline.GetCurve(0)) != counterClockwise)
        ReverseCurve(&m_KerfOutline, m_KerfOutline.GetCurve(0));
    if (m_nCutChoice == cutAll)
        return true;

    // The outline starts and ends at m_S0, so cutting it at m_E0 gives one piece from m_S0 to m_E0
    // and one from m_E0 back. The latter is reversed, so that either half can be cut from the
    // lead-in to the lead-out.
    CElement first, second;
    first.Copy(m_KerfOutline);
    second.Copy(m_KerfOutline);
    if (!first.TrimStartAtPoint(m_E0) || !second.TrimEndAtPoint(m_E0))
        return false;
    ReverseCurve(&first, first.GetCurve(0));
    CDoubleRect a1, a2;
    first.GetBoundingRect(a1);
    second.GetBoundingRect(a2);
    // Decided in model coordinates, so "upper" means the upper side of the wing even when the
    // fuselage is cut upside down.
    const bool firstHigher = a1.CenterPoint().y > a2.CenterPoint().y;
    m_UpperPart.Copy(firstHigher ? first : second);
    m_LowerPart.Copy(firstHigher ? second : first);
    return true;
}

// Directions are measured from the positive x axis, hence the quarter turn added to angles given
// from the vertical: 0 points straight up, and a positive angle leans towards smaller x.
void CCutWingSheet::LeadDirections(double& in, double& out) const
{
    in = out = 0.0;
    if (m_nInOutSide == inOutAbove) {
        if (m_nInOutType == typeFrontAndRear || m_nInOutType == typeFrontOnly) {
            in = m_dFrontAngle + kHalfPi;
            out = m_dRearAngle + kHalfPi;
        } else if (m_nInOutType == typeRearOnly) {
            in = m_dRearAngle + kHalfPi;
            out = m_dFrontAngle + kHalfPi;
        } else if (m_nInOutType == typeUppermost) {
            in = out = kHalfPi;
        }
    } else if (m_nInOutSide == inOutFront) {
        in = kPi;
    } else if (m_nInOutSide == inOutRear) {
        out = kPi;
    }
}

CPointListPoint CCutWingSheet::GetLeadInPoint() const
{
    double in, out;
    LeadDirections(in, out);
    return FindBlockExitPoint(ToMachinePoint(m_S0), in);
}

CPointListPoint CCutWingSheet::GetLeadOutPoint() const
{
    double in, out;
    LeadDirections(in, out);
    return FindBlockExitPoint(ToMachinePoint(m_E0), out);
}

CPointListPoint CCutWingSheet::FindBlockExitPoint(const CPointListPoint& p, double angle) const
{
    CDoubleRect r;
    CElement outline;
    outline.Copy(m_PlacedBlockOutline);
    outline.GetBoundingRect(r);
    // Width plus height exceeds the diagonal of the box, so a ray from inside it always gets out:
    // 300 by 100 gives 400 against about 316.
    const double d = r.Width() + r.Height();
    CElement ray;
    ray.MakeSegment(p, CPointListPoint(p.x + d * std::cos(angle), p.y + d * std::sin(angle)), 1);
    CPointList crossings;
    outline.IntersectWith(&ray, &crossings, 0);
    if (int(crossings.size()) == 0)
        return p;
    crossings.SortByY(true);
    const CPointListPoint X = *crossings.at(int(crossings.size()) - 1);
    const double length = std::hypot(X.x - p.x, X.y - p.y);
    // The point already lies on the outline, and dividing by this length below would fail.
    if (length < 1e-12)
        return CPointListPoint(p.x, p.y, 1);
    // Stretches the ray past the crossing by half the safe distance: a length of 40 and a distance
    // of 10 give 45 / 40 = 1.125.
    const double k = (length + m_Settings.DistSafeMM * 0.5) / length;
    return CPointListPoint(p.x + (X.x - p.x) * k, p.y + (X.y - p.y) * k, 1);
}

bool CCutWingSheet::BuildCarriagePath()
{
    CDoubleRect r;
    m_PlacedBlockRegion.GetBoundingRect(r);
    // Travel height above the blocks and travel position beyond their right edge, used to go
    // around them.
    const double s = r.top + m_Settings.DistSafeMM, t = r.right + m_Settings.DistSafeMM;
    const CPointListPoint I = GetLeadInPoint(), O = GetLeadOutPoint(), E = ToMachinePoint(m_E0);
    CPointList& path = m_CarriagePath;
    if (m_Settings.ADD_START_PATH) {
        path.AddPoint(0.0, 0.0, 1);
        if (m_nInOutSide == inOutAbove) {
            path.AddPoint(0.0, s, 1);
            path.AddPoint(I.x, s, 1);
        } else if (m_nInOutSide == inOutFront) {
            path.AddPoint(0.0, I.y, 1);
        } else if (m_nInOutSide == inOutRear) {
            path.AddPoint(0.0, s, 1);
            path.AddPoint(t, s, 1);
            path.AddPoint(t, I.y, 1);
        }
    }
    path.AddPoint(I.x, I.y, 1);
    CElement cut;
    if (m_nCutChoice == cutAll)
        cut.Copy(m_KerfOutline);
    else if (m_nCutChoice == cutUpper)
        cut.Copy(m_UpperPart);
    else if (m_nCutChoice == cutLower)
        cut.Copy(m_LowerPart);
    MoveToMachine(cut);
    if (!AppendCurvePoints(cut, path))
        return false;
    // The whole outline ends where it began and leaves through the lead-in. A half ends at m_E0
    // and needs its own cut to the lead-out point.
    if (m_nCutChoice == cutAll)
        path.AddPoint(I.x, I.y, 1);
    else if (m_nCutChoice == cutUpper || m_nCutChoice == cutLower)
        path.AddPoint(O.x, O.y, 0);
    if (m_nCutChoice == cutAll && m_nInOutSide == inOutAbove && m_nInOutType == typeFrontAndRear) {
        // The rear in/out is cut apart, down and back up.
        path.AddPoint(I.x, s, 1);
        path.AddPoint(O.x, s, 1);
        path.AddPoint(O.x, O.y, 1);
        path.AddPoint(E.x, E.y, 0);
        path.AddPoint(O.x, O.y, 1);
        path.AddPoint(O.x, s, 1);
    }
    // The way home takes the corners of the start path in reverse order and ends at the origin.
    if (m_Settings.ADD_FINISH_PATH) {
        if (m_nInOutSide == inOutAbove) {
            path.AddPoint(I.x, s, 1);
            path.AddPoint(0.0, s, 1);
        } else if (m_nInOutSide == inOutFront) {
            path.AddPoint(0.0, I.y, 1);
        } else if (m_nInOutSide == inOutRear) {
            path.AddPoint(t, I.y, 1);
            path.AddPoint(t, s, 1);
            path.AddPoint(0.0, s, 1);
        }
        path.AddPoint(0.0, 0.0, 1);
    }
    return true;
}

std::string* CCutWingSheet::RememberedNames()
{
    return g_wingNames;
}

void CCutWingSheet::AddSlotToPreview(CDDKCurves& list)
{
    if (!m_pSlot)
        return;
    CElement region;
    // Shows the slot's own region without the kerf correction, placed as it will lie on the
    // machine.
    region.Copy(m_pSlot->m_Region);
    MoveToMachine(region);
    list.AddCopy(region, -998);
}
