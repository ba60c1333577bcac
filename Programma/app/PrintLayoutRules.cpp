/*
 * Holds the arithmetic and text rules of the print layout as free functions without shared state.
 * Lengths are in millimetres, and callers pass in all they need.
 */
#include "app/PrintLayoutRules.h"

#include "core/StringTable.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void PrintAreaForPaper(double paperWidth, double paperHeight, double& areaWidth, double& areaHeight)
{
    // The 40 comes off the longer side: 297 x 210 gives 257 x 195, and 210 x 297 gives 195 x 257.
    // Square paper takes the second branch.
    if (paperWidth > paperHeight) {
        areaWidth = paperWidth - 40.0;
        areaHeight = paperHeight - 15.0;
    } else {
        areaWidth = paperWidth - 15.0;
        areaHeight = paperHeight - 40.0;
    }
}

std::string PrintQualityText(int quality)
{
    // Positive values are a resolution; -1 to -4 have named texts, and 0 or anything lower gives
    // an empty string.
    if (quality > 0)
        return std::to_string(quality) + " dpi";
    switch (quality) {
    case -1:
        return LoadString(63874);
    case -2:
        return LoadString(63873);
    case -3:
        return LoadString(63872);
    case -4:
        return LoadString(63871);
    default:
        return {};
    }
}

double ScaleToFullPage(double areaWidth, double areaHeight, double scale, double pageWidth, double pageHeight)
{
    // The larger ratio wins so that both sides fit. An area of 400 x 200 at scale 1 on a 200 x 200
    // page gives max(2, 1) = 2. Page sizes must not be zero.
    return std::max(areaWidth * scale / pageWidth, areaHeight * scale / pageHeight);
}

RasterImageEstimate EstimateRasterImage(double areaWidth, double areaHeight, double marginX, double marginY,
                                        int dpi, int colourMode)
{
    const double k = dpi * 0.03937007874015748;
    const auto pixels = [k](double mm) { return int(mm * k + 0.5); };
    RasterImageEstimate estimate;
    // Each margin is rounded by itself and then doubled. At 300 dpi, 210 mm is 2480 pixels and a
    // 10 mm margin is 118, so the width is 2716.
    estimate.width = pixels(areaWidth) + 2 * pixels(marginX);
    estimate.height = pixels(areaHeight) + 2 * pixels(marginY);
    // Multiplied as doubles because the product of two large pixel counts could overflow an int.
    const double area = double(estimate.width) * double(estimate.height);
    // Mode 0 takes one bit per pixel, mode 3 three bytes, and other modes one byte.
    estimate.bytes = colourMode == 0 ? area / 8.0 : colourMode == 3 ? area * 3.0 : area;
    return estimate;
}

std::string RasterSizeText(const RasterImageEstimate& estimate)
{
    char text[128];
    // The limits are decimal but the divisors binary: 1271088 bytes shows as 1241 Kbytes.
    if (estimate.bytes < 9999.0)
        std::snprintf(text, sizeof text, "%i x %i pixels\n%.0f bytes", estimate.width, estimate.height,
                      estimate.bytes);
    else if (estimate.bytes < 9999999.0)
        std::snprintf(text, sizeof text, "%i x %i pixels\n%.0f Kbytes", estimate.width, estimate.height,
                      estimate.bytes / 1024.0);
    else
        std::snprintf(text, sizeof text, "%i x %i pixels\n%.0f Mbytes", estimate.width, estimate.height,
                      estimate.bytes / 1048576.0);
    return text;
}

int16_t RasterDpiFromText(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Text without a leading number reads as 0 and gives 72, as does anything below 73. The upper
    // limit keeps the value within int16_t.
    return value >= 73 ? int16_t(std::min(value, 32767L)) : int16_t(72);
}

std::string ReplaceFileExtension(const std::string& path, const std::string& extension)
{
    if (path.empty())
        return path;
    const QFileInfo info(QString::fromStdString(path));
    const QString folder = info.path();
    // Only the last suffix is replaced: plan.v2.bmp with png becomes plan.v2.png. The extension is
    // passed without its dot.
    const QString name = info.completeBaseName() + QLatin1Char('.') + QString::fromStdString(extension);
    // QFileInfo reports "." as the folder of a bare name, so the folder is added only when the
    // path had one.
    const bool hasFolder = QString::fromStdString(path).contains(QLatin1Char('/'));
    return (hasFolder ? folder + QLatin1Char('/') + name : name).toStdString();
}
