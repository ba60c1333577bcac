/*
 * Exports moulds of a sample fuselage and checks the same result twice: the STL file on disc
 * through admesh, and the mesh handed back in memory through its signed volume. The fixture builds
 * and recomputes the project before each test, so a test can export at once. One test walks the
 * kinds of mould over two resolutions, one finds the block height at which an export is refused,
 * and the last builds on copied former lists without writing a file.
 */
#include "MeshFixtures.h"
#include "SampleFuselage.h"

#include "common/TempDir.h"
#include "fuselage/former/Ordinata.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class Mould : public testing::Test
{
protected:
    void SetUp() override
    {
        BuildSampleFuselage(project, 0);
        // A fatal failure here keeps the test body from running, so no test exports from formers
        // that were not recomputed.
        ASSERT_TRUE(RecomputeSample(project).AllTrue());
    }
    CProgetto project{""};
    TempDir dir;
};

} // namespace

TEST_F(Mould, EveryClosedMouldIsOneClosedOutwardPartForAdmesh)
{
    struct Resolution {
        int around, along;
        int samples; // per rounding
    };
    const Resolution limits[] = {{100, 10, 40}, {500, 200, 200}};
    struct Kind {
        const char* name;
        int half, type;
    };
    const Kind kinds[] = {
        {"full", 0, 0},
        {"closed half shell", 1, CMouldSettings::kClosedShell},
        {"half over a block", 1, CMouldSettings::kOverBlock},
        {"half into a block", 1, CMouldSettings::kIntoBlock},
    };
    for (const Resolution& r : limits) {
        for (const Kind& k : kinds) {
            for (int side : {0, 1}) {
                // A full mould has no side to choose, so it runs once, under side 1. That makes 1
                // + 3 * 2 = 7 exports for each resolution.
                if (!k.half && side == 0)
                    continue;
                SCOPED_TRACE(std::string(k.name) + " around " + std::to_string(r.around) + " side " +
                             std::to_string(side));
                CMouldSettings settings;
                settings.half = k.half;
                settings.halfType = k.type;
                settings.rightSide = side;
                settings.around = r.around;
                settings.along = r.along;
                settings.blockLengthMM = 1100;
                settings.blockWidthMM = 220;
                settings.blockHeightMM = 100; // deeper than the half
                CStlFile file;
                const std::string path = dir.file("mould.stl");
                // Must be fatal: the lines below index file.meshes[0] and read the written file.
                ASSERT_EQ(project.ExportMould(path, settings, &file), 1);
                EXPECT_EQ(file.meshes[0]->name, k.half ? "Half Mold" : "Mold");
                AdmeshReport report = RunAdmesh(path);
                EXPECT_TRUE(report.ran);
                EXPECT_EQ(report.parts, 1) << report.output;
                EXPECT_EQ(report.disconnectedFacets, 0) << report.output;
                // No edge fixed, no facet reversed and no backwards edge means that admesh
                // accepted the facets as written. The positive volumes then tell outward from
                // inward, which a consistently inverted mesh would fail.
                EXPECT_EQ(report.edgesFixed, 0);
                EXPECT_EQ(report.facetsReversed, 0);
                EXPECT_EQ(report.backwardsEdges, 0);
                EXPECT_GT(report.volume, 0);
                EXPECT_GT(MeshVolume(*file.meshes[0]), 0);
            }
        }
    }
}

// A block no deeper than the half cut into it would leave the cavity open
// through its bottom and the mould inside out: refused, the old file kept.
TEST_F(Mould, AHalfIntoATooThinBlockIsRefusedWithoutWriting)
{
    CMouldSettings settings;
    settings.half = 1;
    settings.halfType = CMouldSettings::kIntoBlock;
    settings.blockLengthMM = 1100;
    settings.blockWidthMM = 220;
    // Read once, before a block height is chosen, and used as the threshold for each height below.
    const double depth = project.HalfMouldDepth(settings);
    ASSERT_GT(depth, settings.extrusionMM);
    const std::string path = dir.file("mould.stl");
    // Known contents make any write by a refused export visible.
    WriteAll(path, "old");
    // The last height equals the depth: the limit itself is refused, so a block must be strictly
    // deeper than the half.
    for (double height : {20.0, depth - 0.5, depth}) {
        SCOPED_TRACE(height);
        settings.blockHeightMM = height;
        EXPECT_TRUE(project.IsMouldBlockTooThin(settings));
        EXPECT_EQ(project.ExportMould(path, settings), CProgetto::kMouldBlockTooThin);
        EXPECT_EQ(ReadAll(path), "old");
    }
    // Just deeper than the half: one closed outward solid.
    settings.blockHeightMM = depth + 0.5;
    EXPECT_FALSE(project.IsMouldBlockTooThin(settings));
    ASSERT_EQ(project.ExportMould(path, settings), 1);
    const AdmeshReport report = RunAdmesh(path);
    EXPECT_TRUE(report.ran);
    EXPECT_EQ(report.parts, 1) << report.output;
    EXPECT_EQ(report.facetsReversed, 0) << report.output;
    EXPECT_EQ(report.backwardsEdges, 0) << report.output;
    EXPECT_GT(report.volume, 0) << report.output;
    // The other kinds take no block depth.
    settings.halfType = CMouldSettings::kOverBlock;
    settings.blockHeightMM = 1;
    EXPECT_FALSE(project.IsMouldBlockTooThin(settings));
}

TEST_F(Mould, EachRoundingTakesFourTenthsOfTheAroundCount)
{
    // 100 * 4 / 10 = 40 and 500 * 4 / 10 = 200 samples for a rounding.
    for (auto [around, samples] : {std::pair{100, 40}, std::pair{500, 200}}) {
        COrdinataList formers;
        // BuildMould leaves its samples on the formers it is given, so each count starts from a
        // new copy of the work list.
        formers.CopyFrom(project.m_OrdinateWork);
        CStlMesh mesh;
        ASSERT_TRUE(formers.BuildMould(mesh, around));
        for (const auto& f : formers) {
            EXPECT_EQ(int(f->Computed().m_MouldSamplesFront.size()), samples);
            // The upper rounding ends on the centre line at the top.
            EXPECT_EQ(f->Computed().m_MouldSamplesFront.back()->x, 0.0);
            EXPECT_NEAR(f->m_MouldTopEnd.y, f->m_YUpperMM, 0.01);
        }
    }
    COrdinataList one;
    one.CopyFrom(project.m_OrdinateWork);
    // One former alone spans no length to build a mould along.
    while (one.GetCount() > 1)
        one.pop_back();
    CStlMesh mesh;
    EXPECT_FALSE(one.BuildMould(mesh, 100));
    // The name is set even when the build fails, so it is no sign of a usable mesh.
    EXPECT_EQ(mesh.name, "Mold");
}
