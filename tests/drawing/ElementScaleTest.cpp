// Uniform scaling of elements and of whole lists.
#include "DrawingTestSupport.h"

#include "drawing/element/ElementPayloads.h"

#include <gtest/gtest.h>

namespace {

TEST(ElementScale, CircleScalesItsCentreAndRadius)
{
    CDDKCurves list;
    CElement* circle = list.AddNew();
    circle->SetCircle(10, 0, 10);
    // About the origin, centre (10, 0) and radius 10 double to (20, 0) and 20. The result must
    // match a circle made with those values directly.
    ASSERT_TRUE(circle->Scale({0, 0, 1}, 2.0));
    CDDKCurves other;
    CElement* made = other.AddNew();
    made->SetCircle(20, 0, 20);
    EXPECT_EQ(FirstDifference(RecordBytes(*circle, 1), RecordBytes(*made, 1)), "");
    EXPECT_TRUE(circle->IsChanged());
}

TEST(ElementScale, EveryKindScalesAboutTheBaseAndBack)
{
    CDDKCurves list;
    FillSampleElements(list);
    const CPointListPoint base{3.0, -2.0, 1};
    for (CElement* e : list) {
        SCOPED_TRACE(e->GetKind());
        const std::string before = RecordBytes(*e, 1);
        e->Scale(base, 1.0);
        EXPECT_EQ(FirstDifference(RecordBytes(*e, 1), before), "") << "a factor of 1 changes nothing";
        CDoubleRect box0, box1;
        e->GetBoundingRect(box0);
        e->Scale(base, 4.0);
        e->GetBoundingRect(box1);
        // Infinite lines report a null bounding box, so there are no corners to map.
        if (!e->IsInfiniteLine()) {
            // The box maps like its corners: b + (p - b)·4 (ellipses are
            // boxed by their flattened display, hence the tolerance).
            const double t = 1e-3 * (box1.Width() + box1.Height());
            // With the base at x = 3, a left edge at 5 goes to 3 + (5 - 3) * 4 = 11.
            EXPECT_NEAR(box1.left, base.x + (box0.left - base.x) * 4, t);
            EXPECT_NEAR(box1.top, base.y + (box0.top - base.y) * 4, t);
            EXPECT_NEAR(box1.right, base.x + (box0.right - base.x) * 4, t);
            EXPECT_NEAR(box1.bottom, base.y + (box0.bottom - base.y) * 4, t);
        }
        // 4 * 0.25 is 1, so this undoes the step before and the sample values below still hold.
        e->Scale(base, 0.25);
        e->GetBoundingRect(box1);
        EXPECT_NEAR(box1.left, box0.left, 1e-9);
        EXPECT_NEAR(box1.top, box0.top, 1e-9);
    }
    CAttributeData* attribute = list.GetAt(8)->GetAttributeData();
    ASSERT_NE(attribute, nullptr);
    const double length = attribute->length;
    // The attribute pointer was fetched before this call, so the checks below also need Scale to
    // change the payload in place. A first point at x = 3 goes to 6 and a text height of 2.5 to 5.
    list.GetAt(8)->Scale({0, 0, 1}, 2.0);
    EXPECT_DOUBLE_EQ(attribute->firstPoint.x, 6.0);
    EXPECT_DOUBLE_EQ(attribute->length, 2 * length);
    EXPECT_FLOAT_EQ(attribute->style.height, 5.0f);
}

TEST(ElementScale, ScaleAllReachesErasedElementsToo)
{
    CDDKCurves list;
    FillSampleElements(list);
    list.GetAt(4)->SetEraseMark(3);
    // The returned count must equal the list's count although one element carries an erase mark.
    EXPECT_EQ(list.ScaleAll({0, 0, 1}, 2.0), list.GetCount());
    list.GetAt(4)->SetEraseMark(0);
    CDDKCurves other;
    CElement* made = other.AddNew();
    made->SetCircle(0.2, 0.6, 3.4);
    // The sample circle (0.1, 0.3) with radius 1.7 must have doubled. The comparison starts at
    // byte 4, so the first four bytes of the two records may differ.
    EXPECT_EQ(FirstDifference(RecordBytes(*list.GetAt(4), 1).substr(4), RecordBytes(*made, 1).substr(4)), "");
}

} // namespace
