// Undo and redo give back the exact element records of each step.
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"

#include "core/CrashReport.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/NamedItemArray.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

namespace {

// The records as a file holds them: an erased element is absent, a
// restored one present with its record unchanged.
std::string Image(CCadDrawing& d)
{
    return BodyBytes(*d.GetCurves(), 1);
}

// A drawing filled with the shared sample elements, which the tests pick by index.
class UndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.Attach("", new CDDKCurves());
        FillSampleElements(*d.GetCurves());
        d.SetUndoLevels(10);
    }

    // Runs a step, then checks that undo gives back the bytes before it and
    // redo the bytes after it, twice over.
    template <class Step> void CheckStep(int code, Step step)
    {
        const std::string before = Image(d);
        d.SetUndoAction(code);
        step();
        d.SaveUndoState();
        const std::string after = Image(d);
        // Rules out a step without effect, for which all the comparisons below would hold
        // trivially.
        ASSERT_NE(FirstDifference(before, after), "");
        for (int round = 0; round < 2; ++round) {
            d.Undo();
            EXPECT_EQ(FirstDifference(Image(d), before), "") << "undo of code " << code << " round " << round;
            d.Redo();
            EXPECT_EQ(FirstDifference(Image(d), after), "") << "redo of code " << code << " round " << round;
        }
    }

    MessageRecorder messages;
    CCadDrawing d;
};

TEST_F(UndoTest, ModifyRestoresTheRecordsItSaved)
{
    CheckStep(UNDO_MODIFY, [&] {
        CElement* circle = d.GetCurves()->GetAt(4);
        // SaveEntity has to come before the change, because the saved record is what undo puts
        // back.
        d.GetUndoState()->SaveEntity(circle, 2);
        circle->SetCircle(6, 6, 1);
        CElement* line = d.GetCurves()->GetAt(0);
        d.GetUndoState()->SaveEntity(line, 2);
        line->SetLine(9, 9, 8, 8);
    });
}

TEST_F(UndoTest, AnElementSavedTwiceComesBackAsItsLastCopy)
{
    CElement* circle = d.GetCurves()->GetAt(4);
    d.SetUndoAction(UNDO_MODIFY);
    d.GetUndoState()->SaveEntity(circle, 2);
    circle->SetCircle(5, 5, 3);
    d.GetUndoState()->SaveEntity(circle, 2);
    circle->SetCircle(6, 6, 1);
    d.SaveUndoState();
    d.Undo();
    double x = 0, y = 0;
    // The second copy was taken at centre (5, 5) and radius 3, so the circle's first end point
    // lies at x = 5 + 3 = 8. The sample's own circle, saved first, is not what comes back.
    d.GetCurves()->GetAt(4)->GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 8.0, 1e-9);
}

TEST_F(UndoTest, TransformsRecordTheirElementsWhole)
{
    // Rotations and mirrors of any kind come back exactly: the elements are
    // recorded, not transformed back.
    for (int code : {UNDO_ROTATE, UNDO_MIRROR, UNDO_MOVE, UNDO_SCALE}) {
        SCOPED_TRACE(code);
        CheckStep(code, [&] {
            for (int i : {3, 5, 6, 7}) {
                CElement* e = d.GetCurves()->GetAt(i);
                d.GetUndoState()->SaveEntity(e, 4);
                GkPoint centre{1.0, 2.0};
                gk_curve_rotate(e->GetCurve(1), &centre, 0.3);
                // The kernel curve was turned directly, behind the element's back, so its derived
                // data and changed flag are updated by hand.
                e->Invalidate();
                e->SetChanged(true);
            }
            d.GetUndoState()->point1 = {1.0, 2.0, 1};
            d.GetUndoState()->value1 = 0.3;
        });
    }
}

TEST_F(UndoTest, EraseComesBackAndItsNewElementsGo)
{
    // One step with both effects: undo must revive the two erased elements and take away the two
    // new lines, and redo must do the reverse.
    CheckStep(UNDO_ERASE, [&] {
        d.GetCurves()->GetAt(1)->SetSelected(true, 0);
        d.GetCurves()->GetAt(4)->SetSelected(true, 0);
        EXPECT_EQ(d.EraseSelected(false), 2);
        EXPECT_TRUE(d.GetCurves()->GetAt(1)->IsErased());
        AppendLine(*d.GetCurves(), 0, 0, 3, 3);
        AppendLine(*d.GetCurves(), 0, 0, 4, 4);
    });
}

TEST_F(UndoTest, NewElementsAreFoundWhenTheStepRemovedItsFirstOne)
{
    const std::string before = Image(d);
    d.SetUndoAction(UNDO_COMBINED);
    CDDKCurves* list = d.GetCurves();
    AppendLine(*list, 0, 0, 3, 3);
    // This line is gone again before the commit, so undo must find the other two new lines without
    // relying on the first new id.
    int32_t firstNew = list->GetAt(list->GetCount() - 1)->GetId();
    AppendLine(*list, 0, 0, 4, 4);
    AppendLine(*list, 0, 0, 5, 5);
    list->RemoveById(firstNew);
    d.SaveUndoState();
    const std::string after = Image(d);
    d.Undo();
    EXPECT_EQ(FirstDifference(Image(d), before), "");
    d.Redo();
    EXPECT_EQ(FirstDifference(Image(d), after), "");
}

TEST_F(UndoTest, SnapshotAndAttributeSteps)
{
    // A snapshot is taken at commit: a snapshot step is taken back from the
    // snapshot of the step below it.
    d.SetUndoAction(UNDO_SNAPSHOT);
    d.GetCurves()->RemoveAt(2);
    d.SaveUndoState();
    // Undoing this step needs the snapshot committed just above; redo uses its own.
    CheckStep(UNDO_SNAPSHOT, [&] {
        d.GetCurves()->RemoveAt(3);
        d.GetCurves()->GetAt(0)->SetColor(5);
    });
    CheckStep(UNDO_ATTRIBUTES, [&] {
        CElement* e = d.GetCurves()->GetAt(1);
        // The old values are recorded per element, before SetColor, after which GetColor would
        // return 4. The new ones are stored once in newAttributes for redo.
        d.GetUndoState()->attribChanges.AddColorChange(e->GetId(), e->GetColor());
        d.GetUndoState()->attribChanges.AddLayerChange(e->GetId(), e->GetLayer());
        d.GetUndoState()->newAttributes.color = 4;
        d.GetUndoState()->newAttributes.layer = 0;
        e->SetColor(4);
    });
    // The step records nothing about the circle itself; undo has to recognise it as added since
    // the step began.
    CheckStep(UNDO_GENERIC, [&] { d.GetCurves()->AddNew()->SetCircle(1, 1, 1); });
}

TEST_F(UndoTest, BlockSteps)
{
    CNamedItemArray* blocks = d.GetCurves()->GetNamedItems();
    // Writes the block table to a memory file, so blocks are compared in the form in which they
    // are stored.
    auto blockBytes = [&] {
        CMioMemFile file;
        blocks->Write(&file, true);
        return std::string(file.View());
    };
    std::string none = blockBytes();
    d.SetUndoAction(UNDO_BLOCK_ADDED);
    CBlockDefinition* block = blocks->AddSorted(d.GetCurves(), "Bolt");
    block->name = "Bolt";
    block->content->AddCopy(*d.GetCurves()->GetAt(4), -999);
    // Only the name is recorded here, yet redo must bring back the block with its content.
    d.GetUndoState()->blockName = "Bolt";
    d.SaveUndoState();
    std::string added = blockBytes();
    d.Undo();
    EXPECT_EQ(FirstDifference(blockBytes(), none), "");
    d.Redo();
    EXPECT_EQ(FirstDifference(blockBytes(), added), "");

    d.SetUndoAction(UNDO_BLOCK_MODIFIED);
    d.GetUndoState()->blockName = "Bolt";
    d.GetUndoState()->before.CreateFile(1000);
    // The old definition is written out before baseX changes, into a file that has to be created
    // first; undo reads the block back from it.
    blocks->Find("Bolt")->Write(d.GetUndoState()->before.GetFile());
    blocks->Find("Bolt")->baseX = 12.5;
    d.SaveUndoState();
    std::string modified = blockBytes();
    d.Undo();
    EXPECT_EQ(FirstDifference(blockBytes(), added), "");
    d.Redo();
    EXPECT_EQ(FirstDifference(blockBytes(), modified), "");
}

TEST_F(UndoTest, BlocksSnapshotStepIsTakenBackFromTheOneBelow)
{
    CNamedItemArray* blocks = d.GetCurves()->GetNamedItems();
    auto blockBytes = [&] {
        CMioMemFile file;
        blocks->Write(&file, true);
        return std::string(file.View());
    };
    // This first snapshot step is the base: the second step is undone by going back to the blocks
    // it holds, which is why block A must remain.
    d.SetUndoAction(UNDO_BLOCKS_SNAPSHOT);
    blocks->AddSorted(d.GetCurves(), "A")->name = "A";
    d.SaveUndoState();
    const std::string one = blockBytes();
    d.SetUndoAction(UNDO_BLOCKS_SNAPSHOT);
    CBlockDefinition* b = blocks->AddSorted(d.GetCurves(), "B");
    b->name = "B";
    b->content->AddCopy(*d.GetCurves()->GetAt(0), -999);
    d.SaveUndoState();
    const std::string two = blockBytes();
    d.Undo();
    EXPECT_EQ(FirstDifference(blockBytes(), one), "");
    d.Redo();
    EXPECT_EQ(FirstDifference(blockBytes(), two), "");
}

TEST_F(UndoTest, ModifyOfAnElementDeletedMeanwhileMakesTheStepInvalid)
{
    CElement* e = d.GetCurves()->GetAt(2);
    int32_t id = e->GetId();
    d.SetUndoAction(UNDO_MODIFY);
    d.GetUndoState()->SaveEntity(e, 1);
    e->SetLine(7, 7, 8, 9);
    d.SaveUndoState();
    // The element is removed after the commit and outside any step, so the saved record no longer
    // has an element to go to. Undo and redo must then leave the list untouched and not add the
    // record as a new element.
    d.GetCurves()->RemoveById(id);
    const std::string now = Image(d);
    d.Undo();
    EXPECT_EQ(FirstDifference(Image(d), now), "");
    d.Redo();
    EXPECT_EQ(FirstDifference(Image(d), now), "");
}

TEST(UndoManager, LimitCaptionsAndRedoClearing)
{
    MessageRecorder messages;
    CCadDrawing d;
    // No list is passed in, yet GetCurves is used straight away: the drawing provides one.
    d.Attach("", nullptr);
    d.SetUndoLevels(10);
    EXPECT_EQ(d.m_undo.GetUndoCaption(), "");
    EXPECT_FALSE(d.m_undo.CanUndo());
    for (int i = 0; i < 12; ++i) {
        d.SetUndoAction(UNDO_GENERIC);
        AppendLine(*d.GetCurves(), i, 0, i, 1);
        d.SaveUndoState();
        // Set after the commit, so the caption belongs to the step just saved.
        d.m_undo.SetUndoCaption("Line " + std::to_string(i));
    }
    EXPECT_EQ(d.m_undo.GetUndoCount(), 11);
    EXPECT_EQ(d.m_undo.GetUndoCaption(), "Line 11");
    int undone = 0;
    while (d.m_undo.CanUndo()) {
        d.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(d.GetCurves()->CountValid(), 2);
    EXPECT_EQ(d.m_undo.GetRedoCaption(), "Line 2");
    d.Undo(); // the eleventh does nothing
    EXPECT_EQ(d.GetCurves()->CountValid(), 2);
    d.Redo();
    EXPECT_EQ(d.m_undo.GetUndoCaption(), "Line 2");
    // A new step after an undo drops the steps that were waiting to be redone.
    d.SetUndoAction(UNDO_GENERIC);
    AppendLine(*d.GetCurves(), 0, 0, 1, 1);
    d.SaveUndoState();
    EXPECT_FALSE(d.m_undo.CanRedo());

    d.m_undo.SetMaxLevels(20);
    EXPECT_TRUE(d.m_undo.CanUndo());
    // Raising the limit keeps the history, but lowering it empties both directions, even though
    // the two steps left to undo would fit into five levels.
    d.m_undo.SetMaxLevels(5);
    EXPECT_FALSE(d.m_undo.CanUndo());
    EXPECT_FALSE(d.m_undo.CanRedo());
}

TEST(UndoManager, PackingKeepsTheCrashLogWithinItsCap)
{
    MessageRecorder messages;
    // The log is global, so it is emptied to count only what this test adds. The 260 steps below
    // outnumber the 200 entries allowed.
    g_crashLog.RemoveAll();
    CCadDrawing d;
    d.Attach("", nullptr);
    for (int i = 0; i < 260; ++i) {
        d.SetUndoAction(UNDO_GENERIC);
        AppendLine(*d.GetCurves(), i, 0, i, 1);
        d.SaveUndoState();
    }
    EXPECT_LE(g_crashLog.GetCount(), 200);
    EXPECT_GT(g_crashLog.GetCount(), 0);
    // Packed states still undo.
    d.Undo();
    d.Undo();
    // 260 lines less the two undone.
    EXPECT_EQ(d.GetCurves()->CountValid(), 258);
}

} // namespace
