/*
 * Checks linear dimensions: measured length, text placement, line gaps, leaders and arrows, plus
 * the rule that decides what fits between the extension lines. A test changes the fixture's style,
 * then calls Make again, which lays out the one shared element and returns its data.
 * BuildKind17Pieces has to run before line pieces, text block or text box are read. Expected
 * positions use the measured text width, as it depends on the font. Where no gap or no leader
 * exists, its two points are expected at (0, 0).
 */
#include "DimensionTestSupport.h"
#include "DrawingTestSupport.h"

#include "drawing/annotation/LinearDimension.h"

#include <gtest/gtest.h>

namespace {

struct LinearFixture : ::testing::Test {
    // Declared before element, so it is destroyed after it; Make hands element this address.
    CDimStyle style = PlainDimStyle();
    CElement element;

    CLinearDimData* Make(CPointListPoint o1, CPointListPoint o2, CPointListPoint at, int16_t type,
                         double rotation = 0.0, uint8_t fixed = 0)
    {
        element.MakeLinearDimension(o1, o2, at, 0.0, type, rotation, fixed, "", &style, nullptr);
        return element.GetLinearDimData();
    }
    // Width and height of the text "100.00" and the like, as measured.
    double W(CLinearDimData* d) { return d->TextWidth(); }
};

} // namespace

TEST_F(LinearFixture, AutomaticTypeFollowsTheLocation)
{
    // Type 0 lets the location choose: a point to the left of two origins lying above each other
    // gives type 2 and a vertical line at x = -20.
    CLinearDimData* d = Make(Pt(0, 0), Pt(0, 100), Pt(-20, 50), 0);
    EXPECT_EQ(d->type, 2);
    EXPECT_DOUBLE_EQ(d->angle, 1.570796326794897);
    EXPECT_POINT(d->lineStart, -20, 0);
    EXPECT_POINT(d->lineEnd, -20, 100);
    EXPECT_DOUBLE_EQ(d->measured, 100.0);

    d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 30), 0);
    EXPECT_EQ(d->type, 1);
    EXPECT_POINT(d->lineStart, 0, 30);
    EXPECT_POINT(d->lineEnd, 100, 30);

    // Type 3 measures along the origins themselves: sqrt(30 * 30 + 40 * 40) = 50, at the angle
    // atan2(40, 30), about 0.927.
    d = Make(Pt(0, 0), Pt(30, 40), Pt(-10, 20), 3);
    EXPECT_NEAR(d->measured, 50.0, 1e-12);
    EXPECT_NEAR(d->angle, 0.9272952180016122, 1e-15);
    EXPECT_EQ(element.GetKind(), 17);
    EXPECT_TRUE(element.GetFlags() & ELEMF_CHANGED);
}

TEST_F(LinearFixture, TextRotationNormalisesIntoItsOwnRange)
{
    style.textOrientation = 1;
    // Origins given right to left turn the line by pi. The text would stand upside down, so
    // 3.1415925535897937, a little under pi, is subtracted, leaving about 1e-7.
    CLinearDimData* d = Make(Pt(10, 0), Pt(0, 0), Pt(5, 10), 1);
    EXPECT_DOUBLE_EQ(d->angle, 3.141592653589793);
    EXPECT_DOUBLE_EQ(d->textRotation, 3.141592653589793 - 3.1415925535897937);
    style.textOrientation = 0;
    d = Make(Pt(10, 0), Pt(0, 0), Pt(5, 10), 1);
    EXPECT_EQ(d->textRotation, 0.0);

    // The last argument makes the rotation before it count. -1.5708 is below the range and gets
    // the same amount added, which ends just short of pi / 2.
    d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 20), 1, -1.570796326794897, 1);
    EXPECT_DOUBLE_EQ(d->textRotation, 1.570796226794897);
    d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 20), 1, 200.0, 1);
    EXPECT_EQ(d->textRotation, 0.0);
}

TEST_F(LinearFixture, WideDimensionSplitsItsLineAroundTheText)
{
    CLinearDimData* d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 20), 1);
    // Half the text width plus a gap of 2: a text 20 wide would split the line at 38 and 62.
    const double half = W(d) / 2 + 2.0;
    EXPECT_TRUE(d->fit.textInside);
    EXPECT_TRUE(d->fit.arrowsInside);
    EXPECT_POINT(d->textPosition, 50, 20);
    EXPECT_POINT(d->inner1, 50 - half, 20);
    EXPECT_POINT(d->inner2, 50 + half, 20);
    EXPECT_POINT(d->leaderStart, 0, 0);
    EXPECT_POINT(d->leaderEnd, 0, 0);

    ASSERT_TRUE(element.BuildKind17Pieces(nullptr));
    const auto dim = Pieces(d->dimLinePieces);
    ASSERT_EQ(dim.size(), 2u);
    // Both halves run from the text outwards, so x2 is the end at the extension line. The tick
    // test looks there for the lengthened ends.
    EXPECT_NEAR(dim[0].x1, 50 - half, 1e-4);
    EXPECT_NEAR(dim[0].x2, 0, 1e-4);
    EXPECT_NEAR(dim[1].x1, 50 + half, 1e-4);
    EXPECT_NEAR(dim[1].x2, 100, 1e-4);
    const auto ext = Pieces(d->extLinePieces);
    ASSERT_EQ(ext.size(), 2u);
    EXPECT_NEAR(ext[0].y1, 1, 1e-4);  // offset 1 from the origin
    EXPECT_NEAR(ext[0].y2, 22, 1e-4); // 2 beyond the line
    EXPECT_NEAR(ext[1].x1, 100, 1e-4);

    ASSERT_EQ(d->textBlock.size(), 1u);
    EXPECT_EQ(d->textBlock[0].text, "100.00");
    EXPECT_POINT(d->textBlock[0].anchor, 50, 20);
    EXPECT_EQ(d->textBlock[0].alignment, 4);
    EXPECT_DOUBLE_EQ(d->textBlock[0].height, 5.0);

    int t1, t2;
    double s1, s2, a1, a2;
    CPointListPoint p1, p2;
    element.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(t2, 0);
    EXPECT_DOUBLE_EQ(s1, 2.0);
    EXPECT_POINT(p1, 0, 20);
    EXPECT_POINT(p2, 100, 20);
    // pi and -pi are the same direction, hence the absolute value.
    EXPECT_NEAR(std::fabs(a1), 3.141592653589793, 1e-12); // pointing out of the line
    EXPECT_NEAR(a2, 0.0, 1e-12);
}

TEST_F(LinearFixture, NarrowDimensionMovesTheTextOutWithALeader)
{
    CLinearDimData* d = Make(Pt(0, 0), Pt(10, 0), Pt(5, 10), 1);
    const double t = W(d) + 4.0; // the text box's width covers the whole line
    EXPECT_FALSE(d->fit.textInside);
    EXPECT_TRUE(d->fit.arrowsInside);
    // The leader is 2 long and the text box starts where it ends, at 12, so the centre lies half a
    // box further; a box 24 wide would be centred on 24.
    EXPECT_POINT(d->textPosition, 10 + 2 + t / 2, 10);
    EXPECT_POINT(d->inner1, 0, 0);
    EXPECT_POINT(d->inner2, 0, 0);
    EXPECT_POINT(d->leaderStart, 10, 10);
    EXPECT_POINT(d->leaderEnd, 12, 10);
    ASSERT_TRUE(element.BuildKind17Pieces(nullptr));
    const auto dim = Pieces(d->dimLinePieces);
    ASSERT_EQ(dim.size(), 2u); // the whole line, then the leader
    EXPECT_NEAR(dim[0].x1, 0, 1e-4);
    EXPECT_NEAR(dim[0].x2, 10, 1e-4);
    EXPECT_NEAR(dim[1].x1, 10, 1e-4);
    EXPECT_NEAR(dim[1].x2, 12, 1e-4);
}

TEST_F(LinearFixture, ArrowsOutsideGetStubsOrNothingWhenSuppressed)
{
    style.fitMode = 1;
    CLinearDimData* d = Make(Pt(0, 0), Pt(20, 0), Pt(10, 10), 1);
    // Guards the premise: the text has to fit into 20 by itself, and its width depends on the
    // font.
    ASSERT_LT(W(d) + 4.0, 20.0);
    EXPECT_TRUE(d->fit.textInside);
    EXPECT_FALSE(d->fit.arrowsInside);
    EXPECT_POINT(d->inner1, -4, 10);
    EXPECT_POINT(d->inner2, 24, 10);
    int t1, t2;
    double s1, s2, a1, a2;
    CPointListPoint p1, p2;
    element.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    EXPECT_NEAR(a1, 0.0, 1e-12); // pointing in from the stub
    EXPECT_NEAR(std::fabs(a2), 3.141592653589793, 1e-12);

    style.suppressArrowsOutside = 1;
    d = Make(Pt(0, 0), Pt(20, 0), Pt(10, 10), 1);
    element.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    // Type -1 stands for no arrow. The stubs go too, while both extension lines stay.
    EXPECT_EQ(t1, -1);
    EXPECT_EQ(t2, -1);
    ASSERT_TRUE(element.BuildKind17Pieces(nullptr));
    EXPECT_TRUE(Pieces(d->dimLinePieces).empty());
    EXPECT_EQ(Pieces(d->extLinePieces).size(), 2u);
}

TEST_F(LinearFixture, TicksLetTheLineRunPastTheExtensionLines)
{
    style.firstArrow = 4;
    style.secondArrow = 5;
    style.dimLineExtension = 1.5f;
    CLinearDimData* d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 20), 1);
    ASSERT_TRUE(element.BuildKind17Pieces(nullptr));
    auto dim = Pieces(d->dimLinePieces);
    ASSERT_EQ(dim.size(), 2u);
    EXPECT_NEAR(dim[0].x2, -1.5, 1e-4);
    EXPECT_NEAR(dim[1].x2, 101.5, 1e-4);

    style.verticalTextPlacement = 1;
    style.textOrientation = 1; // text above a whole line
    d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 20), 1);
    ASSERT_TRUE(element.BuildKind17Pieces(nullptr));
    dim = Pieces(d->dimLinePieces);
    ASSERT_EQ(dim.size(), 1u);
    EXPECT_NEAR(dim[0].x1, -1.5, 1e-4);
    EXPECT_NEAR(dim[0].x2, 101.5, 1e-4);
    // The text rests on the line at y = 20, so its centre is half its height above.
    EXPECT_NEAR(d->textPosition.y, 20 + d->TextHeight() / 2, 1e-9);
}

TEST_F(LinearFixture, TextPlacedByTheUserGetsALeaderFromTheNearerEnd)
{
    style.userPositionedText = 1;
    CLinearDimData* d = Make(Pt(0, 0), Pt(100, 0), Pt(150, 60), 1);
    EXPECT_EQ(d->textPlacedByUser, 1);
    EXPECT_POINT(d->textPosition, 150, 60);
    EXPECT_POINT(d->leaderStart, 100, 60);
    EXPECT_POINT(d->leaderEnd, 150 - W(d) / 2 - 2, 60);
    EXPECT_TRUE(d->fit.arrowsInside);

    // Placed on the line: no leader.
    d = Make(Pt(0, 0), Pt(100, 0), Pt(30, 60), 1);
    EXPECT_POINT(d->leaderStart, 0, 0);
    EXPECT_POINT(d->leaderEnd, 0, 0);
}

TEST_F(LinearFixture, TextBesideTheFirstExtensionLine)
{
    style.horizontalTextPlacement = 3;
    CLinearDimData* d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 20), 1);
    EXPECT_DOUBLE_EQ(d->textRotation, 1.570796326794897);
    // The text stands upright along the extension line, so half its width counts in y. The 2 + 2
    // is the run of the extension line past y = 20 plus the text gap.
    EXPECT_POINT(d->textPosition, 0, 20 + (2 + 2) + W(d) / 2);
    EXPECT_POINT(d->inner1, 0, 0); // no cover
}

TEST(DimFit, DecisionsOfTheFitModes)
{
    // In mode 0, 30 for the text and 8 for the arrows need 38: at 50 both stay, at 35 only the
    // larger, the text, and at 20 only the arrows, as 30 no longer fits. With 5 and 8 at 10 the
    // arrows are the larger and stay. Mode 7 keeps both even at 5.
    struct Case {
        int mode;
        double t, a, l;
        bool arc, text, arrows;
    } cases[] = {
        {0, 30, 8, 20, false, false, true},  {0, 30, 8, 35, false, true, false},
        {0, 30, 8, 50, false, true, true},   {0, 30, 40, 20, false, false, false},
        {0, 5, 8, 10, false, false, true},   {0, 5, 8, 7, false, true, false},
        {0, 5, 8, 4, false, false, false},   {1, 30, 8, 35, false, true, false},
        {1, 30, 8, 20, false, false, false}, {2, 30, 8, 35, false, false, true},
        {2, 30, 8, 5, false, false, false},  {3, 30, 8, 35, false, false, false},
        {4, 30, 8, 35, false, true, false},  {4, 30, 8, 35, true, true, true},
        {4, 30, 8, 5, true, true, false},    {7, 30, 8, 5, false, true, true},
    };
    for (const Case& c : cases) {
        const CDimFit fit = DecideDimFit(false, c.mode, c.t, c.a, c.l, c.arc);
        EXPECT_EQ(fit.textInside, c.text) << c.mode << " " << c.t << " " << c.a << " " << c.l;
        EXPECT_EQ(fit.arrowsInside, c.arrows) << c.mode << " " << c.t << " " << c.a << " " << c.l;
    }
    // With the first argument true, mode 3 keeps the text inside although 38 exceeds 35. The
    // arrows then depend on the last argument: when it is true, their 8 is enough to fit without
    // counting the text.
    EXPECT_FALSE(DecideDimFit(true, 3, 30, 8, 35, false).arrowsInside);
    EXPECT_TRUE(DecideDimFit(true, 3, 30, 8, 35, true).arrowsInside);
    EXPECT_TRUE(DecideDimFit(true, 3, 30, 8, 35, false).textInside);
}

TEST_F(LinearFixture, TextBesideAnExtensionLineKeepsTheArrowRoom)
{
    for (int placement : {1, 2}) {
        style.horizontalTextPlacement = int16_t(placement);
        CLinearDimData* d = Make(Pt(0, 0), Pt(100, 0), Pt(50, 20), 1);
        const double t = W(d) + 4.0;
        // Moves the text towards one side but leaves half of the arrow room of 8 there. A box 24
        // wide gives a shift of 34: for placement 1 the centre is 16 and the box spans 4 to 28.
        const double shift = (100 - 8 - t) / 2 * (placement == 1 ? -1 : 1);
        EXPECT_POINT(d->textPosition, 50 + shift, 20);
        EXPECT_POINT(d->inner1, 50 + shift - t / 2, 20);
        EXPECT_POINT(d->inner2, 50 + shift + t / 2, 20);
    }
}

TEST_F(LinearFixture, BoundingRectHoldsTheTextAndLinesOutsideTheCurve)
{
    // The text stands beside the first extension line, far outside the
    // definition points: extents, culling and picking must still see it.
    CLinearDimData* d = Make(Pt(0, 0), Pt(4, 0), Pt(-30, 20), 1);
    CDoubleRect box;
    element.GetBoundingRect(box);
    // Runs after the box was taken, so the box had to be found without these pieces; the corners
    // filled in here are then tested against it.
    ASSERT_TRUE(element.BuildKind17Pieces(nullptr));
    for (const DimPoint& p : d->textBox)
        EXPECT_TRUE(box.left <= p.x + 1e-9 && p.x <= box.right + 1e-9 && box.bottom <= p.y + 1e-9 &&
                    p.y <= box.top + 1e-9)
            << p.x << " " << p.y;
    EXPECT_GE(box.top, 20.0);
    // Measuring builds nothing that the drawing would then take as current.
    element.Invalidate();
    CDoubleRect again;
    element.GetBoundingRect(again);
    EXPECT_TRUE(d->textBox.empty());
    EXPECT_DOUBLE_EQ(again.left, box.left);
    EXPECT_DOUBLE_EQ(again.top, box.top);
}
