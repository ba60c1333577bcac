#pragma once

class CDashPath;
struct GkCurve;

// Adds a copy of the curve to a dash path: turned by (cos, sin) about
// (cx, cy), scaled about the origin and moved by (dx, dy). A line becomes a
// line piece, a circle or arc an arc piece, a polyline a line or arc piece
// for its first segment and line-to or arc pieces for the rest; border
// flags arcs and first lines as the border of a following fill.
void AddCurveToPath(const GkCurve* curve, CDashPath& path, double dx, double dy, double scale, double cos,
                    double sin, double cx, double cy, int border, int color);
