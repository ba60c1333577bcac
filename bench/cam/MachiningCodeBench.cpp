// The moves and the machining code of a profiling (with bridges and
// pre-drilling) and a clearing toolpath over a part of 10,000 edges (bench/fixtures/CamPart.h), written
// through the shipped arc post-processor, and the share of the writing that
// follows the program through the stock so that no rapid meets material.
// Counters: moves, file bytes.
//
// BM_Write/program/guarded: whole programs written as the output command
// writes them, with the material guard and with it left out: the part in 3
// and in 48 passes (arc post), and the round pocket of
// bench/fixtures/RoundPocket.h cleared with a 0.8, 0.5 and 0.15 mm tool
// (lines post: about 370,000, 600,000 and 2,000,000 feeds). Counters:
// feeds the guard keeps at the end, peak resident memory of the process.
// BM_GuardOfWrite/program: the guard alone, told the moves those programs
// write (read back from their lines), fed and judged as the writer's guard is.
// BM_FirstWrite: the same, once; run each in a process of its own
// (--benchmark_filter='BM_FirstWrite/3/1/') for the cost of a fresh process.
#include "cam/moves/MoveContext.h"
#include "cam/post/guard/MaterialGuard.h"
#include "cam/post/templates/PostProcessor.h"
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/Segment.h"
#include "fixtures/BenchPath.h"
#include "fixtures/CamPart.h"
#include "fixtures/RoundPocket.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

const std::string kPost = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con";
const std::string kLinesPost = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_lines_mm.con";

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

void Code(benchmark::State& state, int32_t kind, int passes = 0)
{
    CToolpath path = Toolpath(kind);
    if (passes > 0)
        path.m_tool.m_dStepDown = path.m_dFinalDepth / passes;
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

// The profiling of the part in n passes (round 10,000 edges each, the
// gaps between the bridges entered at rapid feed down to their top on the
// passes below it), with its pre-drilling: written whole, and the guard
// alone, fed the motions as the writer sends them.
void BM_ProfileCodePasses(benchmark::State& state)
{
    Code(state, TOOLPATH_PROFILE, int(state.range(0)));
}

void Replay(CMaterialGuard& guard, CDDKCurves& moves, double& x, double& y, double& z)
{
    for (CElement* move : moves) {
        double z0 = 0, z1 = 0;
        uint8_t rapid = 0, home = 0;
        if (!move->GetAttachmentZ(&z0, &z1, &rapid, &home))
            continue;
        if (move->GetKind() == ELEM_POINT) {
            if (z1 < z && rapid)
                guard.RapidDown(x, y, z1);
            else if (z1 < z)
                guard.FeedDown(x, y, z1);
            z = z1;
            continue;
        }
        CSegmentList segments;
        if (!move->GetSegments(segments, false))
            continue;
        for (const auto& s : segments) {
            if (rapid)
                guard.RapidLine(x, y, s->endX, s->endY, z);
            else if (s->isArc)
                guard.FeedArc(s->centreX, s->centreY, s->radius, s->startAngle, s->sweep, z);
            else
                guard.FeedLine(x, y, s->endX, s->endY, z);
            x = s->endX, y = s->endY;
        }
    }
}

void Guard(benchmark::State& state, int32_t kind, int passes)
{
    CToolpath path = Toolpath(kind);
    path.m_tool.m_dStepDown = path.m_dFinalDepth / passes;
    CDDKCurves drilling, profiling;
    path.GenerateMoves(&TheBenchCamPart().list, &drilling, 20, 0, 0, true, false);
    path.GenerateMoves(&TheBenchCamPart().list, &profiling, 20, 0, 0, false, true);
    size_t count = 0;
    for (CDDKCurves* moves : {&drilling, &profiling})
        for (CElement* move : *moves) {
            CSegmentList segments;
            count +=
                move->GetKind() != ELEM_POINT && move->GetSegments(segments, false) ? segments.size() : 1;
        }
    for (auto _ : state) {
        CMaterialGuard guard;
        guard.Clear(0.01);
        guard.SetStockTop(20);
        double x = 0, y = 0, z = 1e30;
        guard.SetTool(path.m_preDrillTool, false);
        Replay(guard, drilling, x, y, z);
        guard.SetTool(path.m_tool, false);
        Replay(guard, profiling, x, y, z);
        if (guard.HasFault())
            state.SkipWithError("a rapid into the material");
    }
    state.counters["moves"] = double(count);
}

void BM_MaterialGuard(benchmark::State& state)
{
    Guard(state, TOOLPATH_PROFILE, int(state.range(0)));
}
void BM_MaterialGuardClearing(benchmark::State& state)
{
    Guard(state, TOOLPATH_CLEARING, 3);
}

// The programs of BM_Write, each built once.
RoundPocket& Program(int program)
{
    static std::unique_ptr<RoundPocket> built[5];
    std::unique_ptr<RoundPocket>& p = built[program];
    if (p)
        return *p;
    p = std::make_unique<RoundPocket>();
    if (program <= 1) {
        CToolpath path = Toolpath(TOOLPATH_PROFILE);
        path.m_tool.m_dStepDown = path.m_dFinalDepth / (program == 0 ? 3 : 48);
        path.ComputeStage3(&TheBenchCamPart().list, true);
        p->paths = {path};
        p->stockTop = 20;
        p->zRef = 0;
    } else {
        const double diameters[] = {0.8, 0.5, 0.15};
        BuildRoundPocket(*p, diameters[program - 2]);
    }
    return *p;
}

// One program through its post-processor, as the output command writes it.
void WriteProgram(benchmark::State& state, int program, bool guarded)
{
    RoundPocket& p = Program(program);
    CDDKCurves& list = program <= 1 ? TheBenchCamPart().list : p.list;
    const std::string out = BenchPath(".nc");
    size_t feeds = 0;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        CPostProcessor post(0);
        if (!post.Load(program <= 1 ? kPost : kLinesPost) || !post.Open(out))
            state.SkipWithError("cannot write");
        if (!guarded)
            post.LeaveMaterialGuardOut();
        post.SetExtentVariables(0, 820, 820, 0, -p.zRef, p.stockTop - p.zRef);
        int ordinal = 0;
        for (CToolpath& path : p.paths)
            if (!path.WriteMachiningCode(&list, &post, p.stockTop, p.zRef, ordinal++, true, true))
                state.SkipWithError("refused");
        post.WriteEnd();
        if (!post.Close())
            state.SkipWithError("cannot write");
        feeds = post.MaterialGuard().FeedCount();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Pages touched for the first time cost a fault each: what a first write pays.
    state.counters["faults"] =
        benchmark::Counter(double(usage.ru_minflt - before.ru_minflt), benchmark::Counter::kAvgIterations);
    state.counters["feeds"] = double(feeds);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
    state.counters["bytes"] = double(std::filesystem::file_size(out));
    std::filesystem::remove(out);
}

// A written program as the guard is told it: each line's place, whether it
// moves at rapid feed, and the tool it brings.
struct WrittenMove {
    double x, y, z;
    bool rapid;
    int tool;
};

// The program written once without the guard, read back from its lines (G0,
// G1, X, Y, Z, T and M6 as a lines-only or arc post of millimetres writes
// them; arcs as their end points).
const std::vector<WrittenMove>& WrittenMoves(int program)
{
    static std::vector<WrittenMove> read[5];
    std::vector<WrittenMove>& moves = read[program];
    if (!moves.empty())
        return moves;
    RoundPocket& p = Program(program);
    CDDKCurves& list = program <= 1 ? TheBenchCamPart().list : p.list;
    const std::string out = BenchPath("_moves.nc");
    {
        CPostProcessor post(0);
        post.Load(program <= 1 ? kPost : kLinesPost);
        post.Open(out);
        post.LeaveMaterialGuardOut();
        post.SetExtentVariables(0, 820, 820, 0, -p.zRef, p.stockTop - p.zRef);
        int ordinal = 0;
        for (CToolpath& path : p.paths)
            path.WriteMachiningCode(&list, &post, p.stockTop, p.zRef, ordinal++, true, true);
        post.WriteEnd();
        post.Close();
    }
    std::ifstream file(out);
    std::string line;
    double at[3] = {NAN, NAN, NAN};
    bool rapid = true;
    int selected = 0;
    while (std::getline(file, line)) {
        bool moved = false, change = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (!std::isupper(static_cast<unsigned char>(c)))
                continue;
            char* end = nullptr;
            const double v = std::strtod(line.c_str() + i + 1, &end);
            if (end == line.c_str() + i + 1)
                continue;
            if (c == 'G' && (v == 0 || v == 1))
                rapid = v == 0;
            else if (c == 'X' || c == 'Y' || c == 'Z')
                at[c - 'X'] = v, moved = true;
            else if (c == 'T')
                selected = int(v);
            else if (c == 'M' && v == 6)
                change = true;
        }
        if (change)
            moves.push_back({NAN, NAN, NAN, true, selected});
        if (moved)
            moves.push_back({at[0], at[1], at[2], rapid, 0});
    }
    std::filesystem::remove(out);
    return moves;
}

// The guard alone, told the moves of a written program.
void BM_GuardOfWrite(benchmark::State& state)
{
    const int program = int(state.range(0));
    RoundPocket& p = Program(program);
    const std::vector<WrittenMove>& moves = WrittenMoves(program);
    auto tool = [&](int number) {
        for (const CToolpath& path : p.paths)
            for (const CTool* t : {&path.m_tool, &path.m_preDrillTool})
                if (t->m_nNumber == number)
                    return *t;
        return p.paths.front().m_tool;
    };
    size_t feeds = 0;
    for (auto _ : state) {
        CMaterialGuard guard;
        guard.Clear(0.01);
        guard.SetStockTop(p.stockTop - p.zRef);
        double x = NAN, y = NAN, z = NAN;
        for (const WrittenMove& m : moves) {
            if (m.tool) {
                guard.SetTool(tool(m.tool), false);
                continue;
            }
            if (m.rapid ? !guard.RapidMove(x, y, z, m.x, m.y, m.z)
                        : (guard.FeedMove(x, y, z, m.x, m.y, m.z), false))
                state.SkipWithError("a rapid into the material");
            x = m.x, y = m.y, z = m.z;
        }
        feeds = guard.FeedCount();
    }
    state.counters["moves"] = double(moves.size());
    state.counters["feeds"] = double(feeds);
}

void BM_Write(benchmark::State& state)
{
    WriteProgram(state, int(state.range(0)), state.range(1) != 0);
}
void BM_FirstWrite(benchmark::State& state)
{
    WriteProgram(state, int(state.range(0)), state.range(1) != 0);
}

BENCHMARK(BM_ProfileMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearingMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearingCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileCodePasses)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialGuard)->Arg(3)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialGuardClearing)->Unit(benchmark::kMillisecond);
// On a loaded machine the fastest of several repetitions says most.
double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_Write)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardOfWrite)
    ->DenseRange(0, 4)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstWrite)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
