#include "fuselage/blocks/BlockMesh.h"

#include "MeshFixtures.h"
#include "SampleFuselage.h"

#include "common/TempDir.h"

#include "core/Triangle3D.h"
#include "preview3d/StlMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

using Key = std::tuple<long long, long long, long long>;

Key KeyOf(const CPoint3D& p)
{
    // Shared vertices are copies of the same wire points: a micrometre grid
    // keeps them together and nothing else.
    return {std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(p.z * 1e6)};
}

struct Closure {
    int edges = 0;
    int unpaired = 0; // directed edges without their opposite, or used twice the same way
    double volume = 0;
};

Closure CheckClosed(CStlMesh& mesh)
{
    std::map<std::pair<Key, Key>, int> directed;
    Closure c;
    for (const auto& t : mesh.triangles) {
        const CPoint3D* v = t->vertices;
        for (int k = 0; k < 3; ++k)
            ++directed[{KeyOf(v[k]), KeyOf(v[(k + 1) % 3])}];
        c.volume +=
            (v[0].x * (v[1].y * v[2].z - v[2].y * v[1].z) - v[1].x * (v[0].y * v[2].z - v[2].y * v[0].z) +
             v[2].x * (v[0].y * v[1].z - v[1].y * v[0].z)) /
            6;
    }
    for (const auto& [edge, count] : directed) {
        ++c.edges;
        auto opposite = directed.find({edge.second, edge.first});
        if (count != 1 || opposite == directed.end() || opposite->second != 1)
            ++c.unpaired;
    }
    return c;
}

} // namespace

TEST(BlockMesh, EveryPlainBlockIsClosedAndOutwardFacing)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    const int blocks = project.m_OrdinateWork.GetCount() - 1;
    TempDir dir;
    for (int n = 0; n < blocks; ++n) {
        for (int spars : {0, 1}) {
            SCOPED_TRACE("block " + std::to_string(n) + (spars ? " with spars" : ""));
            CStlMesh mesh;
            ASSERT_EQ(BuildRuledBlockMesh(project, n, mesh, spars ? project.SpessoreCoperturaUniformeMM : 0.0,
                                          spars),
                      1);
            const Closure c = CheckClosed(mesh);
            EXPECT_GT(c.edges, 100);
            EXPECT_EQ(c.unpaired, 0);
            EXPECT_GT(c.volume, 0);
            // The independent reader agrees: one closed part, nothing to mend.
            CStlMeshList list;
            list.AddCopy(mesh);
            AdmeshReport report;
            EXPECT_TRUE(AdmeshAccepts(list, dir.file("block.stl"), &report)) << report.output;
            EXPECT_EQ(report.parts, 1);
            EXPECT_GT(report.volume, 0);
        }
    }
    CStlMesh none;
    EXPECT_EQ(BuildRuledBlockMesh(project, blocks, none, 0.0, 0), 0);
}
