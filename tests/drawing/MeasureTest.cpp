/*
 * Checks lengths, areas and the lengthening of curves against values worked out independently.
 * Counterclockwise polylines have a negative signed area and clockwise ones a positive one, while
 * GetArea drops the sign. Lengthen moves one end, the last one for true and the first one for
 * false, and refuses when too little or too much would remain. Several limits follow the program's
 * geometric tolerance, which a scoped helper sets for one test and puts back afterwards.
 */
#include "DrawingTestSupport.h"

#include "core/ProgramContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A scope that sets the program's geometric tolerance.
struct Tolerance {
    explicit Tolerance(double t) : saved(ProgramContext().GeometricTolerance)
    {
        ProgramContext().GeometricTolerance = t;
    }
    // Restores the old value when the scope ends, also when a failed ASSERT leaves the test early.
    ~Tolerance() { ProgramContext().GeometricTolerance = saved; }
    double saved;
};

// Length of the ellipse (a cos t, b sin t) between two parameters.
double EllipseLength(double a, double b, double t0, double t1)
{
    // Simpson's rule needs an even number of steps. Inner points get the weights 4 and 2 in turn,
    // both ends get 1, and the sum is scaled by h / 3.
    const int n = 20000;
    const double h = (t1 - t0) / n;
    // The speed of the point as t changes; its integral over t is the length.
    auto f = [&](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
    double s = f(t0) + f(t1);
    for (int i = 1; i < n; ++i)
        s += f(t0 + i * h) * (i % 2 ? 4 : 2);
    return s * h / 3;
}

void Square(CElement& e, bool clockwise)
{
    e.MakePolyline(0, 0);
    if (clockwise) {
        e.AddVertex(0, 1);
        e.AddVertex(1, 1);
        e.AddVertex(1, 0);
    } else {
        e.AddVertex(1, 0);
        e.AddVertex(1, 1);
        e.AddVertex(0, 1);
    }
    // Returns to the first vertex, which closes the outline.
    e.AddVertex(0, 0);
}

} // namespace

TEST(Measure, SignedAreaAndOrientation)
{
    CElement square;
    Square(square, false);
    EXPECT_DOUBLE_EQ(CurveSignedArea(&square, square.GetCurve(1), false), -1);
    EXPECT_FALSE(square.IsClockwise(square.GetCurve(1)));
    Square(square, true);
    EXPECT_DOUBLE_EQ(CurveSignedArea(&square, square.GetCurve(1), false), 1);
    EXPECT_TRUE(square.IsClockwise(square.GetCurve(1)));
    EXPECT_DOUBLE_EQ(square.GetArea(), 1);

    // The same square far from the origin.
    CElement far;
    far.MakeRectangle({2e6, 3e6, 1}, 1, 1, 0, 0);
    EXPECT_NEAR(CurveSignedArea(&far, far.GetCurve(1), false), -1, 1e-9);

    // Two half circles: the chords enclose nothing.
    for (int sense : {1, -1}) {
        CElement circle;
        circle.MakePolyline(1, 0);
        // The three points are start, a point passed on the way, and end. For sense 1 the way
        // leads over (0, 1), which is counterclockwise, so the signed area is -pi.
        circle.AppendArc3(1, 0, 0, sense, -1, 0);
        circle.AppendArc3(-1, 0, 0, -sense, 1, 0);
        EXPECT_NEAR(circle.GetArea(), kPi, 1e-9) << sense;
        EXPECT_NEAR(CurveSignedArea(&circle, circle.GetCurve(1), false), sense > 0 ? -kPi : kPi, 1e-9);
        EXPECT_NEAR(circle.GetLength(), 2 * kPi, 1e-9);
    }

    // A D shape: a square whose right side bulges out by a half circle.
    CElement d;
    d.MakePolyline(0, 0);
    d.AddVertex(1, 0);
    d.AppendArc3(1, 0, 1.5, 0.5, 1, 1);
    d.AddVertex(0, 1);
    d.AddVertex(0, 0);
    // The bulge is half a circle of radius 0.5, area pi / 8, and it adds to the unit square.
    EXPECT_NEAR(d.GetArea(), 1 + kPi / 8, 1e-9);

    // Kinds that are not polylines have no signed area.
    CElement line;
    line.SetLine(0, 0, 1, 1);
    EXPECT_EQ(CurveSignedArea(&line, line.GetCurve(1), false), 0);
    // True goes along with a signed area of 0 here, so the answer says something about direction
    // only for polylines.
    EXPECT_TRUE(line.IsClockwise(line.GetCurve(1)));
}

TEST(Measure, LengthsAndAreasPerKind)
{
    Tolerance tol(0.001);
    CElement circle;
    ASSERT_TRUE(circle.SetCircle(5, 5, 2));
    EXPECT_NEAR(circle.GetLength(), 4 * kPi, 1e-12);
    EXPECT_NEAR(circle.GetArea(), 4 * kPi, 1e-12);

    CElement arc;
    ASSERT_TRUE(arc.SetArcCenter(0, 0, 2, 0, kPi / 2, 1));
    EXPECT_EQ(arc.GetKind(), ELEM_ARC);
    EXPECT_NEAR(arc.GetLength(), kPi, 1e-9);
    // The circular segment between the arc and its chord.
    EXPECT_NEAR(arc.GetArea(), kPi - 2, 1e-9);

    CElement line;
    line.MakeSegment({0, 0, 1}, {3, 4, 1}, ELEM_LINE);
    EXPECT_DOUBLE_EQ(line.GetLength(), 5);
    EXPECT_EQ(line.GetArea(), 0);

    CElement xline;
    xline.MakeSegment({0, 0, 1}, {3, 4, 1}, ELEM_XLINE);
    // An xline has no ends, so its length is given as 0 and not as the distance between its two
    // points.
    EXPECT_EQ(xline.GetLength(), 0);
    CElement point;
    point.SetPoint(1, 1, 0, 0, 1, "", 0);
    EXPECT_EQ(point.GetLength(), 0);
    EXPECT_EQ(point.GetArea(), 0);

    // Elliptical arcs and ellipses measure their display polyline.
    CElement half;
    ASSERT_TRUE(half.SetEllipticalArc(10, -3, 4, 2, 0.4, 0, kPi, true, true));
    const double step = 0.0628; // the finest display step
    // Chords are shorter than the curve, by a share that grows with the square of the step; step *
    // step / 8 leaves room above that. Centre and rotation do not change a length, so the integral
    // can ignore them.
    EXPECT_NEAR(half.GetLength(), EllipseLength(4, 2, 0, kPi), EllipseLength(4, 2, 0, kPi) * step * step / 8);
    // Half of the ellipse is 4 pi. Chords spanning a parameter step lose about step * step / 6 of
    // the area, roughly 0.008 here.
    EXPECT_NEAR(half.GetArea(), kPi * 4 * 2 / 2, kPi * 4 * step * step / 6);
    CElement ellipse;
    ASSERT_TRUE(ellipse.SetEllipse(0, 0, 4, 2, 0));
    EXPECT_NEAR(ellipse.GetArea(), kPi * 8, 0.01);
    EXPECT_NEAR(ellipse.GetLength(), EllipseLength(4, 2, 0, 2 * kPi), 0.01);

    CElement spline;
    CPointList pts;
    pts.AddPoint(0, 0, 1);
    pts.AddPoint(5, 0, 1);
    pts.AddPoint(10, 0, 1);
    ASSERT_TRUE(spline.SetSplineThroughPoints(&pts));
    // The three points lie on one line, so the spline has to be as long as their distance.
    EXPECT_NEAR(spline.GetLength(), 10, 1e-3);
}

TEST(Measure, LengthenLinesArcsAndPolylines)
{
    // 10 - 9.99 is a hair below 0.01 in doubles.
    Tolerance tol(0.005);
    CElement line;
    line.MakeSegment({0, 0, 1}, {10, 0, 1}, ELEM_LINE);
    // Nothing would remain of the line, so the call is refused. The next call starts from the full
    // 10, which shows that a refusal changes nothing.
    EXPECT_FALSE(line.Lengthen(-10, true));
    ASSERT_TRUE(line.Lengthen(-9.99, true));
    EXPECT_NEAR(line.GetLength(), 0.01, 1e-12);
    // With false the start moves backwards, from 0 to -2, while the end stays at 0.01.
    ASSERT_TRUE(line.Lengthen(2, false));
    double x = 0, y = 0;
    ASSERT_TRUE(line.GetEndPoint(0, &x, &y));
    EXPECT_NEAR(x, -2, 1e-12);
    ASSERT_TRUE(line.GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 0.01, 1e-12);

    // Radius 1, length 5: a full circle is shorter than 7.
    CElement arc;
    ASSERT_TRUE(arc.SetArcCenter(0, 0, 1, 0, 5, 1));
    // 5 + 2 = 7 exceeds the full circle of about 6.28, while 5 + 1 = 6 still fits.
    EXPECT_FALSE(arc.Lengthen(2, true));
    ASSERT_TRUE(arc.Lengthen(1, true));
    EXPECT_NEAR(arc.GetLength(), 6, 1e-9);
    ASSERT_TRUE(arc.GetEndPoint(0, &x, &y));
    EXPECT_NEAR(x, 1, 1e-9);
    ASSERT_TRUE(arc.Lengthen(-1, false));
    EXPECT_NEAR(arc.GetLength(), 5, 1e-9);
    ASSERT_TRUE(arc.GetEndPoint(0, &x, &y));
    // The radius is 1, so cutting 1 from the start moves it by an angle of 1.
    EXPECT_NEAR(x, std::cos(1.0), 1e-9);
    EXPECT_NEAR(y, std::sin(1.0), 1e-9);

    // Three segments; shortening by more than the last one cuts the second.
    CElement poly;
    poly.MakePolyline(0, 0);
    poly.AddVertex(4, 0);
    poly.AddVertex(4, 3);
    poly.AddVertex(6, 3);
    // The segments measure 4, 3 and 2. The last one goes entirely and the second loses 1, so the
    // end comes to (4, 2) and 6 remains.
    ASSERT_TRUE(poly.Lengthen(-3, true));
    EXPECT_NEAR(poly.GetLength(), 6, 1e-12);
    ASSERT_TRUE(poly.GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    ASSERT_TRUE(poly.Lengthen(-1, false));
    ASSERT_TRUE(poly.GetEndPoint(0, &x, &y));
    EXPECT_NEAR(x, 1, 1e-12);
    ASSERT_TRUE(poly.Lengthen(2, false));
    ASSERT_TRUE(poly.GetEndPoint(0, &x, &y));
    EXPECT_NEAR(x, -1, 1e-12);
    // From 6, one unit went and two came at the start: 6 - 1 + 2 = 7.
    EXPECT_NEAR(poly.GetLength(), 7, 1e-12);

    // A polyline ending in a quarter arc grows along the arc.
    CElement bent;
    bent.MakePolyline(-1, 1);
    bent.AddVertex(0, 1);
    // A clockwise quarter of the unit circle about the origin, from (0, 1) to (1, 0).
    bent.AppendArc3(0, 1, std::sin(kPi / 4), std::cos(kPi / 4), 1, 0);
    const double before = bent.GetLength();
    ASSERT_TRUE(bent.Lengthen(kPi / 2, true));
    EXPECT_NEAR(bent.GetLength(), before + kPi / 2, 1e-9);
    ASSERT_TRUE(bent.GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 0, 1e-9);
    // Another quarter turn leads to (0, -1), and the arc now spans half a circle. A full circle
    // more would make it overlap itself, hence the refusal below.
    EXPECT_NEAR(y, -1, 1e-9);
    EXPECT_FALSE(bent.Lengthen(2 * kPi, true));

    CElement closed;
    closed.MakeRectangle({0, 0, 1}, 2, 2, 0, 0);
    // Closed outlines, circles and xlines have no free end that could move, so each of them
    // refuses.
    EXPECT_FALSE(closed.Lengthen(1, true));
    CElement circle;
    circle.SetCircle(0, 0, 1);
    EXPECT_FALSE(circle.Lengthen(1, true));
    CElement xline;
    xline.MakeSegment({0, 0, 1}, {1, 0, 1}, ELEM_XLINE);
    EXPECT_FALSE(xline.Lengthen(1, true));
}

TEST(Measure, LengthenEllipticalArc)
{
    Tolerance tol(0.01);
    for (bool atEnd : {true, false}) {
        CElement arc;
        ASSERT_TRUE(arc.SetEllipticalArc(0, 0, 5, 3, 0, 0.5, 2.0, true, true));
        const double length = arc.GetLength();
        ASSERT_TRUE(arc.Lengthen(1.5, atEnd));
        EXPECT_NEAR(arc.GetLength(), length + 1.5, 0.01);
        // Takes 2 off the already longer arc: 1.5 - 2 leaves it 0.5 shorter than at the start.
        ASSERT_TRUE(arc.Lengthen(-2, atEnd));
        EXPECT_NEAR(arc.GetLength(), length - 0.5, 0.01);
        // Longer than the whole ellipse.
        EXPECT_FALSE(arc.Lengthen(30, atEnd));
    }
}

TEST(Measure, EllipticalArcThatCannotSettleIsRestored)
{
    CElement arc;
    ASSERT_TRUE(arc.SetEllipticalArc(0, 0, 5, 3, 0.2, 0.5, 2.0, true, true));
    // The complete record is kept, so the check below demands the old parameters bit for bit and
    // not merely a similar length.
    const std::string before = RecordBytes(arc, 1);
    // No step can become this small: the search gives up and restores.
    Tolerance tol(1e-300);
    EXPECT_FALSE(arc.Lengthen(1.5, true));
    EXPECT_EQ(RecordBytes(arc, 1), before);
}

TEST(Measure, ChordAngleZeroAndTinyEllipsesStayFinite)
{
    CElement arc;
    // The radius follows from chord / (2 sin(angle / 2)). The sine vanishes at 0 and at a full
    // turn, so no arc exists for either angle.
    EXPECT_FALSE(arc.SetArcChordAngle(0, 0, 1, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_FALSE(arc.SetArcChordAngle(0, 0, 1, 0, 2 * kPi, nullptr, nullptr, nullptr));

    Tolerance tol(0.02);
    CElement tiny;
    // Both half axes are well below the tolerance of 0.02. The arc is still accepted, and its
    // display steps have to stay usable numbers.
    ASSERT_TRUE(tiny.SetEllipticalArc(0, 0, 0.004, 0.002, 0, 0, 3, true, true));
    CPointList points;
    ASSERT_TRUE(tiny.GetVertices(points));
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(points.empty());
    for (const auto& p : points)
        EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
    EXPECT_TRUE(std::isfinite(tiny.GetLength()));
}
