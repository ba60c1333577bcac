/*
 * Writes an image as an uncompressed TGA file in memory: an 18-byte header, a colour map for
 * Indexed8 images, then the pixels from the top row down. The image format picks the type, and the
 * type in turn decides the header fields, whether a map is written and how each pixel goes out.
 */
#include "drawing/raster/RasterBytes.h"
#include "drawing/raster/RasterFileWriter.h"

namespace {

enum : int { TGA_COLOUR_MAPPED = 1, TGA_TRUE_COLOUR = 2, TGA_GREY = 3 };

} // namespace

bool EncodeTga(const QImage& image, std::string& bytes, std::string* error)
{
    if (!FitsInWords(image, error, "TGA"))
        return false;
    const QImage::Format format = image.format();
    // TGA has no one-bit form: black and white goes out as grey 0 and 255.
    const int type = format == QImage::Format_Indexed8 ? TGA_COLOUR_MAPPED
                     : format == QImage::Format_RGB888 ? TGA_TRUE_COLOUR
                                                       : TGA_GREY;
    const QList<QRgb> colours = image.colorTable();
    bytes.clear();
    PutByte(bytes, 0);
    PutByte(bytes, type == TGA_COLOUR_MAPPED ? 1 : 0);
    PutByte(bytes, type);
    PutWord(bytes, 0);
    // This count must equal the number of entries written after the header, since the pixels are
    // expected right behind them.
    PutWord(bytes, type == TGA_COLOUR_MAPPED ? int(colours.size()) : 0);
    PutByte(bytes, type == TGA_COLOUR_MAPPED ? 24 : 0);
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    PutWord(bytes, image.width());
    PutWord(bytes, image.height());
    PutByte(bytes, type == TGA_TRUE_COLOUR ? 24 : 8);
    PutByte(bytes, 0x20); // first row at the top

    if (type == TGA_COLOUR_MAPPED)
        for (QRgb colour : colours) {
            // TGA stores colours as blue, green, red, the reverse of the RGB888 byte order; the
            // true-colour pixels below are swapped likewise.
            PutByte(bytes, qBlue(colour));
            PutByte(bytes, qGreen(colour));
            PutByte(bytes, qRed(colour));
        }
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.constScanLine(y);
        // Stops at the width, because TGA rows carry no padding while QImage scan lines may.
        for (int x = 0; x < image.width(); ++x) {
            if (type == TGA_TRUE_COLOUR) {
                PutByte(bytes, row[3 * x + 2]);
                PutByte(bytes, row[3 * x + 1]);
                PutByte(bytes, row[3 * x]);
            } else if (type == TGA_COLOUR_MAPPED)
                PutByte(bytes, row[x]);
            else
                PutByte(bytes, GreyAt(image, x, y));
        }
    }
    return true;
}
