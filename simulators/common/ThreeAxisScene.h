#pragma once

#include "common/SceneTypes.h"

#include <cstddef>
#include <functional>
#include <vector>

class CSimJob;

// The three-axis scene's mapping of job points: the stock's larger side spans
// 4 units around the origin, heights grow towards the viewer (negative z).
struct ThreeAxisMapping {
    double s = 0.0;  // 4 / max(width, depth)
    double zs = 0.0; // -s
    double ox = 0.0; // s * (-centre x)
    double oy = 0.0; // s * (-centre y)

    // False for a job not loaded or with a stock of no size: nothing is drawn.
    bool valid() const { return s > 0.0; }
    float X(double x) const { return float(s * x + ox); }
    float Y(double y) const { return float(s * y + oy); }
    float Z(double z) const { return float(zs * z); }
};

ThreeAxisMapping MakeThreeAxisMapping(const CSimJob& job);

// The materials of the three-axis scene.
extern const SimMaterial kMaterialAxes3;
extern const SimMaterial kMaterialRapid3;
extern const SimMaterial kMaterialCut3;
// The block material: emissive the block colour.
SimMaterial StockBoxMaterial(uint32_t blockColor);
// The wireframes' material: emissive the block colour.
SimMaterial WireMaterial3(uint32_t blockColor);
// The machined surface: diffuse and emissive about half the block colour.
SimMaterial MoldedMaterial(uint32_t blockColor);

// The work origin's axes and letters: 32 vertices, 16 separate lines.
std::vector<SimVertex> BuildAxes3(const CSimJob& job, const ThreeAxisMapping& map);
// One vertex per tool position.
std::vector<SimVertex> BuildToolPath(const CSimJob& job, const ThreeAxisMapping& map);
// The tool path up to the end of the step as strips of rapid and cutting runs;
// the first segment of each run is drawn by both runs. Empty for a step
// outside the marks.
std::vector<SimPathRun> ToolPathRuns(const CSimJob& job, int step);
// The translucent stock: 6 faces of 4 vertices, each a strip of two triangles.
std::vector<SimColorVertex> BuildStockBox(const CSimJob& job, const ThreeAxisMapping& map,
                                          uint32_t blockColor);

// Every k-th row and column of the grid is drawn, k = max(1, (cols + rows) / 200).
int WireframeSampling(int cols, int rows);
// Cross-sections of the stock before machining.
SimLineStrips BuildStockWireframe(const CSimJob& job, const ThreeAxisMapping& map);
// Cross-sections of the machined grid: flat runs as one line, steps as jumps.
SimLineStrips BuildMachinedWireframe(const CSimJob& job, const ThreeAxisMapping& map);

// The mesh of the height grid, two triangles a cell plus a ring of walls down
// to 0 around it; triangles wholly at the zero level are dropped.
struct MachinedSurface {
    std::vector<SimMeshVertex> vertices; // 3 per triangle
    int triangles = 0;
    int stepCols = 1; // decimation
    int stepRows = 1;
    bool built = false;
};
// Whether the renderer accepts a vertex buffer of that many bytes.
using BufferBudget = std::function<bool(size_t bytes)>;
// The largest surface buffer the renderer is asked for.
constexpr size_t kSurfaceBufferBudget = size_t(96) << 20;
bool WithinSurfaceBudget(size_t bytes);
// Steps the resolution down (1,1), (2,1), (2,2) ... (5,4) until the budget
// accepts the buffer and then reports the decrease (message 61449); not built
// when even (5,4) is refused. A grid too large for the buffer at (5,4) starts
// at the first step of that order whose buffer is within `largest` bytes and
// is given as many tries.
MachinedSurface BuildMachinedSurface(const CSimJob& job, const ThreeAxisMapping& map,
                                     const BufferBudget& budget = WithinSurfaceBudget,
                                     size_t largest = kSurfaceBufferBudget);
