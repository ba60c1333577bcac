#pragma once

#include <cstdint>
#include <string>

// The arithmetic of the print layout sheet's pages, apart from the widgets.

// A paper format less the border the printer cannot reach: 40 mm off the
// longer side and 15 mm off the shorter one.
void PrintAreaForPaper(double paperWidth, double paperHeight, double& areaWidth, double& areaHeight);

// "%i dpi" for a positive print quality, the names of the four drafts
// qualities -1 to -4, and empty otherwise.
std::string PrintQualityText(int quality);

// The scale that fits the printing area on one printed page: the larger of
// the two ratios of area to page.
double ScaleToFullPage(double areaWidth, double areaHeight, double scale, double pageWidth,
                       double pageHeight);

struct RasterImageEstimate {
    int width = 0;
    int height = 0;
    double bytes = 0.0;
};
// The raster image of an area in millimetres at dpi, with its margins on
// every side, in the colour mode's bytes per pixel.
RasterImageEstimate EstimateRasterImage(double areaWidth, double areaHeight, double marginX, double marginY,
                                        int dpi, int colourMode);
// "%i x %i pixels\n%.0lf bytes" (Kbytes from 9999, Mbytes from 9999999).
std::string RasterSizeText(const RasterImageEstimate& estimate);
// The typed resolution: 72 unless it is 73 or more.
int16_t RasterDpiFromText(const std::string& text);
// The path with its extension replaced; an empty path stays empty.
std::string ReplaceFileExtension(const std::string& path, const std::string& extension);
