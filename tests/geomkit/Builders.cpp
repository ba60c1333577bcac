/*
 * Builds kernel curves, loops and regions from plain coordinates, and generates the point rings
 * that tests feed into them. Line and Bulge make single curves. The loop builders wrap those
 * curves in edges of direction +1, append them to a kernel list in order and hand the list to a
 * new loop; RegionOf does the same with loops. The unpacking functions go the other way, turning
 * kernel lists into vectors of the same pointers. The generators at the end return only points or
 * vertices, which still have to go through a loop builder.
 */
#include "geomkit/Builders.h"

#include <cmath>

namespace geomkit {

GkCurve* Line(GkPoint a, GkPoint b)
{
    return gk_line_new(&a, &b);
}

// The bulge is the tangent of a quarter of the arc's sweep, positive when it turns
// counter-clockwise from a to b.
GkCurve* Bulge(GkPoint a, GkPoint b, double bulge)
{
    return gk_arc_new_bulge(&a, &b, bulge);
}

GkLoop* LoopOf(std::initializer_list<GkCurve*> curves)
{
    GkList* edges = gk_list_new();
    for (GkCurve* curve : curves)
        gk_list_append(edges, gk_edge_new(nullptr, curve, 1));
    return gk_loop_new(nullptr, edges);
}

// The index wraps, so with four points the last edge runs from point 3 to point 0. Do not repeat
// the first point at the end: that would add a closing edge of zero length.
GkLoop* Polygon(const std::vector<GkPoint>& points)
{
    GkList* edges = gk_list_new();
    for (size_t i = 0; i < points.size(); ++i)
        gk_list_append(edges, gk_edge_new(nullptr, Line(points[i], points[(i + 1) % points.size()]), 1));
    return gk_loop_new(nullptr, edges);
}

GkLoop* Chain(const std::vector<GkPoint>& points)
{
    GkList* edges = gk_list_new();
    // Written as i + 1 < size because size() - 1 would wrap round for an empty vector. N points
    // give N - 1 edges.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        gk_list_append(edges, gk_edge_new(nullptr, Line(points[i], points[i + 1]), 1));
    return gk_loop_new(nullptr, edges);
}

GkLoop* BulgedLoop(const std::vector<GkVertex>& vertices)
{
    GkList* edges = gk_list_new();
    for (size_t k = 0; k < vertices.size(); ++k) {
        const GkVertex& next = vertices[(k + 1) % vertices.size()];
        const GkPoint a{vertices[k].x, vertices[k].y};
        const GkPoint b{next.x, next.y};
        // A bulge of exactly 0 means a straight segment, which has no finite radius and so is
        // built as a line. The last vertex's bulge shapes the closing segment.
        GkCurve* c = vertices[k].bulge == 0 ? Line(a, b) : Bulge(a, b, vertices[k].bulge);
        gk_list_append(edges, gk_edge_new(nullptr, c, 1));
    }
    return gk_loop_new(nullptr, edges);
}

// Even edges get -0.05 and odd ones +0.05. With an odd number of points the signs do not alternate
// across the closure: of five edges, 0 and 4 both get -0.05.
GkLoop* ArcLoop(const std::vector<GkPoint>& points)
{
    GkList* edges = gk_list_new();
    for (size_t i = 0; i < points.size(); ++i)
        gk_list_append(
            edges,
            gk_edge_new(nullptr, Bulge(points[i], points[(i + 1) % points.size()], i % 2 ? 0.05 : -0.05), 1));
    return gk_loop_new(nullptr, edges);
}

// Both orders start at (x0, y0). The stated direction holds for x0 < x1 and y0 < y1; swapping one
// pair reverses it.
std::vector<GkPoint> RectPoints(double x0, double y0, double x1, double y1, bool ccw)
{
    if (ccw)
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

GkLoop* Rect(double x0, double y0, double x1, double y1)
{
    return Polygon(RectPoints(x0, y0, x1, y1));
}

GkLoop* Circle(GkPoint c, double r)
{
    // A bulge of 1 is tan(45°), a sweep of 180°. The first arc goes over the top from right to
    // left, the second returns underneath.
    return LoopOf({Bulge({c.x + r, c.y}, {c.x - r, c.y}, 1.0), Bulge({c.x - r, c.y}, {c.x + r, c.y}, 1.0)});
}

GkRegion* RegionOf(std::initializer_list<GkLoop*> loops)
{
    // The explicit vector selects the other overload; passing the initializer list on would call
    // this function again.
    return RegionOf(std::vector<GkLoop*>(loops));
}

GkRegion* RegionOf(const std::vector<GkLoop*>& loops)
{
    GkList* list = gk_list_new();
    for (GkLoop* loop : loops)
        gk_list_append(list, loop);
    return gk_region_new(list);
}

// A null list gives an empty vector. Items are cast unchecked, so the list must hold regions, and
// the pointers are the list's own, not copies.
std::vector<GkRegion*> Regions(const GkList* list)
{
    std::vector<GkRegion*> out;
    for (GkNode* node = list ? list->head : nullptr; node; node = node->next)
        out.push_back(static_cast<GkRegion*>(node->item));
    return out;
}

std::vector<GkLoop*> Loops(const GkRegion* region)
{
    return LoopItems(region->loops);
}

std::vector<GkLoop*> LoopItems(const GkList* list)
{
    std::vector<GkLoop*> out;
    for (GkNode* node = list ? list->head : nullptr; node; node = node->next)
        out.push_back(static_cast<GkLoop*>(node->item));
    return out;
}

std::vector<GkEdge*> Edges(const GkLoop* loop)
{
    std::vector<GkEdge*> out;
    for (GkNode* node = loop->edges->head; node; node = node->next)
        out.push_back(static_cast<GkEdge*>(node->item));
    return out;
}

// Clockwise holes have negative area and subtract themselves: a 10 by 10 square with a 2 by 2 hole
// gives 100 - 4 = 96.
double RegionArea(const GkRegion* region)
{
    double area = 0.0;
    for (GkLoop* loop : Loops(region))
        area += gk_loop_area(loop);
    return area;
}

std::vector<GkPoint> StarPoints(std::mt19937& random, GkPoint c, int n, double r_min, double r_max)
{
    std::uniform_real_distribution<double> jitter(0, 0.8);
    std::uniform_real_distribution<double> radius(r_min, r_max);
    std::vector<GkPoint> pts;
    for (int i = 0; i < n; ++i) {
        // Jitter below 0.8 of a step keeps the angles increasing. For n = 12 the step is 30°, so
        // neighbours are more than 6° and less than 54° apart.
        const double a = 2 * kPi * (i + jitter(random)) / n;
        const double r = radius(random);
        pts.push_back(GkPoint{c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

std::vector<GkVertex> WavyOutline(std::mt19937& random, GkPoint c, int n, double bulge)
{
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    std::vector<GkVertex> v;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        // The radius stays between about 67 and 93. Adding c.x to the phase of the 40-wave term
        // gives outlines about different centres different ripples. N must be well above 80 for
        // that term to be sampled properly.
        const double r = 80 + 10 * std::sin(7 * a) + 3 * std::sin(40 * a + c.x) + noise(random);
        v.push_back(GkVertex{c.x + r * std::cos(a), c.y + r * std::sin(a), k % 2 ? bulge : -bulge});
    }
    return v;
}

std::vector<GkPoint> AirfoilPoints(double chord, double thickness, int n)
{
    // Half thickness of the four-digit profile at x (fraction of the chord),
    // closed at the trailing edge.
    auto half = [thickness](double x) {
        return 5 * thickness *
               (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                0.1036 * x * x * x * x);
    };
    std::vector<GkPoint> pts;
    // Upper side from the trailing edge to the nose, then the lower side back;
    // cosine spacing crowds the points at the nose.
    for (int i = 0; i < n; ++i) {
        // Runs from x = 1 to just short of the nose; the lower loop starts at x = 0 and stops just
        // short of the trailing edge. Each end thus appears once, and the ring has 2n points.
        const double x = 0.5 * (1 + std::cos(kPi * i / n));
        pts.push_back({chord * x, chord * half(x)});
    }
    for (int i = 0; i < n; ++i) {
        const double x = 0.5 * (1 - std::cos(kPi * i / n));
        pts.push_back({chord * x, -chord * half(x)});
    }
    return pts;
}

std::vector<GkPoint> WavyRing(int n)
{
    std::vector<GkPoint> pts;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        // Seven waves, with the radius between 95 and 105.
        const double r = 100 * (1 + 0.05 * std::sin(7 * a));
        pts.push_back(GkPoint{r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

std::vector<GkPoint> DenseAirfoil()
{
    const double chord = 300;
    const int n = 200;
    auto half = [&](double x) {
        const double t = x / chord;
        // The factor 0.6 is 5 times the thickness of 0.12.
        return 0.6 * chord *
               (0.2969 * std::sqrt(t) - 0.1260 * t - 0.3516 * t * t + 0.2843 * t * t * t -
                0.1036 * t * t * t * t);
    };
    std::vector<GkPoint> pts;
    for (int i = 0; i < n; ++i) { // lower side, leading edge to trailing edge
        const double x = chord * (1 - std::cos(kPi * i / (n - 1))) / 2;
        pts.push_back(GkPoint{x, -half(x)});
    }
    // Skips both ends, which the lower side already holds: 200 + 198 = 398 points in all.
    for (int i = n - 2; i > 0; --i) { // upper side back to the leading edge
        const double x = chord * (1 - std::cos(kPi * i / (n - 1))) / 2;
        pts.push_back(GkPoint{x, half(x)});
    }
    return pts;
}

} // namespace geomkit
