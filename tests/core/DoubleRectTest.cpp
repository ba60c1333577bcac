/*
 * Fixes the geometry rules of CDoubleRect and the bytes of its stream form. The y axis points up,
 * so in normal form top is the larger value. The constructor takes left, top, right, bottom, but
 * the stream holds left, right, bottom, top, and the two orders are easily confused when a test is
 * changed. Comparisons allow small tolerances, which differ between containment and the test for
 * null.
 */
#include "core/DoubleRect.h"

#include "core/BinaryStream.h"
#include "core/FileException.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DoubleRect, SetGivesTheNormalForm)
{
    CDoubleRect r;
    // Both pairs arrive reversed and are swapped: 10 and -2 in x, -5 and 7 in y. The centre is
    // then (-2 + 10) / 2 = 4 and (7 - 5) / 2 = 1.
    r.Set(10, -5, -2, 7);
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.bottom, -5);
    EXPECT_EQ(r.Width(), 12);
    EXPECT_EQ(r.Height(), 12);
    CPointListPoint centre = r.CenterPoint();
    EXPECT_EQ(centre.x, 4);
    EXPECT_EQ(centre.y, 1);
    EXPECT_EQ(centre.flag, 1);
}

TEST(DoubleRect, IntersectToleratesTouchingButNotGaps)
{
    // In the first case left is max(0, 5) = 5, top min(10, 20) = 10, right min(10, 15) = 10 and
    // bottom max(0, 5) = 5. A shared edge counts as overlap and gives a rectangle of width 0.
    struct Case {
        const char* name;
        CDoubleRect a, b;
        bool overlap;
        CDoubleRect result;
    } cases[] = {
        {"overlap", {0, 10, 10, 0}, {5, 20, 15, 5}, true, {5, 10, 10, 5}},
        {"shared edge", {0, 10, 10, 0}, {10, 10, 20, 0}, true, {10, 10, 10, 0}},
        {"0.001 apart", {0, 10, 10, 0}, {10.001, 10, 20, 0}, false, {0, 0, 0, 0}},
        {"apart vertically", {0, 10, 10, 0}, {0, -1, 10, -5}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts with ones, so the zeros expected for separate rectangles must have been written.
        CDoubleRect r(1, 1, 1, 1);
        EXPECT_EQ(r.Intersect(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(c.a.Intersects(c.b), c.overlap) << c.name;
        EXPECT_DOUBLE_EQ(r.left, c.result.left) << c.name;
        EXPECT_DOUBLE_EQ(r.top, c.result.top) << c.name;
        EXPECT_DOUBLE_EQ(r.right, c.result.right) << c.name;
        EXPECT_DOUBLE_EQ(r.bottom, c.result.bottom) << c.name;
    }
}

TEST(DoubleRect, ContainmentHasAMarginOfAThousandth)
{
    CDoubleRect r(0, 10, 10, 0);
    // The points lie 0.0005 and 0.002 outside, clear of the margin itself, where rounding would
    // decide.
    EXPECT_TRUE(r.ContainsPoint(10.0005, 5));
    EXPECT_FALSE(r.ContainsPoint(10.002, 5));
    EXPECT_FALSE(r.ContainsPoint(5, -0.002));
    EXPECT_TRUE(r.ContainsRect(CDoubleRect(0, 10, 10, 0)));
    EXPECT_FALSE(r.ContainsRect(CDoubleRect(-1, 5, 5, 0)));
}

TEST(DoubleRect, UnionCountsANullRectangleAsTheOrigin)
{
    CDoubleRect r;
    // The null rectangle is not skipped but pulls left and bottom to 0.
    r.Union(CDoubleRect(), CDoubleRect(10, 20, 30, 10));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 0);
}

TEST(DoubleRect, InflateAndNullity)
{
    CDoubleRect r(0, 50, 100, 0);
    // The percentage is added on each side: 10 left and right make 120, 5 above and below make 60.
    // Left is then -10 and top 55 before the offset.
    r.InflatePercent(10);
    EXPECT_DOUBLE_EQ(r.Width(), 120);
    EXPECT_DOUBLE_EQ(r.Height(), 60);
    r.Offset(1, -1);
    EXPECT_DOUBLE_EQ(r.left, -9);
    EXPECT_DOUBLE_EQ(r.top, 54);

    EXPECT_TRUE(CDoubleRect(9e-6, -9e-6, 0, 0).IsNull());
    EXPECT_FALSE(CDoubleRect(2e-5, 0, 0, 0).IsNull());
    // Empty concerns the size, null the position as well: without width and height, but away from
    // the origin, this one is only empty.
    EXPECT_TRUE(CDoubleRect(5, 3, 5, 3).IsEmpty());
    EXPECT_FALSE(CDoubleRect(5, 3, 5, 3).IsNull());
}

TEST(DoubleRect, StreamsLeftRightBottomTop)
{
    CDoubleRect r(1.0, 4.0, 2.0, -2.0);
    CMemFile file;
    EXPECT_EQ(r.Write(&file), 1);
    // Four little-endian doubles: 1, 2, -2, 4. The length 32 is needed because the string contains
    // zero bytes.
    const std::string expected("\x00\x00\x00\x00\x00\x00\xf0\x3f"
                               "\x00\x00\x00\x00\x00\x00\x00\x40"
                               "\x00\x00\x00\x00\x00\x00\x00\xc0"
                               "\x00\x00\x00\x00\x00\x00\x10\x40",
                               32);
    EXPECT_EQ(file.View(), expected);

    file.SeekToBegin();
    CDoubleRect read;
    EXPECT_EQ(read.Read(&file), 1);
    CMemFile again;
    read.Write(&again);
    EXPECT_EQ(again.View(), expected);

    // With the last byte missing, the fourth number is incomplete and must throw instead of giving
    // a partial value.
    CMemFile shortFile(expected.substr(0, 31));
    EXPECT_THROW(read.Read(&shortFile), CFileException);
}

TEST(DoubleRect, StreamWithANonFiniteSideIsRefused)
{
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        for (int at = 0; at < 4; ++at) {
            SCOPED_TRACE(testing::Message() << "side " << at << " = " << bad);
            CMemFile file;
            for (int k = 0; k < 4; ++k)
                WriteDoubleLE(&file, k == at ? bad : 3.0);
            file.SeekToBegin();
            // The old values must survive even when the last number is the bad one, so Read has to
            // check all four before it stores the first.
            CDoubleRect read(1, 2, 3, 4);
            EXPECT_THROW(read.Read(&file), CFileException);
            EXPECT_EQ(read.left, 1);
            EXPECT_EQ(read.top, 2);
            EXPECT_EQ(read.bottom, 4);
        }
    }
}
