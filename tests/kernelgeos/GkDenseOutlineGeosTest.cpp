// Dense outlines at the design program's tolerances (factor 10000) and at
// factor 10: booleans and offsets of rings, airfoils and traced outlines
// checked against GEOS on area (within perimeter × tolerance) and on the
// number of regions.

#include "geomkit/Builders.h"
#include "geomkit/Geos.h"

#include "kernel/GeomKernel.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using geomkit::kPi;

class GeosContext
{
public:
    GeosContext() : handle_(GEOS_init_r()) {}
    ~GeosContext() { GEOS_finish_r(handle_); }
    GEOSContextHandle_t get() const { return handle_; }

private:
    GEOSContextHandle_t handle_;
};

struct GeosGeom {
    GEOSContextHandle_t h;
    GEOSGeometry* g;
    ~GeosGeom() { GEOSGeom_destroy_r(h, g); }
};

// The wavy outline of the boolean benchmarks: radius about 80 mm with two
// ripples and a little radial noise; two of them about nearby centres cross
// a few dozen times.
std::vector<GkPoint> Traced(std::mt19937& random, GkPoint c, int n, double jitter = 0.01, double size = 1)
{
    std::uniform_real_distribution<double> noise(-jitter, jitter);
    std::vector<GkPoint> pts;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        const double r = size * (80 + 10 * std::sin(7 * a) + 3 * std::sin(40 * a + c.x)) + noise(random);
        pts.push_back(GkPoint{c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

double Perimeter(const std::vector<GkPoint>& pts)
{
    double length = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        length += std::hypot(pts[(i + 1) % pts.size()].x - pts[i].x, pts[(i + 1) % pts.size()].y - pts[i].y);
    return length;
}

GkRegion* RegionOf(const std::vector<GkPoint>& pts)
{
    return geomkit::RegionOf({geomkit::Polygon(pts)});
}

GEOSGeometry* GeosPolygon(GEOSContextHandle_t h, const std::vector<GkPoint>& pts)
{
    std::vector<double> xy;
    for (const GkPoint& p : pts) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    xy.push_back(pts.front().x);
    xy.push_back(pts.front().y);
    return GEOSGeom_createPolygon_r(h, geomkit::Ring(h, xy), nullptr, 0);
}

// The regions' total area (holes negative) and their count.
double RegionsArea(GkList* regions)
{
    double area = 0;
    for (GkNode* rn = regions->head; rn; rn = rn->next)
        for (GkNode* ln = static_cast<GkRegion*>(rn->item)->loops->head; ln; ln = ln->next)
            area += gk_loop_area(static_cast<GkLoop*>(ln->item));
    return area;
}

void FreeRegions(GkList* regions)
{
    gk_list_free_with(regions, [](void* r) { gk_region_free(static_cast<GkRegion*>(r)); });
}

struct Tolerances {
    double factor;
    const char* name;
};
constexpr Tolerances kTolerances[] = {{10000, "factor 10000"}, {10, "factor 10"}};

// Union and difference of two traced outlines of n segments each; the
// segments of the 50,000 one are about as long as the distance tolerance.
void CheckBooleans(int n, double factor)
{
    const GkToleranceScope tolerances(1e-6, factor);
    const double delta = gk_get_distance_tolerance();
    std::mt19937 random(42);
    const std::vector<GkPoint> pa = Traced(random, {0, 0}, n);
    const std::vector<GkPoint> pb = Traced(random, {25, 15}, n);
    GeosContext geos;
    GeosGeom ga{geos.get(), GeosPolygon(geos.get(), pa)};
    GeosGeom gb{geos.get(), GeosPolygon(geos.get(), pb)};
    const double perimeter = Perimeter(pa) + Perimeter(pb);
    for (const bool is_union : {true, false}) {
        SCOPED_TRACE(std::string(is_union ? "union" : "difference") + " of " + std::to_string(n) +
                     " segments at factor " + std::to_string(factor));
        GkRegion* a = RegionOf(pa);
        GkRegion* b = RegionOf(pb);
        GkList* ours = is_union ? gk_region_union(a, b, nullptr) : gk_region_difference(a, b, nullptr);
        ASSERT_TRUE(ours);
        GeosGeom theirs{geos.get(), is_union ? GEOSUnion_r(geos.get(), ga.g, gb.g)
                                             : GEOSDifference_r(geos.get(), ga.g, gb.g)};
        double area = 0;
        GEOSArea_r(geos.get(), theirs.g, &area);
        EXPECT_EQ(ours->count, GEOSGetNumGeometries_r(geos.get(), theirs.g));
        EXPECT_NEAR(RegionsArea(ours), area, perimeter * delta);
        FreeRegions(ours);
        gk_region_free(a);
        gk_region_free(b);
    }
}

TEST(GkDenseOutlineGeos, BooleansOfTracedOutlinesAgreeWithGeos)
{
    for (const Tolerances& t : kTolerances)
        for (const int n : {1000, 10000})
            CheckBooleans(n, t.factor);
}

TEST(GkDenseOutlineGeos, BooleansWithSegmentsAsShortAsTheTolerance)
{
    CheckBooleans(50000, 10000);
    CheckBooleans(100000, 10000);
}

// The offset of a closed polygon against GEOS's round buffer drawn within
// a tenth of the distance tolerance.
// The polygon of the loop (within h of its arcs), without the repeated first point.
std::vector<GkPoint> Flattened(const GkLoop* loop, double h)
{
    const std::vector<double> xy = geomkit::FlattenLoop(loop, h);
    std::vector<GkPoint> pts;
    for (size_t i = 0; i + 3 < xy.size(); i += 2)
        pts.push_back(GkPoint{xy[i], xy[i + 1]});
    return pts;
}

void CheckOffset(const std::vector<GkPoint>& pts, double d, double factor, const std::string& what,
                 GkLoop* (*make)(const std::vector<GkPoint>&) = geomkit::Polygon)
{
    SCOPED_TRACE(what + " offset by " + std::to_string(d) + " at factor " + std::to_string(factor));
    const GkToleranceScope tolerances(1e-6, factor);
    const double delta = gk_get_distance_tolerance();
    GkLoop* loop = make(pts);
    GkList* out = gk_loop_offset(loop, d, nullptr, nullptr);
    ASSERT_TRUE(out);
    double ours = 0;
    double length = 0;
    // Result edges trace back to the loop's own edges or to none, never to
    // a working edge freed on the way (offsets made in steps included).
    std::set<const GkEdge*> edges;
    for (GkNode* node = loop->edges->head; node; node = node->next)
        edges.insert(static_cast<const GkEdge*>(node->item));
    for (GkNode* node = out->head; node; node = node->next) {
        const GkLoop* result = static_cast<const GkLoop*>(node->item);
        EXPECT_TRUE(result->closed);
        EXPECT_EQ(result->source, loop);
        int strays = 0;
        for (GkNode* e = result->edges->head; e; e = e->next) {
            const GkEdge* root = static_cast<const GkEdge*>(e->item)->source;
            strays += root && !edges.count(root) ? 1 : 0;
        }
        EXPECT_EQ(strays, 0);
        ours += gk_loop_area(result);
        length += gk_loop_length_between(result, nullptr, nullptr);
    }
    GeosContext geos;
    GkLoop* source = make(pts);
    GeosGeom polygon{geos.get(), GeosPolygon(geos.get(), Flattened(source, delta / 10))};
    gk_loop_free(source);
    const int quadrant =
        static_cast<int>(std::ceil((kPi / 2) / (2 * std::acos(1 - delta / (10 * std::fabs(d))))));
    GeosGeom buffer{geos.get(), GEOSBuffer_r(geos.get(), polygon.g, d, quadrant)};
    double theirs = 0;
    GEOSArea_r(geos.get(), buffer.g, &theirs);
    // GEOS leaves specks of no area where the buffer's sides touch.
    int parts = 0;
    for (int i = 0; i < GEOSGetNumGeometries_r(geos.get(), buffer.g); ++i) {
        double part = 0;
        GEOSArea_r(geos.get(), GEOSGetGeometryN_r(geos.get(), buffer.g, i), &part);
        parts += part > delta * delta ? 1 : 0;
    }
    EXPECT_EQ(out->count, parts);
    EXPECT_NEAR(ours, theirs, std::max(length, Perimeter(pts)) * delta);
    gk_list_free_with(out, [](void* l) { gk_loop_free(static_cast<GkLoop*>(l)); });
    gk_loop_free(loop);
}

TEST(GkDenseOutlineGeos, OffsetsOfDenseRingsAgreeWithGeosBuffers)
{
    for (const Tolerances& t : kTolerances)
        for (const int n : {200, 1000, 10000, 100000})
            for (const double d : {1.0, -1.0})
                CheckOffset(geomkit::WavyRing(n), d, t.factor, "ring of " + std::to_string(n));
}

TEST(GkDenseOutlineGeos, OffsetsOfDenseBulgedRingsAgreeWithGeosBuffers)
{
    // Trimmed joints of offset arcs leave ends apart by less than δ: unless
    // joined they add up to an error in the area of about 8 mm² here.
    // (GEOS takes seconds over the 10,000 arcs flattened within 1e-6 mm.)
    for (const Tolerances& t : kTolerances)
        for (const int n : {1000, 10000})
            if (n == 1000 || t.factor == 10000)
                CheckOffset(geomkit::WavyRing(n), 1.0, t.factor, "bulged ring of " + std::to_string(n),
                            geomkit::ArcLoop);
}

// Arcs bending towards the offset side more tightly than the distance: their
// own offsets vanish, and the offsets either side meet past them.
GkLoop* TightArcLoop(const std::vector<GkPoint>& points)
{
    GkList* edges = gk_list_new();
    for (size_t i = 0; i < points.size(); ++i)
        gk_list_append(
            edges,
            gk_edge_new(nullptr,
                        geomkit::Bulge(points[i], points[(i + 1) % points.size()], i % 2 ? 0.3 : -0.3), 1));
    return gk_loop_new(nullptr, edges);
}

TEST(GkDenseOutlineGeos, OffsetsOfRingsOfTightArcsAgreeWithGeosBuffers)
{
    for (const double d : {1.0, -1.0, 0.2})
        CheckOffset(geomkit::WavyRing(2000), d, 10000, "ring of tight arcs", TightArcLoop);
}

TEST(GkDenseOutlineGeos, OffsetsOfRingsOfArcsTooSmallForTheDistanceAgreeWithGeosBuffers)
{
    // Chords of 0.06 mm bulging by 0.009: the offset by 3 bridges them from
    // crest to crest.
    for (const double d : {3.0, -3.0})
        CheckOffset(geomkit::WavyRing(10000), d, 10000, "ring of tiny tight arcs", TightArcLoop);
}

TEST(GkDenseOutlineGeos, OffsetsOfACosineSpacedAirfoilAgreeWithGeosBuffers)
{
    for (const Tolerances& t : kTolerances)
        for (const double d : {0.5, -0.5, 3.0})
            CheckOffset(geomkit::DenseAirfoil(), d, t.factor, "airfoil");
}

TEST(GkDenseOutlineGeos, OffsetsOfATracedOutlineAgreeWithGeosBuffers)
{
    // Steps of about 0.01 mm, the distance tolerance of the design program,
    // jittering by up to 4 µm.
    std::mt19937 random(7);
    const std::vector<GkPoint> pts = Traced(random, {0, 0}, 5000, 0.004, 0.1);
    for (const Tolerances& t : kTolerances)
        for (const double d : {0.5, -0.5})
            CheckOffset(pts, d, t.factor, "traced outline");
}

// Jitter as large as the tolerance itself: a zigzag of 0.01 mm steps turning
// by up to 90°, its offsets trimmed through thousands of crossing pieces.
TEST(GkDenseOutlineGeos, OffsetsOfAnOutlineJitteringByTheTolerance)
{
    for (unsigned seed : {7u, 1u, 2u, 3u, 11u, 23u}) {
        std::mt19937 random(seed);
        const std::vector<GkPoint> pts = Traced(random, {0, 0}, 5000, 0.01, 0.1);
        for (const double d : {0.5, -0.5, 0.05, -0.05, 2.0, -2.0})
            CheckOffset(pts, d, 10000, "jittering outline seed " + std::to_string(seed));
    }
}

// More such outlines, among them some whose crossings meet three at a time
// within the tolerance: every offset comes back right at once or in steps.
TEST(GkDenseOutlineGeos, OffsetsOfOtherJitteringOutlinesAgreeWithGeos)
{
    for (unsigned seed = 100; seed <= 111; ++seed) {
        std::mt19937 random(seed);
        const std::vector<GkPoint> pts = Traced(random, {0, 0}, 5000, 0.01, 0.1);
        for (const double d : {0.1, 0.2, 0.5, 2.0, -0.1, -5.0})
            CheckOffset(pts, d, 10000, "jittering outline seed " + std::to_string(seed));
    }
}

} // namespace
