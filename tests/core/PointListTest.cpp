/*
 * Covers the two-dimensional point list: sorting, searching, thinning, copying and its three
 * storage forms, namely settings keys, a binary stream and coordinate text files, together with
 * the line intersection functions. The storage tests write or forge the data, load it into a list
 * and compare coordinates. Flags are not stored, so loaded points carry flag 1. Damaged counts,
 * non-finite numbers and oversized files get the closest attention, since a loader must neither
 * trust a count nor let such a number into the list.
 */
#include "core/PointList.h"

#include "core/BinaryStream.h"
#include "core/MemFile.h"
#include "core/SettingsFile.h"

#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

#include <utility>
#include <vector>

namespace {

// Puts each x on the axis with y = 0 and flag 1, so a test can state its input as plain numbers.
CPointList listOfX(const std::vector<double>& xs)
{
    CPointList list;
    for (double x : xs)
        list.AddPoint(x, 0.0, 1);
    return list;
}

// Reads the x values back in list order, which lets a whole result be compared at once.
std::vector<double> xsOf(const CPointList& list)
{
    std::vector<double> xs;
    for (const auto& p : list)
        xs.push_back(p->x);
    return xs;
}

} // namespace

TEST(PointList, SortsByEachKeyInBothDirections)
{
    auto sorted = [](std::vector<double> xs, bool ascending) {
        CPointList list = listOfX(xs);
        list.SortByX(ascending);
        return xsOf(list);
    };
    EXPECT_EQ(sorted({1, 3, 2}, false), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(sorted({1, 3, 2}, true), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(sorted({}, true), (std::vector<double>{}));
    EXPECT_EQ(sorted({7}, false), (std::vector<double>{7}));
    // An odd number of points with negatives and a repeated 3, so the halved gaps do not divide
    // the length evenly.
    EXPECT_EQ(sorted({9, -4, 0, 12, 3, 3, -8, 5, 1}, true),
              (std::vector<double>{-8, -4, 0, 1, 3, 3, 5, 9, 12}));

    CPointList byY;
    for (double y : {2.0, -1.0, 5.0})
        byY.AddPoint(0, y, 1);
    byY.SortByY(false);
    EXPECT_EQ(byY[0]->y, 5.0);
    EXPECT_EQ(byY[2]->y, -1.0);

    CPointList byDistance = listOfX({-10, 1, 4, -2});
    // The distances are 10, 1, 4 and 2, so -2 comes before 4 although it lies on the other side of
    // the origin.
    byDistance.SortByDistance(CPointListPoint(0, 0), true);
    EXPECT_EQ(xsOf(byDistance), (std::vector<double>{1, -2, 4, -10}));
}

TEST(PointList, EqualKeysKeepTheirPlaceAndPointsMoveWhole)
{
    CPointList list;
    for (int i = 0; i < 5; ++i) {
        // All keys are equal, and the tag records the starting index, so any needless exchange
        // becomes visible.
        list.AddPoint(2.0, i, 1);
        list[i]->tag = i;
    }
    list.SortByX(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[i]->tag, i);

    CPointList mixed;
    mixed.AddPoint(3, 30, 0);
    mixed.AddPoint(1, 10, 7);
    mixed.SortByX(true);
    // The y and the flag must travel with the x, which shows that whole points are exchanged and
    // not only the sort key.
    EXPECT_EQ(mixed[0]->y, 10);
    EXPECT_EQ(mixed[0]->flag, 7);
}

// The order of equal keys depends on the passes, so a stable library sort is no replacement. With
// keys 2a, 2b, 1, 3 the gap of 2 exchanges the first and third, giving 1, 2b, 2a, 3, and the gap
// of 1 leaves that alone: the two equal keys have changed places.
TEST(PointList, SortOrderMatchesTheRepeatedExchangePasses)
{
    // The passes as they are described, on plain keys with their tags.
    auto reference = [](std::vector<std::pair<double, int>> v, bool ascending) {
        size_t n = v.size();
        // The gap starts at half the length and is halved down to 1. For a single element it is 0
        // at once and nothing runs.
        for (size_t gap = n / 2; gap > 0; gap /= 2) {
            // A gap is repeated until a full pass makes no exchange; only then does the next
            // smaller gap begin.
            for (bool exchanged = true; exchanged;) {
                exchanged = false;
                for (size_t i = 0; i < n - gap; ++i) {
                    // The comparison is strict in both directions. Exchanging equal keys would
                    // keep a pass reporting changes, and the loop would not end.
                    bool swap = ascending ? v[i].first > v[i + gap].first : v[i].first < v[i + gap].first;
                    if (swap) {
                        std::swap(v[i], v[i + gap]);
                        exchanged = true;
                    }
                }
            }
        }
        return v;
    };
    // A fixed seed gives the same keys on every run, so a failing round can be repeated.
    unsigned seed = 99;
    for (int round = 0; round < 40; ++round) {
        // Round 0 uses 256, a power of two, where each halving of the gap is exact. The later
        // rounds grow from 14 to 508 points.
        int n = round == 0 ? 256 : 1 + round * 13;
        std::vector<std::pair<double, int>> keys;
        CPointList list;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Few distinct values, so that equal keys are common; some rounds
            // zig-zag, which the passes find hardest.
            double x = round % 3 == 0 ? (i % 2 ? 1000 + i / 2 : i / 2) : double((seed >> 16) % 7);
            keys.emplace_back(x, i);
            list.AddPoint(x, 0, 1);
            list.back()->tag = i;
        }
        // Zig-zag rounds are the multiples of 3 and ascending rounds the even ones, so both kinds
        // of key meet both directions.
        bool ascending = round % 2 == 0;
        auto expected = reference(keys, ascending);
        // The tags are compared below, since equal x values would hide a difference in order.
        list.SortByX(ascending);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(list[i]->tag, expected[size_t(i)].second) << "round " << round << " index " << i;
    }
}

TEST(PointList, ExtremesKeepTheFirstAndIgnoreValuesBeyondTheStart)
{
    CPointList list;
    list.AddPoint(0, 100000, 1);
    list.AddPoint(1, 100000, 1);
    // A y of 100000 is not below the value the search for the lowest starts from, so no point is
    // found even though the list has two. Callers must expect null from a list that is not empty.
    EXPECT_EQ(list.FindLowest(), nullptr);
    EXPECT_EQ(list.FindHighest(), list[0].get());

    CPointList points;
    points.AddPoint(5, 1, 1);
    points.AddPoint(-2, 7, 1);
    points.AddPoint(9, 7, 1);
    points.AddPoint(-2, -3, 1);
    // Points 1 and 2 share the highest y of 7, and the first of them is returned. In the same way
    // x = -2 occurs at points 1 and 3, and the leftmost is point 1.
    EXPECT_EQ(points.FindHighest(), points[1].get());
    EXPECT_EQ(points.FindLowest(), points[3].get());
    EXPECT_EQ(points.FindLeftmost(), points[1].get());
    EXPECT_EQ(points.FindRightmost(), points[2].get());

    CPointListPoint out(42, 42);
    // On an empty list the call returns false and leaves the output as it was.
    EXPECT_FALSE(CPointList().FindNearest(CPointListPoint(0, 0), &out));
    EXPECT_EQ(out.x, 42);
    EXPECT_TRUE(points.FindNearest(CPointListPoint(8, 6), &out));
    EXPECT_EQ(out.x, 9);
    EXPECT_EQ(CPointList().FindLowest(), nullptr);
}

// 0.5 and 0.9 are too close to 0 and go, 1.2 is kept, and 1.5 is then measured from 1.2 and goes.
// Measuring from the previous point, kept or not, would also lose 1.2.
TEST(PointList, RemoveClosePointsMeasuresFromTheLastKeptPoint)
{
    CPointList list = listOfX({0, 0.5, 0.9, 1.2, 1.5});
    list.RemoveClosePoints(1.0);
    EXPECT_EQ(xsOf(list), (std::vector<double>{0, 1.2}));

    // A distance of exactly the limit is enough to stay. 2.5 goes, and 3.5 is measured from 2, not
    // from the removed point.
    CPointList exact = listOfX({0, 1, 2, 2.5, 3.5});
    exact.RemoveClosePoints(1.0);
    EXPECT_EQ(xsOf(exact), (std::vector<double>{0, 1, 2, 3.5}));

    CPointList none;
    none.RemoveClosePoints(1.0);
    EXPECT_TRUE(none.empty());
}

TEST(PointList, FlagBoundsCoverOnlyMatchingPoints)
{
    CPointList list;
    list.AddPoint(5, 5, 2);
    list.AddPoint(-1, 3, 1);
    list.AddPoint(8, -4, 2);
    // The point with flag 1 would stretch the left side to -1 if it were counted. Top is the
    // larger y here, so top is 5 and bottom -4.
    CDoubleRect r = list.GetFlagBounds(2);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.bottom, -4);
    // When no point matches, the result is a null rectangle.
    EXPECT_TRUE(list.GetFlagBounds(0).IsNull());
}

TEST(PointList, CopiesAreDeep)
{
    auto original = std::make_unique<CPointList>(listOfX({1, 2}));
    CPointList copy(*original);
    CPointList assigned;
    assigned.AddPoint(99, 99, 1);
    assigned = copy;
    // The source is destroyed before its copies are read, so copies that shared its points would
    // be reading freed memory.
    original.reset();
    EXPECT_EQ(xsOf(copy), (std::vector<double>{1, 2}));
    EXPECT_EQ(xsOf(assigned), (std::vector<double>{1, 2}));

    assigned.Copy(copy, true);
    EXPECT_EQ(xsOf(assigned), (std::vector<double>{1, 2, 1, 2}));
    // Appending a list to itself must take the four points present at the start; following the
    // growing end would not finish.
    assigned.Copy(assigned, true);
    EXPECT_EQ(assigned.size(), 8u);
    // Equal values are not enough: the two lists must hold different point objects.
    EXPECT_NE(assigned[0], copy[0]);
}

TEST(PointList, SettingsKeysRoundTrip)
{
    TempDir dir;
    std::string path = dir.file("points.ini");
    {
        CSettingsFile settings(path, 0);
        CPointList list;
        list.AddPoint(1.5, -2.25, 0);
        list.AddPoint(3, 4, 5);
        list.SaveToSettings(&settings, "Sec", "K");
    }
    // The text is read after the writing settings object has gone out of scope.
    std::string text = ReadAll(path);
    for (const char* key : {"K_NumItems=2", "K_#0_x=1.50000000", "K_#0_y=-2.25000000", "K_#1_x=", "K_#1_y="})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    CSettingsFile settings(path, 0);
    CPointList loaded;
    // A point already in the list must be replaced by the loaded ones, not kept in front of them.
    loaded.AddPoint(7, 7, 1);
    loaded.LoadFromSettings(&settings, "Sec", "K");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->x, 1.5);
    EXPECT_EQ(loaded[0]->y, -2.25);
    EXPECT_EQ(loaded[1]->y, 4);
    // The points were saved with flags 0 and 5, but only coordinates have keys, so both come back
    // with 1.
    EXPECT_EQ(loaded[0]->flag, 1);
    EXPECT_EQ(loaded[1]->flag, 1);
}

// The points are those stored, whatever the count: a point is there when
// its x is.
TEST(PointList, SettingsPointsAreThoseStoredWhateverTheCount)
{
    TempDir dir;
    std::string path = dir.file("damaged.ini");
    // The stored x keys are #0 and #3. Index 1 has only a y and gives no point, index 2 has
    // nothing, and index 3 has no y, which reads as 0. The result is (1, 2) and (4, 0).
    WriteAll(path, "[Sec]\r\nK_NumItems=2000000000\r\nK_#0_x=1\r\nK_#0_y=2\r\nK_#1_y=3\r\nK_#3_x=4\r\n");
    CSettingsFile settings(path, 1);
    settings.Load();
    CPointList loaded;
    MessageRecorder messages;
    loaded.LoadFromSettings(&settings, "Sec", "K");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->y, 2.0);
    EXPECT_EQ(loaded[1]->x, 4.0);
    EXPECT_EQ(loaded[1]->y, 0.0);
    // The mismatch between count and points is told once, not once for each missing point.
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(PointList, SettingsCoordinatesThatAreNoFiniteNumberReadAsZero)
{
    TempDir dir;
    std::string path = dir.file("odd.ini");
    // 1e999 is well formed but too large for a double, so it has to be caught like the spelled-out
    // infinities. -1e-999 is too small, and its result only has to be finite.
    WriteAll(path, "[Sec]\r\nK_NumItems=3\r\nK_#0_x=nan\r\nK_#0_y=inf\r\nK_#1_x=-INFINITY\r\nK_#1_y=1e999\r\n"
                   "K_#2_x=2\r\nK_#2_y=-1e-999\r\n");
    CSettingsFile settings(path, 1);
    ASSERT_EQ(settings.Load(), 1);
    CPointList loaded;
    loaded.LoadFromSettings(&settings, "Sec", "K");
    // A bad coordinate becomes 0 but its point stays, so the number of points does not change.
    ASSERT_EQ(loaded.size(), 3u);
    for (const auto& p : loaded) {
        EXPECT_TRUE(std::isfinite(p->x));
        EXPECT_TRUE(std::isfinite(p->y));
    }
    EXPECT_EQ(loaded[0]->x, 0.0);
    EXPECT_EQ(loaded[1]->y, 0.0);
    EXPECT_EQ(loaded[2]->x, 2.0);
}

TEST(PointList, StreamLayoutAndRoundTrip)
{
    CPointList list;
    list.AddPoint(1.0, -2.0, 0);
    list.AddPoint(0.5, 3.0, 4);
    CMemFile file;
    list.WriteTo(&file);
    // A four-byte count and two points of two eight-byte doubles make 36 bytes, low byte first.
    // The length is given because the data contains zero bytes.
    const std::string expected("\x02\x00\x00\x00"
                               "\x00\x00\x00\x00\x00\x00\xf0\x3f"
                               "\x00\x00\x00\x00\x00\x00\x00\xc0"
                               "\x00\x00\x00\x00\x00\x00\xe0\x3f"
                               "\x00\x00\x00\x00\x00\x00\x08\x40",
                               36);
    EXPECT_EQ(file.View(), expected);

    file.SeekToBegin();
    CPointList read;
    read.ReadFrom(&file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->x, 0.5);
    // The second point was written with flag 4, which the stream has no room for.
    EXPECT_EQ(read[1]->flag, 1);
    CMemFile again;
    read.WriteTo(&again);
    EXPECT_EQ(again.View(), file.View());
}

TEST(PointList, StreamWithACountItCannotHoldFails)
{
    // The count is the int maximum, but only eight bytes follow, half of one point.
    CMemFile file(std::string("\xff\xff\xff\x7f\x00\x00\x00\x00\x00\x00\xf0\x3f", 12));
    CPointList list;
    EXPECT_THROW(list.ReadFrom(&file), CFileException);
    EXPECT_TRUE(list.empty());

    CMemFile negative(std::string("\xff\xff\xff\xff", 4));
    list.AddPoint(1, 1, 1);
    // A negative count is treated as an empty list: no exception, but the point added before is
    // removed.
    list.ReadFrom(&negative);
    EXPECT_TRUE(list.empty());
}

TEST(PointList, StreamWithANonFiniteCoordinateFails)
{
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Each of the four coordinates of two points is spoiled in turn, the others being 1.0.
        for (int at = 0; at < 4; ++at) {
            SCOPED_TRACE(testing::Message() << "coordinate " << at << " = " << bad);
            CMemFile file;
            WriteInt32LE(&file, 2);
            for (int k = 0; k < 4; ++k)
                WriteDoubleLE(&file, k == at ? bad : 1.0);
            file.SeekToBegin();
            CPointList list;
            EXPECT_THROW(list.ReadFrom(&file), CFileException);
            // The exception must not leave the points read before the bad one in the list.
            EXPECT_TRUE(list.empty());
        }
    }
}

TEST(PointList, TextFileGivesTitleAndNumberLines)
{
    TempDir dir;
    std::string path = dir.file("airfoil.dat");
    // The first line is the title. Only lines with two finite numbers give points, parted by a tab
    // or a space and with blanks around them allowed; "abc", the lone 5 and the line with nan are
    // passed over.
    WriteAll(path, "NACA 0012\r\n1.0\t2.0\r\nabc\r\n  3 4  \r\n5\r\nnan 1\r\n");
    CPointList list;
    std::string title;
    ASSERT_TRUE(list.LoadFromTextFile(path, &title));
    EXPECT_EQ(title, "NACA 0012");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->x, 1.0);
    EXPECT_EQ(list[0]->y, 2.0);
    EXPECT_EQ(list[1]->x, 3.0);
    EXPECT_EQ(list[1]->y, 4.0);
}

// A file missing, or larger than any coordinate file (3 GiB without a line
// end), is reported and not read; a large one of half a million points is
// read whole.
TEST(PointList, TextFilesMissingOrTooLargeAreReported)
{
    TempDir dir;
    const std::string huge = dir.file("huge.dat"), large = dir.file("large.dat");
    // A sparse file reports its full length while taking up hardly any disk space, so the test
    // stays cheap.
    WriteSparseFile(huge, uint64_t(3) << 30);
    std::string points = "half a million points\n";
    for (int i = 0; i < 500000; ++i)
        points += std::to_string(i) + " " + std::to_string(i % 97) + ".125\n";
    WriteAll(large, points);
    const struct {
        std::string path;
        size_t read; // points, or 0: refused
        const char* told;
    } cases[] = {
        {dir.file("missing.dat"), 0, "Failure on"},
        {huge, 0, "too large"},
        {large, 500000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        MessageRecorder recorder;
        CPointList list;
        // This point must be gone in all cases, also when the file is refused.
        list.AddPoint(1, 1, 1);
        std::string title = "old";
        const uint64_t before = BytesReadSoFar();
        EXPECT_EQ(list.LoadFromTextFile(c.path, &title), c.read > 0);
        // Up to 64 MiB may be read, ample for the large file but far below 3 GiB, so reading the
        // huge file first and refusing it afterwards fails here.
        EXPECT_LT(BytesReadSoFar() - before, uint64_t(64) << 20);
        EXPECT_EQ(list.size(), c.read);
        // A refused file gives exactly one message and a good one gives none.
        ASSERT_EQ(recorder.messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(recorder.messages[0].text.find(c.told), std::string::npos) << recorder.messages[0].text;
        }
    }
}

TEST(PointList, IntersectLinesCases)
{
    // a and b hold the two ends as x, y, x, y. With bounds the crossing must lie on both segments;
    // without, the lines run on, so y = x and y = 3 - x meet at (1.5, 1.5) beyond the ends.
    // Coincident segments give the middle of the shared part: 0 to 4 and 2 to 6 share 2 to 4,
    // hence 3. The x and y of a case without a hit are not used.
    struct Case {
        const char* name;
        double a[4], b[4];
        bool allowOverlap;
        bool bounds;
        bool hit;
        double x, y;
    } cases[] = {
        {"diagonals cross", {0, 0, 10, 10}, {0, 10, 10, 0}, false, true, true, 5, 5},
        {"parallel", {0, 0, 10, 10}, {0, 1, 10, 11}, true, true, false, 0, 0},
        {"vertical and horizontal", {5, 0, 5, 10}, {0, 3, 10, 3}, false, true, true, 5, 3},
        {"steep lines", {1, 0, 2, 10}, {2, 0, 1, 10}, false, true, true, 1.5, 5},
        {"vertical and diagonal", {1, 0, 1, 10}, {0, 0, 10, 10}, false, true, true, 1, 1},
        {"apart within bounds", {0, 0, 1, 1}, {3, 0, 4, -1}, false, true, false, 0, 0},
        {"apart as infinite lines", {0, 0, 1, 1}, {3, 0, 4, -1}, false, false, true, 1.5, 1.5},
        {"degenerate", {1, 1, 1, 1}, {0, 0, 5, 5}, true, false, false, 0, 0},
        {"coincident overlap", {0, 0, 4, 0}, {2, 0, 6, 0}, true, true, true, 3, 0},
        {"short overlap inside a long segment", {0, 0, 10, 0}, {8, 0, 9, 0}, true, true, true, 8.5, 0},
        {"coincident but apart", {0, 0, 4, 0}, {5, 0, 6, 0}, true, true, false, 0, 0},
        {"touching at an end, overlap allowed", {0, 0, 4, 0}, {4, -1, 4, 5}, true, true, true, 4, 0},
        {"touching at an end, strict", {0, 0, 4, 0}, {4, -1, 4, 5}, false, true, false, 0, 0},
        {"crossing at a corner of b, strict", {0, 0, 4, 4}, {2, 2, 4, 0}, false, true, false, 0, 0},
    };
    int bounds = 1;
    for (const Case& c : cases) {
        double out[2] = {0, 0};
        // A null last argument is what selects infinite lines.
        bool hit = IntersectLines(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], out,
                                  c.allowOverlap, c.bounds ? &bounds : nullptr);
        EXPECT_EQ(hit, c.hit) << c.name;
        // The point is compared only when a hit was both expected and found, so a wrong answer is
        // reported once.
        if (hit && c.hit) {
            EXPECT_NEAR(out[0], c.x, 1e-9) << c.name;
            EXPECT_NEAR(out[1], c.y, 1e-9) << c.name;
        }
    }
}

// The segments lie on one line and share the stretch from 2 to 4. While a[0] and b[0] both have
// tag 7 this is not taken as a hit, even with overlap allowed. Changing that one tag, with the
// same coordinates, makes it one.
TEST(PointList, SegmentsWithSharedTagsDoNotOverlap)
{
    CPointListPoint a[2] = {CPointListPoint(0, 0), CPointListPoint(4, 0)};
    CPointListPoint b[2] = {CPointListPoint(2, 0), CPointListPoint(6, 0)};
    a[0].tag = 7;
    a[1].tag = 1;
    b[0].tag = 7;
    b[1].tag = 2;
    double out[2];
    EXPECT_FALSE(IntersectSegments(a, b, out, true, nullptr));
    b[0].tag = 8;
    EXPECT_TRUE(IntersectSegments(a, b, out, true, nullptr));
}

TEST(PointList, StrictIntersectionEndsEvenWithUnmovableEnds)
{
    // At 1e12 a nudge of 1e-5 cannot move a coordinate; the retries must end.
    double out[2];
    // Doubles near 1e12 are about 1.2e-4 apart, so adding 1e-5 rounds back to the same value. The
    // segments touch at an end, which the strict mode does not accept.
    int bounds = 1;
    EXPECT_FALSE(
        IntersectLines(1e12, 0, 1e12 + 4096, 0, 1e12 + 4096, -4096, 1e12 + 4096, 4096, out, false, &bounds));
}

// The direction runs from the first argument to p. From (3, 4), at distance 5, a move of 5 gives
// (6, 8); a move of -10 then goes back the full distance to the origin.
TEST(PointList, MovePointAlongTheDirectionFromTheOrigin)
{
    double p[2] = {3, 4};
    MovePointAlong(CPointListPoint(0, 0), p, 5);
    EXPECT_NEAR(p[0], 6, 1e-12);
    EXPECT_NEAR(p[1], 8, 1e-12);
    MovePointAlong(CPointListPoint(0, 0), p, -10);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 0, 1e-12);
}
