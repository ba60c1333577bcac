// A project's Settings.ini opened and saved, at 20, 500, 2,000 and 20,000 formers
// (each with two custom holes), two spars, a wing slot and a canopy slot:
// the reading of the file into the records, and the save that writes them
// over the file read with the project.

#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/project/Progetto.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A projects folder and a working folder of their own, holding one saved
// project of that many formers.
struct SavedProject {
    explicit SavedProject(int formers)
    {
        root = fs::temp_directory_path() / ("tf_project_settings_bench_" + std::to_string(formers));
        fs::remove_all(root);
        fs::create_directories(root / "projects");
        fs::create_directories(root / "work");
        g_strProjectsFolder = (root / "projects").string() + "/";
        g_strTempProjectFolder = (root / "work").string() + "/";
        CProgetto project("");
        project.m_strName = "Bench";
        for (int i = 0; i < formers; ++i) {
            COrdinata& former = *project.m_Ordinate.AddNew();
            former.PosPerc = 0.02 + 0.96 * i / (formers - 1);
            former.TipoAllegg = 2;
            former.m_CustomAlleggs.AddNew()->SetElliptical(CPointListPoint(-20, 5), 12, 8, 0);
            former.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(20, 5), 12, 8, 0.1);
        }
        for (int k = 0; k < 2; ++k) {
            CSpar& spar = *project.m_Spars.AddNew();
            spar.TipoPosizionamento = k ? SPAR_LOWER : SPAR_UPPER;
            spar.IdOrdinataFrom = project.m_Ordinate.GetAt(1)->Id;
            spar.IdOrdinataTo = project.m_Ordinate.GetAt(formers - 2)->Id;
        }
        project.m_WingSlots.AddNew();
        project.m_CanopySlots.AddNew();
        project.RestoreFormersForEditing(0);
        project.WriteFolder();
        bytes = fs::file_size(fs::path(CProgetto::GetProjectSettingsPath("Bench")));
    }
    ~SavedProject() { fs::remove_all(root); }

    fs::path root;
    uintmax_t bytes = 0;
};

// The peak resident size is set back to the current one, so that what a
// run adds is seen apart from the saved project built before it (Linux).
// giveBack first returns what that build freed: the run then grows from
// there, page faults and all, as a fresh program would; without it the run
// reuses that memory and its time compares with runs that do not measure.
void ResetPeakMemory(bool giveBack = false)
{
    if (giveBack)
        malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Megabytes: the peak resident size since the last reset ("VmHWM").
double PeakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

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

} // namespace

BENCHMARK(BM_OpenProjectSettings)->Arg(20)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectSettingsPeak)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectSettingsFile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProjectSettings)->Arg(20)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveProjectFolder)->Arg(20)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
