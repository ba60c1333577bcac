/*
 * Finds the box around a dash path by giving the extreme points of its pieces, shifted by the
 * path's origin, to a builder that widens a minimum and maximum. Fills, pens and empty pieces add
 * no point, and neither line width nor glyph size is counted.
 */
#include "drawing/render/DashPath.h"

#include <cmath>
#include <numbers>

namespace {

// Accumulates points into a box; nothing added leaves the null rectangle.
struct BoundsBuilder {
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    void Add(double x, double y)
    {
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }

    // The arc's ends and the quadrant points its sweep passes.
    void AddArc(double cx, double cy, double r, double start, double sweep)
    {
        // A negative sweep is turned round so the walk goes upwards: start 1 and sweep -0.5 become
        // 0.5 to 1.
        const double from = sweep < 0 ? start + sweep : start;
        const double span = std::fabs(sweep);
        Add(cx + r * std::cos(from), cy + r * std::sin(from));
        Add(cx + r * std::cos(from + span), cy + r * std::sin(from + span));
        const double quarter = std::numbers::pi / 2;
        // The first quarter turn at or after the start. An arc from 0.5 spanning 2 adds the point
        // at 1.57 and stops before 3.14, which lies past its end at 2.5.
        const double first = std::ceil(from / quarter) * quarter;
        for (int k = 0; k < 4 && first + k * quarter <= from + span; ++k)
            Add(cx + r * std::cos(first + k * quarter), cy + r * std::sin(first + k * quarter));
    }
};

} // namespace

CDoubleRect CDashPath::GetBounds() const
{
    BoundsBuilder box;
    for (const CDashPiece& piece : pieces) {
        const double x1 = piece.value1 + originX, y1 = piece.value2 + originY;
        const double x2 = piece.value3 + originX, y2 = piece.value4 + originY;
        switch (piece.type) {
        case CDashPiece::Line:
        case CDashPiece::BorderLine:
            box.Add(x1, y1);
            box.Add(x2, y2);
            break;
        case CDashPiece::LineTo:
            box.Add(x2, y2);
            break;
        case CDashPiece::Arc:
        case CDashPiece::BorderArc:
            box.AddArc(x1, y1, piece.value5, piece.value3, piece.value4);
            break;
        case CDashPiece::Circle:
            box.Add(x1 - piece.value5, y1 - piece.value5);
            box.Add(x1 + piece.value5, y1 + piece.value5);
            break;
        case CDashPiece::Fill:
        case CDashPiece::Pen:
        case CDashPiece::None:
            break;
        default: // a character at its place
            box.Add(x1, y1);
            break;
        }
    }
    if (!box.any)
        return {};
    // The larger y goes second and the smaller last, since y runs up in drawing coordinates.
    return CDoubleRect(box.minX, box.maxY, box.maxX, box.minY);
}
