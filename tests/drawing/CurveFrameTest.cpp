// The frame of an ellipse, an elliptical arc, a spline and an arc stretched
// by an insert holds the whole curve: every point of a dense sampling lies
// inside it, and it is no wider than the sampling by more than rounding.
#include "DrawingTestSupport.h"

#include "core/PointList.h"
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/PlacedCurve.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Compares a frame with the box of n + 1 points of the curve's parameter:
// it holds them up to rounding and is no wider by more than 1e-9 of its size.
void ExpectFrameHolds(const GkBox& frame, const std::function<GkPoint(double)>& at, int n,
                      const std::string& what)
{
    GkPoint p = at(0.0);
    GkBox sampled{p, p};
    for (int i = 1; i <= n; ++i) {
        p = at(double(i) / n);
        gk_box_add_point(&sampled, &p);
    }
    const double size = std::max(sampled.max.x - sampled.min.x, sampled.max.y - sampled.min.y);
    const double slack = 1e-9 * size;
    EXPECT_LE(frame.min.x, sampled.min.x + 1e-12 * size) << what;
    EXPECT_LE(frame.min.y, sampled.min.y + 1e-12 * size) << what;
    EXPECT_GE(frame.max.x, sampled.max.x - 1e-12 * size) << what;
    EXPECT_GE(frame.max.y, sampled.max.y - 1e-12 * size) << what;
    EXPECT_GT(frame.min.x, sampled.min.x - slack) << what;
    EXPECT_GT(frame.min.y, sampled.min.y - slack) << what;
    EXPECT_LT(frame.max.x, sampled.max.x + slack) << what;
    EXPECT_LT(frame.max.y, sampled.max.y + slack) << what;
}

GkBox FrameOf(CElement& e)
{
    CDoubleRect r;
    e.GetBoundingRect(r);
    return GkBox{{r.left, r.bottom}, {r.right, r.top}};
}

// The curve's points by a parameter from 0 to 1 across its span.
std::function<GkPoint(double)> AlongCurve(const GkCurve* curve)
{
    return [curve](double u) {
        GkCurveParam p{curve->start.t + (curve->end.t - curve->start.t) * u, 0};
        gk_param_normalize(curve, &p);
        GkPoint out{};
        gk_curve_eval_point(curve, &p, &out);
        return out;
    };
}

} // namespace

TEST(CurveFrame, EllipsesAndEllipticalArcsAreFramedByTheirExtremes)
{
    int cases = 0;
    for (double ratio : {1.0, 0.7, 0.31, 0.05})
        for (int turn = 0; turn < 24; ++turn) {
            const double rot = turn * kPi / 12 + 0.013;
            const double a = 37.0, b = a * ratio, cx = 1200.5, cy = -80.25;
            const auto at = [&](double t) {
                return GkPoint{cx + a * std::cos(t) * std::cos(rot) - b * std::sin(t) * std::sin(rot),
                               cy + a * std::cos(t) * std::sin(rot) + b * std::sin(t) * std::cos(rot)};
            };
            CElement whole;
            ASSERT_TRUE(whole.SetEllipse(cx, cy, a, b, rot));
            ExpectFrameHolds(
                FrameOf(whole), [&](double u) { return at(2 * kPi * u); }, 200000,
                "ellipse ratio " + std::to_string(ratio) + " turn " + std::to_string(turn));
            if (turn % 3 != 0)
                continue;
            for (auto [t0, t1] : {std::pair{0.3, 2.9}, std::pair{-1.0, 0.2}, std::pair{2.0, 6.0}}) {
                CElement arc;
                ASSERT_TRUE(arc.SetEllipticalArc(cx, cy, a, b, rot, t0, t1, true, true));
                const CEllipticalArcData* data = arc.GetEllipticalArcData();
                ASSERT_TRUE(data);
                const double s = data->start, e = data->end;
                ExpectFrameHolds(
                    FrameOf(arc), [&](double u) { return at(s + (e - s) * u); }, 400000,
                    "arc " + std::to_string(t0) + ".." + std::to_string(t1));
                ++cases;
            }
        }
    EXPECT_EQ(cases, 4 * 8 * 3);
}

TEST(CurveFrame, SplinesAndStretchedArcsAreFramedByTheirExtremes)
{
    CPointList points;
    for (auto [x, y] :
         {std::pair{0.0, 0.0}, {10.0, 7.0}, {13.0, -4.0}, {25.0, 3.0}, {31.0, 12.5}, {29.0, 20.0}})
        points.AddPoint(x, y, 1);
    CElement through;
    ASSERT_TRUE(through.SetSplineThroughPoints(&points));
    ExpectFrameHolds(FrameOf(through), AlongCurve(through.GetCurve(1)), 400000, "spline through points");
    CElement controlled;
    ASSERT_TRUE(controlled.SetSplineControlPoints(&points));
    ExpectFrameHolds(FrameOf(controlled), AlongCurve(controlled.GetCurve(1)), 400000, "control polygon");

    // An arc and a circle under a stretching, turning insert.
    CElement arc;
    ASSERT_TRUE(arc.SetArc(4, 5, 10, 0.4, 4.1, 1));
    CElement circle;
    ASSERT_TRUE(circle.SetCircle(-3, 2, 6));
    for (double turn : {0.0, 0.35, 1.2}) {
        CTransform2D t;
        t.SetIdentity();
        t.ScaleAbout({0, 0, 1}, 3.0, 0.4);
        CTransform2D r;
        r.SetIdentity();
        r.RotateAboutOrigin(turn);
        t.Concatenate(r);
        for (CElement* e : {&arc, &circle}) {
            CPlacedCurve placed;
            const GkCurve* curve = placed.Place(e->GetCurve(1), t);
            ASSERT_TRUE(curve);
            ExpectFrameHolds(curve->box, AlongCurve(curve), 400000,
                             "stretched, turn " + std::to_string(turn));
        }
    }
}

// A placed spline's frame is remembered by the source's content and the
// map's linear part: the same spline and a bulged polyline, placed again
// and again under turns, stretches and mirrors at far-apart places, keep
// the frame the placed curve has of its own, and a source changed in place
// is measured again.
TEST(CurveFrame, RememberedFramesFollowEachMapAndSource)
{
    CPointList points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 7.0}, {13.0, -4.0}, {25.0, 3.0}, {31.0, 12.5}})
        points.AddPoint(x, y, 1);
    CElement spline;
    ASSERT_TRUE(spline.SetSplineThroughPoints(&points));
    CElement bulged;
    bulged.MakePolyline(0, 0);
    bulged.AppendVertexBulge(8, 3, 0.7);
    bulged.AppendVertexBulge(14, -2, -0.4);
    bulged.AppendVertexBulge(20, 1, 1.0);
    const struct {
        double sx, sy, turn;
    } maps[] = {{1, 1, 0}, {1, 0.5, 0}, {1, 0.5, 0.8}, {0.5, 1, 0.8}, {-2, 0.3, 2.1}, {3, 3, -0.4}};
    const std::pair<double, double> places[] = {{0, 0}, {250.5, -3}, {-7e3, 1.25e4}};
    const auto placedBy = [](double sx, double sy, double turn, double dx, double dy) {
        CTransform2D t;
        t.SetIdentity();
        t.ScaleAbout({0, 0, 1}, sx, sy);
        CTransform2D r;
        r.SetIdentity();
        r.RotateAboutOrigin(turn);
        t.Concatenate(r);
        t.Translate(dx, dy);
        return t;
    };
    // Each map at each place twice, the maps taking turns, so that most
    // frames are found rather than measured.
    for (int round = 0; round < 2; ++round)
        for (auto [dx, dy] : places)
            for (const auto& m : maps)
                for (CElement* e : {&spline, &bulged}) {
                    const CTransform2D t = placedBy(m.sx, m.sy, m.turn, dx, dy);
                    CPlacedCurve placed;
                    const GkCurve* curve = placed.Place(e->GetCurve(1), t);
                    ASSERT_TRUE(curve);
                    if (!gk_type_is_spline(curve->type))
                        continue;
                    GkBox exact{};
                    ASSERT_TRUE(gk_spline_extreme_box(curve, &exact));
                    const std::string what = std::string(e == &spline ? "spline" : "polyline") + " by " +
                                             std::to_string(m.sx) + ", " + std::to_string(m.sy) + " turned " +
                                             std::to_string(m.turn) + " at " + std::to_string(dx);
                    const double near =
                        1e-12 * std::max(exact.max.x - exact.min.x, exact.max.y - exact.min.y) +
                        1e-14 * (std::fabs(dx) + std::fabs(dy));
                    EXPECT_NEAR(curve->box.min.x, exact.min.x, near) << what;
                    EXPECT_NEAR(curve->box.min.y, exact.min.y, near) << what;
                    EXPECT_NEAR(curve->box.max.x, exact.max.x, near) << what;
                    EXPECT_NEAR(curve->box.max.y, exact.max.y, near) << what;
                    if (round == 0)
                        ExpectFrameHolds(curve->box, AlongCurve(curve), 400000, what);
                }

    // The same curve record, its control points moved: framed anew.
    const CTransform2D t = placedBy(2, 0.5, 0.3, 40, 40);
    CPlacedCurve placed;
    const GkBox before = placed.Place(spline.GetCurve(1), t)->box;
    auto* data = static_cast<GkSplineData*>(spline.GetCurve(1)->data);
    for (int32_t i = 0; i < data->count; ++i)
        data->ctrl[i].y *= 3;
    const GkCurve* moved = placed.Place(spline.GetCurve(1), t);
    GkBox exact{};
    ASSERT_TRUE(gk_spline_extreme_box(moved, &exact));
    EXPECT_GT(std::fabs(moved->box.max.y - before.max.y) + std::fabs(moved->box.min.y - before.min.y), 1.0);
    EXPECT_NEAR(moved->box.min.x, exact.min.x, 1e-9);
    EXPECT_NEAR(moved->box.min.y, exact.min.y, 1e-9);
    EXPECT_NEAR(moved->box.max.x, exact.max.x, 1e-9);
    EXPECT_NEAR(moved->box.max.y, exact.max.y, 1e-9);
}
