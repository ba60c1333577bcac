/*
 * Takes CNormCurve through its life: control points are entered in real coordinates, normalised to
 * the unit box spanned by the first and last point, and placed in another box or turned into
 * drawing elements. Building elements works from the normalised values, so Normalize has to come
 * first, while edits by clicking compare with the real points, so Denormalize must have placed the
 * curve before them. The later tests go the other way, from elements to control points, then blend
 * two curves and hand one to a smart shape as its corner path.
 */
#include "fuselage/parts/NormCurve.h"
#include "common/MessageRecorder.h"
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

namespace {

// A curve from (0, 0) to (100, 50): corner, smooth points, corner (and
// inner corners where asked).
CNormCurve Curve(std::initializer_list<std::pair<GkPoint, int>> inner)
{
    CNormCurve c;
    // Tangents are given as the handle's end point and kept as an offset: (0, 20) from (0, 0) over
    // a height of 50 becomes 0.4 when normalised.
    c.SetStartTangent({0, 0}, {0, 20});
    for (const auto& [p, type] : inner) {
        if (type == 2) {
            c.AddSmoothPoint(p);
        } else {
            // An inner corner takes two calls at the same point, one ending the incoming range and
            // one starting the outgoing range, each with its own tangent.
            c.AddEndPoint(p, {p.x + 10, p.y});
            c.SetStartTangent(p, {p.x + 10, p.y});
        }
    }
    c.AddEndPoint({100, 50}, {110, 50});
    c.Normalize();
    return c;
}

double Distance(CElement& e, const GkPoint& p)
{
    return e.DistanceToCurve(p.x, p.y);
}

} // namespace

TEST(NormCurve, NormalisesToTheUnitBoxWithZeroFactorsForFlatExtents)
{
    CNormCurve c = Curve({{{40, 10}, 2}});
    EXPECT_EQ(c.m_bNormalized, 1);
    // 40 of 100 across and 10 of 50 up.
    EXPECT_DOUBLE_EQ(c.GetAt(1)->PuntoNorm.x, 0.4);
    EXPECT_DOUBLE_EQ(c.GetAt(1)->PuntoNorm.y, 0.2);
    EXPECT_DOUBLE_EQ(c.GetAt(0)->Tang0Norm.y, 0.4);
    EXPECT_DOUBLE_EQ(c.GetAt(2)->PuntoNorm.x, 1.0);

    // Placed downwards, the first point lands on the lower corner.
    c.Denormalize(0, 100, 10, 80);
    // The box is given from (0, 100) to (10, 80). The curve starts at the corner with the smaller
    // y, here (10, 80), and ends at the other, so x runs backwards.
    EXPECT_DOUBLE_EQ(c.GetAt(0)->m_Punto.x, 10);
    EXPECT_DOUBLE_EQ(c.GetAt(0)->m_Punto.y, 80);
    EXPECT_DOUBLE_EQ(c.GetAt(2)->m_Punto.x, 0);
    EXPECT_DOUBLE_EQ(c.GetAt(2)->m_Punto.y, 100);

    // Both ends have x = 5, so the width between them is zero although the middle point stands at
    // x = 8. The factor for x is then zero instead of a division by zero, and the middle point's
    // own x is lost.
    CNormCurve vertical;
    vertical.SetStartTangent({5, 0}, {5, 1});
    vertical.AddSmoothPoint({8, 4});
    vertical.AddEndPoint({5, 10}, {5, 11});
    vertical.Normalize();
    EXPECT_EQ(vertical.GetAt(1)->PuntoNorm.x, 0.0);
    vertical.Denormalize(2, 0, 9, 30);
    EXPECT_EQ(vertical.GetAt(1)->m_Punto.x, 2.0) << "on the box's left edge";

    CNormCurve single;
    single.AddSmoothPoint({1, 1});
    single.Normalize();
    // One point spans no box, so normalising empties the curve.
    EXPECT_TRUE(single.empty());
    EXPECT_EQ(vertical.GetBox().top, 30);
    EXPECT_EQ(single.GetBox().Width(), 0);
}

TEST(NormCurve, EditsRefuseClicksAwayFromTheCurveOrOnAPoint)
{
    MessageRecorder messages;
    CNormCurve c = Curve({{{40, 10}, 2}});
    // The clicks below are in these real coordinates.
    c.Denormalize(0, 0, 100, 50);
    // The two refusals return the same -1 and differ only in the message: (300, 300) is far from
    // the curve, while (40.5, 10.5) is about 0.7 from the control point (40, 10).
    EXPECT_EQ(c.FindSegmentAt({300, 300}), -1);
    EXPECT_EQ(c.FindSegmentAt({40.5, 10.5}), -1);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "I cannot add a control point here please click a point between 2 "
                                         "existing control points, or Esc to abort");
    EXPECT_EQ(messages.messages[1].text, "Control point too near to an existing one");
    EXPECT_EQ(messages.messages[1].type, unsigned(MB_ICONINFORMATION));

    // (70, 30) is halfway between the control points (40, 10) and (100, 50), hence segment 1, and
    // the new point becomes index 2. Its tangent is the vector between those neighbours, 100 - 40
    // = 60 in x.
    EXPECT_EQ(c.FindSegmentAt({70, 30}), 1);
    ASSERT_TRUE(c.InsertTangentPointAt({70, 30}));
    ASSERT_EQ(c.GetCount(), 4);
    EXPECT_EQ(c.GetAt(2)->TipoPunto, 1);
    EXPECT_EQ(c.GetAt(2)->m_Tang0.x, 60) << "along the segment it splits";

    // A corner point goes in two steps; the ends never.
    EXPECT_TRUE(c.ChangePointTypeAt({70, 30}, 1));
    // The first call makes the corner smooth and clears its tangent; the second removes the point.
    EXPECT_EQ(c.GetAt(2)->TipoPunto, 2);
    EXPECT_EQ(c.GetAt(2)->Tang0Norm.x, 0);
    EXPECT_TRUE(c.ChangePointTypeAt({70, 30}, 1));
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_FALSE(c.ChangePointTypeAt({0, 0}, 1));

    EXPECT_EQ(c.SetPoint(1, {30, 20}), 1);
    EXPECT_EQ(c.GetAt(1)->m_Punto.x, -30) << "x comes mirrored";
    // An index past the end is refused with 0.
    EXPECT_EQ(c.SetPoint(9, {0, 0}), 0);
    EXPECT_EQ(c.SetTangentOut(2, {100, 60}), 1);
    // The tangent is kept relative to its point: 60 - 50 = 10.
    EXPECT_EQ(c.GetAt(2)->m_Tang1.y, 10);
    EXPECT_EQ(c.CountCornerPoints(), 2);
}

TEST(NormCurve, PiecesRunBetweenCornersThroughTheSmoothPoints)
{
    // The inner corner at (50, 20) splits the curve into two pieces, with one smooth point on
    // each.
    CNormCurve c = Curve({{{20, 5}, 2}, {{50, 20}, 1}, {{80, 40}, 2}});
    CDDKCurves pieces;
    EXPECT_EQ(c.BuildCurves(pieces, {0, 0}, {100, 50}), 1);
    ASSERT_EQ(pieces.GetCount(), 2);
    for (CElement* piece : pieces)
        EXPECT_EQ(piece->GetKind(), ELEM_SPLINE);
    EXPECT_LT(Distance(*pieces.GetAt(0), {20, 5}), 1e-6);
    EXPECT_LT(Distance(*pieces.GetAt(1), {80, 40}), 1e-6);

    // Downwards: the shape anchored at the lower corner (100, 0), walked
    // from its last point so that the pieces still run from P0 to P1.
    CDDKCurves down;
    c.BuildCurves(down, {0, 50}, {100, 0});
    ASSERT_EQ(down.GetCount(), 2);
    // Walking from the last point swaps the pieces, so the one through (80, 40) comes first, with
    // its x mirrored to 20.
    EXPECT_LT(Distance(*down.GetAt(0), {100 - 80, 40}), 1e-6);
    EXPECT_LT(Distance(*down.GetAt(1), {100 - 20, 5}), 1e-6);
    double x, y;
    down.GetAt(0)->GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);

    CElement joined;
    ASSERT_TRUE(c.BuildJoinedCurve(joined, {0, 0}, {100, 50}));
    EXPECT_EQ(joined.GetKind(), ELEM_POLYLINE);
    // The joined curve is a polyline that approximates the splines, hence the wider tolerance than
    // for the pieces.
    for (GkPoint p : {GkPoint{20, 5}, GkPoint{50, 20}, GkPoint{80, 40}})
        EXPECT_LT(Distance(joined, p), 0.01);

    // A piece that cannot be made stays a point and is left out of the join.
    CNormCurve broken;
    broken.SetStartTangent({0, 0}, {1, 0});
    broken.AddEndPoint({0, 0}, {1, 0});
    // Writing the normalised values directly gives a piece of no length, and there is no other
    // piece for the join to use.
    broken.GetAt(0)->PuntoNorm = broken.GetAt(1)->PuntoNorm = {0.5, 0.5};
    CDDKCurves one;
    broken.BuildCurves(one, {0, 0}, {10, 10});
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(one.GetAt(0)->GetKind(), ELEM_POINT);
    EXPECT_FALSE(broken.BuildJoinedCurve(joined, {0, 0}, {10, 10}));
}

TEST(NormCurve, TakenFromAPolylineOrASpline)
{
    CElement line;
    line.MakePolyline(0, 0);
    line.AddVertex(30, 60);
    CNormCurve c;
    // Asking for 2 inner points gives 4 with the ends. They lie at equal steps, the first at a
    // third of the way.
    ASSERT_EQ(c.FromElement(line, 2), 1);
    ASSERT_EQ(c.GetCount(), 4);
    EXPECT_EQ(c.GetAt(0)->TipoPunto, 1);
    EXPECT_EQ(c.GetAt(1)->TipoPunto, 2);
    EXPECT_NEAR(c.GetAt(1)->PuntoNorm.x, 1.0 / 3, 1e-12);
    EXPECT_NEAR(c.GetAt(0)->Tang0Norm.x, 1.0 / 3, 1e-12) << "(E - S) / (n + 1), normalised";

    CElement spline;
    CPointList through;
    through.AddPoint(0, 0, 1);
    through.AddPoint(10, 30, 1);
    through.AddPoint(40, 40, 1);
    spline.SetSplineWithTangents(&through, 0, 30, 30, 0);
    ASSERT_EQ(c.FromElement(spline, 3), 1);
    ASSERT_EQ(c.GetCount(), 5);
    EXPECT_EQ(c.GetAt(4)->PuntoNorm.x, 1.0);
    // With 3 inner points the spline's start tangent of 30 is shared over 4 steps, giving 7.5.
    EXPECT_NEAR(c.GetAt(0)->m_Tang0.y, 30.0 / 4, 1e-12);
    // Placed back in the same box, the curve keeps to the spline.
    CElement again;
    ASSERT_TRUE(c.BuildJoinedCurve(again, {0, 0}, {40, 40}));
    // The curve passes through points sampled from the spline, and the spline's own vertex need
    // not be one of them, so it is only held to come near.
    EXPECT_LT(Distance(again, {10, 30}), 1.0);

    CElement circle;
    circle.SetCircle(0, 0, 5);
    EXPECT_EQ(c.FromElement(circle, 3), 0);
    // A refused element also clears the points left from the spline.
    EXPECT_TRUE(c.empty());
}

TEST(NormCurve, BlendsRangeByRangeOrBySamples)
{
    CNormCurve a = Curve({{{50, 10}, 1}});
    CNormCurve b = Curve({{{50, 40}, 1}});
    a.Denormalize(0, 0, 100, 50);
    b.Denormalize(0, 0, 100, 50);
    CNormCurve half;
    half.InterpolateFrom(a, b, 0.5);
    // Two ranges, their shared corner once.
    ASSERT_EQ(half.GetCount(), 3);
    // The corner is at 10 / 50 = 0.2 in one curve and 40 / 50 = 0.8 in the other, and halfway is
    // 0.5.
    EXPECT_DOUBLE_EQ(half.GetAt(1)->PuntoNorm.y, 0.5);
    EXPECT_EQ(half.GetAt(1)->TipoPunto, 1);
    EXPECT_EQ(half.m_bNormalized, 1);
    half.InterpolateFrom(a, b, 0.0);
    EXPECT_DOUBLE_EQ(half.GetAt(1)->PuntoNorm.y, a.GetAt(1)->PuntoNorm.y);

    // Different counts: ten samples per step of the longer range, corners at the ends only.
    CNormCurve c = Curve({{{30, 10}, 2}, {{60, 20}, 2}});
    CNormCurve d = Curve({});
    c.Denormalize(0, 0, 100, 50);
    d.Denormalize(0, 0, 100, 50);
    CNormCurve blend;
    blend.InterpolateFrom(c, d, 0.25);
    // The longer range has 3 steps, so 30 samples. Both ends are among them, which puts index 29
    // at x = 1.
    ASSERT_EQ(blend.GetCount(), 30);
    EXPECT_EQ(blend.CountCornerPoints(), 2);
    EXPECT_EQ(blend.GetAt(0)->TipoPunto, 1);
    EXPECT_EQ(blend.GetAt(29)->TipoPunto, 1);
    EXPECT_NEAR(blend.GetAt(29)->PuntoNorm.x, 1.0, 1e-9);
    EXPECT_NEAR(blend.GetAt(0)->PuntoNorm.x, 0.0, 1e-9);
}

TEST(NormCurve, FollowedByTheCornersOfASmartShape)
{
    // An S-shaped path in the upper right corner of a 100 x 60 rectangle.
    CNormCurve path = Curve({{{40, 35}, 2}});
    CSmartShapeData shape;
    for (auto [x, y] :
         {std::pair(0.0, 0.0), std::pair(100.0, 0.0), std::pair(100.0, 60.0), std::pair(0.0, 60.0)})
        shape.AddPoint(x, y, 1);
    for (int i = 0; i < 4; ++i)
        shape.radiusX[i] = shape.radiusY[i] = 20;
    // Selects the path set on the next line as the form of the corners.
    shape.pieceTypeB = 2;
    shape.curveSetB = path.ClonePath();
    CElement e;
    ASSERT_TRUE(e.SetSmartShape(shape));
    // Corner 2's box runs from (100, 40) on the side to (80, 60) on the top.
    CElement piece;
    ASSERT_TRUE(e.GetSmartShapeCornerPiece(2, piece));
    // The path's smooth point is (0.4, 0.7) once normalised. In a corner box of 20 x 20 that goes
    // in from x = 100 and up from y = 40, to (92, 54).
    const GkPoint smooth{100 - 20 * 0.4, 40 + 20 * 0.7};
    EXPECT_LT(Distance(piece, smooth), 1e-6);
    EXPECT_LT(Distance(e, smooth), 0.01) << "the outline follows the path";
    // The mirror corner 3 follows it too, its own way round.
    ASSERT_TRUE(e.GetSmartShapeCornerPiece(3, piece));
    // The same point seen from the left side: (8, 54).
    EXPECT_LT(Distance(piece, {20 * 0.4, 40 + 20 * 0.7}), 1e-6);
}
