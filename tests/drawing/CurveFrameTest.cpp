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
