// Flattening the control polygons that DXF files bring for splines.

#include "core/ProgramContext.h"
#include "drawing/element/Element.h"

#include <cmath>
#include <vector>

namespace {

// Below this depth of halving a piece is tested for flatness.
constexpr int kMaxDepth = 7;

} // namespace

// Adds the vertices of one Bézier piece by halving it until it is flat or the depth limit is
// reached. The weights act on the first row of the top call only; both halves are passed on
// without weights.
void CElement::FlattenBezier(const std::vector<GkPoint>& points, const double* weights, int depth)
{
    const int degree = int(points.size()) - 1;
    AddVertex(points.front().x, points.front().y);
    // De Casteljau at the middle; the first row of the top call is weighted.
    std::vector<GkPoint> row = points;
    std::vector<GkPoint> firsts{points.front()}, lasts;
    for (int r = 0; r < degree; ++r) {
        std::vector<GkPoint> next(row.size() - 1);
        for (size_t j = 0; j + 1 < row.size(); ++j) {
            // The heavier point pulls the midpoint towards itself: weights 1 and 3 put it three
            // quarters of the way to the second point.
            const double w = r == 0 && weights ? weights[j] : 1.0;
            const double v = r == 0 && weights ? weights[j + 1] : 1.0;
            next[j] = {(row[j].x * w + row[j + 1].x * v) / (w + v),
                       (row[j].y * w + row[j + 1].y * v) / (w + v)};
        }
        row = std::move(next);
        firsts.push_back(row.front());
        if (r + 1 < degree)
            lasts.push_back(row.back());
    }
    // The control points of both halves in one row of 2 * degree + 1 points. The first and the
    // last point of each row bound the halves, and the right half was gathered backwards. For a
    // cubic that is 7 points, with the curve's middle at index 3 belonging to both halves.
    std::vector<GkPoint> split = firsts;
    split.insert(split.end(), lasts.rbegin(), lasts.rend());
    split.push_back(points.back());
    const GkPoint s = split[size_t(degree)];

    // Stays true at the depth limit, which ends the recursion without a test.
    bool flat = true;
    if (depth < kMaxDepth) {
        const double tol = ProgramContext().GeometricTolerance;
        const GkPoint a = split.front(), b = split.back();
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        for (size_t i = 1; flat && i + 1 < split.size(); ++i) {
            if (len2 <= 0)
                break;
            const double t = ((split[i].x - a.x) * dx + (split[i].y - a.y) * dy) / len2;
            // A foot outside the chord is not tested.
            if (t < 0 || t > 1)
                continue;
            const double fx = a.x + t * dx, fy = a.y + t * dy;
            // The deviation is the sum of the x and y offsets, which is never less than the true
            // distance, so the test is on the strict side.
            flat = std::fabs(split[i].x - fx) + std::fabs(split[i].y - fy) <= tol;
        }
    }
    if (!flat)
        FlattenBezier(std::vector<GkPoint>(split.begin(), split.begin() + degree + 1), nullptr, depth + 1);
    // Vertices go in curve order: start, left half, middle, right half, end. The recursion passes
    // the shared points to AddVertex as well.
    AddVertex(s.x, s.y);
    if (!flat)
        FlattenBezier(std::vector<GkPoint>(split.begin() + degree, split.end()), nullptr, depth + 1);
    AddVertex(points.back().x, points.back().y);
}

bool CElement::SetFromControlPolygon(CPointList& points, const double* weights, int weightCount, int degree,
                                     int flags)
{
    // Clearing comes before the checks, so a refused polygon leaves the element cleared, not as it
    // was.
    Clear(false, false);
    if (degree < 1 || degree >= 9 || int(points.size()) < degree + 1)
        return false;
    m_kind = ELEM_POLYLINE;
    const bool wholeSegments = flags & 4;
    // Without flag 4 the joints between segments are missing and are put in halfway between two
    // control points. This changes the caller's list. A cubic with 6 points gets one joint at
    // index 3, and the 7 points then make two segments, 0 to 3 and 3 to 6.
    if (!wholeSegments) {
        for (int a = degree - 1; a + degree - 1 < int(points.size()) && a + 1 < int(points.size());
             a += degree + 1) {
            const CPointListPoint& p = *points[size_t(a)];
            const CPointListPoint& q = *points[size_t(a + 1)];
            points.InsertPoint(a + 1, (p.x + q.x) / 2, (p.y + q.y) / 2, 1);
        }
    }
    const int n = int(points.size());
    std::vector<double> w(size_t(degree + 1));
    // Neighbouring segments share their end point, hence the step of degree. The count k is the
    // number of joints passed so far.
    for (int a = 0, k = 0; a + degree < n; a += degree, ++k) {
        std::vector<GkPoint> segment;
        for (int i = 0; i <= degree; ++i) {
            segment.push_back({points[size_t(a + i)]->x, points[size_t(a + i)]->y});
            w[size_t(i)] = 1.0;
            const bool inner = i > 0 && i < degree;
            if (weights && a + i < weightCount && (wholeSegments || inner)) {
                // Inserted joints have no weight of their own, so k is taken off again: in the
                // second cubic segment (a = 3, k = 1) the point at 4 uses weight 3.
                const int index = wholeSegments ? a + i : a + i - k;
                if (index >= 0 && index < weightCount)
                    w[size_t(i)] = weights[index];
            }
            // A weight that would cancel its neighbour's makes no midpoint.
            if (!(w[size_t(i)] > 0) || !std::isfinite(w[size_t(i)]))
                w[size_t(i)] = 1.0;
        }
        FlattenBezier(segment, w.data(), 0);
    }
    // Without a curve the kind goes back to empty, so that no polyline without geometry remains.
    if (!m_curve) {
        m_kind = ELEM_EMPTY;
        return false;
    }
    return true;
}
