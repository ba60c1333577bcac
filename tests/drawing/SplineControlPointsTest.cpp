/*
 * Builds splines through known points and checks that a control point can be inserted and deleted
 * again without lasting change, and that bad requests are refused. The single-element tests
 * compare an edited spline with a twin built from the same numbers. The outline test works on a
 * drawing with named layers: it splits the right top outline, edits one half, mirrors both to the
 * left and smooths the junction away. Its steps must keep their order, since they work on elements
 * left by earlier ones.
 */
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTolerance = 0.01;

// A fuselage-like upper outline through 60 uneven points over 1000 mm, with end tangents.
void MakeDenseOutline(CElement& spline)
{
    CPointList points;
    for (int i = 0; i < 60; ++i) {
        // The sine term changes the gap between neighbours by at most about 0.45 of a step, so x
        // keeps rising, by roughly 9 to 25 mm per point. For i = 59 the result is about 0.9988, so
        // the outline ends near x = 998.8, not at 1000.
        const double u = (i + 0.3 * std::sin(i * 1.7)) / 59.0;
        // pow with exponent 0.6 gives NaN for a negative base, so t has to stay in the range where
        // sin(pi t) is not negative.
        const double t = std::clamp(u, 0.0, 1.0);
        points.AddPoint(1000 * t, 90 * std::pow(std::sin(std::numbers::pi * t), 0.6) + 3 * std::sin(40 * t),
                        1);
    }
    EXPECT_TRUE(spline.SetSplineWithTangents(&points, 0, 80, 100, -10));
}

// The greatest distance of the samples of one curve from the other curve.
double Deviation(CElement& from, CElement& to)
{
    CPointList samples;
    from.SampleEvenly(samples, 3000);
    double worst = 0;
    for (const auto& p : samples)
        worst = std::max(worst, to.DistanceToCurve(p->x, p->y));
    return worst;
}

CPointListPoint PointAt(CElement& spline, double x)
{
    CPointListPoint p;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; a miss is recorded and p is returned anyway.
    EXPECT_TRUE(spline.PointAtX(x, &p));
    return p;
}

} // namespace

TEST(SplineControlPoints, SmoothInsertionOnTheCurveAndDeletionUndoesIt)
{
    for (double x : {41.0, 233.3, 508.1, 991.0}) {
        SCOPED_TRACE(x);
        CElement spline, before;
        MakeDenseOutline(spline);
        MakeDenseOutline(before);
        const CPointListPoint on = PointAt(spline, x);
        ASSERT_TRUE(spline.InsertSmoothControlPoint(on.x, on.y));
        const CSplineData* data = spline.GetSplineData();
        ASSERT_EQ(data->points.size(), before.GetSplineData()->points.size() + 1);
        // The new point lies on the old curve. Refitting through it moves the
        // curve between its neighbours by up to about 0.25 mm on this outline.
        EXPECT_LT(before.DistanceToCurve(on.x, on.y), kTolerance);
        EXPECT_EQ(data->withTangents, 1);
        EXPECT_EQ(data->endTangent[0], 100);

        // The inserted point sits among its neighbours in order along x.
        int inserted = -1;
        // Original points lie at least 9 mm apart, and the four x values keep about 0.9 mm or more
        // from the nearest one, so only the inserted point can match within 0.05.
        for (int i = 0; i < int(data->points.size()); ++i)
            if (std::hypot(data->points[i]->x - on.x, data->points[i]->y - on.y) < 0.05)
                inserted = i;
        // Strictly above 0, since -1 means no match and the next checks read the neighbours on
        // both sides.
        ASSERT_GT(inserted, 0);
        EXPECT_LT(data->points[inserted - 1]->x, data->points[inserted]->x);
        EXPECT_GT(data->points[inserted + 1]->x, data->points[inserted]->x);

        ASSERT_TRUE(spline.DeleteControlPoint(inserted));
        const CSplineData* back = spline.GetSplineData();
        ASSERT_EQ(back->points.size(), before.GetSplineData()->points.size());
        // Exact equality on purpose: the original points must come back as they were stored, not
        // recomputed.
        for (size_t i = 0; i < back->points.size(); ++i)
            EXPECT_EQ(back->points[i]->x, before.GetSplineData()->points[i]->x);
        EXPECT_LT(Deviation(spline, before), 1e-9);
    }
}

TEST(SplineControlPoints, RefusalsLeaveTheSplineAlone)
{
    CElement spline;
    MakeDenseOutline(spline);
    const CSplineData* data = spline.GetSplineData();
    const size_t count = data->points.size();
    const CPointListPoint first = *data->points[0], inner = *data->points[10],
                          last = *data->points[count - 1];
    EXPECT_FALSE(spline.InsertSmoothControlPoint(inner.x, inner.y)) << "on a defining point";
    EXPECT_FALSE(spline.InsertSmoothControlPoint(first.x - 5, first.y)) << "before the start";
    EXPECT_FALSE(spline.InsertSmoothControlPoint(last.x + 5, last.y)) << "past the end";
    // Both end points are protected, and an index equal to the count is one past the last point.
    EXPECT_FALSE(spline.DeleteControlPoint(0));
    EXPECT_FALSE(spline.DeleteControlPoint(int(count) - 1));
    EXPECT_FALSE(spline.DeleteControlPoint(int(count)));
    EXPECT_EQ(spline.GetSplineData()->points.size(), count);

    CPointList three;
    three.AddPoint(0, 0, 1);
    three.AddPoint(50, 20, 1);
    three.AddPoint(100, 0, 1);
    CElement polygon;
    ASSERT_TRUE(polygon.SetSplineControlPoints(&three));
    // For a quadratic over this polygon the middle is at y = 0.5 * 20 = 10, so the point would be
    // on the curve; distance is not meant to be the reason for the refusal.
    EXPECT_FALSE(polygon.InsertSmoothControlPoint(50, 10)) << "control-polygon splines are not edited";
    EXPECT_FALSE(polygon.DeleteControlPoint(1));
    CElement line;
    line.MakeSegment(CPointListPoint(0, 0), CPointListPoint(10, 0), ELEM_LINE);
    EXPECT_FALSE(line.InsertSmoothControlPoint(5, 0));
}

TEST(OutlineEditing, EndGripsJunctionsAndTheExactMirror)
{
    CCadDrawing drawing;
    drawing.Attach(std::string(), nullptr);
    CDDKCurves& list = *drawing.GetCurves();
    for (const char* name : {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT"})
        list.GetLayerTable()->Add(CLayer(name), false);
    ASSERT_TRUE(list.CreateDefaultSideOutlines());
    ASSERT_TRUE(list.CreateDefaultTopOutlines());
    const int right = list.GetLayerTable()->Find("TOP_RIGHT"), left = list.GetLayerTable()->Find("TOP_LEFT");
    CElement* top = nullptr;
    for (CElement* e : list)
        if (e->GetLayer() == right && e->GetKind() == ELEM_SPLINE)
            top = e;
    ASSERT_NE(top, nullptr);

    std::vector<uint32_t> ids, grips;
    ASSERT_TRUE(list.GetOutlineEndGrips(ids, grips));
    EXPECT_EQ(ids.size(), 6u) << "the left top half is not edited";
    EXPECT_TRUE(list.IsOutlineEndGrip(top->GetId(), 0));
    EXPECT_TRUE(list.IsOutlineEndGrip(top->GetId(), 3));
    EXPECT_FALSE(list.IsOutlineEndGrip(top->GetId(), 1));

    // A corner splits the top outline; the junction is no end grip and smooths back.
    const CPointListPoint on = PointAt(*top, 300);
    // The undo action is opened before the split, which is handed its group, and saved only
    // afterwards; the CanUndo check near the end needs this entry.
    drawing.SetUndoAction(3);
    ASSERT_TRUE(list.SplitOutlineSpline(top->GetId(), on.x, on.y, drawing.GetUndoState()->group,
                                        &drawing.GetUndoState()->reErasedIds));
    drawing.SaveUndoState();
    std::vector<CElement*> halves;
    // Walking the list can also meet erased elements, so every count of live splines has to filter
    // them out.
    for (CElement* e : list)
        if (!e->IsErased() && e->GetLayer() == right && e->GetKind() == ELEM_SPLINE)
            halves.push_back(e);
    ASSERT_EQ(halves.size(), 2u);
    // Relies on list order: the second half found starts at the junction, so its point 0 is the
    // corner and x = 700 lies on it.
    EXPECT_FALSE(list.IsOutlineEndGrip(halves[1]->GetId(), 0));
    EXPECT_FALSE(list.SmoothJunction(halves[1]->GetId(), 1, 1, nullptr)) << "an inner point is no junction";

    // The mirror of an edited right half is exact, point for point.
    ASSERT_TRUE(halves[1]->InsertSmoothControlPoint(PointAt(*halves[1], 700).x, PointAt(*halves[1], 700).y));
    ASSERT_TRUE(list.MirrorTopOutline());
    std::vector<CElement*> mirrored;
    for (CElement* e : list)
        if (!e->IsErased() && e->GetLayer() == left && e->GetKind() == ELEM_SPLINE)
            mirrored.push_back(e);
    ASSERT_EQ(mirrored.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const CSplineData* a = halves[k]->GetSplineData();
        const CSplineData* b = mirrored[k]->GetSplineData();
        ASSERT_EQ(a->points.size(), b->points.size());
        for (size_t i = 0; i < a->points.size(); ++i) {
            EXPECT_NEAR(b->points[i]->x, a->points[i]->x, 1e-9);
            EXPECT_NEAR(b->points[i]->y, -a->points[i]->y, 1e-9);
        }
        // Equal points alone do not prove equal curves, because tangents shape them too; samples
        // of the right half are therefore reflected in y and measured against the left one.
        CPointList samples;
        halves[k]->SampleEvenly(samples, 500);
        for (const auto& p : samples)
            ASSERT_LT(mirrored[k]->DistanceToCurve(p->x, -p->y), kTolerance);
    }

    // Comes after the mirror checks because it merges the two halves into one live spline, and
    // those checks need both.
    ASSERT_TRUE(list.SmoothJunction(halves[1]->GetId(), 0, 5, nullptr));
    int live = 0;
    for (CElement* e : list)
        live += !e->IsErased() && e->GetLayer() == right && e->GetKind() == ELEM_SPLINE;
    EXPECT_EQ(live, 1);

    // A fresh history: nothing to undo, the present state its base.
    EXPECT_TRUE(drawing.m_undo.CanUndo());
    // CanUndo was true just before, so the reset itself must have emptied the history.
    drawing.ResetUndoHistory(100);
    EXPECT_FALSE(drawing.m_undo.CanUndo());
    EXPECT_FALSE(drawing.m_undo.CanRedo());
    EXPECT_FALSE(drawing.IsModified());
    EXPECT_EQ(drawing.m_undo.GetMaxLevels(), 100);
}
