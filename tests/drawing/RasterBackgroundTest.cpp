// The raster background: resolution, lightening and painting.
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "drawing/files/CadDrawing.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Writes a picture: left half red, right half blue.
std::string Picture(const TempDir& dir, const char* name, const char* format, QImage::Format pixels, int dpm)
{
    QImage image(100, 50, pixels);
    // An indexed image takes palette indexes in setPixel and the other formats take colours, so
    // the two are filled separately.
    if (pixels == QImage::Format_Indexed8) {
        image.setColorCount(2);
        image.setColor(0, qRgb(200, 0, 0));
        image.setColor(1, qRgb(0, 0, 200));
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                image.setPixel(x, y, x < 50 ? 0 : 1);
    } else {
        image.fill(qRgb(200, 0, 0));
        for (int y = 0; y < 50; ++y)
            for (int x = 50; x < 100; ++x)
                image.setPixel(x, y, qRgb(0, 0, 200));
    }
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QImageWriter(QString::fromStdString(dir.file(name)), format).write(image);
    return dir.file(name);
}

TEST(RasterBackground, PlacementFollowsTheStoredResolution)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach("", nullptr);
    d.m_strRasterFile = Picture(dir, "a.tif", "tiff", QImage::Format_Indexed8, 10000); // 254 dpi
    ASSERT_TRUE(d.LoadRasterFromFile(true));
    // 10000 dots a metre are 10 a millimetre, so a pixel is 0.1 wide and the 100 x 50 picture
    // covers 10 x 5 units.
    EXPECT_NEAR(d.m_dRasterUnitsPerPixel, 0.1, 1e-9);
    EXPECT_NEAR(d.m_rcRaster.right, 10.0, 1e-9);
    EXPECT_NEAR(d.m_rcRaster.top, 5.0, 1e-9);
    // The curve list has to know the picture's area too, so that it counts beside the curves.
    EXPECT_DOUBLE_EQ(d.GetCurves()->extraArea.right, d.m_rcRaster.right);

    // No resolution stored: one millimetre a pixel, not Qt's 96 dpi.
    QImage plain(100, 50, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(plain);
    // Qt writes a resolution into the PNG by itself, so its chunk is cut out by hand. The name
    // found here is preceded by a 4-byte length, which is why the cut starts 4 bytes earlier. It
    // takes 21 bytes: length, name, 9 bytes of data and a 4-byte checksum.
    int phys = png.indexOf("pHYs");
    ASSERT_GT(phys, 4);
    png.remove(phys - 4, 4 + 4 + 9 + 4);
    WriteAll(dir.file("b.png"), png.toStdString());
    CCadDrawing e;
    e.Attach("", nullptr);
    e.m_strRasterFile = dir.file("b.png");
    ASSERT_TRUE(e.LoadRasterFromFile(true));
    EXPECT_DOUBLE_EQ(e.m_dRasterUnitsPerPixel, 1.0);
    EXPECT_DOUBLE_EQ(e.m_rcRaster.right, 100.0);
}

QImage Paint(CCadDrawing& d, const CViewTransform& view, int level)
{
    QImage device(200, 100, QImage::Format_RGB32);
    // Each call paints on a fresh black device, so results can be compared pixel by pixel and a
    // spot left unpainted shows as black.
    device.fill(Qt::black);
    QPainter painter(&device);
    d.DrawRaster(painter, view, level);
    return device;
}

TEST(RasterBackground, PaintsTheVisiblePartAtFarZoomsAndLightensPalettes)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach("", nullptr);
    d.m_strRasterFile = Picture(dir, "a.tif", "tiff", QImage::Format_Indexed8, 10000);
    ASSERT_TRUE(d.LoadRasterFromFile(true)); // 10 x 5 units

    // The whole picture over the device: y up, 20 pixels a unit.
    CViewTransform whole;
    whole.scaleX = 20;
    whole.scaleY = -20;
    whole.offsetX = 0;
    // The offset is the drawing point at the device's top left corner, so y = 5 falls on row 0 and
    // y = 0 on row 100. Pixel (20, 50) is then the point (1, 2.5) in the red half, and column 180
    // is x = 9 in the blue one.
    whole.offsetY = 5;
    QImage shown = Paint(d, whole, 0);
    EXPECT_EQ(QColor(shown.pixel(20, 50)).red(), 200);
    EXPECT_EQ(QColor(shown.pixel(180, 50)).blue(), 200);

    // 40,000 device pixels a unit: the seam between the halves at x = 5.
    CViewTransform far;
    far.scaleX = 40000;
    far.scaleY = -40000;
    // Puts x = 5 at column 100, the middle of the device, so columns 50 and 150 lie on either side
    // of the seam. At this scale the whole picture would be 400,000 pixels wide, so only the
    // visible part can sensibly be painted.
    far.offsetX = 5.0 - 100.0 / 40000;
    far.offsetY = 2.5;
    QImage zoomed = Paint(d, far, 0);
    EXPECT_EQ(QColor(zoomed.pixel(50, 50)).red(), 200);
    EXPECT_EQ(QColor(zoomed.pixel(150, 50)).blue(), 200);

    // Lightening changes the palette; level 0 gives the picture back.
    QImage light = Paint(d, whole, 128);
    // The red has no green in the stored palette, so the green seen here comes from lightening
    // alone.
    EXPECT_GT(QColor(light.pixel(20, 50)).green(), 100);
    // Painted after the lightened pass, so this fails if lightening overwrites the original
    // palette for good.
    EXPECT_EQ(Paint(d, whole, 0).pixel(20, 50), shown.pixel(20, 50));

    // A true-colour picture is not lightened.
    CCadDrawing t;
    t.Attach("", nullptr);
    t.m_strRasterFile = Picture(dir, "t.tif", "tiff", QImage::Format_RGB32, 10000);
    ASSERT_TRUE(t.LoadRasterFromFile(true));
    EXPECT_EQ(Paint(t, whole, 128).pixel(20, 50), Paint(t, whole, 0).pixel(20, 50));
}

} // namespace
