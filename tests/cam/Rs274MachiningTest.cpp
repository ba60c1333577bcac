#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "cam/moves/MoveContext.h"
#include "cam/post/PostProcessor.h"
#include "common/Rs274Peer.h"
#include "common/ToolLookup.h"
#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/CamTestSupport.h"
#include "drawing/cam/ElementAttachment.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

// The machining code of a test part, written through every shipped
// post-processor, run through LinuxCNC's standalone interpreter: its
// canonical moves must reproduce the move list.
namespace {

const std::string kPosts = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor";
const std::string kTools = std::string(TF_PROGRAM_BIN) + "/InstToolsDB/Default.too";

// One motion: a rapid, a straight feed or an arc to a point.
struct Motion {
    enum Kind { rapid, feed, arc } kind;
    double x, y, z;
    double cx = 0, cy = 0, radius = 0;
    int rotation = 0; // -1 clockwise, 1 counter-clockwise
};

void Append(std::vector<Motion>& out, Motion m, double& x, double& y, double& z)
{
    const bool still = std::fabs(m.x - x) < 1e-6 && std::fabs(m.y - y) < 1e-6 && std::fabs(m.z - z) < 1e-6;
    if (!still)
        out.push_back(m);
    x = m.x;
    y = m.y;
    z = m.z;
}

// The motions the moves stand for, as the writer spells them.
std::vector<Motion> Expected(CDDKCurves& moves, double& x, double& y, double& z)
{
    std::vector<Motion> out;
    for (CElement* move : moves) {
        double z0, z1;
        uint8_t rapid, home;
        if (!move->GetAttachmentZ(&z0, &z1, &rapid, &home))
            continue;
        if (move->GetKind() == ELEM_POINT) {
            double px = x, py = y;
            MoveEndPoint(*move, 0, &px, &py);
            Append(out, {rapid ? Motion::rapid : Motion::feed, px, py, z1}, x, y, z);
        } else if (move->GetKind() == ELEM_LINE && rapid) {
            double ex, ey;
            move->GetEndPoint(1, &ex, &ey);
            Append(out, {Motion::rapid, ex, ey, z1}, x, y, z);
        } else {
            CSegmentList segments;
            move->GetSegments(segments, false);
            for (const auto& s : segments) {
                if (s->isArc && std::fabs(s->radius * s->sweep) >= 0.01)
                    Append(out,
                           {Motion::arc, s->endX, s->endY, z0, s->centreX, s->centreY, s->radius,
                            s->sweep < 0 ? -1 : 1},
                           x, y, z);
                else
                    Append(out, {Motion::feed, s->endX, s->endY, z0}, x, y, z);
            }
        }
    }
    return out;
}

struct Interpretation {
    int exitCode = -1;
    std::string errors;
    std::vector<Motion> motions;
    std::vector<double> feedRates;
};

Interpretation Interpret(const std::string& program, const TempDir& dir, double toMm)
{
    const std::string tools = dir.file("tool.tbl"), vars = dir.file("empty.var"), out = dir.file("canon.txt");
    std::string table;
    for (int t = 1; t <= 30; ++t)
        table += "T" + std::to_string(t) + " P" + std::to_string(t) + " D3.0\n";
    WriteAll(tools, table);
    WriteAll(vars, "");
    QProcess rs274;
    StartRs274(rs274, {"-t", QString::fromStdString(tools), "-v", QString::fromStdString(vars), "-g",
                       QString::fromStdString(program), QString::fromStdString(out)});
    Interpretation result;
    if (!rs274.waitForFinished(120000))
        return result;
    result.exitCode = rs274.exitCode();
    result.errors = rs274.readAllStandardError().trimmed().toStdString();

    const std::regex call(R"((STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SET_FEED_RATE)\(([^)]*)\))");
    std::istringstream lines(ReadAll(out));
    std::string line;
    double x = 0, y = 0, z = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, call))
            continue;
        double v[9] = {};
        std::sscanf(m[2].str().c_str(), "%lf, %lf, %lf, %lf, %lf, %lf, %lf", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6]);
        if (m[1] == "SET_FEED_RATE") {
            result.feedRates.push_back(v[0]);
        } else if (m[1] == "ARC_FEED") {
            Motion a{Motion::arc, v[0] * toMm, v[1] * toMm, v[5] * toMm,
                     v[2] * toMm, v[3] * toMm, 0,           int(v[4])};
            a.radius = std::hypot(a.cx - x, a.cy - y);
            Append(result.motions, a, x, y, z);
        } else {
            Append(result.motions,
                   {m[1] == "STRAIGHT_FEED" ? Motion::feed : Motion::rapid, v[0] * toMm, v[1] * toMm,
                    v[2] * toMm},
                   x, y, z);
        }
    }
    return result;
}

std::string Show(const Motion& m)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s (%.4f, %.4f, %.4f) c (%.4f, %.4f) %d",
                  m.kind == Motion::rapid  ? "rapid"
                  : m.kind == Motion::feed ? "feed"
                                           : "arc",
                  m.x, m.y, m.z, m.cx, m.cy, m.rotation);
    return text;
}

bool Near(const Motion& a, const Motion& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= 0.01 && std::fabs(a.z - b.z) <= 0.01;
}

class Rs274Machining : public PostTest
{
protected:
    void SetUp() override
    {
        TF_REQUIRE_RS274();
        CElement* part = list.AddNew();
        ASSERT_TRUE(MakeTestPart(*part));
        part->GetAttachment(true);
        CElement* groove = list.AddNew();
        groove->MakePolyline(-10, -20);
        groove->AddVertex(40, -20);
        groove->AppendArcCenter(40, -10, 10, -M_PI / 2, M_PI, 1, false);
        groove->AddVertex(0, 0 - 0.0);
        groove->GetAttachment(true);
        CElement* hole = list.AddNew();
        hole->MakePolyline(140, 20);
        hole->AppendArcCenter(135, 20, 5, 0, 2 * M_PI, 1, false);
        hole->GetAttachment(true);
        const uint32_t partId = uint32_t(part->GetId());

        // Tools of the shipped database.
        CToolList database;
        ASSERT_TRUE(database.LoadFromFile(kTools)) << kTools;
        auto tool = [&](const char* description) {
            const CTool* found = FindTool(database, description);
            EXPECT_TRUE(found) << description;
            used.push_back(found ? *found : CTool());
            return used.back();
        };
        CToolpath profile = MakeMoveToolpath(TOOLPATH_PROFILE, {partId});
        profile.m_tool = tool("Flat end mill 6 mm");
        profile.m_bPreDrill = 1;
        profile.m_bPeckDrill = 1;
        profile.m_preDrillTool = tool("Drill 3 mm");
        CToolpath clearing = MakeMoveToolpath(TOOLPATH_CLEARING, {partId});
        clearing.m_nClearStrategy = 1;
        clearing.m_dFinalDepth = 2;
        clearing.m_tool = tool("Flat end mill 4 mm");
        CToolpath along = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(groove->GetId())});
        along.m_tool = profile.m_tool;
        CToolpath drilling = MakeMoveToolpath(TOOLPATH_DRILLING, {uint32_t(hole->GetId())});
        drilling.m_bDrillPeck = 1;
        drilling.m_tool = tool("Drill 5 mm");
        int id = 1;
        for (CToolpath* path : {&profile, &clearing, &along, &drilling}) {
            path->m_nId = id++;
            path->ComputeStage1(&list, true);
            toolpaths.push_back(*path);
        }
        ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(40, -3, 1), 5, 2));
        ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(-23, 30, 1), 5, 2));
        for (CToolpath& path : toolpaths) {
            path.ComputeStage2(&list, true);
            path.ComputeStage3(&list, true);
        }
        ASSERT_TRUE(part->HasAttachmentItems2(1));
    }

    // The whole output run through one post-processor file.
    void WriteCode(const std::string& con, const std::string& path)
    {
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(con));
        ASSERT_TRUE(post.Open(path));
        post.SetExtentVariables(-30, 90, 160, -30, 0, kStockTop);
        int ordinal = 0;
        for (CToolpath& toolpath : toolpaths)
            toolpath.WriteMachiningCode(&list, &post, kStockTop, 0, ordinal++, true, true);
        post.WriteEnd();
        ASSERT_TRUE(post.Close());
    }

    // The moves as the output run makes them: one list per emission.
    std::vector<Motion> ExpectedMotions()
    {
        std::vector<Motion> all;
        double x = 0, y = 0, z = 0;
        int ordinal = 0;
        for (CToolpath& toolpath : toolpaths) {
            for (bool pre : {true, false}) {
                if (pre && !toolpath.m_bPreDrill)
                    continue;
                CDDKCurves moves;
                toolpath.GenerateMoves(&list, &moves, kStockTop, 0, ordinal, pre, !pre);
                const std::vector<Motion> part = Expected(moves, x, y, z);
                all.insert(all.end(), part.begin(), part.end());
            }
            ++ordinal;
        }
        return all;
    }

    static constexpr double kStockTop = 20;
    CDDKCurves list;
    std::vector<CToolpath> toolpaths;
    std::vector<CTool> used;
};

TEST_F(Rs274Machining, EveryShippedPostProcessor)
{
    const std::vector<Motion> expected = ExpectedMotions();
    ASSERT_GT(expected.size(), 200u);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPosts)) {
        if (entry.path().extension() != ".con")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++checked;
        CPostProcessor probe(0);
        ASSERT_TRUE(probe.Load(entry.path().string()));
        const bool inch = probe.m_nUnits == 1;
        const bool arcs = !probe.m_strCwArcMove.empty() && !probe.m_strCcwArcMove.empty();
        const std::string program = dir.file("part.nc");
        WriteCode(entry.path().string(), program);
        const Interpretation run = Interpret(program, dir, inch ? 25.4 : 1.0);
        if (const char* keep = std::getenv("TF_KEEP_NC"))
            std::filesystem::copy_file(program,
                                       std::string(keep) + "/" + entry.path().stem().string() + ".nc",
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errors, "executing");

        // Feed rates per minute in the file's units, from the tools' mm/s.
        const double k = inch ? 60 / 25.4 : 60;
        std::set<long> rates;
        for (const CTool& t : used)
            for (double mmPerSecond : {t.m_dFeedRate, t.m_dPlungeRate})
                rates.insert(std::lround(k * mmPerSecond * 10));
        for (double f : run.feedRates) {
            if (f != 0) {
                const bool known =
                    rates.count(std::lround(f * 10)) || rates.count(std::lround(std::round(f) * 10));
                EXPECT_TRUE(known) << f;
            }
        }

        // Walk both: arcs of a lines-only file become feeds on the circle.
        size_t i = 0;
        for (const Motion& got : run.motions) {
            ASSERT_LT(i, expected.size()) << Show(got);
            const Motion& want = expected[i];
            if (want.kind == Motion::arc && !arcs) {
                ASSERT_EQ(got.kind, Motion::feed) << Show(got) << " for " << Show(want);
                EXPECT_NEAR(std::hypot(got.x - want.cx, got.y - want.cy), want.radius, 0.01) << Show(got);
                EXPECT_NEAR(got.z, want.z, 0.01);
                if (Near(got, want))
                    ++i;
                continue;
            }
            ASSERT_EQ(got.kind, want.kind) << i << ": " << Show(got) << " for " << Show(want);
            ASSERT_TRUE(Near(got, want)) << i << ": " << Show(got) << " for " << Show(want);
            if (want.kind == Motion::arc) {
                EXPECT_NEAR(got.cx, want.cx, 0.01) << Show(got);
                EXPECT_NEAR(got.cy, want.cy, 0.01) << Show(got);
                EXPECT_EQ(got.rotation, want.rotation) << Show(got);
            }
            ++i;
        }
        EXPECT_EQ(i, expected.size());
    }
    EXPECT_EQ(checked, 3);
}

} // namespace
