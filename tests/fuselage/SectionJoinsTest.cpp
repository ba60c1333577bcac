/*
 * Checks that the halves of a block's end face are joined into one closed outline, with a side
 * line between upper and lower half or with the halves meeting directly. Face supplies the curves
 * and their mirrored copies, ClosedChain walks a joined set and verifies that it has no gaps, and
 * GEOS then measures the enclosed area. Half sections, reversal and empty input are tested
 * separately.
 */
#include "fuselage/blocks/SectionJoins.h"

#include "GeosCheck.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::initializer_list<std::pair<double, double>>;

// Turns an existing element into a polyline: the first point starts it, the others are added as
// vertices.
void MakePolyline(CElement& e, Points points)
{
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            e.MakePolyline(x, y);
        else
            e.AddVertex(x, y);
        first = false;
    }
}

// A face 80 wide and 100 high with bevelled corners: the upper half left of
// the centre line, the lower half right of it, the right side between them.
struct Face {
    CDDKCurves upper, lower, mirroredUpper, mirroredLower, mirroredSideSet;
    CElement side;
    explicit Face(bool withSide)
    {
        // With a side line the halves stop at y = 10 and -10, and the line fills the 20 between
        // them. Without one they run to y = 0, and the side shrinks to a point at (40, 0).
        const double s = withSide ? 10 : 0;
        MakePolyline(*upper.AddNew(), {{0, 50}, {-35, 50}, {-40, 45}, {-40, s}});
        MakePolyline(*lower.AddNew(), {{0, -50}, {35, -50}, {40, -45}, {40, -s}});
        if (withSide)
            MakePolyline(side, {{40, -s}, {40, s}});
        else
            side.SetPoint(40, 0, 0, 0, 5, std::string(), 0.0);
        // The mirrored sets are made from the finished originals, so the curves above must be
        // complete first.
        MirrorReversed(mirroredUpper, upper);
        MirrorReversed(mirroredLower, lower);
        MirrorReversedElement(mirroredSideSet, side);
    }
    CElement& mirroredSide() { return *mirroredSideSet.GetAt(0); }
};

// The chain's vertices in order; every element starts where the one before
// ended and the last ends at the first's start.
std::vector<std::pair<double, double>> ClosedChain(CDDKCurves& set)
{
    // Each element's first vertex is left out because it repeats the end of the one before; the
    // very first is reached again as the last element's end. Elements other than polylines take
    // part in the gap check but add no vertices, so at least one polyline is needed for the ring
    // to be closed at the end.
    std::vector<std::pair<double, double>> ring;
    CPointListPoint previous, first;
    for (int i = 0; i < set.GetCount(); ++i) {
        CElement* e = set.GetAt(i);
        CPointListPoint s, t;
        EXPECT_TRUE(e->GetEndPointXY(0, &s) && e->GetEndPointXY(1, &t)) << i;
        if (i == 0)
            first = s;
        else
            EXPECT_LT(std::hypot(s.x - previous.x, s.y - previous.y), 1e-9) << "gap before element " << i;
        CPointList vertices;
        if (e->GetKind() == ELEM_POLYLINE)
            e->GetVertices(vertices);
        for (size_t j = 1; j < vertices.size(); ++j)
            ring.emplace_back(vertices[j]->x, vertices[j]->y);
        previous = t;
    }
    EXPECT_LT(std::hypot(first.x - previous.x, first.y - previous.y), 1e-9) << "not closed";
    ring.push_back(ring.front());
    return ring;
}

} // namespace

TEST(SectionJoins, JoinedFacesAreClosedWithTheSameCountAndArea)
{
    // The bevelled 80 x 100 face.
    const double expectedArea = 80 * 100 - 4 * 12.5;
    // Each bevel cuts off a triangle with legs of 5, so 12.5 per corner and 50 in all, leaving
    // 7950. The area must not depend on the side line or on the direction.
    for (bool withSide : {true, false}) {
        for (int reverse : {0, 1}) {
            SCOPED_TRACE(std::string(withSide ? "side line" : "direct") + (reverse ? ", reversed" : ""));
            Face face(withSide);
            CDDKCurves out;
            ASSERT_EQ(JoinSections(out, face.mirroredUpper, face.upper, face.mirroredLower, face.lower,
                                   face.side, face.mirroredSide(), reverse),
                      1);
            // Four halves and two joins of three elements each.
            EXPECT_EQ(out.GetCount(), 10);
            // The forward outline starts at the top of the centre line, the reversed one at its
            // bottom.
            CPointListPoint start;
            ASSERT_TRUE(out.GetAt(0)->GetEndPointXY(0, &start));
            EXPECT_EQ(start.y, reverse ? -50 : 50);
            const auto ring = ClosedChain(out);
            auto polygon = PolygonOf(ring);
            ASSERT_TRUE(polygon);
            EXPECT_NEAR(Area(polygon.get()), expectedArea, 0.01);
        }
    }
}

TEST(SectionJoins, HalfSectionAndReverseSetAndEmptyHalves)
{
    Face face(true);
    CDDKCurves half;
    ASSERT_EQ(JoinHalfSection(half, face.mirroredUpper, face.upper, face.mirroredLower, face.lower, face.side,
                              face.mirroredSide(), 0),
              1);
    // Two halves and the three elements of one join.
    ASSERT_EQ(half.GetCount(), 5);
    // Both the order of the elements and the direction of each have to turn round; looking at the
    // first start and the last end would expose a reversal that did only one of them.
    ReverseSet(half);
    CPointListPoint s, t;
    ASSERT_TRUE(half.GetAt(0)->GetEndPointXY(0, &s));
    ASSERT_TRUE(half.GetAt(half.GetCount() - 1)->GetEndPointXY(1, &t));
    // Reversed: from the top of the centre line round the right side to its bottom.
    EXPECT_NEAR(s.x, 0, 1e-9);
    EXPECT_NEAR(s.y, 50, 1e-9);
    EXPECT_NEAR(t.x, 0, 1e-9);
    EXPECT_NEAR(t.y, -50, 1e-9);

    // An empty half must be reported as a failure by the full join and by the direct one.
    CDDKCurves empty, out;
    EXPECT_EQ(JoinSections(out, empty, face.upper, face.mirroredLower, face.lower, face.side,
                           face.mirroredSide(), 0),
              0);
    EXPECT_EQ(JoinDirect(out, empty, face.lower), 0);
}
