#include "drawing/render/DashPath.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineType.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct StepSpec {
    double length;
    double offset;
    int down;
};

CLineType MakeLineType(std::initializer_list<StepSpec> steps)
{
    CLineType type("Test");
    type.solid = 0;
    for (const StepSpec& s : steps)
        type.steps.AddPoint(s.length, s.offset, uint8_t(s.down));
    type.UpdatePatternLength();
    return type;
}

// The (start, end) pairs of the line pieces, with line-to pieces continuing
// from the previous end.
std::vector<std::array<double, 4>> Segments(const CDashPath& path)
{
    std::vector<std::array<double, 4>> out;
    double lx = 0, ly = 0;
    for (const CDashPiece& p : path.pieces) {
        const double x2 = p.value3 + path.originX, y2 = p.value4 + path.originY;
        if (p.type == CDashPiece::Line)
            out.push_back({p.value1 + path.originX, p.value2 + path.originY, x2, y2});
        else if (p.type == CDashPiece::LineTo)
            out.push_back({lx, ly, x2, y2});
        lx = x2;
        ly = y2;
    }
    return out;
}

void ExpectSegments(const CDashPath& path, std::vector<std::array<double, 4>> expected)
{
    const auto got = Segments(path);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[i][k], expected[i][k], 1e-5) << "segment " << i << " value " << k;
}

// A 120 x 120 white image at one pixel per unit, y up from row 100.
struct PathFixture : ::testing::Test {
    QImage image{120, 120, QImage::Format_RGB32};
    QPainter painter;
    CViewTransform view;
    CColorTable palette;
    CDrawCanvas canvas;
    CElement element;

    void SetUp() override
    {
        image.fill(Qt::white);
        painter.begin(&image);
        view.scaleY = -1.0;
        view.offsetY = 100.0;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        canvas.BeginDraw();
    }
    void Finish()
    {
        canvas.EndDraw();
        painter.end();
    }
    int Lit()
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    }
};

} // namespace

TEST(DashPath, DashesAlongALine)
{
    const CLineType type = MakeLineType({{10, 0, 1}, {5, 0, 0}});
    CDashPath path;
    path.DashLine(0, 0, 40, 0, &type, 1.0, 1);
    ExpectSegments(path, {{0, 0, 10, 0}, {15, 0, 25, 0}, {30, 0, 40, 0}});
}

TEST(DashPath, PhaseCarriesRoundPolylineCorners)
{
    const CLineType type = MakeLineType({{10, 0, 1}, {5, 0, 0}});
    CDashPath path;
    // The first dash is cut at the corner and resumes with 4 units owed.
    path.DashLine(0, 0, 6, 0, &type, 1.0, 1);
    path.DashLineTo(6, 20, &type);
    ExpectSegments(path, {{0, 0, 6, 0}, {6, 0, 6, 4}, {6, 9, 6, 19}});
    // A gap cut at a corner goes on with the rest of the gap.
    CDashPath gap;
    gap.DashLine(0, 0, 12, 0, &type, 1.0, 1);
    gap.DashLineTo(12, 20, &type);
    ExpectSegments(gap, {{0, 0, 10, 0}, {12, 3, 12, 13}, {12, 18, 12, 20}});
}

TEST(DashPath, PhaseShiftsTheStartOfAHatchLine)
{
    const CLineType type = MakeLineType({{10, 0, 1}, {5, 0, 0}});
    CDashPath path;
    // Phase 3 (or 18, or -12): the walk starts 12 units into the pattern,
    // 3 units before the end of the gap.
    for (const double phase : {3.0, 18.0, -12.0}) {
        path.RemoveAll();
        path.DashLineWithPhase(0, 0, 30, 0, &type, 1.0, 1, phase);
        ExpectSegments(path, {{0, 0, 0, 0}, {3, 0, 13, 0}, {18, 0, 28, 0}});
    }
}

TEST(DashPath, DashesAlongAnArcCarryThePhase)
{
    const CLineType type = MakeLineType({{10, 0, 1}, {5, 0, 0}});
    CDashPath path;
    path.DashLine(0, 0, 4, 0, &type, 1.0, 1);
    // 6 units of dash still owed on the arc, then 5 of gap and 10 of dash.
    path.LayArcTo(4, 10, 10, -kPi / 2, 2.1, 4 + 10 * std::cos(2.1 - kPi / 2),
                  10 + 10 * std::sin(2.1 - kPi / 2), false);
    ASSERT_EQ(path.pieces.size(), 3u);
    EXPECT_EQ(path.pieces[1].type, CDashPiece::Arc);
    EXPECT_NEAR(path.pieces[1].value4 * 10, 6.0, 1e-5);
    EXPECT_NEAR(path.pieces[2].value3, -kPi / 2 + 1.1, 1e-5);
    EXPECT_NEAR(path.pieces[2].value4 * 10, 10.0, 1e-5);
}

TEST(DashPath, FitToLengthAndScale)
{
    CLineType type = MakeLineType({{2, 0, 1}, {1, 0, 0}});
    type.adjustToCurve = 1;
    CDashPath path;
    path.DashLine(0, 0, 10, 0, &type, 1.0, 1);
    EXPECT_NEAR(path.patternLength, 10.0 / 3.0, 1e-12);
    EXPECT_EQ(Segments(path).size(), 3u);
    type.adjustToCurve = 0;
    type.scaleFactor = 2.0;
    path.ScalePattern(type, -1, 1.5);
    EXPECT_NEAR(path.patternLength, 9.0, 1e-12);
    EXPECT_NEAR(path.pattern[0].length, 6.0, 1e-12);
}

TEST(DashPath, PlainOrNothingForUnusablePatterns)
{
    // Shorter than ten tolerances: one plain line.
    const CLineType tiny = MakeLineType({{0.1, 0, 1}, {0.05, 0, 0}});
    CDashPath path;
    path.DashLine(0, 0, 40, 0, &tiny, 1.0, 1);
    ASSERT_EQ(path.pieces.size(), 1u);
    EXPECT_EQ(path.pieces[0].type, CDashPiece::Line);
    // A dashed type of one element adds nothing.
    const CLineType single = MakeLineType({{10, 0, 1}});
    CDashPath none;
    none.DashLine(0, 0, 40, 0, &single, 1.0, 1);
    none.DashCircle(0, 0, 10, &single, 1.0, 1);
    EXPECT_TRUE(none.pieces.empty());
    // No line type: plain circle.
    CDashPath circle;
    circle.DashCircle(0, 0, 10, nullptr, 1.0, 1);
    ASSERT_EQ(circle.pieces.size(), 1u);
    EXPECT_EQ(circle.pieces[0].type, CDashPiece::Circle);
}

TEST(DashPath, ArcsLayEveryElementAndStopAtTheEnd)
{
    const CLineType type = MakeLineType({{1, 0, 0}, {2, 0, 1}, {1, 0, 0}});
    CDashPath path;
    path.DashArc(0, 0, 10, 0, kPi / 2, &type, 1.0, 1); // length 15.7
    double drawn = 0;
    for (const CDashPiece& p : path.pieces) {
        ASSERT_EQ(p.type, CDashPiece::Arc);
        EXPECT_GE(p.value3, -1e-6);
        EXPECT_LE(p.value3 + p.value4, kPi / 2 + 1e-6);
        drawn += p.value4 * 10;
    }
    // Cycles of 4 units: 4 dashes of 2 in 15.7, ending in a gap.
    EXPECT_EQ(path.pieces.size(), 4u);
    EXPECT_NEAR(drawn, 8.0, 1e-4);

    // A plain dash and gap shows on a circle too.
    const CLineType dashGap = MakeLineType({{4, 0, 1}, {2, 0, 0}});
    CDashPath circle;
    circle.DashCircle(0, 0, 10, &dashGap, 1.0, 1);
    EXPECT_GE(circle.pieces.size(), 10u);
}

TEST(DashPath, ArcWhoseLaterStepsAreZeroEnds)
{
    // Only the first element has a length: the walk used to spin forever
    // on the zero-length steps after it.
    const CLineType type = MakeLineType({{5, 0, 1}, {0, 0, 1}, {0, 0, 0}});
    CDashPath path;
    path.DashArc(0, 0, 10, 0, kPi, &type, 1.0, 1);
    double drawn = 0;
    for (const CDashPiece& p : path.pieces)
        drawn += std::abs(p.value4) * 10;
    EXPECT_NEAR(drawn, kPi * 10, 1e-6);
    CDashPath circle;
    circle.DashCircle(0, 0, 10, &type, 1.0, 1);
    EXPECT_FALSE(circle.pieces.empty());
}

TEST(DashPath, OffsetElementsLieBesideTheLine)
{
    const CLineType type = MakeLineType({{5, 0, 0}, {5, 2, 1}});
    ASSERT_TRUE(type.hasOffsets);
    CDashPath path;
    path.DashLine(0, 0, 20, 0, &type, 1.0, 1);
    ASSERT_FALSE(path.pieces.empty());
    bool offsetSeen = false;
    for (const auto& s : Segments(path))
        offsetSeen = offsetSeen || std::abs(s[3] - 2.0) < 1e-5;
    EXPECT_TRUE(offsetSeen);
}

// Each element's end point lies at its own offset, so the pen-down element
// runs from the plain radius out to its offset.
TEST(DashPath, OffsetElementsOnAnArcEndOnTheirOffsetRadius)
{
    const CLineType type = MakeLineType({{2, 0, 0}, {3, 2, 1}});
    CDashPath path;
    path.DashArc(0, 0, 10, 0, kPi, &type, 1.0, 1);
    ASSERT_FALSE(path.pieces.empty());
    for (const auto& s : Segments(path)) {
        EXPECT_NEAR(std::hypot(s[0], s[1]), 10.0, 1e-4);
        EXPECT_NEAR(std::hypot(s[2], s[3]), 12.0, 1e-4);
    }
}

TEST(DashPath, CoordinatesKeepPrecisionFarFromTheOrigin)
{
    CDashPath path;
    path.AddLine(1e6 + 0.125, 2e6, 1e6 + 0.25, 2e6, 1, 0);
    const auto s = Segments(path);
    EXPECT_DOUBLE_EQ(s[0][0], 1e6 + 0.125);
    EXPECT_DOUBLE_EQ(s[0][2], 1e6 + 0.25);
}

TEST(DrawCanvas, VisibleRectangleCulls)
{
    CDrawCanvas canvas;
    CDoubleRect box;
    box.Set(0, 0, 10, 10);
    EXPECT_TRUE(canvas.IsVisible(box));
    CDoubleRect view;
    view.Set(20, 20, 30, 30);
    canvas.visibleRect = &view;
    EXPECT_FALSE(canvas.IsVisible(box));
    box.Set(0, 0, 25, 25);
    EXPECT_TRUE(canvas.IsVisible(box));
}

TEST_F(PathFixture, DashedLinePixels)
{
    const CLineType type = MakeLineType({{10, 0, 1}, {5, 0, 0}});
    CDashPath path;
    path.DashLine(10, 50, 50, 50, &type, 1.0, 1);
    path.Draw(canvas, element);
    Finish();
    const int row = 50;
    EXPECT_EQ(image.pixel(15, row), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(22, row), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, row), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(37, row), qRgb(255, 255, 255));
}

TEST_F(PathFixture, TinyPiecesBecomeOnePixel)
{
    CDashPath path;
    path.AddLine(20.2, 30, 20.8, 30.3, 1, 0);
    path.AddCircle(60, 60, 1.0, 1);
    path.Draw(canvas, element);
    Finish();
    EXPECT_EQ(Lit(), 2);
    EXPECT_EQ(image.pixel(20, 70), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(61, 40), qRgb(255, 0, 0)); // the circle's start point
}

TEST_F(PathFixture, FillPaintsInsideItsBorder)
{
    CDashPath path;
    path.AddLine(10, 10, 40, 10, 1, 1);
    path.AddLine(40, 10, 40, 40, 1, 1);
    path.AddLine(40, 40, 10, 40, 1, 1);
    path.AddLine(10, 40, 10, 10, 1, 1);
    path.AddFill(25, 25, 5, 30, 30);
    // Too small to fill: under four pixels wide.
    path.AddLine(60, 60, 63, 60, 1, 1);
    path.AddLine(63, 60, 63, 63, 1, 1);
    path.AddLine(63, 63, 60, 63, 1, 1);
    path.AddLine(60, 63, 60, 60, 1, 1);
    path.AddFill(61.5, 61.5, 5, 3, 3);
    path.Draw(canvas, element);
    Finish();
    EXPECT_EQ(image.pixel(25, 75), QColor(ToQColor(palette.GetColor(5))).rgb());
    EXPECT_EQ(image.pixel(61, 38), qRgb(255, 255, 255));
    // Borders are one red step off the colour asked for.
    EXPECT_EQ(image.pixel(20, 90), qRgb(254, 0, 0));
}

TEST_F(PathFixture, FillIsSkippedWhenABorderWasTooSmall)
{
    CDashPath path;
    path.AddLine(10, 10, 40, 10, 1, 1);
    path.AddLine(40, 10, 40.5, 10.5, 1, 1); // one pixel: the border fails
    path.AddLine(40, 40, 10, 40, 1, 1);
    path.AddFill(25, 25, 5, 30, 30);
    path.Draw(canvas, element);
    Finish();
    EXPECT_EQ(image.pixel(25, 75), qRgb(255, 255, 255));
}

TEST_F(PathFixture, ForcedColourAndPenPieces)
{
    canvas.forcedColor = int(RGB(0, 0, 255));
    CDashPath path;
    path.AddPen(1, 300);
    path.AddLine(10, 50, 50, 50, 1, 0);
    path.Draw(canvas, element);
    EXPECT_EQ(canvas.penWidth, 3);
    Finish();
    EXPECT_EQ(image.pixel(30, 50), qRgb(0, 0, 255));
}

TEST_F(PathFixture, CharacterPiecesDrawAtTheirPosition)
{
    QFont font;
    font.setPixelSize(20);
    painter.setFont(font);
    CDashPath path;
    path.colorIndex = 5;
    path.AddChar('H', 30, 30, 0.0);
    path.Draw(canvas, element);
    Finish();
    int near = 0;
    for (int y = 50; y < 72; ++y)
        for (int x = 28; x < 50; ++x)
            near += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(near, 10);
    EXPECT_EQ(Lit(), near);
}

// A line or arc far longer than its pattern (or so long that a dash no longer
// moves along it) is dashed up to a cap and drawn solid from there to its end.
TEST(DashPath, DashesStopAtACapAndTheRestIsSolid)
{
    const CLineType plain = MakeLineType({{1, 0, 1}, {1, 0, 0}});
    const CLineType offset = MakeLineType({{1, 0, 0}, {1, 0.5, 1}});
    struct Case {
        const char* name;
        const CLineType* type;
        double length; // of a line from the origin along x, or of a half circle
        bool arc;
    };
    for (const Case& c : {Case{"line", &plain, 1e6, false}, Case{"line beside", &offset, 1e6, false},
                          Case{"line beyond double steps", &plain, 1e30, false},
                          Case{"line beside beyond double steps", &offset, 1e30, false},
                          Case{"arc", &plain, 1e6, true}, Case{"arc beside", &offset, 1e6, true}}) {
        SCOPED_TRACE(c.name);
        CDashPath path;
        if (c.arc) {
            const double r = c.length / kPi;
            path.DashArc(0, 0, r, 0, kPi, c.type, 1.0, 1);
            ASSERT_FALSE(path.pieces.empty());
            const CDashPiece& last = path.pieces.back();
            ASSERT_EQ(last.type, CDashPiece::Arc);
            EXPECT_NEAR(last.value3 + last.value4, kPi, 1e-5);
        } else {
            path.DashLine(0, 0, c.length, 0, c.type, 1.0, 1);
            const auto segments = Segments(path);
            ASSERT_FALSE(segments.empty());
            EXPECT_NEAR(segments.back()[2], c.length, c.length * 1e-6);
            EXPECT_EQ(segments.back()[3], 0.0);
        }
        EXPECT_LE(path.pieces.size(), 100001u);
    }

    // Continued along an arc, too.
    CDashPath path;
    path.DashLine(0, 0, 1, 0, &plain, 1.0, 1);
    path.LayArcTo(0, 0, 1e6, 0, kPi / 2, 0, 1e6, false);
    EXPECT_LE(path.pieces.size(), 100002u);
    EXPECT_NEAR(path.pieces.back().value3 + path.pieces.back().value4, kPi / 2, 1e-5);

    // Many such lines share one budget: the path stays bounded.
    CDashPath many;
    for (int i = 0; i < 30; ++i)
        many.DashLine(0, i, 1e6, i, &plain, 1.0, 1);
    EXPECT_LE(many.pieces.size(), 1000030u);
}
