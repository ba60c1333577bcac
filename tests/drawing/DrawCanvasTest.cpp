/*
 * Draws through a CDrawCanvas into a small image and checks the pens, fonts and transforms it
 * settles on. An element's colour, line type and weight may be its own, its layer's (-1) or its
 * block's (-2), and the canvas resolves them before a line is drawn; forced settings come ahead of
 * them. The fixture joins painter, view, palette and canvas, and drawing runs between BeginDraw
 * and EndDraw. The last tests cover deferred pens, where the canvas holds a pen back from the
 * painter until the painter is used.
 */
#include "drawing/render/DrawCanvas.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineweightTable.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// A 120 x 120 white image, two pixels per drawing unit, y up with the
// drawing's origin 100 pixels down.
struct CanvasFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the painter goes before the image it paints on,
    // and the canvas before the objects it points to.
    QImage image{120, 120, QImage::Format_RGB32};
    QPainter painter;
    CViewTransform view;
    CColorTable palette;
    CLayerTable layers;
    CDrawCanvas canvas;

    void SetUp() override
    {
        image.fill(Qt::white);
        painter.begin(&image);
        view.scaleX = 2.0;
        view.scaleY = -2.0;
        // The offset counts drawing units: y 0 gives (0 - 50) * -2 = row 100, and y 10 gives row
        // 80.
        view.offsetY = 50.0;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        layers.GetAt(0)->color = 1;
        // Weights are hundredths of a millimetre, so 100 is 1 mm, or 2 pixels in this view.
        layers.GetAt(0)->lineWeight = 100;
    }

    // Draws a horizontal line at drawing y 10 (device row 80) with the
    // element's pen and returns the colour at its middle.
    QRgb DrawWith(const CElement& element)
    {
        EXPECT_TRUE(canvas.BeginDraw());
        canvas.layers = &layers;
        canvas.SetElementPen(element);
        canvas.MoveTo(canvas.ToDevice(5, 10));
        canvas.LineTo(canvas.ToDevice(50, 10));
        canvas.EndDraw();
        // Ends painting on the image before its pixel is read. The painter is inactive afterwards,
        // so a test can call this helper once.
        painter.end();
        return image.pixel(50, 80);
    }
};

} // namespace

TEST(DrawCanvas, ContrastColoursSwitchAtSum383)
{
    CDrawCanvas canvas;
    canvas.background = RGB(127, 127, 128);
    canvas.UpdateContrastColors();
    // The channels add up to 127 + 127 + 128 = 382, one below the switch; the second background
    // adds up to 383 and counts as light.
    EXPECT_EQ(canvas.darkBackground, 1);
    EXPECT_EQ(canvas.foreground, 0xFFFFFFu);
    // Each channel is taken from 255: 127 becomes 128, and 128 becomes 127.
    EXPECT_EQ(canvas.contrastColor, RGB(128, 128, 127));
    canvas.background = RGB(127, 128, 128);
    canvas.UpdateContrastColors();
    EXPECT_EQ(canvas.darkBackground, 0);
    EXPECT_EQ(canvas.foreground, 0u);
    EXPECT_EQ(canvas.contrastColor, RGB(127, 128, 128));
}

TEST(DrawCanvas, LineWeightsAreCappedOnScreenOnly)
{
    CViewTransform view;
    view.scaleX = 20.0; // 20 pixels per millimetre
    CDrawCanvas canvas;
    canvas.view = &view;
    // 2 mm at 20 pixels per millimetre would be 40 pixels; the screen stops at 20, while paper
    // output below gets the full 40.
    EXPECT_EQ(canvas.LineWeightToPixels(200), 20);
    canvas.paperOutput = 1;
    EXPECT_EQ(canvas.LineWeightToPixels(200), 40);
    canvas.paperOutput = 0;
    canvas.unitFactor = 25.4; // an inch drawing: 2 mm is 0.0787 units
    // 2 / 25.4 * 20 is about 1.57 pixels, which comes out as 2 and is far below the cap.
    EXPECT_EQ(canvas.LineWeightToPixels(200), 2);
}

TEST(DrawCanvas, SecondBeginDrawIsRefused)
{
    CDrawCanvas canvas;
    EXPECT_TRUE(canvas.BeginDraw());
    EXPECT_FALSE(canvas.BeginDraw());
    canvas.EndDraw();
    EXPECT_TRUE(canvas.BeginDraw());
    canvas.EndDraw();
}

TEST_F(CanvasFixture, ColourByLayerDrawsInTheLayerColour)
{
    CElement element;
    element.SetColor(-1);
    element.SetLineWeight(0);
    EXPECT_EQ(DrawWith(element), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.currentColorIndex, 0); // cleared by EndDraw
}

TEST_F(CanvasFixture, ColourByLayerBeyondTheTableIsColourSeven)
{
    CElement element;
    // The colour is left to the layer, but the fixture sets up layer 0 alone, so index 5 has no
    // colour to give and 7 is used, black here.
    element.SetColor(-1);
    element.SetLayer(5);
    EXPECT_EQ(DrawWith(element), qRgb(0, 0, 0));
}

TEST_F(CanvasFixture, ByBlockOutsideABlockIsColourSevenContinuousAndThin)
{
    CElement element;
    element.SetColor(-2);
    element.SetLineType(-2);
    element.SetLineWeight(-2);
    canvas.BeginDraw();
    EXPECT_EQ(canvas.ResolveColor(element), 0u);
    EXPECT_EQ(canvas.currentColorIndex, 7);
    // -3 is the index for a continuous line, distinct from the by-layer and by-block values.
    EXPECT_EQ(canvas.ResolveLineTypeIndex(element), -3);
    EXPECT_EQ(canvas.ResolveLineWeight(element), 0);
    canvas.EndDraw();
}

TEST_F(CanvasFixture, ByBlockInsideABlockTakesTheBlockOrItsLayer)
{
    CElement element;
    element.SetColor(-2);
    element.SetLineWeight(-2);
    canvas.BeginDraw();
    canvas.insideBlock = 1;
    canvas.blockColor = 3;
    EXPECT_EQ(canvas.ResolveColor(element), palette.GetColor(3));
    // A block can itself defer to its layer: with -1 the lookup goes from element to block to
    // blockLayer, which gives colour 1 and a weight of 100.
    canvas.blockColor = -1;
    canvas.blockWeight = -1;
    canvas.blockLayer = layers.GetAt(0);
    EXPECT_EQ(canvas.ResolveColor(element), palette.GetColor(1));
    EXPECT_EQ(canvas.ResolveLineWeight(element), 2); // 1 mm at 2 px per unit
    canvas.EndDraw();
}

TEST_F(CanvasFixture, ForcedColourAndWidthWin)
{
    CElement element;
    element.SetColor(1);
    element.SetLineWeight(500);
    canvas.forcedColor = int(RGB(0, 0, 255));
    // The element's own 5 mm would be 10 pixels wide and cover the rows checked below; a forced
    // width of 0 gives a one-pixel line.
    canvas.forcedWidth = 0;
    EXPECT_EQ(DrawWith(element), qRgb(0, 0, 255));
    // One pixel wide: the rows beside the line stay white.
    EXPECT_EQ(image.pixel(50, 79), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 81), qRgb(255, 255, 255));
}

TEST_F(CanvasFixture, LayerWeightWidensThePen)
{
    CElement element;
    element.SetColor(-1);
    element.SetLineWeight(-1); // layer: 1 mm = 2 pixels
    DrawWith(element);
    const int rows = (image.pixel(50, 79) != qRgb(255, 255, 255)) +
                     (image.pixel(50, 80) != qRgb(255, 255, 255)) +
                     (image.pixel(50, 81) != qRgb(255, 255, 255));
    EXPECT_EQ(rows, 2);
}

TEST_F(CanvasFixture, ForceDottedDrawsOnePixelDots)
{
    CElement element;
    element.SetColor(1);
    element.SetLineWeight(500);
    canvas.forceDotted = 1;
    DrawWith(element);
    int on = 0;
    for (int x = 20; x < 90; ++x) {
        const bool lit = image.pixel(x, 80) != qRgb(255, 255, 255);
        on += lit;
        // Neighbouring pixels must differ, so dots and gaps are one pixel each and 35 of the 70
        // columns are lit. The first column has no neighbour inside the range.
        if (x > 20) {
            EXPECT_NE(lit, image.pixel(x - 1, 80) != qRgb(255, 255, 255)) << x;
        }
    }
    EXPECT_EQ(on, 35);
    EXPECT_EQ(image.pixel(50, 78), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 82), qRgb(255, 255, 255));
}

TEST_F(CanvasFixture, SamePenTwiceKeepsThePen)
{
    canvas.BeginDraw();
    canvas.SetPen(PS_SOLID, 3, RGB(1, 2, 3));
    const QPen first = canvas.Pen();
    canvas.SetPen(PS_SOLID, 3, RGB(1, 2, 3));
    EXPECT_EQ(canvas.Pen(), first);
    EXPECT_EQ(canvas.Pen().capStyle(), Qt::RoundCap);
    EXPECT_EQ(canvas.Pen().joinStyle(), Qt::RoundJoin);
    canvas.EndDraw();
}

TEST_F(CanvasFixture, ShowingNoWeightsForcesOnePixel)
{
    CLineweightTable weights;
    weights.applyToScreen = 0;
    canvas.lineWeights = &weights;
    canvas.BeginDraw();
    CElement element;
    element.SetLineWeight(500);
    // Without applyToScreen the element's 5 mm resolves to 0, the thinnest pen, instead of 10
    // pixels.
    EXPECT_EQ(canvas.ResolveLineWeight(element), 0);
    canvas.EndDraw();
}

TEST_F(CanvasFixture, FontsBeyondTenThousandPixelsAreRefused)
{
    CTextStyle style;
    style.height = 10.0f;
    canvas.BeginDraw();
    ASSERT_TRUE(canvas.SelectFont(&style));
    const QFont first = canvas.font;
    EXPECT_GT(first.pixelSize(), 0);
    // A height of a million units is 2,000,000 pixels in this view. The refusal must leave the
    // font selected before in place.
    style.height = 1e6f;
    EXPECT_FALSE(canvas.SelectFont(&style));
    EXPECT_EQ(canvas.font, first);
    style.height = 10.0f;
    style.styleByte = 3;
    ASSERT_TRUE(canvas.SelectFont(&style));
    EXPECT_TRUE(canvas.font.bold());
    EXPECT_TRUE(canvas.font.italic());
    canvas.EndDraw();
}

TEST_F(CanvasFixture, TextTransformPlacesAndTurnsTheText)
{
    CTextStyle style;
    style.widthFactor = 2.0f;
    canvas.textStyle = &style;
    canvas.BeginDraw();
    canvas.SetTextTransform(10, 10, 0.0);
    // Glyph x runs along the width factor from the device point (20, 80).
    EXPECT_EQ(painter.worldTransform().map(QPointF(5, 0)), QPointF(30, 80));
    canvas.SetTextTransform(10, 10, 1.5707963267948966);
    // Turned a quarter counter-clockwise: the baseline runs up the image.
    const QPointF p = painter.worldTransform().map(QPointF(5, 0));
    EXPECT_NEAR(p.x(), 20.0, 1e-9);
    EXPECT_NEAR(p.y(), 70.0, 1e-9);
    // The canvas keeps a pointer to the style, so the change takes effect at the next
    // SetTextTransform. Glyph y -4 then lands below the baseline, at 84 instead of 76.
    style.upsideDown = 1;
    canvas.SetTextTransform(10, 10, 0.0);
    EXPECT_EQ(painter.worldTransform().map(QPointF(0, -4)), QPointF(20, 84));
    canvas.EndDraw();
    EXPECT_TRUE(painter.worldTransform().isIdentity());
}

// A deferred pen: canvas lines are written in it while the painter keeps
// its own; the painter takes it at its next use through the canvas, at the
// end of deferring, and before the canvas moves to another painter.
TEST_F(CanvasFixture, DeferredPenReachesThePainterBeforeItDraws)
{
    canvas.BeginDraw();
    canvas.SetPen(PS_SOLID, 0, RGB(0, 0, 255));
    canvas.dc.DeferPens(true);
    canvas.SetPen(PS_SOLID, 0, RGB(255, 0, 0));
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
    canvas.MoveTo(QPointF(10, 10));
    canvas.LineTo(QPointF(30, 10));
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 0, 0));
    // Testing dc for a painter does not count as using it, so the red pen is still held back; the
    // arrow in the drawLine call below hands it over.
    ASSERT_TRUE(canvas.dc);
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));

    canvas.dc->drawLine(QPointF(10, 20), QPointF(30, 20));
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));

    canvas.SetPen(PS_SOLID, 0, RGB(0, 255, 0));
    canvas.dc.DeferPens(false);
    EXPECT_EQ(painter.pen().color(), QColor(0, 255, 0));

    canvas.dc.DeferPens(true);
    canvas.SetPen(PS_SOLID, 0, RGB(0, 0, 9));
    QImage other(8, 8, QImage::Format_RGB32);
    QPainter otherPainter(&other);
    // Changing painters first delivers the waiting pen to the old one; the new one keeps its
    // default black.
    canvas.dc = &otherPainter;
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 9));
    EXPECT_EQ(otherPainter.pen().color(), QColor(Qt::black));
    canvas.dc.DeferPens(false);
    // Points the canvas back at the fixture's painter before the local one goes out of scope.
    canvas.dc = &painter;
    canvas.EndDraw();
}

// In a drawing loop the painter's state is checked once until the painter
// is used again: a clip set through it must still stop the direct lines.
TEST_F(CanvasFixture, ClipSetInALoopStopsLaterLines)
{
    canvas.BeginDraw();
    canvas.dc.DeferPens(true);
    canvas.SetPen(PS_SOLID, 0, RGB(255, 0, 0));
    canvas.MoveTo(QPointF(0, 10));
    canvas.LineTo(QPointF(100, 10));
    EXPECT_EQ(image.pixel(50, 10), qRgb(255, 0, 0));
    // The line above has already had the painter's state checked, so this use must cause a new
    // check. Columns 0 to 39 stay open: pixel 20 is painted and pixel 50 is not.
    canvas.dc->setClipRect(QRect(0, 0, 40, 120));
    canvas.MoveTo(QPointF(0, 20));
    canvas.LineTo(QPointF(100, 20));
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(50, 20), qRgb(255, 255, 255));
    canvas.dc.DeferPens(false);
    canvas.EndDraw();
}
