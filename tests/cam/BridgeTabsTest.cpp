#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"
#include "drawing/CamTestSupport.h"
#include "drawing/cam/ElementAttachment.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

// Tabs left by bridges, judged on the program rs274 reads back. Along the
// tool-centre path the lowest level the cutter reaches is the bridge top over
// every tab (the bridge's length plus the tool's radius either side) and the
// final level everywhere else; every pass above the bridge top runs the
// whole path; no cut leaves the path. The program pre-drills: its plunge
// too must keep off the tabs.
namespace {

constexpr double kStockTop = 20, kFinalLevel = 14, kBridgeTop = 17;
constexpr double kBridgeLength = 5, kToolRadius = 3;
constexpr double kBucket = 0.05;

enum class Shape { square, openSquare, testPart };

struct TabCase {
    const char* name;
    Shape shape;
    // Where the user puts the bridges; NAN x is the path's start.
    std::vector<std::pair<double, double>> bridges;
    // Pre-drilling plunges to the final level.
    int drills = 1;
};

class BridgeTabs : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    // A 100 x 100 square or the test part's outline (lines, arcs bulging
    // either way, a spline's polyline) profiled with a 6 mm slot drill,
    // passes at 18, 16 and 14, bridges 5 long and 3 high; the open square
    // runs the tool along an open stretch of the square's path instead.
    void Machine(const TabCase& c)
    {
        list.RemoveAll();
        CElement outline;
        if (c.shape == Shape::testPart) {
            MakePartOutline(outline);
        } else {
            outline.MakePolyline(0, 0);
            for (auto [x, y] : {std::pair{100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}, {0.0, 0.0}})
                outline.AddVertex(x, y);
        }
        region = list.AddNew();
        ASSERT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
        region->GetAttachment(true);
        toolpath = MakeMoveToolpath(TOOLPATH_PROFILE, {uint32_t(region->GetId())});
        toolpath.m_bPreDrill = 1;
        toolpath.m_preDrillTool = toolpath.m_tool;
        toolpath.m_preDrillTool.m_dDiameter = 4;
        toolpath.m_preDrillTool.m_nNumber = 2;
        toolpath.ComputeStage1(&list, true);
        CElementAttachment& attachment = *region->GetAttachment();
        CDDKCurves& pieces = *attachment.GetItems(1, true);
        ASSERT_EQ(pieces.GetCount(), 1);
        if (c.shape == Shape::openSquare) {
            pieces.RemoveAll();
            CElement* open = pieces.AddNew();
            open->MakePolyline(0, -3);
            open->AddVertex(100, -3);
            open->AppendArcCenter(100, 0, 3, -M_PI / 2, M_PI / 2, 1, false);
            open->AddVertex(103, 100);
            open->SetLayer(int16_t(-toolpath.m_nId));
            open->SetColor(0);
        }
        path = pieces.GetAt(0);
        CPointListPoint start;
        ASSERT_TRUE(path->GetEndPointXY(0, &start));
        for (auto [x, y] : c.bridges) {
            const CPointListPoint at = std::isnan(x) ? start : CPointListPoint(x, y, 1);
            if (c.shape == Shape::openSquare)
                attachment.bridges.AddNew(at, kBridgeLength, kBridgeTop - kFinalLevel, region->GetId());
            else
                ASSERT_TRUE(region->AddBridgeAt(at, kBridgeLength, kBridgeTop - kFinalLevel));
        }
        toolpath.ComputeStage2(&list, true);
        toolpath.ComputeStage3(&list, true);

        const std::string program = dir.file("tabs.nc");
        ASSERT_TRUE(WriteProgram(kArcMmPost, program, toolpath, list, kStockTop, 0));
        const Rs274Output run = RunRs274(program, dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        motions = ReadCanonCalls(run.canon, 1.0).motions;
    }

    // Length along the path to the foot of p, and the distance to it.
    std::pair<double, double> Along(double x, double y) const
    {
        GkCurve* curve = path->GetCurve(1);
        GkPoint q{x, y}, foot;
        GkCurveParam param{};
        gk_curve_project_point(curve, &q, &param, &foot);
        return {gk_curve_length_between(curve, nullptr, &param), std::hypot(foot.x - x, foot.y - y)};
    }

    CDDKCurves list;
    CElement* region = nullptr;
    CElement* path = nullptr;
    CToolpath toolpath;
    std::vector<Motion> motions;
};

// The cuts below the stock top laid along the path: per bucket of kBucket
// the lowest level reached, per level the buckets cut at it.
struct CutMap {
    std::vector<double> lowest;
    std::map<long, std::vector<bool>> levels; // by Z in microns
    int offPath = 0;
    std::string firstOffPath;
};

TEST_F(BridgeTabs, FlatToppedTabsAtTheBridgeHeight)
{
    const Shape square = Shape::square, open = Shape::openSquare, part = Shape::testPart;
    // Bridges 8 apart along the sides and under 9.3 apart round the corners,
    // wherever the path starts: no gap between them is left to cut.
    std::vector<std::pair<double, double>> allRound;
    for (int k = 0; k <= 12; ++k) {
        const double u = 2 + 8 * k;
        for (auto p : {std::pair{u, -3.0}, {103.0, u}, {100 - u, 103.0}, {-3.0, 100 - u}})
            allRound.push_back(p);
    }
    const TabCase cases[] = {
        {"closed, one bridge", square, {{50, -3}}},
        {"closed, two bridges", square, {{50, -3}, {50, 103}}},
        {"closed, three bridges", square, {{50, -3}, {103, 50}, {50, 103}}},
        {"closed, one bridge on the start", square, {{NAN, 0}}},
        {"closed, two bridges, one on the start", square, {{NAN, 0}, {50, 103}}},
        // The gap after the bridge that ends the path lies wholly past its start.
        {"closed, two bridges, one ending the path", square, {{-3, 0.5}, {50, 103}}},
        {"closed, bridges all round", square, allRound, 0},
        {"open, one bridge", open, {{50, -3}}},
        {"open, two bridges", open, {{30, -3}, {103, 50}}},
        {"open, three bridges", open, {{20, -3}, {70, -3}, {103, 60}}},
        {"open, one bridge on the start", open, {{NAN, 0}}},
        {"test part, one bridge", part, {{40, -3}}},
        {"test part, three bridges", part, {{40, -3}, {-23, 30}, {NAN, 0}}},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        Machine(c);
        if (HasFatalFailure())
            return;
        const bool closed = c.shape != Shape::openSquare;
        const double length = path->GetLength();
        const int buckets = int(std::floor(length / kBucket)) + (closed ? 0 : 1);
        auto bucketOf = [&](double u) {
            const int k = int(std::lround(u / kBucket));
            return closed ? (k % buckets + buckets) % buckets : std::clamp(k, 0, buckets - 1);
        };

        CutMap cuts;
        cuts.lowest.assign(size_t(buckets), INFINITY);
        MotionPoint at{0, 0, 0};
        int drills = 0;
        for (const Motion& m : motions) {
            const MotionPoint from = at;
            at = {m.x, m.y, m.z};
            if (m.kind == Motion::rapid || std::min(from.z, m.z) > kStockTop - 1e-6)
                continue;
            // The pre-drilling plunge: from its clearance above the stock straight to the final level.
            if (from.z > kStockTop + 1e-6 && std::fabs(m.z - kFinalLevel) < 1e-6)
                ++drills;
            std::vector<bool>* row = nullptr;
            if (std::fabs(m.z - from.z) < 1e-6) {
                auto& r = cuts.levels[std::lround(m.z * 1000)];
                r.resize(size_t(buckets));
                row = &r;
            }
            for (const MotionPoint& p : PointsAlong(from, m, 0.01)) {
                const auto [u, off] = Along(p.x, p.y);
                if (off > 0.01) {
                    if (cuts.offPath++ == 0)
                        cuts.firstOffPath = ShowMotion(m);
                    continue;
                }
                const size_t k = size_t(bucketOf(u));
                cuts.lowest[k] = std::min(cuts.lowest[k], p.z);
                if (row)
                    (*row)[k] = true;
            }
        }
        EXPECT_EQ(cuts.offPath, 0) << "first off the path: " << cuts.firstOffPath;
        EXPECT_EQ(drills, c.drills);

        // Each tab: its bridge's place on the path, the length and the
        // tool's radius either side.
        std::vector<double> centres;
        for (const auto& bridge : region->GetAttachment()->bridges) {
            ASSERT_TRUE(bridge->m_bSnapped);
            centres.push_back(Along(bridge->m_snapPos.x, bridge->m_snapPos.y).first);
        }
        ASSERT_EQ(centres.size(), c.bridges.size());
        auto tabDistance = [&](double u) {
            double best = INFINITY;
            for (double centre : centres) {
                double d = std::fabs(u - centre);
                if (closed)
                    d = std::min(d, length - d);
                best = std::min(best, d);
            }
            return best;
        };
        const double half = kBridgeLength / 2 + kToolRadius;
        int wrong = 0;
        std::string firstWrong;
        for (int k = 0; k < buckets; ++k) {
            const double u = k * kBucket, d = tabDistance(u), low = cuts.lowest[size_t(k)];
            double want = NAN;
            if (d < half - 0.02)
                want = kBridgeTop;
            else if (d > half + 0.02)
                want = kFinalLevel;
            if (!std::isnan(want) && !(std::fabs(low - want) <= 0.01) && wrong++ == 0)
                firstWrong = "at " + std::to_string(u) + " lowest " + std::to_string(low) + " wanted " +
                             std::to_string(want);
        }
        EXPECT_EQ(wrong, 0) << firstWrong;

        // The passes above the bridge top run the whole path.
        for (const auto& [microns, row] : cuts.levels) {
            if (microns <= std::lround(kBridgeTop * 1000))
                continue;
            EXPECT_EQ(std::count(row.begin(), row.end(), false), 0) << "at Z " << microns / 1000.0;
        }
        EXPECT_TRUE(cuts.levels.count(18000));
    }
}

} // namespace
