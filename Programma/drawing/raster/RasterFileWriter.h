#pragma once

#include <QImage>

#include <string>

// Colour modes of raster output, as a print layout stores them.
enum RasterColourMode : int {
    RASTER_BLACK_WHITE = 0, // 1 bit per pixel
    RASTER_GREY = 1,        // 8 bits, grey ramp
    RASTER_256_COLOURS = 2, // 8 bits, palette
    RASTER_16M_COLOURS = 3, // 24 bits
};

// The image reduced to the colour mode's depth: Mono, Grayscale8, Indexed8
// or RGB888.
QImage ConvertToColourMode(const QImage& image, int colourMode);

// Writes the image as a file of the type named by the extension (tif, gif,
// bmp, pcx, png, tga, jpg) in the colour mode, recording the resolution where
// the format has room for it. The file is replaced only once written whole.
// False with a message in *error when the type, the mode or the write fails.
bool WriteRasterFile(const QImage& image, const std::string& path, const std::string& extension,
                     int colourMode, int dpi, std::string* error = nullptr);

// Encoders of the formats Qt cannot write; the image is already in the
// colour mode's format.
bool EncodeGif(const QImage& image, std::string& bytes, std::string* error);
bool EncodePcx(const QImage& image, int dpi, std::string& bytes, std::string* error);
bool EncodeTga(const QImage& image, std::string& bytes, std::string* error);
