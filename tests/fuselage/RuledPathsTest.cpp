/*
 * Checks how two curves, one on the front face and one on the rear face of a block, are turned
 * into point lists of equal length whose entries belong together. Small helpers fill curve sets,
 * PairCurves is tried on single pairs of each kind, and BuildRuledPaths on whole sets, where pairs
 * that coincide are merged and failures reported. The last test covers CurvesToPointList, which
 * flattens one set into a single list.
 */
#include "fuselage/blocks/RuledPaths.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using Points = std::initializer_list<std::pair<double, double>>;

// The set owns the new element; the pointer is returned so that a caller can go on to set its line
// type.
CElement* AddLine(CDDKCurves& set, double x1, double y1, double x2, double y2)
{
    CElement* e = set.AddNew();
    e->SetLine(x1, y1, x2, y2);
    return e;
}

CElement* AddPolyline(CDDKCurves& set, Points points)
{
    CElement* e = set.AddNew();
    // The first point has to start the polyline, and only then can vertices be added.
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            e->MakePolyline(x, y);
        else
            e->AddVertex(x, y);
        first = false;
    }
    return e;
}

CElement* AddPoint(CDDKCurves& set, double x, double y)
{
    CElement* e = set.AddNew();
    e->SetPoint(x, y, 0, 0, 5, std::string(), 0.0);
    return e;
}

// A wavy spline 300 mm across.
CElement* AddWave(CDDKCurves& set, double y0)
{
    // 31 points in steps of 10 from x = 0 to 300, swinging by up to 20 about y0.
    CPointList points;
    for (int i = 0; i <= 30; ++i)
        points.AddPoint(i * 10.0, y0 + 20 * std::sin(i * 0.7), 1);
    CElement* e = set.AddNew();
    e->SetSplineThroughPoints(&points);
    return e;
}

// Every point of the run lies on the set's curve i within 0.01 mm.
void ExpectOnCurve(CElement& curve, const CPointList& points, int from, int to)
{
    // Covers the points from `from` up to but not including `to`. A failed assertion leaves only
    // this helper, so the calling test still checks its other list.
    for (int j = from; j < to; ++j)
        ASSERT_LT(curve.DistanceToCurve(points[size_t(j)]->x, points[size_t(j)]->y), 0.01) << "point " << j;
}

} // namespace

TEST(RuledPaths, PairsEachKindWithTheExpectedCountOnTheCurves)
{
    // Each case builds one curve per face; the lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* name;
        void (*build)(CDDKCurves& front, CDDKCurves& rear);
        double tolerance;
        int subdivide;
        int expected; // points per list; -1: from the curves' counts and lengths
    };
    const Case cases[] = {
        {"lines, no subdivision",
         [](CDDKCurves& f, CDDKCurves& r) {
             AddLine(f, 0, 0, 100, 0);
             AddLine(r, 0, 0, 0, 100);
         },
         0.1, 0, 2},
        {"lines, subdivided by the midpoints' distance",
         [](CDDKCurves& f, CDDKCurves& r) {
             // The midpoints (50, 0) and (0, 50) are 70.71 apart; the 353 expected is that
             // distance divided by twice the tolerance, 353.55, cut to a whole number.
             AddLine(f, 0, 0, 100, 0);
             AddLine(r, 0, 0, 0, 100);
         },
         0.1, 1, 353},
        {"polylines of the same segment kinds pair at their vertices",
         [](CDDKCurves& f, CDDKCurves& r) {
             // The segments differ widely in length, yet four vertices against four give four
             // pairs, with nothing inserted in the segment 300 long.
             AddPolyline(f, {{0, 0}, {10, 0}, {10, 300}, {11, 301}});
             AddPolyline(r, {{0, 0}, {50, 5}, {60, 7}, {200, 9}});
         },
         0.1, 0, 4},
        {"a line with a point",
         [](CDDKCurves& f, CDDKCurves& r) {
             AddLine(f, 0, 0, 100, 0);
             AddPoint(r, 3, 4);
         },
         0.1, 0, 2},
        {"a point with a point",
         [](CDDKCurves& f, CDDKCurves& r) {
             AddPoint(f, 1, 2);
             AddPoint(r, 3, 4);
         },
         0.1, 0, 1},
        {"spline with polyline: half the longer length",
         [](CDDKCurves& f, CDDKCurves& r) {
             // Here the kinds differ, so vertices cannot be matched one to one and the count has
             // to come from the curves themselves.
             AddWave(f, 0);
             AddPolyline(r, {{0, 0},
                             {100, 30},
                             {200, -30},
                             {250, 0},
                             {260, 1},
                             {270, 0},
                             {280, 2},
                             {290, 0},
                             {300, 0},
                             {301, 0}});
         },
         0.1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDDKCurves front, rear;
        c.build(front, rear);
        CPointList fp, rp;
        ASSERT_EQ(PairCurves(*front.GetAt(0), *rear.GetAt(0), fp, rp, c.tolerance, c.subdivide), 1);
        int expected = c.expected;
        if (expected < 0) {
            CElement& a = *front.GetAt(0);
            CElement& b = *rear.GetAt(0);
            // The larger of the two chord counts competes with half the longer length. The
            // polyline alone is about 331 long, so the result is at least 165, and the check
            // against 100 makes sure the case really is a dense one.
            const int n = std::max(a.CountChordPoints(c.tolerance), b.CountChordPoints(c.tolerance));
            expected = int(std::max(double(n), std::max(a.GetLength(), b.GetLength()) / 2));
            EXPECT_GT(expected, 100);
        }
        EXPECT_EQ(int(fp.size()), expected);
        EXPECT_EQ(int(rp.size()), expected);
        ExpectOnCurve(*front.GetAt(0), fp, 0, int(fp.size()));
        ExpectOnCurve(*rear.GetAt(0), rp, 0, int(rp.size()));
    }
}

// With a point on one side the count is the curve's own chord count, without the half-length rule,
// and the point is repeated until both lists are equally long.
TEST(RuledPaths, CurveWithPointRepeatsThePointAndVerticesLandOnCorners)
{
    CDDKCurves front, rear;
    AddWave(front, 0);
    AddPoint(rear, 7, 8);
    CPointList fp, rp;
    ASSERT_EQ(PairCurves(*front.GetAt(0), *rear.GetAt(0), fp, rp, 0.1, 0), 1);
    EXPECT_EQ(int(fp.size()), front.GetAt(0)->CountChordPoints(0.1));
    ASSERT_EQ(fp.size(), rp.size());
    for (const auto& p : rp)
        EXPECT_TRUE(p->x == 7 && p->y == 8);

    CDDKCurves a, b;
    AddPolyline(a, {{0, 0}, {10, 0}, {10, 300}, {11, 301}});
    AddPolyline(b, {{0, 0}, {50, 5}, {60, 7}, {200, 9}});
    CPointList ap, bp;
    ASSERT_EQ(PairCurves(*a.GetAt(0), *b.GetAt(0), ap, bp, 0.1, 0), 1);
    // Compared exactly, without a tolerance: the vertices must be taken over as they are, not
    // interpolated.
    const std::pair<double, double> corners[] = {{0, 0}, {50, 5}, {60, 7}, {200, 9}};
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(bp[j]->x, corners[j].first);
        EXPECT_EQ(bp[j]->y, corners[j].second);
    }
}

TEST(RuledPaths, WholeBlockFailsCleanlyAndMergesOnlyPairsCoincidentOnBothFaces)
{
    // Different curve counts: nothing appended.
    {
        CDDKCurves front, rear;
        AddLine(front, 0, 0, 1, 0);
        CPointList fp, rp;
        // A point already in the list shows that a failure leaves earlier content alone.
        fp.AddPoint(9, 9, 0);
        EXPECT_EQ(BuildRuledPaths(front, rear, fp, rp, 0.1, 0), 0);
        EXPECT_EQ(fp.size(), 1u);
        EXPECT_TRUE(rp.empty());
    }
    // An arc with a line fails the block.
    {
        CDDKCurves front, rear;
        AddLine(front, 0, 0, 1, 0);
        AddLine(rear, 0, 0, 1, 0);
        // The arc comes second and the counts are equal, so the block gets past the count check
        // and a first good pair before it fails.
        front.AddNew()->SetArc(0, 0, 10, 0, 1, 1);
        AddLine(rear, 0, 0, 1, 0);
        CPointList fp, rp;
        EXPECT_EQ(BuildRuledPaths(front, rear, fp, rp, 0.1, 0), 0);
    }
    // point, line from it, point at its end on the front; the rear point
    // pairs stay where the rear moves. Line type 3 flags its points.
    {
        CDDKCurves front, rear;
        AddPoint(front, 0, 0);
        AddLine(front, 0, 0, 50, 0)->SetLineType(3);
        AddPoint(front, 50, 0);
        AddPoint(front, 50, 0);
        AddPoint(rear, 0, 0);
        AddLine(rear, 0, 0, 0, 50);
        AddPoint(rear, 0, 50);
        AddPoint(rear, 5, 50);
        CPointList fp, rp;
        ASSERT_EQ(BuildRuledPaths(front, rear, fp, rp, 0.1, 0), 1);
        // (0,0)|(0,0) x3 -> one; (50,0)|(0,50) x3 -> one; (50,0)|(5,50) stays.
        ASSERT_EQ(fp.size(), 3u);
        ASSERT_EQ(rp.size(), 3u);
        // The front point repeats here while the rear one moves by 5, so dropping this pair would
        // lose a move of the rear face.
        EXPECT_EQ(rp[2]->x, 5);
        // The pair merged at (50, 0) keeps the flag of the line's end, although the points merged
        // into it have no line type 3.
        EXPECT_EQ(fp[1]->flag, 1);
        EXPECT_EQ(fp[2]->flag, 0);
    }
}

TEST(RuledPaths, CurvesToPointListTakesVerticesAndMergesNeighbours)
{
    // The polyline's start merges with the line's end at (10, 0), and the point (0, 10) with the
    // polyline's end. The last (0, 0) stays, because only neighbours merge and its neighbour is
    // (0, 10). The arc adds no point and does not make the call fail.
    CDDKCurves set;
    AddLine(set, 0, 0, 10, 0)->SetLineType(3);
    AddPolyline(set, {{10, 0}, {10, 10}, {0, 10}});
    AddPoint(set, 0, 10);
    AddPoint(set, 0, 0);
    set.AddNew()->SetArc(0, 0, 10, 0, 1, 1);
    CPointList points;
    EXPECT_EQ(CurvesToPointList(set, points), 1);
    const std::pair<double, double> expected[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    ASSERT_EQ(points.size(), 5u);
    for (size_t j = 0; j < 5; ++j) {
        EXPECT_EQ(points[j]->x, expected[j].first);
        EXPECT_EQ(points[j]->y, expected[j].second);
    }
    EXPECT_EQ(points[0]->flag, 1);
    EXPECT_EQ(points[2]->flag, 0);
}
