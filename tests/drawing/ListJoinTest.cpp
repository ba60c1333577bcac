/*
 * Joins loose lines, arcs, polylines and splines whose ends touch and checks the polylines that
 * result. A vertex carries the bulge of the segment that starts at it, and a closed outline
 * repeats its first vertex at the end; the test data and the expected values both rely on this.
 * Areas serve as fingerprints of outlines, since neither the start vertex nor the direction of a
 * joined polyline is fixed. Sorting by area and dropping open elements are checked on the same
 * kind of list.
 */
#include "DrawingTestSupport.h"
#include "EntityOpsTestSupport.h"

#include "core/PointList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

namespace {

constexpr double kPi = std::numbers::pi;

CElement* AppendPolyline(CDDKCurves& list, const std::vector<GkVertex>& v)
{
    CElement* e = list.AddNew();
    SetPolyline(*e, v);
    return e;
}

TEST(ListJoin, TriangleOfLinesBecomesOneClosedPolyline)
{
    CDDKCurves list;
    AppendLine(list, 0, 0, 10, 0);
    AppendLine(list, 10, 0, 5, 8);
    AppendLine(list, 5, 8, 0, 0);
    list.JoinTouchingCurves(1e-7);
    ASSERT_EQ(list.GetCount(), 1);
    CElement* e = list.GetAt(0);
    EXPECT_EQ(e->GetKind(), ELEM_POLYLINE);
    EXPECT_TRUE(e->IsClosed());
    EXPECT_EQ(e->GetSegmentCount(), 3);
    // Base 10 times height 8, halved. The absolute area is compared, so the direction of the
    // joined outline does not matter.
    EXPECT_NEAR(e->GetArea(), 40, 1e-9);
}

TEST(ListJoin, LineThenArcKeepsTheArc)
{
    CDDKCurves list;
    AppendLine(list, -10, 0, 0, 0);
    CElement* arc = list.AddNew();
    // Starts at angle -90 degrees, which is the point (0, 0) where the line ends, and sweeps 180
    // degrees to (0, 10).
    arc->SetArcCenter(0, 5, 5, -kPi / 2, kPi, 1);
    list.JoinTouchingCurves(1e-7);
    ASSERT_EQ(list.GetCount(), 1);
    std::vector<GkVertex> v = VerticesOf(*list.GetAt(0));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].bulge, 0.0);
    // A bulge is the tangent of a quarter of the sweep: tan(180 / 4 degrees) = 1. It belongs to
    // vertex 1, where the arc begins.
    EXPECT_NEAR(v[1].bulge, 1.0, 1e-12);
    EXPECT_NEAR(v[2].x, 0, 1e-12);
    EXPECT_NEAR(v[2].y, 10, 1e-12);
}

TEST(ListJoin, EndsApartBeyondTheToleranceStayApart)
{
    CDDKCurves list;
    AppendLine(list, 0, 0, 10, 0);
    // The gap of 1e-6 is ten times the tolerance used below.
    AppendLine(list, 10 + 1e-6, 0, 20, 0);
    list.JoinTouchingCurves(1e-7);
    EXPECT_EQ(list.GetCount(), 2);
}

// Outlines cut into loose pieces come back as the same closed outlines
// whatever the order and direction of the pieces.
TEST(ListJoin, SameOutlinesWhateverOrderAndDirection)
{
    std::vector<std::vector<GkVertex>> outlines;
    outlines.push_back(Straight(geomkit::DenseAirfoil(), true));
    outlines.push_back({{0, 100, 0}, {50, 100, 0.4}, {50, 150, 0}, {0, 150, -0.2}, {0, 100, 0}});
    std::vector<GkVertex> ring = Straight(geomkit::WavyRing(300), true);
    for (GkVertex& p : ring)
        p.x += 400;
    outlines.push_back(ring);
    std::set<long> expectedAreas;
    for (auto& o : outlines) {
        CElement e;
        SetPolyline(e, o);
        // Rounded to thousandths so that small differences in summing do not matter. The areas of
        // the outlines must differ, as equal ones would merge into one entry of the set.
        expectedAreas.insert(std::lround(std::fabs(e.GetArea()) * 1000));
    }
    // A fixed seed repeats the same shuffles and flips on each run, so a failing trial can be
    // reproduced.
    std::mt19937 random(7);
    for (int trial = 0; trial < 6; ++trial) {
        struct Piece {
            GkVertex a, b;
        };
        std::vector<Piece> pieces;
        for (auto& o : outlines)
            for (size_t i = 0; i + 1 < o.size(); ++i)
                pieces.push_back({o[i], {o[i + 1].x, o[i + 1].y, 0.0}});
        std::shuffle(pieces.begin(), pieces.end(), random);
        CDDKCurves list;
        for (Piece& p : pieces) {
            const bool flip = random() % 2 == 1;
            // Only straight pieces may become plain lines, about one in three of them; a line
            // could not hold a bulge.
            if (p.a.bulge == 0.0 && random() % 3 == 0) {
                AppendLine(list, p.a.x, p.a.y, p.b.x, p.b.y);
                continue;
            }
            if (flip)
                AppendPolyline(list, {{p.b.x, p.b.y, -p.a.bulge}, {p.a.x, p.a.y, 0}});
            else
                AppendPolyline(list, {p.a, p.b});
        }
        list.JoinTouchingCurves(1e-7);
        ASSERT_EQ(list.GetCount(), int(outlines.size())) << trial;
        std::set<long> areas;
        for (CElement* e : list) {
            EXPECT_TRUE(e->IsClosed());
            EXPECT_EQ(e->GetKind(), ELEM_POLYLINE);
            areas.insert(std::lround(std::fabs(e->GetArea()) * 1000));
        }
        EXPECT_EQ(areas, expectedAreas) << trial;
    }
}

TEST(ListJoin, SortByAreaAndKeepClosed)
{
    CDDKCurves list;
    auto square = [&](double s) {
        return AppendPolyline(list, {{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0}, {-s, -s, 0}});
    };
    CElement* small = square(1);
    CElement* open = AppendPolyline(list, {{0, 0, 0}, {100, 0, 0}});
    CElement* large = square(3);
    CElement* middle = square(2);
    // The areas are 4, 36 and 16. With 0 the largest comes first, and with 1 the smallest. The
    // open polyline is not ranked and keeps its place at index 1 in both orders.
    list.SortClosedByArea(0);
    EXPECT_EQ(list.GetAt(0), large);
    EXPECT_EQ(list.GetAt(1), open);
    EXPECT_EQ(list.GetAt(2), middle);
    EXPECT_EQ(list.GetAt(3), small);
    list.SortClosedByArea(1);
    EXPECT_EQ(list.GetAt(0), small);
    EXPECT_EQ(list.GetAt(1), open);
    EXPECT_EQ(list.GetAt(3), large);
    AppendLine(list, 0, 0, 1, 1);
    list.KeepClosedPolylines();
    EXPECT_EQ(list.GetCount(), 3);
    // Compares addresses only; the removed element itself is not read.
    EXPECT_EQ(std::count(list.begin(), list.end(), open), 0);
}

} // namespace

namespace {

// A spline touching a line is joined as the polyline it is drawn with, not dropped.
TEST(ListJoin, SplinesJoinAsTheirDrawnPolyline)
{
    CDDKCurves list;
    AppendLine(list, -10, 0, 0, 0);
    CElement* spline = list.AddNew();
    CPointList points;
    points.AddPoint(0, 0, 1);
    points.AddPoint(10, 5, 1);
    points.AddPoint(20, 0, 1);
    ASSERT_TRUE(spline->SetSplineThroughPoints(&points));
    list.JoinTouchingCurves(1e-7);
    ASSERT_EQ(list.GetCount(), 1);
    double x, y;
    list.GetAt(0)->GetEndPoint(1, &x, &y);
    EXPECT_NEAR(x, 20, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // The line gives one segment and the three given points alone would add two. More than three
    // shows that the curved form was used.
    EXPECT_GT(list.GetAt(0)->GetSegmentCount(), 3);
}

} // namespace
