// Feeds arbitrary bytes to the simulators' readers: the first byte picks the
// three-axis job, the four-axis job or the height grid, the rest is the
// stream. A job that reads is then built into its scene, so damaged values
// that pass the reader reach the builders too.

#include "common/FourAxisScene.h"
#include "common/HandOver.h"
#include "common/SimJob.h"
#include "common/SimJob4.h"
#include "common/ThreeAxisScene.h"
#include "core/MemFile.h"
#include "core/MessageService.h"

#include <cstdint>
#include <string_view>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

void ThreeAxis(std::string_view input)
{
    CSimJob job;
    CMemFile in(input);
    if (!job.Read(&in))
        return;
    ThreeAxisMapping map = MakeThreeAxisMapping(job);
    BuildAxes3(job, map);
    BuildToolPath(job, map);
    for (int step = -1; step <= job.GetLastStep() + 1 && step < 64; ++step)
        ToolPathRuns(job, step);
    BuildStockBox(job, map, 0xFFFF00);
    BuildStockWireframe(job, map);
    BuildMachinedWireframe(job, map);
    BuildMachinedSurface(job, map);
    CMemFile out;
    job.Write(&out);
}

void FourAxis(std::string_view input)
{
    CSimJob4 job;
    CMemFile in(input);
    if (!job.Read(&in))
        return;
    FourAxisMapping map = MakeFourAxisMapping(job);
    BuildAxes4(job, map);
    BuildBlock4(job, map, 0xFFFF00);
    BuildPaths4(job, map);
    for (int step = -1; step <= job.GetLastStep() + 1 && step < 64; ++step) {
        PathRuns4(job, step);
        WireAt(job, map, step);
    }
    CMemFile out;
    job.Write(&out);
}

void Grid(std::string_view input)
{
    CHeightGrid grid;
    CMemFile in(input);
    if (grid.Read(&in)) {
        double h;
        grid.GetCell(grid.GetCols() - 1, grid.GetRows() - 1, &h);
    }
    JobBytesFromSegment(input.data(), input.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages messages;
    SetMessageService(&messages);
    if (size < 1)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        ThreeAxis(input);
        break;
    case 1:
        FourAxis(input);
        break;
    default:
        Grid(input);
        break;
    }
    return 0;
}
