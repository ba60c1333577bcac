// An exception thrown inside a handler of the CAD view.
#include "CadGuiFixture.h"

#include "drawing/files/UndoState.h"

#include <QPainter>
#include <stdexcept>

namespace {

// Makes the view's own hooks throw, the seconds clock read by the timer tick and the probe called
// for each overlay zone, and checks that the handler absorbs the exception. Afterwards the command
// must be ended, the drawing released, the place logged and the user told. Reports are limited by
// time, so the tests read that time from this variable and move it by hand.
std::int64_t g_crashSeconds = 5000;

class Report : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        // The lambda reads the variable at each call, so adding seconds in a test moves the clock
        // at once.
        SetCrashReportClock([] { return g_crashSeconds; });
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        // Report: OK, then no saving and no mail.
        messages.answers = {IDOK, IDNO, IDNO, IDOK, IDNO, IDNO};
    }

    // A command halfway through an edit: the drawing is counted in and its
    // undo state has its action.
    void InTheMiddleOfAMove()
    {
        view->m_nInputState = 64;
        view->SetPromptText(249, "Specify second point", false);
        view->m_rubberBands[2]->AddNew();
        drawing->SetUndoAction(1);
        drawing->Lock();
    }

    // The counterpart of InTheMiddleOfAMove: the state, prompt and rubber band are gone, the user
    // counted by Lock is released, and the undo state no longer carries action 1.
    void ExpectIdle()
    {
        EXPECT_EQ(view->m_nInputState, 0);
        EXPECT_EQ(view->m_nStepCode, 0);
        EXPECT_EQ(child->GetCommandPanel()->GetLastLine(), "Command: ");
        EXPECT_TRUE(view->m_rubberBands[2]->empty());
        EXPECT_EQ(drawing->GetUsers(), 0);
        EXPECT_NE(drawing->GetUndoState()->action, 1);
    }

    int Reports() const
    {
        int n = 0;
        for (const auto& m : messages.messages)
            n += m.text.find("execution problem") != std::string::npos;
        return n;
    }

    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    CCadDrawing* drawing = nullptr;
};

bool LogHas(const std::string& line)
{
    for (const std::string& l : g_crashLog.GetLines())
        if (l == line)
            return true;
    return false;
}

} // namespace

TEST_F(Report, AnExceptionLeavesTheViewIdleAndTheNextTickRunsNormally)
{
    InTheMiddleOfAMove();
    // The throw starts inside OnTimer and must not come out of it, or the test would end here.
    view->m_clockSeconds = []() -> std::time_t { throw std::runtime_error("clock broken"); };
    view->OnTimer(1);
    ExpectIdle();
    EXPECT_TRUE(LogHas("CViewCad::OnTimer"));
    EXPECT_TRUE(LogHas("Exception: clock broken"));
    EXPECT_EQ(Reports(), 1);

    // The next tick: the history is remembered again.
    std::time_t now = 100;
    // A working clock replaces the throwing one, and the history is emptied so that its single
    // entry can only come from this tick.
    view->m_clockSeconds = [&] { return now; };
    view->m_history.DeleteAll();
    view->OnTimer(1);
    EXPECT_EQ(view->m_history.GetCount(), 1);
}

TEST_F(Report, AnOverlayZoneNamesItselfAndOneMinuteHasOneReport)
{
    view->m_overlayProbe = [](int zone) {
        if (zone == 3)
            throw std::runtime_error("cross-hair");
    };
    // Both faults fall in the same second of the report clock, so two paints give one report. The
    // command is set up again each time because the first fault ended it.
    for (int i = 0; i < 2; ++i) {
        InTheMiddleOfAMove();
        QImage window(view->viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&window);
        view->PaintWindow(painter);
        ExpectIdle();
    }
    EXPECT_TRUE(LogHas("CViewCad::DisegnaElementiDinamici - ZonaCrash=3"));
    EXPECT_EQ(Reports(), 1);
    // A minute later a fault is reported again.
    g_crashSeconds += 61;
    // Zone 3 now passes and zone 20 throws, so the log line shows that the number follows the zone
    // being drawn. At 61 seconds after the first report, the second one is let through.
    view->m_overlayProbe = [](int zone) {
        if (zone == 20)
            throw std::runtime_error("tips");
    };
    QImage window(view->viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&window);
    view->PaintWindow(painter);
    EXPECT_EQ(Reports(), 2);
    EXPECT_TRUE(LogHas("CViewCad::DisegnaElementiDinamici - ZonaCrash=20"));
}
