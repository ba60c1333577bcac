// Flat sheeting parts: developed lengths, forced splits, candidate parts, the
// slot tolerance and the formers the list develops for them.

#include "FuselageTestSupport.h"
#include "SampleFuselage.h"

#include "drawing/element/Element.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A minimal owner of formers: it drops messages and exposes its list, so a test can fill in
// formers without building a project.
class Host : public CFormerHost
{
public:
    void AddFormerMessage(const std::string&, int) override {}
    void AddFormerMessageId(int, int) override {}
    COrdinataList* GetWorkingFormers() override { return &formers; }
    COrdinataList formers;
};

// Compares the developed parts with a length worked out from the former positions alone. The
// strips come from the recomputation, so it has to succeed before the parts are built.
TEST(SheetingParts, StripsLaidEndToEndSpanTheSummedSectionDistances)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    COrdinataList& formers = *project.GetWorkingFormers();
    CSheetingPartList list;
    list.Build(&project, 1.0);
    ASSERT_EQ(list.size(), 4u);
    list.BuildAll(formers);
    for (int side = 0; side < 2; ++side) {
        CSheetingPart& part = *list[size_t(side)];
        SCOPED_TRACE(part.name);
        // Sums the straight distances between neighbouring sections along the upper or lower edge
        // in the side view: a step of 12 in x with a rise of 5 adds 13, not 12.
        double total = 0;
        for (int i = 0; i + 1 < formers.GetCount(); ++i) {
            COrdinata& a = *formers.GetAt(i);
            COrdinata& b = *formers.GetAt(i + 1);
            total += std::hypot(b.m_XMM - a.m_XMM,
                                side == 0 ? b.m_YUpperMM - a.m_YUpperMM : b.m_YLowerMM - a.m_YLowerMM);
        }
        // These have to hold before the first and last entries are read below.
        ASSERT_GE(part.halfLines.GetCount(), 2);
        ASSERT_FALSE(part.splitPositions.empty());
        EXPECT_NEAR(part.splitPositions.back()->x, total, 0.01);
        // The first strip starts and the last one ends on the centre line,
        // at the first and the last former.
        CPointListPoint start, end;
        ASSERT_TRUE(part.halfLines.GetAt(0)->GetEndPointXY(0, &start));
        EXPECT_NEAR(start.x, 0.0, 0.01);
        EXPECT_NEAR(start.y, 0.0, 0.01);
        ASSERT_TRUE(part.halfLines.GetAt(part.halfLines.GetCount() - 1)->GetEndPointXY(1, &end));
        EXPECT_NEAR(end.x, total, 0.01);
        EXPECT_NEAR(end.y, 0.0, 0.01);
        // Finished parts are whole: mirrored about the developed axis.
        ASSERT_GE(part.parts.GetCount(), 1);
        // The extents are recalculated before they are read; equal reach above and below y = 0 is
        // what shows the mirroring.
        part.parts.RecalcExtents(false);
        const CDoubleRect parts = part.parts.GetExtents(false);
        EXPECT_NEAR(parts.top, -parts.bottom, 0.01);
    }
}

// The text counts formers from 1 while the stored indexes count from 0, so "3,5,9" becomes 2, 4,
// 8. Repeats are dropped, the result is sorted, and the part's first and last former are refused.
// Stray characters around a number are ignored, and one too large for 32 bits gives no split.
TEST(SheetingParts, ForcedSplitsKeepInnerFormersOnly)
{
    // The Ids start at 100 so that an Id cannot be mistaken for an index in the checks below.
    COrdinataList formers;
    for (int i = 0; i < 10; ++i)
        formers.AddNew()->Id = 100 + i;
    struct Case {
        const char* text;
        std::vector<uint32_t> indexes;
        const char* back;
    };
    for (const Case& c :
         {Case{"3,5,9", {2, 4, 8}, "3, 5, 9"}, Case{"9, 3, 5, 3", {2, 4, 8}, "3, 5, 9"}, Case{"1,10", {}, ""},
          Case{"5 9", {}, ""}, Case{"#4;,x2", {3, 1}, "2, 4"}, Case{",,99999999999999,", {}, ""}}) {
        CSheetingPart part;
        part.fromIndex = 0;
        part.toIndex = 9;
        part.SetForceSplit(c.text, formers);
        // The cases may list the indexes in the order of the text, as {3, 1} does, while the part
        // keeps them ascending.
        std::vector<uint32_t> want = c.indexes;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(part.splitIndexes, want) << c.text;
        EXPECT_EQ(part.GetForceSplitText(), c.back);
        ASSERT_EQ(part.splitIds.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(part.splitIds[k], int32_t(100 + want[k]));
    }
}

TEST(SheetingParts, RunsOfEqualSheetingBecomeParts)
{
    Host host;
    host.TipoCopertura = 2;
    // On the upper side the runs are 0 to 2 and 3 to 4, and former 5 with type 0 gives no part.
    // The lower side has one type throughout, but its thickness changes from 2 to 3 at former 4,
    // which also ends a run. The thin parts ignore the runs and span all the formers.
    const int types[] = {2, 2, 2, 1, 1, 0};
    for (int i = 0; i < 6; ++i) {
        COrdinata* f = host.formers.AddNew();
        f->Id = i + 1;
        f->TipoCoperturaParte[0] = types[i];
        f->TipoCoperturaParte[1] = 2;
        f->SpessoreCoperturaParteMM[1] = i < 4 ? 2.0 : 3.0;
    }
    CSheetingPartList list;
    list.Build(&host, 0.7);
    std::vector<std::tuple<std::string, int, int>> got;
    for (const auto& part : list) {
        got.emplace_back(part->name, part->fromIndex, part->toIndex);
        EXPECT_EQ(part->slotTolerance, 0.7);
    }
    const std::vector<std::tuple<std::string, int, int>> want{{"Upper #1", 0, 2},   {"Upper #2", 3, 4},
                                                              {"Lower #1", 0, 3},   {"Lower #2", 4, 5},
                                                              {"Upper thin", 0, 5}, {"Lower thin", 0, 5}};
    EXPECT_EQ(got, want);
}

TEST(SheetingParts, TheSlotToleranceIsTwoPercentOfASubdivisionStepAtMostOneMillimetre)
{
    // The points divide the length into points + 1 steps: 1000 with 99 points gives steps of 10,
    // and 2 percent of that is 0.2. A length of 100 without points would give 2 and is held at 1;
    // a negative count ends at the same limit.
    for (auto [length, points, tolerance] : {std::tuple{1000.0, 99, 0.2}, std::tuple{100.0, 0, 1.0},
                                             std::tuple{100.0, 9, 0.2}, std::tuple{1000.0, -5, 1.0}})
        EXPECT_DOUBLE_EQ(CSheetingPartList::SlotTolerance(length, points), tolerance)
            << length << " " << points;
}

// The project as it is prepared for output, whose working formers carry no
// developed strips: the list develops formers of its own, subdivided or
// not, and every part steps from former to former over the developed
// length of all their sections; subdivided, the pieces cover about the same
// area.
TEST(SheetingParts, ThePartsAreBuiltOnFormersTheListDevelops)
{
    // Has to outlive the project, so it is declared first.
    ShippedSampleFolder folder;
    CProgetto project(ShippedSampleFolder::kName);
    ASSERT_EQ(project.PrepareForOutput(), 1);
    const int formers = project.GetWorkingFormers()->GetCount();
    CSheetingPartList list;
    list.Build(&project, 1.0);
    ASSERT_EQ(list.size(), 4u);
    std::vector<double> areas;
    // The pass without subdivision comes first, so areas holds its four values before the four of
    // the subdivided pass, and entries k and k + 4 describe the same part.
    for (int along : {0, 40}) {
        SCOPED_TRACE(along);
        list.pointsAlong = along;
        ASSERT_EQ(list.Rebuild(project), 1);
        COrdinataList& sections = list.Formers();
        EXPECT_EQ(sections.GetCount() > formers, along > 0);
        for (const auto& part : list) {
            SCOPED_TRACE(part->name);
            EXPECT_DOUBLE_EQ(part->slotTolerance,
                             CSheetingPartList::SlotTolerance(project.LunghezzaMM, along));
            // Summed anew in each pass, because more sections follow the curved edge more closely
            // and change the length.
            double total = 0;
            for (int i = 0; i + 1 < sections.GetCount(); ++i) {
                COrdinata& a = *sections.GetAt(i);
                COrdinata& b = *sections.GetAt(i + 1);
                total += std::hypot(b.m_XMM - a.m_XMM, part->side == 0 ? b.m_YUpperMM - a.m_YUpperMM
                                                                       : b.m_YLowerMM - a.m_YLowerMM);
            }
            // The number of steps follows the project's formers in both passes, even when there
            // are more sections in between.
            EXPECT_EQ(part->halfLines.GetCount(), formers - 1);
            ASSERT_EQ(part->splitPositions.size(), size_t(formers));
            EXPECT_NEAR(part->splitPositions.back()->x, total, 0.01);
            ASSERT_GE(part->parts.GetCount(), 1);
            double area = 0;
            for (CElement* piece : part->parts) {
                // The sign of an area depends on the direction of the outline, so the magnitude is
                // added up.
                area += std::fabs(piece->GetArea());
                EXPECT_EQ(piece->GetRegionFillColor(), 4);
                EXPECT_EQ(piece->GetRegionTransparency(), 50);
            }
            areas.push_back(area);
        }
    }
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(areas[k + 4] / areas[k], 1.0, 0.03) << list[k]->name;
    // Section by section, every gap between sections is a step.
    CSheetingPart& upper = *list[0];
    // The list still holds the formers of the last pass, the one with 40 points, so there are more
    // sections than project formers and the count below differs from the one checked in the loop.
    upper.slotsNearFormersOnly = 0;
    upper.Build(list.Formers());
    EXPECT_EQ(upper.halfLines.GetCount(), list.Formers().GetCount() - 1);
}

} // namespace
