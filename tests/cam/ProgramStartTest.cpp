#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "cam/post/PostProcessor.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

// Where the machine stands when a program starts is not known, and the home
// position may lie in the stock: a program rises to its safe level, Z alone,
// before it moves in X or Y, and no rapid goes below the stock top. Judged on
// rs274's canonical moves, which start at (0, 0, 0).
namespace {

const std::string kPost = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con";

struct Traverse {
    double x, y, z;
};

// The rapid moves rs274 made, and where the program ended.
struct ProgramRun {
    std::vector<Traverse> rapids;
    bool firstIsRapid = false;
    Traverse end{0, 0, 0};
};

ProgramRun ReadRun(const std::string& canon)
{
    ProgramRun run;
    const std::regex call(R"((STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\))");
    std::istringstream lines(canon);
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, call))
            continue;
        double v[6] = {};
        std::sscanf(m[2].str().c_str(), "%lf, %lf, %lf, %lf, %lf, %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5]);
        const bool rapid = m[1] == "STRAIGHT_TRAVERSE";
        if (first)
            run.firstIsRapid = rapid;
        first = false;
        run.end = m[1] == "ARC_FEED" ? Traverse{v[0], v[1], v[5]} : Traverse{v[0], v[1], v[2]};
        if (rapid)
            run.rapids.push_back(run.end);
    }
    return run;
}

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

        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(kPost));
        const std::string program = dir.file("start.nc");
        ASSERT_TRUE(post.Open(program));
        post.SetExtentVariables(0, 40, 60, 0, -c.zRef, 20 - c.zRef);
        path.WriteMachiningCode(&list, &post, 20, c.zRef, 0, true, true);
        post.WriteEnd();
        ASSERT_TRUE(post.Close());
        const Rs274Output output = RunRs274(program, dir.path().string());
        ASSERT_EQ(output.exitCode, 0) << output.errors;
        const ProgramRun run = ReadRun(output.canon);

        ASSERT_FALSE(run.rapids.empty());
        EXPECT_TRUE(run.firstIsRapid);
        const Traverse& rise = run.rapids.front();
        EXPECT_EQ(rise.x, 0);
        EXPECT_EQ(rise.y, 0);
        EXPECT_NEAR(rise.z, c.rise, 1e-3);
        for (const Traverse& t : run.rapids)
            EXPECT_GE(t.z, 20 - c.zRef - 1e-6) << "rapid to (" << t.x << ", " << t.y << ", " << t.z << ")";
        EXPECT_NEAR(run.end.x, c.homeX, 1e-3);
        EXPECT_NEAR(run.end.y, c.homeY, 1e-3);
        EXPECT_NEAR(run.end.z, c.rest, 1e-3);
    }
}

} // namespace
