// Whole-list moves, mirrors, scalings and transforms.
#include "DrawingTestSupport.h"

#include "core/Transform2D.h"
#include "drawing/element/ShapePayloads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Joins the record bytes in list order, erased elements included, so a change of order shows as
// well as a change of values.
std::string Records(CDDKCurves& list)
{
    std::string all;
    for (CElement* e : list)
        all += RecordBytes(*e, 1);
    return all;
}

// Each operation runs on a fresh sample list with its circle erased. The erased circle must change
// or stay as the case says, while the live line must change in every case, which shows that the
// operation did run.
TEST(BulkTransform, WhichOperationsReachErasedElements)
{
    // The element-count operations that keep undone erasures in step touch
    // erased elements; the others leave them as they are.
    struct Case {
        const char* name;
        bool reachesErased;
        // A plain function pointer, so the lambdas in the table can capture nothing.
        void (*apply)(CDDKCurves&);
    };
    const Case cases[] = {
        {"move", true, [](CDDKCurves& l) { l.MoveAll(5, -2); }},
        {"rotate", true,
         [](CDDKCurves& l) {
             l.RotateAll({1, 1, 1}, 0.4);
         }},
        {"scale", true,
         [](CDDKCurves& l) {
             l.ScaleAll({1, 1, 1}, 3);
         }},
        {"mirror", false,
         [](CDDKCurves& l) {
             l.MirrorAll({0, 0, 1}, {1, 2, 1});
         }},
        {"scale xy", false,
         [](CDDKCurves& l) {
             l.ScaleXYAll({0, 0, 1}, 2, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDDKCurves list;
        FillSampleElements(list);
        CElement* circle = list.GetAt(4);
        CElement* line = list.GetAt(0);
        // The element stays in the list and circle stays valid; it is only marked.
        circle->SetEraseMark(2);
        const std::string circleBefore = RecordBytes(*circle, 1);
        const std::string lineBefore = RecordBytes(*line, 1);
        c.apply(list);
        // Compares two truth values, so it fails both when an erased element is wrongly reached
        // and when it is wrongly left out.
        EXPECT_EQ(RecordBytes(*circle, 1) != circleBefore, c.reachesErased);
        EXPECT_NE(RecordBytes(*line, 1), lineBefore);
    }
}

// The same element is erased in both lists, so the matrix path has to treat erased elements as
// MoveAll does, or the records would differ.
TEST(BulkTransform, TranslationMatrixMovesEveryElementLikeMoveAll)
{
    CDDKCurves moved, transformed;
    FillSampleElements(moved);
    FillSampleElements(transformed);
    moved.GetAt(4)->SetEraseMark(2);
    transformed.GetAt(4)->SetEraseMark(2);
    moved.MoveAll(5, 0);
    CTransform2D t;
    t.Translate(5, 0);
    transformed.TransformAll(t);
    // An empty string means no difference; otherwise the failure message shows what was returned.
    EXPECT_EQ(FirstDifference(Records(transformed), Records(moved)), "");

    const std::string before = Records(transformed);
    transformed.TransformAll(CTransform2D());
    EXPECT_EQ(Records(transformed), before) << "the identity changes nothing";
}

// The steps act in the order they are added: the end (3, 0) is stretched to (6, 0) and then turned
// a quarter to (0, 6). Turning first would give (0, 3) and then (0, 9).
TEST(BulkTransform, GeneralMatrixMapsCurveElements)
{
    CDDKCurves list;
    CElement* line = AppendLine(list, 1, 0, 3, 0);
    CTransform2D t;
    t.ScaleAbout({0, 0, 1}, 2, 3);
    t.Rotate({0, 0, 1}, M_PI / 2);
    list.TransformAll(t);
    double x = 0, y = 0;
    ASSERT_TRUE(line->GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 6.0, 1e-12);
    EXPECT_TRUE(line->IsChanged());
}

TEST(BulkTransform, ScaleXYAllCopesWithPolylinesThatSplit)
{
    // The sample polyline holds an arc: a two-factor scaling replaces it by
    // pieces appended to the list. Every element after it is still scaled,
    // and the pieces only once.
    CDDKCurves list;
    FillSampleElements(list);
    const int count = list.GetCount();
    // Ids are kept because positions shift: once the polyline at 5 is gone, the ellipse no longer
    // stands at 6.
    const int32_t polylineId = list.GetAt(5)->GetId();
    const int32_t ellipseId = list.GetAt(6)->GetId();
    CDoubleRect ellipseBox0;
    list.GetAt(6)->GetBoundingRect(ellipseBox0);

    list.ScaleXYAll({0, 0, 1}, 2, 1);

    EXPECT_EQ(list.FindById(polylineId), nullptr);
    // One element left the list, so the untouched ones fill the places up to count - 2 and the
    // pieces start at count - 1. At least one piece must be there.
    ASSERT_GT(list.GetCount(), count - 1);
    CDoubleRect pieces;
    bool first = true;
    for (int i = count - 1; i < list.GetCount(); ++i) {
        CDoubleRect box;
        list.GetAt(i)->GetBoundingRect(box);
        // The first box starts the union; a default rectangle would bring in a corner of its own.
        if (first)
            pieces = box;
        pieces.left = std::min(pieces.left, box.left);
        pieces.right = std::max(pieces.right, box.right);
        first = false;
    }
    // The arc became an elliptical arc, boxed by its flattened display:
    // 15 scaled once, not 7.5 (skipped) or 30 (twice).
    EXPECT_NEAR(pieces.left, 0.0, 1e-9);
    EXPECT_NEAR(pieces.right, 15.0, 0.05);

    CElement* ellipse = list.FindById(ellipseId);
    ASSERT_NE(ellipse, nullptr);
    CDoubleRect ellipseBox1;
    ellipse->GetBoundingRect(ellipseBox1);
    // The factors are 2 and 1, so only the width doubles. An ellipse passed over or scaled twice
    // would show as a ratio of 1 or 4.
    EXPECT_NEAR(ellipseBox1.Width(), 2 * ellipseBox0.Width(), 1e-3 * ellipseBox0.Width());
    EXPECT_NEAR(ellipseBox1.Height(), ellipseBox0.Height(), 1e-3 * ellipseBox0.Height());
}

// Points scale about the centre (2, 0): (4, 2) becomes (2 + 2 * 2, 2 * 2) = (6, 4), and (8, 0)
// becomes (14, 0). Tangents are directions and take the factor alone: the start's x goes from 1 to
// 2, where scaling about the centre would have made it 0.
TEST(BulkTransform, SplineScalesItsControlPointsAndTangents)
{
    CDDKCurves list;
    CElement* spline = list.AddNew();
    CPointList points;
    points.AddPoint(0, 0, 1);
    points.AddPoint(4, 2, 1);
    points.AddPoint(8, 0, 1);
    ASSERT_TRUE(spline->SetSplineWithTangents(&points, 1, 1, 1, -1));
    spline->Scale({2, 0, 1}, 2.0);
    CSplineData* data = spline->GetSplineData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->points.size(), 3u);
    EXPECT_DOUBLE_EQ(data->points[1]->x, 6.0);
    EXPECT_DOUBLE_EQ(data->points[1]->y, 4.0);
    EXPECT_DOUBLE_EQ(data->points[2]->x, 14.0);
    EXPECT_DOUBLE_EQ(data->startTangent[0], 2.0);
    EXPECT_DOUBLE_EQ(data->endTangent[1], -2.0);
}

// A payload that notes the factor it is given and answers as it was told to, so the test can see
// both that the hook was called and what its answer leads to.
class CScalingPayload : public CElementPayload
{
public:
    explicit CScalingPayload(bool takes) : m_takes(takes) {}
    std::unique_ptr<CElementPayload> Clone() const override
    {
        return std::make_unique<CScalingPayload>(*this);
    }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return true; }
    bool Scale(CElement&, const CPointListPoint&, double f) override
    {
        factor = f;
        return m_takes;
    }
    double factor = 0;

private:
    bool m_takes;
};

TEST(BulkTransform, PayloadKindsScaleThroughTheirHook)
{
    // A kind that scales its own values keeps its curve as it is; one that
    // declines has its curve scaled.
    for (bool takes : {true, false}) {
        SCOPED_TRACE(takes);
        CDDKCurves list;
        CElement* e = AppendLine(list, 1, 0, 3, 0);
        // Gives the line's own curve back to it under another kind, so that the payload stands for
        // that kind.
        e->SetCurve(e->DetachCurve(), false, 22);
        e->SetPayload(std::make_unique<CScalingPayload>(takes));
        // Cleared so that the IsChanged check below can only be met by the scaling.
        e->SetChanged(false);
        list.ScaleAll({1, 0, 1}, 3);
        EXPECT_EQ(static_cast<CScalingPayload*>(e->GetPayload())->factor, 3);
        double x = 0, y = 0;
        ASSERT_TRUE(e->GetEndPoint(1, &x, &y, e->GetCurve(1)));
        // Scaling by 3 about x = 1 takes the end from 3 to 1 + 3 * 2 = 7. When the payload takes
        // the scaling, the end stays at 3.
        EXPECT_EQ(x, takes ? 3.0 : 7.0);
        EXPECT_TRUE(e->IsChanged());
    }
}

// Without the flip the centre goes (2, 1), (4, 2), (-2, 4), (-1, 5). With it, it goes (2, -1), (4,
// -2), (2, 4), (3, 5). The radius becomes 2 either way, hence a box of 4 by 4.
TEST(BulkTransform, SimilarityMatrixMapsCirclesThroughTheirOperations)
{
    // A circle of radius 1 at (2, 1): scaled by 2, turned a quarter, moved
    // by (1, 1), with and without a flip in the x axis first.
    struct Case {
        bool flip;
        double cx, cy;
    };
    for (const Case& c : {Case{false, -1, 5}, Case{true, 3, 5}}) {
        SCOPED_TRACE(c.flip);
        CDDKCurves list;
        CElement* circle = list.AddNew();
        circle->SetCircle(2, 1, 1);
        CTransform2D t;
        if (c.flip)
            t.MirrorAbout({0, 0, 1}, {1, 0, 1});
        t.ScaleAbout({0, 0, 1}, 2, 2);
        t.Rotate({0, 0, 1}, M_PI / 2);
        t.Translate(1, 1);
        list.TransformAll(t);
        CDoubleRect box;
        circle->GetBoundingRect(box);
        EXPECT_NEAR((box.left + box.right) / 2, c.cx, 1e-9);
        EXPECT_NEAR((box.top + box.bottom) / 2, c.cy, 1e-9);
        EXPECT_NEAR(box.Width(), 4.0, 1e-9);
        EXPECT_NEAR(std::fabs(box.Height()), 4.0, 1e-9);
    }
}

} // namespace
