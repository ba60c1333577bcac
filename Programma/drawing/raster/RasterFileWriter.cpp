/*
 * Saves an image as a raster file of a chosen type and colour depth. WriteRasterFile converts the
 * image to the colour mode, stamps the resolution on it, and picks an encoder by extension: Qt's
 * writers for tif, bmp, png and jpg, the project's own for gif, pcx and tga. The encoders fill a
 * string in memory, and the path is touched only after encoding has succeeded.
 */
#include "drawing/raster/RasterFileWriter.h"

#include "core/AtomicFile.h"
#include "core/FileException.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// JPEG has no one-bit form: black and white is written as grey.
QImage JpegReady(const QImage& image)
{
    return image.format() == QImage::Format_Mono ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

bool EncodeWithQt(const QImage& image, const char* format, std::string& bytes, std::string* error)
{
    // Encoding into a buffer gives the Qt formats the same result as the other encoders, a byte
    // string that WriteRasterFile saves.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return Fail(error, "Cannot encode the image: " + writer.errorString().toStdString());
    bytes.assign(buffer.data().constData(), size_t(buffer.data().size()));
    return true;
}

} // namespace

QImage ConvertToColourMode(const QImage& image, int colourMode)
{
    // Threshold conversions keep a drawing's thin lines crisp; dithering
    // would break them into dots.
    const Qt::ImageConversionFlags flags = Qt::ThresholdDither | Qt::AvoidDither;
    switch (colourMode) {
    case RASTER_BLACK_WHITE:
        return image.convertToFormat(QImage::Format_Mono, flags | Qt::MonoOnly);
    case RASTER_GREY:
        return image.convertToFormat(QImage::Format_Grayscale8, flags);
    case RASTER_256_COLOURS:
        return image.convertToFormat(QImage::Format_Indexed8, flags);
    case RASTER_16M_COLOURS:
        return image.convertToFormat(QImage::Format_RGB888, flags);
    default:
        // A null image tells WriteRasterFile that the mode is unknown.
        return {};
    }
}

bool WriteRasterFile(const QImage& image, const std::string& path, const std::string& extension,
                     int colourMode, int dpi, std::string* error)
{
    if (image.isNull())
        return Fail(error, "There is no image to write.");
    QImage converted = ConvertToColourMode(image, colourMode);
    if (converted.isNull())
        return Fail(error, "Unknown colour mode " + std::to_string(colourMode) + ".");
    if (dpi > 0) {
        // Rounds to the nearest whole number: 96 dpi is 3779.53 dots a metre, stored as 3780. It
        // must come before encoding, as Qt's writers take the resolution from the image; EncodePcx
        // gets dpi as an argument instead.
        const int dotsPerMetre = int(dpi / 0.0254 + 0.5);
        converted.setDotsPerMeterX(dotsPerMetre);
        converted.setDotsPerMeterY(dotsPerMetre);
    }
    // The names are compared whole and without a dot, so "TIF" is accepted but ".tif" and "tiff"
    // are not.
    const std::string type = Lower(extension);
    std::string bytes;
    bool encoded = false;
    if (type == "tif")
        encoded = EncodeWithQt(converted, "tiff", bytes, error);
    else if (type == "bmp" || type == "png")
        encoded = EncodeWithQt(converted, type.c_str(), bytes, error);
    else if (type == "jpg") {
        if (colourMode == RASTER_256_COLOURS)
            return Fail(error, "JPEG files cannot hold 256 colours.");
        encoded = EncodeWithQt(JpegReady(converted), "jpeg", bytes, error);
    } else if (type == "gif") {
        if (colourMode == RASTER_16M_COLOURS)
            return Fail(error, "GIF files cannot hold 16M colours.");
        encoded = EncodeGif(converted, bytes, error);
    } else if (type == "pcx") {
        encoded = EncodePcx(converted, dpi, bytes, error);
    } else if (type == "tga") {
        encoded = EncodeTga(converted, bytes, error);
    } else
        return Fail(error, "Unknown raster file type \"" + extension + "\".");
    // The encoder has already put its message in *error.
    if (!encoded)
        return false;
    CFileException fileError;
    if (!SaveFileAtomic(path, bytes, &fileError))
        return Fail(error, fileError.what());
    return true;
}
