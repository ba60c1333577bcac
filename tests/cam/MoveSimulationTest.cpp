#include "MoveTestSupport.h"
#include "common/SimJob.h"
#include "core/Point3D.h"

#include <gtest/gtest.h>

namespace {

// A rectangle machined along its outline down to 14 in three passes on a
// stock 20 high: the job gets the tool positions from home and back, and
// the grid is cut along the outline to the final depth, nowhere else.
TEST(MoveSimulation, PositionsFromHomeAndTheStockCutAtTheFinalDepth)
{
    CDDKCurves list;
    CElement* rect = AddMachinedPolyline(list, {{10, 10}, {50, 10}, {50, 30}, {10, 30}}, true);
    CToolpath path = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(rect->GetId())});
    path.ComputeStage1(&list, true);
    CSimJob job;
    ASSERT_TRUE(job.m_grid.Setup(CDoubleRect(0, 40, 60, 0), 20, 2));
    ASSERT_TRUE(path.AppendSimulationMoves(&list, &job, 20, 0, true, true));
    ASSERT_GT(job.m_positions.size(), 10u);
    const CPoint3D& first = *job.m_positions[0];
    EXPECT_NEAR(first.x, -5, 1e-9);
    EXPECT_NEAR(first.y, -5, 1e-9);
    EXPECT_NEAR(first.z, 30, 1e-9);
    double lowest = 1e9;
    for (const auto& p : job.m_positions)
        lowest = std::min(lowest, p->z);
    EXPECT_NEAR(lowest, 14, 1e-9);

    const auto height = [&](double x, double y) {
        double h = 0;
        int col = 0, row = 0;
        for (int c = 0; c < job.m_grid.GetCols(); ++c)
            if (std::abs(job.m_grid.ToWorldX(c) - x) < std::abs(job.m_grid.ToWorldX(col) - x))
                col = c;
        for (int r = 0; r < job.m_grid.GetRows(); ++r)
            if (std::abs(job.m_grid.ToWorldY(r) - y) < std::abs(job.m_grid.ToWorldY(row) - y))
                row = r;
        EXPECT_TRUE(job.m_grid.GetCell(col, row, &h));
        return h;
    };
    EXPECT_NEAR(height(30, 10), 14, 0.01); // on the outline
    EXPECT_NEAR(height(30, 20), 20, 1e-6); // inside, out of the tool's reach
    EXPECT_NEAR(height(2, 2), 20, 1e-6);   // under the rapid moves from home

    // Without grid cells the moves are only sampled.
    CSimJob bare;
    ASSERT_TRUE(path.AppendSimulationMoves(&list, &bare, 20, 0, true, true));
    EXPECT_EQ(bare.m_positions.size(), job.m_positions.size());
    EXPECT_FALSE(bare.m_grid.HasCells());
}

} // namespace
