/*
 * Supplies the stateless plane geometry on which dimension texts, arcs and lines are laid out and
 * tested. The crossing functions solve for a parameter along a segment or polygon edge, accept it
 * with a tiny slack at the ends, and merge hits that nearly coincide. Arc and sector tests turn a
 * point into a direction and wrap it from the start angle, so that one comparison with the sweep
 * decides. The crossing functions expect polygons whose first vertex is repeated at the end, as
 * TextBoxPolygon returns them.
 */
#include "drawing/annotation/DimGeometry.h"

#include <algorithm>
#include <cmath>

bool SamePoint(const DimPoint& a, const DimPoint& b, double tolerance)
{
    // The differences are summed, not squared: 6e-8 in both x and y makes 1.2e-7, which is already
    // different at the default tolerance.
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) <= tolerance;
}

double Distance(const DimPoint& a, const DimPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double Direction(const DimPoint& from, const DimPoint& to)
{
    // The result lies between minus pi and pi, and two equal points give 0 rather than an error.
    return std::atan2(to.y - from.y, to.x - from.x);
}

DimPoint Polar(const DimPoint& origin, double length, double angle)
{
    return DimPoint(origin.x + length * std::cos(angle), origin.y + length * std::sin(angle));
}

DimPoint Midpoint(const DimPoint& a, const DimPoint& b)
{
    return DimPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

double NormalizeAngleBetween(double angle, double low, double high)
{
    // Written as a negated range test so that NaN is refused too; the bound also keeps the loops
    // below short. The interval must have a positive width, because the angle moves by that width.
    if (!(angle >= -100.0 && angle <= 100.0))
        return 0.0;
    const double width = high - low;
    while (angle < low)
        angle += width;
    while (angle > high)
        angle -= width;
    return angle;
}

double WrapAngleFrom(double angle, double low)
{
    // An infinite or NaN input falls back to low, which is itself returned unchanged even when it
    // is the bad value.
    if (!std::isfinite(angle) || !std::isfinite(low))
        return low;
    // fmod keeps the sign of its first argument, so the remainder may lie up to a turn below low.
    // With low 0, an angle of -1.571 stays -1.571 here and becomes 4.712 after the addition.
    double a = low + std::fmod(angle - low, kFullTurn);
    if (a < low)
        a += kFullTurn;
    // Adding a turn to a tiny negative remainder can round to exactly low plus a turn; this step
    // keeps the upper end excluded.
    if (a >= low + kFullTurn)
        a -= kFullTurn;
    return a;
}

std::vector<DimPoint> TextBoxPolygon(const DimPoint& centre, double halfWidth, double halfHeight,
                                     double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double corners[5][2] = {{-halfWidth, -halfHeight},
                                  {halfWidth, -halfHeight},
                                  {halfWidth, halfHeight},
                                  {-halfWidth, halfHeight},
                                  {-halfWidth, -halfHeight}};
    std::vector<DimPoint> box;
    for (const auto& k : corners)
        box.emplace_back(centre.x + k[0] * c - k[1] * s, centre.y + k[0] * s + k[1] * c);
    return box;
}

namespace {

// Parameters (t on a-b, u on c-d) of the crossing of two segments.
bool SegmentParameters(const DimPoint& a, const DimPoint& b, const DimPoint& c, const DimPoint& d, double* t,
                       double* u)
{
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    const double den = rx * sy - ry * sx;
    const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    // den is the product of both lengths and the sine of the angle between them, so comparing it
    // with scale tests the angle whatever the size of the drawing. Parallel, collinear and
    // zero-length segments are refused here.
    if (scale <= 0 || std::fabs(den) <= 1e-12 * scale)
        return false;
    const double qx = c.x - a.x, qy = c.y - a.y;
    *t = (qx * sy - qy * sx) / den;
    *u = (qx * ry - qy * rx) / den;
    return true;
}

void AddDistinct(std::vector<DimPoint>& points, const DimPoint& p)
{
    for (const DimPoint& q : points)
        if (SamePoint(p, q, 1e-9))
            return;
    points.push_back(p);
}

// The slack applies to parameters running from 0 to 1, not to drawing units. It keeps a crossing
// at a vertex from being lost by rounding on both neighbouring edges; if both report it,
// AddDistinct keeps one.
constexpr double kEdgeSlack = 1e-12;

} // namespace

std::vector<DimPoint> CrossSegmentPolygon(const DimPoint& a, const DimPoint& b,
                                          const std::vector<DimPoint>& polygon)
{
    std::vector<std::pair<double, DimPoint>> hits;
    for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        double t, u;
        if (!SegmentParameters(a, b, polygon[i], polygon[i + 1], &t, &u))
            continue;
        if (t < -kEdgeSlack || t > 1 + kEdgeSlack || u < -kEdgeSlack || u > 1 + kEdgeSlack)
            continue;
        hits.push_back({t, DimPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y))});
    }
    // Sorting comes before the merging, because AddDistinct keeps the first of close points and
    // preserves their order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<DimPoint> out;
    for (const auto& h : hits)
        AddDistinct(out, h.second);
    return out;
}

std::vector<DimPoint> CrossArcPolygon(const DimPoint& centre, double radius, double start, double sweep,
                                      const std::vector<DimPoint>& polygon)
{
    std::vector<DimPoint> out;
    if (!(radius > 0))
        return out;
    for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        const DimPoint& p = polygon[i];
        const DimPoint& q = polygon[i + 1];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double fx = p.x - centre.x, fy = p.y - centre.y;
        const double a = dx * dx + dy * dy;
        if (a <= 0)
            continue;
        // Putting p + t(q - p) into the circle's equation gives a quadratic in t. For radius 5
        // about the origin and the edge (-10, 3) to (10, 3), a is 400, b is -400 and c is 84, so t
        // is 0.3 and 0.7 and the hits are (-4, 3) and (4, 3).
        const double b = 2 * (fx * dx + fy * dy);
        const double c = fx * fx + fy * fy - radius * radius;
        const double disc = b * b - 4 * a * c;
        if (disc < 0)
            continue;
        const double root = std::sqrt(disc);
        for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
            if (t < -kEdgeSlack || t > 1 + kEdgeSlack)
                continue;
            const DimPoint hit(p.x + t * dx, p.y + t * dy);
            const double along = WrapAngleFrom(Direction(centre, hit), start) - start;
            // A hit a rounding error before the start wraps to almost a full turn, which the
            // second test accepts. Hits come out in the order of the polygon's edges, not along
            // the arc.
            if (along <= sweep + 1e-12 || along >= kFullTurn - 1e-12)
                AddDistinct(out, hit);
        }
    }
    return out;
}

bool CrossSegments(const DimPoint& a1, const DimPoint& a2, const DimPoint& b1, const DimPoint& b2,
                   bool extend, DimPoint* out)
{
    double t, u;
    if (!SegmentParameters(a1, a2, b1, b2, &t, &u))
        return false;
    // On failure the output point is left unwritten, so callers must test the result first.
    if (!extend && (t < -kEdgeSlack || t > 1 + kEdgeSlack || u < -kEdgeSlack || u > 1 + kEdgeSlack))
        return false;
    *out = DimPoint(a1.x + t * (a2.x - a1.x), a1.y + t * (a2.y - a1.y));
    return true;
}

bool PolygonContains(const std::vector<DimPoint>& polygon, const DimPoint& p)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const DimPoint& a = polygon[i];
        const DimPoint& b = polygon[j];
        // Counts the edges crossed by a ray running right from p. The unequal y tests count a
        // shared vertex once and skip horizontal edges, so the division never meets a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool SectorContains(const DimPoint& centre, double radius, double start, double sweep, const DimPoint& p)
{
    if (sweep < 0) { // a clockwise sector is the counter-clockwise one from its end
        start += sweep;
        sweep = -sweep;
    }
    const double d = Distance(centre, p);
    if (d > radius)
        return false;
    // The centre has no direction to compare, so it counts as inside whatever the sweep.
    if (d <= 1e-12)
        return true;
    return WrapAngleFrom(Direction(centre, p), start) - start <= sweep + 1e-12;
}

double DistanceToSegment(const DimPoint& p, const DimPoint& a, const DimPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A zero-length segment takes t = 0, which makes the result the distance to a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
