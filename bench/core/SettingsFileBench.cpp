/*
 * Times a settings file in two ways of use: loaded whole and then read or saved, and queried
 * directly without a Load call. Each benchmark writes its own INI through makeIni and removes it
 * at the end, since they all share one path in the temp directory.
 */
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// A project-sized INI: 50 sections of 100 keys.
std::string makeIni(int keys)
{
    std::string path = (std::filesystem::temp_directory_path() / "tf_bench_settings.ini").string();
    CSettingsFile out(path, 1);
    // Key i goes to section i / 100, so readers must use the same division: Key450 is in Section4.
    for (int i = 0; i < keys; ++i)
        out.WriteDouble(FormatC("Section%d", i / 100), FormatC("Key%d", i), i * 0.25);
    out.Save();
    return path;
}

void LoadAndReadInMemory(benchmark::State& state)
{
    const int keys = int(state.range(0));
    std::string path = makeIni(keys);
    for (auto _ : state) {
        // A new object per pass makes each one load from the file again.
        CSettingsFile in(path, 1);
        in.Load();
        double sum = 0;
        for (int i = 0; i < keys; ++i)
            sum += in.GetDouble(FormatC("Section%d", i / 100), FormatC("Key%d", i), 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keys);
    std::remove(path.c_str());
}

void SaveInMemory(benchmark::State& state)
{
    const int keys = int(state.range(0));
    std::string path = makeIni(keys);
    CSettingsFile file(path, 1);
    // Loading stays outside the loop, so only Save is timed.
    file.Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.Save());
    state.SetItemsProcessed(state.iterations() * keys);
    std::remove(path.c_str());
}

// A dialog's few direct reads from a program INI of 500 keys.
void DirectRead(benchmark::State& state)
{
    // 500 keys fill Section0 to Section4.
    std::string path = makeIni(500);
    CSettingsFile in(path, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(in.GetInt("Section4", "Key450", 0));
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(LoadAndReadInMemory)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveInMemory)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectRead)->Unit(benchmark::kMicrosecond);
