/*
 * Loads one character's outline from a font and turns it into polylines. Loading flips the font's
 * path to y up, rotates it and counts its contours; ToCurves then walks the stored path, scaling,
 * offsetting and rounding each point. The angle takes effect at loading, so a later change needs a
 * new load, while scale is read at conversion.
 */
#include "drawing/annotation/GlyphOutlines.h"

#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/FontAliases.h"

#include <QRawFont>
#include <QTransform>

#include <cmath>

namespace {

struct Point {
    double x;
    double y;
};

Point Mid(Point a, Point b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Adds the chords of a cubic piece split in half three times: 8 chords.
void AddCubic(CElement& e, Point p0, Point p1, Point p2, Point p3, int level)
{
    // Both ends of each chord are added, so a point shared by two chords is handed over twice.
    if (level == 3) {
        e.AddVertex(p0.x, p0.y);
        e.AddVertex(p3.x, p3.y);
        return;
    }
    // Halves the piece at its curve point m: x values 0, 0, 8, 8 give d = 2, f = 6 and m = 4.
    const Point a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
    const Point d = Mid(a, b), f = Mid(b, c), m = Mid(d, f);
    AddCubic(e, p0, a, d, m, level + 1);
    AddCubic(e, m, f, c, p3, level + 1);
}

} // namespace

void CGlyph::Free()
{
    outline = QPainterPath();
    contours = 0;
    valid = 0;
}

bool CGlyph::Load(uint32_t code, const GlyphFont* font)
{
    character = code;
    return LoadOutline(font);
}

bool CGlyph::LoadOutline(const GlyphFont* font)
{
    Free();
    // Written as a negated comparison so that NaN is refused too.
    if (!font || !(font->pixelSize > 0.0) || !std::isfinite(font->pixelSize))
        return false;
    const QRawFont raw = QRawFont::fromFont(MakeDrawingFont(font->face, font->pixelSize, font->styleByte));
    if (!raw.isValid() || character > 0x10FFFF)
        return false;
    const char32_t code = char32_t(character);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
    // Glyph 0 is the font's missing-glyph shape, accepted only for character 0.
    if (glyphs.size() != 1 || (glyphs[0] == 0 && character != 0))
        return false;
    // The font's y runs down; outlines are kept y up and turned by the angle.
    QTransform turn;
    turn.rotate(angle);
    // Qt applies the left factor first, so the flip precedes the turn.
    outline = (QTransform::fromScale(1, -1) * turn).map(raw.pathForGlyph(glyphs[0]));
    for (int i = 0; i < outline.elementCount(); ++i)
        contours += outline.elementAt(i).isMoveTo();
    valid = 1;
    return true;
}

void CGlyph::ToCurves(CDDKCurves* list, int x0, int y0) const
{
    if (!valid || !list)
        return;
    // Corner points land on whole output units: the design value's floor,
    // scaled and offset, truncated toward zero.
    auto convert = [this, x0, y0](double x, double y) {
        // With scale 0.75 and x0 = 5, x = 10.6 gives 10 * 0.75 + 5 = 12.5, stored as 12.
        return Point{double(int(std::floor(x) * scale + x0)), double(int(std::floor(y) * scale + y0))};
    };
    CElement* e = nullptr;
    Point start{0, 0}, current{0, 0};
    auto close = [&]() {
        if (e)
            e->AddVertex(start.x, start.y);
    };
    const int n = outline.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element el = outline.elementAt(i);
        if (el.isMoveTo()) {
            close();
            e = list->AddNew();
            start = current = convert(el.x, el.y);
            e->MakePolyline(start.x, start.y);
        } else if (el.isLineTo() && e) {
            current = convert(el.x, el.y);
            e->AddVertex(current.x, current.y);
        } else if (el.isCurveTo() && e && i + 2 < n) {
            const QPainterPath::Element c2 = outline.elementAt(i + 1), end = outline.elementAt(i + 2);
            const Point b1 = convert(el.x, el.y), b2 = convert(c2.x, c2.y), c = convert(end.x, end.y);
            AddCubic(*e, current, b1, b2, c, 0);
            current = c;
            // Qt stores a cubic as three elements; the two just read are skipped.
            i += 2;
        }
    }
    // The last contour has no following move to close it.
    close();
}
