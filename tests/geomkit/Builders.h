#pragma once

// Builders of curves, loops and regions for the kernel's tests, benchmarks
// and fuzz seeds, and the design program's tolerances for a scope.

#include "kernel/GeomKernel.h"

#include <initializer_list>
#include <numbers>
#include <random>
#include <vector>

namespace geomkit {

constexpr double kPi = std::numbers::pi;

// The design program's start-up tolerances: ε = 1e-6, δ = 0.01.
struct AppTolerances : GkToleranceScope {
    AppTolerances() : GkToleranceScope(1e-6, 10000) {}
};

// A vertex of a bulged outline: the bulge is that of the segment it starts.
struct BulgedVertex {
    GkPoint p;
    double bulge;
};

GkCurve* Line(GkPoint a, GkPoint b);
GkCurve* Bulge(GkPoint a, GkPoint b, double bulge);

// One edge (direction +1) per curve, in order; the loop takes the curves.
GkLoop* LoopOf(std::initializer_list<GkCurve*> curves);
// The polygon through the points, closed back to the first.
GkLoop* Polygon(const std::vector<GkPoint>& points);
// Straight edges from point to point: closed only when the last point is the first.
GkLoop* Chain(const std::vector<GkPoint>& points);
// The closed outline of lines (bulge 0) and arcs through the vertices, each
// bulge that of the segment the vertex starts.
GkLoop* BulgedLoop(const std::vector<GkVertex>& vertices);
// The points joined round by arcs of bulges alternating -0.05, +0.05: a
// dense ring of arcs from a ring of points.
GkLoop* ArcLoop(const std::vector<GkPoint>& points);
// The axis-aligned rectangle, counter-clockwise from its lower left corner.
GkLoop* Rect(double x0, double y0, double x1, double y1);
// The rectangle's corners, counter-clockwise from the lower left, or clockwise.
std::vector<GkPoint> RectPoints(double x0, double y0, double x1, double y1, bool ccw = true);
// A counter-clockwise circle as two half-circle arcs.
GkLoop* Circle(GkPoint c, double r);

// A region of the loops, the first its outer boundary; the region takes them.
GkRegion* RegionOf(std::initializer_list<GkLoop*> loops);
GkRegion* RegionOf(const std::vector<GkLoop*>& loops);

// The items of kernel lists and records, in order.
std::vector<GkRegion*> Regions(const GkList* list);
std::vector<GkLoop*> Loops(const GkRegion* region);
std::vector<GkLoop*> LoopItems(const GkList* list);
std::vector<GkEdge*> Edges(const GkLoop* loop);

// Sum of the signed areas of a region's loops.
double RegionArea(const GkRegion* region);

// A simple polygon of n vertices about c at increasing angles (each within
// its own n-th of the turn) and random radii between r_min and r_max;
// counter-clockwise. With n >= 12 its sides stay farther than 0.89·r_min from c.
std::vector<GkPoint> StarPoints(std::mt19937& random, GkPoint c, int n, double r_min, double r_max);
// A wavy closed outline of n vertices about c, radius about 80 mm, with a
// little noise: two of them about nearby centres cross a few dozen times.
// Bulges alternate ±bulge.
std::vector<GkVertex> WavyOutline(std::mt19937& random, GkPoint c, int n, double bulge);
// A symmetric four-digit profile of the given thickness (fraction of the
// chord), n points per side, trailing edge at (chord, 0), counter-clockwise.
std::vector<GkPoint> AirfoilPoints(double chord, double thickness, int n);
// The dense shapes the program's tolerances are tried on, counter-clockwise:
// the ring r = 100·(1 + 0.05·sin 7a) of n points, and a 12 % airfoil of 300 mm
// chord with 200 cosine-spaced stations a side (about 0.02 mm apart at the nose).
std::vector<GkPoint> WavyRing(int n);
std::vector<GkPoint> DenseAirfoil();

} // namespace geomkit
