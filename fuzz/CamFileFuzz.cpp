// Feeds arbitrary bytes to the .mk2 CAM file reader: the drawing's sections
// with element records carrying CAM attachments (stage lists, bridges, Z
// data), the settings record with the stock, and the toolpath list with its
// tools; plain or zipped, and checks that what reads writes the same bytes
// twice (DrawingFileRoundTrip.h). Then every toolpath read computes its
// stages, from those the file holds, and its moves. Before that, the
// bridges of the first curve that has an attachment are edited through the
// model with numbers taken from the input's last bytes, as the bridge
// commands and dialogs edit them, and the drawing must still write and read
// back whole: a value the model takes and the reader refuses is caught there.

#include "DrawingFileRoundTrip.h"
#include "cam/records/Toolpath.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Work the program allows but that would take longer than an input may
// under the sanitizers is left out; work past the limits is refused at once
// and is tried.
constexpr double kFuzzShare = 1.0 / 20;

bool WorthTrying(double work, double limit)
{
    return !(work > kFuzzShare * limit) || work > limit;
}

// The doubles of the input's last bytes, as many as it holds, up to n.
std::vector<double> TailNumbers(std::string_view bytes, size_t n)
{
    std::vector<double> out;
    for (size_t end = bytes.size(); end >= 8 && out.size() < n; end -= 8) {
        double v;
        std::memcpy(&v, bytes.data() + end - 8, 8);
        out.push_back(v);
    }
    return out;
}

// The bridge list of the first curve that has an attachment, null for none.
CBridgeList* FirstBridges(CCamDrawing& drawing)
{
    for (CElement* element : *drawing.GetCurves())
        if (CElementAttachment* attachment = element->GetAttachment())
            return &attachment->bridges;
    return nullptr;
}

// A bridge added and sized, then the bridges moved, each followed by a save
// and a read back.
void EditBridges(CCamDrawing& drawing, std::string_view bytes)
{
    const std::vector<double> v = TailNumbers(bytes, 6);
    CBridgeList* bridges = FirstBridges(drawing);
    if (v.size() < 6 || !bridges)
        return;
    bridges->AddNew(CPointListPoint(v[0], v[1], 1), v[2], v[3], -1);
    if (!bridges->empty())
        bridges->front()->SetLength(v[3]);
    bridges->SetHeight(v[2]);
    CheckFuzzRoundTrip(drawing);
    bridges->Translate(v[4], v[5]);
    bridges->TransformPositions2(CPointListPoint(v[5], v[4], 1), v[0]);
    bridges->TransformPositions1(CPointListPoint(v[1], v[2], 1), v[3]);
    CheckFuzzRoundTrip(drawing);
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
    return FuzzDrawingFile<CCamDrawing>(data, size, [](CCamDrawing& drawing, std::string_view bytes) {
        EditBridges(drawing, bytes);
        MachineToolpaths(drawing);
    });
}
