/*
 * Moves picked vertices of regions and lines by an offset and checks the shape, the count
 * returned, the message and the undo step. A selection names each vertex by its element's id and
 * its index, so one call can change several elements. Regions are built from closed outlines by
 * the helpers, and expected positions and areas follow from their corner coordinates. After an
 * undo the elements are looked up again by id instead of through the old pointers.
 */
#include "cad/PickedVertexStretch.h"

#include "core/VertexSelection.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Repeats the first point as the last vertex, so four corners give five vertices and the first and
// last share a place. The list must not be empty.
void ClosedPolyline(CElement& e, std::vector<std::pair<double, double>> points)
{
    e.MakePolyline(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i)
        e.AddVertex(points[i].first, points[i].second);
    e.AddVertex(points[0].first, points[0].second);
}

// The square (0, 0)-(100, 100) with the hole (20, 20)-(40, 40): vertices
// 0..4 are the outline's, 5..8 the hole's.
CElement* AddRegion(CDDKCurves& curves)
{
    // The two outlines are locals that end with this function; the region comes from the list, and
    // the caller gets a plain pointer to it.
    CElement outline, hole;
    ClosedPolyline(outline, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    ClosedPolyline(hole, {{20, 20}, {40, 20}, {40, 40}, {20, 40}});
    CElement* region = curves.AddNew();
    EXPECT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
    EXPECT_TRUE(region->AddRegionBoundary(&hole, true, false, nullptr));
    return region;
}

// The points are left at their defaults, so the vertices are identified by id and index alone.
CVertexSelection Picked(const CElement& e, std::vector<int> indices)
{
    CVertexSelection picked;
    for (int i : indices)
        picked.Insert(e.GetId(), i, CPointListPoint());
    return picked;
}

// Boundary 0 is the hole here, although it was added after the outline.
CDoubleRect HoleBox(CElement& region)
{
    CDoubleRect box;
    region.GetRegionBoundary(0)->GetBoundingRect(box);
    return box;
}

} // namespace

// The vertices move together: a hole moved whole by more than its size
// lands whole, one moved out of the outline leaves the region as it was,
// and the outline's first and last vertex picked together move once.
TEST(PickedVertexStretch, RegionVerticesMoveTogetherOrNotAtAll)
{
    // Moving the hole by 40 puts its left side at 20 + 40 = 60; moving it by 100 would put it at
    // 120, outside the outline, so 0 vertices move. Pulling the corner (0, 0) to (-10, 0) adds a
    // triangle of 10 * 100 / 2 = 500, and counts as 2 moved because both indices were picked.
    const struct {
        const char* name;
        std::vector<int> picked;
        double dx, dy;
        int moved;
        double holeLeft, outlineFirstX, area;
    } cases[] = {
        {"hole moved past itself", {5, 6, 7, 8}, 40, 40, 4, 60, 0, 100 * 100 - 20 * 20},
        {"hole moved out of the outline", {5, 6, 7, 8}, 100, 0, 0, 20, 0, 100 * 100 - 20 * 20},
        {"outline's first and last vertex", {0, 4}, -10, 0, 2, 20, -10, 100 * 100 + 500 - 20 * 20},
    };
    for (const auto& c : cases) {
        // A fresh drawing for each case keeps shapes and undo steps from carrying over.
        CCadDrawing d;
        d.Attach("", new CDDKCurves());
        d.SetUndoLevels(10);
        CElement* region = AddRegion(*d.GetCurves());
        std::string message;
        EXPECT_EQ(StretchPickedVertices(d, Picked(*region, c.picked), c.dx, c.dy, nullptr, 1, &message),
                  c.moved)
            << c.name;
        EXPECT_TRUE(region->IsValidRegion()) << c.name;
        EXPECT_NEAR(HoleBox(*region).left, c.holeLeft, 1e-9) << c.name;
        double x = 0, y = 0;
        ASSERT_TRUE(region->GetEndPoint(0, &x, &y, region->GetCurve(1)));
        EXPECT_NEAR(x, c.outlineFirstX, 1e-9) << c.name;
        // The sign is dropped so that the check does not depend on the direction of the outline.
        EXPECT_NEAR(std::fabs(region->GetArea()), c.area, 1e-6) << c.name;
        EXPECT_EQ(message, "Moved " + std::to_string(c.moved) + " vertices") << c.name;
        // Read before Undo, because the old pointer must not be relied on once undo has put the
        // earlier state back.
        const int32_t id = region->GetId();
        d.Undo();
        region = d.GetCurves()->FindById(id);
        ASSERT_NE(region, nullptr) << c.name;
        EXPECT_NEAR(HoleBox(*region).left, 20, 1e-9) << c.name;
        EXPECT_NEAR(std::fabs(region->GetArea()), 100 * 100 - 20 * 20, 1e-6) << c.name;
    }
}

// Each owner is saved for undo before it changes: one step with the
// caption, and the toolpath stages computed for the old outline dropped.
TEST(PickedVertexStretch, OneUndoStepThatDropsTheToolpathStages)
{
    CCadDrawing d;
    d.Attach("", new CDDKCurves());
    d.SetUndoLevels(10);
    CElement* region = AddRegion(*d.GetCurves());
    CElement* line = d.GetCurves()->AddNew();
    line->SetLine(0, 200, 50, 200);
    line->SetCurve(line->DetachCurve(), false, ELEM_LINE);
    region->PrepareForMachining();
    CDDKCurves* stage = region->GetAttachment(true)->GetItems(1, true);
    CElement* item = stage->AddNew();
    item->SetLine(0, 0, 1, 1);
    // Layer -3 is what makes this item count for stage 3 in the check that follows, so there is
    // something for the move to drop.
    item->SetLayer(-3);
    ASSERT_TRUE(region->HasAttachmentItems1(3));

    CVertexSelection picked = Picked(*region, {1});
    // The second owner is a plain line, so the two vertices belong to different elements but must
    // still form one undo step.
    picked.Insert(line->GetId(), 1, CPointListPoint(50, 200, 1));
    EXPECT_EQ(StretchPickedVertices(d, picked, 10, 5, nullptr, 1, nullptr), 2);
    EXPECT_EQ(d.m_undo.GetUndoCaption(), "Moving 2 vertices");
    EXPECT_FALSE(region->HasAttachmentItems1(3));
    double x = 0, y = 0;
    ASSERT_TRUE(line->GetEndPoint(1, &x, &y));
    // The line's end moves from (50, 200) by (10, 5).
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 205);
    EXPECT_TRUE(region->IsSelected() && line->IsSelected());
    const int32_t regionId = region->GetId(), lineId = line->GetId();
    d.Undo();
    region = d.GetCurves()->FindById(regionId);
    line = d.GetCurves()->FindById(lineId);
    ASSERT_TRUE(region && line);
    ASSERT_TRUE(line->GetEndPoint(1, &x, &y));
    EXPECT_EQ(x, 50);
    EXPECT_NEAR(std::fabs(region->GetArea()), 100 * 100 - 20 * 20, 1e-6);
}
