/*
 * Checks the geometry of radial and ordinate dimensions by making them from a few points and
 * comparing the leader, text and arrow positions with values worked out by hand. The radial tests
 * share a fixture that makes a dimension about the origin, and some then call PlaceRadialDimension
 * to have the text placed automatically. The ordinate tests look at the type and direction chosen
 * from the text position and at the vertices of the leader.
 */
#include "DimensionTestSupport.h"

#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

struct RadialFixture : ::testing::Test {
    CDimStyle style = PlainDimStyle();
    CElement element;

    // The centre is fixed at the origin, circle is a point on the circle and at is where the text
    // goes. The returned data belongs to the element, so the tests take the pointer anew after
    // each call.
    CRadialDimData* Make(CPointListPoint circle, CPointListPoint at, uint8_t diameter = 0)
    {
        element.MakeRadialDimension(Pt(0, 0), circle, at, 0.0, 0, "", &style, diameter);
        return element.GetRadialDimData();
    }
};

} // namespace

TEST_F(RadialFixture, PlacementPointOnTheRadiusLevelWithTheLocation)
{
    CRadialDimData* d = Make(Pt(6, 8), Pt(20, 4));
    EXPECT_DOUBLE_EQ(d->radius, 10.0);
    // The line from the centre to (6, 8) reaches the level of the location, y = 4, at (3, 4). That
    // is 5 from the centre, at the angle atan2(8, 6) = 0.9273.
    EXPECT_POINT(d->OuterPoint(), 3, 4);
    EXPECT_NEAR(d->leaderAngle, 0.9272952180016122, 1e-15);
    EXPECT_NEAR(d->outerDistance, 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(d->measured, 10.0);
    EXPECT_EQ(d->pieces[0], "R10.00");
    EXPECT_POINT(element.GetKind21LeaderPoint(), 6, 8);
    EXPECT_POINT(d->textPosition, 20, 4); // made dimensions keep their text where it was put
    EXPECT_EQ(d->textPlacedByUser, 1);

    d = Make(Pt(6, 8), Pt(20, 4), 1);
    EXPECT_DOUBLE_EQ(d->measured, 20.0);
    // The two bytes are the UTF-8 diameter sign. The literal is split because a hex escape takes
    // in as many hex digits as follow, and would swallow the 20.
    EXPECT_EQ(d->pieces[0], "\xC3\x98"
                            "20.00");

    // No crossing: halfway between location and circle point.
    d = Make(Pt(6, 8), Pt(20, 40));
    // The radius ends at y = 8 and never reaches y = 40, so the point is the mean of (20, 40) and
    // (6, 8).
    EXPECT_POINT(d->OuterPoint(), 13, 24);
}

TEST_F(RadialFixture, InsideTheCircleTheArrowPointsOutwards)
{
    CRadialDimData* d = Make(Pt(0, 10), Pt(25, 4));
    EXPECT_POINT(d->OuterPoint(), 0, 4);
    int t1, t2;
    double s1, s2, a1, a2;
    CPointListPoint p1, p2;
    element.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(t2, -1);
    EXPECT_POINT(p1, 0, 10);
    EXPECT_NEAR(a1, std::numbers::pi / 2, 1e-12);

    // Text not placed by the user: inside, towards the centre.
    d->textPlacedByUser = 0;
    element.PlaceRadialDimension(Pt(0, 4));
    // The text runs along the vertical radius, so its centre lies a gap of 2 and half its width
    // below the outer point at y = 4.
    EXPECT_POINT(d->textPosition, 0, 4 - 2 - d->TextWidth() / 2);
}

TEST_F(RadialFixture, OutsideTheCircleAHorizontalLanding)
{
    CRadialDimData* d = Make(Pt(10, 0), Pt(20, 0));
    d->textPlacedByUser = 0;
    element.PlaceRadialDimension(Pt(20, 0));
    const double w = d->TextWidth();
    EXPECT_EQ(d->textRotation, 0.0);
    // The landing ends at 24 and the text begins 2 further on, at 26, so its centre is half a
    // width beyond that.
    EXPECT_POINT(d->textPosition, 20 + 6 + w / 2, 0);
    EXPECT_POINT(d->leaderStart, 20, 0);
    EXPECT_POINT(d->leaderEnd, 24, 0); // 2 x arrow size from the outer point
    int t1, t2;
    double s1, s2, a1, a2;
    CPointListPoint p1, p2;
    element.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    EXPECT_NEAR(a1, std::numbers::pi, 1e-12); // pointing in

    element.PlaceRadialDimension(Pt(-20, 0)); // left of the centre: landing to the left
    EXPECT_POINT(d->textPosition, -20 - 6 - w / 2, 0);
}

TEST_F(RadialFixture, CentreMarks)
{
    style.centreMarkMode = 2;
    style.centreMarkSize = 2.0f;
    CRadialDimData* d = Make(Pt(10, 0), Pt(20, 0));
    ASSERT_TRUE(element.BuildKind21Pieces(nullptr));
    const auto ext = Pieces(d->extLinePieces);
    ASSERT_EQ(ext.size(), 6u);
    // The radius is 10 and the mark size 2. Four lines run inwards from 12, just outside the
    // circle, to 4 from the centre, and a small cross reaches 2 each way.
    const double expected[6][4] = {{-12, 0, -4, 0}, {12, 0, 4, 0}, {0, -12, 0, -4},
                                   {0, 12, 0, 4},   {-2, 0, 2, 0}, {0, -2, 0, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(ext[size_t(i)].x1, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(ext[size_t(i)].y1, expected[i][1], 1e-4) << i;
        EXPECT_NEAR(ext[size_t(i)].x2, expected[i][2], 1e-4) << i;
        EXPECT_NEAR(ext[size_t(i)].y2, expected[i][3], 1e-4) << i;
    }
    // The dimension is made again so that the changed style takes effect; without centre marks no
    // pieces may be left.
    style.centreMarkMode = 0;
    d = Make(Pt(10, 0), Pt(20, 0));
    ASSERT_TRUE(element.BuildKind21Pieces(nullptr));
    EXPECT_TRUE(d->extLinePieces.pieces.empty());
}

TEST(OrdinateDimension, AutomaticTypeDirectionAndRotation)
{
    CDimStyle style = PlainDimStyle();
    CElement element;
    element.MakeOrdinateDimension(Pt(0, 0), Pt(12, 30), Pt(12, 50), 0, 0.0, 0, "", &style, 0, 0);
    COrdinateDimData* d = element.GetOrdinateDimData();
    // Type 0 lets the text position decide. Text straight above the feature gives type 1, which
    // measures x, so the value is 12; text level with it, further down, gives type 2, which
    // measures y, so 30.
    EXPECT_EQ(d->type, 1);
    EXPECT_DOUBLE_EQ(element.GetOrdinateValue(), 12.0);
    EXPECT_DOUBLE_EQ(d->LeaderDirection(), 1.570796326794897);
    EXPECT_DOUBLE_EQ(d->textRotation, 1.570796326794897);

    // The leader: off the feature by the extension offset, a jog of one
    // arrow size before the text box, into the box's edge.
    const double half = d->TextWidth() / 2 + 2; // along y, the text being upright
    CPointList v;
    ASSERT_TRUE(element.GetVertices(v, element.GetCurve(1)));
    ASSERT_EQ(v.size(), 4u);
    // Worked back from the text: ey is the edge of its box and ky the jog one arrow size before
    // it. The first leg starts at 31, the feature plus an offset of 1, and stops an arrow size
    // short of ky, but is at least 2 long.
    const double ey = 50 - half, ky = ey - 2, leg = std::max(ky - 31 - 2, 2.0);
    EXPECT_POINT(*v[0], 12, 31);
    EXPECT_POINT(*v[1], 12, 31 + leg);
    EXPECT_POINT(*v[2], 12, ky);
    EXPECT_POINT(*v[3], 12, ey);

    element.MakeOrdinateDimension(Pt(0, 0), Pt(12, 30), Pt(40, 30), 0, 0.0, 0, "", &style, 0, 0);
    d = element.GetOrdinateDimData();
    EXPECT_EQ(d->type, 2);
    EXPECT_DOUBLE_EQ(d->measured, 30.0);
    EXPECT_EQ(d->LeaderDirection(), 0.0);
    EXPECT_EQ(d->textRotation, 0.0);

    // With the type given, the text only decides which way the leader runs: left of the feature
    // gives pi, and below it, in the next case, three halves of pi.
    element.MakeOrdinateDimension(Pt(0, 0), Pt(12, 30), Pt(-40, 30), 2, 0.0, 0, "", &style, 0, 0);
    EXPECT_DOUBLE_EQ(element.GetOrdinateDimData()->LeaderDirection(), 3.141592653589793);
    element.MakeOrdinateDimension(Pt(0, 0), Pt(12, 30), Pt(12, -30), 1, 0.0, 0, "", &style, 0, 0);
    EXPECT_DOUBLE_EQ(element.GetOrdinateDimData()->LeaderDirection(), 4.71238898038469);

    // A fixed rotation stays, normalised into -pi/2 to pi/2 inclusive.
    element.MakeOrdinateDimension(Pt(0, 0), Pt(12, 30), Pt(12, 50), 0, -1.570796326794897, 1, "", &style, 0,
                                  0);
    EXPECT_DOUBLE_EQ(element.GetOrdinateDimData()->textRotation, -1.570796326794897);
}

TEST(OrdinateDimension, TextNearTheFeatureGetsAFirstLegOfOneArrowSize)
{
    CDimStyle style = PlainDimStyle();
    // The tiny text puts the box edge near y = 30 and the jog near 28, both below the leader's
    // start at 31. The first leg would come out negative, so its minimum of 2 applies and it ends
    // at 33.
    style.textHeight = 0.01f;
    CElement element;
    element.MakeOrdinateDimension(Pt(0, 0), Pt(12, 30), Pt(12, 32), 0, 0.0, 0, "", &style, 0, 0);
    CPointList v;
    ASSERT_TRUE(element.GetVertices(v, element.GetCurve(1)));
    ASSERT_GE(v.size(), 2u);
    EXPECT_POINT(*v[0], 12, 31);
    EXPECT_POINT(*v[1], 12, 33);
}
