/*
 * Checks how a wire cut given on the two faces of a block is carried out to the machine's
 * carriages, and how the resulting paths are held against the travel limits. The geometry test
 * puts the carriage points back on the wire instead of comparing stored coordinates. The others
 * cover refused input, the bounds of a path and the wording of limit problems.
 */
#include "HotwireFixture.h"

#include "core/DoubleRect.h"
#include "hotwire/cut/CarriageExtension.h"

#include <cmath>

namespace {

CPointList Points(std::initializer_list<CPointListPoint> points)
{
    CPointList list;
    for (const CPointListPoint& p : points)
        list.AddPoint(p.x, p.y, p.flag);
    return list;
}

// The wire through the two face points, in (a, x, y): the carriage points
// lie on that line at a = 0 and a = D.
TEST(CarriageExtension, CarriagePointsLieOnTheWireAtTheCarriagePlanes)
{
    // L is the distance from the left carriage to the block, W the block's width and D the
    // distance between carriages. With 70, 50 and 200, the face points x = 40 and x = 31 give a
    // slope of -0.18, so the carriages stand at 52.6 and 16.6.
    struct Case {
        double L, W, D;
    } cases[] = {{0, 50, 50}, {70, 50, 200}, {10, 123.4, 600}, {0.5, 0.001, 3}};
    const CPointList left = Points({{0, 0, 1}, {0, 30, 1}, {12.5, 30, 0}, {40, -7, 0}, {0, 0, 1}});
    const CPointList right = Points({{0, 0, 1}, {0, 24, 1}, {9, 24, 0}, {31, -2, 0}, {0, 0, 1}});
    for (const Case& c : cases) {
        CPointList l, r;
        ASSERT_TRUE(ExtendFacesToCarriages(left, right, c.L, c.W, c.D, l, r));
        ASSERT_EQ(l.size(), left.size());
        ASSERT_EQ(r.size(), left.size());
        for (size_t i = 0; i < l.size(); ++i) {
            // The face points divide the carriage segment at L and L + W.
            for (double a : {c.L, c.L + c.W}) {
                // The exact comparison is sound because a is a copy of c.L or of c.L + c.W, and
                // these differ in all the cases.
                const CPointListPoint& face = a == c.L ? *left[i] : *right[i];
                EXPECT_NEAR(l[i]->x + (r[i]->x - l[i]->x) * a / c.D, face.x, 1e-9);
                EXPECT_NEAR(l[i]->y + (r[i]->y - l[i]->y) * a / c.D, face.y, 1e-9);
            }
            EXPECT_EQ(l[i]->flag, left[i]->flag);
            EXPECT_EQ(r[i]->flag, right[i]->flag);
        }
    }
}

TEST(CarriageExtension, RefusesFacesItCannotPairOrABlockWithoutWidth)
{
    const CPointList two = Points({{0, 0}, {1, 1}});
    const CPointList three = Points({{0, 0}, {1, 1}, {2, 2}});
    const CPointList none;
    struct Case {
        const char* name;
        const CPointList& left;
        const CPointList& right;
        double W;
    } cases[] = {{"unequal", two, three, 10},
                 {"empty", none, none, 10},
                 {"no width", two, two, 0},
                 {"tiny width", two, two, 1e-9},
                 {"not a number", two, two, NAN}};
    for (const Case& c : cases) {
        // Both outputs start with a point in them, so finding them empty shows that a refusal
        // clears old results.
        CPointList l = Points({{5, 5}}), r = Points({{5, 5}});
        EXPECT_FALSE(ExtendFacesToCarriages(c.left, c.right, 10, c.W, 100, l, r)) << c.name;
        EXPECT_TRUE(l.empty() && r.empty()) << c.name;
    }
}

TEST(CarriageExtension, BoundsLeaveOutTheMovesFromAndToHome)
{
    CDoubleRect box(1, 2, 3, 4);
    // With nothing left between the end moves the call fails, and the box keeps its old left edge.
    EXPECT_FALSE(CarriagePathBounds(Points({{0, 0}, {9, 9}}), box));
    EXPECT_EQ(box.left, 1);
    // The first two and the last two points do not count, which leaves (3,7) alone and a box
    // without width. The longer path below leaves three points, whose extremes make up the box.
    ASSERT_TRUE(CarriagePathBounds(Points({{-50, -50}, {0, 9}, {3, 7}, {0, 9}, {90, 90}}), box));
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.right, 3);
    ASSERT_TRUE(
        CarriagePathBounds(Points({{-50, -50}, {0, 9}, {3, 7}, {-2, 12}, {8, 1}, {0, 9}, {90, 90}}), box));
    EXPECT_EQ(box.left, -2);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 1);
    EXPECT_EQ(box.top, 12);
}

TEST(CarriageExtension, LimitProblemsNameTheCarriageAndTheAxis)
{
    // The limits are 600 in X and 200 in Y, and reaching them exactly is allowed. A path longer
    // than the travel is reported as that alone: -1 to 600 is 601 long, so its negative start is
    // not named too. One that would fit if moved is reported as negative or out of range, as 10 to
    // 600.5 is.
    struct Case {
        CDoubleRect bounds; // left, top, right, bottom
        bool left;
        std::vector<std::string> expected;
    } cases[] = {
        {{0, 200, 600, 0}, true, {}},
        {{-1e-6, 100, 50, 10}, true, {"Left Carriage: the X path has negative values"}},
        {{10, 100, 600.5, 10}, false, {"Right Carriage: the X path has values out of carriage range"}},
        {{-1, 100, 600, 10}, true, {"Left Carriage: the X path length is too long"}},
        {{-1, 201, 50, -1},
         false,
         {"Right Carriage: the X path has negative values", "Right Carriage: the Y path length is too long"}},
        {{10, 205, 50, 20}, true, {"Left Carriage: the Y path has values out of carriage range"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        AppendCarriageLimitProblems(problems, c.bounds, c.left, 600, 200);
        EXPECT_EQ(problems, c.expected);
    }
}

} // namespace
