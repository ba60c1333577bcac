#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

bool IsWhite(QRgb pixel)
{
    return pixel == qRgb(255, 255, 255);
}

// Non-white pixels in columns [left, right) and rows [top, bottom).
int Ink(const QImage& image, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += !IsWhite(image.pixel(x, y));
    return n;
}

// Horizontal lines every ten units in the region's own colour.
CHatchStyle HorizontalLines()
{
    CHatchStyle style;
    style.name = "Lines";
    CHatchLine& family = style.lines.AddNew();
    family.spacing = 10.0;
    family.color = -1;
    return style;
}

} // namespace

TEST(HatchStylePreview, LinesStayInsideTheMarginAndTakeTheGivenColour)
{
    const QImage image = HorizontalLines().DrawPreview(40, 40, 4, 1, true);
    ASSERT_EQ(image.size(), QSize(40, 40));
    // Nothing outside the square the margin leaves.
    EXPECT_EQ(Ink(image, 0, 0, 40, 3) + Ink(image, 0, 37, 40, 40), 0);
    EXPECT_EQ(Ink(image, 0, 0, 3, 40) + Ink(image, 37, 0, 40, 40), 0);
    // Whole rows of red ink inside it, white rows between them.
    int redRows = 0, blankRows = 0;
    for (int y = 6; y < 34; ++y) {
        int red = 0;
        for (int x = 6; x < 34; ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0);
        redRows += red == 28;
        blankRows += Ink(image, 6, y, 34, y + 1) == 0;
    }
    EXPECT_GE(redRows, 2);
    EXPECT_GE(blankRows, 20);
}

TEST(HatchStylePreview, SolidFillAloneDrawsOnlyTheHalfTransparentFill)
{
    CHatchStyle style;
    style.name = "Fill";
    style.solidFill = 1;
    style.fillColor = 3;
    style.fillTransparency = 50;
    const QImage image = style.DrawPreview(40, 40, 0, 7, true);
    const QColor inside = image.pixelColor(20, 20);
    // Colour 3 (green) half way to the white background, the same everywhere.
    EXPECT_NEAR(inside.green(), 255, 2);
    EXPECT_NEAR(inside.red(), 128, 3);
    EXPECT_NEAR(inside.blue(), 128, 3);
    for (const QPoint p : {QPoint(5, 5), QPoint(30, 12), QPoint(12, 33)})
        EXPECT_EQ(image.pixel(p), inside.rgb()) << p.x() << "," << p.y();
}

TEST(HatchStylePreview, AMarginLeavingNoRoomGivesABlankPicture)
{
    const QImage image = HorizontalLines().DrawPreview(10, 10, 5, 7, true);
    ASSERT_EQ(image.size(), QSize(10, 10));
    EXPECT_EQ(Ink(image, 0, 0, 10, 10), 0);
}

TEST(TextStylePreview, SampleIsFittedInsideAndWideningAddsLetters)
{
    CTextStyle style;
    style.name = "Standard";
    const QImage narrow = style.DrawPreview(70, 20, true);
    const QImage wide = style.DrawPreview(71, 20, true);
    // The fitted sample keeps clear of the left and right edges.
    for (const QImage* image : {&narrow, &wide}) {
        EXPECT_EQ(Ink(*image, 0, 0, 2, image->height()), 0);
        EXPECT_EQ(Ink(*image, image->width() - 2, 0, image->width(), image->height()), 0);
        EXPECT_GT(Ink(*image, 0, 0, image->width(), image->height()), 40);
    }
    // Two more letters in the same width draw smaller: wider blank bands
    // above and below.
    const auto firstInkRow = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            if (Ink(image, 0, y, image.width(), y + 1))
                return y;
        return image.height();
    };
    EXPECT_GT(firstInkRow(wide), firstInkRow(narrow));
}

TEST(TextStylePreview, TheStyleShapesTheSample)
{
    // Glyphs twice as wide spread over most of the picture.
    CTextStyle plain, widened;
    plain.name = widened.name = "S";
    widened.widthFactor = 2.0f;
    const QImage a = plain.DrawPreview(70, 20, true), b = widened.DrawPreview(70, 20, true);
    const auto inkWidth = [](const QImage& image) {
        int columns = 0;
        for (int x = 0; x < image.width(); ++x)
            columns += Ink(image, x, 0, x + 1, image.height()) > 0;
        return columns;
    };
    EXPECT_GT(inkWidth(b), inkWidth(a) * 3 / 2);
    EXPECT_GT(inkWidth(a), 20);
}
