/*
 * Checks how machining data attached to a drawing element behaves when the element is copied,
 * stored as a record, transformed, simulated, cut into a height grid or read back damaged. Each
 * test builds its own elements and lists, gives some of them attachment data, runs an operation
 * and then reads the results through the element, its attachment or the grid. Two conventions link
 * the tests: an item in a stage list belongs to a toolpath through its layer, which holds minus
 * the toolpath id, and an element's line weight decides whether its move yields a path or removes
 * stock.
 */
#include "CamTestSupport.h"
#include "DrawingTestSupport.h"
#include "GeometryOpsSupport.h"
#include "RegionTestSupport.h"
#include "common/MessageRecorder.h"

#include "common/HeightGrid.h"
#include "core/Point3DList.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/RegionPayload.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// An element with every part of an attachment filled: saved attributes,
// bridges, Z data and items in the three stage lists of toolpath 3.
void FillAttachment(CElement& element)
{
    // Preparing stores the element's current look, so a test that expects a certain saved colour
    // has to set it before calling this helper.
    element.PrepareForMachining();
    CElementAttachment* a = element.GetAttachment(true);
    a->bridges.AddNew(CPointListPoint(1, 2, 1), 4, 1.5, -1);
    element.SetAttachmentTolerance(0.05);
    element.SetAttachmentZ(2.5, 1.0, 0, 1);
    a->SetUnits("inch", "in", 25.4, 2.0);
    for (int stage = 1; stage <= 3; ++stage) {
        CDDKCurves* items = a->GetItems(stage, true);
        // Each stage list gets one item for toolpath 3 and one for toolpath 4, so a test can
        // remove the items of one toolpath and see that the other's stay.
        AppendLine(*items, 0, 0, stage, 1)->SetLayer(-3);
        AppendLine(*items, 0, 0, 1, stage)->SetLayer(-4);
    }
}

// The x values are enough for comparing sampled paths here because the lines checked with it run
// along the x axis.
std::vector<double> Coordinates(const CPoint3DList& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        out.push_back(p->x);
    return out;
}

} // namespace

TEST(CamAttachment, CopiesLeaveStageItemsBehindRecordsKeepThem)
{
    CDDKCurves list;
    CElement* element = AppendLine(list, 0, 0, 10, 0);
    element->SetColor(4);
    FillAttachment(*element);

    CElement copy;
    copy.Copy(*element);
    const CElementAttachment* c = copy.GetAttachment();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->savedColorIndex, 4);
    EXPECT_EQ(c->bridges.size(), 1u);
    EXPECT_EQ(c->toleranceSet, 1);
    double z0, z1;
    uint8_t rapid, flag2;
    ASSERT_TRUE(copy.GetAttachmentZ(&z0, &z1, &rapid, &flag2));
    EXPECT_EQ(z0, 2.5);
    EXPECT_EQ(flag2, 1);
    for (int stage = 1; stage <= 3; ++stage) {
        // This has to be asked before GetItems is called with true below, which may create the
        // list. A copy thus starts without toolpath items although its bridges, tolerance and Z
        // data came along.
        EXPECT_FALSE(c->HasItems(stage, 3));
        // The empty lists still carry the source lists' units.
        CDDKCurves* items = copy.GetAttachment()->GetItems(stage, true);
        EXPECT_EQ(items->unitAbbreviation, "in");
        EXPECT_EQ(items->scale, 2.0);
    }

    // A record keeps the stage items, on disk and in memory; a second write
    // gives the same bytes.
    for (int32_t diskImage : {1, 0}) {
        SCOPED_TRACE(diskImage);
        const std::string bytes = RecordBytes(*element, diskImage);
        CMioMemFile in{std::string_view(bytes)};
        // The reader must use the same image mode as the writer, since the mode is set on the file
        // object and not taken from the bytes.
        in.m_bDiskImage = diskImage;
        CElement back;
        ASSERT_EQ(back.ReadRecord(&in, "V0.03", 0), CElement::RecordStatus::Ok);
        // Nothing may be left over: the reader has to consume exactly what the writer produced, or
        // whatever followed this record would be read from the wrong position.
        EXPECT_EQ(in.GetRemaining(), 0u);
        ASSERT_NE(back.GetAttachment(), nullptr);
        for (int stage = 1; stage <= 3; ++stage)
            EXPECT_TRUE(back.HasAttachmentItems1(3) && back.GetAttachment()->HasItems(stage, 4));
        EXPECT_EQ(back.GetAttachment()->bridges[0]->m_dLength, 4);
        EXPECT_EQ(RecordBytes(back, diskImage), bytes);
    }
    // Without an attachment the record holds a zero byte after the header.
    CElement plain;
    plain.SetLine(0, 0, 1, 1);
    // The header takes bytes 0 to 19, so index 20 is the marker that tells whether an attachment
    // follows.
    EXPECT_EQ(RecordBytes(plain, 1)[20], 0);
    EXPECT_EQ(RecordBytes(*element, 1)[20], 1);
}

TEST(CamAttachment, RemovingItemsByToolpath)
{
    CDDKCurves list;
    CElement* element = AppendLine(list, 0, 0, 10, 0);
    FillAttachment(*element);
    // The digit in the method name is the stage, so this empties toolpath 3 in stage 2 and leaves
    // toolpath 4 there alone. An id of -1 stands for all toolpaths, still within that stage.
    element->RemoveAttachmentItems2(3);
    EXPECT_FALSE(element->HasAttachmentItems2(3));
    EXPECT_TRUE(element->HasAttachmentItems2(4));
    element->RemoveAttachmentItems2(-1);
    EXPECT_FALSE(element->HasAttachmentItems2(4));
    EXPECT_TRUE(element->HasAttachmentItems1(4));
    // Called on the list, the removal covers all stages of its elements. Four items were left in
    // stages 1 and 3, yet the result is 1, so it is not a count of removed items.
    EXPECT_EQ(list.RemoveAttachmentItems(-1), 1);
    EXPECT_FALSE(element->HasAttachmentItems1(4));
    EXPECT_FALSE(element->HasAttachmentItems3(3));
    CElement bare;
    EXPECT_FALSE(bare.HasAttachmentItems1(3));
    EXPECT_FALSE(bare.GetAttachmentItemEnd(true, 3, nullptr));
}

// The items of a toolpath come from an index of the list by tag, which
// follows items appended after it was made and is made again after a
// removal. The tag is minus the id in 16 bits, as files hold it.
TEST(CamAttachment, ItemsOfAToolpathFollowTheList)
{
    CDDKCurves list;
    CElement* element = AppendLine(list, 0, 0, 10, 0);
    CElementAttachment* a = element->GetAttachment(true);
    CDDKCurves* items = a->GetItems(1, true);
    CElement* first = AppendLine(*items, 0, 0, 1, 0);
    first->SetLayer(-3);
    AppendLine(*items, 0, 0, 2, 0)->SetLayer(-4);
    // This first lookup comes before the next append on purpose: the later item must then turn up
    // in an index that already exists, in list order.
    EXPECT_EQ(a->ItemsOf(1, 3), (std::vector<CElement*>{first}));
    CElement* later = AppendLine(*items, 0, 0, 3, 0);
    later->SetLayer(-3);
    EXPECT_EQ(a->ItemsOf(1, 3), (std::vector<CElement*>{first, later}));
    EXPECT_TRUE(a->ItemsOf(2, 3).empty());
    // Ids outside the 16-bit range must neither overflow nor hit a wrong item. Cut to 16 bits,
    // 40000 gives tag 25536 and INT_MAX gives 1, and neither matches the -3 and -4 in the list.
    for (int code : {40000, -40000, INT_MAX, INT_MIN})
        EXPECT_TRUE(a->ItemsOf(1, code).empty()) << code;
    a->RemoveItems(1, 3);
    EXPECT_TRUE(a->ItemsOf(1, 3).empty());
    ASSERT_EQ(a->ItemsOf(1, 4).size(), 1u);
    EXPECT_EQ(a->ItemsOf(1, 4)[0]->GetLayer(), -4);

    // Ids that differ by 65536 share a tag: 65537 negated is -65537, whose low 16 bits are -1, the
    // same as for id 1. INT_MIN has no positive counterpart in 32 bits, so its case guards the
    // negation itself.
    const struct {
        int32_t id;
        int16_t tag;
    } tags[] = {{1, -1},      {32767, -32767}, {32768, -32768}, {65537, -1},
                {INT_MAX, 1}, {INT_MIN, 0},    {-1, 1},         {0, 0}};
    for (const auto& t : tags)
        EXPECT_EQ(CElementAttachment::TagOf(t.id), t.tag) << t.id;
}

TEST(CamAttachment, PreparedRegionsRestoreTheirLook)
{
    ProgramTolerances tolerances;
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 10));
    region.SetLineType(2);
    region.SetLineWeight(35);
    region.SetColor(5);
    region.SetRegionFillColor(3);
    region.SetRegionTransparency(20);
    region.SetRegionHatch(4);
    region.SetRegionHatchScale(2.5);
    region.SetRegionHatchAngle(0.7);
    region.PrepareForMachining();
    // Preparing overwrites these attributes with a fixed machining look, so the originals survive
    // only in the attachment until it is deleted.
    EXPECT_EQ(region.GetLineType(), -3);
    EXPECT_EQ(region.GetLineWeight(), 0);
    EXPECT_EQ(region.GetRegionFillColor(), 0xFFFF);
    EXPECT_EQ(region.GetRegionTransparency(), 75);
    EXPECT_EQ(region.GetRegionHatch(), -1);
    EXPECT_EQ(region.GetAttachment()->toleranceSet, 1);
    double z0, z1;
    uint8_t rapid, flag2;
    // Preparing creates an attachment without Z data, and the getter reports that by returning
    // false, so the output variables must not be used here.
    EXPECT_FALSE(region.GetAttachmentZ(&z0, &z1, &rapid, &flag2));

    // Passing true puts the saved look back while the attachment is removed. Hatch scale and angle
    // are compared exactly, so they must come back without rounding.
    region.DeleteAttachment(true);
    EXPECT_EQ(region.GetAttachment(), nullptr);
    EXPECT_EQ(region.GetLineType(), 2);
    EXPECT_EQ(region.GetLineWeight(), 35);
    EXPECT_EQ(region.GetColor(), 5);
    EXPECT_EQ(region.GetRegionFillColor(), 3);
    EXPECT_EQ(region.GetRegionTransparency(), 20);
    EXPECT_EQ(region.GetRegionHatch(), 4);
    EXPECT_EQ(region.GetRegionHatchScale(), 2.5);
    EXPECT_EQ(region.GetRegionHatchAngle(), 0.7);
}

TEST(CamAttachment, TransformsCarryBridgesAndItems)
{
    struct Case {
        const char* name;
        void (*apply)(CElement&);
        double x, y; // where the bridge at (1, 2) goes
        bool itemsKept;
    };
    // Scaling is the one case that drops the stage items, while the bridge still follows: (1, 2)
    // doubled about the origin is (2, 4). The mirror axis runs through (0, 0) and (0, 1), so it
    // flips the sign of x.
    const Case cases[] = {
        {"move", [](CElement& e) { e.Move(5, 1); }, 6, 3, true},
        {"rotate", [](CElement& e) { e.Rotate(CPointListPoint(0, 0, 1), M_PI); }, -1, -2, true},
        {"mirror", [](CElement& e) { e.Mirror(CPointListPoint(0, 0, 1), CPointListPoint(0, 1, 1)); }, -1, 2,
         true},
        {"scale", [](CElement& e) { e.Scale(CPointListPoint(0, 0, 1), 2); }, 2, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDDKCurves list;
        CElement* element = AppendLine(list, 0, 0, 10, 0);
        FillAttachment(*element);
        c.apply(*element);
        const CBridge& bridge = *element->GetAttachment()->bridges[0];
        EXPECT_NEAR(bridge.m_pos.x, c.x, 1e-9);
        EXPECT_NEAR(bridge.m_pos.y, c.y, 1e-9);
        EXPECT_EQ(element->HasAttachmentItems1(3), c.itemsKept);
        if (c.itemsKept) {
            // The items went with the element: the first item's start follows (0, 0).
            CPointListPoint start, origin;
            // Both points start at (0, 0). The move takes them to (5, 1), while rotation and
            // mirroring leave them in place because the origin lies on the centre and on the axis.
            element->GetAttachment()->GetItems(1)->GetAt(0)->GetEndPointXY(0, &start);
            element->GetEndPointXY(0, &origin);
            EXPECT_NEAR(start.x, origin.x, 1e-9);
            EXPECT_NEAR(start.y, origin.y, 1e-9);
        }
    }
}

TEST(CamAttachment, SimulationPathsSampleMovesAlongTheirLength)
{
    CDDKCurves list;
    CElement* line = AppendLine(list, 0, 0, 10, 0);
    line->SetAttachmentZ(4, 4, 0, 0);
    line->SetLineWeight(1);
    struct Case {
        double step;
        int16_t weight;
        std::vector<double> xs;
    };
    // A step of 3 on the line of length 10 gives 0, 3, 6, 9 and then the end, which is added
    // although the last stretch is shorter. A step of 12, longer than the line, gives the end
    // alone. Weights 0 and 2 give an empty path, but the call still succeeds.
    const Case cases[] = {
        {3, 1, {0, 3, 6, 9, 10}}, {12, 1, {10}}, {10, 1, {0, 10}},
        {0, 1, {0, 10}}, // a null step takes the end points only
        {-1, 1, {0, 10}},         {3, 0, {}},    {3, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step << " " << c.weight);
        line->SetLineWeight(c.weight);
        CPoint3DList points;
        ASSERT_TRUE(line->BuildPathForSimulation(&points, c.step));
        EXPECT_EQ(Coordinates(points), c.xs);
    }
    CElement bare;
    bare.SetLine(0, 0, 1, 0);
    CPoint3DList none;
    // False means the element has no attachment data to build from, which differs from a
    // successful call with an empty path.
    EXPECT_FALSE(bare.BuildPathForSimulation(&none, 1));

    // A rapid move: nothing to cut, but the simulation path samples it at
    // the rapid step; arcs of a cutting polyline within the chord tolerance.
    line->SetAttachmentZ(4, 4, 1, 0);
    CPoint3DList rapid;
    // The loop above left the line at weight 2, for which BuildPathForSimulation gave no points,
    // yet this call samples it. The spacing of 5 comes from the third argument; the 1 before it
    // would have given eleven points.
    ASSERT_TRUE(line->AddPathForSimulation(&rapid, 1, 5, 0.01));
    EXPECT_EQ(Coordinates(rapid), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(rapid[1]->z, 4);
    EXPECT_EQ(rapid[1]->flag, 1);
    CElement* arc = list.AddNew();
    arc->MakePolyline(10, 0);
    arc->AppendArcCenter(0, 0, 10, 0, M_PI / 2, 1, false);
    arc->SetAttachmentZ(2, 2, 0, 0);
    CPoint3DList flat;
    // Both steps of 100 exceed the arc's length of about 15.7, so the points must come from the
    // chord tolerance. With radius 10 and tolerance 0.01 a chord may span about 0.089 radians,
    // which takes some 18 chords for the quarter circle.
    ASSERT_TRUE(arc->AddPathForSimulation(&flat, 100, 100, 0.01));
    ASSERT_GT(flat.size(), 10u);
    for (const auto& p : flat) {
        EXPECT_NEAR(std::hypot(p->x, p->y), 10, 1e-9);
        EXPECT_EQ(p->z, 2);
    }
    CPoint3DList stepped;
    arc->SetLineWeight(1);
    // The arc is 10 * pi / 2 = 5 * pi long, so this step is exactly a quarter of it.
    ASSERT_TRUE(arc->BuildPathForSimulation(&stepped, 5 * M_PI / 4));
    EXPECT_EQ(stepped.size(), 5u); // start, four quarters of the arc (the last its end)
}

TEST(CamAttachment, StockCutsOnlyFinalSurfaces)
{
    CHeightGrid grid;
    // The stock is 40 by 20, 10 high, with 4 cells per unit, so a position times 4 gives its cell:
    // the plunge at (20, 15) is cell (80, 60).
    ASSERT_TRUE(grid.Setup(CDoubleRect(0, 20, 40, 0), 10.0, 4.0));
    CTool tool;
    tool.m_nType = TOOL_SLOT_DRILL;
    tool.m_dDiameter = 2;
    CDDKCurves profile;
    tool.BuildProfile(profile);
    grid.SetTool(profile.GetAt(0)->GetCurve(1), 2, true);

    CDDKCurves moves;
    CElement* prepared = AppendLine(moves, 5, 5, 30, 5);
    prepared->SetAttachmentZ(6, 6, 0, 0);
    prepared->SetLineWeight(0); // not a final surface
    CElement* plunge = moves.AddNew();
    plunge->SetPoint(20, 15, 0, 0, 5.0, std::string(), 0.0);
    plunge->SetAttachmentZ(9, 7, 0, 0);
    plunge->SetLineWeight(2);
    CElement bare;
    bare.SetLine(0, 0, 1, 0);
    EXPECT_FALSE(bare.CutIntoStock(grid, tool, nullptr));
    // Success does not mean that material was removed: with weight 0 the call returns true and
    // leaves the stock as it was.
    EXPECT_TRUE(prepared->CutIntoStock(grid, tool, nullptr));
    EXPECT_TRUE(plunge->CutIntoStock(grid, tool, nullptr));
    float h;
    ASSERT_TRUE(grid.GetCell(80, 60, &h));
    EXPECT_EQ(h, 7.0f);
    // Cell (40, 20) is the point (10, 5) on the weight 0 line, so it must still have the full
    // stock height.
    ASSERT_TRUE(grid.GetCell(40, 20, &h));
    EXPECT_EQ(h, 10.0f);
    // A final-surface line cuts a groove along its length.
    prepared->SetLineWeight(1);
    EXPECT_TRUE(prepared->CutIntoStock(grid, tool, nullptr));
    // Cells 20 to 120 are x from 5 to 30, the whole line including both ends, in the row for y =
    // 5.
    for (int c = 20; c <= 120; ++c) {
        ASSERT_TRUE(grid.GetCell(c, 20, &h));
        EXPECT_EQ(h, 6.0f) << c;
    }
}

TEST(CamAttachment, DamagedAttachmentRecordsFailTheirElement)
{
    MessageRecorder messages;
    CDDKCurves list;
    CElement* element = AppendLine(list, 0, 0, 10, 0);
    FillAttachment(*element);
    const std::string good = RecordBytes(*element, 1);
    auto read = [](const std::string& bytes) {
        CMioMemFile in{std::string_view(bytes)};
        in.m_bDiskImage = 1;
        CElement e;
        return e.ReadRecord(&in, "V0.03", 0);
    };
    // The attachment's version string follows the byte after the 20-byte header.
    std::string newer = good;
    newer[21 + 4 + 4] = '5';
    // A changed version digit must fail the whole element rather than just drop the attachment.
    // The message count is taken before the next damaged read, so it belongs to this one alone.
    EXPECT_EQ(read(newer), CElement::RecordStatus::Damaged);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(read(good.substr(0, good.size() - 30)), CElement::RecordStatus::Damaged);

    // Stage items carrying attachments of their own nest only so deep.
    auto nested = [](int depth) {
        auto outer = std::make_unique<CDDKCurves>();
        CElement* e = AppendLine(*outer, 0, 0, 1, 0);
        CElement* inner = e;
        for (int i = 0; i < depth; ++i) {
            CDDKCurves* items = inner->GetAttachment(true)->GetItems(1, true);
            inner = AppendLine(*items, 0, 0, 1, 0);
        }
        return RecordBytes(*e, 1);
    };
    EXPECT_EQ(read(nested(CElementAttachment::kMaxNesting - 1)), CElement::RecordStatus::Ok);
    // Writing the deeper chain works, so the nesting limit takes effect on reading, where it keeps
    // the recursion bounded.
    EXPECT_EQ(read(nested(CElementAttachment::kMaxNesting + 3)), CElement::RecordStatus::Damaged);
}
