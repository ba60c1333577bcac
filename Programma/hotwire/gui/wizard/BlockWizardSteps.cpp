/*
 * Binds one set of callbacks to either kind of block sheet, so that shared pages can run the same
 * steps on both, and switches drawing layers by name.
 */
#include "hotwire/gui/wizard/BlockWizardSteps.h"

#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"

#include <vector>

namespace {
constexpr int kCorrectIt = 64500;
}

CBlockSteps CBlockSteps::For(CCutBlockSheet& s)
{
    CBlockSteps steps;
    steps.sheet = &s;
    steps.single = &s;
    // The callbacks hold a reference to the sheet and the pages keep these steps, so the sheet
    // must outlive them.
    steps.selectSections = [&s] { s.SelectBlockSections(); };
    steps.checkPlacement = [&s] { return s.CheckBlockPlacement(); };
    steps.computeKerfs = [&s] { s.ComputeKerfs(); };
    steps.assembleCutPaths = [&s] { s.AssembleCutPaths(); };
    return steps;
}

CBlockSteps CBlockSteps::For(CCutBlocksSheet& s)
{
    CBlockSteps steps;
    steps.sheet = &s;
    steps.blocks = &s;
    steps.selectSections = [&s] { s.SelectBlockSections(); };
    steps.checkPlacement = [&s] { return s.CheckBlockPlacement(); };
    steps.computeKerfs = [&s] { s.ComputeKerfs(); };
    steps.assembleCutPaths = [&s] { s.AssembleCutPaths(); };
    return steps;
}

bool SetLayersOn(CCadDrawing* drawing, std::initializer_list<std::pair<const char*, bool>> layers)
{
    CDDKCurves* list = drawing ? drawing->GetCurves() : nullptr;
    CLayerTable* table = list ? list->GetLayerTable() : nullptr;
    if (!table)
        return false;
    // Looks up all the layers before changing one: if "Right" is missing, "Left" keeps its state
    // too.
    std::vector<std::pair<CLayer*, bool>> found;
    for (const auto& [name, on] : layers) {
        CLayer* layer = table->FindLayer(name);
        if (!layer)
            return false;
        found.emplace_back(layer, on);
    }
    for (const auto& [layer, on] : found)
        layer->On = on ? 1 : 0;
    return true;
}

void ApplyShowSide(CCadDrawing* drawing, int side)
{
    // Side 0 gives "Left" on and "Right" off, 1 the reverse, 2 both on; other values change
    // nothing.
    if (side >= 0 && side <= 2)
        SetLayersOn(drawing, {{"Left", side != 1}, {"Right", side != 0}});
}

bool AskToCorrect()
{
    return AfxMessageBox(kCorrectIt, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}
