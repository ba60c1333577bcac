/*
 * Writes one small test sheet in each file type and colour mode, reads it back and compares size,
 * depth and a few telling pixels. Qt or giflib does the reading where it can; PCX and TGA go
 * through the small decoders below, which know only the variants expected from the writer. Further
 * tests check that a refused request leaves an existing file as it was, and that the resolution
 * reaches the file.
 */
#include "drawing/raster/RasterFileWriter.h"
#include "core/File.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

// A white sheet with a black diagonal and a red block, 37 x 23 pixels: odd
// sizes catch padding faults in the line lengths.
QImage Sheet()
{
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, 36, 22);
    // The block covers x 20 to 29 and y 2 to 7, clear of the diagonal, which is still left of x =
    // 13 at that height.
    painter.fillRect(20, 2, 10, 6, Qt::red);
    return image;
}

std::string ReadAll(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads back what the PCX encoder writes: 1 plane of 1 or 8 bits, or 3
// planes of 8, run-length coded, with the 256-entry palette at the end.
QImage DecodePcx(const std::string& bytes)
{
    // The checked access throws on a file that is too short, so a truncated file fails the test
    // and is not read past its end.
    auto at = [&](size_t i) { return uint8_t(bytes.at(i)); };
    auto word = [&](size_t i) { return at(i) | (at(i + 1) << 8); };
    // The header holds the first and last pixel positions, both included: 0 to 36 is 37 pixels.
    const int width = word(8) - word(4) + 1, height = word(10) - word(6) + 1;
    const int bits = at(3), planes = at(65), perLine = word(66);
    std::vector<uint8_t> data;
    size_t pos = 128;
    // Counted from the stored line length and not from the width, as lines may carry padding.
    const size_t total = size_t(perLine) * size_t(planes) * size_t(height);
    while (data.size() < total) {
        uint8_t b = at(pos++);
        int run = 1;
        // A byte with both top bits set is a count in its low six bits, followed by the value: C5
        // 00 stands for five zero bytes. A value that has those bits set itself must come as a
        // run, so FF is stored as C1 FF.
        if ((b & 0xC0) == 0xC0) {
            run = b & 0x3F;
            b = at(pos++);
        }
        data.insert(data.end(), size_t(run), b);
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = data.data() + size_t(y) * size_t(perLine) * size_t(planes);
        for (int x = 0; x < width; ++x) {
            if (bits == 1) {
                const bool white = line[x / 8] & (0x80 >> (x % 8));
                image.setPixel(x, y, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            } else if (planes == 3) {
                // The planes of one line follow each other, all its red, then its green, then its
                // blue, each perLine bytes long.
                image.setPixel(x, y, qRgb(line[x], line[perLine + x], line[2 * perLine + x]));
            } else {
                // The palette is the last 768 bytes, 256 entries of 3, so index 2 starts 762 bytes
                // before the end.
                const size_t entry = bytes.size() - 768 + size_t(line[x]) * 3;
                image.setPixel(x, y, qRgb(at(entry), at(entry + 1), at(entry + 2)));
            }
        }
    }
    // The decoded image is 32 bits deep whatever the file held, so the file's own depth travels
    // along as a text entry.
    image.setText("depth", QString::number(bits * planes));
    return image;
}

// Reads back the TGA encoder's three types; Qt reads only true colour.
QImage DecodeTga(const std::string& bytes)
{
    auto at = [&](size_t i) { return uint8_t(bytes.at(i)); };
    auto word = [&](size_t i) { return at(i) | (at(i + 1) << 8); };
    const int type = at(2), mapLength = word(5), width = word(12), height = word(14), bits = at(16);
    // The pixels follow the 18-byte header directly, or come after a colour map of 3 bytes an
    // entry if the header announces one.
    const size_t map = 18, pixels = map + size_t(at(1) ? mapLength * 3 : 0);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (type == 2) {
                const size_t p = pixels + 3 * i;
                // TGA stores blue first, so the order is turned round here.
                image.setPixel(x, y, qRgb(at(p + 2), at(p + 1), at(p)));
            } else if (type == 1) {
                const size_t e = map + 3 * size_t(at(pixels + i));
                image.setPixel(x, y, qRgb(at(e + 2), at(e + 1), at(e)));
            } else {
                const int grey = at(pixels + i);
                image.setPixel(x, y, qRgb(grey, grey, grey));
            }
        }
    image.setText("depth", QString::number(bits));
    return image;
}

// The bits per pixel of a GIF's palette; Qt always hands GIFs over as 32 bits.
int GifDepth(const QString& path)
{
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &code);
    if (!gif)
        return -1;
    // A file without a global palette gives -1, which matches no expected depth.
    const int depth = gif->SColorMap ? gif->SColorMap->BitsPerPixel : -1;
    DGifCloseFile(gif, &code);
    return depth;
}

struct Case {
    const char* extension;
    int mode;
    int depth; // bits per pixel read back
};

} // namespace

TEST(RasterFileWriter, EveryTypeInEveryDepthItAcceptsReadsBack)
{
    // TGA and JPEG hold a black and white sheet in 8 bits, so mode 0 expects 8 there and 1
    // elsewhere. GIF in mode 3 is missing because the writer refuses it, which the next test
    // checks.
    const Case cases[] = {
        {"tif", 0, 1},  {"tif", 1, 8},  {"tif", 2, 8},  {"tif", 3, 24}, {"gif", 0, 1},  {"gif", 1, 8},
        {"gif", 2, 8},  {"bmp", 0, 1},  {"bmp", 1, 8},  {"bmp", 2, 8},  {"bmp", 3, 24}, {"pcx", 0, 1},
        {"pcx", 1, 8},  {"pcx", 2, 8},  {"pcx", 3, 24}, {"png", 0, 1},  {"png", 1, 8},  {"png", 2, 8},
        {"png", 3, 24}, {"tga", 0, 8},  {"tga", 1, 8},  {"tga", 2, 8},  {"tga", 3, 24}, {"jpg", 0, 8},
        {"jpg", 1, 8},  {"jpg", 3, 24},
    };
    QTemporaryDir dir;
    const QImage sheet = Sheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " mode " + std::to_string(c.mode));
        const QString path = dir.filePath(QStringLiteral("out.%1.%2").arg(c.mode).arg(c.extension));
        std::string error;
        ASSERT_TRUE(WriteRasterFile(sheet, path.toStdString(), c.extension, c.mode, 300, &error)) << error;
        QImage back;
        int depth = 0;
        const std::string type = c.extension;
        if (type == "pcx" || type == "tga") {
            back = type == "pcx" ? DecodePcx(ReadAll(path)) : DecodeTga(ReadAll(path));
            depth = back.text("depth").toInt();
        } else if (type == "gif") {
            back = QImage(path);
            depth = GifDepth(path);
        } else {
            back = QImage(path);
            ASSERT_FALSE(back.isNull());
            // Qt widens 24-bit files to 32 bits in memory; what counts is
            // that no alpha came with them.
            depth = back.depth() == 32 && !back.hasAlphaChannel() ? 24 : back.depth();
            if (c.mode == 1) {
                EXPECT_TRUE(back.isGrayscale());
            }
        }
        EXPECT_EQ(back.size(), sheet.size());
        EXPECT_EQ(depth, c.depth);
        // The line stays black and the paper white, whatever the depth.
        EXPECT_LT(qGray(back.pixel(10, 6)), 64);
        EXPECT_GT(qGray(back.pixel(5, 20)), 192);
        // Modes 2 and 3 keep colours, so the block must come back as exactly the same red; JPEG is
        // left out because its compression shifts colours slightly.
        if (c.mode >= 2 && std::string(c.extension) != "jpg") {
            EXPECT_EQ(back.pixel(25, 4), qRgb(255, 0, 0));
        }
    }
}

TEST(RasterFileWriter, RefusalsLeaveTheOldFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("keep.gif")).toStdString();
    {
        std::ofstream(path, std::ios::binary) << "old";
    }
    std::string error;
    // A GIF palette holds at most 256 colours, so true colour is refused. The calls after it try
    // an unknown type, an unknown mode and an empty image.
    EXPECT_FALSE(WriteRasterFile(Sheet(), path, "gif", RASTER_16M_COLOURS, 300, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteRasterFile(Sheet(), path, "xyz", RASTER_GREY, 300, &error));
    EXPECT_FALSE(WriteRasterFile(Sheet(), path, "png", 7, 300, &error));
    EXPECT_FALSE(WriteRasterFile(QImage(), path, "png", RASTER_GREY, 300, &error));
    // TGA stores the width in 16 bits, so 70000 doesn't fit; the limit is 65535.
    EXPECT_FALSE(
        WriteRasterFile(QImage(70000, 1, QImage::Format_RGB32), path, "tga", RASTER_GREY, 300, &error));
    EXPECT_EQ(ReadAll(QString::fromStdString(path)), "old");
    EXPECT_FALSE(WriteRasterFile(Sheet(), dir.filePath("no/such/folder/x.png").toStdString(), "png",
                                 RASTER_GREY, 300, &error));
}

TEST(RasterFileWriter, ResolutionIsRecordedWhereTheFormatHoldsIt)
{
    QTemporaryDir dir;
    for (const char* type : {"png", "tif", "bmp"}) {
        const QString path = dir.filePath(QStringLiteral("dpi.") + type);
        ASSERT_TRUE(WriteRasterFile(Sheet(), path.toStdString(), type, RASTER_16M_COLOURS, 150));
        // Qt gives whole dots per metre, and 150 dpi is 5905.5 of them, so the value read back
        // can't be exact.
        EXPECT_NEAR(QImage(path).dotsPerMeterX() * 0.0254, 150, 0.5) << type;
    }
    const QString pcx = dir.filePath("dpi.pcx");
    ASSERT_TRUE(WriteRasterFile(Sheet(), pcx.toStdString(), "pcx", RASTER_GREY, 150));
    const std::string bytes = ReadAll(pcx);
    // Qt has no PCX reader, so the resolution is taken from the header, where it stands as dots
    // per inch, low byte first.
    EXPECT_EQ(uint8_t(bytes[12]) | (uint8_t(bytes[13]) << 8), 150);
}
