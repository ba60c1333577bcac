// The CAM view's readers of typed answers and its prompt variants.
#include "CamCommandsFixture.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <QMenuBar>

#include <functional>

#include <cmath>
#include <limits>

TEST_F(CamCommands, TypedAnswersAreReadOrLeaveTheValueAlone)
{
    const double kept = -7.0;
    const struct {
        const char* text;
        double factor;
        bool ok;
        double value;
    } lengths[] = {
        {"12.5", 1.0, true, 12.5},  {"2*3+1", 2.0, true, 14.0}, {"", 1.0, false, kept},
        {"abc)", 1.0, false, kept}, {"4", 25.4, true, 101.6},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.text);
        messages.messages.clear();
        double value = kept;
        EXPECT_EQ(view->ParseLength(c.text, &value, c.factor), c.ok);
        EXPECT_NEAR(value, c.value, 1e-9);
    }
    double radians = kept;
    EXPECT_TRUE(view->ParseAngle("90", &radians));
    EXPECT_NEAR(radians, std::acos(-1.0) / 2, 1e-12);
    radians = kept;
    EXPECT_FALSE(view->ParseAngle("", &radians));
    EXPECT_EQ(radians, kept);

    int whole = 3;
    EXPECT_TRUE(view->ParseInt(" -12x", &whole));
    EXPECT_EQ(whole, -12);
    EXPECT_FALSE(view->ParseInt("", &whole));
    EXPECT_EQ(whole, -12);
    long big = 0;
    EXPECT_TRUE(view->ParseLong("123456789", &big));
    EXPECT_EQ(big, 123456789L);
    std::string word = "old";
    EXPECT_TRUE(view->ParseWord("  name with blanks \t", &word));
    EXPECT_EQ(word, "name with blanks");

    const struct {
        const char* text;
        bool ok;
        int index;
    } options[] = {{"YES", true, 0}, {"N", true, 1}, {"", false, 5}, {"Q", false, 5}};
    for (const auto& c : options) {
        SCOPED_TRACE(c.text);
        int index = 5;
        EXPECT_EQ(view->ParseOptionLetter(c.text, "YN", &index), c.ok);
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(CamCommands, PromptVariantsShowTheirTextAndUpperCasingFollowsTheTokenMode)
{
    ASSERT_TRUE(view->SetPromptFormatted(210, 63308, 2.5, true));
    EXPECT_EQ(LastLine(), "Specify X spacing <2.5000>: ");
    EXPECT_EQ(view->m_nCommandState, 210);
    EXPECT_EQ(view->m_nPickMode, 0);
    ASSERT_TRUE(view->SetPromptTwoPoint(249, 63311, "ON"));
    EXPECT_EQ(LastLine(), FormatC(LoadString(63311).c_str(), "ON"));
    EXPECT_EQ(view->m_cmd.wantsPoint, 1);

    // What follows the prompt, upper-cased only in token mode.
    CViewCam_EditPanel* panel = view->GetEditPanel();
    panel->SetText(panel->GetText() + "abc");
    view->SetTokenMode(false);
    EXPECT_EQ(view->m_bTokenMode, 0);
    EXPECT_EQ(panel->GetTypedText(), "abc");
    view->SetTokenMode(true);
    EXPECT_EQ(view->m_bTokenMode, 1);
    EXPECT_EQ(panel->GetTypedText(), "ABC");
    Type("ESC");
}

namespace {

// The action of the main frame's menu bar that carries the command id.
QAction* MenuAction(QMenuBar* bar, unsigned id)
{
    std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* action : actions) {
            if (action->menu()) {
                if (QAction* found = find(action->menu()->actions()))
                    return found;
            } else if (ActionCommandId(action) == id) {
                return action;
            }
        }
        return nullptr;
    };
    return find(bar->actions());
}

} // namespace

// A menu word that runs nothing (REGEN is no CAM word, and the area
// clearance and drilling words start no command) leaves its echo and a fresh
// prompt: the next menu word runs on its own line, and Enter repeats it.
TEST_F(CamCommands, MenuWordsThatRunNothingLeaveAFreshPromptForTheNext)
{
    QMenuBar* bar = frame.menuBar();
    ASSERT_NE(MenuAction(bar, 34095), nullptr); // "Show bridges": the CAM menu is up

    MenuAction(bar, 33688)->trigger(); // "Regenerate", echoed
    EXPECT_EQ(LastLine(), "Command: ");
    EXPECT_TRUE(PanelHas("Command: REGEN\r\nCommand: "));
    for (unsigned id : {34135u, 34141u}) { // area clearance, drilling
        QAction* action = MenuAction(bar, id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        EXPECT_EQ(LastLine(), "Command: ") << id;
        EXPECT_EQ(view->m_nCommand, 0) << id;
    }
    EXPECT_TRUE(PanelHas("ADD_AREA_CLEARANCE_TP\r\nCommand: ADD_DRILLING_TP\r\nCommand: "));
    const int shown = view->m_bShowBridges;
    MenuAction(bar, 34095)->trigger();
    EXPECT_EQ(view->m_bShowBridges, 1 - shown);
    EXPECT_FALSE(PanelHas("TPADD_") || PanelHas("REGENSHOW"));
    Type("");
    EXPECT_EQ(view->m_bShowBridges, shown);
    EXPECT_EQ(view->m_nCommand, 0);
}
