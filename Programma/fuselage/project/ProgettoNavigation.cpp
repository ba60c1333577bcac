// Moving between the wizard's pages: each page's computation runs when the
// page is reached forward and something before it changed; a page is left
// forward only when its data is usable. The same run over all pages
// prepares a project for output.
#include "fuselage/project/Progetto.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace {

constexpr int kNameMissing = 64073; // "You must insert a name for this Project"
constexpr int kFullViewFailed =
    64097;                           // "Internal error: impossible to generate the final background image..."
constexpr int kFormerErrors = 64435; // "There are severe errors on Formers:\n      %s..."
constexpr int kOutlinesCross = 64436;  // "The Upper and Lower contours of the side view are intersecting..."
constexpr int kSparsSplit = 64483;     // "The applied spars split %i formers in 2 parts..."
constexpr int kTooFewFormers = 64592;  // "You must specify at least 2 NOT Ghost Formers"
constexpr int kSheetingSplits = 64607; // "The applied sheeting makes null or splits in 2 parts %i formers..."
constexpr int kHolesConsume =
    64970; // "The lightening holes leave almost nothing that can be cut of Formers:..."
constexpr int kLengthTooShort = 64972; // "The Fuselage length %s is not possible: it must be at least %s..."
constexpr int kLengthBelowSizes =
    65061; // "The Fuselage length %s is shorter than its height %s or width %s..."

enum Page {
    kGeneral = 0,
    kPictures,
    kOutlines,
    kFormers,
    kInterpolation,
    kSheeting,
    kSpars,
    kHoles,
    kWingSlots,
    kCanopySlots
};

// The 3D preview group the wing slots' computation starts from.
constexpr int kWingSlotPreviewGroup = 6;

std::string WithText(int id, const std::string& text)
{
    std::string message = LoadString(id);
    if (const size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

// The string with each "%s" in turn a length in the display unit.
std::string WithLengths(int id, std::initializer_list<double> millimetres)
{
    std::string message = LoadString(id);
    for (const double length : millimetres)
        if (const size_t at = message.find("%s"); at != std::string::npos)
            message.replace(at, 2, DisplayUnits().FormatValueWithUnit(length, 2, 3));
    return message;
}

std::string WithCount(int id, int count)
{
    std::string message = LoadString(id);
    if (const size_t at = message.find("%i"); at != std::string::npos)
        message.replace(at, 2, std::to_string(count));
    return message;
}

} // namespace

void CProgetto::SetPageModified(int index)
{
    if (index >= 0 && index <= kProjectLastPage)
        m_Pages[index].modified = 1;
    m_bModified = 1;
}

int CProgetto::GoToPage(int target)
{
    if (!m_pWizardHost)
        return 1;
    const int current = m_pWizardHost->GetActivePageIndex();
    if (target == current || current < 0 || current > kProjectLastPage)
        return 1;
    CWaitCursor wait;
    if (m_Pages[current].modified)
        for (int k = current + 1; k <= kProjectLastPage; ++k)
            m_Pages[k].recompute = 1;
    m_Pages[current].recompute = 0;
    const auto activate = [this](int index) {
        if (index >= 0 && index <= kProjectLastPage)
            m_Pages[index].modified = 0;
        m_pWizardHost->ActivatePage(index);
    };
    if (target < current) {
        m_nLastDirection = -1;
        activate(target);
        return 1;
    }
    int reached = -1;
    if (RecomputeFromPage(current, target, &reached)) {
        m_nLastDirection = 1;
        activate(target);
    } else if (reached != current) {
        m_nLastDirection = 1;
        activate(reached);
    }
    return 1;
}

int CProgetto::GoToNextPage()
{
    const int result = GoToPage(m_pWizardHost ? m_pWizardHost->GetActivePageIndex() + 1 : 0);
    m_nLastDirection = 1;
    return result;
}

int CProgetto::GoToPreviousPage()
{
    const int result = GoToPage(m_pWizardHost ? m_pWizardHost->GetActivePageIndex() - 1 : 0);
    m_nLastDirection = -1;
    return result;
}

int CProgetto::RecomputeFromPage(int from, int to, int* reached)
{
    // Computed from the values as the file keeps them, the project saves
    // what it computes to when it is read again.
    TakeStoredPrecision();
    for (int a = from; a <= to; ++a) {
        if (reached)
            *reached = a;
        if (a < 0 || a > kProjectLastPage)
            return 0;
        // The station lines over the side view follow the stored formers always.
        if (a == kOutlines)
            m_Ordinate.DrawSidePlacement();
        if (m_Pages[a].recompute || (a == kFormers && m_Ordinate.GetCount() < 2) ||
            (a == kInterpolation && m_OrdinateWork.GetCount() == 0)) {
            ComputePage(a);
            m_Pages[a].recompute = 0;
        }
        if (a < to && !CheckPageLeaving(a))
            return 0;
    }
    return 1;
}

int CProgetto::PrepareForOutput()
{
    int reached = 0;
    const int result =
        RecomputeFromPage(0, kProjectLastPage, &reached) && reached == kProjectLastPage ? 1 : 0;
    // The parts are split and the side panels developed for output
    // whatever the checks said.
    m_OrdinateWork.ApplySplitting(true);
    ComputeSidePanelOutlines();
    return result;
}

void CProgetto::ComputePage(int index)
{
    switch (index) {
    case kOutlines:
        if (m_bPicturesChanged) {
            if (!ComposeFullViewImage(1))
                AfxMessageBox(kFullViewFailed, MB_ICONERROR);
            m_bPicturesChanged = 0;
        }
        ComputeFullViewPlacement();
        AttachFullViewBackground();
        RefineSideOutlines(0);
        RefineTopOutlines(0);
        break;
    case kFormers:
        if (m_Ordinate.GetCount() < 2) {
            m_Ordinate.clear();
            if (m_pWizardHost)
                m_pWizardHost->RunInitialFormersDialog();
        }
        DrawFormerLayers(&m_Ordinate, 1, -1);
        break;
    case kInterpolation:
        RestoreFormersForEditing(0);
        m_OrdinateWork.BuildHalfOutlines();
        InvalidateFormerSteps(0);
        break;
    case kSheeting:
        m_OrdinateWork.ApplySheeting(true);
        break;
    case kSpars:
        if (m_bModified)
            m_Spars.ForgetOpenedValuesNotComputed();
        m_Spars.ApplyAll(m_OrdinateWork, true);
        break;
    case kHoles:
        m_OrdinateWork.ApplyLighteningHoles(true);
        break;
    case kWingSlots:
        ClearPreviewStepsFrom(kWingSlotPreviewGroup);
        m_OrdinateWork.ApplyWingSlots(true);
        break;
    case kCanopySlots:
        m_CanopySlots.ComputeAll(*this, false);
        break;
    default:
        break;
    }
}

int CProgetto::CheckPageLeaving(int index)
{
    switch (index) {
    case kGeneral: {
        if (CleanProjectName(m_strName).empty()) {
            AfxMessageBox(kNameMissing);
            if (m_pWizardHost)
                m_pWizardHost->FocusNameEdit();
            return 0;
        }
        if (ConfirmNameClash()) {
            if (m_pWizardHost)
                m_pWizardHost->FocusNameEdit();
            return 0;
        }
        if (m_pWizardHost)
            m_pWizardHost->ApplySizes();
        const auto refuseLength = [this](const std::string& text) {
            AfxMessageBox(text, MB_ICONINFORMATION);
            if (m_pWizardHost)
                m_pWizardHost->FocusLengthEdit();
            return 0;
        };
        if (!(LunghezzaMM >= kShortestLengthMM))
            return refuseLength(WithLengths(kLengthTooShort, {LunghezzaMM, kShortestLengthMM}));
        // No fuselage is taller or wider than it is long: the outlines are
        // fitted to these sizes. A length typed short by mistake is told,
        // and the sizes are kept for it to be corrected.
        const double height = std::fabs(AltezzaApproxMM), width = std::fabs(LarghezzaApproxMM);
        if (height > LunghezzaMM || width > LunghezzaMM)
            return refuseLength(WithLengths(kLengthBelowSizes, {LunghezzaMM, height, width}));
        return 1;
    }
    case kOutlines: {
        MeasureOutlineSizes();
        if (!CreaCurveRenderedOutlines(1))
            return 0;
        // The upper and lower side outlines may meet only at the nose and the tail.
        CPointList hits;
        for (CElement* upper : m_SideUpper)
            for (CElement* lower : m_SideLower)
                upper->IntersectWith(lower, &hits, 0);
        int crossings = 0;
        for (const auto& hit : hits)
            if (hit->x > 1e-7 && hit->x < LunghezzaMM)
                ++crossings;
        if (crossings > 0) {
            AfxMessageBox(WithCount(kOutlinesCross, crossings), MB_ICONINFORMATION);
            return 0;
        }
        return 1;
    }
    case kFormers: {
        std::string list;
        for (int i = 0; i < m_Ordinate.GetCount(); ++i)
            if (m_Ordinate.GetAt(i)->m_bSevereError)
                list += FormatC(" #%i,", i + 1);
        if (!list.empty()) {
            list.pop_back();
            AfxMessageBox(WithText(kFormerErrors, list), MB_ICONINFORMATION);
            return 0;
        }
        if (m_Ordinate.CountGhost(0) < 2) {
            AfxMessageBox(kTooFewFormers, MB_ICONINFORMATION);
            return 0;
        }
        return 1;
    }
    case kSheeting: {
        int broken = 0;
        for (const auto& former : m_OrdinateWork)
            if (former->Computed().m_InnerContour.GetCount() != 1)
                ++broken;
        if (broken > 0) {
            AfxMessageBox(WithCount(kSheetingSplits, broken), MB_ICONERROR);
            return 0;
        }
        return 1;
    }
    case kSpars: {
        int split = 0;
        for (const auto& former : m_OrdinateWork)
            if (former->Computed().m_Shape.GetCount() > 1)
                ++split;
        if (split > 0) {
            AfxMessageBox(WithCount(kSparsSplit, split), MB_ICONERROR);
            return 0;
        }
        return 1;
    }
    case kHoles: {
        // A hole as large as its former would reach the outputs as slivers.
        std::string list;
        for (int i = 0; i < m_OrdinateWork.GetCount(); ++i)
            if (m_OrdinateWork.GetAt(i)->IsConsumedByHoles())
                list += FormatC(" #%i,", i + 1);
        if (!list.empty()) {
            list.pop_back();
            AfxMessageBox(WithText(kHolesConsume, list), MB_ICONERROR);
            return 0;
        }
        return 1;
    }
    default:
        return 1;
    }
}
