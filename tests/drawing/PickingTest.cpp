/*
 * Checks which elements a curve list finds or selects for a point or a rectangle. The tests place
 * a few simple shapes, then change erase marks, layers, the kind mask or the selection between
 * calls and ask again. State carries over within a test, so its steps depend on their order.
 */
#include "OpsTestSupport.h"

#include "core/VertexSelection.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

namespace {

CElement* Line(CDDKCurves& list, double x1, double y1, double x2, double y2)
{
    CElement* e = AppendLine(list, x1, y1, x2, y2);
    e->SetVisibleFlag(true);
    return e;
}

// IsSelected covers primary selections too, so ten primary ones count as 10 both ways, while plain
// ones show only with primary false.
int CountSelected(CDDKCurves& list, bool primary)
{
    int n = 0;
    for (CElement* e : list)
        n += primary ? e->IsSelectedPrimary() : e->IsSelected();
    return n;
}

} // namespace

TEST(Picking, FirstUniqueAndAllOnOverlappingLines)
{
    CDDKCurves list;
    // The element with id 1 takes no part in unique picks.
    CElement* one = Line(list, 0, 0, 10, 0);
    ASSERT_EQ(one->GetId(), 1);
    one->SetVisibleFlag(false);
    CElement* first = Line(list, 0, 0, 10, 0);
    CElement* second = Line(list, 0, 0, 10, 0);
    one->SetEraseMark(1);
    int segment;
    double t;
    // The point lies 0.01 off both lines, inside the 0.02 tolerance. PickFirst takes the earlier
    // one in the list, while PickUnique gives nothing because two elements qualify.
    EXPECT_EQ(list.PickFirst(5, 0.01, 0.02, false, &segment, &t), first);
    EXPECT_EQ(list.PickUnique(5, 0.01, 0.02), nullptr);
    std::vector<uint32_t> ids, segments, kinds;
    CPointList parameters;
    EXPECT_EQ(list.PickAll(5, 0.01, 0.02, ids, &segments, &parameters, &kinds, false), 2);
    EXPECT_EQ(ids, (std::vector<uint32_t>{uint32_t(first->GetId()), uint32_t(second->GetId())}));
    EXPECT_EQ(kinds, (std::vector<uint32_t>{1, 1}));
    EXPECT_NEAR(parameters[0]->x, 0.5, 1e-12);
    second->SetEraseMark(3);
    EXPECT_EQ(list.PickUnique(5, 0.01, 0.02), first);
    // Element 1 is visible again on the same spot, which would make two candidates, but its id
    // keeps it out and the pick stays unique.
    one->SetEraseMark(0);
    one->SetVisibleFlag(true);
    EXPECT_EQ(list.PickUnique(5, 0.01, 0.02), first);
    // Selected-only picks.
    EXPECT_EQ(list.PickFirst(5, 0, 0.02, true, nullptr, nullptr), nullptr);
    first->SetSelected(true, 1);
    EXPECT_EQ(list.PickFirst(5, 0, 0.02, true, nullptr, nullptr), first);
}

TEST(Picking, LayersKindMaskAndPrintAreasDecide)
{
    CDDKCurves list;
    CElement* line = Line(list, 0, 0, 10, 0);
    CLayer hidden("hidden");
    hidden.Select = 0;
    const int layer = list.GetLayerTable()->Add(hidden, false);
    line->SetLayer(int16_t(layer));
    EXPECT_EQ(list.PickFirst(5, 0, 0.1, false, nullptr, nullptr), nullptr);
    list.SelectAll(true, 1);
    EXPECT_FALSE(line->IsSelected());
    // Selecting by layer does not test the layer's switches.
    list.SelectLayer(int16_t(layer), true, 1);
    EXPECT_TRUE(line->IsSelected());

    // Back on layer 0, so that the kind mask alone decides the next picks.
    line->SetLayer(0);
    list.kindMask = int32_t(~KindMaskBits(ELEM_LINE));
    EXPECT_EQ(list.PickFirst(5, 0, 0.1, false, nullptr, nullptr), nullptr);
    list.kindMask = -1;
    EXPECT_EQ(list.PickFirst(5, 0, 0.1, false, nullptr, nullptr), line);

    CElement* area = Line(list, 0, 5, 10, 5);
    // The geometry stays and only the kind changes, so the miss at (5, 5) comes from the kind.
    area->SetCurve(area->DetachCurve(), false, ELEM_PRINT_AREA);
    EXPECT_EQ(list.PickFirst(5, 5, 0.1, false, nullptr, nullptr), nullptr);
    // The line is still selected from the layer step; without this clearing, inverting would turn
    // it off.
    list.SelectAll(false, 0);
    list.InvertSelection();
    EXPECT_FALSE(area->IsSelected());
    EXPECT_TRUE(line->IsSelected());
}

TEST(Picking, WindowAndCrossingSelection)
{
    CDDKCurves list;
    CElement* inside = Line(list, 1, 1, 2, 2);
    CElement* crossing = Line(list, 5, 1, 20, 1);
    CElement* big = list.AddNew();
    // The window's farthest corner, (10, 10), is about 9.9 from the centre, so the outline at
    // radius 100 doesn't touch it.
    big->SetCircle(3, 3, 100);
    // Covers 0 to 10 in x and y: the second line starts inside at x = 5 but runs out to x = 20.
    CSelectionRect window{0, 10, 10, 0, true, false, 1};
    list.SelectByRectangle(window);
    EXPECT_TRUE(inside->IsSelectedPrimary());
    EXPECT_FALSE(crossing->IsSelected());
    list.SelectAll(false, 0);
    CSelectionRect cross = window;
    cross.window = false;
    list.SelectByRectangle(cross);
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_TRUE(crossing->IsSelected());
    EXPECT_FALSE(big->IsSelected()); // encloses the window without crossing it
    // Toggle turns them off again.
    cross.toggle = true;
    list.SelectByRectangle(cross);
    EXPECT_EQ(CountSelected(list, false), 0);
}

TEST(Picking, MoreThanTenPrimarySelectionsBecomePlain)
{
    // One count on each side of the limit: with eleven, all of them become plain, not just the
    // last.
    for (int n : {10, 11}) {
        CDDKCurves list;
        for (int i = 0; i < n; ++i)
            Line(list, i, 0, i + 0.5, 0);
        list.SelectByRectangle(CSelectionRect{-1, 1, 20, -1, true, false, 1});
        EXPECT_EQ(CountSelected(list, false), n);
        EXPECT_EQ(CountSelected(list, true), n == 10 ? 10 : 0);
    }
}

TEST(Picking, GripsOfPrimarySelectionsInView)
{
    CDDKCurves list;
    CElement* a = Line(list, 0, 0, 10, 0);
    CElement* b = Line(list, 10, 0, 10, 10);
    int i1, i2, i4;
    double gx, gy;
    EXPECT_EQ(list.PickGrip(10, 0, 0.1, &i1, &i2, &i4, &gx, &gy, nullptr), nullptr);
    a->SetSelected(true, 1);
    b->SetSelected(true, 1);
    // Both lines have an end at (10, 0); the earlier one in the list wins, and grip 1 is its end
    // point.
    EXPECT_EQ(list.PickGrip(10, 0, 0.1, &i1, &i2, &i4, &gx, &gy, nullptr), a);
    EXPECT_EQ(i1, 1);
    std::vector<uint32_t> ids1, g1, ids2, g2, ids4, g4;
    ASSERT_TRUE(list.CollectGripsNear(10, 0, 0.1, ids1, g1, ids2, g2, ids4, g4, &gx, &gy, nullptr));
    EXPECT_EQ(ids1, (std::vector<uint32_t>{uint32_t(a->GetId()), uint32_t(b->GetId())}));
    EXPECT_EQ(g1, (std::vector<uint32_t>{1, 0}));
    // A midpoint grip wins over main grips.
    CElement* c = Line(list, 5, -1, 5, 1);
    c->SetSelected(true, 1);
    ASSERT_TRUE(list.CollectGripsNear(5, 0, 0.1, ids1, g1, ids2, g2, ids4, g4, &gx, &gy, nullptr));
    EXPECT_TRUE(ids1.empty());
    // The midpoints of a and c coincide at (5, 0), so both are collected.
    EXPECT_EQ(ids2.size(), 2u);
}

TEST(Picking, VertexWindowSkipsSelectedElements)
{
    CDDKCurves list;
    CElement* a = Line(list, 0, 0, 10, 0);
    CElement* b = Line(list, 0, 5, 10, 5);
    CVertexSelection selection;
    // Only the start points (0, 0) and (0, 5) lie within x from -1 to 1; the far ends are at x =
    // 10.
    list.SelectVerticesInWindow(-1, 6, 1, -1, 0, selection);
    ASSERT_EQ(selection.size(), 2u);
    b->SetSelected(true, 1);
    // Applying drops entries whose element was selected after they were collected, so only the
    // vertex of a remains.
    list.ApplyVertexSelection(selection);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0]->elementId, a->GetId());
    // Emptied so that the next count comes from the new window alone.
    selection.RemoveAll();
    list.SelectVerticesInWindow(-1, 6, 1, -1, 0, selection);
    EXPECT_EQ(selection.size(), 1u);
}
