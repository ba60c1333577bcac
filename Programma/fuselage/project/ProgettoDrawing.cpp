// The project drawing: its layers, its default outlines, and the outline
// sets the formers are measured on.
#include "fuselage/project/Progetto.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"

namespace {

constexpr int kInternalError = 64113; // "Internal error in function: '%s'"

const char* const kProjectLayers[] = {"SIDE_UPPER", "SIDE_LOWER",    "TOP_RIGHT",  "TOP_LEFT",
                                      "FORMERS",    "CONTROL_LINES", "WING_SLOTS", "CANOPY_SLOTS"};

} // namespace

void CProgetto::EnsureDrawingLayers(CCadDrawing* drawing)
{
    if (!drawing)
        return;
    if (!drawing->GetCurves())
        drawing->Attach(drawing->m_strPathName, nullptr);
    CLayerTable* layers = drawing->GetCurves()->GetLayerTable();
    for (const char* name : kProjectLayers)
        if (layers->Find(name) < 0)
            layers->Add(CLayer(name), false);
}

int CProgetto::CreateDrawing()
{
    m_pDrawing = std::make_unique<CCadDrawing>();
    m_pDrawing->Attach(std::string(), nullptr);
    EnsureDrawingLayers(m_pDrawing.get());
    CDDKCurves* list = m_pDrawing->GetCurves();
    list->CreateDefaultSideOutlines();
    list->CreateDefaultTopOutlines();
    return 1;
}

int CProgetto::CreaCurveRenderedOutlines(int reportError)
{
    CDDKCurves* list = m_pDrawing ? m_pDrawing->GetCurves() : nullptr;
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
