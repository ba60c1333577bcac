// Texts, linear dimensions and leaders moved, mirrored, turned and scaled
// through the element's operations: their own values land where the map puts
// them and the derived geometry is built again from those values.
#include "DimensionTestSupport.h"
#include "DrawingTestSupport.h"

#include "common/TempDir.h"
#include "core/ProgramContext.h"
#include "core/Transform2D.h"
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/element/TextPayload.h"
#include "drawing/element/ToleranceFrame.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Builds texts, dimensions, leaders, frames and external references in a CElement, changes them
// through its move, turn, mirror, scale and grip operations, and compares the result with
// coordinates worked out by hand. Tables of cases pair an operation with the values expected
// afterwards, and a new element is made for each row so that no row sees the effect of another.
// Checks look at two layers: the payload's own numbers, and the vertices or pieces derived from
// them, which shows a change that updated one layer but not the other. Mirroring texts also
// depends on a program-wide setting, which the tests set through a scope object.
constexpr double kPi = std::numbers::pi;

// Returned by value, while the descriptors below keep only its address, so callers hold the style
// in a local that outlives the MakeText call.
CTextStyle Arial()
{
    CTextStyle style;
    style.name = "Standard";
    style.face = "Arial";
    return style;
}

// "Hello", left aligned (code 2), height 10 at (100, 50).
void MakeHello(CElement& e, const CTextStyle& style)
{
    CTextDescriptor d;
    d.text = "Hello";
    d.insertion = {100.0, 50.0};
    d.height = 10.0;
    d.alignment = 2;
    d.style = &style;
    e.MakeText(d);
}

// Copies the point out before the local list goes away. An index past the end gives NaN, which
// fails an EXPECT_NEAR whatever the other side is, so a missing vertex shows up as a failed check
// and not as a read out of bounds.
CPointListPoint Vertex(CElement& e, size_t i)
{
    CPointList points;
    e.GetVertices(points);
    return i < points.size() ? *points[i] : CPointListPoint(NAN, NAN);
}

// Sets the program-wide reversal setting for one block. The member initializer reads the old value
// before the constructor body overwrites it, and the destructor puts it back even when an ASSERT
// leaves the test early; otherwise the setting would leak into later tests.
struct ReversalScope {
    int32_t saved = ProgramContext().TextReversalOnMirror;
    explicit ReversalScope(int32_t on) { ProgramContext().TextReversalOnMirror = on; }
    ~ReversalScope() { ProgramContext().TextReversalOnMirror = saved; }
};

} // namespace

TEST(AnnotationTransform, TextLandsWhereTheMapPutsItAndIsBoxedAgain)
{
    const CTextStyle style = Arial();
    // The width of the text depends on the font, so it is measured on an unchanged text and the
    // expected values are written in terms of W.
    CElement probe;
    MakeHello(probe, style);
    const double W = probe.GetTextData()->width;
    // With a width near zero the rows that expect W, 2 * W or 3 * W could no longer be told apart.
    ASSERT_GT(W, 10.0);

    struct Case {
        const char* name;
        int reversal;
        std::function<void(CElement&)> op;
        double x, y;   // insertion point after the operation
        double angle;  // modulo a full turn
        double height; // style height
        double width;  // along the baseline
        int backwards;
        int upsideDown;
    };
    // The matrix form of the turn in the "rotate" row, so both rows expect the same result: (100,
    // 50) goes to (-50, 100). The lambda captures it by reference, so it has to stay alive as long
    // as the table.
    CTransform2D quarter;
    quarter.Rotate(CPointListPoint(0, 0), kPi / 2);
    // The left end at x = 100 mirrors to -100 and the right end to -100 - W. Without reversal the
    // text stays readable, so its new left end is -100 - W; with reversal the insertion stays at
    // -100 and a flag records the mirroring. The last row expects backwards = 1 although its
    // setting is 0: a negative factor in ScaleXY sets the flag without regard to the setting that
    // governs Mirror.
    const Case cases[] = {
        {"move", 0, [](CElement& e) { e.Move(5, -3); }, 105, 47, 0, 10, W, 0, 0},
        {"rotate", 0, [](CElement& e) { e.Rotate(Pt(0, 0), kPi / 2); }, -50, 100, kPi / 2, 10, W, 0, 0},
        {"transform", 0, [&](CElement& e) { e.Transform(quarter, nullptr, nullptr, -1); }, -50, 100, kPi / 2,
         10, W, 0, 0},
        // Mirrored about the y axis the text would read upside down: it turns
        // and its left end moves to the far side of its mirrored box.
        {"mirror y", 0, [](CElement& e) { e.Mirror(Pt(0, 0), Pt(0, 1)); }, -100 - W, 50, 0, 10, W, 0, 0},
        {"mirror y reversed", 1, [](CElement& e) { e.Mirror(Pt(0, 0), Pt(0, 1)); }, -100, 50, 0, 10, W, 1, 0},
        {"mirror x reversed", 1, [](CElement& e) { e.Mirror(Pt(0, 0), Pt(1, 0)); }, 100, -50, 0, 10, W, 0, 1},
        {"scale", 0, [](CElement& e) { e.Scale(Pt(100, 50), 2.0); }, 100, 50, 0, 20, 2 * W, 0, 0},
        {"scale xy uniform", 0, [](CElement& e) { e.ScaleXY(Pt(0, 0), 2, 2, nullptr, nullptr, -1); }, 200,
         100, 0, 20, 2 * W, 0, 0},
        // Stretched along its baseline only: same height, wider glyphs.
        {"scale xy stretch", 0, [](CElement& e) { e.ScaleXY(Pt(100, 50), 3, 1, nullptr, nullptr, -1); }, 100,
         50, 0, 10, 3 * W, 0, 0},
        {"scale xy flip", 0, [](CElement& e) { e.ScaleXY(Pt(0, 0), -1, 1, nullptr, nullptr, -1); }, -100, 50,
         0, 10, W, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before c.op runs, since Mirror behaves differently under the two
        // values.
        ReversalScope reversal(c.reversal);
        CElement e;
        MakeHello(e, style);
        c.op(e);
        // A text must still be a text afterwards, also under the uneven scales; only then do the
        // text data mean anything.
        ASSERT_EQ(e.GetKind(), ELEM_TEXT);
        CTextData* d = e.GetTextData();
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->insertion.x, c.x, 1e-6);
        EXPECT_NEAR(d->insertion.y, c.y, 1e-6);
        // The remainder folds the difference into the range from -π to π, so an angle stored as 2π
        // or -2π passes where 0 is expected.
        EXPECT_NEAR(std::remainder(d->angle - c.angle, 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(d->style->height, c.height, 1e-4);
        EXPECT_NEAR(d->width, c.width, 1e-4);
        EXPECT_EQ(d->style->backwards, c.backwards);
        EXPECT_EQ(d->style->upsideDown, c.upsideDown);

        // The box is the one a text made from these values gets.
        CTextStyle now = *d->style;
        CElement fresh;
        CTextDescriptor f;
        f.text = d->text;
        f.insertion = d->insertion;
        f.angle = d->angle;
        f.height = now.height;
        f.alignment = d->alignment;
        // Points at a copy of the changed style, so the fresh text takes over the width factor and
        // both mirror flags. With the plain style its box would come out W wide for the row
        // stretched by 3, where 3 * W is right.
        f.style = &now;
        fresh.MakeText(f);
        for (size_t i = 0; i < 4; ++i) {
            const CPointListPoint a = Vertex(e, i), b = Vertex(fresh, i);
            EXPECT_NEAR(a.x, b.x, 1e-4) << i;
            EXPECT_NEAR(a.y, b.y, 1e-4) << i;
        }
    }
}

// A stretch along the baseline widens the glyphs by its factor, whatever
// width factor the text had, and the stretch back gives the text back.
TEST(AnnotationTransform, AStretchedTextsWidthFactorIsItsOwnTimesTheStretch)
{
    CTextStyle narrow = Arial();
    narrow.widthFactor = 0.5f;
    CElement e;
    MakeHello(e, narrow);
    const double width = e.GetTextData()->width;
    // The insertion point is the fixed point, so only the glyphs change. The old factor has to be
    // multiplied, 0.5 * 3 = 1.5; putting the stretch in its place would give 3.
    e.ScaleXY(Pt(100, 50), 3, 1, nullptr, nullptr, -1);
    EXPECT_NEAR(e.GetTextData()->style->widthFactor, 1.5, 1e-6);
    EXPECT_NEAR(e.GetTextData()->width, 3 * width, 1e-4);
    e.ScaleXY(Pt(100, 50), 1.0 / 3, 1, nullptr, nullptr, -1);
    EXPECT_NEAR(e.GetTextData()->style->widthFactor, 0.5, 1e-6);
    // The height has to come through both stretches unchanged, which shows that the factor along
    // the baseline did not leak into it.
    EXPECT_NEAR(e.GetTextData()->style->height, 10, 1e-6);
    EXPECT_NEAR(e.GetTextData()->width, width, 1e-4);
}

// Two reflections about the same line cancel out, so position, angle and both flags must return.
// The turn by 0.3 and the slanting axis keep text and mirror line off the coordinate axes, where
// errors of sign or angle could hide.
TEST(AnnotationTransform, TextMirroredTwiceWithReversalComesBack)
{
    ReversalScope reversal(1);
    const CTextStyle style = Arial();
    CElement e;
    MakeHello(e, style);
    e.Rotate(Pt(0, 0), 0.3);
    // A copy taken after the turn but before the mirrors; a pointer from GetTextData would not
    // hold on to the old values.
    const CTextData before(*e.GetTextData());
    e.Mirror(Pt(-7, 2), Pt(5, 9));
    e.Mirror(Pt(-7, 2), Pt(5, 9));
    const CTextData* d = e.GetTextData();
    EXPECT_NEAR(d->insertion.x, before.insertion.x, 1e-9);
    EXPECT_NEAR(d->insertion.y, before.insertion.y, 1e-9);
    EXPECT_NEAR(std::remainder(d->angle - before.angle, 2 * kPi), 0.0, 1e-9);
    EXPECT_EQ(d->style->backwards, before.style->backwards);
    EXPECT_EQ(d->style->upsideDown, before.style->upsideDown);
}

TEST(AnnotationTransform, LinearDimensionMapsItsPointsAndRegenerates)
{
    const CDimStyle style = PlainDimStyle();
    struct Case {
        const char* name;
        std::function<void(CElement&)> op;
        CPointListPoint origin2, lineStart, lineEnd;
        double measured;
        double scale; // the style's overall scale
    };
    // Mapped as a plain point, the line start (0, 20) would go to (10, 20). The table expects (0,
    // 20) instead: the definition points on y = 0 do not move, and the line ends are found again
    // square to them at the line's height.
    CTransform2D shear;
    shear.SetElement(0, 1, 0.5); // x += y / 2: the horizontal dimension stays horizontal
    // In the "scale xy" row the measured length follows the x factor alone, 100 * 2 = 200, while
    // the style's overall scale takes the geometric mean of the two factors, √(2 * 1). The shear
    // changes neither of them.
    const Case cases[] = {
        {"move", [](CElement& e) { e.Move(10, 5); }, Pt(110, 5), Pt(10, 25), Pt(110, 25), 100, 1},
        {"rotate", [](CElement& e) { e.Rotate(Pt(0, 0), kPi / 2); }, Pt(0, 100), Pt(-20, 0), Pt(-20, 100),
         100, 1},
        {"mirror", [](CElement& e) { e.Mirror(Pt(0, 0), Pt(1, 0)); }, Pt(100, 0), Pt(0, -20), Pt(100, -20),
         100, 1},
        {"scale", [](CElement& e) { e.Scale(Pt(0, 0), 2.0); }, Pt(200, 0), Pt(0, 40), Pt(200, 40), 200, 2},
        {"scale xy", [](CElement& e) { e.ScaleXY(Pt(0, 0), 2, 1, nullptr, nullptr, -1); }, Pt(200, 0),
         Pt(0, 20), Pt(200, 20), 200, std::sqrt(2.0)},
        {"shear", [&](CElement& e) { e.Transform(shear, nullptr, nullptr, -1); }, Pt(100, 0), Pt(0, 20),
         Pt(100, 20), 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement e;
        // The measured points lie on y = 0 and the location at y = 20, so before the operation the
        // dimension line runs from (0, 20) to (100, 20).
        e.MakeLinearDimension(Pt(0, 0), Pt(100, 0), Pt(50, 20), 0.0, 1, 0.0, 0, "", &style, nullptr);
        c.op(e);
        ASSERT_EQ(e.GetKind(), 17);
        CLinearDimData* d = e.GetLinearDimData();
        ASSERT_NE(d, nullptr);
        EXPECT_POINT(d->origin2, c.origin2.x, c.origin2.y);
        EXPECT_POINT(d->lineStart, c.lineStart.x, c.lineStart.y);
        EXPECT_POINT(d->lineEnd, c.lineEnd.x, c.lineEnd.y);
        EXPECT_NEAR(d->measured, c.measured, 1e-9);
        EXPECT_NEAR(d->style.overallScale, c.scale, 1e-6);
        // Regenerated: the text sits at the middle of the new dimension line,
        // and the outline runs origin, line ends, origin.
        EXPECT_POINT(d->textPosition, (c.lineStart.x + c.lineEnd.x) / 2, (c.lineStart.y + c.lineEnd.y) / 2);
        EXPECT_POINT(Vertex(e, 1), c.lineStart.x, c.lineStart.y);
        EXPECT_POINT(Vertex(e, 2), c.lineEnd.x, c.lineEnd.y);
        // The pieces are built on request from the current data, so this call has to come before
        // they are read.
        ASSERT_TRUE(e.BuildKind17Pieces(nullptr));
        for (const PieceView& p : Pieces(d->dimLinePieces)) {
            // Every piece of the dimension line lies on the new line.
            const double cross1 = (c.lineEnd.x - c.lineStart.x) * (p.y1 - c.lineStart.y) -
                                  (c.lineEnd.y - c.lineStart.y) * (p.x1 - c.lineStart.x);
            // The cross product divided by the line's length is the distance from the line, and in
            // each row that length equals the measured value. For the moved line on y = 25, a
            // point at (30, 25.5) would give 100 * 0.5 / 100 = 0.5 and fail.
            EXPECT_NEAR(cross1 / c.measured, 0.0, 1e-3);
        }
    }
}

TEST(AnnotationTransform, LeaderMapsItsPointsAndKeepsItsTextReadable)
{
    // No overall scale is set here, and the rows that neither grow nor shrink the leader expect it
    // to be 1.
    CDimStyle style;
    style.textHeight = 3.5f;
    style.textStyle.face = "Arial";
    CPointList points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 10.0}, {20.0, 10.0}})
        points.AddPoint(x, y, 1);
    struct Case {
        const char* name;
        std::function<void(CElement&)> op;
        CPointListPoint last;
        double textAngle;
        double scale;
    };
    // The mirror sends the last point to (-20, 10) but expects a text angle of 0 and not π, since
    // the text must not end up upside down. Factors of 4 and 1 give an overall scale of √4 = 2,
    // although the points themselves stretch by 4 in x only.
    const Case cases[] = {
        {"move", [](CElement& e) { e.Move(3, 4); }, Pt(23, 14), 0, 1},
        {"rotate", [](CElement& e) { e.Rotate(Pt(0, 0), kPi / 2); }, Pt(-10, 20), kPi / 2, 1},
        {"mirror", [](CElement& e) { e.Mirror(Pt(0, 0), Pt(0, 1)); }, Pt(-20, 10), 0, 1},
        {"scale", [](CElement& e) { e.Scale(Pt(0, 0), 2.0); }, Pt(40, 20), 0, 2},
        {"scale xy", [](CElement& e) { e.ScaleXY(Pt(0, 0), 4, 1, nullptr, nullptr, -1); }, Pt(80, 10), 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement e;
        e.MakeLeader(points, false, style, CLeaderSettings());
        c.op(e);
        CLeaderData* d = e.GetLeaderData();
        ASSERT_NE(d, nullptr);
        // Checked first because the next line reads the third point directly.
        ASSERT_EQ(d->points.size(), 3u);
        EXPECT_POINT(*d->points[2], c.last.x, c.last.y);
        EXPECT_NEAR(std::remainder(d->textAngle - c.textAngle, 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(d->dimStyle.overallScale, c.scale, 1e-6);
        // Rebuilt: the leader's line runs through the mapped points.
        EXPECT_POINT(Vertex(e, 2), c.last.x, c.last.y);
    }
}

namespace {

// Returns copies, so the positions from before a drag can still be compared after it. The check
// inside is an EXPECT because an ASSERT returns without a value and is not allowed in a function
// that returns one.
std::vector<CPointListPoint> Grips(CElement& e)
{
    CPointList list;
    EXPECT_TRUE(e.GetGrips(&list, true));
    std::vector<CPointListPoint> out;
    for (const auto& p : list)
        out.push_back(*p);
    return out;
}

// Type1 is an index into the list from GetGrips and type2 an index into GripCache; the one not in
// use is -1. The remaining arguments are passed as null because these tests do not need what comes
// back through them.
void Drag(CElement& e, double x, double y, int type1, int type2)
{
    e.MoveGrip(x, y, type1, type2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST(AnnotationGrips, LinearDimensionGripsAndTheirDrags)
{
    const CDimStyle style = PlainDimStyle();
    CElement e;
    e.MakeLinearDimension(Pt(0, 0), Pt(100, 0), Pt(50, 20), 0.0, 1, 0.0, 0, "", &style, nullptr);
    const auto g = Grips(e);
    ASSERT_EQ(g.size(), 5u);
    // The order matters, because the drags below address the grips by index: the two measured
    // points, the two ends of the dimension line, then the text.
    const CPointListPoint expected[] = {Pt(0, 0), Pt(100, 0), Pt(0, 20), Pt(100, 20), Pt(50, 20)};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_POINT(g[i], expected[i].x, expected[i].y);
    // Fills GripCache, which holds the handles apart from the grips that GetGrips lists.
    e.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(e.GripCache().size(), 1u);
    EXPECT_GT(e.GripCache()[0]->x, 50.0); // the text handle lies along the text
    EXPECT_NEAR(e.GripCache()[0]->y, 20.0, 1e-9);

    // The text grip places the text; a later drag of a definition point and
    // of the dimension line keeps it placed (moving with the line).
    Drag(e, 70, 30, 4, -1);
    CLinearDimData* d = e.GetLinearDimData();
    EXPECT_EQ(d->textPlacedByUser, 1);
    EXPECT_POINT(d->textPosition, 70, 30);
    Drag(e, 120, 0, 1, -1);
    // Fetched again after each drag, so the test does not depend on the payload object surviving
    // the change.
    d = e.GetLinearDimData();
    EXPECT_NEAR(d->measured, 120.0, 1e-9);
    EXPECT_POINT(d->lineEnd, 120, 20);
    // Moving the second measured point lengthens the line but leaves it at y = 20, so the placed
    // text has no reason to move.
    EXPECT_POINT(d->textPosition, 70, 30);
    Drag(e, 40, 35, 2, -1);
    d = e.GetLinearDimData();
    // Of the dragged position (40, 35) only the height counts, because the line's start stays
    // square above its measured point at x = 0. The line rises from 20 to 35, and the text goes up
    // by the same 15, from 30 to 45.
    EXPECT_POINT(d->lineStart, 0, 35);
    EXPECT_POINT(d->textPosition, 70, 45);

    // The text handle turns the text and fixes its rotation.
    Drag(e, 70, 60, -1, 0);
    d = e.GetLinearDimData();
    EXPECT_EQ(d->rotationFixed, 1);
    // The angle is the direction from the text position (70, 45) to the dragged point (70, 60),
    // which is straight up.
    EXPECT_NEAR(d->textRotation, kPi / 2, 1e-9);
}

TEST(AnnotationGrips, TextAndLeaderGripsAndTheirDrags)
{
    const CTextStyle style = Arial();
    CElement text;
    MakeHello(text, style);
    auto g = Grips(text);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_POINT(g[0], 100, 50);
    // Taken before the drag: the insertion goes from (100, 50) to (10, 20), so the corner has to
    // shift by (-90, -30) as well.
    const CPointListPoint corner = Vertex(text, 0);
    Drag(text, 10, 20, 0, -1);
    EXPECT_POINT(text.GetTextData()->insertion, 10, 20);
    EXPECT_POINT(Vertex(text, 0), corner.x - 90, corner.y - 30); // the box went along
    const CTextData before(*text.GetTextData());
    Drag(text, 10, 20, -1, 0); // onto its own position: no direction
    // Compared exactly, since a drag without a direction must leave the stored angle alone and not
    // compute a new one.
    EXPECT_EQ(text.GetTextData()->angle, before.angle);
    Drag(text, 10, 40, -1, 0);
    // From the insertion (10, 20) to (10, 40) the direction is straight up.
    EXPECT_NEAR(text.GetTextData()->angle, kPi / 2, 1e-12);

    CDimStyle dim;
    dim.textStyle.face = "Arial";
    CPointList points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 10.0}, {20.0, 10.0}})
        points.AddPoint(x, y, 1);
    CElement leader;
    leader.MakeLeader(points, false, dim, CLeaderSettings());
    g = Grips(leader);
    ASSERT_EQ(g.size(), 3u);
    // A leader has one grip for each of its points, in their order.
    EXPECT_POINT(g[1], 10, 10);
    leader.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(leader.GripCache().size(), 2u);
    // The handles sit at the middles of the edges, so three points give two of them; the second
    // lies halfway between (10, 10) and (20, 10).
    EXPECT_POINT(*leader.GripCache()[1], 15, 10);
    Drag(leader, 15, 14, -1, 1); // the last edge moves up by 4
    // An edge handle shifts both ends of its edge by the distance between the handle and the
    // dragged point, here (0, 4), so the edge keeps its length and direction.
    EXPECT_POINT(*leader.GetLeaderData()->points[1], 10, 14);
    EXPECT_POINT(*leader.GetLeaderData()->points[2], 20, 14);
    Drag(leader, 5, -5, 0, -1);
    EXPECT_POINT(*leader.GetLeaderData()->points[0], 5, -5);
    // The payload point alone is not enough: the derived line has to start at the new place too.
    EXPECT_POINT(Vertex(leader, 0), 5, -5);
}

TEST(AnnotationTransform, RoundDimensionsKeepWhatTheyMeasure)
{
    const CDimStyle style = PlainDimStyle();
    struct Case {
        const char* name;
        std::function<void(CElement&)> op;
        CPointListPoint centre;
        double factor; // of lengths
        double turn;   // of the leading direction
    };
    // Mirrored about x = -3, the centre 0 goes to -6 and the direction 0 turns to π. Scaled by 2
    // about (10, 0), the centre goes to -10 and the radius from 10 to 20, so the circle point (10,
    // 0) stays where it was.
    const Case cases[] = {
        {"move", [](CElement& e) { e.Move(5, 5); }, Pt(5, 5), 1, 0},
        {"rotate", [](CElement& e) { e.Rotate(Pt(0, 0), kPi / 2); }, Pt(0, 0), 1, kPi / 2},
        {"mirror", [](CElement& e) { e.Mirror(Pt(-3, 0), Pt(-3, 1)); }, Pt(-6, 0), 1, kPi},
        {"scale", [](CElement& e) { e.Scale(Pt(10, 0), 2.0); }, Pt(-10, 0), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement radial, arc, angular;
        radial.MakeRadialDimension(Pt(0, 0), Pt(10, 0), Pt(20, 0), 0.0, 0, "", &style, 0);
        arc.MakeArcDimension(Pt(0, 0), 0.0, kPi / 2, 40.0, Pt(30, 30), 0.0, 0, "", &style);
        angular.MakeAngularDimension(Pt(0, 0), Pt(10, 0), Pt(0, 10), Pt(7, 7), 0.0, 0, "", &style);
        // Read before the operation, as its value comes from the layout and is not one of the
        // given points.
        const double outer = dynamic_cast<CRadialDimData*>(radial.GetPayload())->outerDistance;
        for (CElement* e : {&radial, &arc, &angular})
            c.op(*e);

        const auto* r = dynamic_cast<CRadialDimData*>(radial.GetPayload());
        ASSERT_NE(r, nullptr);
        EXPECT_POINT(r->centre, c.centre.x, c.centre.y);
        EXPECT_NEAR(r->measured, 10 * c.factor, 1e-9);
        EXPECT_NEAR(std::remainder(r->leaderAngle - c.turn, 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(r->outerDistance, outer * c.factor, 1e-9);

        const auto* a = dynamic_cast<CArcDimData*>(arc.GetPayload());
        ASSERT_NE(a, nullptr);
        EXPECT_POINT(a->centre, c.centre.x, c.centre.y);
        // An arc length is radius times sweep, 40 * π / 2, so it grows with the factor.
        EXPECT_NEAR(a->measured, 40 * c.factor * kPi / 2, 1e-9);
        // Only the sweep is compared, because a turn or mirror changes the two end angles
        // themselves: the turn by a quarter takes 0 and π/2 to π/2 and π.
        EXPECT_NEAR(a->endAngle - a->startAngle, kPi / 2, 1e-9);

        const auto* g = dynamic_cast<CAngularDimData*>(angular.GetPayload());
        ASSERT_NE(g, nullptr);
        EXPECT_POINT(g->centre, c.centre.x, c.centre.y);
        // An angle does not depend on size, so no factor appears here, unlike for the other two
        // dimensions.
        EXPECT_NEAR(g->measured, kPi / 2, 1e-9);
    }
    // A stretch leaves an arc length without meaning: the arc dimension stays.
    CElement arc;
    arc.MakeArcDimension(Pt(0, 0), 0.0, kPi / 2, 40.0, Pt(30, 30), 0.0, 0, "", &style);
    // Unequal factors would make an ellipse of the circle, which has no single radius to multiply
    // the sweep by. The length therefore has to read the same as before the call.
    arc.ScaleXY(Pt(0, 0), 2, 1, nullptr, nullptr, -1);
    EXPECT_NEAR(arc.GetPayload()->MeasuredLength(), 40 * kPi / 2, 1e-9);
}

TEST(AnnotationGrips, LeaderArrowSitsAtItsFirstPointAfterAMove)
{
    CDimStyle dim;
    dim.textStyle.face = "Arial";
    dim.leaderArrow = 3;
    dim.arrowSize = 2.0f;
    CPointList points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 10.0}, {20.0, 10.0}})
        points.AddPoint(x, y, 1);
    CElement leader;
    leader.MakeLeader(points, false, dim, CLeaderSettings());
    leader.Move(1, 2);
    int t1 = 0, t2 = 0;
    double s1 = 0, s2 = 0, a1 = 0, a2 = 0;
    CPointListPoint p1, p2;
    leader.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    EXPECT_EQ(t1, 3);
    // A leader has an arrow at its start only; -1 marks the second one as absent.
    EXPECT_EQ(t2, -1);
    EXPECT_NEAR(s1, 2.0, 1e-9);
    EXPECT_POINT(p1, 1, 2);
    // The first leg runs from (1, 2) to (11, 12), at π/4, and the arrow points the other way. No
    // full turn is folded out here, so the value has to be 5π/4 itself and not -3π/4.
    EXPECT_NEAR(a1, kPi / 4 + kPi, 1e-9); // back along the first leg
}

TEST(AnnotationHitTest, TextsOnGlyphsDimensionsInTheirTextFrameAndAtTheirCentre)
{
    const CTextStyle style = Arial();
    CElement text;
    CTextDescriptor d;
    d.text = "I";
    d.insertion = {0.0, 0.0};
    d.height = 10.0;
    d.alignment = 2;
    d.style = &style;
    text.MakeText(d);
    const double w = text.GetTextData()->width;
    // A single "I": its stem is touched, the empty side of its box is not.
    EXPECT_TRUE(text.HitTest(w / 2, 5, 0.2, false, nullptr, nullptr));
    // This point is still within the text's box, near its upper left corner, but away from the
    // stem, and the tolerance of 0.01 is too small to bridge the gap.
    EXPECT_FALSE(text.HitTest(w * 0.02, 9.5, 0.01, false, nullptr, nullptr));
    EXPECT_FALSE(text.HitTest(w / 2, 30, 0.2, false, nullptr, nullptr));

    const CDimStyle dim = PlainDimStyle();
    CElement linear;
    linear.MakeLinearDimension(Pt(0, 0), Pt(100, 0), Pt(50, 20), 0.0, 1, 0.0, 0, "", &dim, nullptr);
    linear.Move(0, 10); // the text frame is found again after a change
    // After the move the line lies on y = 30. The point is 1 above it, ten times the tolerance, so
    // the hit has to come from the frame around the text and not from the line.
    EXPECT_TRUE(linear.HitTest(50, 31, 0.1, false, nullptr, nullptr));
    EXPECT_FALSE(linear.HitTest(50, 45, 0.1, false, nullptr, nullptr));

    CElement radial;
    radial.MakeRadialDimension(Pt(0, 0), Pt(10, 0), Pt(20, 0), 0.0, 0, "", &dim, 0);
    // The point is about 0.07 from the centre, within the tolerance of 0.2. The one below lies 5
    // from the centre and inside the circle of radius 10, where there is nothing to touch.
    EXPECT_TRUE(radial.HitTest(0.05, 0.05, 0.2, false, nullptr, nullptr));
    EXPECT_FALSE(radial.HitTest(0, -5, 0.2, false, nullptr, nullptr));
}

TEST(AnnotationExplode, TextBecomesFilledGlyphRegionsWithinItsBox)
{
    const CTextStyle style = Arial();
    struct Case {
        const char* text;
        double angle;
        size_t regions; // outer contours
        size_t holes;
    };
    // The H is one contour and the i two, its stem and its dot, so "Hi" gives three regions. The B
    // has two holes and the o one, so "Bo" gives two regions with three holes.
    const Case cases[] = {{"Hi", 0.0, 3, 0}, {"Bo", 0.5, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CElement e;
        CTextDescriptor d;
        d.text = c.text;
        d.insertion = {100.0, 50.0};
        d.angle = c.angle;
        d.height = 10.0;
        d.alignment = 2;
        d.style = &style;
        e.MakeText(d);
        CDDKCurves out;
        ASSERT_TRUE(e.ExplodeToCurves(&out, nullptr, 0));
        ASSERT_EQ(size_t(out.GetCount()), c.regions);
        size_t holes = 0;
        double reach = 0.0;
        // Every region lies inside the text's box grown a little, and the
        // glyphs run on to its far end.
        for (int i = 0; i < out.GetCount(); ++i) {
            CElement* r = out.GetAt(i);
            EXPECT_EQ(r->GetKind(), ELEM_REGION);
            // A region's boundary count covers its inner contours only, so a glyph without holes
            // adds 0.
            holes += size_t(r->GetPayload()->BoundaryCount());
            CPointList v;
            r->GetVertices(v);
            ASSERT_FALSE(v.empty());
            for (const auto& p : v) {
                // In the text's own frame: along and across the baseline.
                const double u = (p->x - 100) * std::cos(c.angle) + (p->y - 50) * std::sin(c.angle);
                // This undoes the text's turn about its insertion point. A point one unit along a
                // baseline turned by 0.5 gives u = 1 and w = 0, so the same limits serve for both
                // angles.
                const double w = -(p->x - 100) * std::sin(c.angle) + (p->y - 50) * std::cos(c.angle);
                reach = std::max(reach, u);
                EXPECT_GT(u, -1.0);
                EXPECT_LT(u, e.GetTextData()->width + 1.0);
                EXPECT_GT(w, -3.5);
                EXPECT_LT(w, 11.0);
            }
        }
        EXPECT_EQ(holes, c.holes);
        // Glyphs all stacked at the insertion point would still pass the limits above; only the
        // farthest reach along the baseline shows that they were laid out one after the other.
        EXPECT_GT(reach, 0.8 * e.GetTextData()->width);
    }
}

TEST(AnnotationTransform, ToleranceFrameTurnsAndScalesAboutItsBasePoint)
{
    CToleranceSpec spec;
    spec.tolerance[0][0] = "0.05";
    CDimStyle style;
    style.textHeight = 3.5f;
    style.textStyle.face = "Arial";
    CElement e;
    e.MakeKind22({10, 0}, 0.0, &spec, &style);
    CPointList before;
    e.GetVertices(before);
    // Keeps the comparison loop further down from passing over an empty outline.
    ASSERT_GE(before.size(), 3u);

    e.Rotate(Pt(0, 0), kPi / 2);
    auto* d = dynamic_cast<CToleranceData*>(e.GetPayload());
    ASSERT_NE(d, nullptr);
    EXPECT_POINT(d->basePoint, 0, 10);
    EXPECT_NEAR(d->angle, kPi / 2, 1e-12);
    // The outline is laid out again and turned with it.
    CPointList after;
    e.GetVertices(after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // A quarter turn about the origin takes (x, y) to (-y, x), just as the base point goes
        // from (10, 0) to (0, 10).
        EXPECT_NEAR(after[i]->x, -before[i]->y, 1e-6);
        EXPECT_NEAR(after[i]->y, before[i]->x, 1e-6);
    }

    e.Scale(Pt(0, 0), 2.0);
    d = dynamic_cast<CToleranceData*>(e.GetPayload());
    // The scale acts on the frame already turned, so it takes (0, 10) to (0, 20). The growth is
    // kept in the style's overall scale.
    EXPECT_POINT(d->basePoint, 0, 20);
    EXPECT_NEAR(d->style.overallScale, 2.0, 1e-6);
}

TEST(AnnotationGrips, ToleranceFrameVertexCarriesItAndTheHandleTurnsIt)
{
    CToleranceSpec spec;
    spec.tolerance[0][0] = "0.05";
    CDimStyle style;
    style.textHeight = 3.5f;
    style.textStyle.face = "Arial";
    CElement e;
    e.MakeKind22({10, 0}, 0.0, &spec, &style);
    const auto g = Grips(e);
    ASSERT_GE(g.size(), 3u);
    Drag(e, 0, 0, 0, -1); // the base point grip does nothing
    EXPECT_POINT(dynamic_cast<CToleranceData*>(e.GetPayload())->basePoint, 10, 0);
    // The third grip is dragged by (5, 1). The frame keeps its shape and moves as a whole, so the
    // base point goes from (10, 0) to (15, 1) and the vertex lands under the dragged point.
    Drag(e, g[2].x + 5, g[2].y + 1, 2, -1);
    auto* d = dynamic_cast<CToleranceData*>(e.GetPayload());
    EXPECT_POINT(d->basePoint, 15, 1);
    EXPECT_POINT(Vertex(e, 2), g[2].x + 5, g[2].y + 1);

    e.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(e.GripCache().size(), 1u);
    // The handle lies level with the base point, which the drag before brought to y = 1.
    EXPECT_NEAR(e.GripCache()[0]->y, 1.0, 1e-9);
    // The handle turns the frame about its base point, which the view anchors.
    double anchor[2] = {0, 0};
    // Called directly because Drag passes null for the anchor, and here the position written to it
    // is checked. The point (15, 30) is straight above the base point (15, 1), so the frame turns
    // to π/2.
    e.MoveGrip(15, 30, -1, 0, nullptr, nullptr, nullptr, anchor, nullptr, nullptr);
    d = dynamic_cast<CToleranceData*>(e.GetPayload());
    EXPECT_NEAR(d->angle, kPi / 2, 1e-12);
    EXPECT_EQ(anchor[0], 15);
    EXPECT_EQ(anchor[1], 1);
}

TEST(AnnotationTransform, RichTextFrameKeepsItsDocumentUpright)
{
    const std::string doc = "{\\rtf1 Hello}";
    struct Case {
        const char* name;
        std::function<void(CElement&)> op;
        CPointListPoint position;
        double width, height, angle;
        bool ownTransform;
    };
    // A box with width, height and angle cannot express a shear. The frame therefore keeps those
    // three values and holds the slant in its own transform, which stays the identity in the other
    // rows.
    CTransform2D shear;
    shear.SetElement(0, 1, 0.5);
    // Unequal factors go straight into the size: 80 * 2 = 160 and 60 * 0.5 = 30. The position
    // follows the map as a point, (10, 0) to (20, 0), and the mirror leaves the angle at 0 to keep
    // the document readable.
    const Case cases[] = {
        {"move", [](CElement& e) { e.Move(5, 6); }, Pt(15, 6), 80, 60, 0, false},
        {"rotate", [](CElement& e) { e.Rotate(Pt(0, 0), kPi / 2); }, Pt(0, 10), 80, 60, kPi / 2, false},
        {"mirror", [](CElement& e) { e.Mirror(Pt(0, 0), Pt(0, 1)); }, Pt(-10, 0), 80, 60, 0, false},
        {"scale xy", [](CElement& e) { e.ScaleXY(Pt(0, 0), 2, 0.5, nullptr, nullptr, -1); }, Pt(20, 0), 160,
         30, 0, false},
        {"shear", [&](CElement& e) { e.Transform(shear, nullptr, nullptr, -1); }, Pt(10, 0), 80, 60, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement e;
        e.MakeRichTextFrame(doc, {10, 0}, 80, 60, 0.0, 1.0, 1.0, 1);
        c.op(e);
        auto* d = dynamic_cast<CRichTextData*>(e.GetPayload());
        ASSERT_NE(d, nullptr);
        EXPECT_POINT(d->position, c.position.x, c.position.y);
        EXPECT_NEAR(d->width, c.width, 1e-9);
        EXPECT_NEAR(d->height, c.height, 1e-9);
        EXPECT_NEAR(std::remainder(d->angle - c.angle, 2 * kPi), 0.0, 1e-9);
        EXPECT_EQ(!d->transform.IsIdentity(), c.ownTransform);
    }
}

TEST(AnnotationTransform, ExternalReferenceTakesItsEntitiesAndPlacementAlong)
{
    TempDir dir;
    {
        // The block ends the life of this drawing before its file is read back, so the references
        // below depend on what was saved and on nothing in memory.
        CCadDrawing part;
        part.Attach(std::string(), nullptr);
        AppendLine(*part.GetCurves(), 0, 0, 10, 5);
        ASSERT_TRUE(part.SaveFile(dir.file("a.mk1"), false));
    }
    struct Case {
        const char* name;
        std::function<void(CElement&)> op;
        double x, y; // the referenced line's end (10, 5) afterwards
    };
    const Case cases[] = {
        {"move", [](CElement& e) { e.Move(5, 1); }, 15, 6},
        {"rotate", [](CElement& e) { e.Rotate(Pt(0, 0), kPi / 2); }, -5, 10},
        {"mirror", [](CElement& e) { e.Mirror(Pt(0, 0), Pt(1, 0)); }, 10, -5},
        {"scale", [](CElement& e) { e.Scale(Pt(0, 0), 2.0); }, 20, 10},
        {"scale xy", [](CElement& e) { e.ScaleXY(Pt(0, 0), 3, 1, nullptr, nullptr, -1); }, 30, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDDKCurves host;
        CElement* ref = host.AddNew();
        auto data = std::make_unique<CXrefData>();
        data->fileName = dir.file("a.mk1");
        // The reference has no curve of its own: its kind and payload are set by hand, and its
        // entities appear only when LoadXref reads the named file. The test never writes h.mk1, so
        // that call works from the path alone.
        ref->SetCurve(nullptr, false, ELEM_XREF);
        ref->SetPayload(std::move(data));
        ref->LoadXref(dir.file("h.mk1"));
        ASSERT_EQ(ref->GetXrefEntities()->GetCount(), 1);
        c.op(*ref);
        double x, y;
        ref->GetXrefEntities()->GetAt(0)->GetEndPoint(1, &x, &y);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        // A reload places the file the same way.
        ref->LoadXref(dir.file("h.mk1"));
        // The file still holds the line ending at (10, 5). Reading it again gives the moved end
        // only if the operation was also recorded in the reference's placement and not just
        // applied to the loaded entities.
        ref->GetXrefEntities()->GetAt(0)->GetEndPoint(1, &x, &y);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        // The frame went along.
        CDoubleRect box;
        ref->GetBoundingRect(box);
        // Which side of the box the line's end touches depends on the operation: the move puts it
        // on the right at 15, the turn on the left at -5.
        EXPECT_TRUE(std::fabs(box.left - c.x) < 1e-6 || std::fabs(box.right - c.x) < 1e-6);
    }
}

TEST(AnnotationGrips, RadialDimensionGripsChangeRadiusLeaderAndCentre)
{
    const CDimStyle style = PlainDimStyle();
    CElement e;
    e.MakeRadialDimension(Pt(0, 0), Pt(10, 0), Pt(20, 0), 0.0, 0, "", &style, 0);
    auto* d = dynamic_cast<CRadialDimData*>(e.GetPayload());
    const double outer = d->outerDistance;
    const auto g = Grips(e);
    ASSERT_EQ(g.size(), 3u);
    // The first grip is the point on the circle, the second the outer end of the leader, whose
    // distance comes from the layout and is therefore read from the payload.
    EXPECT_POINT(g[0], 10, 0);
    EXPECT_POINT(g[1], outer, 0);

    Drag(e, 0, 12, 0, -1); // the circle point: radius 12, turned a quarter
    d = dynamic_cast<CRadialDimData*>(e.GetPayload());
    EXPECT_NEAR(d->measured, 12.0, 1e-9);
    EXPECT_NEAR(d->leaderAngle, kPi / 2, 1e-12);
    EXPECT_POINT(Vertex(e, 0), 0, 12);

    e.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(e.GripCache().size(), 2u);
    // The centre is offered as the second handle and not among the grips, so it is dragged with
    // type2 = 1.
    EXPECT_POINT(*e.GripCache()[1], 0, 0);
    Drag(e, 3, 4, -1, 1); // the centre handle moves the centre only
    d = dynamic_cast<CRadialDimData*>(e.GetPayload());
    EXPECT_POINT(d->centre, 3, 4);
    // The circle moves along with its centre. Had the circle point stayed at (0, 12), the radius
    // would have become √73, about 8.54.
    EXPECT_NEAR(d->measured, 12.0, 1e-9);
}

TEST(AnnotationGrips, ArcAndAngularDimensionGripsReshapeThem)
{
    const CDimStyle style = PlainDimStyle();
    CElement arc;
    arc.MakeArcDimension(Pt(0, 0), 0.0, kPi / 2, 40.0, Pt(30, 30), 0.0, 0, "", &style);
    auto g = Grips(arc);
    ASSERT_EQ(g.size(), 6u);
    EXPECT_POINT(g[0], 40, 0);
    EXPECT_POINT(g[1], 0, 40);
    // One drag changes both the angle and the radius. The sweep from -π/2 to π/2 is π, so the
    // length becomes 50π.
    Drag(arc, 0, -50, 0, -1); // the start end to -π/2 on radius 50
    auto* a = dynamic_cast<CArcDimData*>(arc.GetPayload());
    // The start is kept below the end angle π/2, which is why -π/2 is expected and not the equal
    // direction 3π/2.
    EXPECT_NEAR(a->startAngle, -kPi / 2, 1e-12);
    EXPECT_NEAR(a->measured, 50 * kPi, 1e-9);
    // At this size adding or taking away 2π no longer changes a double, so a loop that brings the
    // start below the end in steps of one turn would never finish.
    a->endAngle = -1e300; // a damaged stored angle must not hold the drag up
    Drag(arc, 40, 0, 0, -1);
    a = dynamic_cast<CArcDimData*>(arc.GetPayload());
    EXPECT_LT(a->startAngle, -1e299);

    CElement angular;
    angular.MakeAngularDimension(Pt(0, 0), Pt(10, 0), Pt(0, 10), Pt(7, 7), 0.0, 0, "", &style);
    g = Grips(angular);
    ASSERT_EQ(g.size(), 6u);
    Drag(angular, 10, 10, 1, -1); // the second leg to 45 degrees
    auto* n = dynamic_cast<CAngularDimData*>(angular.GetPayload());
    // The first leg stays on the x axis, so the angle shrinks from 90 to 45 degrees.
    EXPECT_NEAR(n->measured, kPi / 4, 1e-9);
    Drag(angular, 20, 0, 2, -1); // the arc out to radius 20
    n = dynamic_cast<CAngularDimData*>(angular.GetPayload());
    // The radius is the dragged point's distance from the centre; the legs, and with them the
    // angle, are left as they were.
    EXPECT_NEAR(n->radius, 20, 1e-9);
    EXPECT_NEAR(n->measured, kPi / 4, 1e-9);
}
