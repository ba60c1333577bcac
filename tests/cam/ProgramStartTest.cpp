#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"

// Where the machine stands when a program starts is not known, and the home
// position may lie in the stock: a program rises to its safe level, Z alone,
// before it moves in X or Y, and no rapid goes below the stock top. Judged on
// rs274's canonical moves, which start at (0, 0, 0).
namespace {

class ProgramStart : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }
};

TEST_F(ProgramStart, RisesFirstAndRapidsStayAboveTheStock)
{
    // Stock 0..20 (or -20..0 with the origin on its top), safe Z 25 (5).
    const struct {
        const char* name;
        double zRef, homeX, homeY, homeZ, safeZ;
        double rise, rest; // machine Z
    } cases[] = {
        {"home at the stock's bottom corner", 0, 0, 0, 0, 25, 25, 25},
        {"home off the stock below the safe Z", 0, -20, -30, 22, 25, 25, 22},
        {"home above the safe Z", 0, -5, -5, 30, 25, 30, 30},
        {"origin on the top, home in the stock", 20, 10, 10, -10, 5, 5, 5},
        {"origin on the top, home on the top face", 20, 10, 10, 0, 5, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDDKCurves list;
        CElement* rect = AddMachinedPolyline(list, {{10, 10}, {50, 10}, {50, 30}, {10, 30}}, true);
        CToolpath path = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(rect->GetId())});
        path.m_dHomeX = c.homeX;
        path.m_dHomeY = c.homeY;
        path.m_dHomeZ = c.homeZ;
        path.m_dSafeZ = c.safeZ;
        path.m_bPreDrill = 1;
        path.m_preDrillTool = path.m_tool;
        path.m_preDrillTool.m_nNumber = 2;
        path.ComputeStage1(&list, true);
        path.ComputeStage3(&list, true);

        const std::string program = dir.file("start.nc");
        ASSERT_TRUE(WriteProgram(kArcMmPost, program, path, list, 20, c.zRef));
        const Rs274Output output = RunRs274(program, dir.path().string());
        ASSERT_EQ(output.exitCode, 0) << output.errors;
        const std::vector<Motion> motions = ReadCanonCalls(output.canon, 1.0).motions;

        // From rs274's start at (0, 0, 0): up, Z alone.
        ASSERT_FALSE(motions.empty());
        const Motion& rise = motions.front();
        EXPECT_EQ(rise.kind, Motion::rapid);
        EXPECT_EQ(rise.x, 0);
        EXPECT_EQ(rise.y, 0);
        EXPECT_NEAR(rise.z, c.rise, 1e-3);
        for (const Motion& m : motions) {
            if (m.kind != Motion::rapid)
                continue;
            EXPECT_GE(m.z, 20 - c.zRef - 1e-6) << ShowMotion(m);
        }
        EXPECT_NEAR(motions.back().x, c.homeX, 1e-3);
        EXPECT_NEAR(motions.back().y, c.homeY, 1e-3);
        EXPECT_NEAR(motions.back().z, c.rest, 1e-3);
    }
}

} // namespace
