// Reading a large ASCII R12 drawing of lines, arcs and bulged polylines.

#include "kernel/curves/GkCurve.h"
#include "kernel/dxf/GkDxf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A generated drawing, removed when the program ends.
struct Drawing {
    // Empty until a drawing is written: TwentyMegabytes writes one only while this is empty, and
    // the destructor then has nothing to remove.
    std::string path;
    int64_t bytes = 0;
    int64_t entities = 0;
    ~Drawing()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
};

// Writes one DXF group, the code right-aligned in three columns and the value on the next line: 0
// becomes two spaces and 0, 62 becomes one space and 62.
void Group(std::FILE* out, int code, const char* value)
{
    std::fprintf(out,
                 code < 10    ? "  %d\r\n%s\r\n"
                 : code < 100 ? " %d\r\n%s\r\n"
                              : "%d\r\n%s\r\n",
                 code, value);
}

void Real(std::FILE* out, int code, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    Group(out, code, text);
}

// An ENTITIES section of repeating LINE, ARC and 12-vertex POLYLINE entities,
// written until the file holds at least `size` bytes.
void WriteDrawing(Drawing& drawing, int64_t size)
{
    drawing.path = (std::filesystem::temp_directory_path() / "tf_bench_dxf_r12.dxf").string();
    // Binary mode keeps the CR LF pairs written by Group as they are on every platform.
    std::FILE* out = std::fopen(drawing.path.c_str(), "wb");
    if (!out)
        return;
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    // The size is tested only between rounds, so a round is written whole and the file ends
    // slightly above the size asked for.
    for (int64_t i = 0; std::ftell(out) < size; ++i) {
        // Rounds fill rows of 1000 places, 3 apart. The integer division picks the row before the
        // cast: i = 2500 gives x = 1500 and y = 6.
        const double x = static_cast<double>(i % 1000) * 3.0;
        const double y = static_cast<double>(i / 1000) * 3.0;
        Group(out, 0, "LINE");
        Group(out, 8, "0");
        Real(out, 10, x), Real(out, 20, y), Real(out, 30, 0);
        Real(out, 11, x + 2), Real(out, 21, y + 1), Real(out, 31, 0);
        Group(out, 0, "ARC");
        Group(out, 8, "ARCS");
        Group(out, 62, "3");
        Real(out, 10, x), Real(out, 20, y), Real(out, 30, 0);
        // Radius, then start and end angles in degrees: an arc of 185 degrees.
        Real(out, 40, 1.25), Real(out, 50, 15), Real(out, 51, 200);
        Group(out, 0, "POLYLINE");
        Group(out, 8, "0");
        // Group 66 announces that vertices follow, and 70 with value 1 closes the polyline.
        Group(out, 66, "1");
        Group(out, 70, "1");
        for (int v = 0; v < 12; ++v) {
            Group(out, 0, "VERTEX");
            Group(out, 8, "0");
            Real(out, 10, x + v * 0.2), Real(out, 20, y + (v % 2) * 0.3), Real(out, 30, 0);
            // A DXF bulge is the tangent of a quarter of the arc's angle, so 0.4 is an arc of
            // about 87 degrees. Vertices 0, 3, 6 and 9 carry it.
            Real(out, 42, v % 3 == 0 ? 0.4 : 0.0);
        }
        Group(out, 0, "SEQEND");
        Group(out, 8, "0");
        // A polyline counts once, with its vertices and SEQEND, and both benchmarks compare what
        // they read with this total.
        drawing.entities += 3;
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    drawing.bytes = std::ftell(out);
    std::fclose(out);
}

const Drawing& TwentyMegabytes()
{
    // Written by whichever benchmark asks first and shared by the other, so both read the same
    // 20,971,520 bytes or slightly more. Being static, it is destroyed, and its file removed, at
    // program exit.
    static Drawing drawing;
    if (drawing.path.empty())
        WriteDrawing(drawing, 20 << 20);
    return drawing;
}

void ReadCurves(benchmark::State& state)
{
    const Drawing& drawing = TwentyMegabytes();
    for (auto _ : state) {
        GkList* curves = gk_dxf_read_file_curves(drawing.path.c_str(), nullptr, nullptr, nullptr);
        if (!curves || curves->count != drawing.entities)
            state.SkipWithError("not every entity became a curve");
        // Frees the list together with its curves inside the timed loop, so the time includes the
        // release.
        gk_list_free_with(curves, gk_curve_free);
    }
    state.SetBytesProcessed(state.iterations() * drawing.bytes);
    state.SetItemsProcessed(state.iterations() * drawing.entities);
}

void ReadEntities(benchmark::State& state)
{
    const Drawing& drawing = TwentyMegabytes();
    for (auto _ : state) {
        GkDxfFile* file = gk_dxf_open(drawing.path.c_str(), GK_DXF_READ);
        // Stays 0 if the open or the seek fails, which the comparison after the loop then reports.
        int64_t count = 0;
        if (file && gk_dxf_seek(file, nullptr, GK_DXF_SEEK_ENTITIES)) {
            // Entities are read one at a time and freed before the next, so unlike ReadCurves this
            // holds no full list.
            while (GkDxfEntity* entity = gk_dxf_read_entity(file, nullptr)) {
                ++count;
                gk_dxf_entity_free(entity);
            }
        }
        gk_dxf_close(file);
        if (count != drawing.entities)
            state.SkipWithError("entities missing");
    }
    state.SetBytesProcessed(state.iterations() * drawing.bytes);
    state.SetItemsProcessed(state.iterations() * drawing.entities);
}

} // namespace

BENCHMARK(ReadCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadEntities)->Unit(benchmark::kMillisecond);
