/*
 * Turns an image into GIF bytes in memory through giflib. EncodeGif builds a palette of 2 or 256
 * entries, opens an encoder whose output callback appends to the caller's string, and writes the
 * screen descriptor, the image descriptor and the rows in that order. Closing the encoder finishes
 * the stream, so an error there also fails the encode.
 */
#include "drawing/raster/RasterFileWriter.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

// giflib hands back in UserData the pointer given to EGifOpen, here the output string. Returning
// anything but length would count as a write error.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(length));
    return length;
}

// Closes the encoder on the early error returns. The close code is dropped, since the earlier
// error is the one reported.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int code = 0;
        EGifCloseFile(gif, &code);
    }
};

bool GifFailed(std::string* error, int code)
{
    if (error)
        *error = std::string("Cannot write the GIF file: ") + GifErrorString(code);
    return false;
}

} // namespace

bool EncodeGif(const QImage& source, std::string& bytes, std::string* error)
{
    // Black and white keeps one bit a pixel; grey and 256 colours are full
    // 8-bit palettes, grey as a ramp indexed by the grey level itself.
    const bool mono = source.format() == QImage::Format_Mono;
    const bool grey = source.format() == QImage::Format_Grayscale8;
    QImage image = grey ? source : source.convertToFormat(QImage::Format_Indexed8, source.colorTable());
    const int bits = mono ? 1 : 8;
    // A giflib colour map needs a power of two entries. With a palette of 200 colours, entries 200
    // to 255 are black.
    std::vector<GifColorType> entries(size_t(1) << bits, GifColorType{0, 0, 0});
    const QList<QRgb> colours = image.colorTable();
    for (size_t i = 0; i < entries.size(); ++i) {
        const QRgb colour = grey                         ? qRgb(int(i), int(i), int(i))
                            : i < size_t(colours.size()) ? colours[qsizetype(i)]
                                                         : 0;
        entries[i] =
            GifColorType{GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }

    bytes.clear();
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, AppendBytes, &code));
    if (!gif)
        return GifFailed(error, code);
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(int(entries.size()), entries.data()), GifFreeMapObject);
    if (!map)
        return GifFailed(error, E_GIF_ERR_NOT_ENOUGH_MEM);
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), image.width(), image.height(), bits, 0, map.get()) == GIF_ERROR ||
        EGifPutImageDesc(gif.get(), 0, 0, image.width(), image.height(), false, nullptr) == GIF_ERROR)
        return GifFailed(error, gif->Error);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = const_cast<GifPixelType*>(image.constScanLine(y));
        if (EGifPutLine(gif.get(), line, image.width()) == GIF_ERROR)
            return GifFailed(error, gif->Error);
    }
    // Released first so that GifCloser does not close the handle a second time; this close has a
    // result to check.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &code) == GIF_ERROR)
        return GifFailed(error, code);
    return true;
}
