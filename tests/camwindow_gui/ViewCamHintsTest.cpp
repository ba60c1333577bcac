// The editing hints of a CAM view while a command drags from a base point.
#include "CamCommandsFixture.h"
#include "ui/InfoBox.h"

TEST_F(CamCommands, DraggingShowsTheCursorTipAndTheReferenceLines)
{
    CElement* line = AddLine(*drawing, 10, 0, 20, 0);
    line->SetSelected(true, 0);
    Type("MOVE 0,0");
    ASSERT_EQ(view->m_nCommandState, 249);
    view->CursorStep(CPointListPoint(30, 40, 1));
    view->UpdateEditingHints();
    ASSERT_TRUE(view->m_referenceLines.shown);
    EXPECT_TRUE(view->m_referenceLines.hasArc);
    ASSERT_EQ(view->m_hints.size(), 3u); // the tip, the length and the angle
    EXPECT_EQ(view->m_hints[0]->m_lines.front().toStdString(), "Smart Polar Snap : 50.0000 < 53.13\xC2\xB0");
    EXPECT_EQ(view->m_hints[1]->m_lines.front().toStdString(), "50.0000");
    // Without the options only nothing shows.
    g_Opzioni.VisualizzaTooltipSuCursore = 0;
    g_Opzioni.VisualizzaLineediRiferimento = 0;
    view->UpdateEditingHints();
    EXPECT_TRUE(view->m_hints.empty());
    EXPECT_FALSE(view->m_referenceLines.shown);
    Type("ESC");
    // No command: no hints.
    g_Opzioni.VisualizzaTooltipSuCursore = 1;
    view->UpdateEditingHints();
    EXPECT_TRUE(view->m_hints.empty());
}
