/*
 * Checks the geometry built for a four-axis hot-wire job against coordinates worked out by hand.
 * Each test reads a small job from bytes, derives the mapping from job units to the scene, and
 * hands both to the builders. Scene x runs from the left to the right carriage, y along the cut,
 * and height goes towards negative z. The carriages stand 50 + 100 + 30 = 180 apart, so they lie
 * at -90 and 90 times the scale, and the block's sides at -40 and 60.
 */
#include "common/FourAxisScene.h"
#include "JobBytes.h"
#include "common/SimJob4.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The block of 100 x 300 x 50 at dx 20, dy 10 between carriages 50 and 30
// away; three wire positions, the last reached by a positioning move.
CSimJob4 FixtureJob4(Header4 h = Header4{})
{
    // Replaces the header's default of 1, as the tests index exactly three wire positions.
    h.subdivide = 0;
    CSimJob4 job;
    JobBytes b = FourAxisJob(h, {{0, 0, 1}, {20, 10, 0}, {40, 10, 1}}, {{0, 0, 1}, {20, 20, 0}, {40, 20, 1}});
    CMemFile in(b.bytes());
    EXPECT_TRUE(job.Read(&in));
    return job;
}

constexpr double s = 4.0 / 300;
// The block runs from 20 to 320 along the cut, so its middle, 170, falls on y = 0 and its ends on
// -150 and 150 times the scale.
constexpr double y0 = -170 * s;

TEST(FourAxisScene, AxesAtBothCarriages)
{
    CSimJob4 job = FixtureJob4();
    FourAxisMapping map = MakeFourAxisMapping(job);
    ASSERT_DOUBLE_EQ(map.s, s);
    auto axes = BuildAxes4(job, map);
    ASSERT_EQ(axes.size(), 40u);
    EXPECT_FLOAT_EQ(axes[0].x, float(-90 * s)); // left carriage origin
    EXPECT_FLOAT_EQ(axes[0].y, float(y0));
    EXPECT_FLOAT_EQ(axes[1].y, float(y0 + 0.5)); // along the cut
    EXPECT_FLOAT_EQ(axes[10].x, float(90 * s));  // right carriage
    EXPECT_FLOAT_EQ(axes[21].z, -0.5f);          // height, towards the viewer
}

TEST(FourAxisScene, BlockFacesStandBetweenTheCarriages)
{
    CSimJob4 job = FixtureJob4();
    auto block = BuildBlock4(job, MakeFourAxisMapping(job), 0x00FFFF00);
    ASSERT_EQ(block.size(), 24u);
    const float normals[6][3] = {{0, 0, -1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    // Four vertices make a face, so i / 4 is the face: vertex 9 belongs to face 2.
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(block[i].nx, normals[i / 4][0]) << i;
        EXPECT_EQ(block[i].ny, normals[i / 4][1]) << i;
        EXPECT_EQ(block[i].nz, normals[i / 4][2]) << i;
    }
    EXPECT_FLOAT_EQ(block[0].x, float(-40 * s)); // left face
    EXPECT_FLOAT_EQ(block[2].x, float(60 * s));  // right face
    EXPECT_FLOAT_EQ(block[0].y, float(y0 + 20 * s));
    EXPECT_FLOAT_EQ(block[1].y, float(y0 + 320 * s));
    EXPECT_FLOAT_EQ(block[0].z, float(-10 * s)); // bottom at dy
    EXPECT_FLOAT_EQ(block[4].z, float(-60 * s)); // top at dy + H
    EXPECT_EQ(block[8].y, block[1].y);           // the far end first
}

TEST(FourAxisScene, PathsFacesSurfaceAndAreas)
{
    CSimJob4 job = FixtureJob4();
    FourAxisMapping map = MakeFourAxisMapping(job);
    FourAxisPaths p = BuildPaths4(job, map);
    ASSERT_TRUE(p.built);
    ASSERT_EQ(p.left.size(), 3u);
    EXPECT_FLOAT_EQ(p.left[1].x, float(-90 * s));
    EXPECT_FLOAT_EQ(p.left[1].y, float(y0 + 20 * s));
    EXPECT_FLOAT_EQ(p.left[1].z, float(-10 * s));
    EXPECT_FLOAT_EQ(p.right[1].z, float(-20 * s));
    // Where the straight wire crosses the faces, just outside them.
    EXPECT_FLOAT_EQ(p.leftFace[1].x, float(-40 * s - 0.002));
    // The wire is 10 high on the left and 20 on the right. The left face is 50 of 180 along it,
    // giving 12.78; the right face is 30 short of the far end, giving 18.33.
    EXPECT_FLOAT_EQ(p.leftFace[1].z, float(-s * (10 + 10 * 50.0 / 180)));
    EXPECT_FLOAT_EQ(p.rightFace[1].x, float(60 * s + 0.002));
    EXPECT_FLOAT_EQ(p.rightFace[1].z, float(-s * (10 + 10 * (1 - 30.0 / 180))));

    // Three positions make two spans, each of two triangles with three vertices.
    ASSERT_EQ(p.surfaceFront.size(), 12u); // 2 (n - 1) triangles
    ASSERT_EQ(p.surfaceBack.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        const SimColorVertex& f = p.surfaceFront[size_t(i)];
        const SimColorVertex& b = p.surfaceBack[size_t(i)];
        EXPECT_EQ(f.color, kSurfaceFrontColor);
        EXPECT_EQ(b.color, kSurfaceBackColor);
        EXPECT_NEAR(f.nx * f.nx + f.ny * f.ny + f.nz * f.nz, 1.0, 1e-6);
    }
    // The two sides face opposite ways.
    EXPECT_NEAR(p.surfaceFront[0].ny, -p.surfaceBack[0].ny, 1e-6);
    EXPECT_NEAR(p.surfaceFront[0].nz, -p.surfaceBack[0].nz, 1e-6);
    EXPECT_FLOAT_EQ(p.surfaceFront[0].x, p.leftFace[0].x);
    // A span's first triangle starts on the left face at its first point and goes to the right
    // face at its second.
    EXPECT_FLOAT_EQ(p.surfaceFront[1].y, p.rightFace[1].y);
    // The positioning move into point 2 cuts nothing.
    for (size_t i = 6; i < 12; ++i) {
        // The span keeps its six vertices, zeroed, so the vertices of span i still start at 6 * i.
        EXPECT_EQ(p.surfaceFront[i].x, 0.0f);
        EXPECT_EQ(p.surfaceFront[i].color, 0u);
    }

    ASSERT_EQ(p.areas.size(), 8u);
    EXPECT_FLOAT_EQ(p.areas[0].x, float(-90 * s - 0.001));
    EXPECT_FLOAT_EQ(p.areas[4].x, float(90 * s + 0.001));
    // 800 and 400 are the header's maxX and maxY, the far corner of the travel area.
    EXPECT_FLOAT_EQ(p.areas[3].y, float(y0 + 800 * s));
    EXPECT_FLOAT_EQ(p.areas[3].z, float(-400 * s));
    EXPECT_EQ(p.areas[0].color, kAreasColor);
    EXPECT_EQ(p.areas[0].nx, 1.0f);
}

TEST(FourAxisScene, WireAndPathRunsFollowTheStep)
{
    CSimJob4 job = FixtureJob4();
    FourAxisMapping map = MakeFourAxisMapping(job);
    auto wire = WireAt(job, map, 1);
    ASSERT_TRUE(wire);
    EXPECT_FLOAT_EQ(wire->first.z, float(-10 * s));
    EXPECT_FLOAT_EQ(wire->second.z, float(-20 * s));
    EXPECT_FLOAT_EQ(wire->second.x, float(90 * s));
    // Valid steps are 0 to 2 here; one on either side gives no wire.
    EXPECT_FALSE(WireAt(job, map, 3));
    EXPECT_FALSE(WireAt(job, map, -1));

    auto runs = PathRuns4(job, 2);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].count, 2); // the rapid run stops where cutting starts
    EXPECT_FALSE(runs[1].rapid);
    EXPECT_TRUE(runs[2].rapid);
    // Runs share their end points: the last one starts at point 1, where the cutting move ended.
    EXPECT_EQ(runs[2].first, 1);
    EXPECT_TRUE(PathRuns4(job, 3).empty());

    SimVertex eye = EyeFourAxis(job, map);
    // The 60 is the top of the block, dy 10 plus its height of 50, so the eye keeps 5 units from
    // it.
    EXPECT_FLOAT_EQ(eye.z, float(-5 - s * 60));
}

TEST(FourAxisScene, NoBlockDrawsNothing)
{
    Header4 h;
    // The paths still hold three points and the height is still 50, so the empty results come from
    // the invalid mapping and not from an empty job.
    h.w = h.l = h.r = h.le = 0;
    CSimJob4 job = FixtureJob4(h);
    FourAxisMapping map = MakeFourAxisMapping(job);
    EXPECT_FALSE(map.valid());
    EXPECT_TRUE(BuildAxes4(job, map).empty());
    EXPECT_TRUE(BuildBlock4(job, map, 0).empty());
    EXPECT_FALSE(BuildPaths4(job, map).built);
    EXPECT_FALSE(WireAt(job, map, 0));
}

} // namespace
