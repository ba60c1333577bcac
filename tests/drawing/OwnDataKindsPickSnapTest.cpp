// Picking, object snap and grips of the kinds drawn from their own data:
// rich-text frames, tolerance frames, leaders, external references and
// print areas.
#include "DimensionTestSupport.h"
#include "DrawingTestSupport.h"

#include "common/TempDir.h"
#include "core/PointList.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/element/ToleranceFrame.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/render/DrawCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {

CToleranceSpec OneTolerance()
{
    // One filled value is enough for a frame to be built.
    CToleranceSpec spec;
    spec.tolerance[0][0] = "0.05";
    return spec;
}

// (0, 0) -> (10, 10) -> (20, 10) with one text line right of the last point.
void MakeTextLeader(CElement& e, uint8_t frameText)
{
    CPointList points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 10.0}, {20.0, 10.0}})
        points.AddPoint(x, y, 1);
    CLeaderSettings settings;
    settings.frameText = frameText;
    e.MakeLeader(points, false, PlainDimStyle(), settings);
    // The text is set after MakeLeader, so the leader has to be rebuilt before its text box can be
    // read.
    e.GetLeaderData()->textLines = {"Note"};
    e.RebuildKind23();
}

// The box comes from the leader's frame curve, which is present even when frameText is 0 and the
// box is not drawn. A function that returns a value cannot use ASSERT, so a missing curve is
// reported and an empty box is returned instead of reading through null.
GkBox TextBoxOf(CElement& leader)
{
    const GkCurve* frame = leader.GetLeaderData()->frameCurve;
    EXPECT_NE(frame, nullptr);
    return frame ? frame->box : GkBox{};
}

// A drawing holding the line (0, 0)-(10, 5), referenced at its own place.
struct Reference {
    // Declared before the drawing, so the folder is destroyed after it.
    TempDir dir;
    CDDKCurves host;
    // Points at the element added to host and is valid as long as that list keeps it.
    CElement* element = nullptr;

    Reference()
    {
        {
            // The inner scope ends the source drawing's life before its file is loaded as a
            // reference.
            CCadDrawing part;
            part.Attach(std::string(), nullptr);
            AppendLine(*part.GetCurves(), 0, 0, 10, 5);
            EXPECT_TRUE(part.SaveFile(dir.file("a.mk1"), false));
        }
        element = host.AddNew();
        auto data = std::make_unique<CXrefData>();
        data->fileName = dir.file("a.mk1");
        element->SetCurve(nullptr, false, ELEM_XREF);
        element->SetPayload(std::move(data));
        // The argument is the path of the referencing drawing, a file this fixture does not write.
        element->LoadXref(dir.file("h.mk1"));
        EXPECT_EQ(element->GetXrefEntities()->GetCount(), 1);
    }
    CPointListPoint LineEnd() const
    {
        // Starting from NAN keeps a failed read from passing as a real coordinate.
        double x = NAN, y = NAN;
        element->GetXrefEntities()->GetAt(0)->GetEndPoint(1, &x, &y);
        return {x, y};
    }
};

} // namespace

// Each kind has its own rule for a hit: rich text and tolerance frames are touched anywhere
// inside, references and print areas on their lines, and leaders on the line or inside the text
// box. Offsets of 0.01 and 0.1 sit on either side of the tolerance of 0.02.
TEST(OwnDataKindsHitTest, EachKindIsTouchedWhereItsRuleSays)
{
    CElement richText;
    // The frame is 20 x 10 around the origin, turned by 0.5 radians. Its corner (10, 5) goes to
    // about (6.38, 9.18). The point (10, 8) is inside the upright box around the turned frame, but
    // in the frame's own axes it is at about (12.6, 2.2), beyond the half width of 10.
    richText.MakeRichTextFrame("{\\rtf1 Hi}", {0, 0, 1}, 20, 10, 0.5, 1, 1, 1);
    const double c = std::cos(0.5), s = std::sin(0.5);

    const CDimStyle style = PlainDimStyle();
    const CToleranceSpec spec = OneTolerance();
    CElement frame;
    frame.MakeKind22({10, 0}, 0.0, &spec, &style);
    CDoubleRect frameBox;
    frame.GetBoundingRect(frameBox);

    CElement leader, framedLeader;
    // The two leaders differ in frameText alone, so the same point 0.01 beside the text shows
    // whether a drawn box can be touched from outside.
    MakeTextLeader(leader, 0);
    MakeTextLeader(framedLeader, 1);
    const GkBox text = TextBoxOf(leader);
    const double textY = (text.min.y + text.max.y) / 2;

    Reference reference;

    CDDKCurves drawing;
    // The line's extents give the print area its frame, so x = 400 is the right side and (200,
    // 150) the middle.
    AppendLine(drawing, 0, 0, 400, 300);
    drawing.RecalcExtents(false);
    CElement area;
    area.MakeDefaultPrintLayout(&drawing);

    struct Case {
        const char* name;
        CElement* element;
        double x, y, tolerance;
        bool hit;
    };
    // The referenced line is y = x / 2: (5, 2.5) lies on it, while (8, 1) is inside its bounding
    // box but well below it.
    const Case cases[] = {
        {"frame inside", &richText, 1, 1, 0.02, true},
        {"frame on its turned corner", &richText, 10 * c - 5 * s, 10 * s + 5 * c, 0.02, true},
        {"frame's box outside the turned frame", &richText, 10, 8, 0.02, false},
        {"tolerance frame inside", &frame, (frameBox.left + frameBox.right) / 2, 0.5, 0.02, true},
        {"tolerance frame on its right side", &frame, frameBox.right + 0.01, 0, 0.02, true},
        {"tolerance frame beside its right side", &frame, frameBox.right + 0.1, 0, 0.02, false},
        {"leader on its line", &leader, 5, 5, 0.02, true},
        {"leader inside its text box", &leader, (text.min.x + text.max.x) / 2, textY, 0.02, true},
        {"leader beside its undrawn text box", &leader, text.max.x + 0.01, textY, 0.02, false},
        {"leader beside its drawn text box", &framedLeader, text.max.x + 0.01, textY, 0.02, true},
        {"leader away from its drawn text box", &framedLeader, text.max.x + 1, textY, 0.02, false},
        {"reference on its line", reference.element, 5, 2.5, 0.02, true},
        {"reference inside its frame off the line", reference.element, 8, 1, 0.02, false},
        {"print area inside", &area, 200, 150, 0.02, false},
        {"print area on its frame", &area, 400.01, 150, 0.02, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.element->HitTest(k.x, k.y, k.tolerance, false), k.hit) << k.name;
}

TEST(OwnDataKindsHitTest, ALeaderIsTouchedOnItsToleranceFrameOnlyWhereItWasLastBuilt)
{
    CPointList points;
    points.AddPoint(0, 0, 1);
    points.AddPoint(10, 0, 1);
    CElement leader;
    leader.MakeLeader(points, false, PlainDimStyle(), CLeaderSettings());
    leader.GetLeaderData()->tolerance = std::make_unique<CToleranceSpec>(OneTolerance());
    // The tolerance was attached after MakeLeader, so the leader is rebuilt before its pieces are
    // generated.
    leader.RebuildKind23();
    CDrawCanvas canvas;
    ASSERT_TRUE(leader.BuildKind23Generated(canvas));
    const CDoubleRect box = leader.GetLeaderData()->generated->GetExtents(false);
    // An empty box would make the test point below meaningless, so the test stops here in that
    // case.
    ASSERT_GT(box.Width(), 1.0);
    // Beyond the line's end, inside the generated frame.
    const double x = (box.left + box.right) / 2, y = box.top - 0.5;
    EXPECT_TRUE(leader.HitTest(x, y, 0.02, false));

    // Moved and not built again: the old place is empty, the new one follows
    // once the pieces are built there.
    leader.Move(0, 50);
    EXPECT_FALSE(leader.HitTest(x, y, 0.02, false));
    ASSERT_TRUE(leader.BuildKind23Generated(canvas));
    EXPECT_TRUE(leader.HitTest(x, y + 50, 0.02, false));

    // A copy keeps the box around its text.
    CElement textLeader, copy;
    MakeTextLeader(textLeader, 0);
    // The copy is not rebuilt before it is tested, so its text box has to come across with Copy
    // itself.
    copy.Copy(textLeader);
    const GkBox text = TextBoxOf(textLeader);
    EXPECT_TRUE(copy.HitTest((text.min.x + text.max.x) / 2, (text.min.y + text.max.y) / 2, 0.02, false));
}

namespace {

using SnapMap = std::map<uint32_t, CPointListPoint>;

// Gathers the snap points by type at one cursor position. The map keeps one point per type, the
// last one listed if a type occurs twice.
SnapMap Snaps(CElement& e, double x, double y, double t)
{
    constexpr uint32_t mask = SNAP_END | SNAP_MID | SNAP_CENTER | SNAP_QUADRANT | SNAP_TANGENT |
                              SNAP_NEAREST | SNAP_NODE | SNAP_INSERTION | SNAP_VERTEX;
    CSnapPointList list;
    e.SetVisibleFlag(true);
    e.FindSnapPoints(x, y, t, mask, 0, 0, 0, 0, list, 0);
    SnapMap out;
    for (const auto& p : list)
        out[uint32_t(p->type)] = CPointListPoint(p->x, p->y);
    return out;
}

void ExpectSnaps(const SnapMap& found, const SnapMap& expected)
{
    // Comparing the sizes first makes an unexpected type fail as well as a missing one. A failed
    // ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& [type, p] : expected) {
        ASSERT_EQ(found.count(type), 1u) << std::hex << type;
        EXPECT_NEAR(found.at(type).x, p.x, 1e-9) << std::hex << type;
        EXPECT_NEAR(found.at(type).y, p.y, 1e-9) << std::hex << type;
    }
}

} // namespace

TEST(OwnDataKindsSnaps, LeadersAndToleranceFramesSnapOnTheirOutlines)
{
    const CDimStyle style = PlainDimStyle();
    const CToleranceSpec spec = OneTolerance();
    CElement frame;
    frame.MakeKind22({10, 0}, 0.0, &spec, &style);
    CPointList v;
    ASSERT_TRUE(frame.GetVertices(v));
    ASSERT_EQ(v.size(), 6u); // base point, up, across, down, back, base point
    // The third vertex is the top right corner, reached from the base point by going up and then
    // across.
    const double right = v[2]->x, top = v[2]->y;

    CElement leader;
    MakeTextLeader(leader, 0);
    const GkBox text = TextBoxOf(leader);

    struct Case {
        const char* name;
        CElement* element;
        double x, y;
        SnapMap expected;
    };
    // Near the frame's corner the top side is 0.05 away and the right side 0.1, so the nearest
    // point is on the top. From (9.8, 10.1) the leader's diagonal is nearest, at (9.95, 9.95).
    // Ends, middles and vertices are not held to the tolerance of 0.5: (20, 10) is offered from
    // ten units away once the leader is touched. At (5, 8) the line is about 2.1 away and nothing
    // is offered.
    const Case cases[] = {
        // Ends of a closed outline at its base point; no centre, quadrant or
        // tangent point.
        {"tolerance frame near its top right corner",
         &frame,
         right - 0.1,
         top - 0.05,
         {{SNAP_END, {10, 0}},
          {SNAP_MID, {right, 0}},
          {SNAP_NEAREST, {right - 0.1, top}},
          {SNAP_VERTEX, {right, top}}}},
        {"leader near its middle point",
         &leader,
         9.8,
         10.1,
         {{SNAP_END, {20, 10}}, {SNAP_MID, {15, 10}}, {SNAP_NEAREST, {9.95, 9.95}}, {SNAP_VERTEX, {10, 10}}}},
        // Over the text the leader is touched: its line's points, none near enough.
        {"leader over its text",
         &leader,
         (text.min.x + text.max.x) / 2,
         (text.min.y + text.max.y) / 2,
         {{SNAP_END, {20, 10}}, {SNAP_MID, {15, 10}}, {SNAP_VERTEX, {20, 10}}}},
        {"leader away", &leader, 5, 8, {}},
    };
    for (const Case& c : cases) {
        // The checks fail inside a shared helper, so the trace is what names the case.
        SCOPED_TRACE(c.name);
        ExpectSnaps(Snaps(*c.element, c.x, c.y, 0.5), c.expected);
    }
}

TEST(OwnDataKindsGrips, AReferenceIsCarriedByItsInsertionPointAndTurnedByItsHandle)
{
    Reference reference;
    CElement& e = *reference.element;
    CPointList grips;
    // The one main grip is the insertion point, and the rotation handle is kept apart in the grip
    // cache.
    ASSERT_TRUE(e.GetGrips(&grips, true));
    ASSERT_EQ(grips.size(), 1u);
    EXPECT_POINT(*grips[0], 0, 0);
    // Half the frame's right side along the reference's angle.
    e.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(e.GripCache().size(), 1u);
    EXPECT_POINT(*e.GripCache()[0], 2.5, 0);

    // The third argument picks a main grip and the fourth a cached one, with -1 for none. The
    // reference moves by (3, 4), so its line's end goes from (10, 5) to (13, 9) and its middle to
    // (8, 6.5).
    e.MoveGrip(3, 4, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_POINT(e.GetXrefInsertionPoint(), 3, 4);
    EXPECT_POINT(reference.LineEnd(), 13, 9);
    EXPECT_TRUE(e.HitTest(8, 6.5, 0.02, false));

    double anchor[2] = {0, 0};
    CPointListPoint second;
    // The handle is dragged straight above the insertion point (3, 4), which makes the angle a
    // quarter turn. The line's end offset (10, 5) becomes (-5, 10), which puts the end at (-2,
    // 14). The insertion point stays put and is reported through both output arguments.
    e.MoveGrip(3, 10, -1, 0, nullptr, nullptr, nullptr, anchor, &second, nullptr);
    EXPECT_NEAR(e.GetXrefRotation(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(anchor[0], 3);
    EXPECT_EQ(anchor[1], 4);
    EXPECT_POINT(second, 3, 4);
    EXPECT_POINT(e.GetXrefInsertionPoint(), 3, 4);
    EXPECT_POINT(reference.LineEnd(), -2, 14);

    CSnapPointList snaps;
    ASSERT_TRUE(e.SnapInsertion(3.2, 4.1, 1, snaps));
    EXPECT_POINT(*snaps[0], 3, 4);
    // The reference offers no end point snap at the same cursor where its insertion point is
    // found.
    EXPECT_FALSE(e.SnapEndPoints(3.2, 4.1, 1, snaps));
}
