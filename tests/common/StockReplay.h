#pragma once

// A milling program replayed in a height map of its stock, the judge of
// whether its rapid moves stay out of the material. It knows nothing of how
// the programs are made or checked: it reads rs274's canonical moves, cuts
// with every feed's whole flat tool disc, and looks under every traverse's.
#include "common/Rs274Canon.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Where a traverse met material: a cell centre under its disc, the tip's
// level there and the top of the material left in that cell (mm).
struct StockViolation {
    size_t motion = 0;
    double x = 0, y = 0, tip = 0, material = 0;
    double Depth() const { return material - tip; }
};

// The stock as the top of the material left in square cells, at the stock
// top where nothing has cut. Cells live in tiles made on the first cut that
// reaches them, so a large sheet costs what its cuts cover.
class StockReplay
{
public:
    // Cells of 1/32 mm: a binary fraction, so that round coordinates never
    // fall on a cell border by rounding, and finer than every tolerance of
    // the programs but the hundredth; a traverse that reaches about 0.05 mm
    // into a wall is seen.
    static constexpr double kCell = 1.0 / 32;
    // A traverse is judged under its disc less one cell: what a feed's disc
    // cut is only known at the cells' centres, and a program writes its
    // coordinates rounded to 0.001 mm.
    static constexpr double kDiscMargin = kCell;
    // Material this little above the tip is rounding, not a collision: the
    // programs write Z to 0.001 mm and the map keeps floats.
    static constexpr double kDepthMargin = 0.003;

    explicit StockReplay(double top);
    ~StockReplay();
    StockReplay(const StockReplay&) = delete;
    StockReplay& operator=(const StockReplay&) = delete;

    // A feed of a flat tool of the radius from `from` to the motion's end,
    // along its line or its arc: every cell whose centre lies under the
    // disc anywhere along the way is lowered to the lowest level the tip
    // had over it. A helical arc lowers only to its higher end; an arc whose
    // ends lie at two distances from its centre runs the spiral between them.
    void Feed(const MotionPoint& from, const Motion& m, double radius);
    // The cell under a traverse's disc (radius less kDiscMargin) anywhere
    // along the way whose material stands highest above the tip, when that
    // is more than kDepthMargin.
    std::optional<StockViolation> Traverse(const MotionPoint& from, const Motion& m, double radius) const;

private:
    static constexpr int kTileBits = 6;
    static constexpr int kTileSide = 1 << kTileBits;
    using Tile = std::unique_ptr<float[]>;
    // At most 64 MB kept for the next replay.
    static constexpr size_t kSpareTiles = 4096;
    static std::vector<Tile>& SpareTiles();

    static uint64_t TileKey(int64_t ti, int64_t tj);
    float* TileAt(int64_t ti, int64_t tj, bool make);
    const float* TileAt(int64_t ti, int64_t tj) const;

    double m_top;
    std::unordered_map<uint64_t, Tile> m_tiles;
};

// What a replay found: an error for a program it could not follow, and
// the worst cell of each traverse that met material.
struct StockReplayResult {
    std::string error;
    std::vector<StockViolation> violations;
    // Traverses whose lowest point is below the stock top, and the lowest
    // level a feed took the tip to.
    int traversesBelowTop = 0;
    double lowestCut = 0;
    bool Safe() const { return error.empty() && violations.empty(); }
};

// The program's motions replayed in a stock whose top is at Z top (mm):
// from the k-th tool change on, the tool is toolDiameters[k] wide; the
// canon must change tools exactly that many times, before its first
// motion. Without a start, the first motion only places the tool: where
// the machine stood before it is not known; with one, it runs from there.
StockReplayResult ReplayProgram(const MachiningCanon& canon, const std::vector<double>& toolDiameters,
                                double top, const MotionPoint* start = nullptr);

// The same, each tool change loading the tool of its number from the
// machine's table (number -> diameter), as an operator loads the holder;
// a number missing from the table is an error.
StockReplayResult ReplayProgram(const MachiningCanon& canon, const std::map<int, double>& toolTable,
                                double top);

// The error or the first violations, for a failure message.
std::string ShowReplay(const StockReplayResult& result, const MachiningCanon& canon);
