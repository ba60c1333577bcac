// Parts drawings: every chosen element present, drawings at the origin,
// paper-size wrapping and inch scaling.

#include "FuselageTestSupport.h"
#include "SampleFuselage.h"

#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/geos/GeosContext.h"
#include "drawing/geos/GeosConvert.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <vector>

namespace {

// One project and one sheeting part list are built once and shared by the whole suite, because a
// test's own variation goes into its settings and its drawing array. A test that changes the
// formers, the side panels or the selection would alter what the tests after it count.
class PartsLayout : public testing::Test
{
protected:
    // A failed ASSERT returns from this function at once, so when the recompute fails sheeting
    // stays null. TearDownTestSuite can still run then, since deleting a null pointer does
    // nothing. The list comes last because it is built from the recomputed project.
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
        // The list was built from the project, so it is deleted first and never outlives it.
        delete sheeting;
        delete project;
    }
    // Each comparison adds 1 when the search runs to the end of kinds, that is, when the element's
    // kind is not listed. With {ELEM_TEXT}, a drawing of three regions and two texts adds 3.
    static int CountNotOfKind(CDrawingArray& drawings, std::initializer_list<int> kinds)
    {
        int count = 0;
        for (auto& d : drawings)
            for (CElement* e : *d->GetCurves())
                count += std::find(kinds.begin(), kinds.end(), e->GetKind()) == kinds.end();
        return count;
    }
    // Sums regions alone, so labels, axis lines and bare polylines in the same list do not change
    // the result. A list without regions gives 0.
    static double RegionArea(CDDKCurves& list)
    {
        double area = 0;
        for (CElement* e : list)
            if (e->GetKind() == ELEM_REGION)
                area += e->GetArea();
        return area;
    }
    // Static because SetUpTestSuite and TearDownTestSuite run without a fixture object.
    static CProgetto* project;
    static CSheetingPartList* sheeting;
};
CProgetto* PartsLayout::project = nullptr;
CSheetingPartList* PartsLayout::sheeting = nullptr;

// The expected number is counted from the project and the sheeting list, then compared with the
// elements found over all drawings of a case. A part lost or drawn twice when the layout wraps to
// another sheet therefore shows up as a wrong total.
TEST_F(PartsLayout, EveryElementIsDrawnFromTheOriginOnPaperOrFreeSize)
{
    COrdinataList& formers = *project->GetWorkingFormers();
    int expected = 0;
    for (int i = 0; i < formers.GetCount(); ++i) {
        COrdinata& f = *formers.GetAt(i);
        expected += f.GetFinishedParts().GetCount();
    }
    // SetUpTestSuite selects item 0 and no other, so its parts alone are added. Selecting a second
    // item there would need its parts counted here too.
    expected += (*sheeting)[0]->parts.GetCount();
    ASSERT_GT((*sheeting)[0]->parts.GetCount(), 0);
    // Each side panel twice: left, and mirrored as the right one.
    const int panels = project->m_SidePanels.GetCount();
    ASSERT_GT(panels, 0);
    expected += 2 * panels;
    // Width and height stay in millimetres even when inches is set; the checks below convert the
    // drawing back instead of the paper. Both are 0 at free size, where no paper limit is tested.
    struct Case {
        int sizeMode;
        double width, height;
        int inches;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 297, 210, 0}, Case{1, 420, 297, 1}}) {
        SCOPED_TRACE(testing::Message() << "size mode " << c.sizeMode << " paper " << c.width);
        CPartsDrawingSettings s;
        // Axes are drawn as lines, which CountNotOfKind would count as parts, so they are switched
        // off.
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
        // Labels are the one kind left out of the count; everything else in the drawings has to be
        // a part.
        EXPECT_EQ(CountNotOfKind(drawings, {ELEM_TEXT}), expected);
        // Multiplying a drawing length by unit gives millimetres: on the 420 wide paper a drawing
        // in inches may be about 16.54 wide, since 16.54 * 25.4 is about 420.
        const double unit = c.inches ? 25.4 : 1.0;
        int sideLabels[2] = {0, 0};
        for (auto& d : drawings) {
            CDDKCurves& list = *d->GetCurves();
            // Closed outlines are collected in a pass of their own, so a label can be checked
            // whether it comes before or after its panel in the list.
            std::vector<CDoubleRect> outlines;
            for (CElement* e : list)
                if (e->GetKind() == ELEM_POLYLINE && e->IsClosed())
                    e->GetBoundingRect(outlines.emplace_back());
            for (CElement* e : list) {
                if (e->GetKind() != ELEM_TEXT)
                    continue;
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test. It accepts the plain side name as well as one followed by a
                // panel letter.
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
            // The extents are recalculated before they are read. The tolerance is 0.01 mm, so it
            // is divided by unit for a drawing in inches.
            list.RecalcExtents(false);
            const CDoubleRect e = list.GetExtents(false);
            EXPECT_NEAR(e.left, 0.0, 0.01 / unit);
            EXPECT_NEAR(e.bottom, 0.0, 0.01 / unit);
            // The paper limit is checked on drawings with at least two labels. A drawing with a
            // single label is not held to the paper size here.
            if (c.sizeMode == 1 && list.CountOfKind(ELEM_TEXT) > 1) {
                EXPECT_LE(e.Width() * unit, c.width + 0.01);
                EXPECT_LE((e.top - e.bottom) * unit, c.height + 0.01);
            }
            EXPECT_EQ(list.IsInches(), bool(c.inches));
        }
        // The counters live outside the loop over drawings because the panels may be spread over
        // several sheets; each side must reach one label per panel in total.
        EXPECT_EQ(sideLabels[0], panels);
        EXPECT_EQ(sideLabels[1], panels);
    }
}

// The range 3 to 4 includes both ends and counts from 0, so two formers are drawn and their axes
// make 4 lines.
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
    // The same array is passed again. Finding 0 lines at index 0, where there were 4, also shows
    // that the builder replaces the old drawings instead of adding behind them.
    BuildPartsDrawings(*project, nullptr, s, drawings);
    EXPECT_EQ(drawings[0]->GetCurves()->CountOfKind(ELEM_LINE), 0);
    // Without colour fill the regions may stay in the drawing, but each must be at transparency
    // 100.
    for (CElement* e : *drawings[0]->GetCurves())
        if (e->GetKind() == ELEM_REGION) {
            EXPECT_EQ(e->GetRegionTransparency(), 100);
        }
}

// Labels too big for most parts, on a paper that leaves little room beside
// them: each part is named once, by its label or in a note on its drawing
// naming the parts whose label found no place; the labels stay on the paper
// (the note may go under it when the paper is full).
TEST_F(PartsLayout, PartsLeftWithoutLabelAreNamedInANote)
{
    CPartsDrawingSettings s;
    s.sizeMode = 1;
    s.paperWidth = 300;
    s.paperHeight = 210;
    s.labelStyle.height = 20.0f;
    CDrawingArray drawings;
    BuildPartsDrawings(*project, nullptr, s, drawings);
    const std::string note = "Parts without a label: ";
    // Multisets keep duplicates, so a part named both by a label and in the note fails the
    // comparison just as a part never named does.
    std::multiset<std::string> named, expected;
    int notes = 0;
    for (auto& d : drawings) {
        CDoubleRect drawn;
        for (CElement* e : *d->GetCurves()) {
            // An element that is not text gives an empty string, so it skips both name branches
            // and goes on to the box check.
            const std::string text = e->GetKind() == ELEM_TEXT ? e->GetText() : std::string();
            if (text.rfind(note, 0) == 0) {
                ++notes;
                // Cuts the list at each ", ". For a tail of "F-1a, F-2" the first round takes F-1a
                // and steps 2 past the comma; the second finds no comma, so min turns npos into
                // the text's size, F-2 is taken, and at passes the end and stops the loop.
                for (size_t at = note.size(), end = 0; at < text.size(); at = end + 2) {
                    end = std::min(text.find(", ", at), text.size());
                    named.insert(text.substr(at, end - at));
                }
                continue;
            }
            if (!text.empty())
                named.insert(text);
            CDoubleRect box;
            e->GetBoundingRect(box);
            drawn.Include(box);
        }
        EXPECT_LE(drawn.Width(), s.paperWidth);
        EXPECT_LE(drawn.Height(), s.paperHeight);
    }
    // Names count formers from 1 and add a letter only when a former has several parts: index 1
    // with two parts gives F-2a and F-2b, with one part F-2. A former without parts adds nothing.
    COrdinataList& formers = *project->GetWorkingFormers();
    for (int i = 0; i < formers.GetCount(); ++i)
        for (int k = 0, n = formers.GetAt(i)->GetFinishedParts().GetCount(); k < n; ++k)
            expected.insert("F-" + std::to_string(i + 1) + (n == 1 ? "" : std::string(1, char('a' + k))));
    // Without at least one note the parsing above would not have been tested, so the label height
    // and paper must stay tight enough to force one.
    EXPECT_GT(notes, 0);
    EXPECT_EQ(named, expected);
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
        // Allows an error of 0.01 along the perimeter of the bounding box: a box of 100 by 60
        // gives 0.01 * 2 * 160 = 3.2 in area.
        const double tolerance = 0.01 * 2 * (box.Width() + box.Height());
        const double area = RegionArea(finished);
        ASSERT_GT(area, tolerance);
        // Adds 1 when the finished parts have less area than m_SplitShape by more than the
        // tolerance, so cut counts the formers that lost material.
        cut += RegionArea(f.Computed().m_SplitShape) - area > tolerance;
        for (bool full : {false, true}) {
            CPartsDrawingSettings s;
            s.formers = !full;
            s.fullFormers = full;
            // Both ranges are narrowed to the same former, since which of the two applies depends
            // on the pass: the bare one or the one with sheeting.
            s.formersFrom = s.formersTo = s.fullFrom = s.fullTo = i;
            CDrawingArray drawings;
            BuildPartsDrawings(*project, nullptr, s, drawings);
            ASSERT_EQ(drawings.size(), 1u);
            // The pass with sheeting draws the ring as a region too, so its area is added to that
            // of the finished parts; the bare pass must give the finished area alone.
            const double ring = full ? f.Computed().m_SheetingRing.GetArea() : 0.0;
            EXPECT_NEAR(RegionArea(*drawings[0]->GetCurves()), area + ring, tolerance) << full;
        }
    }
    // Seventeen formers have holes, a few more are cut by the wing.
    EXPECT_GE(cut, 17);
}

} // namespace

// The views come after the parts drawing, at index 1, and are compared element count and extents
// with the project's own drawing.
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
    // The array has been filled anew, so the drawing is fetched again instead of being read
    // through views. Scaling about the origin divides each coordinate by 25.4, so a right edge at
    // 254 would come to 10; the extents of source are still those calculated above.
    CDDKCurves& inch = *drawings[1]->GetCurves();
    inch.RecalcExtents(false);
    EXPECT_NEAR(inch.GetExtents(false).right, source.GetExtents(false).right / 25.4, 1e-6);
    EXPECT_EQ(inch.unitAbbreviation, "in");
}

namespace {

// A drawing's part shapes (closed outlines as the areas they bound; axis
// lines are not parts) and its labels' boxes, in list order.
struct DrawnLabels {
    struct Label {
        std::string name;
        double height;
        CDoubleRect rect;
        GeosGeometryPtr box;
    };
    // parts, filledParts and partBoxes get one entry each for every element that is neither text
    // nor line, so an index means the same part in all three.
    std::vector<GeosGeometryPtr> parts;
    std::vector<GeosGeometryPtr> filledParts; // holes filled
    std::vector<CDoubleRect> partBoxes;
    std::vector<Label> labels;

    explicit DrawnLabels(CDDKCurves& list)
    {
        GEOSContextHandle_t h = GeosHandle();
        for (CElement* e : list) {
            if (e->GetKind() == ELEM_TEXT) {
                CDoubleRect r;
                e->GetBoundingRect(r);
                labels.push_back(
                    {e->GetText(), e->GetTextData()->style->height, r,
                     GeosGeometryPtr(GEOSGeom_createRectangle_r(h, r.left, r.bottom, r.right, r.top))});
            } else if (e->GetKind() != ELEM_LINE) {
                // An outline that is not a region is turned into one, so that containment is
                // tested against its area. If that fails the element itself is converted. The
                // local region has to live until both conversions below are done.
                CElement region;
                CElement* area = e->GetKind() == ELEM_REGION ? e : &region;
                if (area == &region && !region.MakeRegion(e, false, false, nullptr))
                    area = e;
                parts.emplace_back(area->ToGeosGeometry(false));
                // Converted a second time because WithHolesFilled is handed a geometry of its own,
                // while the one in parts keeps its holes.
                filledParts.push_back(WithHolesFilled(GeosGeometryPtr(area->ToGeosGeometry(false))));
                e->GetBoundingRect(partBoxes.emplace_back());
                EXPECT_NE(parts.back(), nullptr);
            }
        }
    }
};

// former and k count from 0: (19, 1, 2) gives F-20b, and (19, 0, 1) gives F-20 because a count of
// 1 drops the letter.
std::string LetteredName(int former, int k, int count)
{
    return "F-" + std::to_string(former + 1) + (count == 1 ? "" : std::string(1, char('a' + k)));
}

} // namespace

// The shipped sample drawn whole at free size with 8 mm labels: every part
// carries its name, inside where it fits (made smaller down to a third),
// else beside it at full height and nearer it than any other part; no
// label touches a part it does not name or another label. The halves of
// former 20 are too narrow for theirs.
TEST(PartsLayoutLabels, EveryPartIsNamedInsideOrBesideIt)
{
    // Declared before the project, so it is destroyed after it.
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
    const double height = 8.0; // the export page's own
    s.labelStyle.height = float(height);
    CDrawingArray drawings;
    BuildPartsDrawings(project, &sheeting, s, drawings);
    ASSERT_EQ(drawings.size(), 1u);

    // The names every group gives; the formers group's parts come first in
    // the drawing, in this order.
    std::vector<std::string> formerParts;
    std::multiset<std::string> expected;
    COrdinataList& formers = *project.GetWorkingFormers();
    for (int i = 0; i < formers.GetCount(); ++i) {
        const int n = formers.GetAt(i)->GetFinishedParts().GetCount();
        for (int k = 0; k < n; ++k)
            formerParts.push_back(LetteredName(i, k, n));
        // Every former with parts is expected once more under its plain name, on top of its parts'
        // names. Former 20 in two halves gives F-20a, F-20b and F-20; a former in one piece gives
        // its name twice, which is why expected is a multiset.
        if (n > 0)
            expected.insert(LetteredName(i, 0, 1));
    }
    expected.insert(formerParts.begin(), formerParts.end());
    const int panels = project.m_SidePanels.GetCount();
    for (const char* side : {"Left Side", "Right Side"})
        for (int i = 0; i < panels; ++i)
            expected.insert(panels == 1 ? side : std::string(side) + " - " + char('a' + i));
    for (const auto& item : sheeting)
        for (int k = 0; k < item->parts.GetCount(); ++k)
            expected.insert(item->parts.GetCount() == 1 ? item->name
                                                        : item->name + "-" + std::to_string(k + 1));
    // A spar counts as drawn when its strip shape has a kind other than 0, and it can be missed by
    // name only if it has one.
    for (const auto& spar : project.m_Spars)
        if (spar->m_StripShape.GetKind() != 0 && !spar->Nome.empty())
            expected.insert(spar->Nome);

    DrawnLabels drawn(*drawings[0]->GetCurves());
    std::multiset<std::string> named;
    std::set<std::string> beside;
    GEOSContextHandle_t h = GeosHandle();
    for (size_t a = 0; a < drawn.labels.size(); ++a) {
        const auto& label = drawn.labels[a];
        SCOPED_TRACE(label.name);
        named.insert(label.name);
        // GEOS predicates return 1 for true, 0 for false and 2 on an exception, so comparing with
        // exactly 1 and 0 makes an error fail the test. A label lying in a hole is not contained
        // by the part, as parts keeps the holes.
        std::vector<size_t> holding;
        for (size_t p = 0; p < drawn.parts.size(); ++p) {
            if (GEOSContains_r(h, drawn.parts[p].get(), label.box.get()) == 1)
                holding.push_back(p);
            else
                EXPECT_EQ(GEOSIntersects_r(h, drawn.parts[p].get(), label.box.get()), 0) << "part " << p;
        }
        ASSERT_LE(holding.size(), 1u);
        if (holding.empty()) {
            beside.insert(label.name);
            // Only a label inside its part may shrink, to 8 / 3, about 2.67; one beside it must
            // keep the full 8.
            EXPECT_NEAR(label.height, height, 1e-6);
            // Not in another part's lightening hole either.
            for (size_t p = 0; p < drawn.filledParts.size(); ++p)
                EXPECT_EQ(GEOSIntersects_r(h, drawn.filledParts[p].get(), label.box.get()), 0)
                    << "hole of " << p;
        } else {
            EXPECT_GE(label.height, height / 3);
        }
        // Starting at a + 1 tests each pair of labels once and never a label with itself.
        for (size_t b = a + 1; b < drawn.labels.size(); ++b)
            EXPECT_EQ(GEOSIntersects_r(h, label.box.get(), drawn.labels[b].box.get()), 0)
                << "runs into " << drawn.labels[b].name;
        // A former part's label is inside it, or reads as its own: nearer it
        // than any other part, edge to edge or centre to centre.
        const auto own = std::find(formerParts.begin(), formerParts.end(), label.name);
        if (own == formerParts.end())
            continue;
        // The position in formerParts serves as the index into drawn.parts. This holds as long as
        // the formers group is drawn first and in the same order.
        const size_t mine = size_t(own - formerParts.begin());
        if (!holding.empty()) {
            EXPECT_EQ(holding[0], mine);
            continue;
        }
        const CPointListPoint c = label.rect.CenterPoint();
        const auto centreGap = [&c](const CDoubleRect& r) {
            return std::hypot(r.CenterPoint().x - c.x, r.CenterPoint().y - c.y);
        };
        double edge = 0;
        ASSERT_EQ(GEOSDistance_r(h, label.box.get(), drawn.parts[mine].get(), &edge), 1);
        EXPECT_LT(edge, 8 * height);
        // One measure has to win against every other part. Being nearer by edge than some parts
        // and nearer by centre than the rest is not enough, so the two flags are kept apart.
        bool byEdge = true, byCentre = true;
        for (size_t p = 0; p < drawn.parts.size(); ++p) {
            double d = 0;
            if (p == mine || GEOSDistance_r(h, label.box.get(), drawn.parts[p].get(), &d) != 1)
                continue;
            byEdge = byEdge && d > edge;
            byCentre = byCentre && centreGap(drawn.partBoxes[p]) > centreGap(drawn.partBoxes[mine]);
        }
        EXPECT_TRUE(byEdge || byCentre);
    }
    std::vector<std::string> missing, extra;
    // Both multisets are sorted, as set_difference requires, and it respects counts: a name
    // expected twice but drawn once ends up in missing.
    std::set_difference(expected.begin(), expected.end(), named.begin(), named.end(),
                        std::back_inserter(missing));
    std::set_difference(named.begin(), named.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(extra, std::vector<std::string>{});
    for (const char* small : {"F-20a", "F-20b"})
        EXPECT_EQ(beside.count(small), 1u) << small;
}
