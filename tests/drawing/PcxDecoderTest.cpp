/*
 * Sends one small picture through the PCX encoder and decoder in three colour modes, then damages
 * an encoded file in several ways and expects each result to be refused. The picture is reduced to
 * the colour mode before encoding, so colours lost in that step don't count as decoding errors.
 */
#include "drawing/raster/PcxDecoder.h"
#include "drawing/raster/RasterFileWriter.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A picture with colour runs (long ones cross the 63-byte run limit) and
// noise, of an odd width so that lines are padded.
QImage Sample()
{
    QImage image(131, 47, QImage::Format_RGB888);
    image.fill(QColor(250, 240, 10));
    QPainter painter(&image);
    painter.fillRect(0, 10, 131, 12, QColor(20, 90, 200));
    painter.fillRect(40, 0, 3, 47, Qt::black);
    painter.end();
    // PCX marks a run count by its top two bits, so the blue byte 0xC3 can't stand as a plain
    // value and has to be written as a run of one.
    for (int x = 0; x < image.width(); x += 3)
        image.setPixel(x, 30, qRgb((x * 37) & 255, (x * 11) & 255, 0xC3));
    return image;
}

} // namespace

TEST(PcxDecoder, ReadsWhatTheEncoderWritesInEveryColourMode)
{
    for (int mode : {RASTER_16M_COLOURS, RASTER_256_COLOURS, RASTER_BLACK_WHITE}) {
        const QImage expected = ConvertToColourMode(Sample(), mode);
        std::string bytes, error;
        ASSERT_TRUE(EncodePcx(expected, 96, bytes, &error)) << error;
        QImage decoded;
        ASSERT_TRUE(DecodePcx(bytes, decoded, &error)) << mode << ": " << error;
        ASSERT_EQ(decoded.size(), expected.size());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << mode << " at " << x << "," << y;
    }
}

TEST(PcxDecoder, RefusesDamagedFilesWithAMessage)
{
    std::string bytes;
    ASSERT_TRUE(EncodePcx(ConvertToColourMode(Sample(), RASTER_256_COLOURS), 96, bytes, nullptr));
    struct Case {
        const char* what;
        std::string data;
    };
    std::string badPalette = bytes;
    // The palette takes the last 768 bytes, with a marker byte just before it; this clears the
    // marker.
    badPalette[bytes.size() - 769] = 0;
    std::string huge = bytes;
    // Bytes 8 to 11 hold the right and bottom edges, so both become 65535.
    huge[8] = char(0xFF), huge[9] = char(0xFF), huge[10] = char(0xFF), huge[11] = char(0xFF);
    std::string fourBits = bytes;
    fourBits[3] = 4;
    std::string shortLines = bytes;
    // Bytes 66 and 67 give the line length, low byte first: 2 bytes can't hold 131 pixels.
    shortLines[66] = 2, shortLines[67] = 0;
    for (const Case& c : {Case{"empty", ""}, Case{"header only", bytes.substr(0, 128)},
                          Case{"cut in the data", bytes.substr(0, 300) + bytes.substr(bytes.size() - 769)},
                          Case{"no palette", bytes.substr(0, bytes.size() - 769)},
                          Case{"bad palette", badPalette}, Case{"huge", huge}, Case{"4 bits", fourBits},
                          Case{"short lines", shortLines}, Case{"not pcx", std::string(200, 'x')}}) {
        QImage image;
        std::string error;
        EXPECT_FALSE(DecodePcx(c.data, image, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(image.isNull()) << c.what;
    }
}
