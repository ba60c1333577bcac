/*
 * Checks how the points that pair the two faces of a block are produced and matched. The fixture's
 * test lets the project build the automatic pairs for each block of the sample fuselage and
 * examines their position, order and spacing on the two half outlines. The second test needs no
 * project: it puts parameters on two small polylines and lets MatchSynchroPoints merge, drop or
 * refuse them.
 */
#include "fuselage/blocks/BlockSynchroPoints.h"

#include "SampleFuselage.h"

#include "drawing/element/Element.h"
#include "fuselage/former/Ordinata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The half outlines are read from the computed data, so the sample is recomputed before each test.
class BlockSynchroPoints : public testing::Test
{
protected:
    void SetUp() override
    {
        BuildSampleFuselage(project, 0);
        ASSERT_TRUE(RecomputeSample(project).AllTrue());
    }
    CProgetto project{""};
};

} // namespace

TEST_F(BlockSynchroPoints, StandardPairsLieOnBothHalfOutlinesInOrderAndApart)
{
    COrdinataList& formers = project.m_OrdinateWork;
    for (int n = 0; n + 1 < formers.GetCount(); ++n) {
        SCOPED_TRACE("block " + std::to_string(n));
        COrdinata& f = *formers.GetAt(n);
        COrdinata& r = *formers.GetAt(n + 1);
        ASSERT_EQ(project.BuildBlockSections(n), 1);
        // The front former keeps the block's points in its list 1, the rear former in its list 0;
        // equal indexes form a pair.
        CDrawingParameters& a = f.m_AutoSynchroPoints[1];
        CDrawingParameters& b = r.m_AutoSynchroPoints[0];
        ASSERT_EQ(a.size(), b.size());
        // The corners of a rounded section: at least the top and the side.
        EXPECT_GE(a.size(), 2u);
        const std::pair<COrdinata*, CDrawingParameters*> faces[] = {{&f, &a}, {&r, &b}};
        for (auto [former, list] : faces) {
            for (size_t i = 0; i < list->size(); ++i) {
                const CDrawingParameter& p = *(*list)[i];
                EXPECT_LT(former->Computed().m_HalfOutline.DistanceToCurve(p.point.x, p.point.y), 0.01) << i;
                EXPECT_LE(p.point.x, 1e-6);
                // Equal parameters are accepted here; only a step backwards along the outline
                // fails.
                if (i > 0) {
                    EXPECT_GE(p.parameter, (*list)[i - 1]->parameter) << i;
                }
            }
        }
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            const auto gap = [i](CDrawingParameters& l) {
                return std::hypot(l[i + 1]->point.x - l[i]->point.x, l[i + 1]->point.y - l[i]->point.y);
            };
            // Two neighbouring pairs may be close on one face, but not on both: gaps of 0.5 and 3
            // pass, 0.5 and 0.8 do not.
            EXPECT_FALSE(gap(a) < 1.0 && gap(b) < 1.0) << i;
        }
        // Into the caller's lists, the formers' own untouched.
        CDrawingParameters front, rear;
        a.clear();
        ASSERT_EQ(project.BuildBlockSections(n, &front, &rear), 1);
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(front.size(), rear.size());
    }
    CDrawingParameters front, rear;
    EXPECT_EQ(project.BuildBlockSections(-1, &front, &rear), 0);
    // The last former has no neighbour behind it, so its index names no block.
    EXPECT_EQ(project.BuildBlockSections(formers.GetCount() - 1, &front, &rear), 0);
    // Former 3 is the front of block 3 and the rear of block 2, so clearing its flag must make
    // both fail.
    formers.GetAt(3)->m_bHalfOutlinePolyline = 0;
    EXPECT_EQ(project.BuildBlockSections(3, &front, &rear), 0);
    EXPECT_EQ(project.BuildBlockSections(2, &front, &rear), 0);
}

TEST(BlockSynchroPointMatching, MergesCoincidentPairsDropsEndsAndRefusesCrossings)
{
    // Two polylines of 4 segments; the synchro points by parameter.
    const auto element = [](CElement& e, const std::vector<double>& parameters) {
        e.MakePolyline(0, 0);
        for (int i = 1; i <= 4; ++i)
            e.AddVertex(-double(i % 2), -10.0 * i);
        for (double t : parameters) {
            CDrawingParameter* p = e.EditDrawingParameters().AddNew();
            // The whole part of the parameter is the segment's index. Parameter 4 is the end of
            // the last segment, hence the cap at 3.
            p->index = std::min(3, int(t));
            p->parameter = t;
        }
    };
    struct Case {
        const char* name;
        std::vector<double> front, rear;
        int result;
        std::vector<double> keptFront;
    };
    // A pair is merged or dropped only if both faces agree: 1 and 1 + 1e-9 merge against 1.5 and
    // 1.5 but stay against 1 and 1.5, and a 0 facing 0.5 is kept.
    const Case cases[] = {
        {"different counts", {1, 2}, {1}, 0, {1, 2}},
        {"coincide on both faces", {1, 1 + 1e-9, 2}, {1.5, 1.5, 2.5}, 1, {1, 2}},
        {"coincide on one face only", {1, 1, 2}, {1, 1.5, 2.5}, 1, {1, 1, 2}},
        {"crossing", {1, 2}, {2, 1}, 0, {1, 2}},
        {"at both starts and both ends", {0, 1, 4}, {0, 2, 4}, 1, {1}},
        {"at one start only", {0, 1}, {0.5, 2}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement front, rear;
        element(front, c.front);
        element(rear, c.rear);
        EXPECT_EQ(MatchSynchroPoints(front, rear), c.result);
        // After a refusal only the result is checked.
        if (!c.result)
            continue;
        ASSERT_EQ(front.DrawingParameters().size(), c.keptFront.size());
        EXPECT_EQ(rear.DrawingParameters().size(), c.keptFront.size());
        for (size_t i = 0; i < c.keptFront.size(); ++i)
            EXPECT_NEAR(front.DrawingParameters()[i]->parameter, c.keptFront[i], 1e-6);
    }
}
