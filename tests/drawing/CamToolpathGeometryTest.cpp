/*
 * Tests the geometry that a toolpath computes in stages and leaves in the attachments of the
 * curves it machines. Stage 1 makes the paths, stage 2 splits them at the bridges and stage 3 sets
 * the plunge points, so the tests run the stages in that order and pick out the results by
 * toolpath id. Offsets and clearing passes are compared with GEOS as an independent measure, using
 * sampled points and distances in place of exact shapes. Other tests cover time limits with very
 * many bridges, the refusal of unusable step-overs and the ordering of curves.
 */
#include "CamTestSupport.h"
#include "GeometryOpsSupport.h"
#include "RegionTestSupport.h"
#include "common/MessageRecorder.h"

#include "drawing/cam/ElementAttachment.h"
#include "drawing/geos/GeosContext.h"
#include "geomkit/Builders.h"
#include "geomkit/Geos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

namespace {

// Lets a unique_ptr free a prepared geometry, which needs the context handle. The prepared
// geometry only refers to the geometry it was made from, so that one must outlive it.
struct PreparedFree {
    void operator()(const GEOSPreparedGeometry* g) const { GEOSPreparedGeom_destroy_r(GeosHandle(), g); }
};
using PreparedPtr = std::unique_ptr<const GEOSPreparedGeometry, PreparedFree>;

// Makes a GEOS ring from at least one point. The caller owns the result until it hands it to a
// polygon or collection.
GEOSGeometry* Ring(const std::vector<GkPoint>& points)
{
    std::vector<double> xy;
    for (const GkPoint& p : points) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    // GEOS accepts only closed rings, so the first point is repeated unless the last one already
    // equals it exactly.
    if (points.front().x != points.back().x || points.front().y != points.back().y) {
        xy.push_back(points.front().x);
        xy.push_back(points.front().y);
    }
    return geomkit::Ring(GeosHandle(), xy);
}

// The region as a GEOS polygon: straight edges as they are (GEOS simplifies
// runs of tiny collinear pieces before buffering), arcs sampled finely.
GeosGeometryPtr RegionPolygon(CElement& region)
{
    std::vector<GEOSGeometry*> holes;
    for (int i = 0; i < region.GetRegionBoundaryCount(); ++i)
        holes.push_back(Ring(CurvePoints(*region.GetRegionBoundary(i), 0.1, false)));
    // The polygon takes over the outer ring and the hole rings, so they are not freed here; the
    // vector holding the pointers stays ours.
    return GeosGeometryPtr(GEOSGeom_createPolygon_r(GeosHandle(), Ring(CurvePoints(region, 0.1, false)),
                                                    holes.data(), unsigned(holes.size())));
}

// The largest distance from any of the points to the geometry.
double FarthestFrom(const std::vector<GkPoint>& points, const GEOSGeometry* geometry)
{
    // Preparing the geometry once builds an index that makes the many distance queries below fast.
    PreparedPtr prepared(GEOSPrepare_r(GeosHandle(), geometry));
    // A point inside a polygon has distance 0, so measured against a polygon the result is 0
    // exactly when no point lies outside. Without points it is 0 as well.
    double farthest = 0;
    for (const GkPoint& p : points) {
        GeosGeometryPtr point(GEOSGeom_createPointFromXY_r(GeosHandle(), p.x, p.y));
        double d = 0;
        GEOSPreparedDistance_r(GeosHandle(), prepared.get(), point.get(), &d);
        farthest = std::max(farthest, d);
    }
    return farthest;
}

// The smallest distance from any of the points to the geometry.
double NearestDistance(const std::vector<GkPoint>& points, const GEOSGeometry* geometry)
{
    PreparedPtr prepared(GEOSPrepare_r(GeosHandle(), geometry));
    // Without points this huge value is returned and would pass any lower bound, so callers must
    // first make sure that there are points.
    double nearest = 1e300;
    for (const GkPoint& p : points) {
        GeosGeometryPtr point(GEOSGeom_createPointFromXY_r(GeosHandle(), p.x, p.y));
        double d = 0;
        GEOSPreparedDistance_r(GeosHandle(), prepared.get(), point.get(), &d);
        nearest = std::min(nearest, d);
    }
    return nearest;
}

// Points along the lines of a geometry, at most 0.1 apart. Without the added points a long
// straight edge would be judged by its ends alone.
std::vector<GkPoint> GeometryPoints(const GEOSGeometry* geometry)
{
    GeosGeometryPtr dense(GEOSDensify_r(GeosHandle(), geometry, 0.1));
    std::vector<GkPoint> out;
    GeosGeometryPtr coords(GEOSGeom_extractUniquePoints_r(GeosHandle(), dense.get()));
    for (int i = 0, n = GEOSGetNumGeometries_r(GeosHandle(), coords.get()); i < n; ++i) {
        // The point belongs to the collection, so it must not be freed here.
        const GEOSGeometry* p = GEOSGetGeometryN_r(GeosHandle(), coords.get(), i);
        double x, y;
        GEOSGeomGetX_r(GeosHandle(), p, &x);
        GEOSGeomGetY_r(GeosHandle(), p, &y);
        out.push_back({x, y});
    }
    return out;
}

class CamToolpathGeometry : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on the part.
    // The attachment is created now because the tests read their results from it without asking
    // for its creation.
    void SetUp() override
    {
        part = list.AddNew();
        ASSERT_TRUE(MakeTestPart(*part));
        part->GetAttachment(true);
    }
    ProgramTolerances tolerances;
    MessageRecorder messages;
    CDDKCurves list;
    CElement* part = nullptr;
};

} // namespace

TEST_F(CamToolpathGeometry, ProfileFollowsTheGeosBufferOfThePart)
{
    GeosGeometryPtr polygon = RegionPolygon(*part);
    const struct {
        double diameter, allowance;
    } cases[] = {{6, 0}, {3, 0.5}, {12, 0}, {1, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "D " << c.diameter << " allowance " << c.allowance);
        CToolpath path =
            MakeToolpath(TOOLPATH_PROFILE, 3, {uint32_t(part->GetId())}, c.diameter, c.allowance);
        // The forced run replaces the pieces of the previous case; otherwise the count below would
        // grow from case to case. Even the 12 mm tool fits into both holes: its radius of 6 leaves
        // a circle of radius 4 in the round hole of radius 10 and a square of side 8 in the one of
        // side 20.
        path.ComputeStage1(&list, true);
        const std::vector<CElement*> pieces = Tagged(part->GetAttachment()->GetItems(1), 3);
        // The outline and both holes, each in the turning sense of its boundary.
        ASSERT_EQ(pieces.size(), 3u);
        std::vector<GkPoint> ours;
        for (CElement* piece : pieces) {
            EXPECT_TRUE(piece->IsClosed());
            const std::vector<GkPoint> points = CurvePoints(*piece, 0.1);
            ours.insert(ours.end(), points.begin(), points.end());
        }
        const double area = [&] {
            double sum = 0;
            for (CElement* piece : pieces)
                sum += CurveSignedArea(piece, piece->GetCurve(1), false);
            return sum;
        }();
        const double outerSign = CurveSignedArea(part, part->GetCurve(1), false);
        // The outline is many times larger than both holes, so the sum keeps its sign whichever
        // way the holes turn.
        EXPECT_GT(area * outerSign, 0);
        for (int h = 0; h < part->GetRegionBoundaryCount(); ++h) {
            CElement* hole = part->GetRegionBoundary(h);
            const double holeSign = CurveSignedArea(hole, hole->GetCurve(1), false);
            const bool matched = std::any_of(pieces.begin(), pieces.end(), [&](CElement* piece) {
                const double a = CurveSignedArea(piece, piece->GetCurve(1), false);
                // The limit of half the part's area keeps the piece around the outline from being
                // taken for a hole.
                return std::fabs(a) < std::fabs(outerSign) / 2 && a * holeSign > 0;
            });
            EXPECT_TRUE(matched) << "hole " << h;
        }
        // Allowance, tool radius and a tenth of the geometric tolerance.
        const double distance = c.allowance + c.diameter / 2 + 0.1 * 0.02;
        // Every point of the path lies at that distance from the part ...
        GeosGeometryPtr partBoundary(GEOSBoundary_r(GeosHandle(), polygon.get()));
        // The distance to the boundary does not tell on which side of it a point lies. The
        // comparison with the buffer below settles that, because the buffer grows only away from
        // the material.
        EXPECT_NEAR(NearestDistance(ours, partBoundary.get()), distance, 0.01);
        EXPECT_LT(FarthestFrom(ours, partBoundary.get()), distance + 0.01);
        // ... and every point of GEOS's buffer lies near the path.
        GeosGeometryPtr buffer(GEOSBuffer_r(GeosHandle(), polygon.get(), distance, 64));
        GeosGeometryPtr boundary(GEOSBoundary_r(GeosHandle(), buffer.get()));
        // This direction finds path points that stray from the buffer's edge but would not notice
        // a missing piece. The reverse check at the end of the loop finds that.
        EXPECT_LT(FarthestFrom(ours, boundary.get()), 0.01);
        GeosGeometryPtr pathLines(GEOSGeom_createEmptyCollection_r(GeosHandle(), GEOS_MULTILINESTRING));
        std::vector<GEOSGeometry*> rings;
        for (CElement* piece : pieces)
            rings.push_back(Ring(CurvePoints(*piece, 0.1)));
        // The collection takes over the rings. They count as lines and not as areas, so a point
        // within a ring still has a distance to it.
        GeosGeometryPtr collection(GEOSGeom_createCollection_r(GeosHandle(), GEOS_GEOMETRYCOLLECTION,
                                                               rings.data(), unsigned(rings.size())));
        EXPECT_LT(FarthestFrom(GeometryPoints(boundary.get()), collection.get()), 0.01);
    }
}

TEST_F(CamToolpathGeometry, BridgesSplitTheProfileInTheirOrder)
{
    // A square of side 25 around the origin's quadrant: a path of length 4 x 31
    // with a 6 mm tool, the bridges 4 long.
    CElement* square = list.AddNew();
    ASSERT_TRUE(MakeSquareRegion(*square, 25));
    CElementAttachment* attachment = square->GetAttachment(true);
    CToolpath path = MakeToolpath(TOOLPATH_PROFILE, 5, {uint32_t(square->GetId())}, 6, 0);
    path.m_bPreDrill = 1;
    path.ComputeStage1(&list, true);
    const std::vector<CElement*> loop = Tagged(attachment->GetItems(1), 5);
    ASSERT_EQ(loop.size(), 1u);
    const double length = loop[0]->GetLength();
    // Two bridges on opposite sides, given far from the path: they snap onto it.
    attachment->bridges.AddNew(CPointListPoint(12.5, 26, 1), 4, 2, -1);
    attachment->bridges.AddNew(CPointListPoint(12.5, -1, 1), 4, 2, -1);
    path.ComputeStage2(&list, true);
    const std::vector<CElement*> pieces = Tagged(attachment->GetItems(2), 5);
    // A closed path cut at two places falls into two pieces; the start of the loop must not cause
    // a third.
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& bridge : attachment->bridges)
        EXPECT_EQ(bridge->m_bSnapped, 1);
    // Each piece loses half a bridge and the tool radius at both ends.
    EXPECT_NEAR(pieces[0]->GetLength() + pieces[1]->GetLength(), length - 2 * (4 + 6), 1e-6);
    // The pieces follow the path's direction from bridge to bridge, 5 off each.
    for (CElement* piece : pieces) {
        CPointListPoint s, e;
        ASSERT_TRUE(piece->GetEndPointXY(0, &s));
        ASSERT_TRUE(piece->GetEndPointXY(1, &e));
        for (const CPointListPoint& p : {s, e}) {
            // The two centres are the snapped positions: 25 + 3.002 on the upper side and -3.002
            // on the lower one. An end must be half a bridge and a tool radius, 2 + 3 = 5, from
            // the closer of them.
            const double toBridge =
                std::min(std::hypot(p.x - 12.5, p.y - 28.002), std::hypot(p.x - 12.5, p.y + 3.002));
            EXPECT_NEAR(toBridge, 5, 1e-6);
        }
        EXPECT_EQ(piece->GetLineType(), -3);
        // Gaps keep the colour of the path they were cut from. The test with the dense path relies
        // on this to find the piece a gap belongs to.
        EXPECT_EQ(piece->GetColor(), loop[0]->GetColor());
    }
    // Plunges: the path start (final depth 5 is above the bridge height 2),
    // then with every plunge asked, the start of each piece.
    path.ComputeStage3(&list, true);
    EXPECT_EQ(Tagged(attachment->GetItems(3), 5).size(), 1u);
    path.m_bPreDrillBridges = 1;
    path.ComputeStage3(&list, true);
    // One plunge for the start of the path and one for each of the two pieces.
    EXPECT_EQ(Tagged(attachment->GetItems(3), 5).size(), 3u);

    // Bridges so close that the stretch between them is too short to cut.
    attachment->bridges.clear();
    attachment->bridges.AddNew(CPointListPoint(10, 26, 1), 4, 2, -1);
    // The bridges are 6 apart and each takes 5 to either side, so nothing remains between 15 and
    // 11. Only the long way round is left.
    attachment->bridges.AddNew(CPointListPoint(16, 26, 1), 4, 2, -1);
    path.ComputeStage2(&list, true);
    EXPECT_EQ(Tagged(attachment->GetItems(2), 5).size(), 1u);
}

TEST_F(CamToolpathGeometry, AHundredThousandBridgesSplitInPathOrder)
{
    // A 10 x 10 m square cut with a 0.1 mm tool, 100,000 bridges 0.1 long
    // spread evenly along its path and added in a shuffled order: a gap of
    // about 0.2 between each two.
    CElement* square = list.AddNew();
    ASSERT_TRUE(MakeSquareRegion(*square, 10000));
    CElementAttachment* attachment = square->GetAttachment(true);
    CToolpath path = MakeToolpath(TOOLPATH_PROFILE, 5, {uint32_t(square->GetId())}, 0.1, 0);
    path.ComputeStage1(&list, true);
    const std::vector<CElement*> loop = Tagged(attachment->GetItems(1), 5);
    ASSERT_EQ(loop.size(), 1u);
    const double length = loop[0]->GetLength();
    constexpr int n = 100000;
    // About 40000.4 / 100000 = 0.4. A bridge of 0.1 and the tool diameter of 0.1 take half of it
    // and leave the gap of 0.2.
    const double spacing = length / n;
    for (int i = 0; i < n; ++i) {
        // 7919 has no factor in common with 100,000, so k takes each value from 0 to n - 1 exactly
        // once. The order jumps about: 0, 7919, 15838 and so on, with i = 13 wrapping round to
        // 2947.
        const int k = int((int64_t(i) * 7919) % n);
        double x, y, angle;
        ASSERT_TRUE(loop[0]->PointAndTangentAtDistance((k + 0.5) * spacing, &x, &y, &angle));
        attachment->bridges.AddNew(CPointListPoint(x, y, 1), 0.1, 1, square->GetId());
    }
    const std::clock_t started = std::clock();
    path.ComputeStage2(&list, true);
    // std::clock counts processor time, so waiting for other programs hardly matters. The bound is
    // meant to catch work that grows with the square of the number of bridges.
    EXPECT_LT(double(std::clock() - started) / CLOCKS_PER_SEC, 10.0);

    // One gap after each bridge, in path order, the last running to the first.
    const std::vector<CElement*> gaps = Tagged(attachment->GetItems(2), 5);
    ASSERT_EQ(gaps.size(), size_t(n));
    int misplaced = 0;
    for (int k = 0; k < n; ++k) {
        double x, y, angle;
        CPointListPoint start;
        // A gap starts half a bridge and a tool radius, 0.05 + 0.05 = 0.1, past the centre of
        // bridge k. Comparing gap k with bridge k also proves the order.
        ASSERT_TRUE(loop[0]->PointAndTangentAtDistance((k + 0.5) * spacing + 0.1, &x, &y, &angle));
        ASSERT_TRUE(gaps[size_t(k)]->GetEndPointXY(0, &start));
        // Mismatches are counted, so a failure is reported once and not up to 100,000 times.
        misplaced += std::hypot(start.x - x, start.y - y) > 1e-6 ? 1 : 0;
    }
    EXPECT_EQ(misplaced, 0);
}

TEST_F(CamToolpathGeometry, ManyBridgesOnADensePathSnapToTheNearestPiece)
{
    // A wavy outline of 20,000 bulged edges around a star hole, profiled
    // with a 0.2 mm tool; 20,000 bridges scattered about both paths, many
    // too far off to snap.
    std::mt19937 random(5);
    CElement* region = list.AddNew();
    {
        const std::vector<GkVertex> wavy = geomkit::WavyOutline(random, {0, 0}, 20000, 0.01);
        CElement outline;
        outline.MakePolyline(wavy[0].x, wavy[0].y);
        // The bulge belongs to the vertex where an edge starts, hence i - 1. The last round wraps
        // to vertex 0 and closes the outline with the bulge of the last vertex.
        for (size_t i = 1; i <= wavy.size(); ++i)
            outline.AppendVertexBulge(wavy[i % wavy.size()].x, wavy[i % wavy.size()].y, wavy[i - 1].bulge);
        ASSERT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
        const std::vector<GkPoint> star = geomkit::StarPoints(random, {0, 0}, 50, 20, 30);
        CElement hole;
        hole.MakePolyline(star[0].x, star[0].y);
        // Going backwards from star[0], the loop ends at star[0] again, which closes the hole and
        // turns it against the order in which the points were made.
        for (auto it = star.rbegin(); it != star.rend(); ++it)
            hole.AddVertex(it->x, it->y);
        ASSERT_TRUE(region->AddRegionBoundary(&hole, true, false, nullptr));
    }
    CElementAttachment* attachment = region->GetAttachment(true);
    CToolpath path = MakeToolpath(TOOLPATH_PROFILE, 5, {uint32_t(region->GetId())}, 0.2, 0);
    path.ComputeStage1(&list, true);
    const std::vector<CElement*> pieces = Tagged(attachment->GetItems(1), 5);
    ASSERT_EQ(pieces.size(), 2u);
    CPointList vertices[2];
    for (int k : {0, 1})
        ASSERT_TRUE(pieces[size_t(k)]->GetVertices(vertices[k]));
    std::uniform_real_distribution<double> off(-0.4, 0.4);
    constexpr int n = 20000;
    for (int i = 0; i < n; ++i) {
        // One bridge in seven goes to the first piece and the rest to the second, so both paths
        // get thousands of them.
        const CPointList& near = vertices[i % 7 == 0 ? 0 : 1];
        const auto& v = near[size_t(random() % near.size())];
        attachment->bridges.AddNew(CPointListPoint(v->x + off(random), v->y + off(random), 1), 0.05, 1, -1);
    }
    constexpr double tolerance = 0.15;
    const std::clock_t started = std::clock();
    // Snaps all bridges in one call, apart from stage 2, so that its time and its results can be
    // judged separately.
    attachment->bridges.SnapAllToCurve(region, tolerance, 5);
    EXPECT_LT(double(std::clock() - started) / CLOCKS_PER_SEC, 1.0);

    // Every 20th bridge as the nearest point of each piece gives it.
    int snapped = 0;
    for (size_t i = 0; i < size_t(n); i += 20) {
        const CBridge& bridge = *attachment->bridges[i];
        double best = 1e300, bestX = 0, bestY = 0;
        CElement* nearest = nullptr;
        // Plain search over both pieces, one nearest-point query each, as the reference for the
        // fast snapping.
        for (CElement* piece : pieces) {
            double x, y, angle, t;
            int segment;
            if (piece->NearestPointEx(bridge.m_pos.x, bridge.m_pos.y, &x, &y, &angle, &segment, &t) &&
                std::hypot(x - bridge.m_pos.x, y - bridge.m_pos.y) < best) {
                best = std::hypot(x - bridge.m_pos.x, y - bridge.m_pos.y);
                bestX = x;
                bestY = y;
                nearest = piece;
            }
        }
        ASSERT_NE(nearest, nullptr);
        // The nearest piece is expected even for a bridge that is too far away to snap.
        EXPECT_EQ(bridge.m_nPieceId, nearest->GetId()) << i;
        // The snapping distance is 1.2 times the tolerance, here 0.18. The offsets reach 0.4 along
        // each axis, so both outcomes occur.
        EXPECT_EQ(bridge.m_bSnapped != 0, best < 1.2 * tolerance) << i;
        CPointListPoint start;
        ASSERT_TRUE(nearest->GetEndPointXY(0, &start));
        // Positions are compared only where the nearest point is more than 1 from the start of its
        // piece; closer to it, just the piece and the flag are checked.
        if (std::hypot(start.x - bestX, start.y - bestY) > 1) {
            EXPECT_LT(std::hypot(bridge.m_snapPos.x - bestX, bridge.m_snapPos.y - bestY), 1e-9) << i;
        }
        snapped += bridge.m_bSnapped;
    }
    // Of the 1000 bridges looked at, a good number must have snapped and a good number not, or the
    // comparison above would prove little.
    EXPECT_GT(snapped, 200);
    EXPECT_LT(snapped, 800);

    // The gaps between them: each starts on its piece, past a bridge.
    const std::clock_t split = std::clock();
    path.ComputeStage2(&list, true);
    EXPECT_LT(double(std::clock() - split) / CLOCKS_PER_SEC, 1.0);
    const std::vector<CElement*> gaps = Tagged(attachment->GetItems(2), 5);
    EXPECT_GT(gaps.size(), 500u);
    for (size_t i = 0; i < gaps.size(); i += 50) {
        CPointListPoint start;
        ASSERT_TRUE(gaps[i]->GetEndPointXY(0, &start));
        // The colour tells the pieces apart, which works only while the two paths have different
        // colours.
        CElement* piece = pieces[gaps[i]->GetColor() == pieces[0]->GetColor() ? 0 : 1];
        double x, y, angle;
        ASSERT_TRUE(piece->NearestPoint(start.x, start.y, &x, &y, &angle));
        EXPECT_LT(std::hypot(x - start.x, y - start.y), 1e-6);
    }
}

TEST_F(CamToolpathGeometry, ClearingStaysInsideTheShrunkenRegion)
{
    GeosGeometryPtr polygon = RegionPolygon(*part);
    for (int32_t strategy : {0, 1}) {
        SCOPED_TRACE(strategy);
        CToolpath path = MakeToolpath(TOOLPATH_CLEARING, 7, {uint32_t(part->GetId())}, 4, 0.5);
        path.m_nClearStrategy = strategy;
        path.m_dClearParam = 0.3;
        path.ComputeStage1(&list, true);
        const std::vector<CElement*> items = Tagged(part->GetAttachment()->GetItems(1), 7);
        // Needed before the distance checks: with no items the loop below would not run and would
        // prove nothing.
        ASSERT_FALSE(items.empty());
        // Inside the part and at least allowance plus tool radius from its
        // boundary (distances, not GEOS's negative buffer, which simplifies
        // finely sampled hollows).
        GeosGeometryPtr boundary(GEOSBoundary_r(GeosHandle(), polygon.get()));
        double cleared = 0;
        for (CElement* item : items) {
            cleared += item->GetLength();
            const std::vector<GkPoint> points = CurvePoints(*item, 0.1);
            // Points in a hole count as outside the polygon, so this also rules out passes across
            // the holes.
            EXPECT_EQ(FarthestFrom(points, polygon.get()), 0.0);
            EXPECT_GT(NearestDistance(points, boundary.get()), 0.5 + 2 - 0.01);
        }
        // The passes a step-over apart fill the area: their length times the
        // step covers about the shrunken area.
        GeosGeometryPtr shrunk(GEOSBuffer_r(GeosHandle(), polygon.get(), -(0.5 + 2), 64));
        double area = 0;
        GEOSArea_r(GeosHandle(), shrunk.get(), &area);
        // The factor 2 is the step-over, which MakeToolpath sets to half the diameter of 4. The
        // bounds are wide because passes at the edges overlap or leave slivers.
        EXPECT_GT(cleared * 2, 0.8 * area);
        EXPECT_LT(cleared * 2, 1.5 * area);
    }
}

TEST_F(CamToolpathGeometry, ClearingRefusesANullStepAndRestoresTheKernel)
{
    // Clearing may change these settings of the geometry kernel while it works. They are global,
    // so a value left behind would affect all later geometry.
    const double factor = gk_get_tolerance_factor(), zero = gk_get_zero_tolerance();
    for (int32_t strategy : {0, 1}) {
        CToolpath path = MakeToolpath(TOOLPATH_CLEARING, 7, {uint32_t(part->GetId())}, 4, 0);
        path.m_nClearStrategy = strategy;
        path.m_tool.m_dStepOver = 0;
        // Both methods are called directly and must refuse a step-over of 0 whatever strategy the
        // path names, leaving no items behind.
        EXPECT_FALSE(part->ToolpathClearLines(path, &list));
        EXPECT_FALSE(part->ToolpathClearOffsets(path, &list));
        EXPECT_TRUE(Tagged(part->GetAttachment()->GetItems(1), 7).empty());
        path.m_tool.m_dStepOver = 1.5;
        EXPECT_TRUE(strategy == 0 ? part->ToolpathClearLines(path, &list)
                                  : part->ToolpathClearOffsets(path, &list));
        // The old values must come back exactly, so no tolerance is allowed here.
        EXPECT_EQ(gk_get_tolerance_factor(), factor);
        EXPECT_EQ(gk_get_zero_tolerance(), zero);
    }
}

TEST_F(CamToolpathGeometry, ClearingTooFineForItsAreaBuildsNothing)
{
    // The step-over at which clearing the part would cost the most the
    // stages may: a little coarser is built in about two seconds at most,
    // half of it is refused at once.
    for (int32_t strategy : {0, 1}) {
        SCOPED_TRACE(strategy);
        CToolpath path = MakeToolpath(TOOLPATH_CLEARING, 7, {uint32_t(part->GetId())}, 4, 0);
        path.m_nClearStrategy = strategy;
        path.m_tool.m_dStepOver = 1;
        // Takes the work to be inversely proportional to the step-over, so the work at 1 divided
        // by the maximum gives the step-over that just reaches it. If the work at 1 were a tenth
        // of the maximum, the limit would be 0.1: 0.12 is built, while 0.05 would cost twice the
        // maximum and is refused.
        const double limit = path.StageWork(&list) / CToolpath::kMaxStageWork;
        const struct {
            double stepOver;
            bool built;
        } cases[] = {{1.2 * limit, true}, {limit / 2, false}};
        for (const auto& c : cases) {
            path.m_tool.m_dStepOver = c.stepOver;
            const std::clock_t started = std::clock();
            EXPECT_EQ(path.ComputeStage1(&list, true), c.built ? 1 : 0);
            const double seconds = double(std::clock() - started) / CLOCKS_PER_SEC;
            EXPECT_LT(seconds, c.built ? 20.0 : 0.1); // about 1.3 s in a release build
            // The refused case runs after the built one, so this also requires that a forced run
            // which builds nothing removes the earlier items.
            EXPECT_EQ(Tagged(part->GetAttachment()->GetItems(1), 7).empty(), !c.built);
        }
    }
}

TEST_F(CamToolpathGeometry, FollowingAndDrilling)
{
    CElement* arc = list.AddNew();
    arc->MakePolyline(10, 0);
    arc->AppendArcCenter(0, 0, 10, 0, M_PI / 2, 1, false);
    // Moves the curve out of the polyline and puts it back as an arc, so the toolpath starts from
    // an arc element and its polyline result is a real conversion.
    arc->SetCurve(arc->DetachCurve(), false, ELEM_ARC);
    CElement* circle = list.AddNew();
    circle->MakePolyline(15, 5);
    circle->AppendArcCenter(5, 5, 10, 0, M_PI, 1, false);
    circle->AppendArcCenter(5, 5, 10, M_PI, M_PI, 1, false);
    for (CElement* e : {arc, circle})
        e->GetAttachment(true);

    CToolpath follow = MakeToolpath(TOOLPATH_ALONG_VECTOR, 2, {uint32_t(arc->GetId())}, 3, 0);
    follow.ComputeStage1(&list, true);
    std::vector<CElement*> items = Tagged(arc->GetAttachment()->GetItems(1), 2);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetKind(), ELEM_POLYLINE);
    EXPECT_NEAR(items[0]->GetLength(), 5 * M_PI, 1e-9);
    follow.m_dAllowance = 1;
    follow.ComputeStage1(&list, true);
    items = Tagged(arc->GetAttachment()->GetItems(1), 2);
    ASSERT_EQ(items.size(), 1u);
    // An offset of 1 changes the quarter circle's radius from 10 to 9 or 11, and its length by pi
    // / 2 either way. The side is left open.
    EXPECT_NEAR(std::fabs(items[0]->GetLength() - 5 * M_PI), M_PI / 2, 1e-6);

    CToolpath drill =
        MakeToolpath(TOOLPATH_DRILLING, 4, {uint32_t(circle->GetId()), uint32_t(part->GetId())}, 3, 0);
    // The centres are drilled without setting a flag, so drilling them must be the default.
    drill.ComputeStage1(&list, true);
    items = Tagged(circle->GetAttachment()->GetItems(1), 4);
    ASSERT_EQ(items.size(), 1u);
    CDoubleRect box;
    items[0]->GetBoundingRect(box);
    EXPECT_NEAR((box.left + box.right) / 2, 5, 1e-9);
    EXPECT_NEAR((box.top + box.bottom) / 2, 5, 1e-9);
    // Vertices: a closed outline gives each vertex once.
    drill.m_bDrillCentres = 0;
    drill.m_bDrillVertices = 1;
    drill.ComputeStage1(&list, true);
    // The circle consists of two half arcs with vertices at (15, 5) and (-5, 5); the repeated
    // first vertex must not be drilled twice.
    EXPECT_EQ(Tagged(circle->GetAttachment()->GetItems(1), 4).size(), 2u);
    CPointList partVertices;
    part->GetVertices(partVertices, part->GetCurve(1));
    // One less for the closing vertex, which repeats the first; the same holds for each hole
    // below.
    size_t expected = partVertices.size() - 1;
    for (int h = 0; h < part->GetRegionBoundaryCount(); ++h) {
        CPointList holeVertices;
        part->GetRegionBoundary(h)->GetVertices(holeVertices, part->GetRegionBoundary(h)->GetCurve(1));
        expected += holeVertices.size() - 1;
    }
    EXPECT_EQ(Tagged(part->GetAttachment()->GetItems(1), 4).size(), expected);
    // Plunge points at the start of every stage-1 item, when asked.
    drill.ComputeStage3(&list, true);
    EXPECT_TRUE(Tagged(circle->GetAttachment()->GetItems(3), 4).empty());
    drill.m_bPreDrill = 1;
    drill.ComputeStage3(&list, true);
    EXPECT_EQ(Tagged(circle->GetAttachment()->GetItems(3), 4).size(), 2u);
}

TEST_F(CamToolpathGeometry, StagesAreKeptUntilForcedAndOrderingsReorder)
{
    CElement* small = list.AddNew();
    ASSERT_TRUE(MakeSquareRegion(*small, 5));
    small->Move(200, 0);
    small->GetAttachment(true);
    const uint32_t big = uint32_t(part->GetId()), little = uint32_t(small->GetId());
    CToolpath path = MakeToolpath(TOOLPATH_PROFILE, 9, {big, little, 77}, 3, 0);
    path.ComputeStage1(&list, true);
    CElement* first = Tagged(part->GetAttachment()->GetItems(1), 9).front();
    path.m_tool.m_dDiameter = 6;
    path.ComputeStage1(&list, false); // kept
    // The same element and not just an equal one, which shows that the unforced call did not
    // rebuild the path although the diameter had changed. The pointer must not be used after the
    // forced run that follows.
    EXPECT_EQ(Tagged(part->GetAttachment()->GetItems(1), 9).front(), first);
    path.ComputeStage1(&list, true);
    EXPECT_EQ(Tagged(part->GetAttachment()->GetItems(1), 9).size(), 3u);

    // Inner first: the smaller rectangle first; the missing curve is dropped.
    EXPECT_EQ(path.OrderInnerFirst(&list), 0);
    EXPECT_EQ(path.m_curveIds, (std::vector<uint32_t>{little, big}));
    // The order already stands after the first call, and the result 2 tells this apart from the 0
    // of a call that changed it.
    EXPECT_EQ(path.OrderInnerFirst(&list), 2);
    // Nearest from home: home far right reaches the small square first.
    path.m_curveIds = {big, little};
    // From x = 300 the small square, at 200 to 205, is about 95 away and the part lies far beyond
    // it. From -300 the part, which begins at x = -20, comes first.
    path.m_dHomeX = 300;
    EXPECT_EQ(path.OrderByNearest(&list), 0);
    EXPECT_EQ(path.m_curveIds, (std::vector<uint32_t>{little, big}));
    path.m_dHomeX = -300;
    EXPECT_EQ(path.OrderByNearest(&list), 0);
    EXPECT_EQ(path.m_curveIds, (std::vector<uint32_t>{big, little}));

    // Numbers without a curve in the list must go, also when they occur twice, and the one that
    // has a curve stays.
    path.m_curveIds = {3, big, 7, 3};
    path.RemoveMissingCurves(&list);
    EXPECT_EQ(path.m_curveIds, (std::vector<uint32_t>{big}));
}
