#pragma once

#include <QPainterPath>

#include <cstdint>
#include <string>

class CDDKCurves;

// The font a glyph is taken from: face, em size in pixels (one pixel is one
// design unit of the outline) and the style byte (1 bold, 2 italic, 3 both).
struct GlyphFont {
    std::string face;
    double pixelSize = 1000.0;
    int styleByte = 0;
};

// One character's outline turned into closed polylines (kind 6): each contour
// becomes one element, its curved pieces flattened into eight chords.
class CGlyph
{
public:
    CGlyph() = default;
    ~CGlyph() { Free(); }
    CGlyph(const CGlyph&) = delete;
    CGlyph& operator=(const CGlyph&) = delete;

    void Free();
    uint8_t IsValid() const { return valid; }
    // False, with nothing loaded, when the font has no glyph for it.
    bool Load(uint32_t code, const GlyphFont* font);
    bool LoadOutline(const GlyphFont* font);
    // Appends one polyline per contour, (x0, y0) added to every point.
    void ToCurves(CDDKCurves* list, int x0, int y0) const;

    // The outline is turned by angle degrees (counter-clockwise) and
    // multiplied by scale.
    double scale = 0.75;
    uint8_t valid = 0;
    double angle = 0.0;
    uint32_t character = 0;
    // The outline in design units, y up, already turned by the angle.
    QPainterPath outline;
    // Number of contours of the loaded outline.
    int contours = 0;
};
