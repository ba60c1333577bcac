/*
 * Builds linear, angular, arc, radial and ordinate dimensions and checks them at three levels: the
 * accessors on CElement, the placed text pieces, and the pixels drawn. A Make call lays out the
 * geometry in the element's payload; BuildKind17Pieces then fills the text pieces from it, and the
 * payload's Draw paints through a CDrawCanvas. The drawing tests share a fixture that maps drawing
 * units to a small image, and most repeat at four quarter turns so that a mistake tied to one
 * direction shows up.
 */
#include "DimensionTestSupport.h"

#include "core/ViewTransform.h"
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr double kPi = 3.141592653589793;

// Reaches the part of the payload shared by the dimension kinds; null if the element holds some
// other payload.
CDimensionData* Payload(CElement& e)
{
    return dynamic_cast<CDimensionData*>(e.GetPayload());
}

} // namespace

TEST(DimensionAccessors, StyleReplacedOnDimensionsOnly)
{
    CDimStyle style = PlainDimStyle();
    // A plain line must answer the dimension accessors with neutral values: no style, an empty
    // name, a measurement of 0 and arrow types of -1.
    CElement line;
    line.SetLine(0, 0, 1, 1);
    line.SetDimStyle(&style);
    EXPECT_EQ(line.GetDimStyle(), nullptr);
    std::string name = "x";
    EXPECT_EQ(line.GetDimStyleName(name), "");
    // Starts nonzero to show that the call writes the flag even when there is nothing to measure.
    int flag = 5;
    EXPECT_EQ(line.GetDimMeasurement(&flag), 0.0);
    EXPECT_EQ(flag, 0);
    int t1, t2;
    double s1, s2, a1, a2;
    CPointListPoint p1, p2;
    line.GetDimArrows(&t1, &s1, &p1, &a1, &t2, &s2, &p2, &a2);
    EXPECT_EQ(t1, -1);
    EXPECT_EQ(t2, -1);

    CElement dim;
    dim.MakeLinearDimension(Pt(0, 0), Pt(100, 0), Pt(50, 20), 0.0, 1, 0.0, 0, "", &style, nullptr);
    // This pointer is read again after SetDimStyle, so the payload has to be regenerated in place,
    // not replaced.
    CLinearDimData* d = dim.GetLinearDimData();
    const double before = d->inner1.x;
    CDimStyle bigger = style;
    bigger.name = "Big";
    bigger.textHeight = 10.0f;
    dim.SetDimStyle(&bigger);
    EXPECT_EQ(dim.GetDimStyleName(name), "Big");
    EXPECT_LT(d->inner1.x, before); // regenerated: the wider text cuts more of the line
}

TEST(DimensionAccessors, TextColourAndLineAttributes)
{
    CDimStyle style = PlainDimStyle();
    CElement dim;
    dim.SetColor(3);
    dim.MakeLinearDimension(Pt(0, 0), Pt(100, 0), Pt(50, 20), 0.0, 1, 0.0, 0, "", &style, nullptr);
    dim.SetColor(3);
    // The text elements exist only once the pieces are built; UpdateDimTextAttributes then
    // recolours them in place, which the texts reference sees.
    ASSERT_TRUE(dim.BuildKind17Pieces(nullptr));
    CDDKCurves& texts = *Payload(dim)->texts;
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->GetKind(), ELEM_TEXT);
    dim.UpdateDimTextAttributes();
    EXPECT_EQ(texts[0]->GetColor(), 3); // -2: the dimension's own colour
    dim.GetDimStyle()->textColor = 5;
    dim.UpdateDimTextAttributes();
    EXPECT_EQ(texts[0]->GetColor(), 5);

    CDrawCanvas canvas;
    CLayerTable layers;
    // The dimension line's colour resolves in steps: the style's own, else the element's, else the
    // layer's. The calls below give 3 from the element, 4 from this layer once the element is by
    // layer (-1), and 6 from the style.
    layers.GetAt(0)->color = 4;
    canvas.layers = &layers;
    int color = 0;
    // A marker that is never dereferenced; it shows that a null line type was really written.
    CLineType* type = reinterpret_cast<CLineType*>(1);
    dim.GetDimLineAttributes(canvas, &color, &type);
    EXPECT_EQ(color, 3);
    dim.SetColor(-1);
    dim.GetDimLineAttributes(canvas, &color, &type);
    EXPECT_EQ(color, 4); // by block on an element by layer: the layer's
    dim.GetDimStyle()->dimLineColor = 6;
    dim.GetDimStyle()->dimLineTypeMode = -3;
    dim.GetDimLineAttributes(canvas, &color, &type);
    EXPECT_EQ(color, 6);
    EXPECT_EQ(type, nullptr);
    // Mode 0 hands out the address of the line type inside the dimension's own style, so the
    // pointer is good only as long as that style.
    dim.GetDimStyle()->dimLineTypeMode = 0;
    dim.GetDimLineAttributes(canvas, &color, &type);
    EXPECT_EQ(type, &dim.GetDimStyle()->dimLineType);
}

TEST(DimensionTextBlock, TolerancesAndAlternateUnits)
{
    CDimStyle style = PlainDimStyle();
    style.toleranceDisplay = 2;
    style.plusTolerance = 0.1;
    style.minusTolerance = 0.05;
    style.toleranceDecimals = 2;
    style.toleranceTextScale = 0.5f;
    CElement dim;
    dim.MakeLinearDimension(Pt(0, 0), Pt(100, 0), Pt(50, 20), 0.0, 1, 0.0, 0, "", &style, nullptr);
    CDimensionData* d = Payload(dim);
    ASSERT_TRUE(dim.BuildKind17Pieces(nullptr));
    // Points into the payload. The test fetches the payload anew after each MakeLinearDimension
    // and does not use w beyond this first block.
    const double* w = d->widths;
    // q is the height of the primary block, the taller of the main text and the stacked
    // tolerances; m is the width of the tolerance column.
    const double q = std::max(d->heights[0], d->heights[1] + d->heights[2]);
    const double m = std::max(w[1], w[2]);
    ASSERT_EQ(d->textBlock.size(), 3u);
    EXPECT_EQ(d->textBlock[0].text, "100.00");
    // Main text, tolerance column and suffix form one row centred on x = 50. With widths of 30, 10
    // and 0 the row runs from 30 to 70: the main text is centred at 45, which is 50 - 10 / 2, and
    // the column at 65, which is 50 + 30 / 2.
    EXPECT_POINT(d->textBlock[0].anchor, 50 - (m + w[3]) / 2, 20);
    EXPECT_EQ(d->textBlock[1].text, " +0.10");
    // The upper tolerance hangs from the top edge of the block and the lower one stands on its
    // bottom edge, so the two have different alignments.
    EXPECT_POINT(d->textBlock[1].anchor, 50 + (w[0] - w[3]) / 2, 20 + q / 2);
    EXPECT_EQ(d->textBlock[1].alignment, 8);
    EXPECT_DOUBLE_EQ(d->textBlock[1].height, 2.5);
    EXPECT_POINT(d->textBlock[2].anchor, 50 + (w[0] - w[3]) / 2, 20 - q / 2);
    EXPECT_EQ(d->textBlock[2].alignment, 14);

    // Limits: no main text, the two values stacked about the centre.
    style.toleranceDisplay = 3;
    dim.MakeLinearDimension(Pt(0, 0), Pt(100, 0), Pt(50, 20), 0.0, 1, 0.0, 0, "", &style, nullptr);
    d = Payload(dim);
    ASSERT_TRUE(dim.BuildKind17Pieces(nullptr));
    // Empty pieces are left out of the block, so an index in textBlock is not a piece number.
    ASSERT_EQ(d->textBlock.size(), 2u);
    EXPECT_EQ(d->textBlock[0].text, "100.10");
    // Each value is centred half its height from the middle, so the two meet on the line y = 20.
    EXPECT_POINT(d->textBlock[0].anchor, 50, 20 + d->heights[1] / 2);
    EXPECT_POINT(d->textBlock[1].anchor, 50, 20 - d->heights[1] / 2);

    // A lone upper tolerance follows the justification; the block turns with the text.
    style.toleranceDisplay = 1;
    style.toleranceVerticalJustification = 0;
    style.alternateUnitsOn = 1;
    style.alternateTextPlacement = 1;
    style.textOrientation = 1;
    dim.MakeLinearDimension(Pt(0, 0), Pt(0, 100), Pt(-20, 50), 0.0, 2, 0.0, 0, "", &style, nullptr);
    d = Payload(dim);
    ASSERT_TRUE(dim.BuildKind17Pieces(nullptr));
    // The text is turned by a quarter: its own upward direction is now -x on the page, and its
    // reading direction is +y.
    EXPECT_DOUBLE_EQ(d->textRotation, kPi / 2);
    // u is the height of the alternate block, qp that of the primary one. Stacked and centred
    // together, the primary moves up by u / 2 and the alternate down by qp / 2.
    const double u = std::max(d->heights[4], d->heights[5] + d->heights[6]);
    const double qp = std::max(d->heights[0], d->heights[1] + d->heights[2]);
    ASSERT_GE(d->textBlock.size(), 3u);
    // Primary block centred u / 2 above the position, in the text's frame: to the left on the page.
    const CDimTextPiece& upper = d->textBlock[1];
    EXPECT_EQ(upper.alignment, 14);
    // With u and qp both 5 the primary block is centred at x = -22.5. Justification 0 puts the
    // tolerance 0.4 * qp, that is 2, below that centre, at -20.5.
    EXPECT_NEAR(upper.anchor.x, -20 - (u / 2 - 0.4 * qp), 1e-9);
    EXPECT_NEAR(upper.anchor.y, 50 + (d->widths[0] - d->widths[3]) / 2, 1e-9);
    const CDimTextPiece& alternate = d->textBlock[2];
    // Piece numbers match the slots of widths and heights: 4 is the alternate main text, although
    // it is third in the list.
    EXPECT_EQ(alternate.piece, 4);
    EXPECT_NEAR(alternate.anchor.x, -20 + qp / 2, 1e-9);
}

namespace {

// 240 x 240 pixels, two per drawing unit, the drawing's origin in the middle.
struct DimensionDrawFixture : ::testing::Test {
    QImage image{240, 240, QImage::Format_RGB32};
    QPainter painter;
    CViewTransform view;
    CColorTable palette;
    CDrawCanvas canvas;
    CDimStyle style = PlainDimStyle();

    void SetUp() override
    {
        // A drawing point lands on pixel ((x + 60) * 2, (60 - y) * 2). The negative scale turns y
        // upwards, and the origin falls on pixel (120, 120).
        view.scaleX = 2.0;
        view.scaleY = -2.0;
        view.offsetX = -60.0;
        view.offsetY = 60.0;
        // The canvas holds plain pointers to the fixture's members, which live as long as it does.
        canvas.view = &view;
        canvas.dc = &painter;
        canvas.colorTable = &palette;
        style.dimLineColor = 1; // red lines and arrows
        style.extLineColor = 3;
    }

    // Paints one element on a fresh white image, so nothing from an earlier call is left. The
    // painter is ended before returning, and the pixels can then be read. The result only says
    // whether there was a payload to draw: the comma expression ignores what Draw itself did.
    bool Draw(CElement& e)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        canvas.BeginDraw();
        const bool drawn = e.GetPayload() && (e.GetPayload()->Draw(canvas, e), true);
        canvas.EndDraw();
        painter.end();
        return drawn;
    }
    // Uses the same mapping as the view set in SetUp, so the two must change together. There is no
    // bounds check here, so the point has to lie inside the image.
    QRgb At(double x, double y) const
    {
        return image.pixel(int(std::lround((x + 60) * 2)), int(std::lround((60 - y) * 2)));
    }
    // Whether any pixel within r device pixels of the drawing point is not white.
    bool Inked(double x, double y, int r = 1) const
    {
        const int cx = int(std::lround((x + 60) * 2)), cy = int(std::lround((60 - y) * 2));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (image.valid(cx + dx, cy + dy) && image.pixel(cx + dx, cy + dy) != qRgb(255, 255, 255))
                    return true;
        return false;
    }
    // Every inked pixel lies within the drawing rectangle (with a margin).
    bool InkWithin(double x0, double y0, double x1, double y1) const
    {
        // A blank image passes as well, which is why the tests also look for ink at known points.
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px) {
                if (image.pixel(px, py) == qRgb(255, 255, 255))
                    continue;
                // The inverse of the mapping in At. The slack of 1 below is in drawing units,
                // which is two pixels.
                const double x = px / 2.0 - 60, y = 60 - py / 2.0;
                if (x < x0 - 1 || x > x1 + 1 || y < y0 - 1 || y > y1 + 1)
                    return false;
            }
        return true;
    }
};

// Turns a point about the origin by quarter turns. Rounding to nine decimals removes the residue
// of cos and sin, so that (30, 0) turned once becomes exactly (0, 30) and not a point with an x of
// about 2e-15.
CPointListPoint Turn(double x, double y, int quarter)
{
    const double a = quarter * kPi / 2;
    return Pt(std::round(1e9 * (x * std::cos(a) - y * std::sin(a))) / 1e9,
              std::round(1e9 * (x * std::sin(a) + y * std::cos(a))) / 1e9);
}

} // namespace

TEST_F(DimensionDrawFixture, LinearArrowsTextAndNothingElsewhere)
{
    for (int quarter = 0; quarter < 4; ++quarter) {
        CElement e;
        e.MakeLinearDimension(Turn(-40, 0, quarter), Turn(40, 0, quarter), Turn(0, 20, quarter), 0.0, 3, 0.0,
                              0, "", &style, nullptr);
        ASSERT_TRUE(Draw(e));
        CLinearDimData* d = e.GetLinearDimData();
        // The arrow just inside each end is filled red.
        const DimPoint in1 = Polar(d->lineStart, 1.0, d->angle), in2 = Polar(d->lineEnd, -1.0, d->angle);
        EXPECT_EQ(At(in1.x, in1.y), qRgb(255, 0, 0)) << quarter;
        EXPECT_EQ(At(in2.x, in2.y), qRgb(255, 0, 0)) << quarter;
        EXPECT_TRUE(Inked(d->textPosition.x, d->textPosition.y, 4)) << quarter; // the text
        // Gathers the box around the text corners, the measured points and the line's ends. The
        // margin of 2 below comes on top of the 1 in InkWithin, so ink may stray up to 3 units.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const DimPoint& p : d->textBox) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        for (const DimPoint* p : {&d->origin1, &d->origin2, &d->lineStart, &d->lineEnd}) {
            x0 = std::min(x0, p->x), y0 = std::min(y0, p->y), x1 = std::max(x1, p->x),
            y1 = std::max(y1, p->y);
        }
        EXPECT_TRUE(InkWithin(x0 - 2, y0 - 2, x1 + 2, y1 + 2)) << quarter;
    }
}

TEST_F(DimensionDrawFixture, ArcKindsAndRadialAtFourTurns)
{
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double a0 = quarter * kPi / 2;
        CElement angular;
        // The two rays are a quarter turn apart in each position, so the measured angle stays at
        // 90 degrees while the picture turns.
        angular.MakeAngularDimension(Pt(0, 0), Turn(30, 0, quarter), Turn(0, 30, quarter),
                                     Turn(30, 30, quarter), 0.0, 0, "", &style);
        ASSERT_TRUE(Draw(angular));
        CAngularDimData* d = angular.GetKind20Payload();
        EXPECT_NEAR(d->measured, kPi / 2, 1e-9);
        // An angle of 1 / radius covers an arc length of one unit, so this point lies one unit
        // inside the start of the arc, within the arrow. The arc dimension below is probed the
        // same way.
        const DimPoint inside1 = Polar(d->centre, d->radius, d->startAngle + 1.0 / d->radius);
        EXPECT_EQ(At(inside1.x, inside1.y), qRgb(255, 0, 0)) << quarter;
        EXPECT_TRUE(Inked(d->textPosition.x, d->textPosition.y, 4)) << quarter;
        EXPECT_TRUE(InkWithin(-55, -55, 55, 55)) << quarter;

        CElement arc;
        arc.MakeArcDimension(Pt(0, 0), a0, a0 + kPi / 2, 30.0, Turn(35, 35, quarter), 0.0, 0, "", &style);
        ASSERT_TRUE(Draw(arc));
        CArcDimData* ad = arc.GetArcDimData();
        const DimPoint tip = Polar(ad->centre, ad->dimensionRadius, a0 + 1.0 / ad->dimensionRadius);
        EXPECT_EQ(At(tip.x, tip.y), qRgb(255, 0, 0)) << quarter;
        EXPECT_TRUE(InkWithin(-60, -60, 60, 60)) << quarter;

        CElement radial;
        radial.MakeRadialDimension(Pt(0, 0), Turn(20, 0, quarter), Turn(30, 0, quarter), 0.0, 0, "", &style,
                                   0);
        ASSERT_TRUE(Draw(radial));
        CRadialDimData* rd = radial.GetRadialDimData();
        // Half a unit: the text's box begins about a unit out.
        const DimPoint behind = Polar(rd->CirclePoint(), 0.5, rd->leaderAngle);
        EXPECT_EQ(At(behind.x, behind.y), qRgb(255, 0, 0)) << quarter; // arrow on the circle, pointing in
        EXPECT_TRUE(Inked(0, 0)) << quarter;                           // the centre mark

        CElement ordinate;
        ordinate.MakeOrdinateDimension(Pt(0, 0), Turn(10, 10, quarter), Turn(10, 40, quarter), 0, 0.0, 0, "",
                                       &style, 0, 0);
        ASSERT_TRUE(Draw(ordinate));
        CPointList v;
        // The point to probe comes from the element's own curve, so the check follows the layout
        // instead of repeating its geometry.
        ASSERT_TRUE(ordinate.GetVertices(v, ordinate.GetCurve(1)));
        EXPECT_TRUE(Inked(v[1]->x, v[1]->y)) << quarter;
        EXPECT_TRUE(
            Inked(ordinate.GetOrdinateDimData()->leaderEnd.x, ordinate.GetOrdinateDimData()->leaderEnd.y, 4));
    }
}

TEST_F(DimensionDrawFixture, TextBackgroundOnScreenAndPaper)
{
    // With this setting the text box is filled with the canvas background on screen and with white
    // on paper. The colour chosen below differs from the white image, so the fill can be seen.
    style.textBackground = -11;
    canvas.background = RGB(200, 220, 240);
    CElement e;
    e.MakeLinearDimension(Pt(-40, 0), Pt(40, 0), Pt(0, 20), 0.0, 1, 0.0, 0, "", &style, nullptr);
    image.fill(Qt::white);
    ASSERT_TRUE(Draw(e));
    // Between the digits' rows and the box edge the text's own background shows.
    CLinearDimData* d = e.GetLinearDimData();
    // 0.3 units below the upper edge of the box: inside the fill but above the digits.
    const double top = d->textPosition.y + d->TextHeight() / 2 - 0.3;
    EXPECT_EQ(At(d->textPosition.x, top), qRgb(200, 220, 240));
    canvas.paperOutput = 1;
    // Painted by hand because Draw would clear the image to white, and the white fill expected on
    // paper could not be told from an untouched image. On grey it can.
    image.fill(Qt::gray);
    painter.begin(&image);
    canvas.BeginDraw();
    e.GetPayload()->Draw(canvas, e);
    canvas.EndDraw();
    painter.end();
    EXPECT_EQ(At(d->textPosition.x, top), qRgb(255, 255, 255));
}
