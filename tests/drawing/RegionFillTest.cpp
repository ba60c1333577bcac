/*
 * Draws one region with a square hole into a small image and checks single pixels for fill,
 * transparency, selection, rubber band and minimum size. SetUp builds the region, colours and view
 * once per test; a test then changes one setting, calls Draw and reads points with At. Draw does
 * not clear the image, so a test that draws more than once has to fill it with white in between.
 */
#include "RegionTestSupport.h"

#include "core/ProgramContext.h"
#include "core/ViewTransform.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// A 200 x 200 white image at one pixel per unit, y up, holding the region
// (20,20)-(180,180) with a hole (80,80)-(120,120), filled red, outline in
// blue.
struct RegionFill : ::testing::Test {
    QImage image{200, 200, QImage::Format_RGB32};
    QPainter painter;
    CViewTransform view;
    CColorTable palette;
    CDrawCanvas canvas;
    CElement region;

    void SetUp() override
    {
        image.fill(Qt::white);
        // Drawing y lands on image row 200 - y, which At repeats. Points must keep y between 1 and
        // 200 to hit the image.
        view.scaleY = -1.0;
        view.offsetY = 200.0;
        canvas.view = &view;
        canvas.colorTable = &palette;
        palette.SetColor(1, RGB(255, 0, 0));
        palette.SetColor(5, RGB(0, 0, 255));
        CElement outline, hole;
        MakeSquareOutline(outline, 20, 20, 160);
        ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
        MakeSquareOutline(hole, 80, 80, 40);
        ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
        region.SetRegionFillColor(1);
        region.SetColor(5);
    }
    void Draw()
    {
        painter.begin(&image);
        canvas.dc = &painter;
        ASSERT_TRUE(canvas.BeginDraw());
        region.GetPayload()->Draw(canvas, region);
        canvas.EndDraw();
        painter.end();
    }
    // The colour at a drawing point.
    QColor At(int x, int y) const { return image.pixelColor(x, 200 - y); }
};

} // namespace

TEST_F(RegionFill, SolidFillLeavesTheHoleAndDrawsTheOutlineAfter)
{
    Draw();
    EXPECT_EQ(At(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(At(170, 170), QColor(255, 0, 0));
    EXPECT_EQ(At(100, 100), QColor(Qt::white)); // the hole
    EXPECT_EQ(At(10, 10), QColor(Qt::white));
    EXPECT_EQ(At(100, 20), QColor(0, 0, 255)); // the outline over the fill
    EXPECT_EQ(At(100, 80), QColor(0, 0, 255)); // and the hole's
}

TEST_F(RegionFill, TransparencyBlendsWithTheConstantAlpha)
{
    struct Case {
        uint8_t transparency;
        int green; // of red blended over white
    };
    // Red over white leaves 255 minus the alpha in the green channel: transparency 50 gives alpha
    // 127 and green 128. Red stays 255 throughout, and the tolerance of 1 allows for rounding.
    for (const Case c : {Case{0, 0}, Case{50, 255 - 127}, Case{100, 255}}) {
        image.fill(Qt::white);
        region.SetRegionTransparency(c.transparency);
        Draw();
        EXPECT_NEAR(At(50, 50).green(), c.green, 1) << int(c.transparency);
        EXPECT_EQ(At(50, 50).red(), 255) << int(c.transparency);
        EXPECT_EQ(At(100, 100), QColor(Qt::white)) << int(c.transparency);
    }
}

TEST_F(RegionFill, TheSelectionVeilCoversEveryOtherPixel)
{
    region.SetSelected(true, 0);
    Draw();
    const QColor a = At(50, 50), b = At(51, 50);
    EXPECT_NE(a, b);
    // Which of two neighbours gets the veil is left open: one must be half-bright red and the
    // other bare white.
    EXPECT_TRUE(a == QColor(127, 0, 0) || b == QColor(127, 0, 0));
    EXPECT_TRUE(a == QColor(Qt::white) || b == QColor(Qt::white));
    EXPECT_EQ(At(100, 100), QColor(Qt::white));
}

TEST_F(RegionFill, RubberBandsShowAGridEvery30Pixels)
{
    canvas.rubberBand = 1;
    Draw();
    // Grid lines from the box's left edge (device x 20): 50, 80, ...
    EXPECT_EQ(At(50, 60), QColor(255, 0, 0));
    EXPECT_EQ(At(51, 61), QColor(Qt::white));
    EXPECT_EQ(At(110, 110), QColor(Qt::white)); // grid lines stop at the hole
}

TEST_F(RegionFill, TooSmallOnScreenShowsTheOutlineOnly)
{
    CProgramContext values = ProgramContext();
    // The outline covers 160 x 160 = 25600 pixels at this scale, one less than the limit.
    values.MinFillArea = 160 * 160 + 1;
    CProgramContextScope scope(values);
    Draw();
    EXPECT_EQ(At(50, 50), QColor(Qt::white));
    EXPECT_EQ(At(100, 20), QColor(0, 0, 255));
    region.GetRegionData()->showOutline = 0;
    // Without this the blue outline of the first drawing would still be there and fail the last
    // check.
    image.fill(Qt::white);
    Draw();
    EXPECT_EQ(At(100, 20), QColor(Qt::white));
}
