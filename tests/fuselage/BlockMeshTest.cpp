#include "fuselage/blocks/BlockMesh.h"

#include "FuselageTestSupport.h"
#include "MeshClosure.h"
#include "MeshFixtures.h"
#include "SampleFuselage.h"

#include "common/TempDir.h"

#include "core/Contour3D.h"
#include "core/PointList.h"
#include "core/Triangle3D.h"
#include "preview3d/StlMesh.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One closed, outward-facing part by our count and by admesh, which must
// find nothing to mend.
void ExpectClosed(const CStlMeshList& meshes, const std::string& stl)
{
    ASSERT_EQ(meshes.size(), 1u);
    const Closure c = CheckClosed(*meshes.front());
    EXPECT_GT(c.edges, 100);
    EXPECT_EQ(c.unpaired, 0);
    EXPECT_GT(c.volume, 0);
    AdmeshReport report;
    EXPECT_TRUE(AdmeshAccepts(meshes, stl, &report)) << report.output;
    EXPECT_EQ(report.parts, 1);
    EXPECT_GT(report.volume, 0);
}

// Every block's ruled mesh, bare and with the sheeting and the spars taken off.
void ExpectClosedBlocks(CProgetto& project)
{
    const int blocks = project.m_OrdinateWork.GetCount() - 1;
    ASSERT_GT(blocks, 10);
    TempDir dir;
    for (int n = 0; n < blocks; ++n) {
        for (int spars : {0, 1}) {
            SCOPED_TRACE("block " + std::to_string(n) + (spars ? " with spars" : ""));
            CStlMeshList meshes;
            ASSERT_EQ(BuildRuledBlockMesh(project, n, *meshes.AddNew(),
                                          spars ? project.SpessoreCoperturaUniformeMM : 0.0, spars),
                      1);
            ExpectClosed(meshes, dir.file("block.stl"));
        }
    }
    CStlMesh none;
    EXPECT_EQ(BuildRuledBlockMesh(project, blocks, none, 0.0, 0), 0);
}

} // namespace

TEST(BlockMesh, EveryBlockOfEachFormerShapeIsClosedAndOutwardFacing)
{
    for (int shape : {FORMER_ROUNDED, FORMER_ELLIPTICAL}) {
        SCOPED_TRACE(shape == FORMER_ROUNDED ? "rounded formers" : "elliptical formers");
        CProgetto project("");
        BuildSampleFuselage(project, 0);
        for (const auto& former : project.m_OrdinateWork)
            former->TipoOrdinata = shape;
        ASSERT_TRUE(RecomputeSample(project).AllTrue());
        ExpectClosedBlocks(project);
    }
}

// The shipped sample mixes elliptical nose formers with rounded ones: its
// preview steps built on the plain, sheeted and spar-cut blocks are closed.
TEST(BlockMesh, TheShippedSamplesBlocksAreClosed)
{
    ShippedSampleFolder folder;
    CProgetto project(ShippedSampleFolder::kName);
    ASSERT_EQ(project.PrepareForOutput(), 1);
    ExpectClosedBlocks(project);
    ASSERT_EQ(project.Build3DUpToStep(2), 1);
    TempDir dir;
    for (int n = 0; n + 1 < project.m_OrdinateWork.GetCount(); ++n)
        for (int step = 0; step <= 2; ++step) {
            SCOPED_TRACE("block " + std::to_string(n) + " step " + std::to_string(step));
            const CStlFile* result = project.m_OrdinateWork.GetAt(n)->GetStepResult(step);
            ASSERT_NE(result, nullptr);
            ExpectClosed(result->meshes, dir.file("step.stl"));
        }
}

// The contour a face's points make: closed exactly on its first point, a
// point a rounding error from the one before it merged into it, so that the
// strip and the caps share every vertex.
TEST(BlockMesh, ContoursCloseExactlyAndMergeNearPoints)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        std::vector<std::pair<double, double>> contour;
    };
    const double e = 1e-9;
    const Case cases[] = {
        {"closed within a rounding error",
         {{0, 0}, {10, 0}, {10, 10}, {e, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        {"open", {{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {0, 0}}},
        {"a near point inside",
         {{0, 0}, {10, 0}, {10, e}, {10, 10}, {0, 0}},
         {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}}},
        {"near the first before the end",
         {{0, 0}, {10, 0}, {10, 10}, {0, e}, {0, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {0, 0}}},
        {"a single point", {{1, 2}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList points;
        for (auto [x, y] : c.points)
            points.AddPoint(x, y, 1);
        CContour3D contour;
        ToContour3D(points, 7, contour);
        ASSERT_EQ(contour.size(), c.contour.size());
        for (size_t i = 0; i < contour.size(); ++i) {
            EXPECT_EQ(contour[i]->x, c.contour[i].first) << i;
            EXPECT_EQ(contour[i]->y, c.contour[i].second) << i;
            EXPECT_EQ(contour[i]->z, 7) << i;
        }
    }
}
