#include "fuselage/blocks/BlockFacePaths.h"

#include "GeosCheck.h"
#include "SampleFuselage.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/Ordinata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFirstHole = 15; // formers 15 to 21 carry the custom hole

CPointListPoint EndOf(CElement& e, int which)
{
    CPointListPoint p;
    EXPECT_TRUE(e.GetEndPointXY(which, &p));
    return p;
}

// The vertices along the set, which must run on without gaps.
std::vector<std::pair<double, double>> Path(CDDKCurves& set)
{
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < set.GetCount(); ++i) {
        CElement& e = *set.GetAt(i);
        if (i > 0) {
            const CPointListPoint a = EndOf(*set.GetAt(i - 1), 1), b = EndOf(e, 0);
            EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 0.01) << "gap before curve " << i;
        }
        if (e.GetKind() == ELEM_POINT)
            continue;
        CPointList points;
        e.SampleEvenly(points, std::max(2, e.CountChordPoints(0.005)));
        for (const auto& p : points)
            ring.emplace_back(p->x, p->y);
    }
    return ring;
}

class BlockFacePaths : public testing::Test
{
protected:
    void SetUp() override
    {
        BuildSampleFuselage(project, 0);
        // A free-shape hole on the centre line, or 0.05 mm off it.
        for (int i = kFirstHole; i <= kFirstHole + 6; ++i) {
            COrdinata& f = *project.m_OrdinateWork.GetAt(i);
            f.m_CustomAlleggs.clear();
            CLighteningHole& hole = *f.m_CustomAlleggs.AddNew();
            ASSERT_TRUE(hole.Build({-10, 1}, {10, 1}, {10, 15}, {-10, 15}, 3, 0));
        }
        // The free spar's channel would be a second hole in these shapes.
        project.m_Spars[2]->IdOrdinataTo = project.m_Ordinate.GetAt(12)->Id;
        project.m_Spars.ResolveFormerRanges(project.m_OrdinateWork);
        ASSERT_TRUE(RecomputeSample(project).AllTrue());
    }
    CProgetto project{""};
};

} // namespace

TEST_F(BlockFacePaths, ACentredFreeHoleIsCutFromItsHalvesAlongTheHoleMovedInByTheKerf)
{
    for (int n = kFirstHole; n < kFirstHole + 6; ++n) {
        SCOPED_TRACE("block " + std::to_string(n));
        COrdinata& former = *project.m_OrdinateWork.GetAt(n);
        ASSERT_LT(std::fabs(former.m_CustomAlleggs.GetAt(0)->PcMM.x), 0.02);
        for (int reverse : {0, 1}) {
            CDDKCurves front, rear;
            ASSERT_EQ(BuildBlockFacePaths(project, n, front, rear, 0.4, 0.6, reverse), 1);
            ASSERT_EQ(front.GetCount(), rear.GetCount());
            // Halves joined by point, segment, point: more curves than one contour.
            EXPECT_GT(front.GetCount(), 1);
            const CPointListPoint start = EndOf(*front.GetAt(0), 0);
            EXPECT_NEAR(start.x, 0, 1e-6);
            std::vector<std::pair<double, double>> ring = Path(front);
            ring.push_back(ring.front());
            GeosGeometryPtr face = PolygonOf(ring);
            GeosGeometryPtr hole = ElementGeometry(*former.m_CustomAlleggs.GetAt(0)->Regions().GetAt(0));
            ASSERT_TRUE(face && hole);
            // Inside the hole, a band of the kerf's width along its edge.
            EXPECT_LT(Area(Difference(face.get(), hole.get()).get()), 0.01);
            const double band = Area(Difference(hole.get(), face.get()).get());
            EXPECT_NEAR(band, 0.4 * Perimeter(hole.get()), 0.05 * 0.4 * Perimeter(hole.get()));
        }
        // One side: from the centre line to the centre line.
        CDDKCurves front, rear;
        ASSERT_EQ(BuildBlockFacePathsSingle(project, n, front, rear, 0.4, 0.6, 0), 1);
        ASSERT_EQ(front.GetCount(), rear.GetCount());
        const auto path = Path(front);
        // On the right, as the one-side outline with reverse 0.
        for (auto [x, y] : path)
            EXPECT_GT(x, -1e-6);
        EXPECT_NEAR(path.front().first, 0, 1e-6);
        EXPECT_NEAR(path.back().first, 0, 1e-6);
    }
}

TEST_F(BlockFacePaths, AHoleOffTheCentreLineFollowsTheShapeContours)
{
    const int n = kFirstHole + 1;
    CDDKCurves halves, unused;
    ASSERT_EQ(BuildBlockFacePaths(project, n, halves, unused, 0.4, 0.6, 0), 1);
    project.m_OrdinateWork.GetAt(n)->m_CustomAlleggs.GetAt(0)->PcMM.x = 0.05;
    for (int reverse : {0, 1}) {
        CDDKCurves front, rear;
        ASSERT_EQ(BuildBlockFacePaths(project, n, front, rear, 0.4, 0.6, reverse), 1);
        ASSERT_EQ(front.GetCount(), 1);
        ASSERT_EQ(rear.GetCount(), 1);
        // The same cut as from the halves.
        auto a = Path(front), b = Path(halves);
        a.push_back(a.front());
        b.push_back(b.front());
        GeosGeometryPtr pa = PolygonOf(a), pb = PolygonOf(b);
        EXPECT_LT(Area(Difference(pa.get(), pb.get()).get()) + Area(Difference(pb.get(), pa.get()).get()),
                  1.0);
        // The one-side contour lies on the side of the one-side outline: the
        // right with reverse 0 (the half outline mirrored), the left with 1.
        CDDKCurves half, halfRear;
        ASSERT_EQ(BuildBlockFacePathsSingle(project, n, half, halfRear, 0.4, 0.6, reverse), 1);
        ASSERT_EQ(half.GetCount(), 1);
        CDoubleRect box;
        half.GetAt(0)->GetBoundingRect(box);
        if (reverse)
            EXPECT_LT(box.right, 0.01);
        else
            EXPECT_GT(box.left, -0.01);
        const CPointListPoint s = EndOf(*half.GetAt(0), 0), e = EndOf(*half.GetAt(0), 1);
        EXPECT_NEAR(s.x, 0, 0.01);
        EXPECT_NEAR(e.x, 0, 0.01);
    }
}
