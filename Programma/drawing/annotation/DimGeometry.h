#pragma once

#include "core/PointListPoint.h"

#include <vector>

// Plane geometry of the dimension layouts: points, rotated text boxes,
// crossings of segments and arcs with them. Two points are the same when
// |dx| + |dy| <= 1e-7.

using DimPoint = CPointListPoint;

inline constexpr double kQuarterTurn = 1.570796326794897;
inline constexpr double kHalfTurn = 3.141592653589793;
inline constexpr double kFullTurn = 6.283185307179586;

bool SamePoint(const DimPoint& a, const DimPoint& b, double tolerance = 1e-7);
double Distance(const DimPoint& a, const DimPoint& b);
double Direction(const DimPoint& from, const DimPoint& to);
DimPoint Polar(const DimPoint& origin, double length, double angle);
DimPoint Midpoint(const DimPoint& a, const DimPoint& b);

// angle moved by whole widths of [low, high] into it; 0 outside -100 to 100.
double NormalizeAngleBetween(double angle, double low, double high);
// angle moved by whole turns into [low, low + 2 pi).
double WrapAngleFrom(double angle, double low);

// A closed rectangle of five vertices (the first repeated) about the centre
// with the half sizes, turned by angle about the centre.
std::vector<DimPoint> TextBoxPolygon(const DimPoint& centre, double halfWidth, double halfHeight,
                                     double angle);

// Crossings of the segment a-b with the edges of a polygon, ordered from a;
// crossings closer than 1e-9 to each other count once.
std::vector<DimPoint> CrossSegmentPolygon(const DimPoint& a, const DimPoint& b,
                                          const std::vector<DimPoint>& polygon);
// Crossings of the counter-clockwise arc (centre, radius, start, sweep) with
// the edges of a polygon.
std::vector<DimPoint> CrossArcPolygon(const DimPoint& centre, double radius, double start, double sweep,
                                      const std::vector<DimPoint>& polygon);
// Crossing of two segments; with extend, of the lines through them.
bool CrossSegments(const DimPoint& a1, const DimPoint& a2, const DimPoint& b1, const DimPoint& b2,
                   bool extend, DimPoint* out);
// Even-odd containment in a closed polygon.
bool PolygonContains(const std::vector<DimPoint>& polygon, const DimPoint& p);
// Containment in the closed sector about centre from start sweeping sweep
// (counter-clockwise, 0 < sweep <= 2 pi).
bool SectorContains(const DimPoint& centre, double radius, double start, double sweep, const DimPoint& p);
double DistanceToSegment(const DimPoint& p, const DimPoint& a, const DimPoint& b);
