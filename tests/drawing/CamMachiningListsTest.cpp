/*
 * Tests what a CDDKCurves list does for machining: it converts its elements, manages their
 * attachments, turns moves into simulation points and cuts them into a height grid. In the last
 * test a ProgressRecorder takes the place of the program's progress service, so captions can be
 * read and a run cancelled. That test uses one set of moves for all its runs, and the list
 * switches to inches last because the switch changes how a tool is scaled.
 */
#include "CamTestSupport.h"
#include "DrawingTestSupport.h"
#include "GeometryOpsSupport.h"
#include "RegionTestSupport.h"
#include "common/MessageRecorder.h"

#include "common/HeightGrid.h"
#include "core/Point3DList.h"
#include "core/ProgressService.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/TextPayload.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts the progress windows and cancels after a number of steps.
class ProgressRecorder : public IProgressService
{
public:
    // The call registers this recorder and yields the service it replaces. m_previous is declared
    // last, so the vectors and counters are already initialised when the recorder becomes
    // reachable.
    ProgressRecorder() : m_previous(SetProgressService(this)) {}
    ~ProgressRecorder() override { SetProgressService(m_previous); }
    void Begin(int textId, int64_t total, bool canCancel) override
    {
        captions.push_back(textId);
        totals.push_back(total);
        cancellable = canCancel;
    }
    void Step(int64_t, int64_t) override { ++steps; }
    void End() override {}
    // A negative cancelAfter never cancels. Begin does not reset steps, so the limit counts the
    // steps of all runs together.
    bool IsCancelled() override { return cancelAfter >= 0 && steps >= cancelAfter; }

    std::vector<int> captions;
    std::vector<int64_t> totals;
    bool cancellable = false;
    int steps = 0;
    int cancelAfter = -1;

private:
    IProgressService* m_previous;
};

} // namespace

TEST(CamMachiningLists, ConversionKeepsCurvesTurnsShapesIntoPolylinesAndExplodesTexts)
{
    ProgramTolerances tolerances;
    CDDKCurves list;
    CElement* line = AppendLine(list, 0, 0, 10, 0);
    line->SetLineType(2);
    line->SetLineWeight(50);
    CElement* circle = list.AddNew();
    circle->SetCircle(5, 5, 3);
    CElement* spline = list.AddNew();
    CPointList through;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 4.0}, {10.0, 0.0}})
        through.AddPoint(x, y, 1);
    spline->SetSplineThroughPoints(&through);
    const int32_t splineId = spline->GetId();
    CElement* region = list.AddNew();
    ASSERT_TRUE(MakeSquareRegion(*region, 20));
    CTextStyle style;
    style.face = "Arial";
    CElement* text = list.AddNew();
    CTextDescriptor d;
    d.text = "Ho";
    d.insertion = {0.0, 30.0};
    d.height = 10.0;
    d.alignment = 2;
    d.style = &style;
    text->MakeText(d);
    CElement* point = list.AddNew();
    point->SetPoint(1, 1, 0, 0, 5.0, std::string(), 0.0);

    // Six elements go in and six come out, but not the same six: the circle and the point are
    // expected to go, and the text counts for three outlines.
    list.ConvertForCam();
    // The line, the spline (now a polyline), the region, then the text's
    // outlines: "H" one, "o" two.
    ASSERT_EQ(list.GetCount(), 3 + 3);
    EXPECT_EQ(list.GetAt(0)->GetId(), line->GetId());
    EXPECT_EQ(list.GetAt(1)->GetId(), splineId);
    EXPECT_EQ(list.GetAt(1)->GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(list.GetAt(2)->GetKind(), ELEM_REGION);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(list.GetAt(i)->GetKind(), ELEM_POLYLINE);
        EXPECT_TRUE(list.GetAt(i)->IsClosed());
    }
    // Every element shows as machining: continuous, line weight 0, with its
    // look kept in its attachment.
    for (CElement* e : list) {
        ASSERT_NE(e->GetAttachment(), nullptr);
        EXPECT_EQ(e->GetLineType(), -3);
        EXPECT_EQ(e->GetLineWeight(), 0);
    }
    EXPECT_EQ(line->GetAttachment()->savedLineType, 2);
    EXPECT_EQ(line->GetAttachment()->savedLineWeight, 50);
    // Removing the attachments this way brings the saved look back: the line weight returns from 0
    // to 50.
    list.DeleteAttachments(true);
    EXPECT_EQ(line->GetLineWeight(), 50);
    EXPECT_EQ(line->GetAttachment(), nullptr);
}

TEST(CamMachiningLists, AttachmentUnitsAndItems)
{
    CDDKCurves list;
    CElement* a = AppendLine(list, 0, 0, 10, 0);
    CElement* b = AppendLine(list, 0, 5, 10, 5);
    AppendLine(list, 0, 9, 10, 9); // without attachment
    for (CElement* e : {a, b}) {
        e->GetAttachment(true);
        AppendLine(*e->GetAttachment()->GetItems(1, true), 0, 0, 1, 1)->SetLayer(-3);
        AppendLine(*e->GetAttachment()->GetItems(3, true), 0, 0, 1, 1)->SetLayer(-5);
    }
    list.SetAttachmentUnits("inch", "in", 25.4, 1.0);
    // Nothing was put into list 2 before, yet it must report the new factor.
    EXPECT_EQ(a->GetAttachment()->GetItems(2, true)->unitFactor, 25.4);
    EXPECT_EQ(b->GetAttachment()->GetItems(1)->unitName, "inch");
    // The number is matched with the negated layer, so 3 takes the lines on layer -3 and leaves
    // those on -5. Two lines have that layer, so the returned 3 is not a count of removed lines.
    EXPECT_EQ(list.RemoveAttachmentItems(3), 3);
    EXPECT_FALSE(a->HasAttachmentItems1(3));
    EXPECT_TRUE(a->HasAttachmentItems3(5));
    list.RemoveAttachmentItems(-1);
    EXPECT_FALSE(b->HasAttachmentItems3(5));
}

TEST(CamMachiningLists, SimulationPathsAndStockMoldingWithProgress)
{
    // Moves as the move generator makes them: a plunge, a cut on the final
    // surface, a rapid retract.
    CDDKCurves moves;
    CElement* plunge = moves.AddNew();
    plunge->SetPoint(10, 10, 0, 0, 5.0, std::string(), 0.0);
    plunge->SetAttachmentZ(12, 8, 0, 0);
    plunge->SetLineWeight(1);
    CElement* cut = AppendLine(moves, 10, 10, 30, 10);
    cut->SetAttachmentZ(8, 8, 0, 0);
    cut->SetLineWeight(1);
    CElement* rapid = AppendLine(moves, 30, 10, 30, 30);
    rapid->SetAttachmentZ(20, 20, 1, 0);

    ProgressRecorder progress;
    CPoint3DList points;
    ASSERT_TRUE(moves.CreateSimulationPaths(&points, 5, 25, 0.01, "job"));
    EXPECT_EQ(progress.captions, std::vector<int>{64362});
    EXPECT_TRUE(progress.cancellable);
    // The cut is 20 long, so steps of 5 give four intervals and five points, at x = 10, 15, 20, 25
    // and 30.
    EXPECT_EQ(points.size(), 1u + 5u + 1u); // the plunge's end, the cut every 5, the rapid's end
    // The steps of the first run still count, so the limit of 1 can already be reached when this
    // run starts. It is lifted again below, or the molding would be cancelled too.
    progress.cancelAfter = 1;
    CPoint3DList partial;
    EXPECT_FALSE(moves.CreateSimulationPaths(&partial, 5, 25, 0.01, "job"));
    progress.cancelAfter = -1;

    CTool tool;
    tool.m_nType = TOOL_BALL_NOSE;
    tool.m_dDiameter = 4;
    CHeightGrid grid;
    ASSERT_TRUE(grid.Setup(CDoubleRect(0, 40, 40, 0), 10.0, 2.0));
    ASSERT_TRUE(moves.MoldStock(grid, tool, "job"));
    EXPECT_EQ(progress.captions.back(), 64363);
    float h;
    // The grid has two cells per unit, so the cell (40, 20) lies at (20, 10).
    ASSERT_TRUE(grid.GetCell(40, 20, &h)); // (20, 10): on the cut
    EXPECT_NEAR(h, 8.0, 1e-6);
    // This place is 10 from the end of the cut, far beyond the tool radius of 2, and the rapid
    // passes at 20, above the stock's 10. The height is therefore compared exactly.
    ASSERT_TRUE(grid.GetCell(60, 40, &h)); // (30, 20): only the rapid passed
    EXPECT_EQ(h, 10.0f);
    EXPECT_FALSE(grid.IsFlatTool());
    EXPECT_EQ(grid.GetToolDiameter(), 4);

    // A tool without a profile cuts nothing and succeeds.
    CTool none;
    none.m_nType = TOOL_RADIUSED_SLOT_DRILL;
    none.m_dDiameter = 4;
    // A tip radius of 3 does not fit into half the diameter, 2, so the tool has no profile.
    none.m_dTipRadius = 3;
    CHeightGrid untouched;
    ASSERT_TRUE(untouched.Setup(CDoubleRect(0, 40, 40, 0), 10.0, 2.0));
    EXPECT_TRUE(moves.MoldStock(untouched, none, "job"));
    ASSERT_TRUE(untouched.GetCell(40, 20, &h));
    EXPECT_EQ(h, 10.0f);

    // In an inch list the profile and the diameter are scaled to inches.
    moves.SetUnits("inch", "in", 25.4);
    tool.m_nType = TOOL_SLOT_DRILL;
    tool.m_dDiameter = 25.4;
    CHeightGrid inches;
    ASSERT_TRUE(inches.Setup(CDoubleRect(0, 40, 40, 0), 10.0, 2.0));
    ASSERT_TRUE(moves.MoldStock(inches, tool, "job"));
    // 25.4 mm become 1 inch, so the flat bottom reaches 0.5 from the axis: 0.4 is still under the
    // tool and 0.6 is outside it, where the profile is very high.
    EXPECT_DOUBLE_EQ(inches.GetToolDiameter(), 1.0);
    EXPECT_TRUE(inches.IsFlatTool());
    EXPECT_NEAR(inches.ProfileHeightAt(0.4), 0.0, 1e-9);
    EXPECT_GE(inches.ProfileHeightAt(0.6), 1000.0);
}
