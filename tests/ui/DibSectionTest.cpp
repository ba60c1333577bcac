/*
 * Checks the images that stand for device-independent bitmaps: their format and colour table for
 * each bit depth, the fixed 256-colour and 16-colour tables, and colours given by the caller.
 * CDibBitmap is tested on top of that, taking its depth from a paint device and replacing its
 * image on each call.
 */
#include "ui/paint/DibSection.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(DibSectionTest, ProgramPaletteEntries)
{
    const QVector<QRgb>& p = GetPalette256();
    ASSERT_EQ(p.size(), 256);
    // The samples include the first and last entries and neighbours such as 225 and 226, where
    // dark yellow is followed by light grey, so a table shifted by one entry fails.
    struct Case {
        int index;
        QRgb color;
    } cases[] = {{0, qRgb(0, 0, 0)},         {9, qRgb(166, 202, 240)},   {10, qRgb(255, 240, 212)},
                 {15, qRgb(255, 170, 37)},   {16, qRgb(255, 170, 0)},    {21, qRgb(80, 50, 0)},
                 {34, qRgb(255, 212, 212)},  {40, qRgb(254, 0, 0)},      {45, qRgb(80, 0, 0)},
                 {225, qRgb(80, 80, 0)},     {226, qRgb(242, 242, 242)}, {245, qRgb(14, 14, 14)},
                 {246, qRgb(255, 251, 240)}, {247, qRgb(160, 160, 164)}, {255, qRgb(255, 255, 255)}};
    for (const Case& c : cases)
        EXPECT_EQ(p[c.index], c.color) << c.index;
}

TEST(DibSectionTest, FormatsAndColourTablesByDepth)
{
    // QImage has no format of 4 bits a pixel, so that depth is held with 8-bit indexes and a table
    // of just 16 colours. From 16 bits up the pixels hold their colour and the table is empty.
    struct Case {
        int bits;
        QImage::Format format;
        int colors;
    } cases[] = {{1, QImage::Format_Mono, 2},       {4, QImage::Format_Indexed8, 16},
                 {8, QImage::Format_Indexed8, 256}, {16, QImage::Format_RGB555, 0},
                 {24, QImage::Format_RGB888, 0},    {32, QImage::Format_RGB32, 0}};
    for (const Case& c : cases) {
        const QImage image = CreateDibSectionOfDepth(7, 3, c.bits);
        EXPECT_EQ(image.format(), c.format) << c.bits;
        EXPECT_EQ(image.colorCount(), c.colors) << c.bits;
        EXPECT_EQ(image.size(), QSize(7, 3));
    }
    EXPECT_EQ(CreateDibSectionOfDepth(4, 4, 1).colorTable(),
              (QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(CreateDibSectionOfDepth(4, 4, 4).colorTable(), GetVgaColors16());
    EXPECT_EQ(GetVgaColors16()[7], qRgb(192, 192, 192));
    EXPECT_EQ(CreateDibSectionOfDepth(4, 4, 8).colorTable(), GetPalette256());
    // A zero or negative side gives a null image, which callers can test for.
    EXPECT_TRUE(CreateDibSectionOfDepth(0, 4, 8).isNull());
    EXPECT_TRUE(CreateDibSectionOfDepth(4, -1, 8).isNull());
}

TEST(DibSectionTest, CallerColoursForOneAndEightBits)
{
    // The first colour has alpha 0, as a colour without a set alpha byte would; the table must
    // hold it opaque.
    const QRgb two[2] = {qRgba(10, 20, 30, 0), qRgb(40, 50, 60)};
    EXPECT_EQ(CreateDibSectionWithColors(2, 2, 1, two).colorTable(),
              (QVector<QRgb>{qRgb(10, 20, 30), qRgb(40, 50, 60)}));
    // A full 256 entries, as a depth of 8 bits takes that many from the pointer, which carries no
    // length.
    QRgb grey[256];
    for (int i = 0; i < 256; ++i)
        grey[i] = qRgb(i, i, i);
    EXPECT_EQ(CreateDibSectionWithColors(2, 2, 8, grey).colorTable()[200], qRgb(200, 200, 200));
    // 4 bits keep the VGA colours whatever the caller gives.
    EXPECT_EQ(CreateDibSectionWithColors(2, 2, 4, grey).colorTable(), GetVgaColors16());
}

TEST(DibSectionTest, DibBitmapMatchesTheDevicesDepthAndReplacesItsPicture)
{
    QImage device(10, 10, QImage::Format_RGB32);
    CDibBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateForDC(&device, 30, 20));
    EXPECT_EQ(bitmap.GetImage().format(), QImage::Format_RGB32);
    // The same bitmap object is used again for a device of another depth, so format and size must
    // both come from the latest call.
    QImage device16(10, 10, QImage::Format_RGB555);
    ASSERT_TRUE(bitmap.CreateForDC(&device16, 5, 6));
    EXPECT_EQ(bitmap.GetImage().format(), QImage::Format_RGB555);
    EXPECT_EQ(bitmap.GetImage().size(), QSize(5, 6));
    // A failed call also drops the earlier 5 x 6 picture instead of keeping it.
    EXPECT_FALSE(bitmap.CreateForDC(&device, 0, 6));
    EXPECT_TRUE(bitmap.GetImage().isNull());
}

} // namespace
