// The geometry operations on the real payloads of regions, block inserts,
// pictures and print layouts.
#include "GeometryOpsSupport.h"
#include "OpsTestSupport.h"

#include "core/PointList.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/element/RasterPayload.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/list/SnapPointList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double kTol = 1e-9;

// The region of the square (0, 0)-(10, 10) with the hole (4, 4)-(6, 6) and
// its interior point at (2, 2).
void HoledRegion(CElement& region)
{
    CElement outline, hole;
    MakeSquare(outline, 0, 0, 10);
    MakeSquare(hole, 4, 4, 2);
    // The outline has to become the region before the hole can be added to it as a boundary.
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    region.SetRegionInteriorPoint(CPointListPoint(2, 2, 1), false);
}

// Gives the start of the element's curve, which shows where a loop went without comparing it
// whole. The result stays (0, 0) if the kernel sets nothing.
GkPoint StartOf(CElement& e)
{
    GkPoint p{0, 0};
    gk_curve_start_point(e.GetCurve(1), &p);
    return p;
}

// One geometry operation, on an element and on a plain point.
struct Operation {
    const char* name;
    // Both functions must describe the same transformation: apply changes the element, map says
    // where a single point should end up.
    std::function<void(CElement&)> apply;
    std::function<CPointListPoint(CPointListPoint)> map;
};

// Built once and shared by the region, insert and picture tests. The picture test pairs its
// expected values with these entries by position, so a change in their order or number has to be
// repeated there.
const std::vector<Operation>& Operations()
{
    static const std::vector<Operation> ops = {
        {"move", [](CElement& e) { e.Move(20, -5); },
         [](CPointListPoint p) { return CPointListPoint(p.x + 20, p.y - 5, 1); }},
        {"mirror about x = 1",
         [](CElement& e) {
             e.Mirror({1, 0, 1}, {1, 10, 1});
         },
         [](CPointListPoint p) { return CPointListPoint(2 - p.x, p.y, 1); }},
        {"rotate a quarter about the origin",
         [](CElement& e) {
             e.Rotate({0, 0, 1}, kPi / 2);
         },
         [](CPointListPoint p) { return CPointListPoint(-p.y, p.x, 1); }},
        {"scale 2, 3 about (1, 1)",
         [](CElement& e) {
             // The fixed point is (1, 1): the interior point (2, 2) goes to (3, 4) and the hole's
             // start (4, 4) to (7, 10).
             e.ScaleXY({1, 1, 1}, 2, 3, nullptr, nullptr, 0);
         },
         [](CPointListPoint p) { return CPointListPoint(1 + 2 * (p.x - 1), 1 + 3 * (p.y - 1), 1); }},
    };
    return ops;
}

} // namespace

// The interior point and the hole are kept beside the outer curve, so an operation that changed
// the curve alone would leave them behind. Each operation starts from a fresh region.
TEST(RegionPayloadOps, InteriorPointAndHoleFollowEveryOperation)
{
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        CElement region;
        HoledRegion(region);
        op.apply(region);
        const CPointListPoint inner = op.map({2, 2, 1});
        const CPointListPoint holeStart = op.map({4, 4, 1});
        const CPointListPoint holeCentre = op.map({5, 5, 1});
        EXPECT_NEAR(region.GetRegionInteriorPoint().x, inner.x, kTol);
        EXPECT_NEAR(region.GetRegionInteriorPoint().y, inner.y, kTol);
        // The moved point must also still be inside the moved region, which ties the outline to
        // it.
        EXPECT_TRUE(region.IsInsideRegion(region.GetRegionInteriorPoint()));
        ASSERT_EQ(region.GetRegionBoundaryCount(), 1);
        const GkPoint start = StartOf(*region.GetRegionBoundary(0));
        EXPECT_NEAR(start.x, holeStart.x, kTol);
        EXPECT_NEAR(start.y, holeStart.y, kTol);
        // The hole is outside the filled area, its boundary is hit.
        EXPECT_FALSE(region.IsInsideRegion(holeCentre));
        EXPECT_TRUE(region.HitTest(inner.x, inner.y, 0.02, false));
    }
}

TEST(RegionPayloadOps, LoopsComeThroughRegionMakingOffsetAndExplode)
{
    ProgramTolerances tolerances;
    CElement region;
    HoledRegion(region);
    region.SetColor(3);
    region.SetRegionFillColor(5);
    region.SetRegionHatch(2);
    region.SetRegionHatchAngle(0.5);

    std::vector<const GkCurve*> curves;
    // Two curves are expected, the outline and the hole.
    ASSERT_TRUE(region.GetPayload()->GetRegionCurves(region, curves));
    EXPECT_EQ(curves.size(), 2u);
    EXPECT_EQ(region.GetPayload()->FillColor(), 5);
    EXPECT_EQ(region.GetPayload()->GetHatchIndex(), 2);

    // The outline and the hole become polylines in the region's pen.
    CDDKCurves pieces;
    ASSERT_TRUE(region.ExplodeToCurves(&pieces, nullptr, 0));
    ASSERT_EQ(pieces.GetCount(), 2);
    for (CElement* piece : pieces) {
        EXPECT_EQ(piece->GetKind(), ELEM_POLYLINE);
        EXPECT_EQ(piece->GetColor(), 3);
        // The pieces are plain polylines, so they must not carry the region's payload along.
        EXPECT_EQ(piece->GetPayload(), nullptr);
    }
    // The second piece is the 2 x 2 hole. The sign of an area depends on the direction of the
    // curve, so it is dropped.
    EXPECT_NEAR(std::fabs(pieces.GetAt(1)->GetArea()), 4, 1e-9);

    // A region made of another takes its outer boundary through the kernel region.
    CElement copy;
    ASSERT_TRUE(copy.MakeRegionFrom(region));
    ASSERT_NE(copy.GetRegionData(), nullptr);
    // The area is the full 100 and not 96, as the hole is not taken over.
    EXPECT_NEAR(copy.GetArea(), 100, 1e-9);
    // The copy is not given an interior point here, so MakeRegionFrom has to supply a valid one.
    EXPECT_TRUE(copy.GetRegionData()->IsInteriorPointValid());
    EXPECT_TRUE(copy.IsInsideRegion(copy.GetRegionInteriorPoint()));

    // Offsets keep the hole and the fill.
    CDDKCurves offsets;
    ASSERT_TRUE(region.OffsetRegionAppend(&offsets, 0.5, 0));
    ASSERT_GE(offsets.GetCount(), 1);
    int holes = 0;
    for (CElement* made : offsets) {
        ASSERT_NE(made->GetRegionData(), nullptr);
        EXPECT_EQ(made->GetRegionFillColor(), 5);
        EXPECT_EQ(made->GetRegionHatch(), 2);
        EXPECT_EQ(made->GetRegionHatchAngle(), 0.5);
        // The offset may give more than one region, so the holes are added up over all of them and
        // the single hole must appear once.
        holes += made->GetRegionBoundaryCount();
    }
    EXPECT_EQ(holes, 1);
}

namespace {

// A drawing with the block "Rib": a line from its base point (0, 0) to (1, 0).
struct InsertOps : ::testing::Test {
    CDDKCurves drawing;
    // Belongs to the drawing's named items; the fixture just keeps a pointer to it.
    CBlockDefinition* rib = nullptr;

    void SetUp() override
    {
        rib = drawing.GetNamedItems()->AddSorted(&drawing, "Rib");
        // A fatal failure here keeps the test body from running, so the tests can use rib without
        // checking it.
        ASSERT_NE(rib, nullptr);
        rib->name = "Rib";
        AppendLine(*rib->content, 0, 0, 1, 0);
    }
    // Places the block at scale 1 and angle 0, so its line runs from (x, y) to (x + 1, y). The
    // element is owned by the drawing.
    CElement* Insert(double x, double y)
    {
        CElement* e = drawing.AddNew();
        EXPECT_TRUE(e->MakeBlockInsert(rib, &drawing, {x, y}, 0, 0, 1, 1, 0));
        return e;
    }
};

} // namespace

// Follows an insert through each operation by its insertion point, picking, grip, snap and
// exploded line, which all have to agree on the new place.
TEST_F(InsertOps, InsertionPointAndContentFollowEveryOperation)
{
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        CElement* insert = Insert(10, 2);
        op.apply(*insert);
        const CPointListPoint at = op.map({10, 2, 1});
        // The line's end is mapped as well as its start, so a wrong angle or scale shows up even
        // when the insertion point is right.
        const CPointListPoint lineEnd = op.map({11, 2, 1});
        double x = 0, y = 0;
        ASSERT_TRUE(insert->GetPayload()->GetInsertionPoint(&x, &y));
        EXPECT_NEAR(x, at.x, kTol);
        EXPECT_NEAR(y, at.y, kTol);
        // The content is picked where it went, at the middle of its line.
        EXPECT_TRUE(insert->HitTest((at.x + lineEnd.x) / 2, (at.y + lineEnd.y) / 2, 0.02, false));
        // This point is half a unit above the line's old place and is not on the new one after any
        // of the four operations.
        EXPECT_FALSE(insert->HitTest(10.5, 2.5, 0.02, false));

        CPointList grips;
        insert->GetGrips(&grips, true);
        ASSERT_EQ(grips.size(), 1u);
        EXPECT_NEAR(grips[0]->x, at.x, kTol);
        EXPECT_NEAR(grips[0]->y, at.y, kTol);

        CSnapPointList snaps;
        insert->SetVisibleFlag(true);
        ASSERT_TRUE(insert->SnapInsertion(at.x, at.y, 1, snaps));
        EXPECT_NEAR(snaps[0]->x, at.x, kTol);
        EXPECT_NEAR(snaps[0]->y, at.y, kTol);

        // Exploding gives the placed line, whatever the instance held.
        CDDKCurves pieces(&drawing);
        ASSERT_TRUE(insert->CanExplode());
        ASSERT_TRUE(insert->ExplodeToCurves(&pieces, nullptr, 0));
        ASSERT_EQ(pieces.GetCount(), 1);
        double ex, ey;
        ASSERT_TRUE(pieces.GetAt(0)->GetEndPoint(1, &ex, &ey));
        // The end of the exploded line is held to a looser tolerance than the insertion point.
        EXPECT_NEAR(ex, lineEnd.x, 1e-7);
        EXPECT_NEAR(ey, lineEnd.y, 1e-7);
    }
}

TEST_F(InsertOps, GripDragPlacesTheInsertionPointAndFlagsGuardExplode)
{
    CElement* insert = Insert(10, 2);
    insert->MoveGrip(3, 4, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const CPointListPoint p = insert->GetBlockInsertionPoint();
    EXPECT_NEAR(p.x, 3, kTol);
    EXPECT_NEAR(p.y, 4, kTol);
    // The line now runs from (3, 4) to (4, 4), so this is its middle.
    EXPECT_TRUE(insert->HitTest(3.5, 4, 0.02, false));

    // The definition is still found, but an insert of a block without content has nothing to
    // explode.
    rib->hasContent = 0;
    EXPECT_FALSE(insert->CanExplode());
    insert->GetBlockInsertData()->blockName = "Missing";
    // The content flag is restored so that the refusal below comes from the missing name alone.
    rib->hasContent = 1;
    EXPECT_FALSE(insert->CanExplode());
    double x, y;
    // Without a definition the payload cannot give an insertion point either.
    EXPECT_FALSE(insert->GetPayload()->GetInsertionPoint(&x, &y));
}

TEST_F(InsertOps, TheRotationHandleTurnsAboutTheInsertionPoint)
{
    // This line gives the block's frame a height of 4, which puts the handle 2 to the right of the
    // insertion point, at x = 12. With the flat line alone the height would be zero and the handle
    // would fall on the insertion point.
    AppendLine(*rib->content, 0, 0, 0, 4);
    CElement* insert = Insert(10, 2);
    // Half the frame's right side along the angle.
    insert->BuildSecondaryGrips(nullptr);
    ASSERT_EQ(insert->GripCache().size(), 1u);
    EXPECT_NEAR(insert->GripCache()[0]->x, 12, kTol);
    EXPECT_NEAR(insert->GripCache()[0]->y, 2, kTol);
    double anchor[2] = {0, 0};
    // The handle goes straight above (10, 2), a quarter turn. The block's first line then runs
    // from (10, 2) to (10, 3), so (10, 2.5) is a hit.
    insert->MoveGrip(10, 9, -1, 0, nullptr, nullptr, nullptr, anchor, nullptr, nullptr);
    EXPECT_NEAR(insert->GetBlockAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(anchor[0], 10);
    const CPointListPoint p = insert->GetBlockInsertionPoint();
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_TRUE(insert->HitTest(10, 2.5, 0.02, false));
}

// A block insert depends on a definition held by its list. Appending to another list must bring a
// definition along and point the copy at it, otherwise the copy would still rely on the source
// drawing.
TEST_F(InsertOps, ACopyInAnotherListFindsItsImportedDefinition)
{
    Insert(10, 2);
    CDDKCurves other;
    ASSERT_EQ(other.Append(&drawing, false, nullptr, 0, false), 1);
    CElement* copy = other.GetAt(0);
    ASSERT_NE(copy->GetBlockDefinition(), nullptr);
    // Finding the source's own definition would mean that nothing was imported.
    EXPECT_NE(copy->GetBlockDefinition(), rib);
    EXPECT_EQ(copy->GetBlockInsertData()->holder, &other);
    EXPECT_TRUE(copy->HitTest(10.5, 2, 0.02, false));
}

namespace {

// Turns the element into a picture centred on (x, y). The returned reference is to data owned by
// the element's payload.
CImageData& Picture(CElement& e, double x, double y, double width, double height)
{
    e.SetCurve(nullptr, false, ELEM_IMAGE);
    e.SetPayload(std::make_unique<CImageData>());
    CImageData& data = *e.GetImageData();
    data.position = {x, y, 1};
    data.width = width;
    data.height = height;
    // The frame is built from the data, so it has to be rebuilt after position and size are set.
    EXPECT_TRUE(e.RebuildImageFrame());
    return data;
}

// Grips come from the element and corners are worked out from the data, so a difference means the
// frame was not rebuilt after a change.
void ExpectCornersOnFrame(CElement& e)
{
    CPointList grips;
    e.GetGrips(&grips, true);
    ASSERT_EQ(grips.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const CPointListPoint c = e.GetImageData()->Corner(i);
        EXPECT_NEAR(grips[i]->x, c.x, 1e-9);
        EXPECT_NEAR(grips[i]->y, c.y, 1e-9);
    }
}

} // namespace

TEST(PicturePayloadOps, PlacementFollowsEveryOperation)
{
    struct Expected {
        double width, height, angle;
    };
    // Per operation: sizes and angle after it (the picture: 10 x 4 at (3, 1), angle 0).
    const Expected expected[] = {{10, 4, 0}, {10, 4, kPi}, {10, 4, kPi / 2}, {20, 12, 0}};
    for (size_t k = 0; k < Operations().size(); ++k) {
        const Operation& op = Operations()[k];
        SCOPED_TRACE(op.name);
        CElement e;
        CImageData& data = Picture(e, 3, 1, 10, 4);
        // This setting keeps the proportions in the corner drag further down, but it does not stop
        // the scale from using different factors in x and y.
        data.reserved = 1;
        op.apply(e);
        // The data is fetched again after the operation instead of using the earlier reference.
        CImageData& now = *e.GetImageData();
        const CPointListPoint at = op.map({3, 1, 1});
        EXPECT_NEAR(now.position.x, at.x, kTol);
        EXPECT_NEAR(now.position.y, at.y, kTol);
        EXPECT_NEAR(now.width, expected[k].width, kTol);
        EXPECT_NEAR(now.height, expected[k].height, kTol);
        EXPECT_NEAR(now.angle, expected[k].angle, kTol);
        ExpectCornersOnFrame(e);
        // The centre snap offers the position.
        CSnapPointList snaps;
        ASSERT_TRUE(e.SnapCentres(at.x + 1, at.y, 2, snaps));
        EXPECT_NEAR(snaps[0]->x, at.x, kTol);
        EXPECT_NEAR(snaps[0]->y, at.y, kTol);
    }
}

TEST(PicturePayloadOps, CornerDragKeepsTheOppositeCorner)
{
    {
        CElement e;
        Picture(e, 0, 0, 10, 5);
        // Corner 1 goes from (5, 2.5) to (7, 4.5) while corner 3 stays at (-5, -2.5). The width is
        // 7 + 5 = 12, the height 4.5 + 2.5 = 7, and the centre is halfway between them at (1, 1).
        e.MoveGrip(7, 4.5, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        const CImageData& data = *e.GetImageData();
        EXPECT_NEAR(data.width, 12, kTol);
        EXPECT_NEAR(data.height, 7, kTol);
        EXPECT_NEAR(data.position.x, 1, kTol);
        EXPECT_NEAR(data.position.y, 1, kTol);
        EXPECT_NEAR(data.Corner(3).x, -5, kTol);
        EXPECT_NEAR(data.Corner(3).y, -2.5, kTol);
        ExpectCornersOnFrame(e);
    }
    {
        // Kept proportions: width stays twice the height.
        CElement e;
        CImageData& data = Picture(e, 0, 0, 10, 5);
        data.reserved = 1;
        data.aspect = 2;
        // A free drag to (9, 3) would give 14 x 5.5, which is not two to one, so the sizes have to
        // be adjusted to the aspect.
        e.MoveGrip(9, 3, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        const CImageData& now = *e.GetImageData();
        EXPECT_NEAR(now.width, 2 * now.height, 1e-9);
        EXPECT_GT(now.width, 10);
    }
    {
        // With a transform of its own the picture moves with the corner.
        CElement e;
        CImageData& data = Picture(e, 0, 0, 10, 5);
        data.transform.ScaleAbout({0, 0, 1}, 2, 1);
        e.RebuildImageFrame();
        // The corner is read with the transform in place, so the drag below is a shift of exactly
        // 3 in x.
        const CPointListPoint corner = data.Corner(1);
        e.MoveGrip(corner.x + 3, corner.y, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NEAR(e.GetImageData()->position.x, 3, kTol);
        EXPECT_NEAR(e.GetImageData()->width, 10, kTol);
    }
}

// A side handle moves its own side and leaves the opposite one, so the centre shifts by half the
// change: the top going from 2 to 3 gives height 5 and a centre at 0.5. Movement along the side is
// ignored, as with x = 3 in that case.
TEST(PicturePayloadOps, SideHandleAndPositionDrags)
{
    struct Case {
        const char* name;
        int grip;
        double x, y;
        double width, height, angle, cx, cy;
    };
    // The picture: 10 x 4 at the origin; side 0 is the top, side 1 the right.
    const Case cases[] = {
        {"top side up", 0, 3, 3, 10, 5, 0, 0, 0.5},      {"right side out", 1, 7, 1, 12, 4, 0, 1, 0},
        {"bottom side down", 2, 0, -4, 10, 6, 0, 0, -1}, {"left side in", 3, -4, 0, 9, 4, 0, 0.5, 0},
        {"position", 4, 2, 3, 10, 4, 0, 2, 3},           {"rotation handle", 5, 0, 5, 10, 4, kPi / 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement e;
        Picture(e, 0, 0, 10, 4);
        e.BuildSecondaryGrips(nullptr);
        // Four side middles, the position and the rotation handle, which are the indices 0 to 5
        // used by the cases.
        ASSERT_EQ(e.GripCache().size(), 6u);
        // A grip in the cache is picked by the fourth argument, so the handles have to be built
        // before the drag.
        e.MoveGrip(c.x, c.y, -1, c.grip, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        const CImageData& data = *e.GetImageData();
        EXPECT_NEAR(data.width, c.width, kTol);
        EXPECT_NEAR(data.height, c.height, kTol);
        EXPECT_NEAR(data.angle, c.angle, kTol);
        EXPECT_NEAR(data.position.x, c.cx, kTol);
        EXPECT_NEAR(data.position.y, c.cy, kTol);
        ExpectCornersOnFrame(e);
    }
}

// Rich-text frames follow the same side, position and rotation rules as pictures, but a corner
// pulled past its opposite gives positive sizes. With the corner (-5, -2) fixed and the other
// dragged to (-7, -4), the frame is 2 x 2 around (-6, -3).
TEST(RichTextFramePayloadOps, GripsAndDragsKeepTheSizesPositive)
{
    struct Case {
        const char* name;
        int grip1, grip2;
        double x, y;
        double width, height, angle, cx, cy;
    };
    // The frame: 10 x 4 at the origin; corner 1 is the top right, side 0 the top.
    const Case cases[] = {
        {"corner out", 1, -1, 7, 4, 12, 6, 0, 1, 1},
        {"corner in", 3, -1, -7, -3, 12, 5, 0, -1, -0.5},
        {"corner across the opposite one", 1, -1, -7, -4, 2, 2, 0, -6, -3},
        {"top side up", -1, 0, 3, 3, 10, 5, 0, 0, 0.5},
        {"left side in", -1, 3, -4, 0, 9, 4, 0, 0.5, 0},
        {"position", -1, 4, 2, 3, 10, 4, 0, 2, 3},
        {"rotation handle", -1, 5, 0, 5, 10, 4, kPi / 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement e;
        e.MakeRichTextFrame("{\\rtf1 Hi}", {0, 0, 1}, 10, 4, 0, 1, 1, 1);
        CPointList grips;
        e.GetGrips(&grips, true);
        e.BuildSecondaryGrips(nullptr);
        using Grips = decltype(GripList(grips));
        // The corners run clockwise from the top left, which is the order the grip indices in the
        // cases refer to.
        EXPECT_EQ(GripList(grips), (Grips{{-5, 2, 1}, {5, 2, 1}, {5, -2, 1}, {-5, -2, 1}}));
        // Side middles, the position, the rotation handle a third of the width out.
        const double third = std::round(1e9 * 10.0 / 3) / 1e9;
        // The tuples are compared for equality, so the expected third is rounded to nine decimals:
        // 10 / 3 becomes 3.333333333.
        EXPECT_EQ(GripList(e.GripCache()),
                  (Grips{{0, 2, 1}, {5, 0, 1}, {0, -2, 1}, {-5, 0, 1}, {0, 0, 1}, {third, 0, 1}}));
        e.MoveGrip(c.x, c.y, c.grip1, c.grip2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        const CRichTextData& data = *e.GetRichTextData();
        EXPECT_NEAR(data.width, c.width, kTol);
        EXPECT_NEAR(data.height, c.height, kTol);
        EXPECT_NEAR(data.angle, c.angle, kTol);
        EXPECT_NEAR(data.position.x, c.cx, kTol);
        EXPECT_NEAR(data.position.y, c.cy, kTol);
        // The frame is built again around the new placement.
        e.GetGrips(&grips, true);
        // Still four after filling the same list a second time, so GetGrips replaces what the list
        // held.
        ASSERT_EQ(grips.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(grips[i]->x, data.Corner(i).x, 1e-9);
            EXPECT_NEAR(grips[i]->y, data.Corner(i).y, 1e-9);
        }
    }
}

TEST(RichTextFramePayloadOps, AFrameWithItsOwnTransformMovesWithItsGripsAndSnapsAtItsPosition)
{
    CElement e;
    e.MakeRichTextFrame("{\\rtf1 Hi}", {0, 0, 1}, 10, 4, 0, 1, 1, 1);
    CTransform2D shear;
    // The shear cannot be expressed as a size and an angle, so the frame has to keep it as a
    // transform of its own, which is checked below.
    shear.SetElement(0, 1, 0.5);
    e.Transform(shear, nullptr, nullptr, -1);
    CRichTextData& data = *e.GetRichTextData();
    ASSERT_FALSE(data.transform.IsIdentity());
    // Both points are taken before the first drag, as that drag moves them.
    const CPointListPoint corner = data.Corner(1), side = data.SideMidpoint(1);
    e.MoveGrip(corner.x + 3, corner.y + 1, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The side has already moved by (3, 1), so the target adds 2 in x to that. The two drags
    // together bring the position to (5, 1) and leave the size at 10 x 4.
    e.MoveGrip(side.x + 3 + 2, side.y + 1, -1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(data.position.x, 5, kTol);
    EXPECT_NEAR(data.position.y, 1, kTol);
    EXPECT_NEAR(data.width, 10, kTol);
    EXPECT_NEAR(data.height, 4, kTol);

    CSnapPointList snaps;
    ASSERT_TRUE(e.SnapCentres(5.5, 1, 2, snaps));
    EXPECT_NEAR(snaps[0]->x, 5, kTol);
    EXPECT_NEAR(snaps[0]->y, 1, kTol);
}

TEST(PicturePayloadOps, ACornerDraggedAcrossTheOppositeOneMirrorsThePicture)
{
    // Unlike a rich-text frame, the picture keeps the dragged corner's side.
    CElement e;
    Picture(e, 0, 0, 10, 4);
    // The sizes are signed distances from the fixed corner (-5, -2): -7 + 5 = -2 and -4 + 2 = -2.
    // The negative values keep corner 1 under the cursor at (-7, -4).
    e.MoveGrip(-7, -4, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const CImageData& data = *e.GetImageData();
    EXPECT_NEAR(data.width, -2, kTol);
    EXPECT_NEAR(data.height, -2, kTol);
    EXPECT_NEAR(data.Corner(1).x, -7, kTol);
    EXPECT_NEAR(data.Corner(1).y, -4, kTol);
    ExpectCornersOnFrame(e);
}

TEST(PrintLayoutPayloadOps, AFreeLayoutMovesAndOffersItsCorners)
{
    CDDKCurves list;
    CElement area;
    area.MakeDefaultPrintLayout(&list);
    CPrintLayoutData* layout = area.GetPrintLayout();
    ASSERT_NE(layout, nullptr);

    CPointList grips;
    area.GetGrips(&grips, true);
    ASSERT_EQ(grips.size(), 4u);
    EXPECT_EQ(grips[0]->flag, 0); // a frame built from the extents is not dragged

    // From here the layout has its own centre and size in place of the drawing's extents. The
    // frame must be rebuilt before it is moved, or the old one would still be in use.
    layout->printFullDrawing = 0;
    layout->areaWidth = 40;
    layout->areaHeight = 20;
    layout->centre = {0, 0, 1};
    area.BuildPrintLayoutFrame(nullptr, nullptr);
    area.Move(5, 7);
    EXPECT_NEAR(area.GetPrintLayout()->centre.x, 5, kTol);
    EXPECT_NEAR(area.GetPrintLayout()->centre.y, 7, kTol);
    CDoubleRect box;
    area.GetBoundingRect(box);
    EXPECT_NEAR(box.CenterPoint().x, 5, 1e-9);
    EXPECT_NEAR(box.CenterPoint().y, 7, 1e-9);
    CPointList moved;
    area.GetGrips(&moved, true);
    ASSERT_EQ(moved.size(), 4u);
    for (const auto& g : moved)
        EXPECT_EQ(g->flag, 1);

    // A named layout moves with its corner.
    area.MoveGrip(moved[1]->x + 1, moved[1]->y + 2, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
    // The corner was dragged by (1, 2), so the centre goes from (5, 7) to (6, 9).
    EXPECT_NEAR(area.GetPrintLayout()->centre.x, 6, 1e-9);
    EXPECT_NEAR(area.GetPrintLayout()->centre.y, 9, 1e-9);
    // An unnamed one keeps the opposite corner and takes the new size.
    CPrintLayoutData* unnamed = area.GetPrintLayout();
    unnamed->name.clear();
    // The area is stored in paper units, while corners and drags are in drawing units, so the
    // sizes are converted before they are compared.
    const double halfWidth = PrintLayoutPaperToDrawing(*unnamed, unnamed->areaWidth) / 2;
    const double halfHeight = PrintLayoutPaperToDrawing(*unnamed, unnamed->areaHeight) / 2;
    // The bottom left corner of the frame centred on (6, 9), which the next drag must leave in
    // place.
    const double left = 6 - halfWidth, bottom = 9 - halfHeight;
    // The top right corner goes out by (4, 2). With the opposite corner fixed the whole of that
    // goes into the size, not half.
    area.MoveGrip(6 + halfWidth + 4, 9 + halfHeight + 2, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
    const CPrintLayoutData& now = *area.GetPrintLayout();
    EXPECT_NEAR(PrintLayoutPaperToDrawing(now, now.areaWidth), 2 * halfWidth + 4, 1e-9);
    EXPECT_NEAR(PrintLayoutPaperToDrawing(now, now.areaHeight), 2 * halfHeight + 2, 1e-9);
    area.GetBoundingRect(box);
    EXPECT_NEAR(box.left, left, 1e-9);
    // Taking the smaller value finds the lower edge whichever of the two members holds it.
    EXPECT_NEAR(std::min(box.top, box.bottom), bottom, 1e-9);
}
