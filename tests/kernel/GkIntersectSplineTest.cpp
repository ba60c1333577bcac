// B-splines: Bézier pieces, pairs of splines, self-intersections, splines
// against lines, arcs and polylines.

#include "GkIntersectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace gk_intersect_spline_test {

using namespace gktest;

namespace {

// Tests B-spline intersection at three levels: single Bézier pieces, the spline routines called
// directly, and whole curves through Intersect and SelfIntersect. Pieces wraps control points as
// pieces over 0..1, and ExpectOnBoth confirms that the parameters of a record lead back to its
// point on either curve. Tolerances matter throughout, because curves closer than δ count as
// meeting: a tangency is then a short stretch, and nearly equal curves overlap. Some tests
// therefore set a ToleranceScope inside a block, which replaces the fixture's values until the
// block ends.
class IntersectSpline : public ::testing::Test
{
protected:
    AppTolerances tolerances; // ε = 1e-6, δ = 0.01
};

// Passing one curve as both a and b checks a self-intersection, where the two parameters differ
// but the point is the same.
void ExpectOnBoth(const GkCurve* a, const GkCurve* b, const GkIntersection& x, double tol = 1e-6)
{
    EXPECT_LT(Distance(At(a, x.param1.t), x.point), tol) << x.param1.t;
    EXPECT_LT(Distance(At(b, x.param2.t), x.point), tol) << x.param2.t;
}

// The pieces point into the vectors instead of copying them, so a and b have to stay unchanged
// until the call returns.
Result Pieces(const std::vector<GkHPoint>& a, const std::vector<GkHPoint>& b)
{
    const GkBezierPiece pa{a.data(), static_cast<int32_t>(a.size()), 0, 0, 1, 3};
    const GkBezierPiece pb{b.data(), static_cast<int32_t>(b.size()), 0, 0, 1, 3};
    ListPtr list(gk_list_new());
    const int32_t n = gk_bezier_bezier_isect(&pa, &pb, list.get());
    return {n, Records(list.get())};
}

// Symmetric about x = 2: it crosses itself at t and 1 - t where x = 2.
TEST_F(IntersectSpline, CubicLoopCrossesItselfOnce)
{
    // These control points give y(t) = 18t(1 - t). Away from the middle x is 2 where t(1 - t) =
    // 1/7, so t = (1 - √(3/7))/2 ≈ 0.17267 and the height is 18/7.
    auto loop = Cubic({{0, 0}, {6, 6}, {-2, 6}, {4, 0}});
    const Result r = SelfIntersect(loop.get());
    ASSERT_EQ(r.count, 1);
    const GkIntersection& x = r.records[0];
    EXPECT_EQ(x.kind, GK_ISECT_CROSSING);
    EXPECT_NEAR(x.param1.t, 0.17267316464601135, 1e-7);
    EXPECT_NEAR(x.param2.t, 1 - 0.17267316464601135, 1e-7);
    EXPECT_NEAR(x.point.x, 2, 1e-6);
    EXPECT_NEAR(x.point.y, 18.0 / 7, 1e-6);
}

TEST_F(IntersectSpline, SelfIntersectionsOfSplines)
{
    {
        SCOPED_TRACE("one span turning less than a half turn");
        // The control polygon turns from about 63° up to 63° down, 127° in all. A curve needs more
        // than a half turn to come back across itself.
        auto arch = Cubic({{0, 0}, {1, 2}, {3, 2}, {4, 0}});
        EXPECT_EQ(SelfIntersect(arch.get()).count, 0);
    }
    {
        SCOPED_TRACE("a loop over several spans");
        const GkPoint through[] = {{0, 0}, {10, 0}, {12, 6}, {6, 9}, {4, 3}, {8, -4}, {14, -6}};
        // The path heads right, curls round over the top and comes down across its own first
        // stretch, so the two parameters lie on different spans.
        CurvePtr curl(gk_spline_new_interp(through, 7));
        const Result r = SelfIntersect(curl.get());
        ASSERT_EQ(r.count, 1);
        EXPECT_LT(r.records[0].param1.t, r.records[0].param2.t);
        ExpectOnBoth(curl.get(), curl.get(), r.records[0]);
    }
    {
        // The closing point of a closed spline is its one self-intersection.
        SCOPED_TRACE("closed spline");
        const GkPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        CurvePtr closed(gk_spline_new_closed(square, 4, GK_KNOTS_UNIFORM_CLAMPED));
        const Result r = SelfIntersect(closed.get());
        ASSERT_EQ(r.count, 1);
        // Compared for equality, since the closing point is expected at the very limits of the
        // range and not at a root found near them.
        EXPECT_EQ(r.records[0].param1.t, closed->start.t);
        EXPECT_EQ(r.records[0].param2.t, closed->end.t);
    }
}

TEST_F(IntersectSpline, CoincidentPiecesGiveTheirEnds)
{
    const std::vector<GkHPoint> a{{0, 0, 1}, {1, 2, 1}, {3, 2, 1}, {4, 0, 1}};
    const std::vector<GkHPoint> reversed{{4, 0, 1}, {3, 2, 1}, {1, 2, 1}, {0, 0, 1}};
    // The same points with other weights scale: still the same projective points.
    const std::vector<GkHPoint> scaled{{0, 0, 1}, {2, 4, 2}, {3, 2, 1}, {4, 0, 1}};
    // A piece against itself has no separate crossings, so only the two ends of the common stretch
    // are listed, each with its parameter on both pieces.
    const Result same = Pieces(a, a);
    ASSERT_EQ(same.count, 2);
    EXPECT_EQ(same.records[0].param1.t, 0);
    EXPECT_EQ(same.records[0].param2.t, 0);
    EXPECT_EQ(same.records[1].param1.t, 1);
    EXPECT_EQ(same.records[1].param2.t, 1);
    EXPECT_EQ(same.records[0].kind, GK_ISECT_OVERLAP);
    const Result back = Pieces(a, reversed);
    // The records still follow the first piece; the second piece's parameters run backwards, from
    // 1 to 0.
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back.records[0].param2.t, 1);
    EXPECT_EQ(back.records[1].param2.t, 0);
    EXPECT_EQ(Pieces(a, scaled).count, 2);
}

TEST_F(IntersectSpline, PiecesCrossingAndTouching)
{
    {
        SCOPED_TRACE("a cubic across a straight piece");
        // Here x is 3t, and y is antisymmetric about the middle, so the curve passes y = 0 at t =
        // 0.5, where x is 1.5. The straight piece runs from -3 to 3 and is also halfway there.
        const std::vector<GkHPoint> cubic{{0, -1, 1}, {1, -1, 1}, {2, 1, 1}, {3, 1, 1}};
        const std::vector<GkHPoint> straight{{1.5, -3, 1}, {1.5, 3, 1}};
        const Result r = Pieces(cubic, straight);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.records[0].kind, GK_ISECT_CROSSING);
        EXPECT_NEAR(r.records[0].point.x, 1.5, 1e-9);
        EXPECT_NEAR(r.records[0].point.y, 0, 1e-9);
        EXPECT_NEAR(r.records[0].param1.t, 0.5, 1e-9);
        EXPECT_NEAR(r.records[0].param2.t, 0.5, 1e-9);
    }
    {
        // y = x² and y = -x² over -1..1 touch at the origin. With δ = 0.01 the
        // curves stay within δ over |x| < 0.07: a tighter δ shows the contact order.
        SCOPED_TRACE("two parabolas touching");
        ToleranceScope fine(1e-10, 100);
        const std::vector<GkHPoint> up{{-1, 1, 1}, {0, -1, 1}, {1, 1, 1}};
        const std::vector<GkHPoint> down{{-1, -1, 1}, {0, 1, 1}, {1, -1, 1}};
        const Result r = Pieces(up, down);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.records[0].kind, GK_ISECT_TANGENT);
        // The gap between the parabolas is 2x². At δ = 1e-8 they count as touching for |x| up to
        // about 7e-5, so the point is only fixed to 1e-4 along x, while y = x² stays below 1e-8.
        EXPECT_NEAR(r.records[0].point.x, 0, 1e-4);
        EXPECT_NEAR(r.records[0].point.y, 0, 1e-8);
    }
    {
        SCOPED_TRACE("two parabolas crossing twice");
        // As y = x², the height 0.25 is reached at x = ±0.5. The second piece has two control
        // points, so pieces of different degree are paired.
        const std::vector<GkHPoint> up{{-1, 1, 1}, {0, -1, 1}, {1, 1, 1}};
        const std::vector<GkHPoint> flat{{-1, 0.25, 1}, {1, 0.25, 1}};
        const Result r = Pieces(up, flat);
        ASSERT_EQ(r.count, 2);
        for (const GkIntersection& x : r.records) {
            EXPECT_NEAR(std::fabs(x.point.x), 0.5, 1e-9);
            EXPECT_EQ(x.kind, GK_ISECT_CROSSING);
        }
    }
}

TEST_F(IntersectSpline, CopiesOfOneSplineOverlapEndToEnd)
{
    const GkPoint wave[] = {{0, 0}, {4, 3}, {9, -1}, {13, 2}, {20, 0}};
    CurvePtr a(gk_spline_new_interp(wave, 5));
    CurvePtr b(gk_curve_copy(a.get()));
    const Result r = Intersect(a.get(), b.get());
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.records[0].kind, GK_ISECT_OVERLAP);
    EXPECT_EQ(r.records[1].kind, GK_ISECT_OVERLAP);
    // The ends of the overlap are the ends of the range itself, so exact values are expected;
    // after trimming, the limits only need to agree within 1e-6.
    EXPECT_EQ(r.records[0].param1.t, a->start.t);
    EXPECT_EQ(r.records[1].param1.t, a->end.t);

    // A trimmed copy overlaps over its own range.
    SetRange(b.get(), 1.2, 3.1);
    // Both curves share one parametrisation, so the trimmed copy's limits appear unchanged as
    // parameters on a.
    const Result t = Intersect(a.get(), b.get());
    ASSERT_EQ(t.count, 2);
    EXPECT_NEAR(t.records[0].param1.t, 1.2, 1e-6);
    EXPECT_NEAR(t.records[1].param1.t, 3.1, 1e-6);
}

TEST_F(IntersectSpline, SplineAgainstALine)
{
    // Five units long from x = -1, so a point at x has the line parameter (x + 1)/5; the crossing
    // at x = 1.5 gives 0.5.
    auto axis = Line(-1, 0, 4, 0);
    {
        SCOPED_TRACE("one crossing");
        auto s = Cubic({{0, -1}, {1, -1}, {2, 1}, {3, 1}});
        const Result r = Intersect(s.get(), axis.get());
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.records[0].kind, GK_ISECT_CROSSING);
        EXPECT_NEAR(r.records[0].param1.t, 0.5, 1e-9);
        EXPECT_NEAR(r.records[0].param2.t, 2.5 / 5, 1e-9);
        EXPECT_EQ(r.records[0].param2.index, 1);
    }
    struct Case {
        const char* name;
        CurvePtr spline;
        int32_t count;
        int32_t kind;
        double x;
    };
    // The touching curve is y = (t - 0.5)² with x = t, written in Bézier form, so it meets the
    // line only at 0.5. The curve lying along the line expects 0, because this routine lists
    // separate points and a common stretch has none.
    Case cases[] = {
        {"starting on the line", Cubic({{0, 0}, {1, 1}, {2, 1}, {3, 2}}), 1, 1, 0},
        {"tangent to the line at its start", Cubic({{0, 0}, {1, 0}, {2, 1}, {3, 2}}), 1, 2, 0},
        {"touching the line inside",
         Cubic({{0, 0.25}, {1.0 / 3, -1.0 / 12}, {2.0 / 3, -1.0 / 12}, {1, 0.25}}), 1, 2, 0.5},
        {"lying along the line", Cubic({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0, 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tangency is a point only at a δ well below the curves' size.
        ToleranceScope fine(1e-10, 100);
        ListPtr list(gk_list_new());
        const auto* data = static_cast<const GkSplineData*>(c.spline->data);
        const GkLineData line{{-1, 0}, {4, 0}};
        // Calls the spline and line routine directly, with the limits passed as separate
        // arguments, so the result does not depend on how Intersect picks a routine or orders its
        // records.
        const int32_t n = gk_spline_line_isect(data, &c.spline->start, &c.spline->end, &line, list.get());
        ASSERT_EQ(n, c.count);
        if (n == 1) {
            const GkIntersection x = Records(list.get())[0];
            EXPECT_EQ(x.kind, c.kind);
            EXPECT_NEAR(x.point.x, c.x, 1e-3);
            EXPECT_NEAR(x.param2.t, (c.x + 1) / 5, 1e-3);
        }
    }
    auto s = Cubic({{0, -1}, {1, -1}, {2, 1}, {3, 1}});
    // The short line starts right on the crossing at (1.5, 0), but its length of 0.001 is below δ
    // = 0.01, which is in force again after the loop. It is expected to yield no point.
    auto speck = Line(1.5, 0, 1.5 + 1e-3, 0);
    ListPtr list(gk_list_new());
    EXPECT_EQ(gk_spline_line_isect(static_cast<const GkSplineData*>(s->data), &s->start, &s->end,
                                   static_cast<const GkLineData*>(speck->data), list.get()),
              0);
}

TEST_F(IntersectSpline, SplineAgainstACircleCrossingItsSeamOnce)
{
    // x(t) = 3t on a straight cubic; the circle about (1.5, 0) starts at (2.5, 0).
    auto s = Cubic({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    auto circle = Circle(1.5, 0, 1);
    // The circle is cut at x = 0.5 and x = 2.5, so t is 1/6 and 5/6. The first point is halfway
    // round, circle parameter 1. The second is the seam, where the circle both starts and ends; it
    // must appear once, as 0.
    Result r = Intersect(s.get(), circle.get());
    ASSERT_EQ(r.count, 2);
    // The checks below go by position, so the records are put in order along the spline first.
    std::sort(r.records.begin(), r.records.end(),
              [](const GkIntersection& x, const GkIntersection& y) { return x.param1.t < y.param1.t; });
    EXPECT_NEAR(r.records[0].param1.t, 1.0 / 6, 1e-7);
    EXPECT_NEAR(r.records[0].param2.t, 1, 1e-7);
    EXPECT_NEAR(r.records[1].param1.t, 5.0 / 6, 1e-7);
    EXPECT_EQ(r.records[1].param2.t, 0);
    for (const GkIntersection& x : r.records)
        ExpectOnBoth(s.get(), circle.get(), x);

    // The arc first: the records come back in the caller's order.
    const Result back = Intersect(circle.get(), s.get());
    ASSERT_EQ(back.count, 2);
    for (const GkIntersection& x : back.records)
        ExpectOnBoth(circle.get(), s.get(), x);
}

TEST_F(IntersectSpline, PolylineAgainstASplineKeepsPolylineParameters)
{
    // The zigzag crosses y = 0 in the middle of each segment, so its parameters are 0.5 and 1.5.
    // They must count along the whole polyline, not restart from 0 on the second segment.
    auto zigzag = Polyline({{0, -1}, {1, 1}, {2, -1}});
    // Straight, but with unevenly spaced control points, so x does not grow evenly with t. Its
    // parameters are therefore checked through the point they lead to, not against fixed values.
    auto s = Cubic({{-1, 0}, {0, 0}, {2, 0}, {3, 0}});
    const Result r = Intersect(zigzag.get(), s.get());
    ASSERT_EQ(r.count, 2);
    EXPECT_NEAR(r.records[0].param1.t, 0.5, 1e-7);
    EXPECT_NEAR(r.records[1].param1.t, 1.5, 1e-7);
    for (const GkIntersection& x : r.records)
        ExpectOnBoth(zigzag.get(), s.get(), x);
    const Result back = Intersect(s.get(), zigzag.get());
    ASSERT_EQ(back.count, 2);
    for (const GkIntersection& x : back.records)
        ExpectOnBoth(s.get(), zigzag.get(), x);
}

TEST_F(IntersectSpline, SplinesFarApartBuildNoPiece)
{
    // The control points of a reach up to y = 2 and those of b, the same shape raised by 3, start
    // at y = 3. A spline with equal weights stays within the hull of its control points, so these
    // two cannot meet.
    auto a = Cubic({{0, 0}, {1, 2}, {3, 2}, {4, 0}});
    auto b = Cubic({{0, 3}, {1, 5}, {3, 5}, {4, 3}});
    ListPtr list(gk_list_new());
    EXPECT_EQ(gk_spline_spline_isect(static_cast<const GkSplineData*>(a->data), &a->start, &a->end,
                                     static_cast<const GkSplineData*>(b->data), &b->start, &b->end,
                                     list.get()),
              0);
}

TEST_F(IntersectSpline, NearlyCoincidentSplinesOverlapInsteadOfSubdividingWithoutEnd)
{
    const GkPoint wave[] = {{0, 0}, {4, 3}, {9, -1}, {13, 2}, {20, 0}, {26, 4}};
    CurvePtr a(gk_spline_new_interp(wave, 6));
    {
        // Within δ of each other all along: one shared stretch, end to end.
        CurvePtr b(gk_curve_copy(a.get()));
        const GkPoint shift{0, 0.003};
        // The shift of 0.003 is under a third of δ, so no point of one curve is further than δ
        // from the other.
        gk_curve_translate(b.get(), &shift);
        const Result r = Intersect(a.get(), b.get());
        ASSERT_EQ(r.count, 2);
        EXPECT_EQ(r.records[0].kind, GK_ISECT_OVERLAP);
        EXPECT_EQ(r.records[1].kind, GK_ISECT_OVERLAP);
        EXPECT_NEAR(r.records[0].param1.t, a->start.t, 1e-6);
        EXPECT_NEAR(r.records[1].param1.t, a->end.t, 1e-6);
    }
    {
        // Twice δ apart: no meeting at all.
        CurvePtr b(gk_curve_copy(a.get()));
        // On a slope the gap is smaller than the vertical shift, about 0.02·cos θ, for example
        // 0.014 at 45°. A shift much closer to δ would turn the steeper parts into overlaps.
        const GkPoint shift{0, 0.02};
        gk_curve_translate(b.get(), &shift);
        EXPECT_EQ(Intersect(a.get(), b.get()).count, 0);
    }
    {
        // At the kernel's default tolerances, 1e-9 apart is far beyond δ = 1e-11:
        // the pieces must be told apart without halving down to δ.
        ToleranceScope tight(1e-12, 10);
        CurvePtr b(gk_curve_copy(a.get()));
        // A hundred times δ, and still well above the spacing of doubles for these heights, which
        // is below 1e-15.
        const GkPoint shift{0, 1e-9};
        gk_curve_translate(b.get(), &shift);
        EXPECT_EQ(Intersect(a.get(), b.get()).count, 0);
    }
}

TEST_F(IntersectSpline, SplineAgainstANearlyFullArc)
{
    // The arc of radius 10 about the origin from 5° round to 355°: a straight
    // cubic along y = 0 meets it at (-10, 0) only.
    const GkPoint origin{0, 0};
    // The arguments are the start angle and the sweep, so 5° plus 350° ends at 355° and leaves a
    // gap of 10° around (10, 0).
    CurvePtr arc(gk_arc_new(&origin, 10, 5 * kPi / 180, 350 * kPi / 180, 1));
    auto s = Cubic({{-20, 0}, {-5, 0}, {5, 0}, {20, 0}});
    // The cubic passes x = 10 as well, but inside the gap. The nearest arc ends are 10·sin 5°,
    // about 0.87, above and below it, far outside δ, so a second record would mean that the arc
    // had been treated as a full circle.
    const Result r = Intersect(s.get(), arc.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.records[0].point.x, -10, 1e-6);
    EXPECT_NEAR(r.records[0].point.y, 0, 1e-6);
    ExpectOnBoth(s.get(), arc.get(), r.records[0]);
}

} // namespace

} // namespace gk_intersect_spline_test
