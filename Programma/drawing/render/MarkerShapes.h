#pragma once

class CDrawCanvas;

// Device-pixel glyphs of grips and markers, drawn with the canvas's current
// pen and brush; angles in radians, counter-clockwise with device y down.
void DrawGripSquare(CDrawCanvas& canvas, int x, int y);
void DrawMarkerSquare(CDrawCanvas& canvas, int x, int y, int halfWidth, int halfHeight);
// Two triangles pointing away from the point along the angle.
void DrawDoubleArrowMarker(CDrawCanvas& canvas, int x, int y, double angle);
// One triangle with its tip 2·size ahead of the point.
void DrawArrowMarker(CDrawCanvas& canvas, int x, int y, double angle, int size);

// An arc as chords straying at most half a pixel, at most 1000 of them:
// the first point a MoveTo when moveFirst, else a LineTo from the current
// position. direction +1 counter-clockwise, -1 clockwise.
void DrawArcChords(CDrawCanvas& canvas, double cx, double cy, double radius, double start, double sweep,
                   int direction, bool moveFirst);
