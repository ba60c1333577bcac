/*
 * Draws elements into a small image in memory and checks single pixels or counts of inked ones.
 * Most tests use DrawFixture: they fill its list, set layers, line types or canvas switches, draw,
 * and then read the image. Drawing ends the painter, so a test that draws again first has to clear
 * the image and begin the painter anew. The remaining tests cover element kinds, dash paths,
 * symbols, snap glyphs and colour flags with objects of their own.
 */
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/MarkerGlyphs.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/Symbol.h"
#include "drawing/styles/SymbolLibrary.h"

#include "DrawingTestSupport.h"
#include "RegionTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// A 120 x 120 white image, two pixels per drawing unit, y up: drawing
// (x, y) lands on pixel (2x, 100 - 2y). Colour 1 (red) on layer 0.
struct DrawFixture : ::testing::Test {
    QImage image{120, 120, QImage::Format_RGB32};
    // Declared after the image so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter;
    CViewTransform view;
    CColorTable palette;
    CDDKCurves list;
    CDrawCanvas canvas;

    void SetUp() override
    {
        image.fill(Qt::white);
        painter.begin(&image);
        view.scaleX = 2.0;
        view.scaleY = -2.0;
        // The offset is in drawing units and is taken off before scaling: y = 10 gives -2 * (10 -
        // 50) = 80, the row that many tests look at.
        view.offsetY = 50.0;
        // The canvas holds plain pointers to the other members, which stay in place for the whole
        // test.
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        canvas.lineTypes = list.GetLineTypeTable();
        // The fixture's tests set no element colours, so what they draw takes the layer's red.
        list.GetLayerTable()->GetAt(0)->color = 1;
    }

    // Draws the list, or one element with the list's layers bound, and
    // ends the painter so the image can be read.
    void DrawList()
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(canvas.BeginDraw());
        list.Draw(canvas);
        canvas.EndDraw();
        painter.end();
    }
    void DrawOne(CElement* e)
    {
        ASSERT_TRUE(canvas.BeginDraw());
        canvas.layers = list.GetLayerTable();
        e->Draw(canvas);
        canvas.EndDraw();
        painter.end();
    }

    // Cuts down to the pixel that holds the point: y = 44.5 gives row 11. Coordinates have to stay
    // on the image, with x from 0 to below 60 and y from above -10 up to 50.
    QRgb At(double x, double y) const { return image.pixel(int(2 * x), int(100 - 2 * y)); }
    int CountNonWhite() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != kWhite;
        return n;
    }
    // Non-white pixels along a device row between two columns.
    int InkOnRow(int row, int from, int to) const
    {
        // Both end columns count, so 0 to 119 covers the full width of 120 pixels.
        int n = 0;
        for (int x = from; x <= to; ++x)
            n += image.pixel(x, row) != kWhite;
        return n;
    }

    int AddDashedType(double dash, double gap)
    {
        CLineType type("Dashed");
        type.solid = 0;
        // In a step, x is the length and the flag tells a dash (1) from a gap (0). The pattern
        // length is brought up to date once the steps are in, and the returned index is what
        // SetLineType takes.
        type.steps.AddPoint(dash, 0, 1);
        type.steps.AddPoint(gap, 0, 0);
        type.UpdatePatternLength();
        return list.GetLineTypeTable()->Add(type);
    }
};

QRgb Red()
{
    return qRgb(255, 0, 0);
}

} // namespace

TEST(ElementKinds, SetLineAndSetArcGiveTheirKind)
{
    CElement line;
    ASSERT_TRUE(line.SetLine(0, 0, 3, 4));
    EXPECT_EQ(line.GetKind(), ELEM_LINE);
    EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);

    CElement ray;
    ray.SetLine(0, 0, 1, 1);
    ray.SetCurve(ray.DetachCurve(), false, ELEM_RAY);
    // New geometry does not turn a ray back into a line; only an element without such a kind
    // becomes one.
    ASSERT_TRUE(ray.SetLine(1, 1, 2, 3));
    EXPECT_EQ(ray.GetKind(), ELEM_RAY);

    CElement arc;
    // A span of a full turn makes the arc a circle, with length 2 * pi * 2.
    ASSERT_TRUE(arc.SetArc(0, 0, 2, 0, 2 * std::numbers::pi, 1));
    EXPECT_EQ(arc.GetKind(), ELEM_CIRCLE);
    EXPECT_NEAR(arc.GetLength(), 4 * std::numbers::pi, 1e-9);
}

TEST_F(DrawFixture, LinesCirclesAndPolylinesLandOnTheirPixels)
{
    AppendLine(list, 5, 10, 50, 10);
    list.AddNew()->SetCircle(30, 30, 10);
    CElement* poly = list.AddNew();
    poly->AddVertex(5, 45);
    poly->AddVertex(20, 45);
    // A half circle of radius 5 about (20, 40), from the last vertex through (25, 40) to (20, 35).
    poly->AppendArc3(20, 45, 25, 40, 20, 35);
    poly->SetCurve(poly->DetachCurve(), false, ELEM_POLYLINE);
    DrawList();
    EXPECT_EQ(At(25, 10), Red());
    EXPECT_EQ(At(40, 30), Red()); // circle at angle 0
    EXPECT_EQ(At(30, 20), Red()); // circle at angle -90
    EXPECT_EQ(At(10, 45), Red());
    EXPECT_EQ(At(25, 40), Red()); // the arc's far point
    EXPECT_EQ(At(30, 30), kWhite);
    for (CElement* e : list)
        EXPECT_TRUE(e->IsVisibleFlag());
}

TEST_F(DrawFixture, LayersOffAreNotShownButPrintedWhenTheirPrintFlagIsSet)
{
    AppendLine(list, 5, 10, 50, 10);
    CLayer* layer = list.GetLayerTable()->GetAt(0);
    layer->On = 0;
    layer->Print = 1;
    {
        SCOPED_TRACE("screen");
        DrawList();
        EXPECT_EQ(CountNonWhite(), 0);
    }
    image.fill(Qt::white);
    painter.begin(&image);
    // On paper the Print flag counts even though the layer is off.
    canvas.paperOutput = 1;
    DrawList();
    EXPECT_EQ(At(25, 10), Red());

    image.fill(Qt::white);
    painter.begin(&image);
    // Paper output stays on, so the Print flag is the only thing that differs from the drawing
    // before.
    layer->Print = 0;
    DrawList();
    EXPECT_EQ(CountNonWhite(), 0);
}

TEST_F(DrawFixture, ElementsUnderTwoPixelsAreOnePixelUnlessSelected)
{
    // 0.3 units are 0.6 pixels each way, below the limit of two. The element is reduced to a dot
    // and its visible flag is cleared.
    CElement* tiny = AppendLine(list, 20, 20, 20.3, 20.3);
    DrawList();
    EXPECT_EQ(CountNonWhite(), 1);
    EXPECT_FALSE(tiny->IsVisibleFlag());

    // Selected, it is drawn in full, with the dotted pen.
    image.fill(Qt::white);
    painter.begin(&image);
    CElement* longer = AppendLine(list, 5, 30, 50, 30);
    longer->SetSelected(true, 0);
    DrawList();
    const int row = 100 - 60;
    // The line covers columns 10 to 100, 91 pixels, so a dotted pen leaves about 45. The tiny line
    // lies on row 60 and does not disturb the count.
    const int ink = InkOnRow(row, 10, 100);
    EXPECT_GT(ink, 30);
    EXPECT_LT(ink, 60); // every other pixel
}

TEST_F(DrawFixture, AHorizontalSliverIsOneDeviceLine)
{
    // The rise of 0.1 units is a fifth of a pixel, so the line must fill columns 10 to 100 of one
    // row, both ends included, without a step.
    AppendLine(list, 5, 10, 50, 10.1);
    DrawList();
    EXPECT_EQ(InkOnRow(80, 10, 100), 91);
}

// A line that reaches far beyond any device (1e300 units) is still a line
// across the view: its device box saturates instead of overflowing into a
// box of no size, drawn as a pixel.
TEST_F(DrawFixture, ALineFarBeyondTheDeviceRangeStillCrossesTheView)
{
    AppendLine(list, -1e300, 10, 1e300, 10);
    AppendLine(list, 10, -1e300, 10, 1e300);
    DrawList();
    EXPECT_EQ(InkOnRow(80, 0, 119), 120);
    int column = 0;
    // x = 10 is column 20. The vertical line must cover all its rows, as the horizontal one covers
    // all columns.
    for (int y = 0; y < 120; ++y)
        column += image.pixel(20, y) != kWhite;
    EXPECT_EQ(column, 120);
}

TEST_F(DrawFixture, ElementsOutsideTheVisibleRectangleAreCulled)
{
    CElement* outside = AppendLine(list, 5, 10, 20, 10);
    CElement* inside = AppendLine(list, 35, 40, 50, 40);
    // Covers x and y from 30 to 60, with the larger y as the top. The canvas keeps only its
    // address, so it has to live until the drawing is done.
    const CDoubleRect visible(30, 60, 60, 30);
    canvas.visibleRect = &visible;
    DrawList();
    EXPECT_FALSE(outside->IsVisibleFlag());
    EXPECT_TRUE(inside->IsVisibleFlag());
    EXPECT_EQ(At(10, 10), kWhite);
    EXPECT_EQ(At(40, 40), Red());
}

TEST_F(DrawFixture, ConstructionLinesNeedAVisibleRectangleAndRaysRunOneWay)
{
    CElement* ray = AppendLine(list, 30, 30, 40, 30);
    ray->SetCurve(ray->DetachCurve(), false, ELEM_RAY);
    // Without a visible rectangle there is nothing to end an unbounded line at, so it is left out
    // altogether.
    DrawList();
    EXPECT_EQ(CountNonWhite(), 0);

    image.fill(Qt::white);
    painter.begin(&image);
    const CDoubleRect visible(0, 60, 60, 0);
    canvas.visibleRect = &visible;
    DrawList();
    // The ray starts at x = 30 and passes through 40. It runs on beyond that point to the edge,
    // but not back to 20.
    EXPECT_EQ(At(55, 30), Red());
    EXPECT_EQ(At(31, 30), Red());
    EXPECT_EQ(At(20, 30), kWhite);

    image.fill(Qt::white);
    painter.begin(&image);
    ray->SetCurve(ray->DetachCurve(), false, ELEM_XLINE);
    DrawList();
    // The same two points as a construction line extend both ways.
    EXPECT_EQ(At(5, 30), Red());
    EXPECT_EQ(At(55, 30), Red());
}

TEST_F(DrawFixture, LineTypesAreLaidAlongLinesAndRoundPolylineCorners)
{
    const int dashed = AddDashedType(4, 4); // 8 and 8 pixels
    CElement* line = AppendLine(list, 0, 10, 48, 10);
    line->SetLineType(int16_t(dashed));
    CElement* poly = list.AddNew();
    poly->AddVertex(0, 40);
    poly->AddVertex(6, 40);
    poly->AddVertex(6, 20);
    poly->SetCurve(poly->DetachCurve(), false, ELEM_POLYLINE);
    poly->SetLineType(int16_t(dashed));
    DrawList();
    // Dashes 0-4, 8-12, ... along the line.
    EXPECT_EQ(At(2, 10), Red());
    EXPECT_EQ(At(6, 10), kWhite);
    EXPECT_EQ(At(10, 10), Red());
    // The pattern repeats every 16 pixels, which gives six dashes on 96 pixels. Each covers 8
    // pixels plus its end pixel: 6 * 9 = 54.
    EXPECT_EQ(InkOnRow(80, 0, 96), 54);
    // The polyline's first gap (4 to 8) runs over the corner: 2 units of
    // it are still owed on the second side, which then dashes on in phase.
    EXPECT_EQ(At(5, 40), kWhite);
    // The position along the path is 6 + (40 - y): y = 39 is 7, still in the gap; 36 is 10, in the
    // dash from 8 to 12; 32 is 14, in the next gap; 28 is 18, in a dash again.
    EXPECT_EQ(At(6, 39), kWhite);
    EXPECT_EQ(At(6, 36), Red());
    EXPECT_EQ(At(6, 32), kWhite);
    EXPECT_EQ(At(6, 28), Red());
    // Drawing leaves the computed dashes with the element, so each change of its geometry has to
    // discard them.
    ASSERT_NE(line->GetDashCache(), nullptr);
    // A change of geometry drops the cached dashes.
    line->SetLine(0, 10, 40, 10);
    EXPECT_EQ(line->GetDashCache(), nullptr);
}

TEST_F(DrawFixture, DashesOnArcsAndCirclesFollowTheCurve)
{
    // Arcs pass over a pattern's first element.
    CLineType type("Arcs");
    type.solid = 0;
    // With this first step passed over, a dash of 2 and a gap of 2 remain, which is why about half
    // the circle is expected to carry ink.
    type.steps.AddPoint(1, 0, 1);
    type.steps.AddPoint(2, 0, 1);
    type.steps.AddPoint(2, 0, 0);
    type.UpdatePatternLength();
    const int dashed = list.GetLineTypeTable()->Add(type);
    CElement* circle = list.AddNew();
    circle->SetCircle(30, 30, 20);
    circle->SetLineType(int16_t(dashed));
    DrawList();
    int inkOnCircle = 0, samples = 0;
    // The radius is 40 pixels and the circumference about 251, so neighbouring samples of the 360
    // can fall on the same pixel. The limits below are therefore wide.
    for (int k = 0; k < 360; ++k) {
        const double a = k * std::numbers::pi / 180;
        inkOnCircle += At(30 + 20 * std::cos(a), 30 + 20 * std::sin(a)) != kWhite;
        ++samples;
    }
    // Roughly half the circumference carries ink, and nothing off it.
    EXPECT_GT(inkOnCircle, samples / 4);
    EXPECT_LT(inkOnCircle, samples * 3 / 4);
    EXPECT_EQ(At(30, 30), kWhite);
}

TEST_F(DrawFixture, ShapesOfALineTypeWithoutSpacingArePlacedOnce)
{
    CLineType type("Shapes");
    // The line itself is unbroken; the type differs from a plain one only by the shapes laid along
    // it.
    type.solid = 1;
    type.steps.AddPoint(5, 0, 1);
    type.UpdatePatternLength();
    auto pattern = std::make_unique<CSymbolPattern>();
    pattern->symbol = std::make_unique<CSymbol>();
    CElement* tick = pattern->symbol->GetContent()->AddNew();
    tick->SetLine(0, -1, 0, 1);
    // A spacing of 0 means no repetition, and the offset places the single shape 10 units from the
    // line's start.
    pattern->spacing = 0;
    pattern->offset = 10;
    type.symbols.push_back(std::move(pattern));
    CElement* line = AppendLine(list, 0, 10, 50, 10);
    line->SetLineType(int16_t(list.GetLineTypeTable()->Add(type)));
    DrawList();
    ASSERT_NE(line->GetDashCache(), nullptr);
    int ticks = 0;
    // value1 and value3 are the x values of a piece's two ends. Equal ones mark an upright piece,
    // which can only be the tick, since the line itself is horizontal.
    for (const CDashPiece& piece : line->GetDashCache()->pieces)
        ticks += piece.type == CDashPiece::Line && std::abs(piece.value1 - piece.value3) < 1e-6;
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(At(10, 11), Red()); // the tick above the line at 10
}

TEST_F(DrawFixture, APointWithAMissingSymbolIsACrossAndKeepsItsSymbol)
{
    CElement* point = list.AddNew();
    point->SetPoint(30, 30, 1, 0, 5.0, "NoSuchSymbol", 0.0);
    DrawList();
    EXPECT_EQ(At(30, 30), Red());
    // The point lies on pixel (60, 40), so these two pixels are on the right and the upper arm.
    EXPECT_NE(image.pixel(63, 40), kWhite); // the cross's arms, 3 pixels out
    EXPECT_NE(image.pixel(60, 37), kWhite);
    // The cross is only a way of showing the point: mode and name stay in the element, so the
    // symbol can appear once a library has it.
    EXPECT_EQ(point->GetPointSymbolMode(), 1);
    std::string name;
    point->GetPointSymbolName(name);
    EXPECT_EQ(name, "NoSuchSymbol");
}

TEST_F(DrawFixture, APointShowsItsSymbolAtItsSizeInDrawingUnits)
{
    CSymbolLibrary symbols;
    auto symbol = std::make_unique<CSymbol>();
    symbol->name = "Bar";
    CElement* bar = symbol->GetContent()->AddNew();
    bar->SetLine(-1, 0, 1, 0);
    symbols.AddOwned(symbol);
    canvas.symbols = &symbols;
    CElement* point = list.AddNew();
    // The bar is 2 units wide in the symbol and is scaled to 10, so it reaches from x = 25 to 35.
    // The name is found although its case differs from the library's.
    point->SetPoint(30, 30, 1, 1, 10.0, "bar", 0.0); // 10 units wide
    DrawList();
    EXPECT_EQ(At(26, 30), Red());
    EXPECT_EQ(At(34, 30), Red());
    EXPECT_EQ(At(37, 30), kWhite);
    EXPECT_EQ(At(30, 32), kWhite);
}

TEST_F(DrawFixture, GripsShowOnScreenForThePrimarySelectionOnly)
{
    CElement* line = AppendLine(list, 10, 10, 50, 10);
    line->SetSelected(true, 1);
    DrawList();
    // A filled grip square about each end, outlined in black.
    EXPECT_NE(image.pixel(20, 77), kWhite);
    EXPECT_NE(image.pixel(20, 83), kWhite);

    image.fill(Qt::white);
    painter.begin(&image);
    canvas.paperOutput = 1;
    DrawList();
    EXPECT_EQ(image.pixel(20, 77), kWhite);
    EXPECT_EQ(At(30, 10), Red()); // printed with its own pen, not dotted
}

TEST_F(DrawFixture, EndMarkersShowWhereTheirDisplayIsOnAndNowhereElse)
{
    const QRgb endMarker = qRgb(0, 255, 0);
    AppendLine(list, 10, 10, 50, 10);
    CElement* region = list.AddNew();
    ASSERT_TRUE(MakeSquareRegion(*region, 20));
    region->Move(5, 25);
    const struct {
        int showDirection, showRegionEnds;
        bool lineStartMarked;
    } cases[] = {
        {0, 0, false},
        {1, 0, true},
        // Region ends asked for alone: the line's start stays unmarked.
        {0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showDirection << c.showRegionEnds);
        // On the first pass the painter begun in SetUp is still active. DrawList ends it, so later
        // passes need a cleared image and a new start.
        if (!painter.isActive()) {
            image.fill(Qt::white);
            painter.begin(&image);
        }
        canvas.showDirection = c.showDirection;
        canvas.showRegionEnds = c.showRegionEnds;
        DrawList();
        // Pixel (20, 80) is the line's start at (10, 10).
        EXPECT_EQ(image.pixel(20, 80) == endMarker, c.lineStartMarked);
        EXPECT_EQ(At(15, 10), Red());
        EXPECT_TRUE(region->IsVisibleFlag());
    }
}

TEST_F(DrawFixture, ErasedElementsAreSkippedAndRestoredOnesDrawn)
{
    // A positive mark hides the element, and a negative one leaves it drawn.
    AppendLine(list, 5, 10, 50, 10)->SetEraseMark(3);
    AppendLine(list, 5, 30, 50, 30)->SetEraseMark(-3);
    DrawList();
    EXPECT_EQ(At(25, 10), kWhite);
    EXPECT_EQ(At(25, 30), Red());
    // The list's layers stay bound when the canvas had none.
    EXPECT_EQ(canvas.layers, list.GetLayerTable());
}

TEST_F(DrawFixture, RotatedListsTurnAboutTheOrigin)
{
    AppendLine(list, 10, 0, 40, 0);
    ASSERT_TRUE(canvas.BeginDraw());
    // DrawList has no rotated form, so the test begins and ends the drawing itself. A quarter turn
    // takes (25, 0) to (0, 25), and the line ends up on the y axis.
    list.DrawRotated(canvas, std::numbers::pi / 2);
    canvas.EndDraw();
    painter.end();
    EXPECT_EQ(At(0, 25), Red());
    EXPECT_EQ(At(25, 0.5), kWhite);
}

TEST(DashPathExplode, LinesArcsAndCirclesBecomeElements)
{
    CDashPath path;
    path.AddLine(0, 0, 10, 0, 3, 0);
    path.AddLineTo(10, 5);
    path.AddLine(1, 1, 1.001, 1.001, 3, 0); // shorter than the tolerance
    // Applies to the pieces after it: the arc gets colour 5 and weight 35, while the lines before
    // it take the colour 7 passed to Explode.
    path.AddPen(5, 35);
    path.AddArc(0, 0, 2, 0, -std::numbers::pi / 2, 3, 0);
    path.AddCircle(4, 4, 1, -1);
    path.AddFill(4, 4, 1, 2, 2);
    path.AddChar('A', 0, 0, 0);
    CDDKCurves target;
    // Two lines, the arc and the circle. The short line, the pen, the fill and the character
    // produce no element.
    EXPECT_EQ(path.Explode(target, 7, 0, 25), 4);
    ASSERT_EQ(target.GetCount(), 4);
    EXPECT_EQ(target.GetAt(0)->GetKind(), ELEM_LINE);
    EXPECT_EQ(target.GetAt(0)->GetColor(), 7);
    EXPECT_EQ(target.GetAt(1)->GetKind(), ELEM_LINE);
    double x, y;
    // End 0 is the start: AddLineTo has no start of its own and continues from (10, 0), where the
    // first line ended.
    ASSERT_TRUE(target.GetAt(1)->GetEndPoint(0, &x, &y));
    EXPECT_NEAR(x, 10, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    EXPECT_EQ(target.GetAt(2)->GetKind(), ELEM_ARC);
    EXPECT_EQ(target.GetAt(2)->GetColor(), 5);
    EXPECT_EQ(target.GetAt(2)->GetLineWeight(), 35);
    // A quarter turn at radius 2 is pi long. The sweep is negative, so the arc runs clockwise and
    // ends at (0, -2).
    EXPECT_NEAR(target.GetAt(2)->GetLength(), std::numbers::pi, 1e-6);
    ASSERT_TRUE(target.GetAt(2)->GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, -2, 1e-6);
    EXPECT_EQ(target.GetAt(3)->GetKind(), ELEM_CIRCLE);
}

TEST(SymbolDraw, PathsBitmapsAndScreenDrawing)
{
    CSymbol symbol;
    CElement* line = symbol.GetContent()->AddNew();
    line->SetLine(0, 0, 4, 0);
    CDashPath path;
    symbol.AddToPath(path, 10, 20, 8, std::numbers::pi / 2);
    ASSERT_EQ(path.pieces.size(), 1u);
    const CDashPiece& piece = path.pieces[0];
    // Pieces hold coordinates relative to the path's origin, which has to be added back. The
    // symbol is 4 long, scaled to 8 and turned upright, so it runs from (10, 20) to (10, 28).
    EXPECT_NEAR(piece.value1 + path.originX, 10, 1e-5);
    EXPECT_NEAR(piece.value3 + path.originX, 10, 1e-5);
    EXPECT_NEAR(piece.value4 + path.originY, 28, 1e-5);

    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The inner scope ends the painter before the pixels are read.
        symbol.Draw(&painter, 10, 20, 20, 0.0, true);
    }
    EXPECT_EQ(image.pixel(25, 20), qRgb(0, 0, 0));   // along the symbol, 20 pixels long
    EXPECT_EQ(image.pixel(10, 16), qRgb(255, 0, 0)); // the origin cross
    EXPECT_EQ(image.pixel(35, 20), qRgb(255, 255, 255));

    CDrawCanvas canvas;
    CColorTable palette;
    canvas.colorTable = &palette;
    int side = 0, factor = 0;
    QPoint centre;
    COLORREF key = 0;
    // The size of 1200 is reduced by the factor 4 to 300 pixels. The line can point any way from
    // the centre, so the side is twice that, 600, and pixel (450, 300) lies halfway along it.
    const QImage bitmap = symbol.RenderToBitmap(canvas, 1200, 0.0, &side, &centre, &key, &factor);
    EXPECT_EQ(factor, 4);
    EXPECT_EQ(side, 600);
    EXPECT_EQ(centre, QPoint(300, 300));
    // The key colour fills the background and must differ from each palette colour, or parts of
    // the symbol would pass for background.
    EXPECT_FALSE(palette.ContainsColor(key));
    EXPECT_EQ(bitmap.pixel(0, 0), ToQColor(key).rgb());
    EXPECT_NE(bitmap.pixel(450, 300), ToQColor(key).rgb());
}

TEST(MarkerGlyphs, SnapTypesDrawTheirLayerAndGuides)
{
    CDDKCurves markers;
    CLayer layer;
    layer.name = "1";
    markers.GetLayerTable()->Add(layer, false);
    CElement* glyph = markers.AddNew();
    glyph->SetLine(-5, 0, 5, 0);
    // The new layer follows layer 0, so its index is 1. The snap type finds its glyph by the
    // layer's name, which is also 1.
    glyph->SetLayer(1);

    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    CViewTransform view;
    view.scaleY = -1.0;
    view.offsetY = 60.0; // world (x, y) at pixel (x, 60 - y)
    {
        QPainter painter(&image);
        CSnapGlyphPoint end;
        end.x = 30;
        end.y = 30;
        end.type = 1;
        DrawSnapGlyph(markers, &painter, view, end, 10, RGB(0, 0, 255));
        CSnapGlyphPoint other = end;
        other.type = 2; // no layer of that name: nothing
        other.y = 10;
        DrawSnapGlyph(markers, &painter, view, other, 10, RGB(0, 0, 255));
    }
    // The glyph is 10 wide about (30, 30), so its right end is at x = 35. The second point would
    // have put ink on row 50.
    EXPECT_EQ(image.pixel(35, 30), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(35, 50), qRgb(255, 255, 255));
}

namespace {

// A stand-in for the region payload: only its fill colour matters here.
class FillOnlyPayload : public CElementPayload
{
public:
    explicit FillOnlyPayload(int fill) : m_fill(fill) {}
    std::unique_ptr<CElementPayload> Clone() const override
    {
        return std::make_unique<FillOnlyPayload>(m_fill);
    }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return true; }
    int FillColor() const override { return m_fill; }

private:
    int m_fill;
};

} // namespace

TEST(ColorTableUse, RegionFillColoursAreFlaggedApartFromLineColours)
{
    CDDKCurves list;
    AppendLine(list, 0, 0, 1, 1)->SetColor(3);
    // Only 12 is an index in the table. The other two lie below and above it and must be passed
    // over without setting a flag.
    for (int fill : {12, -1, 300}) {
        CElement* region = list.AddNew();
        region->SetLine(0, 0, 1, 0);
        region->SetCurve(region->DetachCurve(), false, ELEM_REGION);
        region->SetColor(4);
        region->SetPayload(std::make_unique<FillOnlyPayload>(fill));
    }
    CColorTable palette;
    palette.FlagUsedColors(&list);
    EXPECT_EQ(palette.usedColors[3], 1);
    EXPECT_EQ(palette.usedColors[4], 1);
    // The line colours and the fill colours are kept in separate tables, so a colour used only as
    // a fill must not show up among the line colours.
    EXPECT_EQ(palette.usedColors[12], 0);
    EXPECT_EQ(palette.usedFillColors[12], 1);
    int fills = 0;
    for (auto flag : palette.usedFillColors)
        fills += flag != 0;
    EXPECT_EQ(fills, 1);
}

TEST_F(DrawFixture, SplinesEllipsesArcsOfEllipsesAndSmartShapesShowTheirCurves)
{
    CPointList through;
    through.AddPoint(5, 5, 1);
    through.AddPoint(15, 15, 1);
    through.AddPoint(25, 5, 1);
    CElement* spline = list.AddNew();
    ASSERT_TRUE(spline->SetSplineThroughPoints(&through));
    CElement* ellipse = list.AddNew();
    ASSERT_TRUE(ellipse->SetEllipse(40, 15, 10, 5, 0));
    CElement* framed = list.AddNew();
    ASSERT_TRUE(framed->SetEllipse(40, 40, 10, 5, 0));
    framed->EditExtras().userData[4] = 1; // shown as its frame
    CElement* half = list.AddNew();
    // Runs from angle 0 to pi, which is the upper half.
    ASSERT_TRUE(half->SetEllipticalArc(15, 40, 10, 5, 0, 0, std::numbers::pi, true, true));
    CSmartShapeData data;
    data.AddPoint(30, 25, 1);
    data.AddPoint(55, 25, 1);
    data.AddPoint(55, 30, 1);
    data.AddPoint(30, 30, 1);
    CElement* shape = list.AddNew();
    ASSERT_TRUE(shape->SetSmartShape(data));
    DrawList();
    // The spline has to pass through its given points, not just near them.
    EXPECT_EQ(At(5, 5), Red());
    EXPECT_EQ(At(15, 15), Red());
    EXPECT_EQ(At(25, 5), Red());
    EXPECT_EQ(At(50, 15), Red());
    EXPECT_EQ(At(40, 20), Red());
    EXPECT_EQ(At(40, 15), kWhite);
    // This is the ellipse's own point at 45 degrees: 40 + 10 * 0.7071 and 40 + 5 * 0.7071. It
    // stays white because the frame runs along x = 30 and 50 and y = 35 and 45; the next two
    // checks are on its upright sides, close to corners the curve does not reach.
    EXPECT_EQ(At(47.07, 43.54), kWhite); // the frame, not the curve
    EXPECT_EQ(At(30, 35.5), Red());
    EXPECT_EQ(At(50, 44.5), Red());
    EXPECT_EQ(At(15, 45), Red()); // the upper half of that ellipse only
    EXPECT_EQ(At(15, 35), kWhite);
    EXPECT_EQ(At(42, 25), Red());
    EXPECT_EQ(At(42, 30), Red());
    // Between the two long sides: the shape is drawn as an outline and not filled.
    EXPECT_EQ(At(42, 27.5), kWhite);
}
