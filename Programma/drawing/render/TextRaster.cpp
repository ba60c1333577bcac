// Choosing how a text is put on the device (see TextRaster.h).
#include "drawing/render/TextRaster.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The paint engine rasterises a glyph whole while its area stays within
// this size squared, and fills larger ones from their outlines itself.
constexpr double kWholeGlyphPixels = 64.0;

// The largest factor by which the transform's linear part stretches a
// length (its larger singular value).
double LargestStretch(const QTransform& t)
{
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    const double half = (a * a + b * b + c * c + d * d) / 2;
    const double det = a * d - b * c;
    return std::sqrt(half + std::sqrt(std::max(0.0, half * half - det * det)));
}

} // namespace

TextRoute ChooseTextRoute(const QTransform& device, double pixels)
{
    const double extent = std::abs(pixels) * LargestStretch(device);
    if (!(extent <= kMaxTextPixels))
        return TextRoute::None;
    // Rasterised whole yet longer than any glyph the engine rasterises at an
    // even scale: filled here from the outlines instead.
    const bool whole =
        pixels * pixels * std::abs(device.determinant()) <= kWholeGlyphPixels * kWholeGlyphPixels;
    return whole && extent > kWholeGlyphPixels ? TextRoute::Outlines : TextRoute::Glyphs;
}

void DrawTextRun(QPainter& painter, QPointF at, const QString& text)
{
    const QFont& font = painter.font();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    switch (ChooseTextRoute(painter.combinedTransform(), pixels)) {
    case TextRoute::Glyphs:
        painter.drawText(at, text);
        break;
    case TextRoute::Outlines: {
        QPainterPath outline;
        outline.addText(at, font, text);
        const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing, painter.testRenderHint(QPainter::TextAntialiasing));
        painter.fillPath(outline, painter.pen().brush());
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        break;
    }
    case TextRoute::None:
        break;
    }
}
