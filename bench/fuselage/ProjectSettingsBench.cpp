// A project's Settings.ini opened and saved, at 20, 500, 2,000 and 20,000 formers
// (each with two custom holes), two spars, a wing slot and a canopy slot:
// the reading of the file into the records, and the save that writes them
// over the file read with the project.

#include "core/MessageService.h"
#include "core/SettingsFile.h"
#include "drawing/files/CadDrawing.h"

#include "BenchProject.h"
#include "fixtures/ChildProcess.h"
#include "fixtures/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A projects folder and a working folder of their own, holding one saved
// project of that many formers.
struct SavedProject {
    explicit SavedProject(int formers)
        : root(fs::temp_directory_path() / ("tf_project_settings_bench_" + std::to_string(formers))),
          bytes(WriteBenchProject(root, formers))
    {
    }
    ~SavedProject() { fs::remove_all(root); }

    fs::path root;
    uintmax_t bytes = 0;
};

void BM_OpenProjectSettings(benchmark::State& state)
{
    CCollectedMessages quiet;
    const int count = int(state.range(0));
    SavedProject saved(count);
    const std::string path = CProgetto::GetProjectSettingsPath("Bench");
    ResetPeakMemory();
    for (auto _ : state) {
        CSettingsFile settings(path, 1);
        settings.Load();
        COrdinataList formers;
        CSparList spars;
        CWingSlotList wings;
        CCanopySlotList canopies;
        formers.Load(settings);
        spars.Load(settings);
        wings.Load(settings);
        canopies.Load(settings);
        if (formers.GetCount() != count)
            state.SkipWithError("formers lost");
    }
    state.counters["bytes"] = double(saved.bytes);
    state.counters["peakMB"] = PeakMemoryMB();
}

// The open of a fresh program: its peak memory, and its time with the
// page faults of memory not yet used.
void BM_OpenProjectSettingsPeak(benchmark::State& state)
{
    CCollectedMessages quiet;
    const int count = int(state.range(0));
    SavedProject saved(count);
    const std::string path = CProgetto::GetProjectSettingsPath("Bench");
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory(true);
        state.ResumeTiming();
        CSettingsFile settings(path, 1);
        settings.Load();
        COrdinataList formers;
        CSparList spars;
        formers.Load(settings);
        spars.Load(settings);
        if (formers.GetCount() != count)
            state.SkipWithError("formers lost");
    }
    state.counters["peakMB"] = PeakMemoryMB();
}

// The file alone read into the settings document: the part of the open
// that is not the records.
void BM_ReadProjectSettingsFile(benchmark::State& state)
{
    CCollectedMessages quiet;
    SavedProject saved(int(state.range(0)));
    const std::string path = CProgetto::GetProjectSettingsPath("Bench");
    ResetPeakMemory(true);
    for (auto _ : state) {
        CSettingsFile settings(path, 1);
        if (!settings.Load())
            state.SkipWithError("not read");
    }
    state.counters["peakMB"] = PeakMemoryMB();
}

void BM_SaveProjectSettings(benchmark::State& state)
{
    CCollectedMessages quiet;
    const int formers = int(state.range(0));
    SavedProject saved(formers);
    CProgetto project("Bench");
    if (project.m_Ordinate.GetCount() != formers)
        state.SkipWithError("formers lost");
    const std::string path = CProgetto::GetTempProjectFolder() + "Settings.ini";
    ResetPeakMemory();
    for (auto _ : state) {
        CSettingsFile settings(path, CSettingsFile::kStoreDocumentMode);
        settings.Load();
        project.m_Ordinate.Save(settings);
        project.m_Spars.Save(settings);
        project.m_WingSlots.Save(settings);
        project.m_CanopySlots.Save(settings);
        settings.RemoveCopiesOfWrittenKeys();
        settings.Save();
    }
    state.counters["bytes"] = double(saved.bytes);
    state.counters["peakMB"] = PeakMemoryMB();
}

// The whole open and save of the project folder, drawing and copies
// included.
void BM_OpenAndSaveProjectFolder(benchmark::State& state)
{
    CCollectedMessages quiet;
    const int formers = int(state.range(0));
    SavedProject saved(formers);
    ResetPeakMemory();
    for (auto _ : state) {
        CProgetto project("Bench");
        project.m_bModified = 1;
        if (project.m_Ordinate.GetCount() != formers || !project.WriteFolder())
            state.SkipWithError("the project did not open and save whole");
    }
    state.counters["peakMB"] = PeakMemoryMB();
}

// The project opened as the program opens it, by a fresh process
// (tf_project_open_child): the CPU time (user and system) the system counted
// for it, and the peak resident size it saw of itself. The project is
// written once, by the same program.
void BM_OpenProjectFreshProcess(benchmark::State& state)
{
    const std::string child =
        (fs::read_symlink("/proc/self/exe").parent_path() / "tf_project_open_child").string();
    const fs::path root =
        fs::temp_directory_path() / ("tf_project_open_bench_" + std::to_string(state.range(0)));
    if (!RunChild({child, "make", std::to_string(state.range(0)), root.string()}).ok) {
        state.SkipWithError("the project was not written");
        return;
    }
    double cpu = 0.0, peakMB = 0.0;
    for (auto _ : state) {
        std::string said;
        const ChildRun run = RunChild({child, "open", root.string()}, &said);
        const size_t peak = said.find("peakMB=");
        if (!run.ok || peak == std::string::npos) {
            state.SkipWithError("not opened");
            break;
        }
        cpu += run.cpuSeconds;
        peakMB = std::max(peakMB, std::stod(said.substr(peak + 7)));
        state.SetIterationTime(run.cpuSeconds);
    }
    fs::remove_all(root);
    state.counters["cpu_s"] = cpu / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["peakMB"] = peakMB;
}

} // namespace

BENCHMARK(BM_OpenProjectSettings)->Arg(20)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectSettingsPeak)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectSettingsFile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProjectSettings)->Arg(20)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectFreshProcess)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveProjectFolder)->Arg(20)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
