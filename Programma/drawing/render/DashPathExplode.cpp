/*
 * Turns a dash path into separate line, arc and circle elements appended to a curve list. The
 * pieces are walked in order while a current colour, weight and end point are carried along, so
 * pen pieces affect what follows them and a line-to knows where to start.
 */
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"

#include <cmath>
#include <numbers>

// Returns the number of elements left in the target. Fills and characters yield none.
int CDashPath::Explode(CDDKCurves& target, int defaultColor, int16_t layer, int defaultWeight) const
{
    const double tolerance = ProgramContext().GeometricTolerance;
    int color = defaultColor, weight = defaultWeight, added = 0;
    double lastX = originX, lastY = originY;
    const auto add = [&]() {
        CElement* e = target.AddNew();
        e->SetLayer(layer);
        e->SetColor(int16_t(color));
        e->SetLineWeight(int16_t(weight));
        ++added;
        return e;
    };
    // Each axis is tested by itself, so a line is dropped only if both its differences lie within
    // the tolerance.
    const auto moved = [tolerance](double x1, double y1, double x2, double y2) {
        return std::abs(x2 - x1) > tolerance || std::abs(y2 - y1) > tolerance;
    };
    for (const CDashPiece& piece : pieces) {
        const double x1 = piece.value1 + originX, y1 = piece.value2 + originY;
        const double x2 = piece.value3 + originX, y2 = piece.value4 + originY;
        switch (piece.type) {
        case CDashPiece::Line:
        case CDashPiece::BorderLine:
            if (moved(x1, y1, x2, y2)) {
                CElement* e = add();
                e->SetLine(x1, y1, x2, y2);
                e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            }
            // The end point moves on even when the line was too short to add, so a following
            // line-to starts at the right place.
            lastX = x2;
            lastY = y2;
            break;
        case CDashPiece::LineTo:
            if (moved(lastX, lastY, x2, y2)) {
                CElement* e = add();
                e->SetLine(lastX, lastY, x2, y2);
                e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            }
            lastX = x2;
            lastY = y2;
            break;
        case CDashPiece::Arc:
        case CDashPiece::BorderArc: {
            const double r = piece.value5, start = piece.value3, sweep = piece.value4;
            if (r > 1e-7 && std::abs(sweep) > 1e-7) {
                CElement* e = add();
                const int16_t keepLayer = e->GetLayer();
                if (!e->SetArcCenter(x1, y1, r, start, sweep, sweep < 0 ? -1 : 1)) {
                    // The element was appended before its geometry was known to be valid, so a
                    // failure takes it out again and the count with it.
                    target.RemoveLast();
                    --added;
                } else {
                    // Layer, colour and weight are set again so that they hold whatever setting
                    // the arc did to the element.
                    e->SetLayer(keepLayer);
                    e->SetColor(int16_t(color));
                    e->SetLineWeight(int16_t(weight));
                }
            }
            // A following line-to goes on from where the arc ends, as it
            // does when the path is drawn.
            lastX = x1 + r * std::cos(start + sweep);
            lastY = y1 + r * std::sin(start + sweep);
            break;
        }
        case CDashPiece::Circle:
            if (piece.value5 > 1e-7) {
                CElement* e = add();
                e->SetCircle(x1, y1, piece.value5);
            }
            // A circle starts and ends at angle zero, its rightmost point, so a following line-to
            // goes on from there.
            lastX = x1 + piece.value5;
            lastY = y1;
            break;
        case CDashPiece::Pen:
            color = piece.color < 0 ? defaultColor : piece.color;
            // A negative width means the default weight; others are cut to a whole number, 25.7 to
            // 25.
            weight = piece.value5 < 0 ? defaultWeight : int(piece.value5);
            break;
        default:
            break;
        }
    }
    return added;
}
