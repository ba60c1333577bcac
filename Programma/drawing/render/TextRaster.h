#pragma once
// How a text's glyphs reach the device. The font engine rasterises a glyph
// whole, at the size the painter's transform gives it, whenever the transform
// keeps the glyph's area small: a text squeezed one way and stretched or
// sheared far the other way (a width factor of 1e5, a slant near 90 degrees)
// makes it rasterise a glyph tens of thousands of pixels long, which it
// cannot, and the painter then reads a glyph that was never made.

#include <QPointF>

class QPainter;
class QString;
class QTransform;

// A text whose glyphs would reach past this many device pixels in any
// direction is too large to be drawn.
inline constexpr double kMaxTextPixels = 10000.0;

enum class TextRoute {
    Glyphs,   // drawn as the painter draws texts
    Outlines, // the glyphs' outlines filled as a path, where the font
              // engine would rasterise them whole but too long
    None,     // too large: not drawn
};

// The route for a font of `pixels` pixels under `device` (the painter's
// transform to the device).
TextRoute ChooseTextRoute(const QTransform& device, double pixels);

// Writes `text` with its baseline start at `at`, in the painter's font and
// pen, by the route the painter's transform allows.
void DrawTextRun(QPainter& painter, QPointF at, const QString& text);
