// The CAD view's timers: the crash-recovery backup on a clock of the
// test's, the deferred refresh, the blinking highlight.
#include "CadGuiFixture.h"

#include <filesystem>

namespace {

class Timers : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        g_Opzioni.CAD_BACKUP = 1;
        g_Opzioni.SecondsBetweenBackupsCad = 120;
        path = SavedDrawing("plan.mk1");
        child = Open(path);
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        view->m_clockSeconds = [this] { return now; };
        view->m_clockMs = [this] { return now * 1000 + ms; };
        drawing->m_tLastBackup = int32_t(now);
    }

    // An edit of the drawing, as a command makes one.
    void Edit(int lines = 1)
    {
        drawing->Lock();
        for (int i = 0; i < lines; ++i)
            AddLine(*drawing, i, 100, i + 1, 110);
        drawing->Unlock();
        drawing->SaveUndoState();
    }

    std::string Backup() const { return dir.file("plan.bck1"); }

    std::string path;
    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    CCadDrawing* drawing = nullptr;
    std::time_t now = 1000000;
    int64_t ms = 0;
};

} // namespace

TEST_F(Timers, AnEditedDrawingIsBackedUpAfterTheInterval)
{
    Edit();
    now += 100;
    view->OnTimer(1);
    drawing->WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    now += 21;
    view->OnTimer(1);
    drawing->WaitBackup();
    ASSERT_TRUE(std::filesystem::exists(Backup()));
    EXPECT_FALSE(std::filesystem::exists(Backup() + ".temp"));
    CCadDrawing restored;
    ASSERT_TRUE(restored.OpenFile(Backup(), true, 0));
    EXPECT_EQ(restored.GetCurves()->CountValid(), 4);

    // Nothing new while nothing changes.
    std::filesystem::remove(Backup());
    now += 500;
    view->OnTimer(2);
    drawing->WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(Backup()));
}

TEST_F(Timers, NoBackupWhileAScriptHoldsTheDocumentOrWithTheOptionOff)
{
    Edit();
    child->GetDocument()->m_nScriptLocks = 1;
    for (int i = 0; i < 5; ++i) {
        now += 1000;
        view->OnTimer(1);
    }
    drawing->WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    child->GetDocument()->m_nScriptLocks = 0;
    g_Opzioni.CAD_BACKUP = 0;
    now += 1000;
    view->OnTimer(1);
    drawing->WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    // A command still counted in: the backup waits for a later tick.
    g_Opzioni.CAD_BACKUP = 1;
    drawing->Lock();
    view->OnTimer(1);
    drawing->WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    drawing->Unlock();
    view->OnTimer(1);
    drawing->WaitBackup();
    EXPECT_TRUE(std::filesystem::exists(Backup()));
}

TEST_F(Timers, ClosingRightAfterATickStartedABackupWaitsForIt)
{
    // Large enough that its file is still being written when the window closes.
    Edit(20000);
    now += 121;
    view->OnTimer(1);
    messages.answers = {IDNO};
    EXPECT_TRUE(child->close());
    // The close waited for the backup before anything of the drawing went.
    EXPECT_EQ(drawing->m_bBackupRunning.load(), 0);
    delete child; // what the deferred delete does
    CCadDrawing restored;
    ASSERT_TRUE(restored.OpenFile(Backup(), true, 0));
    EXPECT_EQ(restored.GetCurves()->CountValid(), 20003);
}

TEST_F(Timers, AScrollIsRenderedInFullASecondAfterItBegan)
{
    view->ZoomByFactor(3, false);
    view->OnScroll(Qt::Horizontal, SB_LINERIGHT, 0);
    EXPECT_EQ(view->m_bScrollPending, 1);
    ms += 900;
    view->OnTimer(1);
    EXPECT_EQ(view->m_bScrollPending, 1);
    ms += 101;
    view->m_bBufferValid = 1;
    view->OnTimer(1);
    EXPECT_EQ(view->m_bScrollPending, 0);
    EXPECT_EQ(view->m_bBufferValid, 0);
}

TEST_F(Timers, TheHighlightBlinksRedAndGreenOnTheSlowTimer)
{
    view->m_blinkElement.SetLine(0, 0, 10, 10);
    view->m_blinkElement.SetCurve(view->m_blinkElement.DetachCurve(), false, ELEM_LINE);
    for (const int start : {0, -3}) {
        view->m_nBlinkCounter = start;
        std::vector<COLORREF> colours;
        for (int i = 0; i < 3; ++i) {
            view->OnTimer(2);
            colours.push_back(view->m_crBlink);
            view->OnTimer(1); // the fast timer leaves it alone
        }
        const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
        EXPECT_EQ(colours, (std::vector<COLORREF>{start % 2 == 0 ? red : green, start % 2 == 0 ? green : red,
                                                  start % 2 == 0 ? red : green}))
            << start;
    }
}
