#include "fuselage/blocks/BlockSpars.h"
#include "fuselage/blocks/BlockPaths.h"

#include "SampleFuselage.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/parts/Spar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kBlock = 10; // inside the side and the free spar's ranges

CPointListPoint EndOf(CElement& e, int which)
{
    CPointListPoint p;
    EXPECT_TRUE(e.GetEndPointXY(which, &p));
    return p;
}

class BlockSpars : public testing::Test
{
protected:
    void SetUp() override
    {
        BuildSampleFuselage(project, 0);
        // The side spar's rectangular notch opens onto the section; the
        // free spar lies inside the foam, where no wire reaches it.
        side = project.m_Spars[1].get();
        side->Forma = 0;
        side->Nome = "Side";
        project.m_Spars[2]->Nome = "Free";
        ASSERT_TRUE(RecomputeSample(project).AllTrue());
        project.m_Messages.clear();
    }
    int Build(CDDKCurves& front, CDDKCurves& rear, int spars, int nonInline)
    {
        return BuildBlockPaths(project, kBlock, front, rear, 2.0, 0.5, 0.3, 0, spars, nonInline, 0, 0.0, 0);
    }
    static std::vector<int> Kinds(CDDKCurves& set)
    {
        std::vector<int> kinds;
        for (CElement* e : set)
            kinds.push_back(e->GetKind());
        return kinds;
    }
    bool SparHere(const CSpar& spar)
    {
        bool found = false;
        project.m_OrdinateWork.GetAt(kBlock)->m_SparsHere.Find(spar.GetId(), found);
        return found;
    }
    CProgetto project{""};
    CSpar* side = nullptr;
};

} // namespace

TEST_F(BlockSpars, SlotsAreCutInStepOnBothFacesInlineOrRoundTheNotch)
{
    for (const auto& spar : project.m_Spars)
        spar->CUT_INLINE = 0;
    CDDKCurves plainFront, plainRear;
    ASSERT_EQ(Build(plainFront, plainRear, 1, 0), 1);
    EXPECT_FALSE(SparHere(*side));

    struct Case {
        const char* name;
        int cutInline, nonInline;
        int added; // curves added to each face
    };
    const Case cases[] = {
        {"inline: the notch's floor", 1, 0, 4},
        {"inline, not cut again by the second pass", 1, 1, 4},
        {"round the notch's corners", 0, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side->CUT_INLINE = c.cutInline;
        CDDKCurves front, rear;
        ASSERT_EQ(Build(front, rear, 1, c.nonInline), 1);
        EXPECT_EQ(SparHere(*side), c.cutInline == 1);
        ASSERT_EQ(front.GetCount(), plainFront.GetCount() + c.added);
        ASSERT_EQ(rear.GetCount(), front.GetCount());
        EXPECT_EQ(Kinds(front), Kinds(rear));
        // Still one closed path on each face.
        for (CDDKCurves* set : {&front, &rear})
            for (int i = 0; i < set->GetCount(); ++i) {
                const CPointListPoint end = EndOf(*set->GetAt(i), 1);
                const CPointListPoint next = EndOf(*set->GetAt((i + 1) % set->GetCount()), 0);
                EXPECT_LT(std::hypot(end.x - next.x, end.y - next.y), 0.01) << i;
            }
        // The slot's segments reach the notch, moved in by the wire.
        COrdinata& former = *project.m_OrdinateWork.GetAt(kBlock);
        CDoubleRect notch;
        for (CElement* e : former.Computed().m_SparNotches)
            if (e->Extras().linkKey == side->GetId())
                e->GetBoundingRect(notch);
        // Inline, the slot's two inner corners lie the wire's half kerf
        // inside the notch.
        CElement* boundary = nullptr;
        for (CElement* e : former.Computed().m_SparNotches)
            if (e->Extras().linkKey == side->GetId())
                boundary = e;
        ASSERT_NE(boundary, nullptr);
        int inside = 0;
        for (CElement* e : front) {
            const CPointListPoint p = EndOf(*e, 1);
            inside += std::fabs(boundary->DistanceToCurve(p.x, p.y) - 0.3) < 0.01;
        }
        EXPECT_GE(inside, c.cutInline ? 2 : 4);
        int onNotch = 0;
        for (CElement* e : front) {
            const CPointListPoint p = EndOf(*e, 1);
            onNotch += p.x > notch.left && p.x < notch.right && p.y > notch.bottom && p.y < notch.top;
        }
        EXPECT_GE(onNotch, 2);
    }
}

TEST_F(BlockSpars, TheStandOffSideFollowsTheDirectionAndMissedSparsAreReported)
{
    side->CUT_INLINE = 0;
    CDDKCurves front, rear;
    ASSERT_EQ(Build(front, rear, 1, 0), 1);
    CPointListPoint stands[2];
    int entryIndex = -1;
    for (int direction : {0, 1}) {
        CDDKCurves f, r;
        for (CElement* e : front)
            f.AddCopy(*e, -999);
        for (CElement* e : rear)
            r.AddCopy(*e, -999);
        ASSERT_EQ(ApplyNonInlineSparsToBlock(project, kBlock, &f, &r, nullptr, nullptr, 0.3, direction), 1);
        ASSERT_EQ(f.GetCount(), front.GetCount() + 8);
        // Entry to stand-off is the first segment after the part before.
        for (int i = 0; i < f.GetCount() && entryIndex < 0; ++i)
            if (f.GetAt(i)->GetKind() == ELEM_LINE && i > 0 && f.GetAt(i + 1)->GetKind() == ELEM_LINE &&
                f.GetAt(i - 1)->GetKind() != ELEM_LINE)
                entryIndex = i;
        ASSERT_GE(entryIndex, 0);
        const CPointListPoint entry = EndOf(*f.GetAt(entryIndex), 0);
        stands[direction] = EndOf(*f.GetAt(entryIndex), 1);
        EXPECT_NEAR(std::hypot(stands[direction].x - entry.x, stands[direction].y - entry.y), 5.0, 1e-6);
    }
    // The two stand-offs lie on either side of the section, 10 mm apart.
    EXPECT_NEAR(std::hypot(stands[0].x - stands[1].x, stands[0].y - stands[1].y), 10.0, 1e-6);

    // The free spar lies inside the foam: the block is still built, and the
    // cut names it once the other spars' pass had its turn.
    project.m_Messages.clear();
    CDDKCurves f2, r2;
    ASSERT_EQ(Build(f2, r2, 1, 1), 1);
    ASSERT_EQ(project.m_Messages.size(), 1u);
    EXPECT_NE(project.m_Messages[0].find("'Free'"), std::string::npos);
    EXPECT_NE(project.m_Messages[0].find("Block #11"), std::string::npos);
}
