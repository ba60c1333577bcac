#include "cad/RasterPrint.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"

#include <gtest/gtest.h>

namespace {

// A 100 x 50 mm area about (50, 25) at 1:1 and 254 dpi: 10 pixels a millimetre.
CPrintLayoutData Layout()
{
    CPrintLayoutData layout;
    layout.areaWidth = 100;
    layout.areaHeight = 50;
    layout.centre = CPointListPoint(50, 25);
    layout.rasterDpi = 254;
    layout.rasterMarginX = 2;
    layout.rasterMarginY = 1;
    return layout;
}

} // namespace

TEST(RasterPrint, PageSizeMappingClipAndRotation)
{
    CPrintLayoutData layout = Layout();
    CRasterPage page = ComputeRasterPage(layout);
    EXPECT_EQ(page.width, 1000 + 2 * 20);
    EXPECT_EQ(page.height, 500 + 2 * 10);
    // The area's corners land on the margins.
    EXPECT_EQ(page.view.ToDeviceX(0), 20);
    EXPECT_EQ(page.view.ToDeviceY(50), 10);
    EXPECT_EQ(page.view.ToDeviceX(100), 1020);
    EXPECT_EQ(page.view.ToDeviceY(0), 510);
    EXPECT_FALSE(page.rotated);
    EXPECT_FALSE(page.clipped); // the full drawing is printed
    EXPECT_NEAR(page.visible.left, -5, 1e-9);
    EXPECT_NEAR(page.visible.top, 52.5, 1e-9);

    layout.printFullDrawing = 0;
    page = ComputeRasterPage(layout);
    ASSERT_TRUE(page.clipped);
    EXPECT_EQ(page.clip, QRect(20, 10, 1000, 500));

    // A turn below 1e-7 is none; a real one turns about the page's middle.
    layout.rotation = 1e-8;
    EXPECT_FALSE(ComputeRasterPage(layout).rotated);
    layout.rotation = 3.141592653589793 / 2;
    page = ComputeRasterPage(layout);
    ASSERT_TRUE(page.rotated);
    EXPECT_DOUBLE_EQ(page.pivotX, 520);
    EXPECT_DOUBLE_EQ(page.pivotY, 260);
    EXPECT_DOUBLE_EQ(page.angle, -layout.rotation);
    EXPECT_EQ(page.view.ToDeviceX(50), 0);
    EXPECT_EQ(page.view.ToDeviceY(25), 0);
    // The visible rectangle holds the turned area: 50 wide and 100 high.
    EXPECT_NEAR(page.visible.Width(), 50 * 1.1, 1e-9);
    EXPECT_NEAR(page.visible.Height(), 100 * 1.1, 1e-9);
}

TEST(RasterPrint, ColourModesAndTheirFailureHints)
{
    QImage image = CreatePrintDib(40, 20);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(39, 19), qRgb(255, 255, 255));
    // Larger than the image can be: refused, not attempted.
    EXPECT_TRUE(CreatePrintDib(100000, 100000).isNull());
    EXPECT_TRUE(CreatePrintDib(0, 10).isNull());

    image.setPixel(3, 3, qRgb(255, 0, 0));
    CColorTable palette;
    const struct {
        int colours;
        QImage::Format format;
        std::vector<int> texts;
    } cases[] = {
        {0, QImage::Format_Mono, {63898}},
        {1, QImage::Format_Grayscale8, {63898, 63900}},
        {2, QImage::Format_Indexed8, {63898, 63900}},
        {3, QImage::Format_RGB888, {63898, 63899}},
    };
    for (const auto& c : cases) {
        const QImage reduced = ReducePrintColours(image, c.colours, palette);
        EXPECT_EQ(reduced.format(), c.format) << c.colours;
        EXPECT_EQ(PrintDibFailureTexts(c.colours), c.texts) << c.colours;
    }
    // The 256-colour image takes the drawing's palette: red is colour 1.
    const QImage indexed = ReducePrintColours(image, 2, palette);
    ASSERT_EQ(indexed.colorCount(), 256);
    const COLORREF red = palette.GetColor(1);
    EXPECT_EQ(indexed.color(1), qRgb(GetRValue(red), GetGValue(red), GetBValue(red)));
    EXPECT_EQ(indexed.pixelIndex(3, 3), 1);
}

TEST(RasterPrint, DrawsTheAreaForcedBlackAndClipped)
{
    CCadDrawing drawing;
    drawing.Attach("", new CDDKCurves());
    CElement* line = drawing.GetCurves()->AddNew();
    line->SetLine(-20, 25, 120, 25);
    line->SetCurve(line->DetachCurve(), false, ELEM_LINE);
    line->SetColor(1);
    line->SetSelected(true, 0);
    drawing.GetCurves()->RecalcExtents(false);

    CPrintLayoutData layout = Layout();
    layout.forceBlack = 1;
    layout.printFullDrawing = 0;
    const CRasterPage page = ComputeRasterPage(layout);
    QImage image = CreatePrintDib(page.width, page.height);
    DrawRasterPage(drawing, layout, page, {}, image);
    // y 25 is the page's middle row 260; the forced colour is RGB(7, 0, 0).
    EXPECT_EQ(image.pixel(520, 260), qRgb(7, 0, 0));
    EXPECT_EQ(image.pixel(25, 260), qRgb(7, 0, 0));
    // Outside the area the line is clipped away.
    EXPECT_EQ(image.pixel(10, 260), qRgb(255, 255, 255));
    EXPECT_FALSE(line->IsSelected());
}
