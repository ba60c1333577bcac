/*
 * Checks the two ways of recognising equal vertices: CVertexWeldMap rounds positions into text
 * keys, CVertexNormalTable keeps a sorted list compared with a tolerance. The weld map takes its
 * number of decimals from the extent of the model, so SetPrecision comes before MakeKey in these
 * tests.
 */
#include "core/TriangleList.h"
#include "preview3d/VertexNormalTable.h"
#include "preview3d/VertexWeldMap.h"

#include <gtest/gtest.h>

namespace {

// Sets only the maxima; the minima stay as the constructor of CBox3D leaves them.
CBox3D cube(double size)
{
    CBox3D box;
    box.maxX = box.maxY = box.maxZ = size;
    return box;
}

} // namespace

TEST(VertexWeldMap, PrecisionFollowsTheExtent)
{
    struct Case {
        double extent;
        int decimals;
    };
    // Without extent, and for extents whose rule would go negative, the
    // precision stays usable.
    const Case cases[] = {{1000, 9},  {250, 9}, {20000, 7}, {1, 12},
                          {0.05, 13}, {0, 12},  {1e13, 0},  {1e20, 0}};
    for (const Case& c : cases) {
        CVertexWeldMap map;
        map.SetPrecision(cube(c.extent));
        EXPECT_EQ(map.GetPrecision(), c.decimals) << c.extent;
    }
    CVertexWeldMap map;
    map.SetPrecision(cube(0));
    // -1e-13 rounds to zero at 12 decimals. Plain formatting would keep the minus sign, and the
    // key would then differ from that of a true zero.
    EXPECT_EQ(map.MakeKey(CPoint3D(1, -1e-13, 0)), "1.000000000000,0.000000000000,0.000000000000");
    map.SetPrecision(cube(1e20));
    EXPECT_EQ(map.MakeKey(CPoint3D(1.6, -0.2, 0)), "2,0,0");
}

TEST(VertexWeldMap, KeysWeldNegativeZero)
{
    CVertexWeldMap map;
    map.SetPrecision(cube(1000));
    EXPECT_EQ(map.MakeKey(CPoint3D(1.5, -0.0000000001, 2)), "1.500000000,0.000000000,2.000000000");
    EXPECT_EQ(map.MakeKey(CPoint3D(0, 0, 0)), map.MakeKey(CPoint3D(-0.0, -1e-11, 0)));
}

TEST(VertexWeldMap, CornersOfSharedVertices)
{
    // The code is 15 * index + corner: 15 * 7 + 2 = 107.
    EXPECT_EQ(CVertexWeldMap::EncodeCorner(7, 2), 107u);
    int index = 0, corner = 0;
    CVertexWeldMap::DecodeCorner(107, &index, &corner);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(corner, 2);

    CTriangleList list;
    list.AddNew()->SetVertices({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    list.AddNew()->SetVertices({10, 0, 0}, {10, 10, 0}, {0, 10, 0});
    CVertexWeldMap map;
    map.Build(&list);
    // Six corners, but the two ends of the diagonal are shared, which leaves four positions.
    EXPECT_EQ(map.GetEntryCount(), 4);
    const auto* shared = map.Find(CPoint3D(0, 10, 0));
    ASSERT_NE(shared, nullptr);
    // Corner 2 of triangle 0 gives 2 and corner 2 of triangle 1 gives 15 + 2 = 17.
    EXPECT_EQ(*shared, (std::vector<uint32_t>{2, 17}));
    EXPECT_EQ(map.Find(CPoint3D(5, 5, 5)), nullptr);
}

TEST(VertexNormalTable, TolerantOrderAndUniqueInsertion)
{
    EXPECT_EQ(CompareVertexPositions({0, 0, 0}, {0.00001, 5, 0}), -1);
    EXPECT_EQ(CompareVertexPositions({0, 0, 0}, {0.000011, 0, 0}), -1);
    // A difference of 0.000004 is within the tolerance; 0.000011 above is not.
    EXPECT_EQ(CompareVertexPositions({1, 2, 3}, {1.000004, 2, 3}), 0);
    EXPECT_EQ(CompareVertexPositions({1, 2, 4}, {1, 2, 3}), 1);

    CVertexNormalTable table;
    // Starts as true so that the check proves Find writes false even for an empty table.
    bool found = true;
    EXPECT_EQ(table.Find({1, 2, 3}, &found), 0);
    EXPECT_FALSE(found);
    // Inserted out of order, kept sorted.
    for (double x : {5.0, 1.000004, 3.0, 1.0, -2.0, 4.0}) {
        CVertexNormalEntry e;
        e.position = CPoint3D(x, 2, 3);
        table.AddUnique(e);
    }
    // Six insertions, but 1.0 matches the stored 1.000004 and is not added.
    ASSERT_EQ(table.size(), 5u);
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1]->position.x, table[i]->position.x);
    EXPECT_EQ(table.Find({3, 2, 3}, &found), 2);
    EXPECT_TRUE(found);
    // When nothing matches, the result is the place for insertion: 3.5 belongs before the 4 at
    // index 3, and 9 at the end.
    EXPECT_EQ(table.Find({3.5, 2, 3}, &found), 3);
    EXPECT_FALSE(found);
    EXPECT_EQ(table.Find({9, 2, 3}, &found), 5);
}
