/*
 * Decodes a PCX file held in a string into a QImage. DecodePcx checks the header, works out the
 * size and which of three pixel layouts applies, and for palette pictures cuts the palette off the
 * end of the data. It then calls ReadLine once for each row, with pos carrying the read position
 * from one call to the next, and copies the unpacked bytes into the image. The caller's image
 * stays null unless the last row succeeds.
 */
#include "drawing/raster/PcxDecoder.h"

#include <cstdint>
#include <vector>

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kPaletteSize = 769; // a marker byte and 256 RGB triples
// Larger pictures are refused before any memory is taken for them.
constexpr int64_t kMostPixels = int64_t(1) << 28;

bool Fail(std::string* error, const char* message)
{
    if (error)
        *error = message;
    return false;
}

int Word(const std::string& bytes, size_t at)
{
    // Low byte first. The uint8_t casts keep bytes of 0x80 and above from being sign-extended.
    return uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8);
}

// Decodes one scan line (all planes) from pos; false when the data ends first.
bool ReadLine(const std::string& bytes, size_t end, size_t& pos, std::vector<uint8_t>& line)
{
    size_t filled = 0;
    while (filled < line.size()) {
        if (pos >= end)
            return false;
        uint8_t value = uint8_t(bytes[pos++]);
        size_t count = 1;
        // Two set top bits mark a run with its length in the low six: 0xC5 0x10 gives five bytes
        // of 0x10. A length of 0 uses up both bytes and writes nothing.
        if ((value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (pos >= end)
                return false;
            value = uint8_t(bytes[pos++]);
        }
        // A run may not cross into the next line's data.
        for (; count > 0 && filled < line.size(); --count)
            line[filled++] = value;
    }
    return true;
}

} // namespace

bool DecodePcx(const std::string& bytes, QImage& image, std::string* error)
{
    image = QImage();
    if (bytes.size() < kHeaderSize || uint8_t(bytes[0]) != 0x0A)
        return Fail(error, "Not a PCX file.");
    if (bytes[2] != 1)
        return Fail(error, "Unsupported PCX encoding.");
    const int bitsPerPixel = uint8_t(bytes[3]);
    const int planes = uint8_t(bytes[65]);
    // The header holds inclusive corners, so 0 to 639 is 640 pixels wide.
    const int width = Word(bytes, 8) - Word(bytes, 4) + 1;
    const int height = Word(bytes, 10) - Word(bytes, 6) + 1;
    const int bytesPerLine = Word(bytes, 66);
    // Each side can reach 65536, so the product needs 64 bits.
    if (width < 1 || height < 1 || int64_t(width) * height > kMostPixels)
        return Fail(error, "Invalid PCX picture size.");
    const bool palette8 = bitsPerPixel == 8 && planes == 1;
    const bool rgb = bitsPerPixel == 8 && planes == 3;
    const bool mono = bitsPerPixel == 1 && planes == 1;
    if (!palette8 && !rgb && !mono)
        return Fail(error, "Unsupported PCX colour format.");
    // The row copies below read this many bytes from each plane, so a shorter line would be read
    // past its end.
    if (bytesPerLine < (mono ? (width + 7) / 8 : width))
        return Fail(error, "Invalid PCX line length.");

    size_t end = bytes.size();
    QVector<QRgb> colours;
    if (palette8) {
        if (bytes.size() < kHeaderSize + kPaletteSize || uint8_t(bytes[end - kPaletteSize]) != 0x0C)
            return Fail(error, "The PCX palette is missing.");
        // Stops ReadLine before the palette; end now indexes the marker byte, and the triples
        // start one byte later.
        end -= kPaletteSize;
        for (int i = 0; i < 256; ++i) {
            const size_t at = end + 1 + size_t(i) * 3;
            colours.push_back(qRgb(uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2])));
        }
    }
    QImage out(width, height,
               rgb        ? QImage::Format_RGB888
               : palette8 ? QImage::Format_Indexed8
                          : QImage::Format_Mono);
    if (out.isNull())
        return Fail(error, "Not enough memory for the PCX picture.");
    if (palette8)
        out.setColorTable(colours);
    if (mono)
        out.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});

    std::vector<uint8_t> line(size_t(bytesPerLine) * size_t(planes));
    size_t pos = kHeaderSize;
    for (int y = 0; y < height; ++y) {
        if (!ReadLine(bytes, end, pos, line))
            return Fail(error, "The PCX picture data ends early.");
        uint8_t* row = out.scanLine(y);
        if (rgb) {
            // A line holds the whole red plane, then green, then blue. With 100 bytes a line, the
            // green of pixel 5 is at 105.
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = line[size_t(c) * size_t(bytesPerLine) + size_t(x)];
        } else {
            std::copy_n(line.begin(), mono ? (width + 7) / 8 : width, row);
        }
    }
    image = out;
    return true;
}
