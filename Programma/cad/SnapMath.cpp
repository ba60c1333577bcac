/*
 * Computes cursor snaps, a raster edge search and marker figures purely from the values passed in,
 * keeping no state between calls. The polar, ortho and parallel snaps share one path: measure
 * distance and bearing from the base, round the bearing to a candidate direction, then place the
 * point at the same distance along it. The radial snap keeps the bearing and rounds the distance
 * instead. A snap that returns false leaves the point untouched, so a caller can try another one
 * on the same point.
 */
#include "cad/SnapMath.h"

#include <algorithm>
#include <cmath>

namespace snapmath {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kTiny = 1e-7;

double Distance(SPoint a, SPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

void Place(SPoint& point, SPoint base, double d, double angle)
{
    point.x = base.x + d * std::cos(angle);
    point.y = base.y + d * std::sin(angle);
}
} // namespace

double WrapAngle(double a)
{
    double w = std::fmod(a, kTwoPi);
    if (w < 0.0)
        w += kTwoPi;
    // A tiny negative angle plus a full turn can round to exactly 2 pi, which would fall outside
    // the half-open range, so it becomes 0.
    return w >= kTwoPi ? 0.0 : w;
}

double AngularDistance(double a, double b)
{
    const double d = WrapAngle(a - b);
    // The wrapped difference may go the long way round: 350 against 10 degrees gives 340, which
    // becomes 20.
    return d > kPi ? kTwoPi - d : d;
}

bool SnapToGrid(SPoint& point, const SGrid& grid)
{
    if (grid.sizeX < kTiny || grid.sizeY < kTiny)
        return false;
    // The point is turned into the grid's own axes, rounded there to whole spacings and turned
    // back. With angle 0, offsetX 3 and sizeX 10, x = 17 gives 14 / 10, rounds to 1 and lands on
    // 13.
    const double c = std::cos(grid.angle), s = std::sin(grid.angle);
    const double dx = point.x - grid.offsetX, dy = point.y - grid.offsetY;
    // Rounded in double precision: a small spacing far from the origin gives
    // quotients beyond any int.
    const double u = std::round((dx * c + dy * s) / grid.sizeX) * grid.sizeX;
    const double v = std::round((-dx * s + dy * c) / grid.sizeY) * grid.sizeY;
    point.x = grid.offsetX + u * c - v * s;
    point.y = grid.offsetY + u * s + v * c;
    return true;
}

bool SnapPolar(SPoint& point, SPoint base, const SPolar& polar)
{
    const double d = Distance(base, point);
    if (d < kTiny || polar.step < kTiny)
        return false;
    const double a = WrapAngle(std::atan2(point.y - base.y, point.x - base.x));
    // Half a step added before truncation rounds to the nearest step. The extra full turn keeps
    // the quotient positive for a zero of up to 2 pi, because trunc would round negative values
    // the wrong way. With a 45 degree step and zero 0, a bearing of 50 gives 432.5 / 45, so k is
    // 9, and 405 wraps to 45.
    const double k = std::trunc((a + kTwoPi - polar.zero + polar.step / 2.0) / polar.step);
    double c = WrapAngle(polar.zero + k * polar.step);
    double e = AngularDistance(c, a);
    if (polar.extraAngles) {
        // Extra angles also count from polar.zero and win only when strictly closer, so a tie
        // keeps the regular step. They need no wrapping, as AngularDistance and the sine and
        // cosine accept any turn.
        for (const double x : *polar.extraAngles) {
            const double c2 = polar.zero + x;
            const double e2 = AngularDistance(c2, a);
            if (e2 < e) {
                e = e2;
                c = c2;
            }
        }
    }
    // Distance times angle is the arc the point would travel, so the magnet is a length: a magnet
    // of 5 accepts 0.05 radians at distance 100 but 0.5 at distance 10.
    if (d * e > polar.magnet)
        return false;
    Place(point, base, d, c);
    return true;
}

bool SnapOrtho(SPoint& point, SPoint base, double gridAngle, double polarStep)
{
    const double d = Distance(base, point);
    if (d < kTiny || polarStep < kTiny)
        return false;
    const double a = WrapAngle(std::atan2(point.y - base.y, point.x - base.x));
    // Counts quarter turns from gridAngle, rounded by the added eighth of a turn. For gridAngle 0
    // and a bearing of 100 degrees, 505 / 90 truncates to 5, and 450 wraps to 90. The polar step
    // only gates the snap and does not enter the angle.
    const double m = std::trunc((a + kTwoPi - gridAngle + kPi / 4.0) * 2.0 / kPi);
    Place(point, base, d, WrapAngle(gridAngle + m * kPi / 2.0));
    return true;
}

bool SnapParallel(SPoint& point, SPoint base, double direction, double magnet)
{
    const double d = Distance(base, point);
    if (d < kTiny)
        return false;
    const double a = WrapAngle(std::atan2(point.y - base.y, point.x - base.x));
    // Counts half turns, so the candidate is the direction or its opposite, whichever is nearer.
    const double o = std::trunc((a + kTwoPi - direction + kPi / 2.0) / kPi);
    const double c = WrapAngle(direction + o * kPi);
    const double e = AngularDistance(c, a);
    if (e < kTiny || d * e > magnet)
        return false;
    Place(point, base, d, c);
    return true;
}

bool SnapRadial(SPoint& point, SPoint base, double spacing, double magnet)
{
    const double d = Distance(base, point);
    if (d < kTiny || spacing < kTiny)
        return false;
    // The lower bound keeps a point near the base from collapsing onto it: with spacing 10 and
    // distance 3 the radius is 10, not 0, and the snap then needs a magnet of at least 7.
    const double r = std::max(spacing, spacing * std::trunc(d / spacing + 0.5));
    if (std::abs(d - r) > magnet)
        return false;
    Place(point, base, r, std::atan2(point.y - base.y, point.x - base.x));
    return true;
}

bool FindRasterEdge(const std::function<int(int i, int j)>& darkness, int n, int* di, int* dj)
{
    if (n < 1)
        return false;
    // The cap ties n to the fixed buffer: 20 plus the kernel's margin of 2 gives a reach of 22,
    // which is what kSide holds. Raising one without the other would index outside samples.
    n = std::min(n, 20);
    constexpr int kSide = 2 * 22 + 1;
    const int reach = n + 2;
    // D[i][j] for i, j in [-reach, reach], stored from index 0.
    std::vector<int> samples(kSide * kSide, 0);
    auto at = [&](int i, int j) -> int& { return samples[(i + reach) * kSide + (j + reach)]; };
    bool any = false;
    for (int i = -reach; i <= reach; ++i)
        for (int j = -reach; j <= reach; ++j) {
            at(i, j) = darkness(i, j);
            any = any || at(i, j) > 0;
        }
    if (!any)
        return false;
    // The weights sum to 96, so even a fully black area scores 765 * 96 = 73440 plus the corner
    // bonus, well within an int.
    static constexpr int kKernel[5][5] = {
        {0, 0, 6, 0, 0}, {0, 3, 10, 3, 0}, {6, 10, 20, 10, 6}, {0, 3, 10, 3, 0}, {0, 0, 6, 0, 0}};
    int best = -1, bi = 0, bj = 0;
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            if (at(i, j) == 0)
                continue;
            int score = 0;
            for (int u = -2; u <= 2; ++u)
                for (int v = -2; v <= 2; ++v)
                    score += kKernel[u + 2][v + 2] * at(i + u, j + v);
            // Corners and crossings score higher than straight edges.
            for (const int h : {at(i - 1, j), at(i + 1, j)})
                for (const int w : {at(i, j - 1), at(i, j + 1)})
                    if (h != 0 && w != 0)
                        score += 10;
            // Equal scores go to a pixel on the row or column through the centre, and among those
            // to the last one scanned.
            if (score > best || (score == best && (i == 0 || j == 0))) {
                if (score > best)
                    best = score;
                bi = i;
                bj = j;
                // Raising best by one stops later pixels with the same score from displacing the
                // centre.
                if (i == 0 && j == 0)
                    best = score + 1;
            }
        }
    // The best score is still -1 when the dark pixels lie only in the two-pixel margin, which is
    // sampled but not searched.
    if (best <= 0)
        return false;
    *di = bi;
    *dj = bj;
    return true;
}

SMarker MarkerFigure(SPoint at, double h)
{
    SMarker m;
    m.diamond = {SPoint{at.x, at.y + h}, SPoint{at.x + h, at.y}, SPoint{at.x, at.y - h},
                 SPoint{at.x - h, at.y}, SPoint{at.x, at.y + h}};
    m.horizontal = {SPoint{at.x - h, at.y}, SPoint{at.x + h, at.y}};
    m.vertical = {SPoint{at.x, at.y + h}, SPoint{at.x, at.y - h}};
    return m;
}

SCrossHair CrossHairFigure(int x, int y, double length, int e, double cosine, double sine, bool square)
{
    // With cosine 1 and sine 0, arm1 is the vertical arm and arm2 the horizontal one. The box is
    // not turned with the arms, and its fifth point repeats the first to close it.
    const double ls = length * sine, lc = length * cosine;
    SCrossHair f{{int(x + ls), int(y + lc), int(x - ls), int(y - lc)},
                 {int(x + lc), int(y - ls), int(x - lc), int(y + ls)},
                 {}};
    if (square) {
        const int box[10] = {x + e, y + e, x - e, y + e, x - e, y - e, x + e, y - e, x + e, y + e};
        std::copy(box, box + 10, f.box);
    } else {
        const int box[10] = {x + e, y, x, y + e, x - e, y, x, y - e, x + e, y};
        std::copy(box, box + 10, f.box);
    }
    return f;
}
} // namespace snapmath
