// Lines, arcs and circles: constructors, the arc read-back and the record operations.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_arc_test {

using namespace gktest;

namespace {

// The default tolerance suits coordinates of a few units; callers pass a wider one where a large
// intermediate radius costs digits.
void ExpectPoint(const GkPoint& p, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// The curve's data pointer carries no type, so this may be used on arcs and circles and not on
// lines. The reference points into the curve and is valid only as long as the curve lives.
const GkArcData& Record(const CurvePtr& curve)
{
    return *static_cast<const GkArcData*>(curve->data);
}

} // namespace

// One unit of the parameter is half a turn, so a circle runs from 0 to 2. With centre (3, -2) and
// radius 5, t = 0.5 is 90 degrees and gives (3, 3).
TEST(GkArc, FullCircleEvaluatesAtTheQuarters)
{
    const GkPoint c{3, -2};
    CurvePtr circle(gk_circle_new(&c, 5));
    EXPECT_EQ(circle->end.t, 2.0);
    EXPECT_EQ(circle->end.index, 1);
    ExpectPoint(At(circle.get(), 0), 8, -2);
    ExpectPoint(At(circle.get(), 0.5), 3, 3);
    ExpectPoint(At(circle.get(), 1), -2, -2);
    ExpectPoint(At(circle.get(), 1.5), 3, -7);
    // Parameters beyond the circle are clamped.
    ExpectPoint(At(circle.get(), 2.7), 8, -2);
    // 2.7 is cut back to 2 and -1 is raised to 0; both are the start point (8, -2).
    ExpectPoint(At(circle.get(), -1), 8, -2);
    // The box follows from the centre and radius: -2 - 5 = -7 at the bottom and 3 + 5 = 8 on the
    // right.
    EXPECT_DOUBLE_EQ(circle->box.min.y, -7);
    EXPECT_DOUBLE_EQ(circle->box.max.x, 8);
}

// A bulge of 1 or -1 is a half circle. A positive one runs counter-clockwise, so from (1, 0) to
// (-1, 0) it passes over (0, 1), and a negative one passes under.
TEST(GkArc, BulgeSignGivesTheSideOfTheHalfCircle)
{
    const GkPoint a{1, 0};
    const GkPoint b{-1, 0};
    CurvePtr up(gk_arc_new_bulge(&a, &b, 1));
    CurvePtr down(gk_arc_new_bulge(&a, &b, -1));
    ExpectPoint(At(up.get(), 0.5), 0, 1);
    ExpectPoint(At(down.get(), 0.5), 0, -1);
}

TEST(GkArc, ArcFromCentreAngleAndSweep)
{
    const GkPoint c{10, 20};
    CurvePtr ccw(gk_arc_new(&c, 5, 0, kPi / 2, 1));
    ExpectPoint(At(ccw.get(), 0), 15, 20);
    ExpectPoint(At(ccw.get(), 1), 10, 25);
    // A sweep of 90 degrees is stored as the tangent of a quarter of it, tan(22.5 degrees), about
    // 0.414.
    EXPECT_DOUBLE_EQ(Record(ccw).bulge, std::tan(kPi / 8));
    // The sweep stays positive and the direction argument turns it round: from (15, 20) the
    // clockwise quarter ends at (10, 15), and the sign ends up in the bulge.
    CurvePtr cw(gk_arc_new(&c, 5, 0, kPi / 2, -1));
    ExpectPoint(At(cw.get(), 1), 10, 15);
    EXPECT_LT(Record(cw).bulge, 0);

    // A sweep within ε of a full turn is a full circle.
    ToleranceScope scope(1e-6, 10000);
    // The sweep misses a full turn by 0.5e-6, which is less than the 1e-6 set by the scope above.
    CurvePtr full(gk_arc_new(&c, 5, 0, 2 * kPi - 0.5e-6, 1));
    EXPECT_EQ(full->end.t, 2.0);
    // A full circle is stored as a half circle with bulge 1; the range up to 2 supplies the other
    // half.
    EXPECT_DOUBLE_EQ(Record(full).bulge, 1.0);
}

TEST(GkArc, GetDataReadsBackCentreRadiusSweepAndDirection)
{
    const GkPoint c{-4, 2};
    struct Case {
        double start, sweep;
        int32_t direction;
    };
    // The cases cover a plain quarter, a clockwise sweep of more than half a turn, an arc that
    // passes angle zero (5.5 + 1.0 is more than 2 pi) and a whole clockwise circle.
    for (const Case& k :
         {Case{0, kPi / 2, 1}, Case{1.0, 4.5, -1}, Case{5.5, 1.0, 1}, Case{0.3, 2 * kPi, -1}}) {
        CurvePtr arc(gk_arc_new(&c, 2, k.start, k.sweep, k.direction));
        GkPoint centre;
        double radius, start, sweep;
        int32_t direction;
        ASSERT_TRUE(gk_arc_get_data(arc.get(), &centre, &radius, &start, &sweep, &direction));
        ExpectPoint(centre, -4, 2, 1e-12);
        EXPECT_NEAR(radius, 2, 1e-12);
        EXPECT_NEAR(start, std::fmod(k.start, 2 * kPi), 1e-12);
        EXPECT_NEAR(sweep, k.sweep, 1e-12);
        EXPECT_EQ(direction, k.direction);
    }
    // A trimmed circle measures what it covers, on both halves.
    CurvePtr circle(gk_circle_new(&c, 2));
    // The range takes a quarter turn from the stored half and a quarter from the other one, which
    // makes pi together.
    circle->start.t = 0.5;
    circle->end.t = 1.5;
    double sweep;
    // Results that are not wanted may be passed as null.
    ASSERT_TRUE(gk_arc_get_data(circle.get(), nullptr, nullptr, nullptr, &sweep, nullptr));
    EXPECT_NEAR(sweep, kPi, 1e-12);
    // Not an arc: nothing is written.
    const GkPoint a{0, 0};
    CurvePtr line(gk_line_new(&a, &c));
    double untouched = 7;
    EXPECT_FALSE(gk_arc_get_data(line.get(), nullptr, &untouched, nullptr, nullptr, nullptr));
    EXPECT_EQ(untouched, 7);
}

// A circle of radius zero keeps a non-zero radius in its record and marks itself with a flag.
// Evaluation, box and length must honour the flag, or the point would turn up as a circle of
// radius 1000.
TEST(GkArc, ZeroRadiusCircleIsAPoint)
{
    AppTolerances app;
    const GkPoint c{7, 8};
    CurvePtr circle(gk_circle_new(&c, 0));
    EXPECT_EQ(Record(circle).zero_radius, 1);
    EXPECT_NEAR(gk_point_distance(&Record(circle).p0, &c), 1000, 1e-9); // the stand-in radius
    // The last value lies beyond 1, so the second half is covered as well. Each derivative must
    // vanish, because the point does not move.
    for (double t : {0.0, 0.4, 1.3}) {
        GkCurveParam p{t, 0};
        GkPoint d[2];
        gk_curve_eval_derivs(circle.get(), &p, 1, d);
        ExpectPoint(d[0], 7, 8, 1e-9);
        ExpectPoint(d[1], 0, 0);
    }
    double radius;
    int32_t direction;
    ASSERT_TRUE(gk_arc_get_data(circle.get(), nullptr, &radius, nullptr, nullptr, &direction));
    EXPECT_EQ(radius, 0);
    // Direction 0 marks the point, as there is no sense of rotation to report.
    EXPECT_EQ(direction, 0);
    EXPECT_NEAR(circle->box.max.x - circle->box.min.x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(gk_curve_length(circle.get()), 0);
}

TEST(GkArc, CentreAndPoints)
{
    const GkPoint c{0, 0};
    const GkPoint start{2, 0};
    const GkPoint end{0, 2};
    CurvePtr ccw(gk_arc_new_center_points(&c, &start, &end, 1));
    CurvePtr cw(gk_arc_new_center_points(&c, &start, &end, -1));
    // With radius 2 the quarter measures 2 * pi / 2 = pi, and the other way round leaves three
    // quarters, 3 * pi.
    EXPECT_NEAR(gk_curve_length(ccw.get()), kPi, 1e-12);
    EXPECT_NEAR(gk_curve_length(cw.get()), 3 * kPi, 1e-12);
    // The middle of the clockwise arc lies at -135 degrees, on the side away from the short
    // quarter.
    ExpectPoint(At(cw.get(), 0.5), -std::sqrt(2), -std::sqrt(2));
    // Opposite points.
    const GkPoint opposite{-2, 0};
    // Opposite points leave two half circles of equal length, so the direction alone decides:
    // clockwise from (2, 0) goes through (0, -2).
    CurvePtr half(gk_arc_new_center_points(&c, &start, &opposite, -1));
    ExpectPoint(At(half.get(), 0.5), 0, -2);
    // Start and end coincide within δ: the full circle through the start.
    const GkPoint almost{2, 1e-12};
    CurvePtr full(gk_arc_new_center_points(&c, &start, &almost, 1));
    EXPECT_EQ(full->end.t, 2.0);
    EXPECT_NEAR(gk_curve_length(full.get()), 4 * kPi, 1e-12);
    // An end off the circle: the arc leaves the start along the circle's tangent.
    const GkPoint off{0, 3};
    CurvePtr tangent(gk_arc_new_center_points(&c, &start, &off, 1));
    GkPoint direction;
    // The radius at (2, 0) lies along x, so a counter-clockwise arc must set off straight up. It
    // still ends at the given point (0, 3), though its centre can then no longer be the given one.
    gk_curve_start_tangent(tangent.get(), &direction);
    EXPECT_NEAR(direction.x, 0, 1e-12);
    EXPECT_GT(direction.y, 0);
    ExpectPoint(At(tangent.get(), 1), 0, 3);
}

TEST(GkArc, ThreePointsAndTangentArcs)
{
    const GkPoint p{0, 0};
    const GkPoint m{5, 5};
    const GkPoint q{10, 0};
    CurvePtr arc(gk_arc_new_three_points(&p, &m, &q));
    EXPECT_DOUBLE_EQ(Record(arc).bulge, -1); // clockwise half circle over the top
    const GkPoint onLine{5, 0};
    // Three points in line give an arc record with bulge 0, not a failure.
    CurvePtr straight(gk_arc_new_three_points(&p, &onLine, &q));
    EXPECT_EQ(Record(straight).bulge, 0);

    const GkPoint up{0, 3};
    // Leaving the origin straight up and ending at (10, 0) is again a half circle. The two tangent
    // constructors take their arguments in different order: start, direction, end here, and start,
    // end, direction for the arc into the end.
    CurvePtr fromStart(gk_arc_new_tangent_start(&p, &up, &q));
    GkPoint t;
    gk_curve_start_tangent(fromStart.get(), &t);
    EXPECT_NEAR(t.x, 0, 1e-12);
    EXPECT_GT(t.y, 0);
    CurvePtr intoEnd(gk_arc_new_tangent_end(&p, &q, &up));
    gk_curve_end_tangent(intoEnd.get(), &t);
    EXPECT_NEAR(t.x, 0, 1e-12);
    EXPECT_GT(t.y, 0);
    ExpectPoint(At(intoEnd.get(), 0), 0, 0);

    // These calls have no arc to return and give null: an end equal to the start, a direction of
    // length zero, and a direction pointing exactly away from the end.
    EXPECT_EQ(gk_arc_new_tangent_start(&p, &up, &p), nullptr);
    const GkPoint none{0, 0};
    EXPECT_EQ(gk_arc_new_tangent_start(&p, &none, &q), nullptr);
    const GkPoint back{-1, 0};
    EXPECT_EQ(gk_arc_new_tangent_start(&p, &back, &q), nullptr); // would be an infinite bulge
}

TEST(GkArc, ComplementAndSubPieces)
{
    // Taking the whole range must give the bulge back; half of a half circle is a quarter, hence
    // tan(pi / 8).
    EXPECT_DOUBLE_EQ(gk_arc_sub_bulge(0.37, 0, 1), 0.37);
    EXPECT_NEAR(gk_arc_sub_bulge(1, 0, 0.5), std::tan(kPi / 8), 1e-15);
    const GkPoint c{1, 1};
    CurvePtr arc(gk_arc_new(&c, 3, 0.2, 2.0, 1));
    CurvePtr rest(gk_arc_new_complement(arc.get()));
    // The complement starts where the arc ends and goes on in the same sense. The two lengths add
    // up to the full circumference, 2 * pi * 3.
    ExpectPoint(At(rest.get(), 0), At(arc.get(), 1).x, At(arc.get(), 1).y);
    EXPECT_NEAR(gk_curve_length(arc.get()) + gk_curve_length(rest.get()), 6 * kPi, 1e-12);
    // A piece's record runs through the same points.
    GkArcData piece;
    gk_arc_record_piece(&Record(arc), 0.25, 0.8, &piece);
    CurvePtr part(gk_arc_new_bulge(&piece.p0, &piece.p1, piece.bulge));
    const GkPoint mid = At(part.get(), 0.5);
    double t;
    // The middle of the piece is sent back through the full record, and its parameter must fall
    // strictly between the cuts 0.25 and 0.8.
    ASSERT_TRUE(gk_arc_record_param_of_point(&Record(arc), &mid, &t, nullptr));
    EXPECT_GT(t, 0.25);
    EXPECT_LT(t, 0.8);
    // A bulge of 0 is a straight segment, which belongs to no circle, so there is no rest to
    // return.
    const GkArcData straight{{0, 0}, 0, {1, 0}, 0};
    GkArcData out;
    EXPECT_EQ(gk_arc_record_complement(&straight, &out), nullptr);
}

TEST(GkArc, ParamOfPointOnStoredArcAndItsComplement)
{
    const GkPoint c{0, 0};
    CurvePtr circle(gk_circle_new(&c, 2));
    const GkArcData& r = Record(circle);
    double t;
    GkPoint foot;
    const GkPoint below{0, -7};
    // The point straight below the centre projects to (0, -2) at 270 degrees, which is t = 1.5 and
    // lies on the half that is not stored.
    ASSERT_TRUE(gk_arc_param_of_point(&r, 0, 2, &below, &t, &foot));
    EXPECT_NEAR(t, 1.5, 1e-12);
    ExpectPoint(foot, 0, -2);
    // Range 0.2..0.6 of the stored half: the centre gets the middle.
    ASSERT_TRUE(gk_arc_param_of_point(&r, 0.2, 0.6, &c, &t, &foot));
    // The centre is equally far from the whole arc, so no foot is nearest; the middle of the
    // range, (0.2 + 0.6) / 2, is used.
    EXPECT_DOUBLE_EQ(t, 0.4);
    // Outside the range.
    const GkPoint right{5, -0.1};
    // This point projects to just below angle zero, near t = 2, far from the range 0.2 to 0.6.
    EXPECT_FALSE(gk_arc_param_of_point(&r, 0.2, 0.6, &right, &t, &foot));
}

TEST(GkLine, ProjectionBeyondTheEnd)
{
    const GkLineData line{{0, 0}, {10, 0}};
    GkPoint foot;
    const GkPoint q{12, 3};
    // The parameter counts in lengths of the line and is not clamped: 12 / 10 = 1.2, with the foot
    // beyond the end.
    EXPECT_DOUBLE_EQ(gk_line_project_point(&line, &q, &foot), 1.2);
    ExpectPoint(foot, 12, 0);
    const GkPoint p{1, 2};
    CurvePtr l(gk_line_new(&p, &p));
    GkCurveParam param{0.5, 1};
    // A request up to order 2 fills three entries, the point itself first. The second derivative
    // of a line is zero, here even for a line of length zero.
    GkPoint d[3];
    gk_curve_eval_derivs(l.get(), &param, 2, d);
    ExpectPoint(d[2], 0, 0);
}

TEST(GkArc, WidePiecesAreBoxedAlikeUnderAnyZeroTolerance)
{
    // Near a full turn the rational form's denominator falls below the zero
    // tolerance; the box must still hold the whole arc, whatever the tolerance.
    for (double bulge : {1.5, -3.0, 8577.50588235294, -1e6}) {
        SCOPED_TRACE(bulge);
        // The chord is just 1.5 long, so the bulge sets the size: the radius is about 0.81 for
        // bulge 1.5 but 375000 for -1e6.
        const GkArcData record{{-8576.0, -8577.5}, bulge, {-8577.5, -8577.5}, 0};
        GkPoint c;
        gk_arc_record_centre(&record, &c);
        const double r = gk_arc_record_radius(&record);
        const double a0 = std::atan2(record.p0.y - c.y, record.p0.x - c.x);
        const double sweep = gk_bulge_angle(bulge);
        // Checks the whole arc and then an inner piece, whose box must not grow to that of the
        // whole arc.
        for (auto [t0, t1] : {std::pair{0.0, 1.0}, std::pair{0.2, 0.7}}) {
            GkBox loose, tight;
            {
                // The scope lasts for this block alone, so each box is computed under its own zero
                // tolerance. The two results are then compared exactly.
                GkToleranceScope scope(1e-6);
                gk_arc_record_box(&record, t0, t1, &loose);
            }
            {
                GkToleranceScope scope(1e-10);
                gk_arc_record_box(&record, t0, t1, &tight);
            }
            EXPECT_EQ(loose.min.x, tight.min.x);
            EXPECT_EQ(loose.min.y, tight.min.y);
            EXPECT_EQ(loose.max.x, tight.max.x);
            EXPECT_EQ(loose.max.y, tight.max.y);
            // Dense points of the piece lie inside, and the box is no larger.
            const double from = gk_bulge_angle(gk_arc_sub_bulge(bulge, 0.0, t0));
            // The bulge of the part from 0 to t is turned back into an angle, which gives the
            // offset from the start angle a0. The sample points thus cover just the piece.
            const double to = gk_bulge_angle(gk_arc_sub_bulge(bulge, 0.0, t1));
            // Starts inside out, so the first sample sets all four sides.
            GkBox seen{{1e300, 1e300}, {-1e300, -1e300}};
            for (int i = 0; i <= 4000; ++i) {
                const double a = a0 + from + (to - from) * i / 4000;
                const GkPoint p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
                seen.min = {std::min(seen.min.x, p.x), std::min(seen.min.y, p.y)};
                seen.max = {std::max(seen.max.x, p.x), std::max(seen.max.y, p.y)};
            }
            // Samples can miss an extreme by half a step, and the arc rises above them there by r
            // * (1 - cos(half step)); half a step is at most sweep / 8000. The other terms allow
            // for rounding, in proportion to the radius and as a small fixed amount.
            const double slack = 1e-6 * r + 1e-9 + r * (1 - std::cos(std::fabs(sweep) / 8000));
            EXPECT_NEAR(loose.min.x, seen.min.x, slack);
            EXPECT_NEAR(loose.min.y, seen.min.y, slack);
            EXPECT_NEAR(loose.max.x, seen.max.x, slack);
            EXPECT_NEAR(loose.max.y, seen.max.y, slack);
        }
    }
}

} // namespace gk_arc_test
