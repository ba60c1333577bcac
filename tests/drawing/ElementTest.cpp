/*
 * Exercises CElement by itself: defaults and setters, selection and erase marks, the vertex and
 * arc builders, and edits that split or turn a curve. A typical test builds an element and reads
 * the result back through GetSegment, GetEndPoint or the kernel curve. GetCurve(1) gives the
 * defining geometry, GetCurve(0) the curve used for display. Some tests set the kernel's zero
 * tolerance and tolerance factor, whose product is the distance within which points count as one;
 * these are shared state, so they are saved first and restored at the end.
 */
#include "drawing/element/Element.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/ElementPayloads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Element, StartsEmptyWithDefaultAttributes)
{
    CElement e(42);
    EXPECT_EQ(e.GetId(), 42);
    EXPECT_EQ(e.GetKind(), 0);
    EXPECT_EQ(e.GetLayer(), 0);
    EXPECT_EQ(e.GetLineType(), -1);
    EXPECT_EQ(e.GetLineWeight(), -1);
    EXPECT_EQ(e.GetColor(), -1);
    EXPECT_EQ(e.GetLineTypeScale(), 1.0f);
    EXPECT_EQ(e.Extras().markerColor, 0xFF0000u);
    EXPECT_FALSE(e.IsSelected());
    EXPECT_FALSE(e.IsErased());
}

TEST(Element, ColourOutsideThePaletteBecomesSeven)
{
    // Values from -2 to 255 are kept, both ends included. 300 and -3 lie outside and are stored as
    // 7.
    const std::pair<int16_t, int16_t> cases[] = {{300, 7}, {-3, 7}, {-2, -2}, {255, 255}, {-1, -1}, {0, 0}};
    for (auto [given, stored] : cases) {
        CElement e;
        e.SetColor(given);
        EXPECT_EQ(e.GetColor(), stored) << given;
    }
}

TEST(Element, CopyKeepsTheTargetsIdAndEraseMark)
{
    CElement source(1), target(2);
    source.SetCircle(1, 2, 3);
    source.SetColor(5);
    source.EditExtras().name = "hole";
    source.SetEraseMark(4);
    // The target gets a mark and a filled grip cache first, so the checks can tell that Copy
    // cleared them and did not just find them empty.
    target.SetEraseMark(-3);
    target.EditGripCache().AddPoint(1, 1, 1);
    target.Copy(source);
    EXPECT_EQ(target.GetId(), 2);
    EXPECT_EQ(target.GetEraseMark(), 0); // Copy clears first; the mark is not copied
    EXPECT_TRUE(target.GripCache().empty());
    EXPECT_EQ(target.GetKind(), ELEM_CIRCLE);
    EXPECT_EQ(target.GetColor(), 5);
    EXPECT_EQ(target.Extras().name, "hole");
    ASSERT_NE(target.GetCurve(1), nullptr);
    // The curve is duplicated, not shared, so a later edit of one element leaves the other's
    // geometry alone.
    EXPECT_NE(target.GetCurve(1), source.GetCurve(1));
}

TEST(Element, SelectionModesAndMarks)
{
    CElement e;
    e.SetMarked(true);
    // Mode 1 selects as primary and mode 2 as secondary. Deselecting with mode 0 also removes the
    // secondary flag and the mark, which mode 1 leaves in place.
    e.SetSelected(true, 1);
    EXPECT_TRUE(e.IsSelectedPrimary());
    e.SetSelected(false, 1);
    EXPECT_FALSE(e.IsSelected());
    EXPECT_TRUE(e.IsMarked()); // mode 1 keeps the mark
    e.SetSelected(true, 2);
    EXPECT_TRUE(e.GetFlags() & ELEMF_SECONDARY);
    EXPECT_FALSE(e.IsSelectedPrimary());
    e.SetSelected(false, 0);
    EXPECT_FALSE(e.IsMarked()); // mode 0 clears it
    EXPECT_FALSE(e.GetFlags() & ELEMF_SECONDARY);
    e.SetSelected(true, 0);
    // The element is selected at this point, so setting the erase mark has to take the selection
    // away.
    e.SetEraseMark(2);
    EXPECT_FALSE(e.IsSelected()); // an erased element is never selected
}

TEST(Element, KindMasks)
{
    struct Case {
        uint32_t mask;
        std::vector<int> matching;
    };
    // Several kinds can share one bit: 14 and 15 answer to the same mask as 13, and 18 to 23 to
    // the same mask as 17. A new kind therefore needs its mask checked, not worked out from its
    // number.
    const Case cases[] = {
        {0x1000, {13, 14, 15}},
        {0x10000, {17, 18, 19, 20, 21, 22, 23}},
        {0x1, {1}},
        {0x8000, {16}},
        {0x1000000, {26}},
        {0xFFFFFFFF, {}},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind <= 28; ++kind) {
            bool expected = std::find(c.matching.begin(), c.matching.end(), kind) != c.matching.end();
            // The full mask has an empty list in the table, and its expectation is computed here:
            // every kind in the loop has some bit, except 0 and 24.
            if (c.mask == 0xFFFFFFFF)
                expected = kind != 0 && kind != 24;
            EXPECT_EQ((KindMaskBits(kind) & c.mask) != 0, expected) << "mask " << c.mask << " kind " << kind;
        }
    }
}

TEST(Element, PolylineClosesOnlyWithinTheGeometricTolerance)
{
    // A kernel tolerance of 1 would call both outlines closed.
    const double savedZero = gk_get_zero_tolerance(), savedFactor = gk_get_tolerance_factor();
    // 1e-4 * 10000 gives the distance tolerance of 1. The vertices lie almost 10 apart, so
    // AddVertex still keeps all five.
    gk_set_zero_tolerance(1e-4);
    gk_set_tolerance_factor(10000);
    for (double gap : {0.015, 0.05}) {
        CElement square;
        // The last vertex stops short of the start (0, 0) by the gap, and that distance decides
        // whether the outline is closed.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, gap}})
            square.AddVertex(x, y);
        square.SetCurve(square.DetachCurve(), false, ELEM_POLYLINE);
        EXPECT_EQ(square.IsClosed(), gap < ProgramContext().GeometricTolerance) << gap;
        EXPECT_EQ(square.CanBeLengthened(), !square.IsClosed());
    }
    gk_set_zero_tolerance(savedZero);
    gk_set_tolerance_factor(savedFactor);
}

TEST(Element, AddVertexDropsPointsWithinTheKernelTolerance)
{
    const double savedZero = gk_get_zero_tolerance(), savedFactor = gk_get_tolerance_factor();
    gk_set_zero_tolerance(1e-6);
    gk_set_tolerance_factor(10000); // distance tolerance 0.01
    CElement e;
    e.AddVertex(0, 0);
    e.AddVertex(0, 0);
    // 0.005 is less than the tolerance of 0.01 from the last vertex, so the point is dropped like
    // the exact repeat before it. One vertex remains, which makes no segment.
    e.AddVertex(0.005, 0);
    EXPECT_EQ(e.GetSegmentCount(e.GetCurve(1)), 0);
    // The tolerance is now 1e-12 * 10 = 1e-11, and the same point that was refused is far enough
    // away to be added.
    gk_set_zero_tolerance(1e-12);
    gk_set_tolerance_factor(10);
    e.AddVertex(0.005, 0);
    EXPECT_EQ(e.GetSegmentCount(e.GetCurve(1)), 1);
    gk_set_zero_tolerance(savedZero);
    gk_set_tolerance_factor(savedFactor);
}

TEST(Element, TinyArcsBecomeStraightSegments)
{
    struct Case {
        double radius, sweep;
        bool arc;
    };
    // Arc length alone does not decide: 5 * 0.05 = 0.25 turns straight, while the shorter 0.1 *
    // 0.2 = 0.02 stays an arc.
    for (Case c : {Case{5, 0.05, false}, Case{20, 0.06, true}, Case{0.1, 0.2, true}}) {
        CElement e;
        ASSERT_TRUE(e.SetArcCenter(0, 0, c.radius, 0, c.sweep, 1));
        CSegment s;
        ASSERT_TRUE(e.GetSegment(s, 0, false));
        EXPECT_EQ(bool(s.isArc), c.arc) << c.radius << " " << c.sweep;
        // The kind follows the segment: an arc that turned straight is stored as a polyline.
        EXPECT_EQ(e.GetKind(), c.arc ? ELEM_ARC : ELEM_POLYLINE);
    }
}

TEST(Element, ArcFromPointsRefusesAStartOnTheCentre)
{
    CElement e;
    // Gives the element some geometry first, so the checks show that a refused arc leaves it empty
    // and does not keep the old line.
    e.SetLine(0, 0, 1, 1);
    // The arguments are start, centre and end. A start on the centre gives radius 0 and no start
    // direction. The three results are optional and may be null.
    EXPECT_FALSE(e.SetArcFromPoints(0, 0, 0, 0, 1, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(e.GetKind(), 0);
    EXPECT_EQ(e.GetCurve(1), nullptr);
    double r = 0, sweep = 0;
    ASSERT_TRUE(e.SetArcFromPoints(1, 0, 0, 0, 0, 1, &r, &sweep, nullptr));
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_NEAR(sweep, std::numbers::pi / 2, 1e-12);
}

TEST(Element, EllipticalArcTakesPolarAnglesAsParameters)
{
    CElement e;
    ASSERT_TRUE(e.SetEllipticalArc(0, 0, 2, 1, 0, 0, std::numbers::pi / 2, false, false));
    EXPECT_NEAR(e.GetEllipticalArcData()->start, 0, 1e-12);
    EXPECT_NEAR(e.GetEllipticalArcData()->end, std::numbers::pi / 2, 1e-12);
    ASSERT_TRUE(e.SetEllipticalArc(0, 0, 2, 1, 0, std::numbers::pi / 4, std::numbers::pi, false, false));
    // On an ellipse with half-axes 2 and 1, the parameter t for a polar angle a satisfies tan t =
    // 2 tan a. For 45 degrees that is atan(2), about 1.107. At multiples of 90 degrees the angle
    // and the parameter agree, as the first case shows.
    EXPECT_NEAR(e.GetEllipticalArcData()->start, std::atan(2.0), 1e-12);
    // Its display polyline runs from the start to the end parameter.
    double x, y;
    ASSERT_TRUE(e.GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, -2, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
}

TEST(Element, InfiniteLinesDrawFromTheirBasePoint)
{
    for (int16_t kind : {ELEM_RAY, ELEM_XLINE}) {
        CElement e;
        e.SetLine(1, 2, 4, 6);
        e.SetCurve(e.DetachCurve(), false, kind);
        double sx, sy, ex, ey;
        ASSERT_TRUE(e.GetEndPoint(0, &sx, &sy));
        ASSERT_TRUE(e.GetEndPoint(1, &ex, &ey));
        if (kind == ELEM_RAY) {
            EXPECT_DOUBLE_EQ(sx, 1);
            EXPECT_DOUBLE_EQ(sy, 2);
        } else {
            // A construction line is drawn equally far both ways, so the base point is the middle
            // of its display segment. A ray starts at the base point itself.
            EXPECT_NEAR((sx + ex) / 2, 1, 1e-6);
            EXPECT_NEAR((sy + ey) / 2, 2, 1e-6);
        }
        CDoubleRect r;
        e.GetBoundingRect(r);
        EXPECT_TRUE(r.IsNull());
    }
}

TEST(Element, NearestVertexTiesKeepTheFirst)
{
    CElement e;
    e.AddVertex(-1, 0);
    e.AddVertex(0, 5);
    e.AddVertex(1, 0);
    int index = -1;
    CPointListPoint p;
    // The distances from the origin are 1, 5 and 1. The search must replace its best vertex on a
    // strictly smaller distance, or index 2 would win.
    ASSERT_TRUE(e.FindNearestVertex(0, 0, &p, &index));
    EXPECT_EQ(index, 0);
}

TEST(Element, AttributeWithoutHeightTakesTheDefault)
{
    CElement e;
    CAttributeDescriptor d;
    d.textHeight = 0;
    e.SetAttribute(d);
    // The default is cast to float because the style holds a float and the comparison is exact.
    EXPECT_EQ(e.GetAttributeData()->style.height, float(ProgramContext().DefaultTextHeight));
    EXPECT_EQ(e.GetKind(), ELEM_ATTRIBUTE);
    EXPECT_TRUE(e.IsChanged());
}

} // namespace

namespace {

TEST(Element, HugeEllipseGetsABoundedDisplayCurve)
{
    CElement e;
    ASSERT_TRUE(e.SetEllipse(0, 0, 1e9, 5e8, 0.2));
    GkCurve* display = e.GetCurve(0);
    ASSERT_NE(display, nullptr);
    // An open run of n segments has n + 1 vertices, so the bound allows 100000 segments however
    // large the ellipse is.
    const int vertices = e.GetSegmentCount(display) + 1;
    EXPECT_LE(vertices, 100001);
    double sx, sy, ex, ey;
    ASSERT_TRUE(e.GetEndPoint(0, &sx, &sy, display));
    ASSERT_TRUE(e.GetEndPoint(1, &ex, &ey, display));
    // The display curve must still close on itself. The margin allows for rounding at coordinates
    // near 1e9.
    EXPECT_NEAR(sx, ex, 1e-3);
    EXPECT_NEAR(sy, ey, 1e-3);
}

} // namespace

namespace {

// The bulge is the tangent of a quarter of the sweep: 1 for a half circle, about 0.414 for a
// quarter circle, 0 for a straight segment. It is positive counter-clockwise and negative
// clockwise.
double Bulge(CElement& e, int segment)
{
    CSegment s;
    e.GetSegment(s, segment, false, e.GetCurve(1));
    return s.isArc ? std::tan(s.sweep / 4) : 0.0;
}

TEST(ElementEdit, VertexInsideAnArcSplitsIt)
{
    CElement half;
    half.AddVertex(1, 0);
    half.AppendArc3(1, 0, 0, 1, -1, 0);
    ASSERT_NEAR(Bulge(half, 0), 1.0, 1e-12);
    // (0, 1) is the top of the half circle, so both parts are quarter arcs with bulge tan(π/8).
    // Keeping the old bulge of 1 on either part would change the shape.
    ASSERT_TRUE(half.InsertVertex(0, 1, 0, 0));
    ASSERT_EQ(half.GetSegmentCount(half.GetCurve(1)), 2);
    EXPECT_NEAR(Bulge(half, 0), std::tan(std::numbers::pi / 8), 1e-9);
    EXPECT_NEAR(Bulge(half, 1), std::tan(std::numbers::pi / 8), 1e-9);
    // A new first vertex starts with a straight segment.
    ASSERT_TRUE(half.InsertVertex(1, -1, 0, -1));
    EXPECT_EQ(Bulge(half, 0), 0.0);
    double x, y;
    half.GetEndPoint(0, &x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -1);
}

TEST(ElementEdit, ArcBuilders)
{
    CElement minor;
    ASSERT_TRUE(minor.SetMinorArcFromPoints(1, 0, 0, 0, 0, -1));
    CSegment s;
    ASSERT_TRUE(minor.GetSegment(s, 0, false));
    EXPECT_NEAR(s.sweep, -std::numbers::pi / 2, 1e-9); // the short way, clockwise

    CElement dir;
    double sweep = 0;
    // Direction -1 asks for the clockwise way from (1, 0) to (0, 1), three quarters of a turn. The
    // reported sweep is still the counter-clockwise quarter, so it must not be taken for the sweep
    // of the stored segment.
    ASSERT_TRUE(dir.SetArcFromPointsDir(1, 0, 0, 0, 0, 1, -1, nullptr, &sweep, nullptr));
    EXPECT_NEAR(sweep, std::numbers::pi / 2, 1e-12); // reported counter-clockwise
    ASSERT_TRUE(dir.GetSegment(s, 0, false));
    EXPECT_NEAR(s.sweep, -1.5 * std::numbers::pi, 1e-9);

    // The sign of the angle does not affect the radius: 4 / (2 sin 30°) = 4 in both cases.
    for (double angle : {std::numbers::pi / 3, -std::numbers::pi / 3}) {
        CElement chord;
        double r = 0;
        ASSERT_TRUE(chord.SetArcChordAngle(0, 0, 4, 0, angle, &r, nullptr, nullptr));
        EXPECT_NEAR(r, 4.0, 1e-9); // chord 4 under 60°: an equilateral triangle
        ASSERT_TRUE(chord.GetSegment(s, 0, false));
        EXPECT_NEAR(s.radius, 4.0, 1e-9);
        EXPECT_NEAR(std::fabs(s.sweep), std::numbers::pi / 3, 1e-9);
    }

    CElement three;
    double radius = 0;
    EXPECT_FALSE(three.SetArc3Points(0, 0, 1, 1, 2, 2, &radius, nullptr, nullptr)); // collinear: no arc
    ASSERT_TRUE(three.SetArc3Points(1, 0, 0, 1, -1, 0, &radius, &sweep, nullptr));
    EXPECT_NEAR(radius, 1, 1e-12);
    EXPECT_NEAR(sweep, std::numbers::pi, 1e-9);
}

TEST(ElementEdit, CircleReversesIntoHalfArcs)
{
    CElement ccw, cw;
    ccw.SetCircle(0, 0, 2);
    cw.SetCircle(0, 0, 2);
    // A circle has no start of its own, so the given point (2, 0) becomes the start of the
    // polyline. It takes two arcs because the bulge of one full turn, tan(2π/4), has no finite
    // value. Reverse runs counter-clockwise here and ReverseDirection clockwise.
    ASSERT_TRUE(ccw.Reverse(2, 0));
    ASSERT_TRUE(cw.ReverseDirection(2, 0));
    for (CElement* e : {&ccw, &cw}) {
        EXPECT_EQ(e->GetKind(), ELEM_POLYLINE);
        EXPECT_EQ(e->GetSegmentCount(), 2);
        double x, y;
        e->GetEndPoint(0, &x, &y);
        EXPECT_NEAR(x, 2, 1e-12);
        EXPECT_NEAR(y, 0, 1e-12);
    }
    EXPECT_GT(Bulge(ccw, 0), 0);
    EXPECT_LT(Bulge(cw, 0), 0);
}

TEST(ElementEdit, ClosedPolylineRestartsNearThePoint)
{
    CElement square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}})
        square.AddVertex(x, y);
    square.SetCurve(square.DetachCurve(), false, ELEM_POLYLINE);
    const double length = gk_curve_length(square.GetCurve(1));
    // (10.2, 4) lies just off the right-hand side, and its nearest point (10, 4) becomes the new
    // start. That splits one side in two, so four segments become five while the length stays the
    // same.
    ASSERT_TRUE(square.Reverse(10.2, 4));
    double x, y;
    square.GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 4, 1e-9);
    EXPECT_EQ(square.GetSegmentCount(), 5);
    EXPECT_NEAR(gk_curve_length(square.GetCurve(1)), length, 1e-9);
    EXPECT_TRUE(square.IsClosed());

    // An open polyline reverses, its arcs turning the other way.
    CElement open;
    open.AddVertex(0, 0);
    open.AppendArc3(0, 0, 1, 1, 2, 0);
    open.AddVertex(5, 0);
    open.SetCurve(open.DetachCurve(), false, ELEM_POLYLINE);
    // This arc runs from (0, 0) over (1, 1) to (2, 0), which is clockwise, so its bulge is
    // negative.
    const double arcBulge = Bulge(open, 0);
    ASSERT_TRUE(open.Reverse(0, 0));
    open.GetEndPoint(0, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(Bulge(open, 0), 0.0);
    // After reversal the straight piece from (5, 0) comes first and the arc is segment 1. The same
    // arc travelled backwards has the opposite sign.
    EXPECT_NEAR(Bulge(open, 1), -arcBulge, 1e-12);
}

} // namespace
