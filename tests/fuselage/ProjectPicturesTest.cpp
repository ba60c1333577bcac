/*
 * Writes small GIF pictures for a project's side and top views and checks how ComposeFullViewImage
 * joins them into one full view. The reference points and the project length give each picture its
 * scale, and the finer one is used for both. The result is checked through the project's pixel
 * fields and by reading the written file back.
 */
#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "drawing/raster/RasterFileWriter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The assertion is fatal to this helper alone: if encoding fails nothing is written, and the
// calling test carries on.
void WriteGif(const std::string& path, QImage image)
{
    std::string bytes;
    ASSERT_TRUE(EncodeGif(image, bytes, nullptr));
    WriteAll(path, bytes);
}

// White with one dark line along the middle row, height / 2. That is row 100 or 75 for the sizes
// used below, the same rows as the reference points.
QImage Picture(int width, int height, bool mono)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < width; ++x)
        image.setPixel(x, height / 2, mono ? qRgb(0, 0, 0) : qRgb(90, 120, 200));
    return mono ? image.convertToFormat(QImage::Format_Mono) : image;
}

} // namespace

TEST(ProjectPictures, TheFullViewStacksBothPicturesAtTheFinerScale)
{
    for (const bool mono : {false, true}) {
        ProjectsFolder folder;
        CProgetto project("");
        project.LunghezzaMM = 1000.0;
        // Side: 1.25 mm a pixel; top: 2.5 mm a pixel, made twice as large.
        WriteGif(project.GetProjectSideViewPath(1), Picture(1000, 200, mono));
        WriteGif(project.GetProjectTopViewPath(1), Picture(500, 150, mono));
        // The points are 800 pixels apart here and 400 in the top view, so 1000 mm gives 1.25 and
        // 2.5 mm a pixel.
        project.Punto1ImmagineSidePixel = {100, 100};
        project.Punto2ImmagineSidePixel = {900, 100};
        project.Punto1ImmagineTopPixel = {50, 75};
        project.Punto2ImmagineTopPixel = {450, 75};
        ASSERT_EQ(project.ComposeFullViewImage(1), 1);

        // 1000 wide, the side 200 rows, a gap of width / 20, the top 300 rows.
        EXPECT_EQ(project.ImmagineFullSizePixel.cx, 1000);
        EXPECT_EQ(project.ImmagineFullSizePixel.cy, 200 + 50 + 300);
        EXPECT_EQ(project.x1ImmagineFullPixel, 100);
        EXPECT_EQ(project.x2ImmagineFullPixel, 900);
        EXPECT_EQ(project.yImmagineFullSidePixel, 100);
        // The top view's row 75 doubles to 150 and is moved down by the 200 side rows and the gap
        // of 50, which gives row 400.
        EXPECT_EQ(project.yImmagineFullTopPixel, 150 + 50 + 200);

        QImage full;
        ASSERT_EQ(CProgetto::LoadPicture(full, project.GetProjectFullViewPath(1)), 1);
        EXPECT_EQ(full.size(), QSize(1000, 550));
        // The palette depth from the file's screen descriptor.
        const std::string gif = ReadAll(project.GetProjectFullViewPath(1));
        ASSERT_GT(gif.size(), 13u);
        const int packed = uint8_t(gif[10]);
        ASSERT_TRUE(packed & 0x80) << "a global palette";
        // The low three bits hold the palette size as a power of two: 0 gives 2 colours and 7
        // gives 256.
        EXPECT_EQ(2 << (packed & 7), mono ? 2 : 256) << mono;
        // The reference lines of both pictures land on their rows.
        EXPECT_LT(qGray(full.pixel(500, 100)), 200) << mono;
        EXPECT_LT(qGray(full.pixel(500, 400)), 200) << mono;
        EXPECT_EQ(qGray(full.pixel(500, 225)), 255) << "the gap stays white";

        project.ComputeFullViewPlacement();
        EXPECT_DOUBLE_EQ(project.GetFullImageMmPerPixel(), 1.25);
        // Heights in millimetres are measured up from the bottom edge, so row 100 of 550 lies at
        // 1.25 * 450 = 562.5.
        EXPECT_DOUBLE_EQ(project.yImmagineFullSideMM, 1.25 * (550 - 100));
    }
}

TEST(ProjectPictures, NoPictureGivesNoFullView)
{
    ProjectsFolder folder;
    CProgetto project("");
    // Having no pictures counts as success, but the size stays 0 and there is no full view to
    // load.
    EXPECT_EQ(project.ComposeFullViewImage(1), 1);
    EXPECT_EQ(project.ImmagineFullSizePixel.cx, 0);
    QImage full;
    EXPECT_EQ(CProgetto::LoadPicture(full, project.GetProjectFullViewPath(1)), 0);
}
