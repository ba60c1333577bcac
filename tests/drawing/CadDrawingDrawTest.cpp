// Drawing a CAD drawing over its raster background, and arrays of drawings.
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// 10 pixels a unit, world (0, 10) at the top-left corner of a 200 x 100 image.
struct Surface {
    // The negative y factor turns the world's upward axis into the image's downward one: world (5,
    // 2.5) falls on pixel (50, 75). The tests end the painter before they read pixels.
    Surface()
    {
        image.fill(Qt::white);
        view.scaleX = 10;
        view.scaleY = -10;
        view.offsetY = 10;
        canvas.dc = &painter;
        canvas.view = &view;
    }
    QColor At(double x, double y) const { return image.pixelColor(view.ToDeviceX(x), view.ToDeviceY(y)); }

    // The order of the members counts: the painter starts on the image as it is built and is
    // destroyed before it.
    QImage image{200, 100, QImage::Format_RGB32};
    QPainter painter{&image};
    CViewTransform view;
    CDrawCanvas canvas;
};

CElement* ColoredLine(CDDKCurves& list, double x1, double y1, double x2, double y2, int color)
{
    CElement* e = AppendLine(list, x1, y1, x2, y2);
    e->SetColor(int16_t(color));
    return e;
}

} // namespace

TEST(CadDrawingDraw, ElementsLieOverTheRasterBackground)
{
    TempDir dir;
    MessageRecorder messages;
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(qRgb(0, 160, 0));
    picture.setDotsPerMeterX(10000); // 254 dpi: 0.1 mm a pixel, 10 x 5 units
    picture.setDotsPerMeterY(10000);
    ASSERT_TRUE(QImageWriter(QString::fromStdString(dir.file("p.png")), "png").write(picture));

    CCadDrawing d;
    d.Attach("", nullptr);
    d.m_strRasterFile = dir.file("p.png");
    ASSERT_TRUE(d.LoadRasterFromFile(true));
    ColoredLine(*d.GetCurves(), 0, 2.5, 20, 2.5, 5); // blue, across the picture and beyond
    // The line was added after the list was made; its extents are brought up to date before
    // drawing.
    d.GetCurves()->RecalcExtents(false);

    Surface s;
    d.DrawWithRaster(s.canvas, d.m_nFadeLevel);
    s.painter.end();
    EXPECT_EQ(s.At(5, 2.5), QColor(0, 0, 255));  // the line over the picture
    // (5, 4) lies inside the 10 by 5 picture but off the line; (15, 4) lies past the picture's
    // right edge at 10, so the paper shows.
    EXPECT_EQ(s.At(5, 4), QColor(0, 160, 0));    // the picture beside it
    EXPECT_EQ(s.At(15, 2.5), QColor(0, 0, 255)); // the line past the picture
    EXPECT_EQ(s.At(15, 4), QColor(Qt::white));
}

// One drawing is kept from showing for three reasons in turn: it has no elements, the visible
// rectangle misses it, it is switched off. Each time Draw must return 0, and the surface must stay
// white at the end.
TEST(CadDrawingDraw, HiddenEmptyOrInvisibleDrawingsDrawNothing)
{
    CCadDrawing d;
    d.Attach("", nullptr);
    Surface s;
    EXPECT_EQ(d.Draw(s.canvas), 0); // empty
    ColoredLine(*d.GetCurves(), 1, 1, 9, 1, 1);
    d.GetCurves()->RecalcExtents(false);
    // Left, top, right, bottom: a square well away from the line, which runs from (1, 1) to (9,
    // 1).
    const CDoubleRect elsewhere(50, 60, 60, 50);
    s.canvas.visibleRect = &elsewhere;
    EXPECT_EQ(d.Draw(s.canvas), 0);
    // Lifted again, so that the next 0 can come only from m_bVisible.
    s.canvas.visibleRect = nullptr;
    d.m_bVisible = 0;
    EXPECT_EQ(d.Draw(s.canvas), 0);
    s.painter.end();
    EXPECT_EQ(s.At(5, 1), QColor(Qt::white));
}

TEST(CadDrawingDraw, ArraysColourTheirDrawingsByIndexAndKeepTheCanvas)
{
    CDrawingArray array;
    // Eight drawings, one more than there are colours in the cycle. Each line is given colour 7,
    // which the colour by index must override.
    for (int i = 0; i < 8; ++i) {
        CCadDrawing* d = array.AddNew();
        d->Attach("", nullptr);
        ColoredLine(*d->GetCurves(), 1, 1 + i, 19, 1 + i, 7);
        d->GetCurves()->RecalcExtents(false);
    }
    array.m_bColorByIndex = 1;
    Surface s;
    // Set to a value that drawing must hand back unchanged, like the forced colour checked below.
    s.canvas.drawPrintArea = 1;
    array.Draw(s.canvas);
    EXPECT_EQ(s.canvas.forcedColor, -1);
    EXPECT_EQ(s.canvas.drawPrintArea, 1);
    s.painter.end();
    const CColorTable palette;
    // Drawing i in colour i mod 7 + 1: 1 red, 2 yellow ... and the eighth red again.
    for (int i : {0, 1, 6, 7})
        EXPECT_EQ(s.At(10, 1 + i), QColor(ToQColor(palette.GetColor(i % 7 + 1)))) << i;

    // With colouring by index left off, the line keeps its own colour, 3.
    CDrawingArray plain;
    plain.AddNew()->Attach("", nullptr);
    ColoredLine(*plain[0]->GetCurves(), 1, 1, 19, 1, 3);
    plain[0]->GetCurves()->RecalcExtents(false);
    Surface t;
    plain.Draw(t.canvas);
    t.painter.end();
    EXPECT_EQ(t.At(10, 1), QColor(ToQColor(palette.GetColor(3))));
}
