// Clean-up of dense outlines: whatever it merges or drops, every vertex of
// the original stays within the tolerance of the cleaned loop, the loop stays
// closed and its area moves by no more than perimeter × tolerance.

#include "geomkit/Builders.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using geomkit::kPi;

// A hand-traced look: steps of about 0.01 mm with jitter, and zigzags.
std::vector<GkPoint> Traced(int n)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-0.004, 0.004);
    std::vector<GkPoint> pts;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        const double r = 80 + 10 * std::sin(7 * a) + 3 * std::sin(40 * a) + noise(random);
        pts.push_back(GkPoint{r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

double Area(const std::vector<GkPoint>& pts)
{
    double twice = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const GkPoint& a = pts[i];
        const GkPoint& b = pts[(i + 1) % pts.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

double Perimeter(const std::vector<GkPoint>& pts)
{
    double length = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        length += std::hypot(pts[(i + 1) % pts.size()].x - pts[i].x, pts[(i + 1) % pts.size()].y - pts[i].y);
    return length;
}

// The loop's chords within h, in a grid of cells for nearest-distance queries.
class Chords
{
public:
    Chords(const GkLoop* loop, double h, double cell) : cell_(cell)
    {
        GkPoint points[256];
        GkPoint last{};
        bool have_last = false;
        for (GkNode* node = loop->edges->head; node; node = node->next) {
            const GkEdge* edge = static_cast<const GkEdge*>(node->item);
            const bool forwards = edge->direction >= 0;
            GkCurveParam position = forwards ? edge->curve->start : edge->curve->end;
            bool done = false;
            while (!done) {
                int32_t count = 0;
                done = gk_curve_flatten(edge->curve, nullptr, &position, h, forwards, points, nullptr, 256,
                                        &count);
                for (int32_t i = 0; i < count; ++i) {
                    if (have_last)
                        Add(last, points[i]);
                    last = points[i];
                    have_last = true;
                }
                if (count < 2)
                    break;
            }
        }
    }

    double Distance(const GkPoint& p) const
    {
        double best = HUGE_VAL;
        const long cx = Cell(p.x);
        const long cy = Cell(p.y);
        for (long i = cx - 1; i <= cx + 1; ++i)
            for (long j = cy - 1; j <= cy + 1; ++j) {
                const auto found = grid_.find({i, j});
                if (found == grid_.end())
                    continue;
                for (size_t k : found->second)
                    best = std::min(best, SegmentDistance(p, segments_[k].first, segments_[k].second));
            }
        return best;
    }

private:
    long Cell(double v) const { return static_cast<long>(std::floor(v / cell_)); }

    void Add(const GkPoint& a, const GkPoint& b)
    {
        const size_t k = segments_.size();
        segments_.emplace_back(a, b);
        for (long i = Cell(std::min(a.x, b.x)); i <= Cell(std::max(a.x, b.x)); ++i)
            for (long j = Cell(std::min(a.y, b.y)); j <= Cell(std::max(a.y, b.y)); ++j)
                grid_[{i, j}].push_back(k);
    }

    static double SegmentDistance(const GkPoint& p, const GkPoint& a, const GkPoint& b)
    {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }

    double cell_;
    std::vector<std::pair<GkPoint, GkPoint>> segments_;
    std::map<std::pair<long, long>, std::vector<size_t>> grid_;
};

void CheckCleanup(const std::vector<GkPoint>& pts, double tolerance, const std::string& what,
                  GkLoop* (*make)(const std::vector<GkPoint>&) = geomkit::Polygon)
{
    SCOPED_TRACE(what + ", tolerance " + std::to_string(tolerance));
    GkLoop* loop = make(pts);
    const double before = gk_loop_area(loop);
    EXPECT_NEAR(before, Area(pts), 1e-6 * std::fabs(before));
    gk_loop_close_gaps(loop, tolerance);
    EXPECT_GE(loop->edges->count, 3);
    // Every joint meets exactly, the last edge's end the first edge's start too.
    GkPoint end{};
    GkPoint start{};
    ASSERT_TRUE(gk_loop_end_point(loop, &end));
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        ASSERT_TRUE(gk_edge_start_point(static_cast<const GkEdge*>(node->item), &start));
        EXPECT_EQ(start.x, end.x);
        EXPECT_EQ(start.y, end.y);
        ASSERT_TRUE(gk_edge_end_point(static_cast<const GkEdge*>(node->item), &end));
    }
    const Chords chords(loop, tolerance / 100, std::max(tolerance, 1.0));
    double farthest = 0;
    for (const GkPoint& p : pts)
        farthest = std::max(farthest, chords.Distance(p));
    EXPECT_LE(farthest, tolerance * (1 + 1e-9));
    // The polygon of the vertices stands in for a bulged outline: its arcs
    // lie within their tiny sagittas of it.
    EXPECT_NEAR(gk_loop_area(loop), before, Perimeter(pts) * tolerance);
    gk_loop_free(loop);
}

TEST(GkCleanupDense, EveryVertexStaysWithinTheToleranceOfTheCleanedLoop)
{
    for (const double factor : {10000.0, 10.0}) {
        const GkToleranceScope tolerances(1e-6, factor);
        const double delta = gk_get_distance_tolerance();
        // 100δ is the clean-up the offsets run on their source loops.
        for (const double tolerance : {delta, 100 * delta}) {
            for (const int n : {200, 1000, 10000})
                CheckCleanup(geomkit::WavyRing(n), tolerance, "ring of " + std::to_string(n));
            CheckCleanup(geomkit::DenseAirfoil(), tolerance, "airfoil");
            CheckCleanup(Traced(50000), tolerance, "traced outline");
        }
    }
}

TEST(GkCleanupDense, ArcsShorterThanTheToleranceBecomeChordsNotGaps)
{
    // 100,000 arcs of chords 6 µm: dropping every other one and rebuilding
    // its neighbours through the moved ends left gaps and lost 5,000 mm².
    const GkToleranceScope tolerances;
    const double delta = gk_get_distance_tolerance();
    for (const double tolerance : {delta, 100 * delta})
        CheckCleanup(geomkit::WavyRing(100000), tolerance, "ring of 100,000 arcs", geomkit::ArcLoop);
}

TEST(GkCleanupDense, RunsOfShortEdgesAlongAStraightSideBecomeOneEdge)
{
    const GkToleranceScope tolerances;
    // A 10 × 10 square whose bottom side is 1000 steps of 0.01 mm.
    std::vector<GkPoint> pts;
    for (int i = 0; i < 1000; ++i)
        pts.push_back(GkPoint{0.01 * i, 0});
    pts.push_back(GkPoint{10, 0});
    pts.push_back(GkPoint{10, 10});
    pts.push_back(GkPoint{0, 10});
    GkLoop* loop = geomkit::Polygon(pts);
    gk_loop_close_gaps(loop, 0.05);
    EXPECT_EQ(loop->edges->count, 4);
    EXPECT_NEAR(gk_loop_area(loop), 100, 1e-9);
    gk_loop_free(loop);
}

} // namespace
