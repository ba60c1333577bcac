/*
 * Turns a dimension's value into eight text pieces and works out the space they take in drawing
 * units. MeasureText has FormatPieces fill the pieces, measures each with one Qt font of fixed
 * size, then scales the results by the style's text height and overall scale. Both rely on one
 * index order: main, upper tolerance, lower tolerance and suffix at 0 to 3, and the same again at
 * 4 to 7.
 */
#include "drawing/annotation/TextLayout.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/FontAliases.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>

namespace {

// Face names longer than the platform's font machinery took are cut there.
constexpr size_t kMaxFaceLength = 31;

} // namespace

void CDimStyle::FormatPieces(const std::string& overrideText, double value, bool linear,
                             std::string pieces[8]) const
{
    if (linear) {
        FormatText(overrideText, value, &pieces[0], &pieces[1], &pieces[2], &pieces[3]);
        FormatAlternateText(overrideText, value, &pieces[4], &pieces[5], &pieces[6], &pieces[7]);
    } else {
        FormatAngularText(overrideText, value, &pieces[0], &pieces[1], &pieces[2], &pieces[3]);
        // An angle has no alternate texts; clearing removes whatever a reused array still holds.
        for (int i = 4; i < 8; ++i)
            pieces[i].clear();
    }
}

void CDimStyle::MeasureText(const std::string& overrideText, double value, bool linear, double widths[9],
                            double heights[9]) const
{
    std::string pieces[8];
    FormatPieces(overrideText, value, linear, pieces);
    // The 0.01 undoes the font size of 100: textHeight 5 and overallScale 2 give k = 0.1, so an
    // advance of 60 becomes 6 units at width factor 1.
    const double k = double(overallScale) * double(textHeight) * 0.01;
    // Measured at a fixed height of 100 and scaled, so the size does not
    // depend on the zoom; only the weight follows the style byte.
    const int bold = (textStyle.styleByte == 1 || textStyle.styleByte == 3) ? 1 : 0;
    const QFont font = MakeDrawingFont(textStyle.face.substr(0, kMaxFaceLength), 100.0, bold);
    const QFontMetricsF metrics(font);
    for (int i = 0; i < 8; ++i) {
        widths[i] = heights[i] = 0.0;
        if (pieces[i].empty())
            continue;
        const QString text = QString::fromStdString(RemoveUnderlineSwitches(pieces[i]));
        const double cx = metrics.horizontalAdvance(text);
        const double cy = metrics.height();
        const bool tolerancePiece = i == 1 || i == 2 || i == 5 || i == 6;
        const double scale = tolerancePiece ? double(toleranceTextScale) : 1.0;
        widths[i] = double(textStyle.widthFactor) * scale * cx * k;
        heights[i] = scale * cy * k;
    }
    const double* w = widths;
    const double* h = heights;
    // Upper and lower tolerance share one column, so the wider one counts for width while their
    // heights add up. Placement 1 makes two rows: the wider row gives the total width and the row
    // heights are summed.
    if (alternateTextPlacement == 1) {
        widths[8] = std::max(w[0] + w[3] + std::max(w[1], w[2]), w[4] + w[7] + std::max(w[5], w[6]));
        heights[8] = std::max(h[0], h[1] + h[2]) + std::max(h[4], h[5] + h[6]);
    } else {
        widths[8] = w[0] + std::max(w[1], w[2]) + w[3] + w[4] + std::max(w[5], w[6]) + w[7];
        heights[8] = std::max(h[0], h[1] + h[2]);
    }
}
