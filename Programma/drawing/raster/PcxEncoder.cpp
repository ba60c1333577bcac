/*
 * Writes an image as a PCX file in memory: a 128-byte header, run-length coded rows and, for 8-bit
 * single-plane pictures, a palette at the end. EncodePcx lays out each row plane by plane in a
 * line buffer, and PutRunLengthLine packs that buffer, so no run crosses from one row to the next.
 */
#include "drawing/raster/RasterBytes.h"
#include "drawing/raster/RasterFileWriter.h"

#include <vector>

namespace {

// Run-length code of one scan line (all its planes): runs of up to 63, and
// single bytes that look like a run count go out as runs of one.
void PutRunLengthLine(std::string& out, const std::vector<uint8_t>& line)
{
    size_t i = 0;
    while (i < line.size()) {
        size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i])
            ++run;
        // Five bytes of 0x10 become 0xC5 0x10, and a lone 0xF0 becomes 0xC1 0xF0, while a lone
        // 0x20 goes out as it is. A stretch of 100 equal bytes splits into runs of 63 and 37.
        if (run > 1 || line[i] >= 0xC0)
            PutByte(out, 0xC0 | int(run));
        PutByte(out, line[i]);
        i += run;
    }
}

// One bit a pixel with 1 for white, as PCX readers take it whatever the palette.
void PackWhiteBits(const QImage& image, int y, uint8_t* plane)
{
    // Bits are only ever set, so the plane must arrive zeroed. Pixel 10 is bit 0x20 of byte 1.
    for (int x = 0; x < image.width(); ++x)
        if (GreyAt(image, x, y) >= 128)
            plane[x / 8] |= uint8_t(0x80 >> (x % 8));
}

} // namespace

bool EncodePcx(const QImage& image, int dpi, std::string& bytes, std::string* error)
{
    if (!FitsInWords(image, error, "PCX"))
        return false;
    const QImage::Format format = image.format();
    const bool mono = format == QImage::Format_Mono;
    const bool rgb = format == QImage::Format_RGB888;
    const int bitsPerPixel = mono ? 1 : 8;
    const int planes = rgb ? 3 : 1;
    int bytesPerLine = mono ? (image.width() + 7) / 8 : image.width();
    bytesPerLine += bytesPerLine & 1; // PCX lines are of even length

    bytes.clear();
    PutByte(bytes, 0x0A);
    PutByte(bytes, 5);
    PutByte(bytes, 1);
    PutByte(bytes, bitsPerPixel);
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    // The last column and row, not the size: 640 pixels give 639, to which DecodePcx adds 1 again.
    PutWord(bytes, image.width() - 1);
    PutWord(bytes, image.height() - 1);
    PutWord(bytes, dpi > 0 ? dpi : 72);
    PutWord(bytes, dpi > 0 ? dpi : 72);
    // Entry 0 stays black and entry 1 becomes white, matching the bits from PackWhiteBits.
    std::string egaPalette(48, '\0');
    if (mono)
        std::fill(egaPalette.begin() + 3, egaPalette.begin() + 6, char(0xFF));
    bytes += egaPalette;
    PutByte(bytes, 0);
    PutByte(bytes, planes);
    PutWord(bytes, bytesPerLine);
    PutWord(bytes, format == QImage::Format_Grayscale8 ? 2 : 1);
    // Fills the header up to 128 bytes, where the picture data starts.
    bytes.append(58, '\0');

    std::vector<uint8_t> line(size_t(bytesPerLine) * size_t(planes));
    for (int y = 0; y < image.height(); ++y) {
        // Clears the bits of the previous row and the padding byte of odd widths.
        std::fill(line.begin(), line.end(), 0);
        const uint8_t* row = image.constScanLine(y);
        if (mono)
            PackWhiteBits(image, y, line.data());
        else if (rgb)
            for (int x = 0; x < image.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    line[size_t(c * bytesPerLine + x)] = row[3 * x + c];
        else
            std::copy(row, row + image.width(), line.begin());
        PutRunLengthLine(bytes, line);
    }

    if (bitsPerPixel == 8 && planes == 1) {
        // The marker and 256 triples make the 769 bytes DecodePcx looks for at the end, so short
        // colour tables are filled up with black.
        PutByte(bytes, 0x0C);
        const QList<QRgb> colours = image.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb colour = format == QImage::Format_Grayscale8 ? qRgb(i, i, i)
                                : i < colours.size()                ? colours[i]
                                                                    : qRgb(0, 0, 0);
            PutByte(bytes, qRed(colour));
            PutByte(bytes, qGreen(colour));
            PutByte(bytes, qBlue(colour));
        }
    }
    return true;
}
