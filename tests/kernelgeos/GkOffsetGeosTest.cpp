// Area offsets checked against GEOS buffers of the same random polygons:
// round corners against round joins, sharp corners against mitre joins.

#include "geomkit/Builders.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkFlatten.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/regions/GkLoop.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kQuadrantSegments = 64;

class GeosContext
{
public:
    GeosContext() : handle_(GEOS_init_r()) {}
    ~GeosContext() { GEOS_finish_r(handle_); }
    GEOSContextHandle_t get() const { return handle_; }

private:
    GEOSContextHandle_t handle_;
};

// A star-shaped polygon: random radii at sorted random angles, counter-clockwise.
std::vector<GkPoint> StarPolygon(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(5, 14);
    std::uniform_real_distribution<double> radius(4, 10);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    const int n = count(rng);
    std::vector<GkPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5 + jitter(rng)) * 2 * std::numbers::pi / n;
        const double r = radius(rng);
        points.push_back(GkPoint{r * std::cos(a), r * std::sin(a)});
    }
    points.push_back(points.front());
    return points;
}

// GEOS simplifies a buffer's input by d/100 first: keep every vertex well off
// the chord of its neighbours so that both sides offset the same outline.
bool EveryVertexCounts(const std::vector<GkPoint>& p)
{
    const size_t n = p.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        const GkPoint& a = p[(i + n - 1) % n];
        const GkPoint& b = p[i];
        const GkPoint& c = p[(i + 1) % n];
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(cross) / std::hypot(c.x - a.x, c.y - a.y) < 0.1)
            return false;
    }
    return true;
}

// A star polygon whose every vertex matters.
std::vector<GkPoint> RandomPolygon(std::mt19937& rng)
{
    while (true) {
        std::vector<GkPoint> points = StarPolygon(rng);
        if (EveryVertexCounts(points))
            return points;
    }
}

double GeosBufferArea(const GeosContext& geos, const std::vector<GkPoint>& points, double d, int join)
{
    GEOSContextHandle_t h = geos.get();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size()), 2);
    for (size_t i = 0; i < points.size(); ++i)
        GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), points[i].x, points[i].y);
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
    GEOSBufferParams* params = GEOSBufferParams_create_r(h);
    GEOSBufferParams_setJoinStyle_r(h, params, join);
    GEOSBufferParams_setMitreLimit_r(h, params, 1000);
    GEOSBufferParams_setQuadrantSegments_r(h, params, kQuadrantSegments);
    GEOSGeometry* buffer = GEOSBufferWithParams_r(h, polygon, params, d);
    double area = 0;
    GEOSArea_r(h, buffer, &area);
    GEOSGeom_destroy_r(h, buffer);
    GEOSBufferParams_destroy_r(h, params);
    GEOSGeom_destroy_r(h, polygon);
    return area;
}

// Sum of the signed areas of the loops (holes count negative), and their length.
void Measure(GkList* loops, double* area, double* length)
{
    *area = 0;
    *length = 0;
    for (GkNode* node = gk_list_first(loops); node; node = gk_node_next(node)) {
        GkLoop* loop = static_cast<GkLoop*>(gk_node_data(node));
        EXPECT_TRUE(loop->closed);
        *area += gk_loop_area(loop);
        *length += gk_loop_length_between(loop, nullptr, nullptr);
    }
}

void FreeLoops(GkList* loops)
{
    gk_list_free_with(loops, [](void* loop) { gk_loop_free(static_cast<GkLoop*>(loop)); });
}

TEST(GkOffsetGeos, RandomPolygonsAgreeWithGeosBuffers)
{
    GeosContext geos;
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> distance(0.2, 2.5);
    // GEOS draws a round corner of radius d as chords of a circle divided into
    // 4·q parts: each chord misses its arc by the sagitta d·(1 − cos(π/4q)).
    const double sagitta_per_unit = 1 - std::cos(std::numbers::pi / (4 * kQuadrantSegments));
    int compared = 0;
    for (int sample = 0; sample < 400; ++sample) {
        const std::vector<GkPoint> polygon = RandomPolygon(rng);
        for (const double sign : {1.0, -1.0}) {
            const double d = sign * distance(rng);
            for (const int32_t mode : {GK_CORNER_ROUND, GK_CORNER_SHARP}) {
                GkLoop* loop = geomkit::Chain(polygon);
                GkOffsetOptions* options = gk_offset_options_set(nullptr, mode);
                GkList* out = gk_loop_offset(loop, d, options, nullptr);
                ASSERT_TRUE(out);
                double ours = 0;
                double length = 0;
                Measure(out, &ours, &length);
                const int join = mode == GK_CORNER_ROUND ? GEOSBUF_JOIN_ROUND : GEOSBUF_JOIN_MITRE;
                const double theirs = GeosBufferArea(geos, polygon, d, join);
                // Their round corners lie inside ours by at most the sagitta along our outline.
                const double tolerance =
                    length * std::fabs(d) * sagitta_per_unit + 1e-9 * (1 + std::fabs(theirs));
                EXPECT_NEAR(ours, theirs, tolerance) << "sample " << sample << " d " << d << " mode " << mode;
                ++compared;
                FreeLoops(out);
                gk_offset_options_free(options);
                gk_loop_free(loop);
            }
        }
    }
    EXPECT_EQ(compared, 1600);
}

TEST(GkOffsetGeos, BulgedOutlineAgreesWithItsFlattenedBuffer)
{
    // A slot of two half circles and two sides, grown and shrunk: GEOS sees the
    // outline flattened finely, so the areas agree to the flattening error.
    GeosContext geos;
    const GkPoint a{0, 0}, b{20, 0}, c{20, 8}, e{0, 8};
    GkList* edges = gk_list_new();
    gk_list_append(edges, gk_edge_new(nullptr, gk_line_new(&a, &b), 1));
    gk_list_append(edges, gk_edge_new(nullptr, gk_arc_new_bulge(&b, &c, 1), 1));
    gk_list_append(edges, gk_edge_new(nullptr, gk_line_new(&c, &e), 1));
    gk_list_append(edges, gk_edge_new(nullptr, gk_arc_new_bulge(&e, &a, 1), 1));
    GkLoop* slot = gk_loop_new(nullptr, edges);
    std::vector<GkPoint> flat;
    const int steps = 2000;
    for (int i = 0; i <= steps; ++i) {
        const double t = std::numbers::pi * i / steps;
        flat.push_back(GkPoint{20 + 4 * std::sin(t), 4 - 4 * std::cos(t)});
    }
    for (int i = 0; i <= steps; ++i) {
        const double t = std::numbers::pi * i / steps;
        flat.push_back(GkPoint{-4 * std::sin(t), 4 + 4 * std::cos(t)});
    }
    flat.push_back(flat.front());
    for (const double d : {1.5, -1.5, -3.9}) {
        GkList* out = gk_loop_offset(slot, d, nullptr, nullptr);
        double ours = 0;
        double length = 0;
        Measure(out, &ours, &length);
        const double theirs = GeosBufferArea(geos, flat, d, GEOSBUF_JOIN_ROUND);
        const double r = 4 + d;
        EXPECT_NEAR(ours, 20 * 2 * r + std::numbers::pi * r * r, 1e-9) << d;
        EXPECT_NEAR(ours, theirs, 2e-3 * ours) << d;
        FreeLoops(out);
    }
    gk_loop_free(slot);
}

TEST(GkOffsetGeos, ClosedSplineAgreesWithItsFlattenedBuffer)
{
    // A closed cubic through eight points of a peanut: grown and shrunk, its
    // offset runs bound the same area as GEOS's buffer of the finely flattened curve.
    GeosContext geos;
    std::vector<GkPoint> through;
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * std::numbers::pi * i / 8;
        const double r = 10 + 3 * std::cos(2 * a);
        through.push_back(GkPoint{r * std::cos(a), 0.7 * r * std::sin(a)});
    }
    GkCurve* spline = gk_spline_new_closed(through.data(), 8, GK_KNOTS_CENTRIPETAL);
    ASSERT_TRUE(spline);
    std::vector<GkPoint> flat(20000);
    std::vector<GkCurveParam> params(20000);
    GkCurveParam position = spline->start;
    int32_t count = 0;
    ASSERT_TRUE(
        gk_curve_flatten(spline, nullptr, &position, 1e-5, true, flat.data(), params.data(), 20000, &count));
    flat.resize(count);
    flat.back() = flat.front();
    GkList* edges = gk_list_new();
    gk_list_append(edges, gk_edge_new(nullptr, spline, 1));
    GkLoop* loop = gk_loop_new(nullptr, edges);
    ASSERT_TRUE(loop->closed);
    for (const double d : {1.0, -1.0}) {
        GkList* out = gk_loop_offset(loop, d, nullptr, nullptr);
        double ours = 0;
        double length = 0;
        Measure(out, &ours, &length);
        const double theirs = GeosBufferArea(geos, flat, d, GEOSBUF_JOIN_ROUND);
        EXPECT_NEAR(ours, theirs, 1e-3 * theirs) << d;
        FreeLoops(out);
    }
    gk_loop_free(loop);
}

} // namespace
