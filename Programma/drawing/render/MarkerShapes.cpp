/*
 * Draws grips and markers directly in device pixels, and arcs as chords through the canvas. The
 * arrow shapes build a direction and its perpendicular from the angle and hand three corners to
 * DrawTriangle. DrawArcChords also reads and updates the canvas position, so successive arcs can
 * join.
 */
#include "drawing/render/MarkerShapes.h"

#include "core/ProgramContext.h"
#include "drawing/render/CurvePoints.h"
#include "drawing/render/DrawCanvas.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

void DrawTriangle(CDrawCanvas& canvas, QPointF a, QPointF b, QPointF c)
{
    if (canvas.dc)
        canvas.dc->drawPolygon(QPolygonF({a, b, c}));
}

} // namespace

void DrawMarkerSquare(CDrawCanvas& canvas, int x, int y, int halfWidth, int halfHeight)
{
    if (canvas.dc)
        // A stroked QRect covers one pixel more than its size, as a GDI
        // rectangle from corner to corner does.
        canvas.dc->drawRect(QRect(x - halfWidth, y - halfHeight, 2 * halfWidth - 1, 2 * halfHeight - 1));
}

void DrawGripSquare(CDrawCanvas& canvas, int x, int y)
{
    const int g = ProgramContext().GripHalfSize;
    DrawMarkerSquare(canvas, x, y, g, g);
}

void DrawDoubleArrowMarker(CDrawCanvas& canvas, int x, int y, double angle)
{
    const double g = ProgramContext().GripHalfSize;
    // Device y grows downwards, hence the minus: an angle of pi/2 gives (0, -1), which points up
    // the screen.
    const double ux = std::cos(angle), uy = -std::sin(angle);
    const double nx = -uy, ny = ux;
    for (double side : {1.0, -1.0}) {
        const double dx = ux * side, dy = uy * side;
        // With g = 5 the tips lie 13 pixels from the point and the bases 3, leaving a 6-pixel gap
        // between the triangles.
        const QPointF tip(x + dx * (2 * g + 3), y + dy * (2 * g + 3));
        const QPointF base(x + dx * 3, y + dy * 3);
        DrawTriangle(canvas, tip, base + QPointF(nx * g, ny * g), base - QPointF(nx * g, ny * g));
    }
}

void DrawArrowMarker(CDrawCanvas& canvas, int x, int y, double angle, int size)
{
    const double b = size;
    const double ux = std::cos(angle), uy = -std::sin(angle);
    const double nx = -uy, ny = ux;
    const QPointF tip(x + ux * 2 * b, y + uy * 2 * b);
    // The point is midway between tip and base: size 4 gives a triangle 16 pixels long and 8 wide.
    const QPointF base(x - ux * 2 * b, y - uy * 2 * b);
    DrawTriangle(canvas, tip, base + QPointF(nx * b, ny * b), base - QPointF(nx * b, ny * b));
}

void DrawArcChords(CDrawCanvas& canvas, double cx, double cy, double radius, double start, double sweep,
                   int direction, bool moveFirst)
{
    QPolygonF& chord = ScratchPolygon();
    // Leading with the current position joins the arc to whatever was drawn before it.
    if (!moveFirst)
        chord << canvas.position;
    AppendArcChordPoints(canvas, cx, cy, radius, start, sweep, direction, false, chord);
    canvas.Polyline(chord);
    // Leaves the position at the arc's end for a following call without moveFirst.
    canvas.position = chord.back();
}
