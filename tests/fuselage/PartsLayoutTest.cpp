// Parts drawings: every chosen element present, drawings at the origin,
// paper-size wrapping and inch scaling.

#include "FuselageTestSupport.h"
#include "SampleFuselage.h"

#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class PartsLayout : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        project = new CProgetto("");
        BuildSampleFuselage(*project, 0);
        ASSERT_TRUE(RecomputeSample(*project).AllTrue());
        sheeting = new CSheetingPartList;
        sheeting->Build(project, 1.0);
        sheeting->Rebuild(*project);
        (*sheeting)[0]->selected = 1;
    }
    static void TearDownTestSuite()
    {
        delete sheeting;
        delete project;
    }
    static int CountNotOfKind(CDrawingArray& drawings, std::initializer_list<int> kinds)
    {
        int count = 0;
        for (auto& d : drawings)
            for (CElement* e : *d->GetCurves())
                count += std::find(kinds.begin(), kinds.end(), e->GetKind()) == kinds.end();
        return count;
    }
    static double RegionArea(CDDKCurves& list)
    {
        double area = 0;
        for (CElement* e : list)
            if (e->GetKind() == ELEM_REGION)
                area += e->GetArea();
        return area;
    }
    static CProgetto* project;
    static CSheetingPartList* sheeting;
};
CProgetto* PartsLayout::project = nullptr;
CSheetingPartList* PartsLayout::sheeting = nullptr;

TEST_F(PartsLayout, EveryElementIsDrawnFromTheOriginOnPaperOrFreeSize)
{
    COrdinataList& formers = *project->GetWorkingFormers();
    int expected = 0;
    for (int i = 0; i < formers.GetCount(); ++i) {
        COrdinata& f = *formers.GetAt(i);
        expected += f.GetFinishedParts().GetCount();
    }
    expected += (*sheeting)[0]->parts.GetCount();
    ASSERT_GT((*sheeting)[0]->parts.GetCount(), 0);
    // Each side panel twice: left, and mirrored as the right one.
    const int panels = project->m_SidePanels.GetCount();
    ASSERT_GT(panels, 0);
    expected += 2 * panels;
    struct Case {
        int sizeMode;
        double width, height;
        int inches;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 297, 210, 0}, Case{1, 420, 297, 1}}) {
        SCOPED_TRACE(testing::Message() << "size mode " << c.sizeMode << " paper " << c.width);
        CPartsDrawingSettings s;
        s.formerAxes = 0;
        s.sheeting = 1;
        s.sides = 1;
        s.sizeMode = c.sizeMode;
        s.paperWidth = c.width;
        s.paperHeight = c.height;
        s.inches = c.inches;
        CDrawingArray drawings;
        BuildPartsDrawings(*project, sheeting, s, drawings);
        ASSERT_FALSE(drawings.empty());
        if (c.sizeMode == 0)
            EXPECT_EQ(drawings.size(), 1u);
        else
            EXPECT_GT(drawings.size(), 1u);
        EXPECT_EQ(CountNotOfKind(drawings, {ELEM_TEXT}), expected);
        const double unit = c.inches ? 25.4 : 1.0;
        int sideLabels[2] = {0, 0};
        for (auto& d : drawings) {
            CDDKCurves& list = *d->GetCurves();
            std::vector<CDoubleRect> outlines;
            for (CElement* e : list)
                if (e->GetKind() == ELEM_POLYLINE && e->IsClosed())
                    e->GetBoundingRect(outlines.emplace_back());
            for (CElement* e : list) {
                if (e->GetKind() != ELEM_TEXT)
                    continue;
                for (int k = 0; k < 2; ++k) {
                    if (e->GetText().rfind(k ? "Right Side" : "Left Side", 0) != 0)
                        continue;
                    ++sideLabels[k];
                    // On its panel, not at the drawing's origin.
                    const CPointListPoint at = e->GetTextData()->insertion;
                    EXPECT_TRUE(std::any_of(outlines.begin(), outlines.end(), [&](const CDoubleRect& r) {
                        return at.x > r.left && at.x < r.right && at.y > r.bottom && at.y < r.top;
                    })) << e->GetText();
                }
            }
            list.RecalcExtents(false);
            const CDoubleRect e = list.GetExtents(false);
            EXPECT_NEAR(e.left, 0.0, 0.01 / unit);
            EXPECT_NEAR(e.bottom, 0.0, 0.01 / unit);
            if (c.sizeMode == 1 && list.CountOfKind(ELEM_TEXT) > 1) {
                EXPECT_LE(e.Width() * unit, c.width + 0.01);
                EXPECT_LE((e.top - e.bottom) * unit, c.height + 0.01);
            }
            EXPECT_EQ(list.IsInches(), bool(c.inches));
        }
        EXPECT_EQ(sideLabels[0], panels);
        EXPECT_EQ(sideLabels[1], panels);
    }
}

TEST_F(PartsLayout, AxesAndFillFollowTheirOptions)
{
    CPartsDrawingSettings s;
    s.formersFrom = 3;
    s.formersTo = 4;
    CDrawingArray drawings;
    BuildPartsDrawings(*project, nullptr, s, drawings);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0]->GetCurves()->CountOfKind(ELEM_LINE), 4);
    s.formerAxes = 0;
    s.colourFill = 0;
    BuildPartsDrawings(*project, nullptr, s, drawings);
    EXPECT_EQ(drawings[0]->GetCurves()->CountOfKind(ELEM_LINE), 0);
    for (CElement* e : *drawings[0]->GetCurves())
        if (e->GetKind() == ELEM_REGION) {
            EXPECT_EQ(e->GetRegionTransparency(), 100);
        }
}

// Each former drawn alone, bare and with its sheeting: what is drawn is the
// former as it is cut, lightening holes and wing slots cut out.
TEST_F(PartsLayout, FormersAreDrawnAsTheyAreCut)
{
    COrdinataList& formers = *project->GetWorkingFormers();
    int cut = 0;
    for (int i = 0; i < formers.GetCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "F-" << i + 1);
        COrdinata& f = *formers.GetAt(i);
        CDDKCurves& finished = f.GetFinishedParts();
        finished.RecalcExtents(false);
        const CDoubleRect box = finished.GetExtents(false);
        const double tolerance = 0.01 * 2 * (box.Width() + box.Height());
        const double area = RegionArea(finished);
        ASSERT_GT(area, tolerance);
        cut += RegionArea(f.m_SplitShape) - area > tolerance;
        for (bool full : {false, true}) {
            CPartsDrawingSettings s;
            s.formers = !full;
            s.fullFormers = full;
            s.formersFrom = s.formersTo = s.fullFrom = s.fullTo = i;
            CDrawingArray drawings;
            BuildPartsDrawings(*project, nullptr, s, drawings);
            ASSERT_EQ(drawings.size(), 1u);
            const double ring = full ? f.m_SheetingRing.GetArea() : 0.0;
            EXPECT_NEAR(RegionArea(*drawings[0]->GetCurves()), area + ring, tolerance) << full;
        }
    }
    // Seventeen formers have holes, a few more are cut by the wing.
    EXPECT_GE(cut, 17);
}

} // namespace

TEST_F(PartsLayout, TopAndSideViewsAreALastDrawingInTheProjectsPlace)
{
    CPartsDrawingSettings s;
    s.formersTo = 2;
    s.topSideViews = 1;
    CDrawingArray drawings;
    BuildPartsDrawings(*project, sheeting, s, drawings);
    ASSERT_EQ(drawings.size(), 2u);
    CDDKCurves& views = *drawings[1]->GetCurves();
    CDDKCurves& source = *project->m_pDrawing->GetCurves();
    EXPECT_EQ(views.GetCount(), source.GetCount());
    bool formers = false;
    for (CElement* e : views)
        formers |= views.GetLayerName(e->GetLayer()) == "FORMERS";
    EXPECT_TRUE(formers);
    // Not moved: its extents are the project drawing's.
    source.RecalcExtents(false);
    views.RecalcExtents(false);
    EXPECT_NEAR(views.GetExtents(false).left, source.GetExtents(false).left, 1e-9);
    EXPECT_NEAR(views.GetExtents(false).top, source.GetExtents(false).top, 1e-9);

    // Inches: scaled about the origin.
    s.inches = 1;
    BuildPartsDrawings(*project, sheeting, s, drawings);
    ASSERT_EQ(drawings.size(), 2u);
    CDDKCurves& inch = *drawings[1]->GetCurves();
    inch.RecalcExtents(false);
    EXPECT_NEAR(inch.GetExtents(false).right, source.GetExtents(false).right / 25.4, 1e-6);
    EXPECT_EQ(inch.unitAbbreviation, "in");
}

// The shipped sample drawn whole at free size with labels: every label lies
// inside the part it follows, or is left out, and no label runs into
// another; the halves of the smallest formers are too narrow for theirs.
TEST(PartsLayoutLabels, EachLabelStaysInsideItsPartAndClearOfTheOthers)
{
    ShippedSampleFolder folder;
    CProgetto project(ShippedSampleFolder::kName);
    ASSERT_EQ(project.PrepareForOutput(), 1);
    CSheetingPartList sheeting;
    sheeting.Build(&project, 1.0);
    sheeting.Rebuild(project);
    for (auto& item : sheeting)
        item->selected = 1;
    CPartsDrawingSettings s;
    s.fullFormers = s.sides = s.sheeting = s.spars = 1;
    s.labelStyle.height = 8.0f; // the export page's own
    CDrawingArray drawings;
    BuildPartsDrawings(project, &sheeting, s, drawings);
    ASSERT_EQ(drawings.size(), 1u);
    CDDKCurves& list = *drawings[0]->GetCurves();
    std::vector<std::pair<std::string, CDoubleRect>> labels;
    for (int i = 1; i < list.GetCount(); ++i) {
        CElement& text = *list.GetAt(i);
        if (text.GetKind() != ELEM_TEXT)
            continue;
        CDoubleRect box, part;
        text.GetBoundingRect(box);
        list.GetAt(i - 1)->GetBoundingRect(part);
        EXPECT_TRUE(box.left >= part.left - 0.01 && box.right <= part.right + 0.01 &&
                    box.bottom >= part.bottom - 0.01 && box.top <= part.top + 0.01)
            << text.GetText() << " is " << box.Width() << " x " << box.Height() << " on a part of "
            << part.Width() << " x " << part.Height();
        labels.emplace_back(text.GetText(), box);
    }
    for (size_t a = 0; a < labels.size(); ++a)
        for (size_t b = a + 1; b < labels.size(); ++b) {
            const CDoubleRect &p = labels[a].second, &q = labels[b].second;
            EXPECT_FALSE(std::min(p.right, q.right) - std::max(p.left, q.left) > 0.01 &&
                         std::min(p.top, q.top) - std::max(p.bottom, q.bottom) > 0.01)
                << labels[a].first << " runs into " << labels[b].first;
        }
    // Most parts are labelled; the halves of former 20 are not.
    const auto labelled = [&labels](const std::string& name) {
        return std::any_of(labels.begin(), labels.end(), [&name](const auto& l) { return l.first == name; });
    };
    EXPECT_TRUE(labelled("F-1a"));
    EXPECT_TRUE(labelled("F-10b"));
    EXPECT_FALSE(labelled("F-20a"));
    EXPECT_FALSE(labelled("F-20b"));
    EXPECT_GT(labels.size(), 40u);
}
