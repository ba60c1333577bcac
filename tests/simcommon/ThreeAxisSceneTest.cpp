/*
 * Checks the geometry built for the three-axis scene: axes, tool path, stock box, wireframes and
 * machined surface. A test job goes through MakeThreeAxisMapping, and the builders take the job
 * and that mapping and return plain vertex data, so no graphics device is needed. The common 40 x
 * 20 stock maps to x from -2 to 2 and y from -1 to 1, with height along negative z, towards the
 * viewer. Most expected numbers follow from that scale of 0.1 and from the size of the grid.
 */
#include "common/ThreeAxisScene.h"
#include "JobBytes.h"
#include "SimStringsFixture.h"
#include "common/Fnv1a.h"
#include "common/MessageRecorder.h"
#include "common/SimJob.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The top byte is left at 0, since the box builder puts the alpha there.
constexpr uint32_t kYellow = 0x00FFFF00;

// A 40 x 20 stock centred at (20, 10), 10 thick; an 8 x 4 grid of 5 mm cells.
CSimJob
GridJob(const std::vector<float>& cells, int cols = 8, int rows = 4,
        std::vector<Point3> points = {
            {0, 0, 12, 1}, {5, 5, 12, 1}, {5, 5, 8, 0}, {20, 5, 8, 0}, {20, 5, 12, 1}, {30, 15, 12, 0}})
{
    // Marks 0, 3 and 5 make three steps, the last ending at the sixth point. The grid bounds
    // repeat the stock's size, so other column and row counts change just the cell size.
    JobBytes b = ThreeAxisJob({40, 20, 10, -20, -10, 0}, points, {0, 3, 5});
    GridStream(b, cols, rows, 10.0, 0, 40, 0, 20, cells);
    CSimJob job;
    CMemFile in(b.bytes());
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a job.
    EXPECT_TRUE(job.Read(&in));
    return job;
}

std::vector<float> Flat(int cols = 8, int rows = 4, float h = 10)
{
    // The default height equals the stock thickness, so the grid is uncut. The cast makes the
    // product a size_t before it can overflow an int.
    return std::vector<float>(size_t(cols) * rows, h);
}

using ThreeAxisScene = PevraStrings;

TEST_F(ThreeAxisScene, AxesStandAtTheWorkOrigin)
{
    CSimJob job = GridJob(Flat());
    ThreeAxisMapping map = MakeThreeAxisMapping(job);
    // The longer side, 40, is fitted into 4 scene units: 4 / 40 = 0.1. Work point (0, 0) then lies
    // at (-2, -1).
    ASSERT_DOUBLE_EQ(map.s, 0.1);
    std::vector<SimVertex> axes = BuildAxes3(job, map);
    // The vertices are line pairs: 0-1, 2-3 and 4-5 are the axes, each 0.5 long, and the rest draw
    // the letters.
    ASSERT_EQ(axes.size(), 32u);
    EXPECT_FLOAT_EQ(axes[0].x, -2.0f);
    EXPECT_FLOAT_EQ(axes[0].y, -1.0f);
    EXPECT_FLOAT_EQ(axes[1].x, -1.5f);   // X axis
    EXPECT_FLOAT_EQ(axes[3].y, -0.5f);   // Y axis
    EXPECT_FLOAT_EQ(axes[5].z, -0.5f);   // Z axis, towards the viewer
    EXPECT_FLOAT_EQ(axes[31].z, -0.65f); // the Z letter's last stroke
}

TEST_F(ThreeAxisScene, ToolPathRunsSwitchMaterialAtEachChange)
{
    CSimJob job = GridJob(Flat());
    std::vector<SimVertex> path = BuildToolPath(job, MakeThreeAxisMapping(job));
    ASSERT_EQ(path.size(), 6u);
    // Position 3 is (20, 5, 8): x = 0.1 * 20 - 2 = 0 and z = -0.1 * 8 = -0.8.
    EXPECT_FLOAT_EQ(path[3].x, 0.0f);
    EXPECT_FLOAT_EQ(path[3].z, -0.8f);
    // The flags are 1, 1, 0, 0, 1, 0. A run goes on to the first position with the other flag, and
    // the next run starts one position before that one, so neighbours share a segment: 0-2, 1-4,
    // 3-5 and 4-5.
    auto runs = ToolPathRuns(job, 2); // up to position 5
    ASSERT_EQ(runs.size(), 4u);
    auto expect = [](const SimPathRun& r, int first, int count, bool rapid) {
        EXPECT_EQ(r.first, first);
        EXPECT_EQ(r.count, count);
        EXPECT_EQ(r.rapid, rapid);
    };
    expect(runs[0], 0, 3, true);
    expect(runs[1], 1, 4, false);
    expect(runs[2], 3, 3, true);
    expect(runs[3], 4, 2, false);
    // Step 0 ends at position 0, which leaves one run of a single point. Steps without a mark give
    // no runs.
    ASSERT_EQ(ToolPathRuns(job, 0).size(), 1u);
    EXPECT_EQ(ToolPathRuns(job, 0)[0].count, 1);
    EXPECT_TRUE(ToolPathRuns(job, 3).empty());
    EXPECT_TRUE(ToolPathRuns(job, -1).empty());
}

TEST_F(ThreeAxisScene, StockBoxFacesNormalsAndAlphas)
{
    CSimJob job = GridJob(Flat());
    auto box = BuildStockBox(job, MakeThreeAxisMapping(job), kYellow);
    ASSERT_EQ(box.size(), 24u);
    // Four vertices make a face, so i / 4 picks the row. Faces 0 and 1 are the bottom and the top,
    // and both carry the normal towards the viewer.
    const float normals[6][3] = {{0, 0, -1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    std::set<uint32_t> alphas;
    for (size_t i = 0; i < box.size(); ++i) {
        const SimColorVertex& v = box[i];
        EXPECT_EQ(v.nx, normals[i / 4][0]);
        EXPECT_EQ(v.ny, normals[i / 4][1]);
        EXPECT_EQ(v.nz, normals[i / 4][2]);
        EXPECT_EQ(v.color & 0xFFFFFF, kYellow);
        alphas.insert(v.color >> 24);
        EXPECT_FLOAT_EQ(std::fabs(v.x), 2.0f);
        EXPECT_FLOAT_EQ(std::fabs(v.y), 1.0f);
    }
    EXPECT_EQ(alphas, (std::set<uint32_t>{64, 160}));
    EXPECT_FLOAT_EQ(box[4].z, -1.0f); // the top at zs * thickness
    EXPECT_FLOAT_EQ(box[0].z, 0.0f);
    EXPECT_NE(box[0].color, box[1].color); // the alphas alternate on the z faces
}

TEST_F(ThreeAxisScene, WireframesSampleRowsAndColumns)
{
    // The three results fit (cols + rows) / 200 in whole numbers, but at least 1: 400 / 200 = 2,
    // 199 / 200 = 0 raised to 1, and 9000 / 200 = 45.
    EXPECT_EQ(WireframeSampling(300, 100), 2);
    EXPECT_EQ(WireframeSampling(100, 99), 1);
    EXPECT_EQ(WireframeSampling(6000, 3000), 45);

    CSimJob flat = GridJob(Flat());
    ThreeAxisMapping map = MakeThreeAxisMapping(flat);
    // Each of the 12 strips has 4 points. stripEnds holds running ends, so a strip begins where
    // the one before it ended. The top lies 0.01 nearer to the viewer than the stock's own top at
    // -1.
    SimLineStrips stock = BuildStockWireframe(flat, map);
    ASSERT_EQ(stock.stripEnds.size(), 12u); // 4 rows and 8 columns
    EXPECT_EQ(stock.vertices.size(), 48u);
    EXPECT_EQ(stock.stripEnds.back(), 48u);
    EXPECT_FLOAT_EQ(stock.vertices[1].z, -1.01f);

    // One lowered cell: its row jumps down and up again.
    std::vector<float> cells = Flat();
    // Column 3 of row 1; cells are indexed by column plus row times the number of columns.
    cells[3 + 1 * 8] = 4;
    CSimJob cut = GridJob(cells);
    SimLineStrips machined = BuildMachinedWireframe(cut, map);
    ASSERT_EQ(machined.stripEnds.size(), 12u);
    EXPECT_EQ(machined.stripEnds[0], 4u);                         // a flat row is one line
    EXPECT_EQ(machined.stripEnds[1] - machined.stripEnds[0], 8u); // row 1: two jumps
    // Each jump adds two points to the four of a flat row. Point 2 is the last one at full height,
    // in column 2, and point 3 is the lowered cell at -0.1 * 4.
    const SimVertex* row1 = &machined.vertices[machined.stripEnds[0]];
    EXPECT_FLOAT_EQ(row1[2].x, float(0.1 * 10 - 2)); // column 2 at x = 10
    EXPECT_FLOAT_EQ(row1[3].z, -0.4f);
}

TEST_F(ThreeAxisScene, SurfaceOfAFlatGridIsATopWithWalls)
{
    CSimJob job = GridJob(Flat());
    MessageRecorder messages;
    MachinedSurface s = BuildMachinedSurface(job, MakeThreeAxisMapping(job));
    ASSERT_TRUE(s.built);
    EXPECT_TRUE(messages.messages.empty());
    // (cols + 1) x (rows + 1) cells less the four corners, two triangles each.
    EXPECT_EQ(s.triangles, 2 * (9 * 5 - 4));
    ASSERT_EQ(s.vertices.size(), size_t(s.triangles) * 3);
    int top = 0, walls = 0;
    // Triangles with three corners at the top height count as top and the others as walls. The 8 x
    // 4 grid points enclose 7 x 3 cells, giving 42 top triangles; the border gives 2 * (7 + 3)
    // cells, so 40 wall triangles, and 42 + 40 = 82 is the total above.
    for (int t = 0; t < s.triangles; ++t) {
        const SimMeshVertex* v = &s.vertices[size_t(t) * 3];
        float nx, ny, nz;
        UnpackNormal(v[0].normal, &nx, &ny, &nz);
        // Normals are stored packed, hence the tolerance on their length.
        EXPECT_NEAR(nx * nx + ny * ny + nz * nz, 1.0f, 0.01f);
        if (v[0].z == -1.0f && v[1].z == -1.0f && v[2].z == -1.0f) {
            ++top;
            EXPECT_NEAR(nz, -1.0f, 0.01f); // facing the viewer
        } else {
            ++walls;
            EXPECT_NEAR(nz, 0.0f, 0.01f);
        }
    }
    EXPECT_EQ(top, 2 * 3 * 7); // the interior: no walls inside
    EXPECT_EQ(walls, 2 * 2 * (7 + 3));
}

TEST_F(ThreeAxisScene, CutThroughCellsShowTheBackground)
{
    // Six grid points go down to 0, but a mesh cell is dropped when its four corners are all at 0.
    // Cells with a corner higher up remain as the walls of the hole, which leaves 82 - 4 = 78
    // triangles.
    std::vector<float> cells = Flat(8, 4, 10);
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c)
            cells[size_t(c + r * 8)] = 0;
    CSimJob job = GridJob(cells);
    MachinedSurface s = BuildMachinedSurface(job, MakeThreeAxisMapping(job));
    // The cells between corner points (2..4, 1..2) are wholly at 0: 2 x 1 cells, 4 triangles gone.
    EXPECT_EQ(s.triangles, 2 * (9 * 5 - 4) - 4);
}

TEST_F(ThreeAxisScene, SteepInnerWallsGetHorizontalSmoothedNormals)
{
    // 48 x 12 cells; a step down from 10 to 2 between columns 23 and 24.
    const int cols = 48, rows = 12;
    std::vector<float> cells(size_t(cols) * rows, 10);
    for (int r = 0; r < rows; ++r)
        for (int c = 24; c < cols; ++c)
            cells[size_t(c + r * cols)] = 2;
    CSimJob job = GridJob(cells, cols, rows);
    MachinedSurface s = BuildMachinedSurface(job, MakeThreeAxisMapping(job));
    // Column 23 in scene units, about -0.083. Columns are 0.083 apart, so the tolerance of 0.1
    // below accepts a first vertex at either end of the wall cell.
    const float wallX = float(0.1 * 23 * 40.0 / 48 - 2);
    int steepInner = 0;
    for (int t = 0; t < s.triangles; ++t) {
        const SimMeshVertex* v = &s.vertices[size_t(t) * 3];
        bool wall = v[0].z != v[1].z || v[1].z != v[2].z;
        // Cells of rows 2 to 8, away from the border.
        if (!wall || v[0].y < -0.55f || v[0].y > 0.35f || std::fabs(v[0].x - wallX) > 0.1f)
            continue;
        for (int i = 0; i < 3; ++i) {
            float nx, ny, nz;
            UnpackNormal(v[i].normal, &nx, &ny, &nz);
            // The wall drops 0.8 over a width of 0.083, so its plain face normal would have an nz
            // of about -0.10. The tolerance of 0.01 therefore tells a flattened normal from an
            // unchanged one.
            EXPECT_NEAR(nz, 0.0f, 0.01f);
            EXPECT_NEAR(nx, 1.0f, 0.01f); // facing the lower side
        }
        ++steepInner;
    }
    // Without this count the test would pass if the filter above let no triangle through.
    EXPECT_GT(steepInner, 10);
}

TEST_F(ThreeAxisScene, ResolutionStepsDownWhenTheBufferIsRefused)
{
    CSimJob job = GridJob(Flat());
    ThreeAxisMapping map = MakeThreeAxisMapping(job);
    MessageRecorder messages;
    std::vector<size_t> asked;
    // Accepts the second size asked: (2, 1).
    MachinedSurface s = BuildMachinedSurface(job, map, [&asked](size_t bytes) {
        // The size is stored before the answer, so size() is the number of the current attempt.
        asked.push_back(bytes);
        return asked.size() == 2;
    });
    ASSERT_TRUE(s.built);
    EXPECT_EQ(s.stepCols, 2);
    EXPECT_EQ(s.stepRows, 1);
    // The request allows two extra cells each way, two triangles per cell, three vertices per
    // triangle and 16 bytes per vertex: 5760 bytes, then 3456. It is an upper bound, as the flat
    // surface has 82 triangles and not 120.
    EXPECT_EQ(asked[0], size_t(2 * (4 + 2) * (8 + 2) * 3 * 16));
    EXPECT_EQ(asked[1], size_t(2 * (4 + 2) * (4 + 2) * 3 * 16));
    ASSERT_EQ(messages.messages.size(), 1u);
    // The factor is the square root of the two steps multiplied, here of 2 * 1.
    EXPECT_NE(messages.messages[0].text.find("decreased by a 1.41 factor"), std::string::npos);

    asked.clear();
    MachinedSurface none = BuildMachinedSurface(job, map, [&asked](size_t bytes) {
        asked.push_back(bytes);
        return false;
    });
    EXPECT_FALSE(none.built);
    // Column and row steps grow in turn, columns first, which makes eight sizes up to (5,4). After
    // the last refusal nothing is built and no further message appears.
    EXPECT_EQ(asked.size(), 8u); // (1,1) ... (5,4)
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(ThreeAxisScene, GridTooLargeForTheLadderStartsWhereTheBufferFits)
{
    // 400 x 200 cells: (5,4) needs 2 x 52 x 82 triangles (409,344 bytes), far
    // beyond a 100,000-byte buffer; (10,9) is the first step of the order within it.
    CSimJob job = GridJob(Flat(400, 200), 400, 200);
    ThreeAxisMapping map = MakeThreeAxisMapping(job);
    MessageRecorder messages;
    std::vector<size_t> asked;
    const auto refuseFirst = [&asked](size_t bytes) {
        asked.push_back(bytes);
        return asked.size() > 1;
    };
    // For (10,9) the request is 2 * 24 * 42 * 48 = 96,768 bytes. The size before it, (9,9), would
    // need 2 * 24 * 46 * 48 = 105,984 and does not fit in 100,000.
    MachinedSurface s = BuildMachinedSurface(job, map, WithinSurfaceBudget, 100000);
    ASSERT_TRUE(s.built);
    EXPECT_EQ(s.stepCols, 10);
    EXPECT_EQ(s.stepRows, 9);
    // Columns -10, 0 ... 390 and rows -9, 0 ... 198, less the four corners.
    EXPECT_EQ(s.triangles, 2 * (41 * 24 - 4));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("decreased by a 9.49 factor"), std::string::npos);

    // A refused buffer steps on from there, as the ladder does.
    MachinedSurface next = BuildMachinedSurface(job, map, refuseFirst, 100000);
    ASSERT_TRUE(next.built);
    EXPECT_EQ(next.stepCols, 10);
    EXPECT_EQ(next.stepRows, 10);
    // The first request is already the one for (10,9): sizes above the limit are passed over
    // without asking.
    EXPECT_EQ(asked[0], size_t(2 * (22 + 2) * (40 + 2) * 3 * 16));
}

TEST_F(ThreeAxisScene, StockOfNoSizeDrawsNothing)
{
    // With a width and height of 0 the scale would divide by zero, so the mapping reports itself
    // invalid and the builders must answer with empty results. A job that was never read is
    // treated alike.
    JobBytes b = ThreeAxisJob({0, 0, 10, 0, 0, 0}, {{0, 0, 0, 0}}, {0});
    GridStream(b, 2, 2, 10, 0, 0, 0, 0, {10, 10, 10, 10});
    CSimJob job;
    CMemFile in(b.bytes());
    ASSERT_TRUE(job.Read(&in));
    ThreeAxisMapping map = MakeThreeAxisMapping(job);
    EXPECT_FALSE(map.valid());
    EXPECT_TRUE(BuildAxes3(job, map).empty());
    EXPECT_TRUE(BuildStockBox(job, map, kYellow).empty());
    EXPECT_FALSE(BuildMachinedSurface(job, map).built);
    EXPECT_TRUE(BuildStockWireframe(job, map).vertices.empty());
    EXPECT_FALSE(MakeThreeAxisMapping(CSimJob()).valid());
}

} // namespace

namespace {

// A messy cut stock: a sloped pocket, a round hole through the bottom,
// scallops, steps of a cell and of a fraction of a step.
std::vector<float> MessyCells(int cols, int rows)
{
    // The sizes 40 and 20 match the stock of GridJob, so x and y are work coordinates.
    std::vector<float> cells(size_t(cols) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double x = 40.0 * c / cols, y = 20.0 * r / rows;
            // The comparison counts as 0 or 1, which limits the scallops to y above 12.
            double h = 10 - 0.3 * std::fabs(std::sin(x * 3)) * (y > 12);
            if (x > 4 && x < 18 && y > 3 && y < 9)
                h = 6 + (x - 4) / 5;
            // The hole goes to -0.5, below the bottom at 0, to cover heights under the stock as
            // well.
            if (std::hypot(x - 28, y - 8) < 4)
                h = -0.5;
            if (c % 97 == 5)
                h -= 1e-4;
            // The 1e-4 step above is taken from whichever height was chosen, so it comes last; the
            // value is narrowed to float just once, here.
            cells[size_t(c) + size_t(r) * size_t(cols)] = float(h);
        }
    }
    return cells;
}

} // namespace

// The surface and the wireframes of a messy grid, at full resolution and
// decimated, are pinned: the hashes were taken before their builders were
// made faster.
TEST_F(ThreeAxisScene, MessyGridBuildsAsPinned)
{
    const int cols = 1013, rows = 611;
    CSimJob job = GridJob(MessyCells(cols, rows), cols, rows);
    ThreeAxisMapping map = MakeThreeAxisMapping(job);
    MessageRecorder messages;
    uint64_t wires = 0;
    for (const SimLineStrips& w : {BuildStockWireframe(job, map), BuildMachinedWireframe(job, map)}) {
        // Each call continues from the previous hash, so the order of the two wireframes matters.
        // Raw bytes are hashed: another vertex order, struct layout or last bit of a float gives
        // another value.
        wires = Fnv1a(w.vertices.data(), w.vertices.size() * sizeof(SimVertex), wires);
        wires = Fnv1a(w.stripEnds.data(), w.stripEnds.size() * sizeof(uint32_t), wires);
    }
    EXPECT_EQ(wires, 2270830999285955018u);
    // (1,1) with 1,163,976 triangles; (5,4) with 59,078.
    for (size_t largest : {kSurfaceBufferBudget, size_t(3) << 20}) {
        MachinedSurface s = BuildMachinedSurface(job, map, WithinSurfaceBudget, largest);
        ASSERT_TRUE(s.built);
        EXPECT_EQ(s.vertices.size(), size_t(s.triangles) * 3);
        // The hash is picked by the resolution reached, so a build that settles on some other step
        // fails the comparison.
        const uint64_t pinned = s.stepCols == 1 ? 17044711954724488265u : 17690689679255891052u;
        EXPECT_EQ(Fnv1a(s.vertices.data(), s.vertices.size() * sizeof(SimMeshVertex)), pinned)
            << s.stepCols << " " << s.stepRows << " " << s.triangles;
    }
}
