/*
 * Runs the difference, intersection and union of CLoftBuilder on pairs of simple solids and
 * compares the results with volumes worked out by hand or measured on the input mesh. One table
 * supplies the solids and another the operations, and the main test crosses them, with separate
 * and with single mesh output. Each result is checked for volume, closed edges, acceptance by
 * admesh and which points lie inside. Two smaller tests cover input snapping, inputs that lie
 * apart and results that fall into pieces.
 */
#include "MeshFixtures.h"

#include "core/MeshEdgeIndex.h"
#include "preview3d/LoftBuilder.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

using MakeMesh = std::function<void(CStlMesh*)>;

// The coordinates are captured by value, so the returned function can be called long after box()
// has ended, and as often as needed.
MakeMesh box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return [=](CStlMesh* m) { AddBox(m, x0, y0, z0, x1, y1, z1); };
}

// The exact volume of a regular n-gon prism.
double prismVolume(double r, int n, double height)
{
    // The sum of n triangles from the centre, each 0.5 * r * r * sin(2 * pi / n). With r = 1, n =
    // 4 and height 1 this gives 2, the square whose diagonal is 2.
    return 0.5 * n * r * r * std::sin(2 * kPi / n) * height;
}

// Holds functions that build the solids instead of finished meshes, because an operation may alter
// its inputs and each run needs fresh ones. The difference is a minus b.
struct Case {
    const char* name;
    MakeMesh a, b;
    double difference, intersection, unionVolume;
};

std::vector<Case> cases()
{
    const double cylinder = prismVolume(3, 24, 1); // per unit of height
    CStlMesh ball;
    AddSphere(&ball, 0, 0, 0, 10, 8, 12);
    // Measured on the mesh, since flat facets enclose less than the true sphere. The arguments
    // must stay the same as in the case that uses this volume.
    const double sphere = MeshVolume(ball);
    // The volumes follow from the overlap. For the skew boxes it is 0.8 * 2 * 1.3 = 2.08, so the
    // difference is 5.92 and the union 8 + 7.68 - 2.08 = 13.6.
    return {
        {"crossing boxes", box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 3, 3, 3), 7, 1, 15},
        {"skew crossing boxes", box(0, 0, 0, 2, 2, 2), box(0.5, -1, 0.7, 1.3, 3, 3.1), 8 - 0.8 * 2 * 1.3,
         0.8 * 2 * 1.3, 8 + 0.8 * 4 * 2.4 - 0.8 * 2 * 1.3},
        {"box with cylinder", box(0, 0, 0, 10, 10, 10),
         [](CStlMesh* m) { AddCylinder(m, 5, 5, 3, -1, 11, 24); }, 1000 - 10 * cylinder, 10 * cylinder,
         1000 + 2 * cylinder},
        {"prism set into a fan-capped prism", [](CStlMesh* m) { AddCylinder(m, 0, 0, 10, 0, 20, 48); },
         [](CStlMesh* m) { AddCylinder(m, 0, 0, 5, 10, 30, 48); },
         prismVolume(10, 48, 20) - prismVolume(5, 48, 10), prismVolume(5, 48, 10),
         prismVolume(10, 48, 20) + prismVolume(5, 48, 10)},
        {"B nested in A", box(0, 0, 0, 10, 10, 10), box(3, 3, 3, 6, 6, 6), 973, 27, 1000},
        {"A nested in B", box(3, 3, 3, 6, 6, 6), box(0, 0, 0, 10, 10, 10), 0, 27, 1000},
        {"disjoint", box(0, 0, 0, 1, 1, 1), box(5, 5, 5, 6, 6, 6), 1, 0, 2},
        {"apart inside the other's box", [](CStlMesh* m) { AddSphere(m, 0, 0, 0, 10, 8, 12); },
         box(8, 8, 8, 9.5, 9.5, 9.5), sphere, 0, sphere + 3.375},
        {"coplanar faces", box(0, 0, 0, 2, 2, 2), box(1, 0, 0, 3, 2, 2), 4, 4, 12},
        {"flush pocket", box(0, 0, 0, 2, 2, 2), box(0.5, 0.5, 1, 1.5, 1.5, 2), 7, 1, 8},
        {"touching face to face", box(0, 0, 0, 1, 1, 1), box(1, 0, 0, 2, 1, 1), 1, 0, 2},
    };
}

using Operation = int (CLoftBuilder::*)(CStlMesh*, CStlMesh*, CStlMeshList*, int);

// Ties a builder method to the Case member holding its expected volume and to the rule that says,
// from being inside a and inside b, whether a point belongs to the result.
struct OperationCase {
    const char* name;
    Operation run;
    double Case::*expected;
    std::function<bool(bool, bool)> inside;
};

const OperationCase kOperations[] = {
    {"difference", &CLoftBuilder::BuildBetween, &Case::difference, [](bool a, bool b) { return a && !b; }},
    {"intersection", &CLoftBuilder::BuildBetweenMode3, &Case::intersection,
     [](bool a, bool b) { return a && b; }},
    {"union", &CLoftBuilder::BuildUnion, &Case::unionVolume, [](bool a, bool b) { return a || b; }},
};

// An empty list contains no point. For "B nested in A" the difference has two walls around
// 4.5,4.5,4.5, an even number, so that point counts as outside.
bool insideAny(CStlMeshList& list, const CPoint3D& p)
{
    // A cavity lies in the same mesh as its outer wall, so parity per mesh holds.
    for (const auto& m : list)
        if (m->IsPointInside(p))
            return true;
    return false;
}

} // namespace

TEST(LoftBuilder, BooleansGiveClosedMeshesOfTheExactVolume)
{
    TempDir dir;
    int fileNumber = 0;
    for (const Case& c : cases()) {
        for (const OperationCase& op : kOperations) {
            // With 0 separate pieces come out as separate meshes; with 1 they share one mesh.
            for (int single = 0; single <= 1; ++single) {
                SCOPED_TRACE(std::string(c.name) + ", " + op.name + (single ? ", one mesh" : ""));
                CStlMesh a, b;
                c.a(&a);
                c.b(&b);
                CStlMeshList out;
                CLoftBuilder builder;
                ASSERT_EQ((builder.*op.run)(&a, &b, &out, single), 1);
                const double expected = c.*op.expected;
                // The tolerance is relative for large volumes and 1e-6 at the least: 1e-3 for
                // 1000, 1e-6 for 0.
                EXPECT_NEAR(TotalVolume(out), expected, 1e-6 * std::max(1.0, expected));
                // An empty result still returns 1 but must add no mesh at all, not one without
                // triangles. The checks below would have nothing to examine.
                if (expected == 0) {
                    EXPECT_TRUE(out.empty());
                    continue;
                }
                if (single) {
                    EXPECT_EQ(out.size(), 1u);
                }
                for (const auto& m : out) {
                    // A new index for each mesh, so that an edge left open in one cannot be
                    // matched by an edge of another.
                    CMeshEdgeIndex map;
                    int boundary = 0, same = 0, over = 0;
                    EXPECT_TRUE(m->triangles.CountEdgeDefects(&map, &boundary, &same, &over))
                        << boundary << " open, " << same << " same way, " << over << " over-used";
                }
                AdmeshReport report;
                EXPECT_TRUE(
                    AdmeshAccepts(out, dir.file("r" + std::to_string(fileNumber++) + ".stl"), &report))
                    << report.output;

                // Inside the result exactly where the operation says, away
                // from the surfaces.
                CStlMesh a0, b0;
                // Built anew because the operation may have snapped a and b.
                c.a(&a0);
                c.b(&b0);
                // The fixed seed repeats the same sequence on each run, so a failing point can be
                // found again.
                std::mt19937 random(42);
                CBox3D box = a0.GetBounds();
                std::uniform_real_distribution<double> u(0.0, 1.0);
                for (int i = 0; i < 150; ++i) {
                    // Points fill A's bounds widened by 1 on each side, so some fall outside A:
                    // for 0 to 10 they range from -1 to 11.
                    CPoint3D q(box.minX - 1 + (box.SizeX() + 2) * u(random),
                               box.minY - 1 + (box.SizeY() + 2) * u(random),
                               box.minZ - 1 + (box.SizeZ() + 2) * u(random));
                    bool inA = a0.IsPointInside(q), inB = b0.IsPointInside(q);
                    EXPECT_EQ(insideAny(out, q), op.inside(inA, inB)) << q.x << " " << q.y << " " << q.z;
                }
            }
        }
    }
}

TEST(LoftBuilder, InputsAreSnappedAndBoxesApartBarelyOverlap)
{
    CStlMesh a, b;
    AddBox(&a, 0, 0, 0, 1.0000000000004, 1, 1);
    AddBox(&b, 1.00005, 0, 0, 2, 1, 1); // apart by less than 1e-4
    CStlMeshList out;
    CLoftBuilder builder;
    EXPECT_EQ(builder.BuildBetween(&a, &b, &out, 0), 1);
    // Snapping changes the caller's mesh itself, and the comparison is exact.
    EXPECT_EQ(a.GetBounds().maxX, 1.0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(MeshVolume(*out.At(0)), 1, 1e-12);

    CStlMesh far;
    AddBox(&far, 5, 5, 5, 6, 6, 6);
    far.name = "far";
    a.name = "A";
    CStlMeshList apart;
    // With nothing to cut away, A comes through as a single mesh that keeps its name.
    EXPECT_EQ(builder.BuildBetween(&a, &far, &apart, 0), 1);
    ASSERT_EQ(apart.size(), 1u);
    EXPECT_EQ(apart.At(0)->name, "A");
    CStlMeshList none;
    EXPECT_EQ(builder.BuildBetweenMode3(&a, &far, &none, 0), 1);
    EXPECT_TRUE(none.empty());
}

TEST(LoftBuilder, SeparatePiecesBecomeSeparateMeshes)
{
    // A bar cut in three by two slabs.
    CStlMesh bar, slabs;
    // The slabs reach 1 beyond the bar in y and z, so they cut right through it and share no face
    // plane with it. What remains is 0 to 3, 4 to 6 and 7 to 10, a volume of 3 + 2 + 3 = 8.
    AddBox(&bar, 0, 0, 0, 10, 1, 1);
    AddBox(&slabs, 3, -1, -1, 4, 2, 2);
    AddBox(&slabs, 6, -1, -1, 7, 2, 2);
    CStlMeshList out;
    CLoftBuilder builder;
    ASSERT_EQ(builder.BuildBetween(&bar, &slabs, &out, 0), 1);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(TotalVolume(out), 8, 1e-9);
    CStlMeshList one;
    // The same cut with the last argument 1 gathers the three pieces, though they do not touch,
    // into one mesh.
    ASSERT_EQ(builder.BuildBetween(&bar, &slabs, &one, 1), 1);
    EXPECT_EQ(one.size(), 1u);
}
