/*
 * Builds random pairs of regions, runs union and difference on them both in the kernel and in
 * GEOS, and expects equal areas and equal numbers of result pieces. Each test hands CrossCheck a
 * generator for its family of shapes and a rule for the allowed area error. The kernel works on
 * the curves themselves, while GEOS gets polygons flattened within the chord tolerance, so
 * straight-sided families allow only rounding error and the arc family allows for the chords.
 * CrossCheck owns the generated regions and frees them after both sides have answered.
 */
#include "geomkit/Builders.h"
#include "geomkit/Geos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace gk_region_geos_test {

using namespace geomkit;

namespace {

using DesignTolerances = GkToleranceScope;

class Geos
{
public:
    Geos() : handle_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(handle_); }
    GEOSContextHandle_t get() const { return handle_; }

private:
    GEOSContextHandle_t handle_;
};

// The zero defaults stand for an empty result, and also for a GEOS operation that returned no
// geometry.
struct Outcome {
    double area = 0;
    int regions = 0;
};

// Adds up the areas of all loops without telling holes apart, so it counts on a hole's clockwise
// loop giving a negative area.
Outcome Ours(GkRegion* a, GkRegion* b, bool is_union)
{
    GkList* result = is_union ? gk_region_union(a, b, nullptr) : gk_region_difference(a, b, nullptr);
    Outcome out;
    for (GkNode* n = result->head; n; n = n->next) {
        const GkRegion* r = static_cast<const GkRegion*>(n->item);
        for (GkNode* l = r->loops->head; l; l = l->next)
            out.area += gk_loop_area(static_cast<const GkLoop*>(l->item));
        ++out.regions;
    }
    // The result list and its regions belong to this function; a and b stay with the caller, which
    // frees them later.
    gk_list_free_with(result, [](void* r) { gk_region_free(static_cast<GkRegion*>(r)); });
    return out;
}

// The flattened copies and the result are GEOS objects made in the caller's context, so they are
// destroyed here, before that context ends.
Outcome Theirs(const Geos& geos, const GkRegion* a, const GkRegion* b, bool is_union, double h)
{
    GEOSGeometry* ga = ToGeos(geos.get(), a, h);
    GEOSGeometry* gb = ToGeos(geos.get(), b, h);
    GEOSGeometry* r = is_union ? GEOSUnion_r(geos.get(), ga, gb) : GEOSDifference_r(geos.get(), ga, gb);
    Outcome out;
    if (r) {
        GEOSArea_r(geos.get(), r, &out.area);
        // A lone polygon counts as one geometry and a multipolygon as its parts; emptiness is
        // asked first because an empty polygon would count as one too.
        out.regions = GEOSisEmpty_r(geos.get(), r) ? 0 : GEOSGetNumGeometries_r(geos.get(), r);
        GEOSGeom_destroy_r(geos.get(), r);
    }
    GEOSGeom_destroy_r(geos.get(), ga);
    GEOSGeom_destroy_r(geos.get(), gb);
    return out;
}

// Adds the lengths of the first and last loops, which covers a region of one or two loops; the
// count check keeps a single loop from being added twice.
double Perimeter(const GkRegion* region)
{
    return gk_loop_length_between(static_cast<const GkLoop*>(region->loops->head->item), nullptr, nullptr) +
           (region->loops->count > 1
                ? gk_loop_length_between(static_cast<const GkLoop*>(region->loops->tail->item), nullptr,
                                         nullptr)
                : 0.0);
}

// Runs union and difference of make() pairs against GEOS: areas agree within
// `slack(a, b)`, and the numbers of result regions agree.
void CrossCheck(const std::string& family, int pairs, double h,
                const std::function<std::pair<GkRegion*, GkRegion*>(std::mt19937&)>& make,
                const std::function<double(const GkRegion*, const GkRegion*, double)>& slack)
{
    DesignTolerances tolerances;
    Geos geos;
    // The fixed seed repeats the same shapes on each run of a build. Another compiler or standard
    // library may draw others, as distributions and argument order are left to them.
    std::mt19937 random(1234567);
    for (int k = 0; k < pairs; ++k) {
        for (bool is_union : {true, false}) {
            SCOPED_TRACE(family + " pair " + std::to_string(k) + (is_union ? " union" : " difference"));
            // A fresh pair is drawn for each operation, so 60 pairs mean 60 unions and 60
            // differences on 120 different pairs.
            auto [a, b] = make(random);
            const Outcome theirs = Theirs(geos, a, b, is_union, h);
            // GEOS and the allowance read the regions as built, before Ours passes them to the
            // kernel by non-const pointer.
            const double allowed = slack(a, b, theirs.area);
            const Outcome ours = Ours(a, b, is_union);
            EXPECT_NEAR(ours.area, theirs.area, allowed);
            EXPECT_EQ(ours.regions, theirs.regions);
            gk_region_free(a);
            gk_region_free(b);
        }
    }
}

TEST(GkRegionGeos, RandomPolygons)
{
    CrossCheck(
        "polygons", 60, 0.01,
        [](std::mt19937& random) {
            std::uniform_int_distribution<int> count(3, 80);
            std::uniform_real_distribution<double> shift(-60, 60);
            GkRegion* a = RegionOf({Polygon(StarPoints(random, {0, 0}, count(random), 20, 50))});
            GkRegion* b = RegionOf(
                {Polygon(StarPoints(random, {shift(random), shift(random)}, count(random), 20, 50))});
            return std::make_pair(a, b);
        },
        [](const GkRegion*, const GkRegion*, double area) { return 1e-9 * std::max(1.0, area); });
}

TEST(GkRegionGeos, RandomPolygonsWithHoles)
{
    CrossCheck(
        "polygons with holes", 40, 0.01,
        [](std::mt19937& random) {
            // At least 12 vertices keep the outer sides farther than 0.89 · 25 = 22.25 from the
            // centre, so a hole reaching at most 18 lies strictly inside.
            std::uniform_int_distribution<int> count(12, 60);
            std::uniform_real_distribution<double> shift(-50, 50);
            auto holed = [&](GkPoint c) {
                GkLoop* hole = Polygon(StarPoints(random, c, count(random), 8, 18));
                gk_loop_reverse(hole);
                // The outer loop must come first: ToGeos takes the first loop as the shell and the
                // rest as holes.
                return RegionOf({Polygon(StarPoints(random, c, count(random), 25, 50)), hole});
            };
            GkRegion* a = holed({0, 0});
            GkRegion* b = holed({shift(random), shift(random)});
            return std::make_pair(a, b);
        },
        [](const GkRegion*, const GkRegion*, double area) { return 1e-9 * std::max(1.0, area); });
}

// A skyline on the integer grid: columns of random heights over [x0, x0 + w],
// counter-clockwise from (x0, y0). Two skylines share long stretches of
// their bottoms and sides, and many vertices.
GkRegion* Skyline(std::mt19937& random, int x0, int y0, int w, int h)
{
    std::uniform_int_distribution<int> height(1, h);
    std::vector<GkPoint> pts{{double(x0), double(y0)}, {double(x0 + w), double(y0)}};
    // No height equals -1, so the first column adds its two corners.
    int prev = -1;
    for (int x = x0 + w; x > x0; --x) {
        const int top = height(random);
        if (top != prev) {
            pts.push_back(GkPoint{double(x), double(y0 + top)});
            pts.push_back(GkPoint{double(x - 1), double(y0 + top)});
        } else {
            // A column as high as its right neighbour only moves the last corner left. Heights 2,
            // 2, 5 from the right over [0, 3] give (3,2), (1,2), (1,5), (0,5) after the base.
            pts.back().x = x - 1;
        }
        prev = top;
    }
    // Drop collinear points between equal heights.
    std::vector<GkPoint> clean;
    for (size_t i = 0; i < pts.size(); ++i) {
        const GkPoint& a = pts[(i + pts.size() - 1) % pts.size()];
        const GkPoint& b = pts[i];
        const GkPoint& c = pts[(i + 1) % pts.size()];
        // Comparing with exactly zero works because small integer coordinates multiply without
        // rounding. The corner (3,0), (3,2), (1,2) gives 0 · 0 - 2 · (-2) = 4 and stays.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) != 0)
            clean.push_back(b);
    }
    return RegionOf({Polygon(clean)});
}

TEST(GkRegionGeos, GridSkylinesWithSharedEdgesAndVertices)
{
    CrossCheck(
        "skylines", 60, 0.01,
        [](std::mt19937& random) {
            std::uniform_int_distribution<int> shift(-3, 3);
            std::uniform_int_distribution<int> width(2, 12);
            GkRegion* a = Skyline(random, 0, 0, width(random), 6);
            // The y shift is zero in about 3 of 7 pairs, a third forced and a seventh of the
            // others by chance, so that bottoms often lie on one line.
            GkRegion* b =
                Skyline(random, shift(random), random() % 3 == 0 ? 0 : shift(random), width(random), 6);
            return std::make_pair(a, b);
        },
        [](const GkRegion*, const GkRegion*, double area) { return 1e-9 * std::max(1.0, area); });
}

TEST(GkRegionGeos, PolygonsThroughEachOthersVertices)
{
    CrossCheck(
        "shared vertices", 40, 0.01,
        [](std::mt19937& random) {
            std::uniform_int_distribution<int> count(12, 40);
            std::uniform_int_distribution<int> step(2, 4);
            const std::vector<GkPoint> pa = StarPoints(random, {0, 0}, count(random), 20, 50);
            // B runs through every k-th vertex of A and bulges out between them.
            const int k = step(random);
            std::vector<GkPoint> pb;
            // Vertices left over after the last full step are skipped: 13 vertices with k = 4 give
            // i = 0, 4, 8, and B closes from its last bulge straight to the first vertex.
            for (size_t i = 0; i + k <= pa.size(); i += k) {
                pb.push_back(pa[i]);
                const GkPoint& next = pa[(i + k) % pa.size()];
                // This is the midpoint pushed out to 1.5 times its distance from the origin, which
                // works as a bulge because A is centred there.
                pb.push_back(GkPoint{(pa[i].x + next.x) * 0.75, (pa[i].y + next.y) * 0.75});
            }
            return std::make_pair(RegionOf({Polygon(pa)}), RegionOf({Polygon(pb)}));
        },
        [](const GkRegion*, const GkRegion*, double area) { return 1e-9 * std::max(1.0, area); });
}

// A counter-clockwise square of side s at (x, y) with corners rounded by r.
GkLoop* RoundedSquare(double x, double y, double s, double r)
{
    // A bulge is the tangent of a quarter of the arc's angle; a 90° corner gives tan(22.5°), about
    // 0.414, positive for counter-clockwise.
    const double k = std::tan(kPi / 8);
    auto line = [](GkPoint a, GkPoint b) { return gk_line_new(&a, &b); };
    auto arc = [k](GkPoint a, GkPoint b) { return gk_arc_new_bulge(&a, &b, k); };
    // The curves run head to tail around the square, and r must stay below s / 2 for the straight
    // sides to keep a length.
    GkCurve* curves[8] = {
        line({x + r, y}, {x + s - r, y}),         arc({x + s - r, y}, {x + s, y + r}),
        line({x + s, y + r}, {x + s, y + s - r}), arc({x + s, y + s - r}, {x + s - r, y + s}),
        line({x + s - r, y + s}, {x + r, y + s}), arc({x + r, y + s}, {x, y + s - r}),
        line({x, y + s - r}, {x, y + r}),         arc({x, y + r}, {x + r, y})};
    GkList* edges = gk_list_new();
    for (GkCurve* c : curves)
        gk_list_append(edges, gk_edge_new(nullptr, c, 1));
    return gk_loop_new(nullptr, edges);
}

GkLoop* Disc(double x, double y, double r)
{
    return Circle({x, y}, r);
}

TEST(GkRegionGeos, ArcShapesFlattened)
{
    const double h = 1e-3;
    CrossCheck(
        "arc shapes", 40, h,
        [](std::mt19937& random) {
            std::uniform_real_distribution<double> pos(-10, 10);
            std::uniform_real_distribution<double> size(5, 20);
            // A corner radius of at most 0.45 of the side leaves at least a tenth of it straight;
            // below, the fixed radius 2 leaves at least 1 of a side of 5.
            std::uniform_real_distribution<double> round(0.2, 0.45);
            const double s = size(random);
            GkRegion* a = RegionOf({RoundedSquare(pos(random), pos(random), s, s * round(random))});
            GkRegion* b = random() % 2 ? RegionOf({Disc(pos(random), pos(random), size(random) / 2)})
                                       : RegionOf({RoundedSquare(pos(random), pos(random), size(random), 2)});
            return std::make_pair(a, b);
        },
        // Chords of sagitta at most h lose at most h per unit of arc length.
        [h](const GkRegion* a, const GkRegion* b, double) { return h * (Perimeter(a) + Perimeter(b)); });
}

} // namespace

} // namespace gk_region_geos_test
