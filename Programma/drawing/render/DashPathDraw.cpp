#include "core/ViewTransform.h"
#include "drawing/render/CurvePoints.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/TextRaster.h"
#include "drawing/styles/ColorTable.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The chord angle of the last radius in pixels: a dashed arc or circle
// draws its dashes at one radius.
struct ChordStep {
    double pixels = -1.0;
    double step = 0.0;
};

// Draws an arc as chords straying at most half a pixel from it, at most
// 1000; false when it is too small to be more than one pixel.
bool DrawArc(CDrawCanvas& canvas, double cx, double cy, double radius, double start, double sweep,
             QPainterPath* border, ChordStep& last)
{
    const double pixels = canvas.LengthToPixels(radius);
    const auto at = [&](double a) {
        const CosSin t = CosSinOf(a);
        return canvas.ToDevice(cx + radius * t.c, cy + radius * t.s);
    };
    if ((canvas.penWidth < 2 && std::abs(sweep) < 1e-7) || pixels < 2.0) {
        canvas.SetPixel(at(start), canvas.penColor);
        return false;
    }
    if (pixels != last.pixels) {
        const double n = std::max(pixels, 1.0);
        last.step = std::min(2.0 * std::acos(1.0 - 0.5 / n), 0.785);
        last.pixels = pixels;
    }
    double step = last.step;
    if (std::abs(sweep) / 1000.0 >= step)
        step = std::abs(sweep) / 1000.0;
    step = std::copysign(step, sweep);
    // Most dashes are one chord: its two ends drawn as they are.
    if (!border && !(std::abs(start + step - start) < std::abs(sweep))) {
        const QPointF ends[2] = {at(start), at(start + sweep)};
        canvas.Polyline(ends, 2);
        canvas.position = ends[1];
        return true;
    }
    QPolygonF& chord = ScratchPolygon();
    chord << at(start);
    for (double a = start + step; std::abs(a - start) < std::abs(sweep); a += step)
        chord << at(a);
    chord << at(start + sweep);
    canvas.Polyline(chord);
    canvas.position = chord.back();
    if (border) {
        if (border->elementCount() == 0 || border->currentPosition() != chord.front())
            border->moveTo(chord.front());
        for (qsizetype i = 1; i < chord.size(); ++i)
            border->lineTo(chord[i]);
    }
    return true;
}

} // namespace

void CDashPath::Draw(CDrawCanvas& canvas, const CElement& element) const
{
    const int savedPenStyle = canvas.penStyle < 0 ? PS_SOLID : canvas.penStyle;
    const CColorTable* palette = canvas.Palette();
    bool allDrawn = true;
    COLORREF borderColor = canvas.penColor;
    // The border pieces since the last fill: a fill paints their enclosed
    // area odd-even, which works on printers and PDF as well as on screen.
    // Its fill rule is set where it is filled: setting it on an empty path
    // would allocate for every dashed element, most of which have no border.
    QPainterPath border;
    ChordStep chordStep;
    // Pieces set pens and draw lines, fills and characters: only a
    // character moves the painter's transform.
    canvas.HoldPixelState();

    for (const CDashPiece& piece : pieces) {
        if (piece.type != CDashPiece::LineTo && piece.type != CDashPiece::Fill) {
            COLORREF color = canvas.penColor;
            if (canvas.forcedColor != -1)
                color = COLORREF(canvas.forcedColor);
            else if (piece.color == -99)
                color = canvas.penColor;
            else if (piece.color < 0)
                color = canvas.overrideColor;
            else
                color = palette->GetColor(piece.color);
            int style = savedPenStyle;
            if (piece.type == CDashPiece::BorderLine || piece.type == CDashPiece::BorderArc) {
                // A border differs from a like-coloured line by one red step.
                const int red = GetRValue(color);
                color = (color & ~0xFFu) | COLORREF(red == 0 ? 1 : red - 1);
                style = PS_SOLID;
            }
            if (piece.type != CDashPiece::Pen)
                canvas.SetPen(style, canvas.penWidth, color);
        }
        if (piece.type == CDashPiece::Fill && !allDrawn)
            continue;
        const double x1 = piece.value1 + originX, y1 = piece.value2 + originY;
        const double x2 = piece.value3 + originX, y2 = piece.value4 + originY;
        bool ok = true;
        switch (piece.type) {
        case CDashPiece::Line:
        case CDashPiece::BorderLine: {
            borderColor = canvas.penColor;
            const QPointF a = canvas.ToDevice(x1, y1), b = canvas.ToDevice(x2, y2);
            if (canvas.penWidth < 2 && std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()) < 2) {
                canvas.SetPixel(a, canvas.penColor);
                ok = piece.type == CDashPiece::Line;
            } else {
                canvas.MoveTo(a);
                canvas.LineTo(b);
                if (piece.type == CDashPiece::BorderLine) {
                    if (border.elementCount() == 0 || border.currentPosition() != a)
                        border.moveTo(a);
                    border.lineTo(b);
                }
            }
            break;
        }
        case CDashPiece::LineTo:
            canvas.LineTo(canvas.ToDevice(x2, y2));
            break;
        case CDashPiece::Arc:
        case CDashPiece::Circle:
        case CDashPiece::BorderArc: {
            const bool circle = piece.type == CDashPiece::Circle;
            if (piece.type == CDashPiece::BorderArc)
                borderColor = canvas.penColor;
            const bool drawn = DrawArc(canvas, x1, y1, piece.value5, circle ? 0.0 : piece.value3,
                                       circle ? 6.283185307179586 : piece.value4,
                                       piece.type == CDashPiece::BorderArc ? &border : nullptr, chordStep);
            ok = piece.type != CDashPiece::BorderArc || drawn;
            break;
        }
        case CDashPiece::Fill: {
            const double w = canvas.LengthToPixels(piece.value3);
            const double h = canvas.LengthToPixels(piece.value4);
            if (canvas.drawFills && canvas.dc && w >= 4 && h > 3 && !border.isEmpty()) {
                const COLORREF fill = piece.color < 0 ? borderColor : palette->GetColor(piece.color);
                border.setFillRule(Qt::OddEvenFill);
                canvas.dc->fillPath(border, ToQColor(fill));
            }
            border.clear();
            break;
        }
        case CDashPiece::Pen: {
            const COLORREF color = piece.color < 0 ? canvas.overrideColor : palette->GetColor(piece.color);
            const int width = piece.value5 < 0
                                  ? canvas.ResolveLineWeight(element)
                                  : (canvas.view ? canvas.view->LengthToDeviceX(piece.value5 * 0.01)
                                                 : int(piece.value5 * 0.01));
            canvas.SetPen(canvas.penStyle, width, color);
            break;
        }
        default:
            if (canvas.dc && piece.type >= CDashPiece::FirstChar) {
                // The caller selected the font; the text style shapes the glyph.
                if (canvas.textStyle) {
                    canvas.SetTextTransform(x1, y1, piece.value5);
                } else {
                    const QPointF p = canvas.ToDevice(x1, y1);
                    canvas.dc->translate(p);
                    canvas.dc->rotate(-piece.value5 * 57.29577951308232);
                }
                canvas.ReleasePixelState();
                DrawTextRun(*canvas.dc, QPointF(0, 0), QString(QChar(piece.type)));
                canvas.ApplyWorldTransform();
                canvas.HoldPixelState();
            }
            break;
        }
        if (!ok)
            allDrawn = false;
    }
    canvas.ReleasePixelState();
}
