// A dash path as DXF entities: its lines, arcs, circles and characters,
// each at the path's origin plus its offset.

#include "core/TextEncoding.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/DxfSink.h"
#include "drawing/render/DashPath.h"
#include "drawing/styles/TextStyle.h"

#include <cmath>

namespace {

// Pieces hold their angles in radians, while the sink is given degrees.
constexpr double kDegrees = 57.29577951308232;
constexpr double kTwoPi = 6.283185307179586;

} // namespace

// Walks the pieces in order and counts those for which the sink returned a non-zero id. It takes
// the sink to stand at the given colour on entry and sets it back to that colour at the end.
int CDashPath::WriteDxf(CDxfSink& sink, int colour, const CTextStyle* textStyle) const
{
    int written = 0;
    int pen = colour;
    int current = colour;
    const auto useColour = [&](int c) {
        if (c != current) {
            sink.SetColor(c);
            current = c;
        }
    };
    double lastX = originX, lastY = originY;
    for (const CDashPiece& piece : pieces) {
        const double x1 = piece.value1 + originX, y1 = piece.value2 + originY;
        const double x2 = piece.value3 + originX, y2 = piece.value4 + originY;
        if (piece.type == CDashPiece::Pen) {
            // A pen piece writes nothing; its colour serves later pieces marked -99. An index
            // outside 0 to 255 falls back to the caller's colour.
            pen = piece.color >= 0 && piece.color <= 255 ? piece.color : colour;
            continue;
        }
        if (piece.type == CDashPiece::Fill || piece.type == CDashPiece::None)
            continue;
        // A line-to continues the piece before it, so it keeps whatever colour is current.
        if (piece.type != CDashPiece::LineTo)
            useColour(piece.color >= 0 && piece.color <= 255 ? piece.color
                      : piece.color == -99                   ? pen
                                                             : colour);
        uint32_t id = 0;
        switch (piece.type) {
        case CDashPiece::Line:
        case CDashPiece::BorderLine:
            id = sink.AddLine(x1, y1, x2, y2);
            lastX = x2, lastY = y2;
            break;
        case CDashPiece::LineTo:
            id = sink.AddLine(lastX, lastY, x2, y2);
            lastX = x2, lastY = y2;
            break;
        case CDashPiece::Circle:
            id = sink.AddCircle(x1, y1, piece.value5);
            break;
        case CDashPiece::Arc:
        case CDashPiece::BorderArc: {
            const double start = piece.value3, sweep = piece.value4, radius = piece.value5;
            // A full turn would bring both arc angles to the same direction, so it goes out as a
            // circle.
            if (std::fabs(sweep) >= kTwoPi)
                id = sink.AddCircle(x1, y1, radius);
            else if (sweep >= 0.0)
                id = sink.AddArc(x1, y1, radius, start * kDegrees, (start + sweep) * kDegrees);
            else
                id = sink.AddArc(x1, y1, radius, (start + sweep) * kDegrees, start * kDegrees);
            // The end in the sweep's own direction, not the swapped one, is where a following
            // line-to starts.
            lastX = x1 + radius * std::cos(start + sweep);
            lastY = y1 + radius * std::sin(start + sweep);
            break;
        }
        default: {
            // A character of text laid along a path.
            CDxfSink::Text text;
            text.text = DecodeLegacyText(std::string(1, char(piece.type)));
            text.x = text.alignX = x1;
            text.y = text.alignY = y1;
            text.height = 1.0;
            // Each glyph is shaped by the style as it is drawn.
            if (textStyle)
                DxfTextShape(*textStyle, text);
            // Set after the style's shaping, so the angle of the piece is the one that stands.
            text.rotation = piece.value5 * kDegrees;
            id = sink.AddText(text);
            break;
        }
        }
        if (id)
            ++written;
    }
    useColour(colour);
    return written;
}
