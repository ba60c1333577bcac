// Prompts, layer refusals, the end and cancel of commands, headless.
#include "CadGuiFixture.h"

#include "core/StringTable.h"
#include "ui/InfoBox.h"

#include <QTest>

namespace {

// Drives the CAD view without a visible session: the tests set its state fields by hand, call its
// prompt, layer, end and cancel methods, and read the outcome from the view, the command panel's
// text and the recorded message boxes. An input state other than 0 stands for a running command,
// and the step code tells which prompt it waits at. Ending or cancelling brings both back to 0 and
// prints "Command: " again, unless a suspended command is waiting underneath. Because the states
// are set directly, a test can start in the middle of a command without running its earlier steps.
class Prompts : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        panel = child->GetCommandPanel();
        drawing = view->GetDrawing();
        layers = drawing->GetCurves()->GetLayerTable();
    }

    // A selected line on a new layer with the given flags.
    CElement* SelectedOnLayer(const std::string& name, int lock, int add)
    {
        CLayer layer;
        layer.name = name;
        layer.Lock = lock;
        layer.Add = add;
        // The element refers to its layer by the index that Add returns, so the layer has to be in
        // the table before the element is put on it.
        const int index = layers->Add(layer, false);
        CElement* e = AddLine(*drawing, 0, 0, 10, 10);
        e->SetLayer(int16_t(index));
        e->SetSelected(true, 1);
        return e;
    }

    // Counts the recorded boxes whose text equals the string with this id, so a test can tell a
    // wrong message from a missing one and one showing from two.
    int Boxes(int id) const
    {
        int n = 0;
        for (const auto& m : messages.messages)
            n += m.text == LoadString(id);
        return n;
    }

    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    CViewCad_EditPanel* panel = nullptr;
    CCadDrawing* drawing = nullptr;
    CLayerTable* layers = nullptr;
};

} // namespace

TEST_F(Prompts, PointPhasesFollowThePromptsAndQuietPromptsPrintNothing)
{
    std::vector<int> phases;
    // The phase counts point prompts in a row and stops at 2. A prompt that wants no point sets it
    // to 0, so the five prompts give 1, 2, 2, 0 and then 1 again.
    for (bool noPoint : {false, false, false, true, false}) {
        view->SetPromptText(163, "Specify base point", noPoint);
        phases.push_back(view->m_nPointPhase);
        EXPECT_EQ(view->m_bWantsPoint, noPoint ? 0 : 1);
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 2, 0, 1}));
    EXPECT_EQ(panel->GetLastLine(), "Specify base point: ");

    // Quiet mode holds back only the printing. The step code, the last prompt and the phase still
    // move on, the phase from the 1 left by the loop to 2.
    const std::string shown = panel->GetText();
    view->m_bQuietPrompts = 1;
    view->SetPromptText(164, "Specify displacement point", false);
    EXPECT_EQ(panel->GetText(), shown);
    EXPECT_EQ(view->m_nStepCode, 164);
    EXPECT_EQ(view->m_nPointPhase, 2);
    EXPECT_EQ(view->m_strLastPrompt, "Specify displacement point");

    // The value 1 is offered as the default <ON>. The view keeps the address of the variable, not
    // a copy, so the variable must stay alive while the prompt is open.
    int grid = 1;
    view->m_bQuietPrompts = 0;
    view->TogglePrompt(&grid);
    EXPECT_EQ(panel->GetLastLine(), "Specify on/off grid mode [ON/OFF] <ON>: ");
    EXPECT_EQ(view->m_nStepCode, 204);
    EXPECT_EQ(view->m_pToggleTarget, &grid);
}

TEST_F(Prompts, LayersRefuseCommandsByTheirFlags)
{
    // The lock flag refuses states 64 and 6 but not 28, and a cleared Add flag refuses state 26.
    // The erase row has harmless flags, lock 0 and add 1, so its refusal comes from the missing
    // layer alone; it runs in state 0 and is known by its word.
    const struct {
        const char* what;
        int inputState;
        const char* word;
        int lock, add;
        bool layerGone;
        int box; // 0: not refused
    } cases[] = {
        {"move on a locked layer", 64, "", 1, 1, false, 63302},
        {"copy on a locked layer", 28, "", 1, 1, false, 0},
        {"drag on a locked layer", 6, "", 1, 1, false, 63302},
        {"erase on a deleted layer", 0, "ERASE", 0, 1, true, 63302},
        {"paste on a layer closed to new objects", 26, "", 0, 0, false, 63599},
        {"paste on an open layer", 26, "", 0, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes and selection are emptied for each case, so that the counts below belong to this
        // row and only its own element is selected.
        messages.messages.clear();
        drawing->GetCurves()->SelectAll(false, 0);
        CElement* e = SelectedOnLayer(c.what, c.lock, c.add);
        // Five past the count is an index that no layer in the table has.
        if (c.layerGone)
            e->SetLayer(int16_t(layers->GetCount() + 5));
        view->m_nInputState = c.inputState;
        const bool allowed = view->CheckLayerPermissions(c.word);
        EXPECT_EQ(allowed, c.box == 0);
        EXPECT_EQ(messages.messages.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(Boxes(c.box), 1);
            EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
            // A refusal also ends the command, so the caller finds the view idle and the panel
            // back at its plain prompt.
            EXPECT_EQ(view->m_nInputState, 0);
            EXPECT_EQ(panel->GetLastLine(), "Command: ");
        }
        e->SetSelected(false, 0);
    }

    // A prompt of MOVE over a locked selection ends the command with a line.
    messages.messages.clear();
    // Here the refusal comes from inside SetPromptText, not from a direct call of the check. The
    // loop deselected its elements, so this one is the whole selection.
    SelectedOnLayer("locked again", 1, 1);
    view->m_nInputState = 64;
    view->SetPromptText(249, "Specify second point", false);
    EXPECT_EQ(Boxes(63302), 1);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_NE(panel->GetText().find("Action cancelled\r\nCommand: "), std::string::npos);
}

TEST_F(Prompts, WithoutACurrentLayerEveryPromptIsCancelledSilently)
{
    layers->clear(); // the table itself always keeps a current layer
    // State 28 let a locked selection through in the layer test, and nothing is selected here, so
    // it is the empty table that ends the command. No box appears, but the panel still gets its
    // line.
    view->m_nInputState = 28;
    view->SetPromptText(163, "Specify base point", false);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_NE(panel->GetText().find("Action cancelled"), std::string::npos);
}

TEST_F(Prompts, TheLockedLayerMessageComesOncePerCommand)
{
    // Three elements on three different locked layers: the message is held back per command, not
    // per layer or per element. Each query still answers true, whether or not it shows the box.
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(SelectedOnLayer("L" + std::to_string(i), 1, 1)->GetId());
    for (int32_t id : ids)
        EXPECT_TRUE(view->IsElementLayerLocked(id));
    EXPECT_EQ(Boxes(63302), 1);
    // Ending the command arms the message again, so the next locked element brings the second box.
    view->EndCommand(false, false, false, false);
    EXPECT_TRUE(view->IsElementLayerLocked(ids[0]));
    EXPECT_EQ(Boxes(63302), 2);
    CElement* free = AddLine(*drawing, 0, 0, 1, 1);
    EXPECT_FALSE(view->IsElementLayerLocked(free->GetId()));
}

TEST_F(Prompts, EndingACommandBringsTheViewBackToIdle)
{
    // A command in the middle of its work.
    view->m_nInputState = 64;
    // Leaves step code 249 and a point phase above 0, so the zeros expected after EndCommand are
    // real changes. The fields set below serve the same purpose.
    view->SetPromptText(249, "Specify second point", false);
    view->m_nDragState = 2;
    view->m_tips.push_back(std::make_unique<CInfoBox>());
    view->m_rubberBands[4]->AddNew();
    view->m_rubberBands[0]->AddNew();
    view->m_vertices.Insert(1, 0, CPointListPoint(0, 0));
    // 0x80 stands for the snap kinds of the running command and 0x3 for those saved before it; the
    // end must put the saved ones back.
    view->m_snap.m_nObjectSnapKinds = 0x80;
    view->m_nSavedSnapTypes = 0x3;
    // The view's mask has to reach the curves, where it is read back as kindMask.
    view->m_nKindMask = 0x20;
    view->m_bLockMessage = 0;
    view->SetTokenMode(false);
    g_nOverlaySwitch = 0;
    AddLine(*drawing, 500, 500, 600, 600); // outside the extents as they were
    drawing->GetCurves()->RecalcExtents(false);
    // Added after the recalculation, so that call covered only the line up to 600. The right edge
    // of 950 expected below shows that the extents were brought up to date since.
    AddLine(*drawing, 900, 900, 950, 950);

    view->EndCommand(true, false, false, true);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(view->m_nStepCode, 0);
    EXPECT_EQ(view->m_nPointPhase, 0);
    EXPECT_EQ(view->m_bWantsPoint, 0);
    EXPECT_EQ(view->m_nDragState, 0);
    EXPECT_TRUE(view->m_tips.empty());
    EXPECT_TRUE(view->m_rubberBands[4]->empty());
    EXPECT_TRUE(view->m_rubberBands[0]->empty());
    EXPECT_TRUE(view->m_vertices.empty());
    EXPECT_EQ(view->m_snap.m_nObjectSnapKinds, 0x3);
    EXPECT_EQ(drawing->GetCurves()->kindMask, 0x20);
    EXPECT_EQ(view->m_bLockMessage, 1);
    EXPECT_EQ(view->m_bTokenMode, 1);
    EXPECT_EQ(panel->Model().m_bUpperCase, 1);
    EXPECT_EQ(g_nOverlaySwitch, 1);
    EXPECT_TRUE(view->m_strLastPrompt.empty());
    EXPECT_DOUBLE_EQ(drawing->GetCurves()->GetExtents(false).right, 950.0);
    EXPECT_EQ(panel->GetLastLine(), "Command: ");

    // A word waiting for its selection keeps the picked vertices.
    view->m_vertices.Insert(1, 0, CPointListPoint(0, 0));
    // 246 is the value WaitForSelection sets. With it the vertex survives the end of the command,
    // while the list was emptied above.
    view->m_nWaiting = 246;
    view->EndCommand(false, false, false, false);
    EXPECT_EQ(view->m_vertices.size(), 1u);
}

TEST_F(Prompts, EscapeCancelsOnlyTheTransparentCommandOverASuspendedOne)
{
    CElement* selected = AddLine(*drawing, 0, 0, 10, 10);
    selected->SetSelected(true, 1);
    // The input state runs 65, then 3 for the zoom window, back to 65 at the first cancel and to 0
    // at the second.
    view->m_nInputState = 65;
    view->m_strCommandWord = "ROTATE";
    view->SetPromptText(250, "Specify rotation center point", false);
    view->OnZoomWindow();
    EXPECT_EQ(view->m_nInputState, 3);
    EXPECT_EQ(view->m_bSuspended, 1);

    // With a command suspended, cancelling returns to its step 250, prints its prompt again and
    // leaves the selection alone.
    view->CancelCommand(true);
    EXPECT_EQ(view->m_nInputState, 65);
    EXPECT_EQ(view->m_nStepCode, 250);
    EXPECT_EQ(panel->GetLastLine(), "Specify rotation center point: ");
    EXPECT_TRUE(selected->IsSelected());

    // These are set only now because the second cancel, with nothing suspended any more, has to
    // clear them along with the selection.
    view->m_bShowPrintArea = 1;
    view->m_strPendingWord = "MOVE";
    view->m_nWaiting = 246;
    view->m_bRepeatCommand = 1;
    view->CancelCommand(true);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_FALSE(selected->IsSelected());
    EXPECT_TRUE(view->m_strPendingWord.empty());
    EXPECT_EQ(view->m_nWaiting, 0);
    EXPECT_EQ(view->m_bRepeatCommand, 0);
    EXPECT_EQ(view->m_bShowPrintArea, 0);
    EXPECT_NE(panel->GetText().find("Action cancelled\r\nCommand: "), std::string::npos);
}

TEST_F(Prompts, WaitingForASelectionKeepsTheWordAndPlainSelection)
{
    CElement* e = AddLine(*drawing, 0, 0, 10, 10);
    e->SetSelected(true, 1);
    view->m_nInputState = 7;
    EXPECT_TRUE(view->WaitForSelection("ERASE", "Select objects"));
    EXPECT_EQ(view->m_nWaiting, 246);
    EXPECT_EQ(view->m_strPendingWord, "ERASE");
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(view->m_nStepCode, 0);
    // The element stays selected but is no longer primary.
    EXPECT_TRUE(e->IsSelected());
    EXPECT_FALSE(e->IsSelectedPrimary());
    EXPECT_EQ(panel->GetLastLine(), "Select objects: ");
}

TEST_F(Prompts, ATypedLineStopsAtTheFirstWordNobodyTakes)
{
    // Typed in lower case and shown in capitals, as the panel's upper case mode does.
    QTest::keyClicks(panel, "foo bar");
    QTest::keyClick(panel, Qt::Key_Return);
    // The prompt shows again once; BAR is dropped.
    EXPECT_EQ(panel->GetText(), "Command: FOO BAR\r\nCommand: ");
    // GetText separates lines with \r\n and the widget with \n; checking both shows that the two
    // hold the same text.
    EXPECT_EQ(panel->toPlainText(), "Command: FOO BAR\nCommand: ");
    EXPECT_EQ(view->m_bQuietPrompts, 0);
    view->m_nInputState = 64;
    view->SetPromptText(249, "Specify second point", false);
    // The word ESC sent as a command line cancels the command.
    view->SendCommandLine("ESC");
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(panel->GetLastLine(), "Command: ");
}
