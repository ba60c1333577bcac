// The moves and the machining code of a profiling (with bridges and
// pre-drilling) and a clearing toolpath over a part of 10,000 edges (bench/fixtures/CamPart.h), written
// through the shipped arc post-processor, and the check of a program's
// rapids against its cuts. Counters: moves, file bytes.
#include "cam/moves/MoveContext.h"
#include "cam/post/PostProcessor.h"
#include "cam/post/ProgramCuts.h"
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/Segment.h"
#include "fixtures/BenchPath.h"
#include "fixtures/CamPart.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::string kPost = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con";

CToolpath Toolpath(int32_t kind)
{
    CToolpath path;
    path.m_strName = "Bench";
    path.m_nKind = kind;
    path.m_nId = kind;
    path.m_curveIds = {uint32_t(TheBenchCamPart().region->GetId())};
    path.m_tool.m_nType = TOOL_SLOT_DRILL;
    path.m_tool.m_dDiameter = 3;
    path.m_tool.m_dStepOver = 1.5;
    path.m_tool.m_dStepDown = 2;
    path.m_tool.m_dFeedRate = 20;
    path.m_tool.m_dPlungeRate = 5;
    path.m_preDrillTool = path.m_tool;
    path.m_preDrillTool.m_nNumber = 2;
    path.m_dFinalDepth = 6;
    path.m_dTolerance = 0.01;
    path.m_dSafeZ = 25;
    path.m_dHomeZ = 30;
    path.m_bPreDrill = kind == TOOLPATH_PROFILE;
    path.m_nClearStrategy = 1;
    CDDKCurves& list = TheBenchCamPart().list;
    path.ComputeStage1(&list, true);
    path.ComputeStage2(&list, true);
    path.ComputeStage3(&list, true);
    return path;
}

void Moves(benchmark::State& state, int32_t kind)
{
    CToolpath path = Toolpath(kind);
    size_t count = 0;
    for (auto _ : state) {
        CDDKCurves moves;
        path.GenerateMoves(&TheBenchCamPart().list, &moves, 20, 0, 0, true, true);
        count = moves.size();
    }
    state.counters["moves"] = double(count);
}

void Code(benchmark::State& state, int32_t kind)
{
    CToolpath path = Toolpath(kind);
    const std::string out = BenchPath(".nc");
    for (auto _ : state) {
        CPostProcessor post(0);
        if (!post.Load(kPost) || !post.Open(out))
            state.SkipWithError("cannot write");
        post.SetExtentVariables(-200, 200, 200, -200, 0, 20);
        path.WriteMachiningCode(&TheBenchCamPart().list, &post, 20, 0, 0, true, true);
        post.WriteEnd();
        if (!post.Close())
            state.SkipWithError("cannot write");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(out));
    std::filesystem::remove(out);
}

void BM_ProfileMoves(benchmark::State& state)
{
    Moves(state, TOOLPATH_PROFILE);
}
void BM_ClearingMoves(benchmark::State& state)
{
    Moves(state, TOOLPATH_CLEARING);
}
void BM_ProfileCode(benchmark::State& state)
{
    Code(state, TOOLPATH_PROFILE);
}
void BM_ClearingCode(benchmark::State& state)
{
    Code(state, TOOLPATH_CLEARING);
}

// The last check before a program is written, on the profiling of the
// part in n passes (round 10,000 edges each, the gaps between the bridges
// entered at rapid feed on the passes below their top). Moves: the program's
// motions, a Z move, a rapid or a cut segment each.
void BM_RapidCheck(benchmark::State& state)
{
    CToolpath path = Toolpath(TOOLPATH_PROFILE);
    path.m_tool.m_dStepDown = path.m_dFinalDepth / double(state.range(0));
    CDDKCurves moves;
    path.GenerateMoves(&TheBenchCamPart().list, &moves, 20, 0, 0, false, true);
    size_t count = 0;
    for (CElement* move : moves) {
        CSegmentList segments;
        count += move->GetKind() != ELEM_POINT && move->GetSegments(segments, false) ? segments.size() : 1;
    }
    for (auto _ : state) {
        CProgramCuts cuts;
        cuts.Clear(0.01);
        double x = 0, y = 0, z = 0;
        if (!RapidsStayInCuts(moves, 20, path.m_tool.m_dDiameter / 2, cuts, &x, &y, &z))
            state.SkipWithError("a rapid into the material");
    }
    state.counters["moves"] = double(count);
}

BENCHMARK(BM_ProfileMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearingMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearingCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidCheck)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

} // namespace
