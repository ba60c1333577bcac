/*
 * Checks that spline and point elements keep their data through writing, reading and copying, and
 * that bad input is refused in the right way. Elements are filled by their setters, turned into
 * bytes with RecordBytes and read back by ReadOne, and the second writing is compared with the
 * first. Reading separates two failures: a well-formed record with too few points is Dropped,
 * while an impossible count is Damaged. The remaining tests cover what the setters and accessors
 * do with too few points or with no payload.
 */
#include "DrawingTestSupport.h"

#include "core/MemFile.h"
#include "core/ProgramContext.h"
#include "drawing/element/ShapePayloads.h"

#include <gtest/gtest.h>

namespace {

// Reads in the disk image form only, so the bytes must come from RecordBytes with 1 as its second
// argument.
CElement::RecordStatus ReadOne(const std::string& bytes, CElement& into)
{
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    return into.ReadRecord(&file, "V0.03", 0);
}

CPointList Points(std::initializer_list<std::pair<double, double>> xy)
{
    CPointList list;
    for (auto [x, y] : xy)
        list.AddPoint(x, y, 1);
    return list;
}

} // namespace

TEST(ShapePayload, SplinesAndPointsRoundTripByteForByte)
{
    std::vector<std::unique_ptr<CElement>> elements;
    // The id is worked out before the element is added, so ids start at 1. The vector holds owning
    // pointers, so the returned raw pointer stays valid when the vector grows.
    auto add = [&] {
        return elements.emplace_back(std::make_unique<CElement>(int32_t(elements.size() + 1))).get();
    };
    CPointList through = Points({{0, 0}, {10, 5}, {20, -3}, {31.5, 2}});
    ASSERT_TRUE(add()->SetSplineThroughPoints(&through));
    CPointList control = Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(add()->SetSplineControlPoints(&control));
    CPointList tangents = Points({{1, 1}, {7, 3}});
    ASSERT_TRUE(add()->SetSplineWithTangents(&tangents, 2, 0, 0, -2));
    ASSERT_TRUE(add()->SetPoint(3.25, -4.5, 1, 1, 2.5, "Kreuz", 0.3));
    // The empty symbol name checks that a string of length zero survives the record too.
    ASSERT_TRUE(add()->SetPoint(1e5, 2e5, 0, 0, 1.0, "", 0));
    for (auto& element : elements) {
        SCOPED_TRACE(testing::Message() << "kind " << element->GetKind() << " id " << element->GetId());
        const std::string bytes = RecordBytes(*element, 1);
        CElement copy;
        ASSERT_EQ(ReadOne(bytes, copy), CElement::RecordStatus::Ok);
        EXPECT_EQ(copy.GetKind(), element->GetKind());
        EXPECT_EQ(RecordBytes(copy, 1), bytes);
        // The clone starts with the source's id, so the byte comparison does not depend on Copy
        // carrying the id over.
        CElement cloned(element->GetId());
        cloned.Copy(*element);
        EXPECT_EQ(RecordBytes(cloned, 1), bytes);
    }
    // The indexes follow the order of the add calls: 1 is the spline from control points, which
    // closes, and 0 the one through points, which stays open.
    EXPECT_TRUE(elements[1]->IsClosed());
    EXPECT_FALSE(elements[0]->IsClosed());
    double x = 0, y = 0;
    ASSERT_TRUE(elements[0]->GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 31.5, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
}

TEST(ShapePayload, SplineDropsClosePointsAndFailsBelowTwo)
{
    // Set here because the expected counts depend on it: 0.01 lies within 0.02, so the second
    // point is dropped and two of three remain.
    ProgramContext().GeometricTolerance = 0.02;
    CPointList points = Points({{0, 0}, {0.01, 0}, {5, 1}});
    CElement spline;
    ASSERT_TRUE(spline.SetSplineThroughPoints(&points));
    // The caller's own list is thinned as well, not just the points stored in the element.
    EXPECT_EQ(points.size(), 2u);
    ASSERT_NE(spline.GetSplineData(), nullptr);
    EXPECT_EQ(spline.GetSplineData()->points.size(), 2u);

    // These two are 0.005 apart and merge into one, which is too few. The failed call also clears
    // the spline set before it, data and curve alike.
    CPointList single = Points({{1, 1}, {1.005, 1}});
    EXPECT_FALSE(spline.SetSplineThroughPoints(&single));
    EXPECT_EQ(spline.GetSplineData(), nullptr);
    EXPECT_EQ(spline.GetCurve(1), nullptr);

    // A stored spline of one point is dropped, its bytes consumed.
    CElement good;
    CPointList two = Points({{0, 0}, {4, 0}});
    ASSERT_TRUE(good.SetSplineThroughPoints(&two));
    // Taking the point straight out of the data goes round the setter's check, which is how a
    // record with a single point can be written at all.
    good.GetSplineData()->points.RemoveAt(1);
    CElement copy;
    EXPECT_EQ(ReadOne(RecordBytes(good, 1), copy), CElement::RecordStatus::Dropped);
}

TEST(ShapePayload, DamagedSplineCountIsRefused)
{
    CElement spline;
    CPointList two = Points({{0, 0}, {4, 0}});
    ASSERT_TRUE(spline.SetSplineThroughPoints(&two));
    std::string bytes = RecordBytes(spline, 1);
    // The point count follows the header; make it huge.
    const std::string count("\x02\x00\x00\x00", 4);
    // Searches for the number 2 as four bytes, lowest first. Stopping when it is absent matters,
    // since replace would throw on npos.
    const size_t at = bytes.find(count);
    ASSERT_NE(at, std::string::npos);
    // As a signed 32-bit number this is 2,147,483,647, the largest there is.
    bytes.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
    CElement copy;
    EXPECT_EQ(ReadOne(bytes, copy), CElement::RecordStatus::Damaged);
}

TEST(ShapePayload, PointAccessorsWithAndWithoutPayload)
{
    CElement bare;
    EXPECT_EQ(bare.GetPointSymbolMode(), 0);
    EXPECT_EQ(bare.GetPointSizeInUnits(), 0);
    EXPECT_EQ(bare.GetPointSize(), 1.0);
    // Filled beforehand so that the test can tell a cleared name from one left untouched.
    std::string name = "x";
    bare.GetPointSymbolName(name);
    EXPECT_EQ(name, "");
    EXPECT_FALSE(bare.SetPointAttributes(1, 1, 2, "A"));

    CElement point;
    ASSERT_TRUE(point.SetPoint(2, 3, 1, 1, 4.5, "Stern", 0.5));
    EXPECT_EQ(point.GetKind(), ELEM_POINT);
    // Changes mode, unit flag, size and name only; the angle and position from SetPoint must
    // survive, as checked below.
    ASSERT_TRUE(point.SetPointAttributes(0, 0, 7, "Ring"));
    point.GetPointSymbolName(name);
    EXPECT_EQ(name, "Ring");
    EXPECT_EQ(point.GetPointSize(), 7);
    EXPECT_EQ(point.GetPointData()->angle, 0.5);
    double x = 0, y = 0;
    ASSERT_TRUE(point.GetEndPoint(0, &x, &y));
    EXPECT_NEAR(x, 2, 1e-6);
    EXPECT_NEAR(y, 3, 1e-6);
}
