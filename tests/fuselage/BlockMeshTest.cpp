#include "fuselage/blocks/BlockMesh.h"

#include "MeshClosure.h"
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
