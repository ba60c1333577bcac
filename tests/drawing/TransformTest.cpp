/*
 * Drives CElement's Mirror, Rotate and ScaleXY over sample elements and compares the result with
 * points worked out by hand or with an untouched twin. Most checks read geometry back through
 * Shape, end points or HitTest, and also look at the element's kind, since some transforms turn
 * one kind into another. CurveKinds supplies the samples for the tests that loop over kinds. Where
 * scaling splits a polyline, the element list and undo state passed in decide what becomes of the
 * old element. Several tests set values in the shared ProgramContext, which the transforms read.
 */
#include "OpsTestSupport.h"

#include "core/Segment.h"
#include "drawing/files/UndoState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Points that fix each kind's geometry: type 1 grips, or for arcs their
// start, middle and end.
std::vector<std::pair<double, double>> Shape(CElement& e)
{
    std::vector<std::pair<double, double>> out;
    CPointList g;
    e.GetGrips(&g, true);
    for (const auto& p : g)
        out.emplace_back(p->x, p->y);
    // An elliptical arc gets its two end points appended after the grips, so a comparison also
    // covers where the sweep starts and ends, and in which order.
    if (e.GetKind() == ELEM_ELLIPTICAL_ARC) {
        double x, y;
        e.GetEndPoint(0, &x, &y);
        out.emplace_back(x, y);
        e.GetEndPoint(1, &x, &y);
        out.emplace_back(x, y);
    }
    return out;
}

// Compares point by point, so order counts as well as position. The size check comes first because
// the loop indexes b by a's length; when it fails it leaves only this helper, and the calling test
// goes on.
void ExpectSame(const std::vector<std::pair<double, double>>& a,
                const std::vector<std::pair<double, double>>& b, const std::string& name)
{
    ASSERT_EQ(a.size(), b.size()) << name;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].first, b[i].first, 1e-9) << name << " " << i;
        EXPECT_NEAR(a[i].second, b[i].second, 1e-9) << name << " " << i;
    }
}

// A named recipe for one sample element. The name goes into failure messages, and make can be run
// on several elements to get identical twins, as the rotation test does.
struct Maker {
    std::string name;
    std::function<void(CElement&)> make;
};

// One sample for each kind that is expected to keep its kind when mirrored or rotated; a sample
// added here joins both of those tests. Smart shapes are absent because both transforms turn them
// into polylines, which separate tests check.
std::vector<Maker> CurveKinds()
{
    return {
        {"line", [](CElement& e) { MakeLine(e, 1, 2, 3, 4); }},
        {"xline",
         [](CElement& e) {
             e.MakeSegment({1, 2, 1}, {3, 5, 1}, ELEM_XLINE);
         }},
        {"arc", [](CElement& e) { e.SetArcCenter(1, 1, 3, 0.2, 1.5, 1); }},
        {"circle", [](CElement& e) { e.SetCircle(2, 1, 3); }},
        {"polyline",
         [](CElement& e) {
             // The second list has one value per segment: 0 keeps (0, 0)-(4, 0) straight, while
             // 0.4 bends (4, 0)-(4, 3) into an arc, so both sorts of segment are covered.
             MakePoly(e, {{0, 0}, {4, 0}, {4, 3}}, {0, 0.4});
         }},
        {"spline",
         [](CElement& e) {
             CPointList p;
             p.AddPoint(0, 0, 1);
             p.AddPoint(3, 4, 1);
             p.AddPoint(7, 1, 1);
             e.SetSplineThroughPoints(&p);
         }},
        {"ellipse", [](CElement& e) { e.SetEllipse(1, 2, 5, 2, 0.3); }},
        {"elliptical arc", [](CElement& e) { e.SetEllipticalArc(1, 2, 5, 2, 0.3, 0.2, 2.5, true, true); }},
        {"point", [](CElement& e) { e.SetPoint(3, -1, 0, 0, 5, "", 0); }},
    };
}

} // namespace

TEST(Mirror, LineAboutTheXAxis)
{
    CElement line;
    MakeLine(line, 1, 2, 3, 4);
    // The two points span the x axis, so only y changes sign, (1, 2) becoming (1, -2), and the
    // start stays the first point.
    line.Mirror({0, 0, 1}, {1, 0, 1});
    ExpectSame(Shape(line), {{1, -2}, {3, -4}}, "line");
}

TEST(Mirror, TwiceRestoresEveryCurveKind)
{
    // Fixes the length below which a mirror line is ignored. The one used here, (-1, 2) to (3, 5),
    // is 5 long and so well above it.
    ProgramContext().GeometricTolerance = 0.02;
    for (const Maker& m : CurveKinds()) {
        CElement e;
        m.make(e);
        const auto before = Shape(e);
        const int kind = e.GetKind();
        e.Mirror({-1, 2, 1}, {3, 5, 1});
        // Checked after the first mirror too, since a second one could hide a change of kind.
        // Mirroring twice about the same line is the identity, so the points must then match those
        // taken before.
        EXPECT_EQ(e.GetKind(), kind) << m.name;
        e.Mirror({-1, 2, 1}, {3, 5, 1});
        ExpectSame(Shape(e), before, m.name);
    }
}

TEST(Mirror, EllipticalArcAboutItsAxisAndShortMirrorLines)
{
    CElement arc;
    arc.SetEllipticalArc(0, 0, 4, 2, 0, 0, kPi / 2, true, true);
    // Mirroring about the x axis turns angle t into -t and reverses the direction, so start and
    // end trade places: the old end pi/2 becomes the start at 3/2 pi, and the old start 0 becomes
    // the end at 2 pi, which keeps the end above the start.
    arc.Mirror({-1, 0, 1}, {1, 0, 1});
    EXPECT_NEAR(arc.GetEllipticalArcData()->start, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(arc.GetEllipticalArcData()->end, 2 * kPi, 1e-12);

    ProgramContext().GeometricTolerance = 0.02;
    CElement line;
    MakeLine(line, 1, 2, 3, 4);
    // Cleared first, so that a flag found set below could only come from Mirror.
    line.SetChanged(false);
    // This mirror line is 0.01 long, under the tolerance of 0.02, so Mirror must leave both the
    // points and the changed flag alone.
    line.Mirror({0, 0, 1}, {0.01, 0, 1});
    ExpectSame(Shape(line), {{1, 2}, {3, 4}}, "short line");
    EXPECT_FALSE(line.IsChanged());
}

TEST(Mirror, SmartShapesBecomePolylines)
{
    CSmartShapeData data;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 6.0}, {0.0, 6.0}})
        data.AddPoint(x, y, 1);
    CElement shape;
    shape.SetSmartShape(data);
    // The mirror line is the y axis, so the 10 by 6 rectangle lands on x from -10 to 0. The point
    // (-10, 3) tested below is the middle of the former right edge; the shape's payload must be
    // gone once it is a polyline.
    shape.Mirror({0, 0, 1}, {0, 1, 1});
    EXPECT_EQ(shape.GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(shape.GetPayload(), nullptr);
    EXPECT_TRUE(shape.HitTest(-10, 3, 0.02, false));
}

TEST(Mirror, AttributesFollowTheTextRule)
{
    // The reversal setting and the mirror line, followed by the expected angle, first point and
    // flags. About the y axis the text span 2 to 12 lands on -2 to -12: without reversal the text
    // stays readable and starts at the left end, -12; with it the start maps to -2 and the
    // backwards flag is set. About the x axis the first point stays put and only the upside-down
    // flag depends on the setting.
    struct Case {
        bool reversal;
        CPointListPoint p1, p2;
        double angle;
        double x, y;
        int backwards, upsideDown;
    };
    // A left-aligned attribute of width 10 at (2, 0), angle 0.
    const Case cases[] = {
        {false, {0, 0, 1}, {0, 1, 1}, 2 * kPi, -12, 0, 0, 0},
        {true, {0, 0, 1}, {0, 1, 1}, 0, -2, 0, 1, 0},
        {false, {0, 0, 1}, {1, 0, 1}, 0, 2, 0, 0, 0},
        {true, {0, 0, 1}, {1, 0, 1}, 0, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        CProgramContextScope scope(ProgramContext());
        ProgramContext().TextReversalOnMirror = c.reversal;
        CElement attribute;
        CAttributeDescriptor d;
        d.tag = "T";
        d.firstPoint = {2, 0, 1};
        d.length = 10;
        d.textHeight = 2;
        attribute.SetAttribute(d);
        attribute.Mirror(c.p1, c.p2);
        const CAttributeData* a = attribute.GetAttributeData();
        ASSERT_TRUE(a);
        // Both angles are reduced by full turns, so the 2 pi of the first case counts as 0.
        EXPECT_NEAR(std::fmod(a->angle, 2 * kPi), std::fmod(c.angle, 2 * kPi), 1e-12);
        EXPECT_NEAR(a->firstPoint.x, c.x, 1e-12);
        EXPECT_NEAR(a->firstPoint.y, c.y, 1e-12);
        EXPECT_EQ(a->style.backwards, c.backwards);
        EXPECT_EQ(a->style.upsideDown, c.upsideDown);
        EXPECT_EQ(a->tag, "T");
    }
}

TEST(Rotate, RebuildsKindsThatKeepADefinition)
{
    const CPointListPoint centre(1, 1, 1);
    for (const Maker& m : CurveKinds()) {
        // The twin is never rotated; its points, turned one at a time by RotateRecordPoint, are
        // what the rotated element must show.
        CElement e, reference;
        m.make(e);
        m.make(reference);
        const int kind = e.GetKind();
        e.Rotate(centre, kPi / 3);
        EXPECT_EQ(e.GetKind(), kind) << m.name;
        // Every grip turned with the element.
        auto expected = Shape(reference);
        for (auto& p : expected) {
            CPointListPoint q(p.first, p.second, 1);
            // Turns q in place, so the original pair is overwritten only after the call.
            CElement::RotateRecordPoint(centre, kPi / 3, q);
            p = {q.x, q.y};
        }
        if (kind == ELEM_CIRCLE) {
            // A circle's quadrant grips stay on the axes: compare its centre.
            GkPoint a, b;
            gk_arc_get_data(e.GetCurve(0), &a, nullptr, nullptr, nullptr, nullptr);
            // The sample circle's centre (2, 1) lies 1 to the right of (1, 1), so a turn of 60
            // degrees takes it to about (1.5, 1.866).
            CPointListPoint c(2, 1, 1);
            CElement::RotateRecordPoint(centre, kPi / 3, c);
            EXPECT_NEAR(a.x, c.x, 1e-9);
            EXPECT_NEAR(a.y, c.y, 1e-9);
            (void)b;
            continue;
        }
        if (kind == ELEM_ELLIPSE || kind == ELEM_ELLIPTICAL_ARC) {
            // The axis points turn with it, in order.
            ExpectSame(Shape(e), expected, m.name);
            continue;
        }
        ExpectSame(Shape(e), expected, m.name);
    }
}

TEST(Rotate, SmartShapeBecomesAPolylineOfItsOutline)
{
    CSmartShapeData data;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 6.0}, {0.0, 6.0}})
        data.AddPoint(x, y, 1);
    CElement shape;
    shape.SetSmartShape(data);
    // A quarter turn about the origin takes (x, y) to (-y, x). The middle of the top edge, (5, 6),
    // therefore ends up at (-6, 5), the point tested below.
    shape.Rotate({0, 0, 1}, kPi / 2);
    EXPECT_EQ(shape.GetKind(), ELEM_POLYLINE);
    EXPECT_TRUE(shape.HitTest(-6, 5, 0.02, false));
}

TEST(ScaleXY, CirclesArcsAndEllipses)
{
    CElement circle;
    circle.SetCircle(1, 1, 2);
    // Equal factors keep the circle: centre (1, 1) goes to (2, 2) and radius 2 to 4.
    circle.ScaleXY({0, 0, 1}, 2, 2, nullptr, nullptr, 0);
    GkPoint c;
    double r;
    ASSERT_EQ(circle.GetKind(), ELEM_CIRCLE);
    gk_arc_get_data(circle.GetCurve(0), &c, &r, nullptr, nullptr, nullptr);
    EXPECT_NEAR(r, 4, 1e-12);
    EXPECT_NEAR(c.x, 2, 1e-12);

    // Set up afresh before each scaling, since the step before may have changed the size or, as
    // the next one does, the kind.
    circle.SetCircle(1, 1, 2);
    // Unequal factors make an ellipse centred on (2, 1) with half axes 4 and 2, so (6, 1) and (2,
    // 3) are the ends of its axes.
    circle.ScaleXY({0, 0, 1}, 2, 1, nullptr, nullptr, 0);
    ASSERT_EQ(circle.GetKind(), ELEM_ELLIPSE);
    EXPECT_TRUE(circle.HitTest(6, 1, 0.02, false));
    EXPECT_TRUE(circle.HitTest(2, 3, 0.02, false));

    circle.SetCircle(1, 1, 2);
    // The factors differ only in sign, so the circle stays a circle; the centre moves to x = -1
    // while the radius stays positive.
    circle.ScaleXY({0, 0, 1}, -1, 1, nullptr, nullptr, 0);
    ASSERT_EQ(circle.GetKind(), ELEM_CIRCLE);
    gk_arc_get_data(circle.GetCurve(0), &c, &r, nullptr, nullptr, nullptr);
    EXPECT_NEAR(c.x, -1, 1e-12);
    EXPECT_NEAR(r, 2, 1e-12);

    CElement arc;
    arc.SetArcCenter(0, 0, 2, 0, kPi / 2, 1);
    // Flipping y moves the quarter from above the axis to below it, and its middle to (1.414,
    // -1.414).
    arc.ScaleXY({0, 0, 1}, 1, -1, nullptr, nullptr, 0);
    EXPECT_EQ(arc.GetKind(), ELEM_ARC);
    EXPECT_TRUE(arc.HitTest(std::sqrt(2.0), -std::sqrt(2.0), 1e-6, false));

    arc.SetArcCenter(0, 0, 2, 0, kPi / 2, 1);
    arc.ScaleXY({0, 0, 1}, 2, -1, nullptr, nullptr, 0);
    ASSERT_EQ(arc.GetKind(), ELEM_ELLIPTICAL_ARC);
    // From (0, -2) counter-clockwise to (4, 0): the quarter below the axis
    // (its display steps stray up to 0.03 from the ellipse).
    EXPECT_TRUE(arc.HitTest(4 * std::cos(-kPi / 4), 2 * std::sin(-kPi / 4), 0.05, false));
    // The same spot above the axis must miss. If start and end were not exchanged after the flip,
    // the arc would run three quarters round, from (4, 0) to (0, -2), and pass through it.
    EXPECT_FALSE(arc.HitTest(4 * std::cos(kPi / 4), 2 * std::sin(kPi / 4), 0.05, false));
    double x, y;
    // The old end (0, 2) maps to (0, -2) and is now the start, because the flip reverses the
    // direction.
    arc.GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, -2, 1e-9);
}

TEST(ScaleXY, PolylinesWithArcsSplitAndTheOldOneIsErasedOrRemoved)
{
    // Three straight segments followed by one arc, from (0, 4) to (0, 8). The colour is set so
    // that the parts split off can be checked for inheriting it.
    auto build = [](CDDKCurves& list) {
        CElement* poly = list.AddNew();
        MakePoly(*poly, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 8}}, {0, 0, 0, 1.0});
        poly->SetColor(3);
        return poly;
    };
    {
        CDDKCurves list;
        CElement* poly = build(list);
        const int32_t id = poly->GetId();
        CUndoState undo;
        undo.group = 5;
        // Unequal factors cannot keep the arc circular, so the polyline splits. The list then
        // holds three elements: the old one, marked erased with the undo group 5, a polyline for
        // the straight run and an elliptical arc.
        poly->ScaleXY({0, 0, 1}, 2, 1, &list, &undo, 0);
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.FindById(id)->GetEraseMark(), 5);
        EXPECT_EQ(list.GetAt(1)->GetKind(), ELEM_POLYLINE);
        EXPECT_EQ(list.GetAt(1)->GetColor(), 3);
        EXPECT_EQ(list.GetAt(2)->GetKind(), ELEM_ELLIPTICAL_ARC);
        // The corner (4, 4) of the straight run, with x doubled.
        EXPECT_TRUE(list.GetAt(1)->HitTest(8, 4, 1e-9, false));
        // Exactly one element carries mark 5, so taking back that group revives the old polyline
        // alone.
        EXPECT_EQ(list.UndoErase(5, nullptr), 1);
    }
    {
        // Without an undo state nothing could bring it back: it is removed,
        // not marked with an erase mark that undo would take for its own.
        CDDKCurves list;
        CElement* poly = build(list);
        const int32_t id = poly->GetId();
        poly->ScaleXY({0, 0, 1}, 2, 1, &list, nullptr, 0);
        EXPECT_EQ(list.FindById(id), nullptr);
        ASSERT_EQ(list.GetCount(), 2);
        for (CElement* e : list)
            EXPECT_EQ(e->GetEraseMark(), 0);
    }
    {
        // Straight or uniform: scaled in place.
        CDDKCurves list;
        CElement* poly = build(list);
        // Factors of equal size keep the arc circular even though one is negative, so nothing
        // splits and poly stays the list's only element. The corner (4, 0) goes to (-8, 0).
        poly->ScaleXY({0, 0, 1}, -2, 2, &list, nullptr, 0);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_TRUE(poly->HitTest(-8, 0, 1e-9, false));
    }
}

TEST(ScaleXY, PointsSplinesAndAttributes)
{
    CElement point;
    point.SetPoint(2, 3, 0, 0, 5, "", 0);
    // Distances from the centre (1, 1) are scaled: x = 1 + 3 * (2 - 1) = 4 and y = 1 - (3 - 1) =
    // -1. The symbol size is not geometry and stays 5.
    point.ScaleXY({1, 1, 1}, 3, -1, nullptr, nullptr, 0);
    CPointList g;
    point.GetGrips(&g, true);
    EXPECT_NEAR(g[0]->x, 4, 1e-12);
    EXPECT_NEAR(g[0]->y, -1, 1e-12);
    EXPECT_EQ(point.GetPointSize(), 5);

    CElement spline;
    CPointList p;
    p.AddPoint(0, 0, 1);
    p.AddPoint(3, 4, 1);
    p.AddPoint(7, 1, 1);
    spline.SetSplineThroughPoints(&p);
    spline.ScaleXY({0, 0, 1}, 2, 0.5, nullptr, nullptr, 0);
    // The defining points are scaled as well as the curve: (3, 4) becomes (6, 2). Factors 2 and
    // 0.5 are exact in binary, so plain equality holds.
    EXPECT_EQ(spline.GetSplineData()->points[1]->x, 6);
    EXPECT_EQ(spline.GetSplineData()->points[1]->y, 2);

    // A text scaled by (-1, 1) keeps reading left to right.
    CElement attribute;
    CAttributeDescriptor d;
    d.firstPoint = {2, 0, 1};
    d.length = 10;
    d.textHeight = 2;
    attribute.SetAttribute(d);
    attribute.ScaleXY({0, 0, 1}, -1, 1, nullptr, nullptr, 0);
    const CAttributeData* a = attribute.GetAttributeData();
    // The sign of the x factor goes into the backwards flag and its size, 1, into the
    // measurements, so angle, length and height stay as they were.
    EXPECT_EQ(a->style.backwards, 1);
    EXPECT_EQ(a->style.upsideDown, 0);
    EXPECT_NEAR(std::fabs(a->angle), 0, 1e-12);
    EXPECT_NEAR(a->firstPoint.x, -2, 1e-12);
    EXPECT_NEAR(a->length, 10, 1e-12);
    EXPECT_NEAR(a->style.height, 2, 1e-6);
    // Stretched along the baseline: longer, same height, wider glyphs.
    attribute.SetAttribute(d);
    attribute.ScaleXY({0, 0, 1}, 2, 1, nullptr, nullptr, 0);
    a = attribute.GetAttributeData();
    // The x factor doubles the length from 10 to 20 and the width factor from 1 to 2, while the
    // height follows the y factor, which is 1.
    EXPECT_NEAR(a->length, 20, 1e-12);
    EXPECT_NEAR(a->style.height, 2, 1e-6);
    EXPECT_NEAR(a->style.widthFactor, 2, 1e-6);
}
