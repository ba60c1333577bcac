/*
 * Checks how angular and arc dimensions derive their radius, measured value, text place, breaks
 * and arrows from a few input points, using right angles about the origin so that the results can
 * be worked out by hand. A fixture for each kind holds one style and one element; its helpers
 * rebuild that element for a given location and return the payload. Changes to the style therefore
 * have to come before the helper is called, and line pieces can be read only after the matching
 * build call has made them.
 */
#include "DimensionTestSupport.h"

#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.141592653589793;

struct AngularFixture : ::testing::Test {
    CDimStyle style = PlainDimStyle();
    CElement element;

    // The angle lies between the positive x and y axes, so the location alone decides the radius
    // and the side that is measured.
    CAngularDimData* Vertex(CPointListPoint at)
    {
        element.MakeAngularDimension(Pt(0, 0), Pt(10, 0), Pt(0, 10), at, 0.0, 0, "", &style);
        return element.GetKind20Payload();
    }
    // Lines from (2, 0) to (10, 0) and from (0, 2) to (0, 10), meeting at the origin.
    CAngularDimData* TwoLines(CPointListPoint at, bool exchange = false)
    {
        element.MakeAngularDimension(Pt(0, 0), Pt(10, 0), Pt(0, 10), Pt(5, 5), 0.0, 0, "", &style);
        CAngularDimData* d = element.GetKind20Payload();
        // The element is first made in the vertex form and then turned into the two-line form by
        // hand. Its derived values are still those of the old form until PlaceKind20 works them
        // out from the lines.
        d->mode = 2;
        d->line1Start = DimPoint(2, 0);
        d->line1End = DimPoint(10, 0);
        d->line2Start = DimPoint(0, 2);
        d->line2End = DimPoint(0, 10);
        // Cleared so that the placement starts from the lines as given and not from choices made
        // for the vertex form.
        d->linesSwapped = d->line1Reversed = d->line2Reversed = 0;
        element.PlaceKind20(at, exchange);
        return d;
    }
};

} // namespace

TEST_F(AngularFixture, VertexFormMeasuresTheSideOfTheLocation)
{
    CAngularDimData* d = Vertex(Pt(5, 5));
    EXPECT_NEAR(d->measured, kPi / 2, 1e-12);
    EXPECT_NEAR(d->startAngle, 0.0, 1e-12);
    EXPECT_NEAR(d->radius, std::sqrt(50.0), 1e-12);
    int flag = 0;
    EXPECT_NEAR(element.GetDimMeasurement(&flag), kPi / 2, 1e-12);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(d->pieces[0], "90.00\xC2\xB0");

    d = Vertex(Pt(-5, -5));
    // The location lies in direction 225 degrees, outside the quarter between the legs. The
    // measured side is the remaining 270 degrees, starting at the second leg, hence the swapped
    // flag.
    EXPECT_NEAR(d->measured, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(d->startAngle, kPi / 2, 1e-12);
    EXPECT_EQ(d->linesSwapped, 1);
}

TEST_F(AngularFixture, TwoLineFormChoosesTheQuadrantOfTheLocation)
{
    struct Case {
        double x, y, start;
    } cases[] = {{5, 5, 0}, {-5, 5, kPi / 2}, {-5, -5, kPi}, {5, -5, 3 * kPi / 2}};
    for (const Case& c : cases) {
        CAngularDimData* d = TwoLines(Pt(c.x, c.y));
        // The lines stop 2 short of the origin, so the centre has to come from where they would
        // cross when extended.
        EXPECT_POINT(d->centre, 0, 0);
        EXPECT_NEAR(d->measured, kPi / 2, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(WrapAngleFrom(d->startAngle, 0), c.start, 1e-12) << c.x << "," << c.y;
        // The arc's middle lies towards the location.
        const double middle = d->startAngle + d->measured / 2;
        // For (-5, -5) the middle is π + π/4, while atan2 gives -3π/4; both sides are brought into
        // the turn from 0 before they are compared.
        EXPECT_NEAR(WrapAngleFrom(middle, 0), WrapAngleFrom(std::atan2(c.y, c.x), 0), 1e-12);
    }
}

TEST_F(AngularFixture, ExchangeIsTheInteractiveCommandsChoiceOnly)
{
    CAngularDimData* d = TwoLines(Pt(5, 5), true);
    EXPECT_NEAR(d->measured, 3 * kPi / 2, 1e-12);
    // Any later placement (grip move, mirror, DXF) measures the side of the point again.
    element.PlaceKind20(Pt(5, 5));
    // The placement works on the same payload, so the pointer from before still shows the current
    // values.
    EXPECT_NEAR(d->measured, kPi / 2, 1e-12);
}

TEST_F(AngularFixture, LocationOnTheFirstLineLeavesOutItsExtensionLine)
{
    CAngularDimData* d = TwoLines(Pt(5, 5));
    d->line2Start = DimPoint(0, 6); // the arc of radius 5 ends short of line 2
    // Placed again because the origins depend on the changed line. The radius is 5: the arc meets
    // the first line at (5, 0), between its ends at 2 and 10, but reaches the second axis at (0,
    // 5), short of that line's start at 6.
    element.PlaceKind20(Pt(5, 0));
    EXPECT_POINT(d->Origin1(), 5, 0);
    EXPECT_POINT(d->Origin2(), 0, 6);
    ASSERT_TRUE(element.BuildKind20Pieces(nullptr));
    const auto ext = Pieces(d->extLinePieces);
    ASSERT_EQ(ext.size(), 1u); // the second line's only
    EXPECT_NEAR(ext[0].x1, 0, 1e-4);
    EXPECT_NEAR(ext[0].y1, 6 - 1, 1e-4); // 1 off its origin, towards the arc
    EXPECT_NEAR(ext[0].y2, 5 - 2, 1e-4); // 2 past the arc
}

TEST_F(AngularFixture, ArcBrokenAroundTheTextAndArrowsTangent)
{
    CAngularDimData* d = Vertex(Pt(30, 30));
    const double r = std::sqrt(1800.0);
    EXPECT_TRUE(d->fit.textInside);
    EXPECT_TRUE(d->fit.arrowsInside);
    EXPECT_POINT(d->textPosition, r * std::cos(kPi / 4), r * std::sin(kPi / 4));
    EXPECT_GT(d->breakStart, 0.0);
    EXPECT_LT(d->breakEnd, kPi / 2);
    // The breaks are where the arc leaves the text box.
    const double hw = d->TextWidth() / 2 + 2, hh = d->TextHeight() / 2 + 2;
    for (double a : {d->breakStart, d->breakEnd}) {
        const double dx = std::fabs(r * std::cos(a) - d->textPosition.x);
        const double dy = std::fabs(r * std::sin(a) - d->textPosition.y);
        // On the border of the box one distance equals its half size while the other stays within
        // its own. Testing just the equality would also accept points on the edges' extensions.
        EXPECT_TRUE((std::fabs(dx - hw) < 1e-9 && dy <= hh + 1e-9) ||
                    (std::fabs(dy - hh) < 1e-9 && dx <= hw + 1e-9))
            << a;
    }
    ASSERT_TRUE(element.BuildKind20Pieces(nullptr));
    const auto arcs = Pieces(d->dimLinePieces);
    ASSERT_EQ(arcs.size(), 2u);
    // In an arc piece x2 is the start angle and y2 the sweep, not a second point. The last piece
    // therefore expects π/2 - breakEnd in y2.
    EXPECT_NEAR(arcs[0].y1, 0.0, 1e-4);
    EXPECT_NEAR(arcs[0].x2, 0.0, 1e-6);           // from the start angle
    EXPECT_NEAR(arcs[0].y2, d->breakStart, 1e-6); // to the break
    EXPECT_NEAR(arcs[1].x2, d->breakEnd, 1e-6);
    EXPECT_NEAR(arcs[1].y2, kPi / 2 - d->breakEnd, 1e-6);

    int t1, t2;
    double s1, s2, a1, a2;
    CPointListPoint p1, p2;
    element.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    // Half the angle that an arrow of length 2 takes up on the arc, about 0.024 here. The arrow is
    // a straight chord, so it leans from the tangent at its tip by this much.
    const double g = 2.0 / r / 2;
    EXPECT_POINT(p1, r, 0);
    EXPECT_NEAR(a1, -kPi / 2 + g, 1e-12);
    EXPECT_POINT(p2, 0, r);
    EXPECT_NEAR(a2, kPi / 2 + kPi / 2 - g, 1e-12);
}

TEST_F(AngularFixture, FitModeThreeLeavesOnlyTheTails)
{
    style.fitMode = 3;
    CAngularDimData* d = Vertex(Pt(3, 3));
    EXPECT_FALSE(d->fit.textInside);
    EXPECT_FALSE(d->fit.arrowsInside);
    // Each tail is 4 long, which on a radius of about 4.24 makes 0.94 radians. The breaks lie
    // outside the measured angle, so the first piece has a negative sweep.
    const double r = std::sqrt(18.0), stub = 2 * 2.0 / r;
    EXPECT_NEAR(d->breakStart, -stub, 1e-12);
    EXPECT_NEAR(d->breakEnd, kPi / 2 + stub, 1e-12);
    ASSERT_TRUE(element.BuildKind20Pieces(nullptr));
    const auto arcs = Pieces(d->dimLinePieces);
    ASSERT_GE(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0].y2, -stub, 1e-6); // the first tail runs back from the start
    EXPECT_NEAR(arcs[1].x2, kPi / 2 + stub, 1e-6);
}

TEST_F(AngularFixture, RotationsAreStoredReadable)
{
    style.textOrientation = 1;
    element.MakeAngularDimension(Pt(0, 0), Pt(10, 0), Pt(0, 10), Pt(5, 5), 200 * kPi / 180, 1, "", &style);
    // 200 degrees would be upside down, so half a turn is taken off.
    EXPECT_NEAR(element.GetKind20Payload()->textRotation, 20 * kPi / 180, 1e-12);
    style.horizontalTextPlacement = 3;
    style.textOrientation = 0;
    CAngularDimData* d = Vertex(Pt(30, 30));
    EXPECT_NEAR(d->textRotation, 0.0, 1e-12); // along the start angle
    const double r = std::sqrt(1800.0);
    // The text sits beyond the arc on the start direction: its centre is half its width plus a gap
    // of 4 away from the arc.
    EXPECT_POINT(d->textPosition, r + d->TextWidth() / 2 + 4, 0);
}

TEST_F(AngularFixture, ArcOfRadiusZeroDrawsOnlyExtensionLinesAndText)
{
    // The location is the vertex itself, so it gives no direction and no radius to divide by. The
    // plain 90 degrees are measured, and everything that needs an arc is left out while the other
    // values stay finite.
    CAngularDimData* d = Vertex(Pt(0, 0));
    EXPECT_EQ(d->radius, 0.0);
    EXPECT_NEAR(d->measured, kPi / 2, 1e-12);
    EXPECT_TRUE(std::isfinite(d->textPosition.x) && std::isfinite(d->textPosition.y));
    EXPECT_TRUE(std::isfinite(d->breakStart) && std::isfinite(d->breakEnd));
    ASSERT_TRUE(element.BuildKind20Pieces(nullptr));
    EXPECT_TRUE(d->dimLinePieces.pieces.empty());
    EXPECT_EQ(Pieces(d->extLinePieces).size(), 2u);
    EXPECT_TRUE(AllFinite(d->extLinePieces));
    EXPECT_FALSE(d->textBlock.empty());
    int t1, t2;
    double s1, s2, a1, a2;
    CPointListPoint p1, p2;
    element.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    EXPECT_EQ(t1, -1);
    EXPECT_EQ(t2, -1);
}

namespace {

struct ArcFixture : ::testing::Test {
    CDimStyle style = PlainDimStyle();
    CElement element;

    CArcDimData* Make(CPointListPoint at)
    {
        // The measured arc is fixed: radius 40 from 0 to 90 degrees. The location only decides
        // where the dimension arc is drawn.
        element.MakeArcDimension(Pt(0, 0), 0.0, kPi / 2, 40.0, at, 0.0, 0, "", &style);
        return element.GetArcDimData();
    }
};

} // namespace

TEST_F(ArcFixture, ValueWithTheArcSymbol)
{
    CArcDimData* d = Make(Pt(50, 50));
    EXPECT_NEAR(d->measured, 62.83185307179586, 1e-12);
    // The symbol stands in front by default, behind with position 1, and is left out with 2.
    EXPECT_EQ(d->pieces[0], "A62.83");
    style.arcSymbolPosition = 1;
    EXPECT_EQ(Make(Pt(50, 50))->pieces[0], "62.83A");
    style.arcSymbolPosition = 2;
    EXPECT_EQ(Make(Pt(50, 50))->pieces[0], "62.83");
    EXPECT_EQ(element.GetKind(), 18);
}

TEST_F(ArcFixture, DimensionArcKeepsAnEighthOfTheRadius)
{
    // The location is only 2 from the centre, so the lower limit 40 / 8 = 5 applies; at a distance
    // of 20 the location decides.
    EXPECT_DOUBLE_EQ(Make(Pt(2, 0))->dimensionRadius, 5.0);
    EXPECT_DOUBLE_EQ(Make(Pt(0, 20))->dimensionRadius, 20.0);
}

TEST_F(ArcFixture, ExtensionLinesRunFromTheMeasuredArcPastTheDimensionArc)
{
    CArcDimData* d = Make(Pt(20, 0)); // inside the measured arc
    ASSERT_TRUE(element.BuildKind18Pieces(nullptr));
    auto ext = Pieces(d->extLinePieces);
    ASSERT_EQ(ext.size(), 2u);
    // The line starts 1 off the measured arc and ends 2 past the dimension arc, so inwards it runs
    // from 40 - 1 to 20 - 2.
    EXPECT_NEAR(ext[0].x1, 39, 1e-4);
    EXPECT_NEAR(ext[0].x2, 18, 1e-4);
    EXPECT_NEAR(ext[1].y1, 39, 1e-4);
    EXPECT_NEAR(ext[1].y2, 18, 1e-4);

    d = Make(Pt(60, 0)); // outside
    ASSERT_TRUE(element.BuildKind18Pieces(nullptr));
    ext = Pieces(d->extLinePieces);
    ASSERT_EQ(ext.size(), 2u);
    // Outwards both offsets change sign: 40 + 1 to 60 + 2.
    EXPECT_NEAR(ext[0].x1, 41, 1e-4);
    EXPECT_NEAR(ext[0].x2, 62, 1e-4);
}

TEST_F(ArcFixture, MeasuredArcOfRadiusZeroStaysFinite)
{
    // An eighth of radius 0 is 0 as well, so the lower limit does not help here.
    element.MakeArcDimension(Pt(5, 5), 0.0, kPi / 2, 0.0, Pt(5, 5), 0.0, 0, "", &style);
    CArcDimData* d = element.GetArcDimData();
    EXPECT_EQ(d->dimensionRadius, 0.0);
    ASSERT_TRUE(element.BuildKind18Pieces(nullptr));
    EXPECT_TRUE(d->dimLinePieces.pieces.empty());
    EXPECT_TRUE(AllFinite(d->extLinePieces));
    EXPECT_TRUE(std::isfinite(d->textPosition.x) && std::isfinite(d->textPosition.y));
}

TEST_F(AngularFixture, PointsForGripsAndTheTextBox)
{
    CAngularDimData* d = Vertex(Pt(6, 8));
    EXPECT_POINT(element.GetKind20Centre(), 0, 0);
    EXPECT_POINT(element.GetKind20ArcStart(), 10, 0);
    EXPECT_POINT(element.GetKind20ArcEnd(), 0, 10);
    // The grip sits a third of the way along the quarter arc, not at its middle, where the text
    // is.
    EXPECT_POINT(element.GetKind20ArcGrip(), 10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6));
    EXPECT_POINT(element.GetKind20ExtOrigin1(), 10, 0);
    EXPECT_POINT(element.GetKind20ExtOrigin2(), 0, 10);

    // The curve belongs to the caller, who frees it below. GetVertices then reads this curve and
    // not the element's own.
    GkCurve* box = element.GetKind20TextBox(nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    CPointList v;
    ASSERT_TRUE(element.GetVertices(v, box));
    const std::vector<DimPoint> expected = d->MakeTextBox(d->textPosition, d->textRotation);
    ASSERT_EQ(v.size(), expected.size());
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_POINT(*v[i], expected[i].x, expected[i].y);
    gk_curve_free(box);

    CElement polygon;
    MakeTextBoxPolygon(Pt(1, 2), 3, 1, kPi / 2, polygon);
    v.RemoveAll();
    ASSERT_TRUE(polygon.GetVertices(v));
    ASSERT_EQ(v.size(), 5u);
    EXPECT_POINT(*v[0], 2, -1); // (-3, -1) turned a quarter about (1, 2)
    // The opposite corner (3, 1) turns to (-1, 3) and lands at (0, 5). The outline has five
    // vertices because the first corner is repeated to close it.
    EXPECT_POINT(*v[2], 0, 5);
    EXPECT_TRUE(polygon.IsClosed());
}

TEST_F(ArcFixture, PointsForGrips)
{
    Make(Pt(0, 50));
    // The location at distance 50 moves only the dimension arc; the measured ends stay on radius
    // 40.
    EXPECT_POINT(element.GetKind18MeasuredStart(), 40, 0);
    EXPECT_POINT(element.GetKind18MeasuredEnd(), 0, 40);
    EXPECT_POINT(element.GetKind18ArcStart(), 50, 0);
    EXPECT_POINT(element.GetKind18ArcEnd(), 0, 50);
    EXPECT_POINT(element.GetKind18ArcGrip(), 50 * std::cos(kPi / 6), 50 * std::sin(kPi / 6));
    CElement line;
    // An element without arc dimension data answers with the origin.
    EXPECT_POINT(line.GetKind18ArcGrip(), 0, 0);
}
