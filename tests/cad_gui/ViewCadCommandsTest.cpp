// Command words and typed input: the transforms with their options, undo
// and redo, the words that wait for a selection, transparent words and
// the typed steps of SNAP, ZOOM, polygons, ID, DIST and AREA.
#include "CadCommandFixture.h"

#include "core/HelpService.h"
#include "drawing/files/UndoState.h"

namespace {

struct Segment {
    double x0, y0, x1, y1;
};

} // namespace

TEST_F(CadCommands, TransformsByTypedPointsAndOptionsAreUndoneExactly)
{
    const double c60 = 5.0, s60 = 5 * std::sqrt(3.0); // 10 turned by 60 degrees
    const struct {
        const char* script;
        std::vector<Segment> after; // the live lines, in list order
        const char* caption;
        const char* message;
        size_t steps = 1; // undo states the command made
    } cases[] = {
        {"MOVE 10,10 @5,0", {{5, 0, 15, 0}}, "Moving 1 objects", "Moved 1 objects"},
        {"MOVE D 3,4", {{3, 4, 13, 4}}, "Moving 1 objects", "Moved 1 objects"},
        {"MOVE 2,3 ENTER", {{2, 3, 12, 3}}, "Moving 1 objects", "Moved 1 objects"},
        {"MOVE 1,1 @5<90", {{0, 5, 10, 5}}, "Moving 1 objects", "Moved 1 objects"},
        {"ROTATE 0,0 90", {{0, 0, 0, 10}}, "Rotating 1 objects", "Rotated 1 objects"},
        {"ROTATE 0,0 45+45", {{0, 0, 0, 10}}, "Rotating 1 objects", "Rotated 1 objects"},
        {"ROTATE 0,0 C 90",
         {{0, 0, 10, 0}, {0, 0, 0, 10}},
         "Copying and rotating 1 objects",
         "Copied and rotated 1 objects"},
        {"ROTATE 0,0 R 30 90", {{0, 0, c60, s60}}, "Rotating 1 objects", "Rotated 1 objects"},
        {"ROTATE 10,0 P 1,1 1,2", {{10, -10, 10, 0}}, "Rotating 1 objects", "Rotated 1 objects"},
        {"SCALE 0,0 2", {{0, 0, 20, 0}}, "Scaling 1 objects", "Scaled 1 objects"},
        {"SCALE 10,0 -0.5", {{5, 0, 10, 0}}, "Scaling 1 objects", "Scaled 1 objects"},
        {"SCALE 0,0 C 2",
         {{0, 0, 10, 0}, {0, 0, 20, 0}},
         "Copying and scaling 1 objects",
         "Copied and scaled 1 objects"},
        {"SCALE 0,0 R 10 30", {{0, 0, 30, 0}}, "Scaling 1 objects", "Scaled 1 objects"},
        {"SCALE 0,0 R 10 P 0,0 5,0", {{0, 0, 5, 0}}, "Scaling 1 objects", "Scaled 1 objects"},
        {"MIRROR 0,5 10,5 N", {{0, 10, 10, 10}}, "Mirroring of 1 objects", "Mirrored 1 objects"},
        {"MIRROR 0,5 10,5 ENTER", {{0, 10, 10, 10}}, "Mirroring of 1 objects", "Mirrored 1 objects"},
        {"MIRROR 0,5 10,5 YES",
         {{0, 0, 10, 0}, {0, 10, 10, 10}},
         "Copying and mirroring 1 objects",
         "Copied and mirrored 1 objects"},
        {"COPY 0,0 5,5", {{0, 0, 10, 0}, {5, 5, 15, 5}}, "Copy of 1 objects", "Copied 1 objects"},
        {"COPY 2,3 ENTER", {{0, 0, 10, 0}, {2, 3, 12, 3}}, "Copy of 1 objects", "Copied 1 objects"},
        {"COPY M 0,0 5,5 @0,5 ESC",
         {{0, 0, 10, 0}, {5, 5, 15, 5}, {5, 10, 15, 10}},
         "Copy of 1 objects",
         "Action cancelled",
         2},
        // Enter after a click copies the original once more, by the base point.
        {"COPY M 2,3 5,5 ENTER ESC",
         {{0, 0, 10, 0}, {3, 2, 13, 2}, {2, 3, 12, 3}},
         "Copy of 1 objects",
         "Action cancelled",
         2},
        {"ERASE", {}, "Restored 1 objects", "Deleted 1 objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        curves->RemoveAll();
        CElement* line = AddLine(*drawing, 0, 0, 10, 0);
        line->SetSelected(true, 1);
        drawing->SetUndoLevels(10);
        view->EndCommand(false, false, false, true);
        Type(c.script);
        EXPECT_EQ(view->m_nInputState, 0);
        const std::vector<CElement*> live = Live();
        ASSERT_EQ(live.size(), c.after.size());
        for (size_t i = 0; i < live.size(); ++i)
            ExpectLine(live[i], c.after[i].x0, c.after[i].y0, c.after[i].x1, c.after[i].y1);
        EXPECT_EQ(drawing->m_undo.GetUndoCaption(), c.caption);
        EXPECT_TRUE(HasLine(c.message)) << panel->GetText();
        EXPECT_EQ(panel->GetLastLine(), "Command: ");

        // Undo brings back the line exactly, and nothing else.
        for (size_t i = 0; i < c.steps; ++i)
            Type("U");
        ASSERT_EQ(Live().size(), 1u);
        ExpectLine(Live()[0], 0, 0, 10, 0);
        EXPECT_EQ(Lines()[Lines().size() - 2], "Cancelled: " + std::string(c.caption));
        for (size_t i = 0; i < c.steps; ++i)
            Type("REDO");
        EXPECT_EQ(Live().size(), c.after.size());
        EXPECT_EQ(Lines()[Lines().size() - 2], "Redo: " + std::string(c.caption));
    }
}

TEST_F(CadCommands, OneLineShowsOnlyTheFinalPromptAndUndoNeedsAState)
{
    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    line->SetSelected(true, 1);
    Type("U");
    EXPECT_EQ(Lines()[Lines().size() - 2], "Impossible to apply the command");
    const size_t before = Lines().size();
    Type("MOVE 10,10");
    // The first prompt was quiet, the second shows.
    EXPECT_EQ(Lines().size(), before + 1);
    EXPECT_EQ(panel->GetLastLine(), "Specify second point or <use first point as displacement>: ");
    EXPECT_EQ(view->m_nStepCode, 249);
    Type("ESC");
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_FALSE(line->IsSelected());
    ExpectLine(line, 0, 0, 10, 0);
    EXPECT_TRUE(HasLine("Action cancelled"));
}

TEST_F(CadCommands, AWordWithoutSelectionWaitsAndEnterRepeatsTheLastWord)
{
    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    Render();
    Type("MOVE");
    EXPECT_EQ(panel->GetLastLine(),
              "Select objects for moving, then press 'Enter' or 'Esc' to cancel the action....: ");
    EXPECT_EQ(view->m_nWaiting, 246);
    // A pick while waiting selects without grips and keeps waiting.
    Type("5,0");
    EXPECT_TRUE(line->IsSelected());
    EXPECT_FALSE(line->IsSelectedPrimary());
    EXPECT_TRUE(HasLine("Selected 1 objects"));
    Type("");
    EXPECT_EQ(panel->GetLastLine(), "Specify base point or [Displacement] <Displacement>: ");
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command: MOVE"), 1);
    Type("0,0 1,0");
    ExpectLine(line, 1, 0, 11, 0);

    // Enter at idle runs MOVE again and echoes it.
    Type("");
    EXPECT_EQ(view->m_nStepCode, 247);
    EXPECT_TRUE(HasLine("Command: MOVE"));
    Type("ESC");

    // Lower case is no word; an unknown word drops the rest of the line.
    Type("move");
    EXPECT_EQ(view->m_nInputState, 0);
    Type("FOO MOVE");
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(view->m_strCommandWord, "MOVE");
}

TEST_F(CadCommands, ErasingMoreThanAThousandAsksWhetherToKeepUndo)
{
    for (const int answerButton : {IDYES, IDNO}) {
        SCOPED_TRACE(answerButton);
        curves->RemoveAll();
        for (int i = 0; i < 1001; ++i)
            AddLine(*drawing, i, 0, i, 1)->SetSelected(true, 0);
        drawing->SetUndoLevels(10);
        messages.messages.clear();
        messages.answers = {answerButton};
        Type("ERASE");
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "You just deleted 1001 objects.\nWill you delete them "
                                             "definitively, missing so the 'Undo' option?");
        EXPECT_EQ(messages.messages[0].type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        EXPECT_TRUE(Live().empty());
        if (answerButton == IDYES) {
            EXPECT_EQ(curves->GetCount(), 0);
            EXPECT_FALSE(drawing->m_undo.CanUndo());
        } else {
            Type("U");
            EXPECT_EQ(Live().size(), 1001u);
        }
    }
    // A thousand are erased without a question.
    curves->RemoveAll();
    for (int i = 0; i < 1000; ++i)
        AddLine(*drawing, i, 0, i, 1)->SetSelected(true, 0);
    messages.messages.clear();
    Type("ERASE");
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(Live().empty());
}

TEST_F(CadCommands, TransparentWordsSuspendAndResumeTheRunningCommand)
{
    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    line->SetSelected(true, 1);
    Type("MOVE GRID");
    EXPECT_EQ(view->m_nStepCode, 204);
    EXPECT_EQ(view->m_bSuspended, 1);
    Type("ON");
    EXPECT_EQ(view->m_bGridDisplay, 1);
    EXPECT_EQ(view->m_nStepCode, 247);
    EXPECT_EQ(view->m_nInputState, 64);
    EXPECT_EQ(panel->GetLastLine(), "Specify base point or [Displacement] <Displacement>: ");

    // SNAP inside the command: both spacings, or each with Aspect.
    const struct {
        const char* script;
        double x, y;
    } snaps[] = {{"SNAP 5", 5, 5}, {"SNAP A 5 2", 5, 2}, {"SNAP ENTER", 10, 10}};
    for (const auto& s : snaps) {
        g_Opzioni.GridSizeX = 10;
        g_Opzioni.GridSizeY = 10;
        Type(s.script);
        EXPECT_EQ(g_Opzioni.GridSizeX, s.x) << s.script;
        EXPECT_EQ(g_Opzioni.GridSizeY, s.y) << s.script;
        EXPECT_EQ(view->m_nStepCode, 247) << s.script;
    }
    Type("SMART_POLAR OFF");
    EXPECT_EQ(view->m_snap.m_bSmartPolarSnap, 0);
    EXPECT_EQ(view->m_nStepCode, 247);
    // The move goes on where it was.
    Type("0,0 0,1");
    ExpectLine(line, 0, 1, 10, 1);
    // SMART_POLAR is not a word to repeat.
    EXPECT_EQ(view->m_strCommandWord, "MOVE");

    // ZOOM D on one line starts the dynamic zoom; Esc restores the view.
    const CDoubleRect before = view->GetClientWorldRect();
    Type("ZOOM D");
    EXPECT_EQ(view->m_nStepCode, 211);
    EXPECT_EQ(view->m_nInputState, 54);
    Type("ESC");
    const CDoubleRect after = view->GetClientWorldRect();
    EXPECT_NEAR(after.left, before.left, 0.01 * before.Width());
    EXPECT_NEAR(after.Width(), before.Width(), 0.01 * before.Width());
    EXPECT_EQ(view->m_nInputState, 0);
}

TEST_F(CadCommands, APointTypedAtTheZoomPromptIsTheFirstCornerOfAZoomWindow)
{
    // What a typed point would pick, were it read at "Command:".
    CElement* line = AddLine(*drawing, 100, 40, 140, 40);
    Render();
    const struct {
        const char* before; // a running command the zoom interrupts
        const char* first;
        const char* second;
        double l, b, r, t;
        bool fromMenu = false; // View > Zoom window, not the word
    } cases[] = {
        {"", "100,20", "140,60", 100, 20, 140, 60},          {"", "140,60", "100,20", 100, 20, 140, 60},
        {"", "100,20", "@40,40", 100, 20, 140, 60},          // from the first corner
        {"", "100<0", "@50<53.1301023542", 100, 0, 130, 40}, // polar
        {"DIST 0,0", "100,20", "@40,40", 100, 20, 140, 60},  {"", "100,20", "140,60", 100, 20, 140, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.first);
        view->m_zoom.extentsFitted = 0;
        view->OnZoomExtents();
        if (*c.before)
            Type(c.before);
        const int step = view->m_nStepCode;
        const double width = view->GetClientWorldRect().Width();
        if (c.fromMenu)
            view->OnZoomWindow();
        else
            Type("ZOOM");
        Type(c.first);
        // Nothing zoomed yet: the opposite corner is awaited.
        EXPECT_EQ(view->m_nInputState, 3);
        EXPECT_EQ(view->m_nStepCode, 2);
        EXPECT_TRUE(view->IsMouseWindowOpen());
        EXPECT_NEAR(view->GetClientWorldRect().Width(), width, 1e-9);
        Type(c.second);
        EXPECT_FALSE(view->IsMouseWindowOpen());
        EXPECT_FALSE(line->IsSelected());
        EXPECT_EQ(view->m_nStepCode, step); // back where the zoom began
        // The window, grown by 5 % each side, fills the view along one axis, centred.
        const CDoubleRect shown = view->GetClientWorldRect();
        const double w = 1.1 * (c.r - c.l), h = 1.1 * (c.t - c.b);
        EXPECT_NEAR((shown.left + shown.right) / 2, (c.l + c.r) / 2, 0.02 * w);
        EXPECT_NEAR((shown.top + shown.bottom) / 2, (c.b + c.t) / 2, 0.02 * h);
        EXPECT_GE(shown.Width(), 0.98 * w);
        EXPECT_GE(std::fabs(shown.Height()), 0.98 * h);
        EXPECT_TRUE(shown.Width() < 1.02 * w || std::fabs(shown.Height()) < 1.02 * h);
        Type("ESC");
    }
    // A plain number is still a factor.
    view->m_zoom.extentsFitted = 0;
    view->OnZoomExtents();
    const double width = view->GetClientWorldRect().Width();
    Type("ZOOM 4");
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_NEAR(view->GetClientWorldRect().Width(), width / 4, width * 0.01);
}

TEST_F(CadCommands, PolygonSelectionInsideAndCrossing)
{
    CElement* inside = AddLine(*drawing, 2, 2, 4, 4);
    CElement* crossing = AddLine(*drawing, 5, 5, 20, 5);
    CElement* outside = AddLine(*drawing, 30, 30, 40, 30);
    Render();
    const std::vector<std::pair<double, double>> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        const char* word;
        size_t corners;
        bool undoAFourth; // a wrong corner taken back with U
        const char* confirm;
        bool inside, crossing;
    } cases[] = {
        {"WPOLYGON", 4, false, "", true, false},
        {"CPOLYGON", 4, false, "", true, true},
        // Two corners are no polygon.
        {"CPOLYGON", 2, false, "", false, false},
        {"WPOLYGON", 3, true, "", false, false},
        {"WPOLYGON", 4, true, "", true, false},
        // A typed point confirms the polygon and adds no corner.
        {"CPOLYGON", 4, false, "100,100", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.corners));
        curves->SelectAll(false, 0);
        Type(c.word);
        for (size_t i = 0; i < c.corners; ++i) {
            if (c.undoAFourth && i == 3) {
                Click(100, 100);
                Type("U");
            }
            Click(square[i].first, square[i].second);
        }
        EXPECT_EQ(view->m_nStepCode, 194);
        Type(c.confirm);
        EXPECT_EQ(inside->IsSelected(), c.inside);
        EXPECT_EQ(crossing->IsSelected(), c.crossing);
        EXPECT_FALSE(outside->IsSelected());
        EXPECT_EQ(view->m_nInputState, 0);
    }
    // U with one vertex shows the prompt again.
    Type("WPOLYGON");
    Click(0, 0);
    Type("U");
    EXPECT_EQ(view->m_cmd.polygonVertices.size(), 1u);
    EXPECT_EQ(panel->GetLastLine(),
              "Specify vertices of selection polygon, then press 'Enter' to confirm or [Undo] : ");
    Type("ESC");
}

TEST_F(CadCommands, MeasuringReportsWithTheirWidths)
{
    Type("DIST 0,0 3,4");
    EXPECT_TRUE(HasLine("Distance = 5.000    Angle = 53.13\xC2\xB0    Delta X = 3.000    Delta Y = 4.000"));
    Type("ID 1.23456,2");
    EXPECT_TRUE(HasLine("X = 1.235    Y = 2.000"));
    auto area = [&](double w, double h) {
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
            PointAt(x, y);
        Type("");
    };
    Type("AREA");
    area(10, 5);
    EXPECT_TRUE(HasLine("Area = 50.000    Perimeter = 30.000"));
    EXPECT_EQ(view->m_nInputState, 0);
    // Adding two areas and taking one away.
    Type("AREA A");
    area(10, 5);
    EXPECT_TRUE(HasLine("Total Area = 50.000"));
    area(2, 2);
    EXPECT_TRUE(HasLine("Total Area = 54.000"));
    Type("S");
    area(1, 1);
    EXPECT_TRUE(HasLine("Total Area = 53.000"));
    EXPECT_EQ(panel->GetLastLine(), "(Mode SUBTRACT) Specify first vertex or [Object/Add]: ");
    Type("ESC");
    // A typed point closes the area: of one vertex.
    Type("AREA 0,0 5,5");
    EXPECT_TRUE(HasLine("Area = 0.000    Perimeter = 0.000"));
    EXPECT_EQ(view->m_nInputState, 0);
}

// Moving the origin shifts the whole drawing under a still picture, from the
// menu or typed, as one undo step; the origin itself records nothing.
TEST_F(CadCommands, TheOriginMovesToAPointAsOneUndoStep)
{
    CElement* line = AddLine(*drawing, 10, 10, 30, 10);
    Render();
    const QPoint shown = view->WorldToClient(10, 10);
    const int steps = drawing->m_undo.GetUndoCount();
    ASSERT_TRUE(child->Commands().Execute(33976));
    EXPECT_EQ(panel->GetLastLine(), "Specify new origin point: ");
    PointAt(10, 10);
    ExpectLine(line, 0, 0, 20, 0);
    EXPECT_EQ(view->WorldToClient(0, 0), shown);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(drawing->m_undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "New origin point");
    EXPECT_TRUE(view->GetDocument()->IsModified());
    Type("U");
    ExpectLine(line, 10, 10, 30, 10);
    Type("REDO");
    ExpectLine(line, 0, 0, 20, 0);
    Type("MOVE_UCS_ORIGIN -5,2");
    ExpectLine(line, 5, -2, 25, -2);
    Type("MOVE_UCS_ORIGIN 0,0");
    ExpectLine(line, 5, -2, 25, -2);
    EXPECT_EQ(drawing->m_undo.GetUndoCount(), steps + 2);
}

TEST_F(CadCommands, NumbersAreExpressionsAndBadOnesKeepTheLastValue)
{
    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    line->SetSelected(true, 1);
    // Variables live in the view's evaluator from one command to the next.
    Type("SCALE 0,0 X=2");
    ExpectLine(line, 0, 0, 20, 0);
    Type("SCALE 0,0 SQRT(X*2)");
    ExpectLine(line, 0, 0, 40, 0);
    messages.messages.clear();
    // 1/0 is reported and the last factor (2) is used again.
    Type("SCALE 0,0 1/0");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "1/0\n\nMathematic error 2001 : Division by 0");
    ExpectLine(line, 0, 0, 80, 0);
    // Typed factors that would spoil the drawing keep the last one too.
    Type("SCALE 0,0 0");
    ExpectLine(line, 0, 0, 160, 0);
    Type("SCALE 0,0 -LN(0)");
    ExpectLine(line, 0, 0, 320, 0);
    // A reference length of 0 becomes 1 and the input is taken as a point.
    Type("SCALE 0,0 R 0");
    EXPECT_EQ(view->m_cmd.referenceLength, 1.0);
    EXPECT_EQ(view->m_nStepCode, 258);
    Type("ESC");
    // Feet and inches in a millimetre drawing.
    line->SetSelected(true, 1);
    Type("MOVE 0,0 1',0");
    ExpectLine(line, 304.8, 0, 624.8, 0);
}

TEST_F(CadCommands, HelpOpensTheManualAndIsNoWordToRepeat)
{
    struct Help : IHelpService {
        int contents = 0;
        void ShowHelpTopic(uint32_t) override {}
        void ShowHelpContents() override { ++contents; }
    } help;
    IHelpService* previous = SetHelpService(&help);
    Type("ID 1,1");
    Type("HELP");
    EXPECT_EQ(help.contents, 1);
    EXPECT_EQ(view->m_strCommandWord, "ID");
    EXPECT_EQ(panel->GetLastLine(), "Command: ") << panel->GetText();
    // A rotation by an angle that is no number changes nothing.
    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    line->SetSelected(true, 1);
    Type("ROTATE 0,0 LN(0)");
    ExpectLine(line, 0, 0, 10, 0);
    SetHelpService(previous);
}

// Copies made by ROTATE, SCALE and MIRROR are new, unselected elements of
// every kind; their sources stay selected and in place.
TEST_F(CadCommands, CopiesOfEveryKindAreUnselectedAndTheirSourcesStaySelected)
{
    for (const char* script : {"MIRROR 100,0 100,1 Y", "ROTATE 0,0 C 90", "SCALE 0,0 C 2"}) {
        SCOPED_TRACE(script);
        curves->RemoveAll();
        CElement* circle = curves->AddNew();
        circle->SetCircle(50, 50, 10);
        CElement* box = curves->AddNew();
        box->MakePolyline(0, 0);
        box->AddVertex(20, 0);
        box->AddVertex(20, 10);
        box->AddVertex(0, 10);
        box->AddVertex(0, 0);
        AddLine(*drawing, 0, 20, 10, 20);
        Render();
        view->EndCommand(false, false, false, true);
        // A crossing window over all three.
        Click(70, -5);
        Click(-5, 70);
        ASSERT_EQ(curves->CountSelected(), 3);
        Type(script);
        const std::vector<CElement*> live = Live();
        ASSERT_EQ(live.size(), 6u) << panel->GetText();
        for (size_t i = 0; i < live.size(); ++i)
            EXPECT_EQ(live[i]->IsSelected(), i < 3) << i;
        EXPECT_EQ(curves->CountSelected(), 3);
    }
}
