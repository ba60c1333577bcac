/*
 * Covers the point type, its tolerances and arithmetic, and the list that owns such points. The
 * stream tests write to a CMemFile, rewind and read back, or feed hand-made bytes to check that
 * damaged input is refused. A list is a header with version text and count, followed by three
 * doubles per point and an optional flag byte; reader and writer must agree on that option, as the
 * header does not record it.
 */
#include "core/Point3D.h"
#include "core/Point3DList.h"

#include "core/BinaryStream.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

TEST(Point3D, NullAndSameTolerances)
{
    // A coordinate of exactly 1e-10 still counts as null, while for IsSameAs a gap of exactly 1e-7
    // is already too much.
    EXPECT_TRUE(CPoint3D(1e-10, -1e-10, 0).IsNull());
    EXPECT_FALSE(CPoint3D(1.1e-10, 0, 0).IsNull());
    EXPECT_FALSE(CPoint3D(0, 0, 0).IsSameAs(CPoint3D(1e-7, 0, 0)));
    EXPECT_TRUE(CPoint3D(0, 0, 0).IsSameAs(CPoint3D(0.4e-7, -0.4e-7, 0)));
    EXPECT_TRUE(CPoint3D(0, 0, 0).IsDifferentFrom(CPoint3D(0, 0, 2e-7)));
    // The differences are 1, 2 and 4, which add up to 7. The straight distance below is the root
    // of 4 + 9 + 36, also 7.
    EXPECT_DOUBLE_EQ(CPoint3D(1, 2, 3).ManhattanDistanceTo(CPoint3D(0, 4, -1)), 7);
    EXPECT_DOUBLE_EQ(CPoint3D(0, 0, 0).DistanceTo(CPoint3D(2, 3, 6)), 7);
}

// Both operands carry flag 1, so a result that copied either of them would fail.
TEST(Point3D, ArithmeticClearsTheFlag)
{
    CPoint3D a(5, 6, 7, 1), b(1, 2, 3, 1);
    CPoint3D d = Point3DSubtract(a, b);
    CPoint3D s = Point3DAdd(a, b);
    EXPECT_EQ(d.x, 4);
    EXPECT_EQ(d.z, 4);
    EXPECT_EQ(d.flag, 0);
    EXPECT_EQ(s.y, 8);
    EXPECT_EQ(s.flag, 0);
}

// 0.75 in steps of 0.5 is 1.5 steps, which rounds to 2 and gives 1.0. The negative halves matter
// most: adding a half and rounding down would turn -2.5 into -2 instead of -3.
TEST(Point3D, SnappingRoundsHalvesAwayFromZero)
{
    struct Case {
        double value, step, expected;
    } cases[] = {{0.75, 0.5, 1.0}, {-0.75, 0.5, -1.0}, {-2.4, 1, -2},
                 {-2.6, 1, -3},    {2.5, 1, 3},        {-2.5, 1, -3}};
    for (const Case& c : cases) {
        CPoint3D p(c.value, 0, 0, 1);
        p.SnapToGrid(c.step);
        EXPECT_DOUBLE_EQ(p.x, c.expected) << c.value << " step " << c.step;
        EXPECT_EQ(p.flag, 1);
    }
}

TEST(Point3DList, SerialisedBytes)
{
    CPoint3DList empty;
    CMemFile emptyFile;
    ASSERT_TRUE(empty.Write(&emptyFile, true));
    // Four bytes of text length, five of version text and four of count make 13. The length is
    // passed explicitly because the string contains zero bytes.
    EXPECT_EQ(emptyFile.View(), std::string("\x05\x00\x00\x00v1.00\x00\x00\x00\x00", 13));

    CPoint3DList one;
    one.AddXYZFlag(1, 2, 3, 1);
    CMemFile withFlags, withoutFlags;
    ASSERT_TRUE(one.Write(&withFlags, true));
    ASSERT_TRUE(one.Write(&withoutFlags, false));
    const std::string header("\x05\x00\x00\x00v1.00\x01\x00\x00\x00", 13);
    const std::string xyz("\x00\x00\x00\x00\x00\x00\xf0\x3f"
                          "\x00\x00\x00\x00\x00\x00\x00\x40"
                          "\x00\x00\x00\x00\x00\x00\x08\x40",
                          24);
    // The flag adds a single byte after the coordinates, so a point takes 25 bytes with it and 24
    // without.
    EXPECT_EQ(withFlags.View(), header + xyz + "\x01");
    EXPECT_EQ(withoutFlags.View(), header + xyz);
    EXPECT_FALSE(one.Write(nullptr, true));
    EXPECT_FALSE(CPoint3D().Write(nullptr, true));
}

TEST(Point3DList, ReadsWhatItWrote)
{
    CPoint3DList list;
    list.AddXYZFlag(1.5, -2, 1e-3, 0);
    list.AddXYZFlag(4, 5, 6, 9);
    for (bool withFlag : {true, false}) {
        CMemFile file;
        ASSERT_TRUE(list.Write(&file, withFlag));
        file.SeekToBegin();
        CPoint3DList read;
        ASSERT_TRUE(read.Read(&file, withFlag));
        ASSERT_EQ(read.size(), 2u);
        // Without the flag byte in the stream, the flag 9 is lost and reads as 0.
        EXPECT_EQ(read[1]->flag, withFlag ? 9 : 0);
        CMemFile again;
        read.Write(&again, withFlag);
        EXPECT_EQ(again.View(), file.View());
    }
}

TEST(Point3DList, RefusesNewerVersionsAndImpossibleCounts)
{
    CPoint3DList list;
    list.AddXYZ(1, 1, 1);
    // The count is zero, so the version text alone must cause the refusal. The point already in
    // the list has to go as well.
    CMemFile newer(std::string("\x05\x00\x00\x00v2.00\x00\x00\x00\x00", 13));
    EXPECT_FALSE(list.Read(&newer, true));
    EXPECT_TRUE(list.empty());

    // The largest 32-bit count is followed by the bytes of a single point.
    CMemFile huge(std::string("\x05\x00\x00\x00v1.00\xff\xff\xff\xff", 13) + std::string(25, '\0'));
    EXPECT_FALSE(list.Read(&huge, true));

    // The count fits without flags but not with them.
    CMemFile cut(std::string("\x05\x00\x00\x00v1.00\x02\x00\x00\x00", 13) + std::string(48, '\0'));
    // Two points need 50 bytes with flags and 48 without, and 48 are there.
    EXPECT_FALSE(list.Read(&cut, true));
    // The refused read has already moved the file position, so the second try must start again
    // from the front.
    cut.SeekToBegin();
    EXPECT_TRUE(list.Read(&cut, false));
    EXPECT_EQ(list.size(), 2u);
}

TEST(Point3DList, StreamWithANonFiniteCoordinateFails)
{
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Two points have six coordinates, and each is spoiled in turn, so a check that skips one
        // axis or the second point would be noticed.
        for (int at = 0; at < 6; ++at) {
            SCOPED_TRACE(testing::Message() << "coordinate " << at << " = " << bad);
            CPoint3DList points;
            points.AddXYZ(1, 2, 3);
            points.AddXYZ(4, 5, 6);
            CMemFile file;
            ASSERT_TRUE(points.Write(&file, true));
            // The offset skips the 13 header bytes, then 25 per point and 8 per coordinate. For at
            // = 4, the second point's y, that is 13 + 25 + 8 = 46.
            file.Seek(4 + 5 + 4 + (at / 3) * 25 + (at % 3) * 8, CFile::begin);
            WriteDoubleLE(&file, bad);
            file.SeekToBegin();
            EXPECT_FALSE(points.Read(&file, true));
            // A good first point must not survive when the second one is bad.
            EXPECT_TRUE(points.empty());
        }
    }
}

TEST(Point3DList, CopyingOperationsAndFlags)
{
    CPoint3D flagged(1, 2, 3, 1);
    CPoint3DList list;
    // The adding calls return the index of the new point and store a copy that keeps the flag.
    EXPECT_EQ(list.AddPoint(flagged), 0);
    EXPECT_EQ(list.Append(flagged), 1);
    list.InsertAt(0, CPoint3D(9, 9, 9, 1));
    EXPECT_EQ(list.AddXYZ(4, 5, 6), 3);
    // AddZero returns a pointer to the element the list owns, not to a separate point.
    CPoint3D* zero = list.AddZero();
    EXPECT_EQ(zero, list[4].get());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list[i]->flag, 1);

    CPoint3DList copy;
    copy.AddXYZ(7, 7, 7);
    // Assign replaces the old content and clears the flags, unlike AddPoint, Append and InsertAt.
    copy.Assign(list);
    ASSERT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy[0]->x, 9);
    for (const auto& p : copy)
        EXPECT_EQ(p->flag, 0);

    CPoint3DList three;
    for (int i = 0; i < 3; ++i)
        three.AddXYZ(i, 0, 0);
    three.DeleteAt(0);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0]->x, 1);
    EXPECT_EQ(three[1]->x, 2);
}

// The points at 0.4e-7 and 0.8e-7 lie within 1e-7 of the kept 0.0 and go. 1.2e-7 stays although
// its neighbour is only 0.4e-7 away, because the comparison is with the kept point. Comparing
// neighbours would drop the whole chain down to one point.
TEST(Point3DList, RemoveCoincidentPointsComparesWithTheKeptPoint)
{
    CPoint3DList list;
    for (double x : {0.0, 0.4e-7, 0.8e-7, 1.2e-7, 5.0, 5.0})
        list.AddXYZ(x, 0, 0);
    list.RemoveCoincidentPoints();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->x, 0.0);
    EXPECT_EQ(list[1]->x, 1.2e-7);
    EXPECT_EQ(list[2]->x, 5.0);
}

TEST(Point3DList, CollinearVertexWrapsToPointOne)
{
    // The last point repeats the first, so the corner there is formed with point 1 as its next
    // neighbour. In the square that is a right angle, as at the other corners.
    CPoint3DList square;
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})
        square.AddXYZ(x, y, 0);
    EXPECT_FALSE(square.HasCollinearVertex());

    // The closing vertex (0, 0) lies between (0, 1) and point 1 (0, -1).
    CPoint3DList wrap;
    for (auto [x, y] : {std::pair{0, 0}, {0, -1}, {1, -1}, {1, 1}, {0, 1}, {0, 0}})
        wrap.AddXYZ(x, y, 0);
    EXPECT_TRUE(wrap.HasCollinearVertex());
}
