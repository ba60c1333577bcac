/*
 * Checks how DXF entities become kernel curves, from small drawings written on the fly and from
 * fixture files made by another library. Helpers build group lists, write them to a temporary
 * file, and read back owned curves, which the tests inspect through their type, parameter range,
 * box and points. Entities that yield no usable curve are skipped, so a missing curve shows up as
 * an empty or shorter result. Readers have to seek to a section before they read entities from it.
 */
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkOwned.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/dxf/GkDxf.h"

#include "GkDxfTestFiles.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using FilePtr = std::unique_ptr<GkDxfFile, DxfFileCloser>;

using CurvePtr = GkCurvePtr;

using CurveListPtr = GkCurveListPtr;

std::string FixturePath(const char* name)
{
    return std::string(TF_TEST_DATA_DIR) + "/dxf/" + name;
}

// Every curve of the ENTITIES section written from the groups.
std::vector<CurvePtr> ReadCurves(const DxfGroups& body, const GkDxfFilter* filter = nullptr)
{
    // Locals are destroyed in reverse order, so the file, declared after the directory, is closed
    // before the directory object goes.
    TempDir dir;
    WriteAll(dir.file("in.dxf"), AsciiDxf(EntitiesSection(body)));
    FilePtr file(gk_dxf_open(dir.file("in.dxf").c_str(), GK_DXF_READ));
    std::vector<CurvePtr> curves;
    // A file that fails to open or has no such section gives the same empty result as one without
    // curves.
    if (!file || !gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES))
        return curves;
    // The caller owns each curve the reader returns, so it goes straight into a smart pointer.
    // Null ends the loop.
    while (GkCurve* curve = gk_dxf_read_curve(file.get(), filter))
        curves.emplace_back(curve);
    return curves;
}

// Null means that the number of curves was not exactly one, so a test that expects null covers
// entities the reader passes over.
CurvePtr ReadOneCurve(const DxfGroups& body)
{
    auto curves = ReadCurves(body);
    return curves.size() == 1 ? std::move(curves[0]) : nullptr;
}

// A bulge of 0 is a straight segment and 1 a half circle; the sign gives the side. In general it
// is the tangent of a quarter of the arc's angle.
struct Vertex {
    double x, y, bulge;
};

// The vertex sequence of a polyline curve, each with the bulge of the segment it starts.
std::vector<Vertex> Vertices(const GkCurve* curve)
{
    // n vertices make n - 1 segments. Each segment contributes its start and bulge; the last one
    // also adds its end with bulge 0, as no segment begins there. Fewer than two vertices give an
    // empty result.
    std::vector<Vertex> out;
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    const int32_t n = gk_polyline_vertex_count(curve);
    for (int32_t i = 0; i + 1 < n; ++i) {
        GkPoint start, end;
        double bulge = 0;
        EXPECT_TRUE(gk_polyline_segment_points(data, i, &start, &end, &bulge));
        out.push_back({start.x, start.y, bulge});
        if (i + 2 == n)
            out.push_back({end.x, end.y, 0.0});
    }
    return out;
}

// Drops the bulges, for tests that compare corner positions alone.
std::vector<std::pair<double, double>> Points(const GkCurve* curve)
{
    std::vector<std::pair<double, double>> out;
    for (const Vertex& v : Vertices(curve))
        out.emplace_back(v.x, v.y);
    return out;
}

// The output starts as NaN, so after a failed evaluation the caller's comparisons fail too instead
// of passing on leftover values.
GkPoint PointAt(const GkCurve* curve, double t)
{
    GkCurveParam p{t, curve->start.index};
    GkPoint out{NAN, NAN};
    EXPECT_TRUE(gk_curve_eval_point(curve, &p, &out));
    return out;
}

// The corners use the codes 10/20, 11/21, 12/22 and 13/23 in the order given; that order matters
// for SOLID. std::to_string writes six decimals, which is exact for the small whole numbers used
// here.
DxfGroups Corners(const char* type, std::initializer_list<std::pair<double, double>> corners)
{
    DxfGroups groups = {{0, type}, {8, "0"}};
    int code = 10;
    for (const auto& [x, y] : corners) {
        groups.push_back({code, std::to_string(x)});
        groups.push_back({code + 10, std::to_string(y)});
        ++code;
    }
    return groups;
}

// Writes a header, one VERTEX per entry and the closing SEQEND. In the header, 70 holds the
// polyline's flags (1 closed, 4 spline-fit) and 75 the smoothing type; in a vertex, 42 is the
// bulge and 70 the vertex flags (8 fitted point, 16 frame control point).
DxfGroups Polyline(int flags, int smooth, const std::vector<Vertex>& vertices, int vertexFlags = 0)
{
    DxfGroups groups = {
        {0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}, {75, std::to_string(smooth)}};
    for (const Vertex& v : vertices) {
        groups.insert(groups.end(), {{0, "VERTEX"},
                                     {8, "0"},
                                     {10, std::to_string(v.x)},
                                     {20, std::to_string(v.y)},
                                     {42, std::to_string(v.bulge)},
                                     {70, std::to_string(vertexFlags)}});
    }
    groups.push_back({0, "SEQEND"});
    return groups;
}

} // namespace

TEST(GkDxfCurves, ArcsRunCounterClockwiseFromStartToEndAngle)
{
    struct Case {
        double start, end; // degrees in the file
        double startAngle, sweep;
    };
    // The sweep is the end minus the start, brought into one turn: 10 - 350 = -340 becomes 20, 400
    // - 0 becomes 40, and -90 - 90 = -180 becomes 180.
    const Case cases[] = {
        {350, 10, 350, 20},
        {30, 120, 30, 90},
        {0, 400, 0, 40}, // a whole turn more is the same end angle
        {90, -90, 90, 180},
    };
    for (const Case& c : cases) {
        CurvePtr arc = ReadOneCurve({{0, "ARC"},
                                     {10, "1"},
                                     {20, "2"},
                                     {40, "3"},
                                     {50, std::to_string(c.start)},
                                     {51, std::to_string(c.end)}});
        ASSERT_TRUE(arc);
        ASSERT_EQ(arc->type, GK_TYPE_ARC);
        GkPoint centre;
        double radius, startAngle, sweep;
        int32_t direction;
        ASSERT_TRUE(gk_arc_get_data(arc.get(), &centre, &radius, &startAngle, &sweep, &direction));
        EXPECT_NEAR(centre.x, 1, 1e-9);
        EXPECT_NEAR(centre.y, 2, 1e-9);
        EXPECT_NEAR(radius, 3, 1e-9);
        // The kernel returns radians while the file and the table hold degrees.
        EXPECT_NEAR(startAngle * 180 / std::numbers::pi, c.startAngle, 1e-9) << c.start;
        EXPECT_NEAR(sweep * 180 / std::numbers::pi, c.sweep, 1e-9) << c.start;
        EXPECT_EQ(direction, 1);
    }
    // Equal angles sweep nothing: the arc starts and ends at the start angle.
    CurvePtr empty = ReadOneCurve({{0, "ARC"}, {40, "2"}, {50, "90"}, {51, "90"}});
    // The entity has no groups 10 and 20, so its centre is read as (0, 0), and radius 2 at 90°
    // puts both ends at (0, 2).
    ASSERT_TRUE(empty);
    GkPoint start, end;
    gk_curve_start_point(empty.get(), &start);
    gk_curve_end_point(empty.get(), &end);
    EXPECT_NEAR(start.x, 0, 1e-12);
    EXPECT_NEAR(start.y, 2, 1e-12);
    EXPECT_NEAR(end.y, 2, 1e-12);
}

// Angles a whole number of turns apart, but not equal, mean a full circle. Plain reduction to one
// turn could give nearly 0 instead of 2π, so the cases cover offsets, two turns and a negative
// turn.
TEST(GkDxfCurves, ArcsOfWholeTurnsAreFullCircles)
{
    // 360 degrees times the file's degree factor lies a hair off 2π either way.
    const double cases[][2] = {{0, 360}, {10, 370}, {-90, 270}, {0, 720}, {0, -360}, {45.5, 405.5}};
    for (const auto& c : cases) {
        CurvePtr arc = ReadOneCurve({{0, "ARC"},
                                     {10, "1"},
                                     {20, "2"},
                                     {40, "3"},
                                     {50, std::to_string(c[0])},
                                     {51, std::to_string(c[1])}});
        ASSERT_TRUE(arc) << c[0] << " " << c[1];
        GkPoint centre;
        double radius, startAngle, sweep;
        int32_t direction;
        ASSERT_TRUE(gk_arc_get_data(arc.get(), &centre, &radius, &startAngle, &sweep, &direction));
        EXPECT_NEAR(sweep, 2 * std::numbers::pi, 1e-9) << c[0] << " " << c[1];
        // Radius 3 gives a length of 2π·3 = 6π. The box confirms that the circle is complete: 1 -
        // 3 = -2 on the left and 2 + 3 = 5 at the top.
        EXPECT_NEAR(gk_curve_length(arc.get()), 6 * std::numbers::pi, 1e-9) << c[0] << " " << c[1];
        EXPECT_NEAR(arc->box.min.x, -2, 1e-9) << c[0] << " " << c[1];
        EXPECT_NEAR(arc->box.max.y, 5, 1e-9) << c[0] << " " << c[1];
    }
}

TEST(GkDxfCurves, LinesAndCircles)
{
    // Group 30 is a z coordinate, and the curve is flat, so the value 9 must not disturb x and y.
    CurvePtr line = ReadOneCurve({{0, "LINE"}, {10, "1"}, {20, "2"}, {30, "9"}, {11, "4"}, {21, "6"}});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, GK_TYPE_LINE);
    EXPECT_EQ(PointAt(line.get(), 1).x, 4);
    EXPECT_EQ(PointAt(line.get(), 1).y, 6);

    CurvePtr circle = ReadOneCurve({{0, "CIRCLE"}, {10, "1"}, {20, "2"}, {40, "3"}});
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->type, GK_TYPE_ARC);
    // A circle's parameter runs from 0 to 2, one unit for each half.
    EXPECT_EQ(circle->end.t, 2);
    EXPECT_NEAR(circle->box.min.x, -2, 1e-9);
    EXPECT_NEAR(circle->box.max.y, 5, 1e-9);
}

TEST(GkDxfCurves, CornerEntitiesBecomePolylines)
{
    using P = std::vector<std::pair<double, double>>;
    struct Case {
        DxfGroups entity;
        P expected;
    };
    // SOLID stores its last two corners crosswise, so (0, 4), (4, 4) comes out as (4, 4), (0, 4),
    // and the outline is closed. When the third and fourth corners coincide, one is dropped and a
    // triangle remains. 3DFACE and TRACE keep the file's order and stay open.
    const Case cases[] = {
        {Corners("SOLID", {{0, 0}, {4, 0}, {2, 3}, {2, 3}}), P{{0, 0}, {4, 0}, {2, 3}, {0, 0}}},
        {Corners("SOLID", {{0, 0}, {4, 0}, {0, 4}, {4, 4}}), P{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {Corners("3DFACE", {{0, 0}, {1, 0}, {1, 1}, {1, 1}}), P{{0, 0}, {1, 0}, {1, 1}}},
        {Corners("3DFACE", {{0, 0}, {2, 0}, {2, 2}, {0, 3}}), P{{0, 0}, {2, 0}, {2, 2}, {0, 3}}},
        {Corners("TRACE", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}), P{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        CurvePtr curve = ReadOneCurve(c.entity);
        ASSERT_TRUE(curve) << c.entity[0].second;
        ASSERT_EQ(curve->type, GK_TYPE_POLYLINE);
        EXPECT_EQ(Points(curve.get()), c.expected) << c.entity[0].second;
        // Each segment takes one unit of t, so the range ends at the number of points less one: 4
        // for the closed square.
        EXPECT_EQ(curve->end.t, static_cast<double>(c.expected.size() - 1));
    }
}

// Flag 1 closes the polyline. Three vertices in the file become four in the curve, so t runs to 3
// and the last bulge gets a segment of its own.
TEST(GkDxfCurves, ClosedBulgePolylineRepeatsItsFirstVertex)
{
    CurvePtr curve = ReadOneCurve(Polyline(1, 0, {{0, 0, 0.5}, {4, 0, -0.25}, {2, 3, 1}}));
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->type, GK_TYPE_POLYLINE);
    EXPECT_EQ(curve->start.t, 0);
    EXPECT_EQ(curve->end.t, 3);
    const auto vertices = Vertices(curve.get());
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[3].x, 0);
    EXPECT_EQ(vertices[3].y, 0);
    EXPECT_EQ(vertices[0].bulge, 0.5);
    EXPECT_EQ(vertices[1].bulge, -0.25);
    EXPECT_EQ(vertices[2].bulge, 1); // the closing segment keeps the last bulge
    // The closing half circle from (2, 3) to (0, 0) passes its middle at t = 2.5.
    const GkPoint middle = PointAt(curve.get(), 2.5);
    // The centre is the chord's middle (1, 1.5), and the radius is half the chord, about 1.803. A
    // straight closing segment would pass through the centre itself and give a distance of 0.
    EXPECT_NEAR(std::hypot(middle.x - 1, middle.y - 1.5), std::hypot(1, 1.5), 1e-9);
}

// One vertex, closed or not, forms no segment, and non-finite numbers would spread into boxes and
// lengths, so the reader gives no curve for any of these.
TEST(GkDxfCurves, DegeneratePolylinesGiveNoCurve)
{
    EXPECT_FALSE(ReadOneCurve(Polyline(0, 0, {{1, 1, 0}})));
    EXPECT_FALSE(ReadOneCurve(Polyline(1, 0, {{1, 1, 0}})));
    EXPECT_FALSE(ReadOneCurve(Polyline(0, 0, {})));
    EXPECT_FALSE(ReadOneCurve(Polyline(0, 3, {{0, 0, 0}, {1, 0, 0}})));                // an unknown smoothing
    // A cubic has order 4 and needs at least four control points, so three frame points are too
    // few. The next case has four vertices, but flag 8 marks them as fitted points and leaves no
    // control points.
    EXPECT_FALSE(ReadOneCurve(Polyline(0, 6, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 16))); // 3 frame points
    EXPECT_FALSE(ReadOneCurve(Polyline(0, 6, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 3, 0}}, 8))); // no frame
    EXPECT_FALSE(ReadOneCurve({{0, "LINE"}, {10, "nan"}, {11, "1"}}));
    EXPECT_FALSE(ReadOneCurve({{0, "CIRCLE"}, {40, "inf"}}));
    // std::to_string turns the NaN into text, so the bulge reaches the reader as a group 42 that
    // is not a number.
    EXPECT_FALSE(ReadOneCurve(Polyline(0, 0, {{0, 0, 0}, {1, 0, NAN}})));
    // Beyond a double's range: read as the largest double, meant as no number.
    EXPECT_FALSE(ReadOneCurve({{0, "LINE"}, {10, "1e400"}, {11, "1"}}));
    // The end angle is valid here, so the radius alone is what rules the arc out. The polyline
    // below does the same with a bulge.
    EXPECT_FALSE(ReadOneCurve({{0, "ARC"}, {40, "-1e803"}, {51, "90"}}));
    EXPECT_FALSE(ReadOneCurve(
        {{0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {42, "1e803"}, {0, "VERTEX"}, {10, "1"}, {0, "SEQEND"}}));
}

TEST(GkDxfCurves, LongPolylinesAreKeptInBlocksSharingAVertex)
{
    std::vector<Vertex> vertices;
    // The y values repeat every 7 vertices and the bulges every 3, so a vertex lost, doubled or
    // shifted at a block boundary shows up in the comparison.
    for (int i = 0; i < 25000; ++i)
        vertices.push_back({static_cast<double>(i), static_cast<double>(i % 7), i % 3 == 0 ? 0.25 : 0.0});
    CurvePtr curve = ReadOneCurve(Polyline(0, 0, vertices));
    ASSERT_TRUE(curve);
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    ASSERT_EQ(gk_polyline_chunk_count(data), 3);
    // Each later block begins with the last vertex of the block before it. The new vertices are
    // therefore 10000, 9999 and 5001, which add up to 25000.
    const int32_t expected[] = {10000, 10000, 5002};
    for (int32_t k = 0; k < 3; ++k) {
        GkVertexChunk chunk;
        ASSERT_TRUE(gk_polyline_get_chunk(data, k, &chunk));
        EXPECT_EQ(chunk.count, expected[k]);
    }
    EXPECT_EQ(gk_polyline_vertex_count(curve.get()), 25000);
    EXPECT_EQ(curve->end.t, 24999);
    const auto read = Vertices(curve.get());
    ASSERT_EQ(read.size(), vertices.size());
    // The last vertex is left out because its bulge has no segment: the file gives vertex 24999 a
    // bulge of 0.25, as 24999 % 3 is 0, while Vertices reports 0 there.
    for (size_t i = 0; i + 1 < read.size(); ++i) {
        ASSERT_EQ(read[i].x, vertices[i].x) << i;
        ASSERT_EQ(read[i].y, vertices[i].y) << i;
        ASSERT_EQ(read[i].bulge, vertices[i].bulge) << i;
    }
    // The last segment starts at vertex 24998, whose bulge is 0, so the box ends exactly at the
    // final vertex.
    EXPECT_EQ(curve->box.max.x, 24999);
}

// Smoothing type 6 asks for a cubic and 5 for a quadratic B-spline. The vertices with flag 16 are
// its control points, and the fitted points stored beside them are ignored.
TEST(GkDxfCurves, SplineFitPolylinesUseTheirFrameControlPoints)
{
    std::vector<Vertex> vertices = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}};
    DxfGroups cubic = Polyline(4, 6, vertices, 16);
    // Fitted vertices (flag 8) are not control points.
    cubic.insert(cubic.end() - 1, {{0, "VERTEX"}, {10, "100"}, {20, "100"}, {70, "8"}});
    CurvePtr curve = ReadOneCurve(cubic);
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->type, GK_TYPE_SPLINE);
    const auto* data = static_cast<const GkSplineData*>(curve->data);
    ASSERT_EQ(data->order, 4);
    // Five frame points count, although the file holds six vertices. Order 4 then needs 5 + 4 = 9
    // knots: four at each end and one inside, which gives two spans and a range of 0 to 2.
    ASSERT_EQ(data->count, 5);
    EXPECT_EQ(std::vector<double>(data->knots, data->knots + 9),
              (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(curve->start.t, 0);
    EXPECT_EQ(curve->end.t, 2);
    // With the end knot repeated four times, the curve ends on its last control point, (6, 1).
    EXPECT_EQ(PointAt(curve.get(), 2).x, 6);
    // A spline's box covers its control points, so the fitted vertex at (100, 100) would show up
    // here if it had been taken for one.
    EXPECT_LT(curve->box.max.x, 100);

    // Three points are the fewest a quadratic can have. The polyline's flag 4 is not set in this
    // case, and a spline is still expected.
    CurvePtr quadratic = ReadOneCurve(Polyline(0, 5, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 16));
    ASSERT_TRUE(quadratic);
    EXPECT_EQ(static_cast<const GkSplineData*>(quadratic->data)->order, 3);

    // Closed: the curve returns to where it starts.
    CurvePtr closed = ReadOneCurve(Polyline(1, 6, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 16));
    ASSERT_TRUE(closed);
    // Closing adds as many control points as the degree: 4 frame points + 3 = 7.
    EXPECT_EQ(static_cast<const GkSplineData*>(closed->data)->count, 7);
    const GkPoint first = PointAt(closed.get(), closed->start.t);
    const GkPoint last = PointAt(closed.get(), closed->end.t);
    EXPECT_NEAR(first.x, last.x, 1e-9);
    EXPECT_NEAR(first.y, last.y, 1e-9);
}

TEST(GkDxfCurves, ReadCurveSkipsEntitiesWithoutACurve)
{
    // LINE, CIRCLE and ARC give the three curves; POINT, TEXT, INSERT, 3DLINE and SHAPE are passed
    // over without ending the read. On layer A there are two curves, the LINE and the ARC.
    const DxfGroups body = {{0, "POINT"}, {10, "1"},     {0, "TEXT"}, {1, "t"},    {0, "INSERT"},
                            {2, "B"},     {0, "3DLINE"}, {11, "1"},   {0, "LINE"}, {8, "A"},
                            {11, "1"},    {0, "CIRCLE"}, {8, "B"},    {40, "1"},   {0, "SHAPE"},
                            {0, "ARC"},   {8, "A"},      {40, "1"},   {51, "90"}};
    const auto curves = ReadCurves(body);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0]->type, GK_TYPE_LINE);
    EXPECT_EQ(curves[1]->type, GK_TYPE_ARC);
    std::unique_ptr<GkDxfFilter, void (*)(GkDxfFilter*)> filter(
        gk_dxf_filter_new(GK_DXF_ALL_TYPES, "A", GK_DXF_ANY_COLOR), gk_dxf_filter_free);
    EXPECT_EQ(ReadCurves(body, filter.get()).size(), 2u);
}

// Both files hold the same drawing. Each is checked against the expected list of types first, and
// then the boxes of the two are compared.
TEST(GkDxfCurves, ReadsTheIndependentLibrarysFilesAlikeInAsciiAndBinary)
{
    std::vector<std::vector<GkBox>> boxes;
    for (const char* name : {"ezdxf_r12.dxf", "ezdxf_r12_binary.dxf"}) {
        CurveListPtr curves(gk_dxf_read_file_curves(FixturePath(name).c_str(), nullptr, nullptr, nullptr));
        ASSERT_TRUE(curves) << name;
        std::vector<GkBox> found;
        // The types are listed in file order. Two of the four plain POLYLINE entities come out as
        // type 4, not as the type 2 that a 3DFACE gives.
        std::vector<int32_t> types;
        // The list owns its curves and frees them at the end of each pass, so the boxes are copied
        // out for the comparison between files.
        for (GkNode* node = gk_list_first(curves.get()); node; node = gk_node_next(node)) {
            const auto* curve = static_cast<const GkCurve*>(gk_node_data(node));
            found.push_back(curve->box);
            types.push_back(curve->type);
        }
        // LINE, CIRCLE, 2 ARC, 4 POLYLINE, 2 3DFACE, SOLID, TRACE, LINE and POLYLINE
        // with extended data, LINE; POINT, TEXT and the INSERTs give no curve.
        EXPECT_EQ(types, (std::vector<int32_t>{0, 1, 1, 1, 2, 2, 4, 4, 2, 2, 2, 2, 0, 2, 0})) << name;
        boxes.push_back(found);
    }
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(boxes[0].size(), boxes[1].size());
    for (size_t i = 0; i < boxes[0].size(); ++i) {
        // Exact equality is meant: a number read from text must be the same double as its binary
        // form.
        EXPECT_EQ(boxes[0][i].min.x, boxes[1][i].min.x) << i;
        EXPECT_EQ(boxes[0][i].max.y, boxes[1][i].max.y) << i;
    }
    // The polyline with extended data keeps its three vertices.
    EXPECT_EQ(boxes[0][13].min.x, 20);
    EXPECT_EQ(boxes[0][13].max.y, 30);
    // The line after the polyline with extended data is still read, so skipping that data ends at
    // the right group.
    EXPECT_EQ(boxes[0].back().max.x, 80);
}

// The drawing stores both the frame points and the library's own fitted points. The curve is built
// from the frame points and evaluated where the fitted ones should lie, which checks knots and
// control points together.
TEST(GkDxfCurves, SplineFitPolylineMatchesTheIndependentLibrarysCurve)
{
    for (const char* name : {"ezdxf_r12.dxf", "ezdxf_r12_binary.dxf"}) {
        FilePtr file(gk_dxf_open(FixturePath(name).c_str(), GK_DXF_READ));
        ASSERT_TRUE(file);
        ASSERT_TRUE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES));
        std::unique_ptr<GkDxfFilter, void (*)(GkDxfFilter*)> filter(
            gk_dxf_filter_new(GK_DXF_POLYLINE, nullptr, GK_DXF_ANY_COLOR), gk_dxf_filter_free);
        std::unique_ptr<GkDxfEntity, DxfEntityFree> polyline;
        while (GkDxfEntity* entity = gk_dxf_read_entity(file.get(), filter.get())) {
            // The entity that stops the loop stays owned here, and each reset frees the one read
            // before it.
            polyline.reset(entity);
            if (gk_dxf_entity_int(entity, 75) == GK_DXF_SMOOTH_CUBIC)
                break;
        }
        ASSERT_TRUE(polyline) << name;
        CurvePtr curve(gk_dxf_entity_to_curve(polyline.get()));
        ASSERT_TRUE(curve);
        // The library fitted 9 points (spline-fit vertices) at equal steps of its [0, 1] parameter.
        std::vector<GkPoint> fitted;
        // The vertices are children of the polyline entity and belong to it, so they are read in
        // place and not freed here.
        for (GkNode* node = gk_list_first(polyline->entities); node; node = gk_node_next(node)) {
            const auto* vertex = static_cast<const GkDxfEntity*>(gk_node_data(node));
            if (gk_dxf_entity_int(vertex, 70) & GK_DXF_VERTEX_SPLINE_FIT)
                fitted.push_back({gk_dxf_entity_real(vertex, 10), gk_dxf_entity_real(vertex, 20)});
        }
        ASSERT_EQ(fitted.size(), 9u);
        for (size_t i = 0; i < fitted.size(); ++i) {
            // Nine points make eight equal steps, and the library's 0 to 1 is stretched to 0 to
            // end.t: with end.t = 2, point 4 lies at t = 1.
            const GkPoint ours = PointAt(curve.get(), curve->end.t * static_cast<double>(i) / 8);
            EXPECT_NEAR(ours.x, fitted[i].x, 1e-9) << i;
            EXPECT_NEAR(ours.y, fitted[i].y, 1e-9) << i;
        }
    }
}

// The second argument names a block, and null means the ENTITIES section. The last argument is a
// list to add to, and null makes a new one.
TEST(GkDxfCurves, ReadsCurvesOfBlocksAndLayers)
{
    const std::string path = FixturePath("ezdxf_r12.dxf");
    CurveListPtr mark(gk_dxf_read_file_curves(path.c_str(), "MARK", nullptr, nullptr));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->count, 2); // the circle and the line; the ATTDEF has no curve
    CurveListPtr cross(gk_dxf_read_file_curves(path.c_str(), "CROSS", nullptr, nullptr));
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->count, 2);
    // An unknown block and a missing file both give null, not an empty list, so callers have to
    // check for it.
    EXPECT_EQ(gk_dxf_read_file_curves(path.c_str(), "NONE", nullptr, nullptr), nullptr);
    EXPECT_EQ(gk_dxf_read_file_curves(FixturePath("none.dxf").c_str(), nullptr, nullptr, nullptr), nullptr);

    // Layer "0" and then "CLAMPS" into the same list, as the CAM view reads clamps.
    std::unique_ptr<GkDxfFilter, void (*)(GkDxfFilter*)> filter(
        gk_dxf_filter_new(GK_DXF_ALL_TYPES, "0", GK_DXF_ANY_COLOR), gk_dxf_filter_free);
    CurveListPtr onZero(gk_dxf_read_file_curves(path.c_str(), nullptr, filter.get(), nullptr));
    ASSERT_TRUE(onZero);
    EXPECT_EQ(onZero->count, 13);
    // Changing the layer leaves the filter's entity types and colour as they were, so one filter
    // serves several reads.
    gk_dxf_filter_set_layer(filter.get(), "CLAMPS");
    // The call appends to the list it is given and returns that same pointer. onZero still owns
    // it, so the result must not be put into a second owner, or the list would be freed twice.
    EXPECT_EQ(gk_dxf_read_file_curves(path.c_str(), nullptr, filter.get(), onZero.get()), onZero.get());
    EXPECT_EQ(onZero->count, 14); // the circle; the arc on "clamps" differs in case
    // The new curve is at the end, after the 13 read first.
    EXPECT_EQ(static_cast<const GkCurve*>(gk_list_last_item(onZero.get()))->type, GK_TYPE_ARC);
}
