#include "common/HeightGrid.h"
#include "common/SimJob.h"
#include "common/TempDir.h"
#include "core/MemFile.h"
#include "core/MioMemFile.h"
#include "core/SimulatorService.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The right half of a tool's side outline from the tip, as the tool
// database draws it.
GkCurvePtr BallNose(double d)
{
    const double r = d / 2;
    GkPoint tip{0, 0}, middle{r * std::cos(-M_PI / 4), r + r * std::sin(-M_PI / 4)}, side{r, r}, top{r, d};
    GkCurvePtr curve(gk_polyline_new_at(&tip));
    gk_polyline_append_arc3(curve.get(), &middle, &side);
    gk_polyline_append_point(curve.get(), &top);
    return curve;
}

GkCurvePtr SlotDrill(double d)
{
    GkPoint points[] = {{0, 0}, {d / 2, 0}, {d / 2, d}};
    return GkCurvePtr(gk_polyline_new_from_points(points, 3));
}

// A 100 x 50 stock at 2 cells per unit, top 20.
CHeightGrid Stock()
{
    CHeightGrid grid;
    EXPECT_TRUE(grid.Setup(CDoubleRect(0, 50, 100, 0), 20.0, 2.0));
    return grid;
}

// A 30 x 20 stock, 10 thick, at 4 cells a unit, cut by a ball nose along a
// wave at falling depths, a slot drill clearing a pocket, a V cutter and a
// slot drill going through the bottom.
void CutFixture(CHeightGrid& grid)
{
    ASSERT_TRUE(grid.Setup(CDoubleRect(0, 20, 30, 0), 10.0, 4.0));
    GkCurvePtr ball = BallNose(6);
    grid.SetTool(ball.get(), 6, false);
    for (double x = 2; x <= 28; x += 0.25)
        grid.CutWithTool(x, 5 + 3 * std::sin(x / 3), 10 - x / 5);
    GkCurvePtr slot = SlotDrill(3);
    grid.SetTool(slot.get(), 3, true);
    for (double y = 12; y <= 17; y += 0.5)
        for (double x = 4; x <= 12; x += 0.5)
            grid.CutWithTool(x, y, 6.3);
    GkPoint vee[] = {{0, 0}, {1.5, 2.6}, {1.5, 6}};
    GkCurvePtr vbit(gk_polyline_new_from_points(vee, 3));
    grid.SetTool(vbit.get(), 3, false);
    for (double t = 0; t <= 1; t += 0.01)
        grid.CutWithTool(14 + 6 * t, 9 + 8 * t * t, 8.7 - t);
    GkCurvePtr thin = SlotDrill(2);
    grid.SetTool(thin.get(), 2, true);
    for (double x = 15; x <= 28; x += 0.25)
        grid.CutWithTool(x, 18, -0.4);
}

int CountBelow(const CHeightGrid& grid, double level)
{
    int count = 0;
    for (int r = 0; r < grid.GetRows(); ++r)
        for (int c = 0; c < grid.GetCols(); ++c)
            count += grid.CellAt(c, r) < level ? 1 : 0;
    return count;
}

} // namespace

TEST(HeightGridTool, SetupFillsTheStockTop)
{
    CHeightGrid grid = Stock();
    EXPECT_EQ(grid.GetCols(), 200);
    EXPECT_EQ(grid.GetRows(), 100);
    EXPECT_EQ(CountBelow(grid, 20.0), 0);
    EXPECT_EQ(grid.CellAt(199, 99), 20.0f);
}

TEST(HeightGridTool, BallNoseCutsWhereTheBallMeetsTheTop)
{
    CHeightGrid grid = Stock();
    GkCurvePtr ball = BallNose(6);
    grid.SetTool(ball.get(), 6, false);
    EXPECT_NEAR(grid.ProfileHeightAt(0), 0.0, 1e-9);
    EXPECT_NEAR(grid.ProfileHeightAt(2), 3 - std::sqrt(5.0), 0.01);
    EXPECT_GE(grid.ProfileHeightAt(3.2), 6000);
    grid.CutWithTool(50, 25, 19);
    // The centre goes to the tip; only cells within sqrt(5) of it go down.
    float h;
    ASSERT_TRUE(grid.GetCell(100, 50, &h));
    EXPECT_FLOAT_EQ(h, 19.0f);
    for (int r = 0; r < grid.GetRows(); ++r) {
        for (int c = 0; c < grid.GetCols(); ++c) {
            const double d = std::hypot(grid.ToWorldX(c) - 50, grid.ToWorldY(r) - 25);
            if (d > std::sqrt(5.0) + 0.3) {
                ASSERT_EQ(grid.CellAt(c, r), 20.0f) << c << "," << r;
            }
            if (d < std::sqrt(5.0) - 0.3) {
                ASSERT_LT(grid.CellAt(c, r), 20.0f) << c << "," << r;
            }
            // The cell follows the ball within a sample step.
            if (d < 2) {
                ASSERT_NEAR(grid.CellAt(c, r), 19 + 3 - std::sqrt(9 - d * d), 0.05) << c << "," << r;
            }
        }
    }
}

TEST(HeightGridTool, SlotDrillLowersItsWholeDiskAndHeightsNeverRise)
{
    CHeightGrid grid = Stock();
    GkCurvePtr slot = SlotDrill(6);
    grid.SetTool(slot.get(), 6, true);
    grid.CutWithTool(50, 25, 15);
    int inside = 0;
    for (int r = 0; r < grid.GetRows(); ++r) {
        for (int c = 0; c < grid.GetCols(); ++c) {
            const double d = std::hypot(grid.ToWorldX(c) - 50, grid.ToWorldY(r) - 25);
            if (d < 2.9) {
                ASSERT_EQ(grid.CellAt(c, r), 15.0f);
                ++inside;
            } else if (d > 3.1) {
                ASSERT_EQ(grid.CellAt(c, r), 20.0f);
            }
        }
    }
    EXPECT_NEAR(inside, M_PI * 2.9 * 2.9 * 4, 12);
    const std::string before = [&] {
        CMemFile out;
        grid.Write(&out);
        return std::string(out.View());
    }();
    grid.CutWithTool(50, 25, 18); // higher: nothing rises
    CMemFile out;
    grid.Write(&out);
    EXPECT_EQ(std::string(out.View()), before);
}

TEST(HeightGridTool, CutsAtTheEdgeStayInTheGrid)
{
    CHeightGrid grid = Stock();
    GkCurvePtr slot = SlotDrill(6);
    grid.SetTool(slot.get(), 6, true);
    grid.CutWithTool(-3.2, 25, 10); // more than the radius outside
    grid.CutWithTool(50, 53.5, 10);
    EXPECT_EQ(CountBelow(grid, 20.0), 0);
    grid.CutWithTool(0, 0, 10); // the corner: a quarter of the disk
    const int quarter = CountBelow(grid, 20.0);
    EXPECT_NEAR(quarter, M_PI * 9 * 4 / 4, 12);
    // A tool narrower than a fifth of a cell still cuts its centre cell.
    CHeightGrid coarse;
    ASSERT_TRUE(coarse.Setup(CDoubleRect(0, 50, 100, 0), 20.0, 0.1));
    GkCurvePtr fine = SlotDrill(0.5);
    coarse.SetTool(fine.get(), 0.5, true);
    coarse.CutWithTool(50, 25, 12);
    EXPECT_EQ(CountBelow(coarse, 20.0), 1);
}

namespace {

class SimulatorRecorder : public ISimulatorService
{
public:
    SimulatorRecorder() : m_previous(SetSimulatorService(this)) {}
    ~SimulatorRecorder() override { SetSimulatorService(m_previous); }
    int Run3DViewer(CMioMemFile& job, const std::string& k, const std::string& p) override
    {
        const std::vector<char> written = job.FreeBuffer();
        bytes.assign(written.begin(), written.end());
        key = k;
        program = p;
        ++calls;
        return 1;
    }
    std::string bytes, key, program;
    int calls = 0;

private:
    ISimulatorService* m_previous;
};

} // namespace

TEST(HeightGridTool, JobsGoToTheThreeAxisSimulator)
{
    CSimJob job;
    job.m_fStockThickness = 20;
    job.m_positions.AddXYZFlag(0, 0, 25, 1);
    job.m_positions.AddXYZFlag(10, 0, 19, 0);
    job.m_stepMarks = {0, 1, 1};
    job.m_grid = Stock();
    SimulatorRecorder simulator;
    EXPECT_EQ(job.SendToSimulator(), 1);
    EXPECT_EQ(simulator.calls, 1);
    EXPECT_EQ(simulator.key, "ClipboardMarlekSim");
    EXPECT_EQ(simulator.program, "Pevra");
    CMemFile written;
    job.Write(&written);
    EXPECT_EQ(simulator.bytes, std::string(written.View()));
}

// The cells hold 16-bit steps: the fixture's cuts stay within half a step of
// what float cells gave (the job file they wrote), and a written grid holds
// exactly the heights the cells give.
TEST(HeightGridTool, CutsStayWithinHalfAStepOfFloatCells)
{
    CHeightGrid grid;
    CutFixture(grid);
    const size_t cells = size_t(grid.GetCols()) * size_t(grid.GetRows());
    ASSERT_EQ(cells, 120u * 80u);
    const std::string golden = ReadAll(TF_SOURCE_DIR "/tests/data/simulators/cuts_float_cells.pvx");
    ASSERT_GT(golden.size(), cells * 4);
    std::vector<float> before(cells), written(cells);
    std::memcpy(before.data(), golden.data() + golden.size() - cells * 4, cells * 4);
    CMemFile out;
    grid.Write(&out);
    ASSERT_EQ(out.GetLength(), 9 + 8 + 8 + 32 + cells * 4);
    std::memcpy(written.data(), out.View().data() + 57, cells * 4);

    const double step = grid.GetHeightStep();
    EXPECT_EQ(step, std::ldexp(1.0, -11)); // 32767 steps reach the top of 10
    int cut = 0, below = 0;
    for (int r = 0; r < grid.GetRows(); ++r) {
        for (int c = 0; c < grid.GetCols(); ++c) {
            const size_t i = size_t(c) + size_t(r) * size_t(grid.GetCols());
            ASSERT_NEAR(grid.CellAt(c, r), before[i], step / 2) << c << "," << r;
            ASSERT_EQ(written[i], grid.CellAt(c, r)) << c << "," << r;
            cut += before[i] < 10;
            below += before[i] < 0;
        }
    }
    EXPECT_GT(cut, 5000);
    EXPECT_GT(below, 500);

    // Read back, the file's heights come within half a step too.
    CSimJob job;
    ASSERT_TRUE(job.LoadFromFile(TF_SOURCE_DIR "/tests/data/simulators/cuts_float_cells.pvx"));
    EXPECT_EQ(job.m_grid.GetHeightStep(), step);
    for (size_t i = 0; i < cells; ++i)
        ASSERT_NEAR(job.m_grid.CellAt(int(i % 120), int(i / 120)), before[i], step / 2) << i;
}

// Cuts far below the bottom stop at the deepest step instead of wrapping
// round to a height above the stock; a cut at no height changes nothing.
TEST(HeightGridTool, CellsStopAtTheirDeepestStep)
{
    CHeightGrid grid = Stock();
    GkCurvePtr slot = SlotDrill(6);
    grid.SetTool(slot.get(), 6, true);
    const double deepest = -32768 * grid.GetHeightStep();
    EXPECT_LE(deepest, -20.0);
    grid.CutWithTool(50, 25, std::nan(""));
    EXPECT_EQ(CountBelow(grid, 20.0), 0);
    grid.CutWithTool(50, 25, -1e6);
    float h;
    ASSERT_TRUE(grid.GetCell(100, 50, &h));
    EXPECT_EQ(h, float(deepest));
    grid.SetCell(0, 0, 1e9f);
    EXPECT_EQ(grid.CellAt(0, 0), float(32767 * grid.GetHeightStep()));
}
