/*
 * Checks the arrowhead name table, the corner points of the solid closed arrow and the pixels that
 * arrowheads leave in an image. The pixel tests share a fixture that paints one pixel per drawing
 * unit, so expected positions can be worked out by hand. Its settings, such as paperOutput,
 * outlast a Draw call, so a test that changes one must set it back before checking screen output
 * again.
 */
#include "drawing/render/Arrowheads.h"

#include "core/ViewTransform.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

TEST(Arrowheads, NamesAndBlockNames)
{
    CArrowheadList list;
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], "Closed filled");
    EXPECT_EQ(list[18], "Integral");
    EXPECT_EQ(list[19], "None");
    EXPECT_EQ(list.GetBlockName(0), "CLOSEDFILLED");
    // An index below or above the table gives the name of entry 0.
    EXPECT_EQ(list.GetBlockName(-3), "CLOSEDFILLED");
    EXPECT_EQ(list.GetBlockName(25), "CLOSEDFILLED");
    EXPECT_EQ(list.GetBlockName(13), "SMALL");
    EXPECT_EQ(list.GetBlockName(19), "NONE");
    EXPECT_EQ(list.FindBlockName("closedblank"), 1);
    EXPECT_EQ(list.FindBlockName("Open90"), 9);
    // An unknown name also gives 0, so the result alone can't tell it from a real match of entry
    // 0.
    EXPECT_EQ(list.FindBlockName("ARROW"), 0);
    // The round trip holds only while the block names are all distinct.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.FindBlockName(list.GetBlockName(short(i))), i);
}

TEST(Arrowheads, ClosedSolidCorners)
{
    CPointListPoint c[4];
    ClosedArrowheadSolid(10.0, 5.0, 0.0, 0.0, c); // pointing along +x
    // The size is the length of the slanted edge, not of the axis: with 10 at 9 degrees the back
    // corners lie at about (-4.877, -1.564) and (-4.877, 1.564).
    const double back = 10.0 * std::cos(9 * M_PI / 180);
    const double side = 10.0 * std::sin(9 * M_PI / 180);
    EXPECT_DOUBLE_EQ(c[0].x, 5.0);
    EXPECT_NEAR(c[1].x, 5.0 - back, 1e-12);
    EXPECT_NEAR(c[1].y, -side, 1e-12);
    EXPECT_NEAR(c[2].x, 5.0 - back, 1e-12);
    EXPECT_NEAR(c[2].y, side, 1e-12);
    EXPECT_DOUBLE_EQ(c[3].x, c[0].x);
    EXPECT_DOUBLE_EQ(c[3].y, c[0].y);
}

namespace {

// 100 x 100 pixels, one pixel a drawing unit, y up with the origin at the
// bottom left; arrows of size 40 with their tip at (70, 50) pointing right.
struct ArrowFixture : ::testing::Test {
    QImage image{100, 100, QImage::Format_RGB32};
    QPainter painter;
    CViewTransform view;
    CDrawCanvas canvas;
    CColorTable palette;

    void SetUp() override
    {
        view.scaleX = 1.0;
        view.scaleY = -1.0;
        view.offsetY = 100.0;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        canvas.background = RGB(0, 0, 80);
    }

    // Draws on a background of the given colour with a black pen.
    int Draw(int kind, QColor ground = Qt::white)
    {
        image.fill(ground);
        painter.begin(&image);
        // The canvas paints through the painter, so it begins after it and ends before it; a
        // painter left active would make the next begin fail.
        canvas.BeginDraw();
        canvas.SetPen(PS_SOLID, 0, RGB(0, 0, 0));
        const int drawn = DrawArrowhead(canvas, kind, 40.0, 70.0, 50.0, 0.0, RGB(255, 0, 0));
        canvas.EndDraw();
        painter.end();
        return drawn;
    }
    // Undoes the y flip of the view: (70, 65) reads column 70, row 35.
    QRgb At(double x, double y) const { return image.pixel(int(std::lround(x)), int(std::lround(100 - y))); }
    int CountNot(QColor ground) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != ground.rgb();
        return n;
    }
};

} // namespace

TEST_F(ArrowFixture, FilledAndBlankKinds)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb screen = qRgb(0, 0, 80);
    EXPECT_EQ(Draw(0), 1);
    EXPECT_EQ(At(50, 50), red);                 // inside the closed arrow, behind the tip
    EXPECT_EQ(At(80, 50), qRgb(255, 255, 255)); // nothing beyond the tip

    Draw(1);
    EXPECT_EQ(At(50, 50), screen); // blank: the screen background
    canvas.paperOutput = 1;
    // On a grey ground a white fill can be told from pixels never painted.
    Draw(1, Qt::gray);
    EXPECT_EQ(At(50, 50), qRgb(255, 255, 255)); // white on paper
    for (int kind : {12, 14, 16}) {
        Draw(kind, Qt::gray);
        EXPECT_EQ(At(kind == 12 ? 70 : 60, 50), qRgb(255, 255, 255)) << kind;
    }
    canvas.paperOutput = 0;

    Draw(3);
    EXPECT_EQ(At(70, 50), red);
    EXPECT_EQ(At(70, 65), red);
    Draw(7);
    EXPECT_EQ(At(70, 50), qRgb(255, 255, 255)); // an outline only
    // Half the size, 20 units, above the tip point.
    EXPECT_EQ(At(70, 70), qRgb(0, 0, 0));
    Draw(15);
    EXPECT_EQ(At(70, 50), red);
    Draw(17);
    EXPECT_EQ(At(55, 50), red); // the datum triangle sits behind the tip
}

TEST_F(ArrowFixture, KindsThatDrawNothing)
{
    // Kind 9 has a block name, yet draws nothing here; with the list below, every index from 0 to
    // 19 is covered.
    for (int kind : {9, 19, 20, 99, -1}) {
        EXPECT_EQ(Draw(kind), 0) << kind;
        EXPECT_EQ(CountNot(Qt::white), 0) << kind;
    }
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        EXPECT_EQ(Draw(kind), 1) << kind;
        EXPECT_GT(CountNot(Qt::white), 0) << kind;
    }
}

TEST_F(ArrowFixture, DirectionTurnsTheShape)
{
    // Pointing down, the open arrow's legs run upwards from the tip.
    image.fill(Qt::white);
    painter.begin(&image);
    canvas.BeginDraw();
    canvas.SetPen(PS_SOLID, 0, RGB(0, 0, 0));
    DrawArrowhead(canvas, 6, 40.0, 50.0, 20.0, -M_PI / 2, RGB(255, 0, 0));
    canvas.EndDraw();
    painter.end();
    EXPECT_EQ(At(50, 20), qRgb(0, 0, 0));
    // Half way along a 40 unit leg the offset is about 3.13, which rounds to columns 53 and 47.
    const double dx = 20 * std::sin(9 * M_PI / 180);
    EXPECT_EQ(At(50 + dx, 40), qRgb(0, 0, 0));
    EXPECT_EQ(At(50 - dx, 40), qRgb(0, 0, 0));
    // White between the legs shows that the shape isn't filled.
    EXPECT_EQ(At(50, 40), qRgb(255, 255, 255));
}
