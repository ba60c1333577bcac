/*
 * Exercises the outline functions of a CDDKCurves: creating default outlines, fitting, crossing,
 * splitting, joining and removing them. An outline here is a layer with a spline and two end
 * points, and the layers must be in the layer table before the outlines are created. The side
 * outlines start at y = 400, so CopyLayerSplinesToOrigin is used to measure heights from the front
 * end. A split marks the spline it replaces as erased and keeps it in the list, which is what lets
 * UndoErase bring it back.
 */
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A list with the outline layers, empty.
void AddOutlineLayers(CDDKCurves& list)
{
    for (const char* name : {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT", "FORMERS"})
        list.GetLayerTable()->Add(CLayer(name), false);
}

int Layer(CDDKCurves& list, const char* name)
{
    return list.GetLayerTable()->Find(name);
}

// Results come in list order and skip erased elements, which stay in the list; the split test
// relies on that order to tell the front part from the rear one.
std::vector<CElement*> LiveOfKind(CDDKCurves& list, const char* layer, int kind)
{
    std::vector<CElement*> out;
    for (CElement* e : list)
        if (!e->IsErased() && e->GetLayer() == Layer(list, layer) && e->GetKind() == kind)
            out.push_back(e);
    return out;
}

// y of the layer's outline at x, through its splines moved to the origin.
double OutlineY(CDDKCurves& list, const char* layer, double x)
{
    CDDKCurves at;
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    EXPECT_TRUE(list.CopyLayerSplinesToOrigin(&at, layer));
    CPointListPoint p;
    EXPECT_TRUE(at.IntersectVertical(x, &p)) << layer << " at " << x;
    return p.y;
}

} // namespace

TEST(OutlineLayers, DefaultOutlinesAndTheirEndPoints)
{
    CDDKCurves list;
    AddOutlineLayers(list);
    CPointListPoint sf, sr, tf, tr;
    ASSERT_TRUE(list.CreateDefaultSideOutlines());
    EXPECT_FALSE(list.GetSideOutlines(&sf, &sr, &tf, &tr)) << "no top outline yet";
    ASSERT_TRUE(list.CreateDefaultTopOutlines());
    // Fills the front and rear ends of the side view, then those of the top view; it needs the
    // outlines of both views.
    ASSERT_TRUE(list.GetSideOutlines(&sf, &sr, &tf, &tr));
    EXPECT_EQ(sf.x, 0);
    EXPECT_EQ(sf.y, 400);
    EXPECT_EQ(sr.x, 1000);
    EXPECT_EQ(sr.y, 400);
    EXPECT_EQ(tf.x, 0);
    EXPECT_EQ(tf.y, 0);
    EXPECT_EQ(tr.x, 1000);
    EXPECT_EQ(tr.y, 0);

    // The outlines pass through their defining points; the left top mirrors the right one.
    EXPECT_NEAR(OutlineY(list, "SIDE_UPPER", 200), 80, 1e-6);
    EXPECT_NEAR(OutlineY(list, "SIDE_LOWER", 400), -60, 1e-6);
    for (double x : {100.0, 200.0, 700.0})
        EXPECT_NEAR(OutlineY(list, "TOP_LEFT", x), -OutlineY(list, "TOP_RIGHT", x), 1e-6) << x;
    EXPECT_EQ(LiveOfKind(list, "TOP_LEFT", ELEM_POINT).size(), 2u);

    CDDKCurves bare;
    EXPECT_FALSE(bare.CreateDefaultSideOutlines());
    EXPECT_FALSE(bare.CreateDefaultTopOutlines());
}

TEST(OutlineLayers, AThirdPointOrAMissingLayerBreaksTheOutlines)
{
    CDDKCurves list;
    AddOutlineLayers(list);
    list.CreateDefaultSideOutlines();
    list.CreateDefaultTopOutlines();
    CElement* extra = list.AddNew();
    // A third point on the layer leaves no clear pair of ends, so reading and fitting both refuse.
    extra->SetPoint(500, 400, 0, 0, 5.0, "", 0);
    extra->SetLayer(int16_t(Layer(list, "SIDE_UPPER")));
    CPointListPoint sf, sr, tf, tr;
    EXPECT_FALSE(list.GetSideOutlines(&sf, &sr, &tf, &tr));
    EXPECT_FALSE(list.FitSideOutlines(0, 500, 0, 10, true));
    extra->SetEraseMark(1);
    EXPECT_TRUE(list.GetSideOutlines(&sf, &sr, &tf, &tr)) << "an erased point does not count";

    CDDKCurves copy;
    copy.GetLayerTable()->Add(CLayer("SIDE_UPPER"), false);
    EXPECT_TRUE(copy.CopyOutlineLayer("SIDE_UPPER", &list));
    EXPECT_EQ(copy.GetCount(), 3) << "two points and the spline, not the erased point";
    EXPECT_FALSE(copy.CopyOutlineLayer("TOP_RIGHT", &list)) << "no such layer here";
}

TEST(OutlineLayers, FittingScalesAboutTheFrontEndAndMovesIt)
{
    CDDKCurves list;
    AddOutlineLayers(list);
    list.CreateDefaultSideOutlines();
    list.CreateDefaultTopOutlines();
    const double peak = OutlineY(list, "SIDE_UPPER", 200);
    // The length goes from 1000 to 500, so the scale is 0.5 about the front end. The old peak at x
    // = 200 is now 100 from that end, with height 40.
    ASSERT_TRUE(list.FitSideOutlines(100, 600, 0, 0, true));
    CPointListPoint sf, sr, tf, tr;
    ASSERT_TRUE(list.GetSideOutlines(&sf, &sr, &tf, &tr));
    EXPECT_NEAR(sf.x, 100, 1e-9);
    EXPECT_NEAR(sf.y, 0, 1e-9);
    EXPECT_NEAR(sr.x, 600, 1e-9);
    EXPECT_NEAR(sr.y, 0, 1e-9);
    EXPECT_NEAR(OutlineY(list, "SIDE_UPPER", 100), peak / 2, 1e-6);

    // Not proportional: the height of the two side layers together sets
    // the vertical scale; the splines' points follow it.
    CDoubleRect both = list.GetLayerExtents("SIDE_UPPER");
    both.Union(both, list.GetLayerExtents("SIDE_LOWER"));
    // Measured before the second fit, which changes these extents. The spline point left by the
    // first fit at 100 from the front end and height 40 goes to x = 100 + 2 * 100 = 300 and y = 50
    // + 40 * sy.
    const double sy = 300 / both.Height();
    ASSERT_TRUE(list.FitSideOutlines(100, 1100, 50, 300, false));
    const CSplineData* upper = LiveOfKind(list, "SIDE_UPPER", ELEM_SPLINE)[0]->GetSplineData();
    EXPECT_NEAR(upper->points[1]->x, 100 + 2 * (200 - 100), 1e-9) << "sx = 1000 / 500";
    EXPECT_NEAR(upper->points[1]->y, 50 + 40 * sy, 1e-9);
    ASSERT_TRUE(list.FitTopOutlines(0, 2000, 0, 0, true));
    ASSERT_TRUE(list.GetSideOutlines(&sf, &sr, &tf, &tr));
    EXPECT_NEAR(tr.x, 2000, 1e-9);
}

TEST(OutlineLayers, VerticalAndSlantedCrossings)
{
    CDDKCurves list;
    AddOutlineLayers(list);
    list.CreateDefaultSideOutlines();
    CDDKCurves upper;
    ASSERT_TRUE(list.CopyLayerSplinesToOrigin(&upper, "SIDE_UPPER"));
    CPointListPoint p;
    // Below the tolerance and beyond the extents the ends answer.
    ASSERT_TRUE(upper.IntersectVertical(0.01, &p));
    EXPECT_EQ(p.x, 0);
    ASSERT_TRUE(upper.IntersectVertical(5000, &p));
    EXPECT_NEAR(p.x, 1000, 1e-9);
    ASSERT_TRUE(upper.IntersectVertical(700, &p));
    EXPECT_NEAR(p.x, 700, 1e-9);
    EXPECT_TRUE(upper.IntersectAtAngle(CPointListPoint(700, 0), &p, 0.0));
    EXPECT_NEAR(p.x, 700, 1e-9);

    // At 30 degrees from the vertical: on the slanted line and on the spline.
    const double a = std::numbers::pi / 6;
    // The line runs through (500, 0) and leans towards smaller x as y rises: a crossing at height
    // 60 would be at x = 500 - 60 * tan(30 degrees), about 465.4. The distance check then puts the
    // point on the spline as well.
    ASSERT_TRUE(upper.IntersectAtAngle(CPointListPoint(500, 0), &p, a));
    EXPECT_NEAR((p.x - 500) * std::cos(a) + p.y * std::sin(a), 0, 1e-6) << "on the line";
    EXPECT_LT(upper.GetAt(0)->DistanceToCurve(p.x, p.y), 1e-6);
    CDDKCurves empty;
    EXPECT_FALSE(empty.IntersectVertical(10, &p));
    EXPECT_FALSE(empty.IntersectAtAngle(p, &p, a));
}

TEST(OutlineLayers, SplitAndJoinKeepTheOutlineInOrderAndUndoable)
{
    CDDKCurves list;
    AddOutlineLayers(list);
    list.CreateDefaultSideOutlines();
    list.CreateDefaultTopOutlines();
    std::vector<CElement*> splines = LiveOfKind(list, "SIDE_UPPER", ELEM_SPLINE);
    ASSERT_EQ(splines.size(), 1u);
    const int32_t id = splines[0]->GetId();

    // On a defining point or an end: nothing.
    EXPECT_FALSE(list.SplitOutlineSpline(id, 0, 400, 1, nullptr));
    EXPECT_FALSE(list.SplitOutlineSpline(id, 200, 480, 1, nullptr));
    const int before = list.GetCount();

    CDDKCurves origin;
    list.CopyLayerSplinesToOrigin(&origin, "SIDE_UPPER");
    CPointListPoint at;
    // The crossing is found in the copy at the origin, so 400 is added below to return to the
    // list's coordinates; that way the split point lies on the spline.
    origin.IntersectVertical(300, &at);
    // 7 is the step number: the original gets it as its erase mark and stays in the list, so the
    // count rises by two.
    ASSERT_TRUE(list.SplitOutlineSpline(id, 300, at.y + 400, 7, nullptr));
    splines = LiveOfKind(list, "SIDE_UPPER", ELEM_SPLINE);
    ASSERT_EQ(splines.size(), 2u);
    const CSplineData* a = splines[0]->GetSplineData();
    const CSplineData* b = splines[1]->GetSplineData();
    ASSERT_EQ(a->points.size(), 3u) << "points 0 and 1, then the split point";
    ASSERT_EQ(b->points.size(), 3u) << "the split point, then points 2 and 3";
    EXPECT_EQ(a->points[2]->x, 300);
    EXPECT_EQ(b->points[0]->x, 300);
    EXPECT_EQ(a->startTangent[1], 80) << "the outline keeps its end tangents";
    EXPECT_EQ(b->endTangent[0], 100);
    EXPECT_EQ(list.FindById(id)->GetEraseMark(), 7);
    EXPECT_EQ(list.GetCount(), before + 2);

    // The outline ends are the new splines' ends.
    std::vector<uint32_t> ids, vertices;
    ASSERT_TRUE(list.GetOutlineEndVertices(ids, vertices));
    // Two ends for each of four outlines. The second entry is the rear part's last vertex, 2; its
    // vertex 1 is an inner point and does not count as an end.
    ASSERT_EQ(ids.size(), 8u);
    EXPECT_EQ(ids[0], uint32_t(splines[0]->GetId()));
    EXPECT_EQ(ids[1], uint32_t(splines[1]->GetId()));
    EXPECT_EQ(vertices[1], 2u);
    EXPECT_TRUE(list.IsOutlineEndVertex(splines[1]->GetId(), 2));
    EXPECT_FALSE(list.IsOutlineEndVertex(splines[1]->GetId(), 1));

    // Joining them back gives the five points, tangents kept.
    ASSERT_TRUE(list.JoinOutlineSplines(splines[1]->GetId(), 0, 8, nullptr));
    splines = LiveOfKind(list, "SIDE_UPPER", ELEM_SPLINE);
    ASSERT_EQ(splines.size(), 1u);
    const CSplineData* joined = splines[0]->GetSplineData();
    // 3 + 3 points less the shared one at x = 300 make 5.
    ASSERT_EQ(joined->points.size(), 5u);
    EXPECT_EQ(joined->points[2]->x, 300);
    EXPECT_EQ(joined->endTangent[1], -10);
    EXPECT_FALSE(list.JoinOutlineSplines(splines[0]->GetId(), 1, 9, nullptr)) << "no spline after it";

    // Undoing both steps brings the one original spline back.
    list.UndoErase(8, nullptr);
    list.UndoErase(7, nullptr);
    EXPECT_FALSE(list.FindById(id)->IsErased());
}

TEST(OutlineLayers, LayerRemovalSelectionAndLinkKeys)
{
    CDDKCurves list;
    AddOutlineLayers(list);
    list.CreateDefaultSideOutlines();
    // Six elements so far, three a layer. Element 0 is marked erased and element 1 given a link
    // key, both on SIDE_UPPER, so the deletion below must take them too.
    list.GetAt(0)->SetEraseMark(1);
    list.GetAt(1)->EditExtras().linkKey = 42;
    list.SelectLayerByName("SIDE_LOWER", true, 1);
    EXPECT_EQ(list.CountSelected(), 3);
    list.DeselectPoints();
    EXPECT_EQ(list.CountSelected(), 1);
    list.DeleteLayerElements("SIDE_UPPER");
    EXPECT_EQ(list.GetCount(), 3) << "erased elements go too";
    list.DeleteLayerElements("NO_SUCH_LAYER");
    EXPECT_EQ(list.GetCount(), 3);
    list.GetAt(0)->EditExtras().linkKey = 42;
    // Only the element keyed just above matches, as the earlier one left with its layer.
    list.RemoveByLinkKey(42);
    EXPECT_EQ(list.GetCount(), 2);

    list.SelectFormers(false, true);
    EXPECT_EQ(list.GetLayerTable()->FindLayer("FORMERS")->On, 0);

    // Length 5 is brought to 10, a factor of 2; a zero vector has no direction and stays zero.
    double dx = 3, dy = 4;
    CDDKCurves::ScaleVector(&dx, &dy, 10);
    EXPECT_DOUBLE_EQ(dx, 6);
    EXPECT_DOUBLE_EQ(dy, 8);
    dx = dy = 0;
    CDDKCurves::ScaleVector(&dx, &dy, 10);
    EXPECT_EQ(dx, 0);
}
