// The outlines of the project drawing as the computations use them: fitted
// to the pictures, measured, moved to the nose; and the formers drawn there.
#include "fuselage/project/Progetto.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/ToleranceScope.h"

#include <cmath>

namespace {

constexpr int kInternalError = 64113; // "Internal error in function: '%s'"
// The fitting repeats: each scaling changes the extents it is measured on.
constexpr int kFittingRounds = 10;
constexpr double kFittingTolerance = 0.5;

// The height of the two layers' common box, cut to hundredths of a
// millimetre. Outlines fitted to a height come back from the fitting a few
// ulps either side of it: within a micrometre under a hundredth, the height
// is that hundredth, or every measure after a fit would lose 0.01 mm.
double MeasuredHeight(CDDKCurves& list, const char* a, const char* b)
{
    CDoubleRect box = list.GetLayerExtents(a);
    box.Include(list.GetLayerExtents(b));
    return std::trunc(100 * box.Height() + 1e-4) / 100;
}

} // namespace

CDDKCurves* CProgetto::GetDrawingList()
{
    return m_pDrawing ? m_pDrawing->GetCurves() : nullptr;
}

int CProgetto::RefineSideOutlines(int keepAspect)
{
    CDDKCurves* list = GetDrawingList();
    if (!list)
        return 0;
    CToleranceScope tolerance;
    tolerance.SetGeometryTolerance(kFittingTolerance);
    for (int i = 0; i < kFittingRounds; ++i)
        list->FitSideOutlines(x1ImmagineFullMM, x2ImmagineFullMM, yImmagineFullSideMM, AltezzaApproxMM,
                              keepAspect != 0);
    return 1;
}

int CProgetto::RefineTopOutlines(int keepAspect)
{
    CDDKCurves* list = GetDrawingList();
    if (!list)
        return 0;
    CToleranceScope tolerance;
    tolerance.SetGeometryTolerance(kFittingTolerance);
    for (int i = 0; i < kFittingRounds; ++i)
        list->FitTopOutlines(x1ImmagineFullMM, x2ImmagineFullMM, yImmagineFullTopMM, LarghezzaApproxMM,
                             keepAspect != 0);
    return 1;
}

void CProgetto::MeasureOutlineSizes()
{
    CDDKCurves* list = GetDrawingList();
    if (!list)
        return;
    AltezzaApproxMM = MeasuredHeight(*list, "SIDE_LOWER", "SIDE_UPPER");
    LarghezzaApproxMM = MeasuredHeight(*list, "TOP_LEFT", "TOP_RIGHT");
}

int CProgetto::CreaCurveRenderedOutlines(int reportError)
{
    CDDKCurves* list = GetDrawingList();
    if (!list)
        return 0;
    if (!TakeOutlines(*list))
        return 1;
    if (reportError) {
        std::string text = LoadString(kInternalError);
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, "CProgetto::CreaCurveRenderedOutlines()");
        AfxMessageBox(text, MB_ICONERROR);
    }
    return 0;
}

int CProgetto::DrawFormerLayers(COrdinataList* list, int recompute, int index)
{
    CDDKCurves* drawing = GetDrawingList();
    if (!drawing || !list)
        return 0;
    drawing->DeleteLayerElements("FORMERS");
    drawing->DeleteLayerElements("CONTROL_LINES");
    if (recompute && !(list->ComputeSections(index) && list->CreateShapes(false)))
        return 0;
    list->DrawFormersLayer(index, false);
    return 1;
}

void CProgetto::SelectFormersInDrawing(int layerOn, int select)
{
    if (CDDKCurves* drawing = GetDrawingList())
        drawing->SelectFormers(layerOn != 0, select != 0);
}

void CProgetto::GetFormersRange(double& lowest, double& highest)
{
    lowest = 1e20;
    highest = -1e20;
    for (const auto& former : m_OrdinateWork) {
        if (former->Computed().m_Outline.GetKind() == ELEM_EMPTY)
            continue;
        CDoubleRect box;
        former->Computed().m_Outline.GetBoundingRect(box);
        lowest = std::min(lowest, box.bottom);
        highest = std::max(highest, box.top);
    }
}
