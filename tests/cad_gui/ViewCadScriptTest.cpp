// A session typed into the command line key by key: selections, the
// transforms with their options, a command cancelled half way, erase, undo
// and redo; then Save, and the file read back by the drawing model.
#include "CadCommandFixture.h"

#include <QTest>

namespace {

struct Expected {
    double x0, y0, x1, y1;
};

} // namespace

TEST_F(CadCommands, ATypedSessionIsSavedAndReadsBackAsEdited)
{
    AddLine(*drawing, 0, 0, 10, 0);    // a
    AddLine(*drawing, 0, 20, 10, 20);  // b
    AddLine(*drawing, 50, 50, 60, 50); // c
    drawing->SetUndoLevels(20);
    Render();
    panel->setFocus();

    const struct {
        const char* line;
        const char* caption; // of the newest undo state after the line
        int selected;
    } session[] = {
        {"AI_SELALL", "", 3},
        {"AI_SELNONE", "", 0},
        {"5,0", "", 1}, // a typed point at idle picks
        {"MOVE 0,0 @5,5", "Moving 1 objects", 1},
        {"AI_SELNONE", "Moving 1 objects", 0},
        {"-5,15 15,25", "Moving 1 objects", 1}, // a window round b
        {"ROTATE 0,20 90", "Rotating 1 objects", 1},
        {"SCALE 0,20 C 2", "Copying and scaling 1 objects", 1},
        {"MIRROR 10,0 10,1 Y", "Copying and mirroring 1 objects", 1},
        {"MOVE 0,0 ESC", "Copying and mirroring 1 objects", 0},
        {"55,50", "Copying and mirroring 1 objects", 1},
        {"COPY 50,50 @0,10", "Copy of 1 objects", 2},
        {"ERASE", "Restored 2 objects", 0},
        {"U", "Copy of 1 objects", 0},
        {"REDO", "Restored 2 objects", 0},
        {"U", "Copy of 1 objects", 0},
        {"55,60", "Copy of 1 objects", 1},
        {"ERASE", "Restored 1 objects", 0},
    };
    for (const auto& step : session) {
        SCOPED_TRACE(step.line);
        QTest::keyClicks(panel, QString::fromLatin1(step.line).toLower());
        QTest::keyClick(panel, Qt::Key_Return);
        // The view paints what changed before the next line.
        QApplication::processEvents();
        EXPECT_EQ(drawing->m_undo.GetUndoCaption(), step.caption);
        EXPECT_EQ(curves->CountSelected(), step.selected);
        EXPECT_EQ(view->m_nInputState, 0);
        EXPECT_EQ(panel->GetLastLine(), "Command: ");
    }
    EXPECT_TRUE(HasLine("Command: MOVE 0,0 ESC"));
    EXPECT_TRUE(HasLine("Action cancelled"));

    chosenPath = dir.file("session.mk1");
    EXPECT_TRUE(child->Commands().Execute(57603));
    CCadDrawing reread;
    ASSERT_TRUE(reread.OpenFile(chosenPath, true, 0));
    std::vector<Expected> lines;
    for (CElement* e : *reread.GetCurves()) {
        if (e->IsErased() || e->GetKind() != ELEM_LINE)
            continue;
        double x0, y0, x1, y1;
        ASSERT_TRUE(e->GetEndPoint(0, &x0, &y0));
        ASSERT_TRUE(e->GetEndPoint(1, &x1, &y1));
        lines.push_back({x0, y0, x1, y1});
    }
    const std::vector<Expected> wanted = {
        {5, 5, 15, 5},    // a, moved
        {0, 20, 0, 30},   // b, turned
        {50, 50, 60, 50}, // c
        {0, 20, 0, 40},   // the scaled copy of b
        {20, 20, 20, 30}, // the mirrored copy of b
    };
    ASSERT_EQ(lines.size(), wanted.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i].x0, wanted[i].x0, 1e-9);
        EXPECT_NEAR(lines[i].y0, wanted[i].y0, 1e-9);
        EXPECT_NEAR(lines[i].x1, wanted[i].x1, 1e-9);
        EXPECT_NEAR(lines[i].y1, wanted[i].y1, 1e-9);
    }
}
