// Feeds arbitrary bytes to the .mk2 CAM file reader: the drawing's sections
// with element records carrying CAM attachments (stage lists, bridges, Z
// data), the settings record with the stock, and the toolpath list with its
// tools; plain or zipped, and checks that what reads writes the same bytes
// twice (DrawingFileRoundTrip.h). Then every toolpath read computes its
// stages, from those the file holds, and its moves.

#include "DrawingFileRoundTrip.h"
#include "cam/records/Toolpath.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

namespace {

// Work the program allows but that would take longer than an input may
// under the sanitizers is left out; work past the limits is refused at once
// and is tried.
constexpr double kFuzzShare = 1.0 / 20;

bool WorthTrying(double work, double limit)
{
    return !(work > kFuzzShare * limit) || work > limit;
}

void MachineToolpaths(CCamDrawing& drawing)
{
    CDDKCurves* list = drawing.GetCurves();
    for (const auto& toolpath : drawing.m_toolpaths) {
        if (!WorthTrying(toolpath->StageWork(list), CToolpath::kMaxStageWork))
            continue;
        toolpath->ComputeStage1(list, false);
        toolpath->ComputeStage2(list, false);
        toolpath->ComputeStage3(list, false);
        if (!WorthTrying(toolpath->MoveSize(list), CToolpath::kMaxMoveSize))
            continue;
        CDDKCurves moves;
        toolpath->GenerateMoves(list, &moves, drawing.m_dStockThickness, 0.0, 0, true, true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDrawingFile<CCamDrawing>(data, size, MachineToolpaths);
}
