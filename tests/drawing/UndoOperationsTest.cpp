// Steps recorded as operations (no element copies): undo applies the
// inverse, redo the operation again, and the records come back exactly.
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"

#include "drawing/element/ShapePayloads.h"
#include "drawing/files/CadDrawing.h"

#include <gtest/gtest.h>

namespace {

// The element list as bytes, so that a comparison also catches changes that do not show in the
// geometry.
std::string Image(CCadDrawing& d)
{
    return BodyBytes(*d.GetCurves(), 1);
}

// A drawing with four elements that the tests address by index: 0 and 2 are lines, 1 is a circle
// and 3 a point.
class UndoOperationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.Attach("", new CDDKCurves());
        // Coordinates that every step below maps exactly, there and back.
        CDDKCurves* list = d.GetCurves();
        AppendLine(*list, 0, 0, 4, 8);
        list->AddNew()->SetCircle(2, 2, 1);
        AppendLine(*list, -4, 2, 6, 2);
        list->AddNew()->SetPoint(1, 3, 2, 0, 4.0, "", 0.0);
        d.SetUndoLevels(10);
    }

    CElement* At(int i) { return d.GetCurves()->GetAt(i); }

    // Runs one step between SetUndoAction and SaveUndoState, which open and commit it, then undoes
    // and redoes it twice. The second round shows that a replay leaves the recorded step fit for
    // use again. The drawing is left in the redone state, which callers rely on for their closing
    // checks.
    template <class Step> void CheckStep(int code, Step step)
    {
        const std::string before = Image(d);
        d.SetUndoAction(code);
        step(*d.GetUndoState());
        d.SaveUndoState();
        const std::string after = Image(d);
        // A step that changed nothing would pass every comparison below, so it is ruled out first.
        ASSERT_NE(FirstDifference(before, after), "");
        for (int round = 0; round < 2; ++round) {
            d.Undo();
            EXPECT_EQ(FirstDifference(Image(d), before), "") << "undo, round " << round;
            d.Redo();
            EXPECT_EQ(FirstDifference(Image(d), after), "") << "redo, round " << round;
        }
    }

    // Declared before the drawing, so it is destroyed after it.
    MessageRecorder messages;
    CCadDrawing d;
};

TEST_F(UndoOperationTest, MoveStretchScaleMirrorAndMoveAllRoundTrip)
{
    // Each record function both fills in the undo state and carries out the same operation by
    // hand. The two must agree, since undo and redo work from the recorded values and ids alone.
    struct Case {
        const char* name;
        int code;
        void (*record)(CUndoState&, CDDKCurves&);
    };
    const Case cases[] = {
        {"move", UNDO_MOVE,
         [](CUndoState& s, CDDKCurves& l) {
             s.value1 = 3;
             s.value2 = -5;
             for (int i : {0, 1}) {
                 s.AddEntityId(l.GetAt(i)->GetId());
                 l.GetAt(i)->Move(3, -5);
             }
         }},
        {"stretch", UNDO_STRETCH,
         [](CUndoState& s, CDDKCurves& l) {
             s.value1 = -2;
             s.value2 = 1;
             s.AddEntityId(l.GetAt(2)->GetId());
             l.GetAt(2)->Move(-2, 1);
         }},
        {"scale", UNDO_SCALE,
         [](CUndoState& s, CDDKCurves& l) {
             s.point1 = {2, 2, 1};
             s.value1 = 4;
             // Scaling by 4 about (2, 2) takes the end (4, 8) to (10, 26), and a quarter of the
             // offsets (8, 24) leads back exactly, with no rounding.
             for (int i : {0, 1, 2}) {
                 s.AddEntityId(l.GetAt(i)->GetId());
                 l.GetAt(i)->Scale(s.point1, 4);
             }
         }},
        {"mirror", UNDO_MIRROR,
         [](CUndoState& s, CDDKCurves& l) {
             // The mirror line is y = 1, so y becomes 2 - y and whole coordinates stay whole.
             s.point1 = {0, 1, 1};
             s.point2 = {5, 1, 1};
             for (int i : {0, 2}) {
                 s.AddEntityId(l.GetAt(i)->GetId());
                 l.GetAt(i)->Mirror(s.point1, s.point2);
             }
         }},
        {"move all", UNDO_MOVE_ALL,
         [](CUndoState& s, CDDKCurves& l) {
             // No ids are recorded: this step applies to the whole list.
             s.value1 = 8;
             s.value2 = 16;
             l.MoveAll(8, 16);
         }},
    };
    // The cases share one drawing, and each ends redone, so every case starts from the result of
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckStep(c.code, [&](CUndoState& s) { c.record(s, *d.GetCurves()); });
    }
}

TEST_F(UndoOperationTest, MoveAllReachesErasedElements)
{
    // An erasure undone after an undone move-all shows the element in place.
    At(1)->SetSelected(true, 0);
    d.EraseSelected(false);
    d.SaveUndoState();
    const std::string before = RecordBytes(*At(1), 1);
    d.SetUndoAction(UNDO_MOVE_ALL);
    d.GetUndoState()->value1 = 2;
    d.GetUndoState()->value2 = 2;
    d.GetCurves()->MoveAll(2, 2);
    d.SaveUndoState();
    // The first undo takes back the move, the second the erasure. If either direction of the move
    // skipped erased elements, the circle would come back shifted by (2, 2).
    d.Undo();
    d.Undo();
    EXPECT_FALSE(At(1)->IsErased());
    EXPECT_EQ(FirstDifference(RecordBytes(*At(1), 1), before), "");
}

TEST_F(UndoOperationTest, RotateTurnsBackAboutTheCentre)
{
    // Sines and cosines round, so this step is checked within a tolerance and not byte for byte
    // through CheckStep.
    d.SetUndoAction(UNDO_ROTATE);
    CUndoState& s = *d.GetUndoState();
    s.point1 = {1, 1, 1};
    s.value1 = 0.7;
    s.AddEntityId(At(0)->GetId());
    At(0)->Rotate(s.point1, 0.7);
    d.SaveUndoState();
    d.Undo();
    double x = 0, y = 0;
    ASSERT_TRUE(At(0)->GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 4.0, 1e-12);
    EXPECT_NEAR(y, 8.0, 1e-12);
    d.Redo();
    ASSERT_TRUE(At(0)->GetEndPoint(1, &x, &y));
    // The end (4, 8) lies (3, 7) from the centre (1, 1); these are the rotation formulas for that
    // offset, turned by 0.7.
    EXPECT_NEAR(x, 1 + 3 * std::cos(0.7) - 7 * std::sin(0.7), 1e-12);
    EXPECT_NEAR(y, 1 + 3 * std::sin(0.7) + 7 * std::cos(0.7), 1e-12);
}

TEST_F(UndoOperationTest, GripEditPutsTheGripBackAndSelectsTheElement)
{
    CheckStep(UNDO_GRIP, [&](CUndoState& s) {
        CElement* line = At(2);
        // Ids and grip indexes are parallel lists. point1 is where the grip was and point2 where
        // it goes: undo needs the first, redo the second.
        s.gripIds.push_back(uint32_t(line->GetId()));
        s.gripIndexes.push_back(1);
        s.point1 = {6, 2, 1};
        s.point2 = {6, 10, 1};
        line->MoveGrip(6, 10, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    });
    EXPECT_TRUE(At(2)->IsSelected());
    double x = 0, y = 0;
    ASSERT_TRUE(At(2)->GetEndPoint(1, &x, &y));
    EXPECT_EQ(y, 10.0);
}

TEST_F(UndoOperationTest, PointStyleComesBackPerElement)
{
    CheckStep(UNDO_POINT_STYLE, [&](CUndoState& s) {
        CElement* point = At(3);
        // The old style is copied field by field before SetPointAttributes overwrites it. Old
        // values are kept per element, the new style once for the whole step.
        const CPointData* old = point->GetPointData();
        ASSERT_NE(old, nullptr);
        CPointStyleChange r;
        r.id = point->GetId();
        r.symbolMode = old->symbolMode;
        r.sizeInUnits = old->sizeInUnits;
        r.size = old->size;
        r.symbolName = old->symbolName;
        s.pointStyleChanges.push_front(r);
        s.newPointStyle = {-1, 3, 1, 2.5, ""};
        point->SetPointAttributes(3, 1, 2.5, "");
    });
    // CheckStep ends with a redo, so the new mode is the one in place.
    EXPECT_EQ(At(3)->GetPointData()->symbolMode, 3);
}

} // namespace
