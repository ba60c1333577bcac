/*
 * Checks the edge index on small triangle meshes: edge defects, neighbours, text keys, precision
 * and the repair of flat triangles. Build indexes a list, and the queries that follow give back
 * pointers to the list's own triangles. When triangles change, the index is built again, or a new
 * one is passed to AddTriangle.
 */
#include "core/MeshEdgeIndex.h"

#include "core/Point3DList.h"
#include "core/TriangleList.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// open counts edges with one triangle, same those whose two triangles run along them in the same
// direction, over those with more than two. The -1 shows a count that CheckClosed did not set.
struct Defects {
    int open = -1, same = -1, over = -1;
    bool closed = false;
};

Defects check(const CMeshEdgeIndex& index)
{
    Defects d;
    d.closed = index.CheckClosed(&d.open, &d.same, &d.over);
    return d;
}

void addTriangle(CTriangleList& list, CPoint3D a, CPoint3D b, CPoint3D c)
{
    list.AddNew()->SetVertices(a, b, c);
}

// A tetrahedron whose faces all turn outwards.
void addTetrahedron(CTriangleList& list)
{
    CPoint3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(0, 0, 1);
    // Each edge is run once in each direction, as a closed mesh needs: this face goes from b to a,
    // the next one from a to b.
    addTriangle(list, a, c, b);
    addTriangle(list, a, b, d);
    addTriangle(list, b, c, d);
    addTriangle(list, c, a, d);
}

} // namespace

TEST(MeshEdgeIndex, TwoTrianglesShareOneEdge)
{
    CTriangleList list;
    addTriangle(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    addTriangle(list, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    CMeshEdgeIndex index;
    index.Build(&list, false);
    Defects d = check(index);
    // Six sides less the two that meet on the shared edge. The triangles run along that edge in
    // opposite directions, so same is 0.
    EXPECT_EQ(d.open, 4);
    EXPECT_EQ(d.same, 0);
    EXPECT_EQ(d.over, 0);
    EXPECT_FALSE(d.closed);

    // Receives the number of other triangles on the edge, not an index: asked from list[1], the
    // neighbour is list[0] and the number is still 1. An open edge sets it to 0, and an edge the
    // index does not hold leaves the -7 alone.
    int other = -7;
    EXPECT_EQ(index.GetNeighbour({0, 1, 0}, {1, 0, 0}, list[0].get(), &other), list[1].get());
    EXPECT_EQ(other, 1);
    EXPECT_EQ(index.GetNeighbourEdge({1, 0, 0}, {0, 1, 0}, list[1].get(), &other), list[0].get());
    EXPECT_EQ(other, 1);
    other = -7;
    EXPECT_EQ(index.GetNeighbour({0, 0, 0}, {1, 0, 0}, list[0].get(), &other), nullptr);
    EXPECT_EQ(other, 0);
    other = -7;
    EXPECT_EQ(index.GetNeighbour({5, 5, 5}, {1, 0, 0}, list[0].get(), &other), nullptr);
    EXPECT_EQ(other, -7);
    EXPECT_GE(index.FindEdge({1, 0, 0}, {0, 1, 0}), 0);
    EXPECT_EQ(index.FindEdge({1, 0, 0}, {5, 1, 0}), -1);

    CPoint3DList starts, ends;
    index.CollectOpenEdges(&starts, &ends);
    ASSERT_EQ(starts.size(), 4u);
    ASSERT_EQ(ends.size(), 4u);
    // Each open edge runs as its triangle does.
    for (size_t i = 0; i < starts.size(); ++i) {
        // The corners are compared in order, so an edge given backwards is not found; % 3 leads
        // from the last corner back to the first.
        bool found = false;
        for (const auto& t : list)
            for (int e = 0; e < 3; ++e)
                found = found ||
                        (t->vertices[e].IsSameAs(*starts[i]) && t->vertices[(e + 1) % 3].IsSameAs(*ends[i]));
        EXPECT_TRUE(found) << i;
    }
}

TEST(MeshEdgeIndex, ClosedOrientedAndManifold)
{
    CTriangleList list;
    addTetrahedron(list);
    CMeshEdgeIndex index;
    index.Build(&list, false);
    Defects d = check(index);
    EXPECT_TRUE(d.closed);
    EXPECT_EQ(d.open + d.same + d.over, 0);

    // Turns the first face round, so its three edges now run the same way as in the faces next to
    // them.
    std::swap(list[0]->vertices[1], list[0]->vertices[2]);
    // The corners were changed directly, so what the triangle had cached from them has to be
    // dropped by hand.
    list[0]->InvalidateCache();
    index.Build(&list, false);
    d = check(index);
    EXPECT_EQ(d.same, 3);
    EXPECT_FALSE(d.closed);

    // A fifth face on an existing edge makes it overfull.
    addTriangle(list, {0, 0, 0}, {1, 0, 0}, {0, -1, -1});
    // The edge from (0,0,0) to (1,0,0) now has three triangles and counts once as overfull.
    index.Build(&list, true);
    d = check(index);
    EXPECT_EQ(d.over, 1);
}

TEST(MeshEdgeIndex, KeysIgnoreDirectionAndNegativeZero)
{
    CTriangleList list;
    addTriangle(list, {0, 0, 0}, {1000, 0, 0}, {0, 1000, 0});
    for (bool midpoint : {false, true}) {
        CMeshEdgeIndex index;
        index.Build(&list, midpoint);
        EXPECT_EQ(index.GetDigits(), 9);
        CPoint3D p(1.5, -0.0, 2), q(-3, 4, 0.0);
        // At 9 digits -1e-13 rounds to zero but would print as "-0.000000000", giving the same
        // edge a second key.
        CPoint3D pPositive(1.5, 0.0, 2), qNegative(-3, 4, -1e-13);
        EXPECT_EQ(index.MakeKey(p, q), index.MakeKey(q, p));
        EXPECT_EQ(index.MakeKey(p, q), index.MakeKey(pPositive, qNegative));
        EXPECT_EQ(index.MakeKey(p, q).find("-0.000"), std::string::npos);
        // Ends closer than the ordering gap on every axis.
        CPoint3D r(1, 1, 1), s(1.005, 0.995, 1);
        EXPECT_EQ(index.MakeKey(r, s), index.MakeKey(s, r));
    }
    CMeshEdgeIndex index;
    index.Build(&list, false);
    // The larger end comes first, whichever way the edge is given.
    EXPECT_EQ(index.MakeKey({1, 2, 3}, {4, 5, 6}),
              "4.000000000,5.000000000,6.000000000:1.000000000,2.000000000,3.000000000");
}

TEST(MeshEdgeIndex, PrecisionFollowsTheMeshSize)
{
    // The expected digits fit 12 less the rounded-up log10 of the size, kept between 0 and 15. 500
    // gives 12 - 3 = 9; 1e-6 would give 18 and stops at 15; 1e14 would give -2 and stops at 0. A
    // size of 0 has no logarithm and gets 9.
    struct Case {
        double size;
        int digits;
    } cases[] = {{1000, 9}, {500, 9}, {0.5, 12}, {1e-6, 15}, {1e14, 0}, {0, 9}};
    for (const Case& c : cases) {
        CBox3D box;
        box.maxY = c.size;
        CMeshEdgeIndex index;
        index.SetPrecision(box);
        EXPECT_EQ(index.GetDigits(), c.digits) << c.size;
    }
    // An empty or fully coincident mesh still builds and keys.
    CTriangleList list;
    addTriangle(list, {3, 3, 3}, {3, 3, 3}, {3, 3, 3});
    CMeshEdgeIndex index;
    index.Build(&list, false);
    EXPECT_EQ(index.GetDigits(), 9);
    EXPECT_EQ(index.MakeKey({3, 3, 3}, {3, 3, 3}),
              "3.000000000,3.000000000,3.000000000:3.000000000,3.000000000,3.000000000");
    CTriangleList empty;
    index.Build(&empty, true);
    // No triangles means no defective edge, so an empty mesh counts as closed.
    EXPECT_TRUE(check(index).closed);
}

TEST(MeshEdgeIndex, SlotsGrowForTrianglesAddedAfterTheBuild)
{
    CTriangleList list;
    CMeshEdgeIndex index;
    index.Build(&list, false);
    for (int i = 0; i < 100; ++i) {
        // Neighbours in the row share corners but no edge, so 100 triangles give 300 open edges,
        // all added after a Build that saw none.
        addTriangle(list, {double(i), 0, 0}, {i + 1.0, 0, 0}, {double(i), 1, 0});
        index.AddTriangle(list.back().get(), i);
    }
    Defects d = check(index);
    EXPECT_EQ(d.open, 300);
}

TEST(MeshEdgeIndex, RepairsAFlatTriangleByFlippingItsLongEdge)
{
    // A quad (0,0) (2,0) (2,2) (0,2) cut by the diagonal (2,0)-(0,2), with the
    // lower triangle split at the diagonal's middle (1,1): the piece along
    // the diagonal is flat.
    CTriangleList list;
    CPoint3D a(0, 0, 0), b(2, 0, 0), c(2, 2, 0), d(0, 2, 0), m(1, 1, 0);
    addTriangle(list, a, b, m);
    addTriangle(list, a, m, d);
    addTriangle(list, b, d, m); // flat: m lies on b-d
    addTriangle(list, b, c, d);
    // The count is of flat triangles: one here, with three sound ones beside it, and none after
    // the repair.
    ASSERT_EQ(list.CountNonDegenerate(), 1);
    CMeshEdgeIndex index;
    // The flat triangle and b-c-d share the long edge b-d. With m-c in its place the two become
    // b-c-m and c-d-m, neither of them flat.
    EXPECT_TRUE(index.RepairFlatTriangles(&list, -1));
    EXPECT_EQ(list.CountNonDegenerate(), 0);
    double area = 0;
    for (const auto& t : list) {
        CPoint3D n = t->GetNormal();
        // A triangle turned over by the flip would have its normal at -1.
        EXPECT_GT(n.z, 0.99);
        CPoint3D e1 = Point3DSubtract(t->vertices[1], t->vertices[0]);
        CPoint3D e2 = Point3DSubtract(t->vertices[2], t->vertices[0]);
        // Half the z part of the cross product, which is the signed area in this plane. The sum of
        // 4 is the whole 2 by 2 quad, so nothing is lost or covered twice.
        area += (e1.x * e2.y - e1.y * e2.x) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 4);

    CTriangleList flatOnly;
    // The three corners lie on one line and no other triangle shares the long edge a-c, so there
    // is nothing to flip with.
    addTriangle(flatOnly, a, m, c);
    CMeshEdgeIndex other;
    EXPECT_FALSE(other.RepairFlatTriangles(&flatOnly, -1));
    EXPECT_FALSE(other.RepairFlatTriangles(&flatOnly, 0));
}
