/*
 * Pins down the box arithmetic and the slack its comparisons allow, by placing values just inside
 * and just outside each tolerance.
 */
#include "core/Box3D.h"

#include <gtest/gtest.h>

namespace {

CBox3D box(double minX, double maxX, double minY, double maxY, double minZ, double maxZ)
{
    CBox3D b;
    b.minX = minX;
    b.maxX = maxX;
    b.minY = minY;
    b.maxY = maxY;
    b.minZ = minZ;
    b.maxZ = maxZ;
    return b;
}

} // namespace

TEST(Box3D, OverlapAndContainmentTolerances)
{
    CBox3D unit = box(0, 1, 0, 1, 0, 1);
    // A gap of 0.00005 still counts as touching and one of 0.0002 does not.
    EXPECT_TRUE(unit.Intersects(box(1.00005, 2, 0, 1, 0, 1)));
    EXPECT_FALSE(unit.Intersects(box(1.0002, 2, 0, 1, 0, 1)));
    EXPECT_FALSE(unit.Intersects(box(0, 1, 0, 1, -3, -2)));
    // Containment of a point is looser: 0.0009 outside passes, 0.0011 fails.
    EXPECT_TRUE(unit.ContainsPoint(1.0009, 0.5, 0.5));
    EXPECT_FALSE(unit.ContainsPoint(1.0011, 0.5, 0.5));
    EXPECT_TRUE(unit.ContainsBox(box(0, 1, 0, 1, 0, 1)));
    EXPECT_FALSE(unit.ContainsBox(box(0, 1, 0, 1.5, 0, 1)));
}

TEST(Box3D, SizesCentreAndNullity)
{
    CBox3D b = box(-1, 3, 2, 4, 0, 10);
    EXPECT_EQ(b.SizeX(), 4);
    EXPECT_EQ(b.SizeY(), 2);
    EXPECT_EQ(b.SizeZ(), 10);
    CPoint3D c = b.Center();
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 3);
    EXPECT_EQ(c.z, 5);
    EXPECT_EQ(c.flag, 0);
    EXPECT_FALSE(b.IsNull());
    b.SetNull();
    EXPECT_TRUE(b.IsNull());
    // Extents within 9e-6 of zero count as null, even with the minimum above the maximum.
    EXPECT_TRUE(box(9e-6, 0, 0, 0, 0, -9e-6).IsNull());
}
