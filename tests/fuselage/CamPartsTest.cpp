// The parts of the milling export: reference axes and entry lines of a
// former, and the sample project nested on sheets with labels that name
// their part.
#include "fuselage/export/CamParts.h"
#include "SampleFuselage.h"
#include "cam/export/ExportCamSettings.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// A square of side `side` centred on (cx, cy), with square holes of side 20
// at the given centres.
CElement* Plate(CDDKCurves& list, double cx, double cy, double side, std::vector<CPointListPoint> holes)
{
    // The outline and the holes are local elements handed over to build the region. The returned
    // pointer is the element inside the list, so it must not be used after the list is gone; null
    // means that a boundary was refused.
    CElement outline;
    outline.MakeRectangle(CPointListPoint(cx - side / 2, cy - side / 2), side, side, 0, 0);
    CElement* region = list.AddNew();
    if (!region->MakeRegion(&outline, false, false, nullptr))
        return nullptr;
    for (const auto& h : holes) {
        CElement hole;
        hole.MakeRectangle(CPointListPoint(h.x - 10, h.y - 10), 20, 20, 0, 0);
        if (!region->AddRegionBoundary(&hole, false, false, nullptr))
            return nullptr;
    }
    return region;
}

struct Segment {
    double x1, y1, x2, y2;
    int colour;
};

// Collects the line elements in the order they were added and skips the plate's region, so the
// tests can address axes and entry lines by index.
std::vector<Segment> Lines(CDDKCurves& list)
{
    std::vector<Segment> out;
    for (CElement* e : list)
        if (e->GetKind() == ELEM_LINE) {
            double x1, y1, x2, y2;
            e->GetEndPoint(0, &x1, &y1);
            e->GetEndPoint(1, &x2, &y2);
            // 5 is the number that the tests pass when adding the lines, which must end up as the
            // tag of each of them.
            EXPECT_EQ(e->GetCurve()->tag, 5);
            out.push_back({x1, y1, x2, y2, e->GetColor()});
        }
    return out;
}

void ExpectSegment(const Segment& s, double x1, double y1, double x2, double y2, int colour)
{
    EXPECT_NEAR(s.x1, x1, 1e-6);
    EXPECT_NEAR(s.y1, y1, 1e-6);
    EXPECT_NEAR(s.x2, x2, 1e-6);
    EXPECT_NEAR(s.y2, y2, 1e-6);
    EXPECT_EQ(s.colour, colour);
}

} // namespace

TEST(CamParts, AxesSplitAroundASingleHoleAndEntryLinesReachIt)
{
    CDDKCurves list;
    CElement* plate = Plate(list, 0, 0, 100, {{0, 0, 1}});
    ASSERT_NE(plate, nullptr);
    AddFormerAxisLines(list, *plate, 5);
    // Called after the axes, so the entry lines come last in the list. The flag chooses the side:
    // true enters from the top, false from the bottom.
    EXPECT_TRUE(AddFormerEntryLine(list, *list.GetAt(0), 5, true));
    EXPECT_TRUE(AddFormerEntryLine(list, *list.GetAt(0), 5, false));
    const std::vector<Segment> lines = Lines(list);
    ASSERT_EQ(lines.size(), 6u);
    // The plate reaches from -50 to 50 and the hole from -10 to 10, so each axis breaks into two
    // pieces of 40. Axes have colour 1.
    ExpectSegment(lines[0], -50, 0, -10, 0, 1);
    ExpectSegment(lines[1], 10, 0, 50, 0, 1);
    ExpectSegment(lines[2], 0, -50, 0, -10, 1);
    ExpectSegment(lines[3], 0, 10, 0, 50, 1);
    // Entry lines have colour 7 and run from the plate's edge inwards: 50 down to 10, then -50 up
    // to -10.
    ExpectSegment(lines[4], 0, 50, 0, 10, 7);
    ExpectSegment(lines[5], 0, -50, 0, -10, 7);
}

// The holes cover 15 to 35 from the centre line in both directions, so neither axis meets one and
// both stay whole. With two holes there is no single target, and the entry line is refused without
// adding anything.
TEST(CamParts, TwoHolesGiveFullAxesAndNoEntryLines)
{
    CDDKCurves list;
    CElement* plate = Plate(list, 0, 0, 100, {{-25, 25, 1}, {25, -25, 1}});
    ASSERT_NE(plate, nullptr);
    AddFormerAxisLines(list, *plate, 5);
    EXPECT_FALSE(AddFormerEntryLine(list, *list.GetAt(0), 5, true));
    const std::vector<Segment> lines = Lines(list);
    ASSERT_EQ(lines.size(), 2u);
    ExpectSegment(lines[0], -50, 0, 50, 0, 1);
    ExpectSegment(lines[1], 0, -50, 0, 50, 1);
}

// The plate covers 80 to 120 both ways, so neither axis crosses it. The lines still lie on y = 0
// and x = 0 and take only their length from the extents.
TEST(CamParts, APartAwayFromTheAxesGetsAxesOverTheListExtents)
{
    CDDKCurves list;
    CElement* plate = Plate(list, 100, 100, 40, {});
    ASSERT_NE(plate, nullptr);
    AddFormerAxisLines(list, *plate, 5);
    const std::vector<Segment> lines = Lines(list);
    ASSERT_EQ(lines.size(), 2u);
    ExpectSegment(lines[0], 80, 0, 120, 0, 1);
    ExpectSegment(lines[1], 0, 80, 0, 120, 1);
}

// Nests formers, side panels, spars and sheeting together, then reads the sheets back to check
// bounds, labels and engraving lines.
TEST(CamParts, TheSampleProjectNestsWithNamedLabelsAndMirroredSides)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    CSheetingPartList sheeting;
    sheeting.Build(&project, 1.0);
    sheeting.Rebuild(project);
    CExportCamSettings s;
    s.width = 1000;
    s.height = 500;
    s.lastFormer = project.GetWorkingFormers()->GetCount() - 1;
    ASSERT_GT(project.m_SidePanels.GetCount(), 0);
    s.sides = 1;
    s.spars = 1;
    s.rotation = 1;
    double w = 0, h = 0, minWidth = 0, minHeight = 0;
    // Gets the same sheeting list and settings as BuildCamSheets below, so the size found covers
    // the parts that are nested later.
    LargestCamItem(project, &sheeting, s, w, h);
    ASSERT_GT(w, 0);
    // The material the wizard accepts: at least the largest part with the spacing all round.
    s.MinimumMaterial(w, h, minWidth, minHeight);
    // Only raises the sheet: a minimum of 1200 replaces the width of 1000, while 800 leaves it
    // alone.
    s.width = std::max(s.width, minWidth);
    s.height = std::max(s.height, minHeight);
    CDrawingArray drawings;
    auto engine = BuildCamSheets(project, &sheeting, s, drawings);
    ASSERT_FALSE(drawings.empty());
    // Reports each part by name instead of stopping at the first one left out.
    for (const std::string& name : engine->GetUnplacedNames())
        ADD_FAILURE() << "left out: " << name;
    std::set<std::string> labels;
    int turned = 0, engraved = 0;
    for (auto& d : drawings) {
        CDDKCurves& list = *d->GetCurves();
        // The extents are recalculated first, so that the bounds compared with the sheet belong to
        // the curves as they now lie.
        list.RecalcExtents(false);
        const CDoubleRect e = list.GetExtents(false);
        EXPECT_GE(e.left, -1e-6);
        EXPECT_GE(e.bottom, -1e-6);
        EXPECT_LE(e.right, s.width + 1e-6);
        EXPECT_LE(e.top, s.height + 1e-6);
        for (CElement* el : list) {
            if (el->GetKind() == ELEM_LINE && el->GetCurve()->tag > 0)
                ++engraved;
            if (el->GetKind() != ELEM_TEXT)
                continue;
            labels.insert(el->GetText());
            // Labels name their part through the curve tag, at the quarter turn or its opposite.
            EXPECT_GT(el->GetCurve()->tag, 0);
            const double a = el->GetTextData()->angle;
            const bool quarter = std::fabs(a - M_PI / 2) < 1e-9, opposite = std::fabs(a - 1.5 * M_PI) < 1e-9;
            EXPECT_TRUE(quarter || opposite) << a;
            // Adds one for each label at three quarters of a turn, which must not occur because
            // the settings leave rotate180 unset.
            turned += opposite;
        }
    }
    // Either form of the name will do, with or without the letter of a half.
    EXPECT_TRUE(labels.count("F-1a") || labels.count("F-1"));
    EXPECT_TRUE(labels.count("F-29a") || labels.count("F-29"));
    // The tail former's halves are too narrow for an engraved label even at a
    // third of its height: left unlabelled rather than cut across.
    EXPECT_FALSE(labels.count("F-30a") || labels.count("F-30"));
    EXPECT_TRUE(labels.count("Left Side"));
    EXPECT_TRUE(labels.count("Right Side"));
    EXPECT_GT(engraved, 0);
    EXPECT_EQ(turned, 0); // no half turns without rotate180
}

// Every former nested as it is cut: the sheets hold the area of the formers
// with their holes and wing slots cut out; a former left whole keeps its one
// hole, which the entry paths reach and the axes go round.
TEST(CamParts, FormersAreMilledAsTheyAreCut)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    COrdinata& whole = *project.GetWorkingFormers()->GetAt(5);
    // Must be cleared before the recompute, which makes the finished parts; the next two asserts
    // confirm one part with one hole.
    whole.APPLICA_SPLIT_VERT = 0;
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    COrdinataList& formers = *project.GetWorkingFormers();
    ASSERT_EQ(whole.GetFinishedParts().GetCount(), 1);
    ASSERT_EQ(whole.GetFinishedParts().GetAt(0)->GetRegionBoundaryCount(), 1);
    double area = 0, tolerance = 0;
    for (int i = 0; i < formers.GetCount(); ++i) {
        CDDKCurves& finished = formers.GetAt(i)->GetFinishedParts();
        finished.RecalcExtents(false);
        const CDoubleRect box = finished.GetExtents(false);
        // Allows an error of 0.01 along the perimeter of each former's box. A box of 200 by 100
        // adds 0.01 * 2 * 300 = 6.
        tolerance += 0.01 * 2 * (box.Width() + box.Height());
        for (CElement* e : finished)
            area += e->GetArea();
    }
    CExportCamSettings s;
    s.lastFormer = formers.GetCount() - 1;
    s.upperEntry = s.lowerEntry = 1;
    double w = 0, h = 0;
    LargestCamItem(project, nullptr, s, w, h);
    // The minimum is written straight into the settings and then raised to at least 1000 by 500.
    s.MinimumMaterial(w, h, s.width, s.height);
    s.width = std::max(s.width, 1000.0);
    s.height = std::max(s.height, 500.0);
    CDrawingArray drawings;
    auto engine = BuildCamSheets(project, nullptr, s, drawings);
    EXPECT_TRUE(engine->GetUnplacedNames().empty());
    double milled = 0;
    int entries = 0, axes = 0;
    for (auto& d : drawings)
        for (CElement* e : *d->GetCurves()) {
            // Only regions count towards the milled area; axes, entry lines and labels share the
            // sheet with them.
            if (e->GetKind() == ELEM_REGION)
                milled += e->GetArea();
            // A part's lines carry its id as their tag, but not less than 1, so an id of 0 is
            // looked up as 1.
            if (e->GetKind() == ELEM_LINE && e->GetCurve()->tag == std::max(1, whole.GetId())) {
                entries += e->GetColor() == 7;
                axes += e->GetColor() == 1;
            }
        }
    EXPECT_NEAR(milled, area, tolerance);
    // One entry from above and one from below, and two axes each split in two by the hole.
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(axes, 4);
}

// A sheet of 60 by 60 is too small for some formers. The engine must list them as unplaced.
TEST(CamParts, PartsLargerThanTheMaterialAreReported)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    CExportCamSettings s;
    s.width = 60;
    s.height = 60;
    s.lastFormer = project.GetWorkingFormers()->GetCount() - 1;
    CDrawingArray drawings;
    auto engine = BuildCamSheets(project, nullptr, s, drawings);
    EXPECT_FALSE(engine->GetUnplacedNames().empty());
}
