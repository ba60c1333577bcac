#include "CadCommandFixture.h"

#include "cad/PromptOptions.h"
#include "cad/gui/FileInfoDlg.h"
#include "cad/gui/SnapBar.h"
#include "cad/gui/ViewCadMenu.h"
#include "core/HelpService.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <clocale>
#include <string>

namespace {

// Records which help pages were asked for.
struct HelpRecorder : IHelpService {
    HelpRecorder() : previous(SetHelpService(this)) {}
    ~HelpRecorder() override { SetHelpService(previous); }
    void ShowHelpTopic(uint32_t) override {}
    void ShowHelpContents() override { pages.push_back("contents"); }
    void ShowNamedTopic(const std::string& page) override { pages.push_back(page); }
    std::vector<std::string> pages;
    IHelpService* previous;
};

// A view's switches without a view: what the CAM window's view offers.
struct FakeSnapView : ISnapBarView {
    bool GetSnapSwitch(ESnapSwitch which) const override { return on[int(which)]; }
    void ToggleSnapSwitch(ESnapSwitch which) override
    {
        on[int(which)] = !on[int(which)];
        toggled.push_back(which);
    }
    QWidget* GetSnapBarFocus() override { return nullptr; }
    bool on[kSnapSwitchCount] = {};
    std::vector<ESnapSwitch> toggled;
};

bool IsBlue(const QToolButton* button)
{
    return button->palette().color(QPalette::ButtonText) == QColor(0, 0, 255);
}

} // namespace

// Each menu word runs as its table says: echoed words appear once on the
// command line, the others are typed there after the prompt; both start
// their command.
TEST_F(CadCommands, MenuCommandsRunTheirWords)
{
    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    for (const SCadMenuWord& w : CadMenuWords()) {
        SCOPED_TRACE(w.word);
        // Properties of nothing open no window.
        line->SetSelected(std::string(w.word) != "PROPERTY", 1);
        panel->SetText({});
        view->EndCommand(false, false, false, true);
        ASSERT_TRUE(child->Commands().Execute(w.id));
        const std::string first = std::string(w.word).substr(0, std::string(w.word).find(' '));
        const std::string text = panel->GetText();
        EXPECT_NE(text.find("Command: " + std::string(w.word)), std::string::npos) << text;
        EXPECT_EQ(text.find(w.word), text.rfind(w.word)) << text;
        if (first != "PROPERTY" && first != "U" && first != "REDO") {
            EXPECT_EQ(view->m_strCommandWord, first);
        }
        view->CancelCommand(false);
        drawing->m_undo.ClearRedo();
    }
}

// The snap commands exclude each other as tabled, from the menu, the snap
// bar and a typed word alike; "None" clears all but smart polar 45.
TEST_F(CadCommands, SnapModesExcludeEachOther)
{
    CSnapSettings& s = view->m_snap;
    auto state = [&] {
        return std::to_string(s.m_bGridSnap) + std::to_string(s.m_bPolarSnap) +
               std::to_string(s.m_bSmartPolarSnap) + std::to_string(s.m_bOrthoSnap) +
               std::to_string(drawing->m_bRasterSnap) + std::to_string(s.m_bSmartPolarSnap45);
    };
    const struct {
        const char* start; // grid, polar, smart, ortho, raster, smart45
        unsigned id;
        const char* end;
    } cases[] = {
        {"000011", 33210, "100001"}, {"100000", 33210, "000000"}, {"100110", 33211, "010010"},
        {"010000", 33211, "000000"}, {"101000", 33211, "011000"}, {"111000", 33756, "000100"},
        {"100100", 33882, "001000"}, {"111111", 33166, "000001"}, {"000100", 33882, "001000"},
    };
    for (const auto& c : cases) {
        s.m_bGridSnap = c.start[0] - '0';
        s.m_bPolarSnap = c.start[1] - '0';
        s.m_bSmartPolarSnap = c.start[2] - '0';
        s.m_bOrthoSnap = c.start[3] - '0';
        drawing->m_bRasterSnap = c.start[4] - '0';
        s.m_bSmartPolarSnap45 = c.start[5] - '0';
        ASSERT_TRUE(child->Commands().Execute(c.id));
        EXPECT_EQ(state(), c.end) << c.start << " " << c.id;
    }

    // An object-snap kind chosen twice is as before, and its candidates are searched again.
    s.m_nObjectSnapKinds = 0x0001;
    child->Commands().Execute(33165);
    EXPECT_EQ(s.m_nObjectSnapKinds, 0x0081);
    child->Commands().Execute(33165);
    EXPECT_EQ(s.m_nObjectSnapKinds, 0x0001);

    // The menu's checks: End Point and Node set leave None unchecked.
    s.m_nObjectSnapKinds = 0x0401;
    s.m_bGridSnap = s.m_bPolarSnap = s.m_bSmartPolarSnap = s.m_bOrthoSnap = 0;
    drawing->m_bRasterSnap = 0;
    QAction action;
    const struct {
        unsigned id;
        bool checked;
    } checks[] = {{33788, true}, {33758, true}, {33159, false}, {33166, false}, {33210, false}};
    for (const auto& c : checks) {
        EXPECT_TRUE(child->Commands().Update(c.id, &action));
        EXPECT_EQ(action.isChecked(), c.checked) << c.id;
    }
    s.m_nObjectSnapKinds = 0;
    child->Commands().Update(33166, &action);
    EXPECT_TRUE(action.isChecked());
}

// The snap bar shows the view's switches and runs the view's commands: SNAP
// pressed while ORTHO is on leaves SNAP pressed in blue and ORTHO released
// in black; a typed word shows at the view's next signal.
TEST_F(CadCommands, TheSnapBarFollowsTheViewsSwitches)
{
    CSnapBarCad bar;
    view->m_snap.m_bOrthoSnap = 1;
    view->m_snap.m_bGridSnap = 0;
    bar.SetView(view);
    QObject::connect(view, &CViewCad::SnapSwitchesChanged, &bar, &CSnapBarBase::SyncButtons);
    QToolButton* snap = bar.GetButton(ESnapSwitch::gridSnap);
    QToolButton* ortho = bar.GetButton(ESnapSwitch::ortho);
    EXPECT_TRUE(ortho->isChecked());
    EXPECT_TRUE(IsBlue(ortho));
    snap->click();
    EXPECT_TRUE(view->m_snap.m_bGridSnap);
    EXPECT_FALSE(view->m_snap.m_bOrthoSnap);
    EXPECT_TRUE(snap->isChecked());
    EXPECT_TRUE(IsBlue(snap));
    EXPECT_FALSE(ortho->isChecked());
    EXPECT_FALSE(IsBlue(ortho));

    Type("ORTHO");
    Type("ON");
    EXPECT_TRUE(view->m_snap.m_bOrthoSnap);
    emit view->SnapSwitchesChanged();
    EXPECT_TRUE(ortho->isChecked());
    EXPECT_TRUE(IsBlue(ortho));
    EXPECT_FALSE(snap->isChecked());

    // The menu's command reaches the bar as well.
    child->Commands().Execute(33757);
    EXPECT_EQ(bar.GetButton(ESnapSwitch::objectSnap)->isChecked(), bool(view->m_snap.m_bObjectSnap));
}

TEST(SnapBar, TheCamBarRunsItsViewsToggles)
{
    FakeSnapView view;
    view.on[int(ESnapSwitch::polar)] = true;
    CSnapBarCam bar;
    EXPECT_EQ(bar.GetTemplateId(), 503);
    bar.GetButton(ESnapSwitch::gridSnap)->click(); // no view yet: nothing changes
    EXPECT_FALSE(bar.GetButton(ESnapSwitch::gridSnap)->isChecked());
    bar.SetView(&view);
    EXPECT_TRUE(bar.GetButton(ESnapSwitch::polar)->isChecked());
    for (int i = 0; i < kSnapSwitchCount; ++i)
        bar.GetButton(ESnapSwitch(i))->click();
    ASSERT_EQ(view.toggled.size(), size_t(kSnapSwitchCount));
    for (int i = 0; i < kSnapSwitchCount; ++i) {
        EXPECT_EQ(view.toggled[size_t(i)], ESnapSwitch(i));
        EXPECT_EQ(bar.GetButton(ESnapSwitch(i))->isChecked(), ESnapSwitch(i) != ESnapSwitch::polar);
    }
    EXPECT_EQ(bar.GetButton(ESnapSwitch::smartPolar)->toolTip(), "Smart Polar Snap!");
}

// Undo and Redo name the step they revert; with nothing to revert they are
// disabled and say only what they are.
TEST_F(CadCommands, UndoAndRedoNameTheirSteps)
{
    QAction undo, redo;
    child->Commands().Update(33152, &undo);
    child->Commands().Update(33227, &redo);
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_EQ(undo.text(), "Undo\tCtrl+Z");
    EXPECT_FALSE(redo.isEnabled());
    EXPECT_EQ(redo.text(), "Redo\tCtrl+Y");

    AddLine(*drawing, 0, 0, 10, 0)->SetSelected(true, 1);
    Type("MOVE 0,0 5,0");
    const std::string caption = drawing->m_undo.GetUndoCaption();
    ASSERT_FALSE(caption.empty());
    child->Commands().Update(33152, &undo);
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_EQ(undo.text().toStdString(), "Undo: " + caption + "\tCtrl+Z");
    child->Commands().Execute(33152);
    child->Commands().Update(33227, &redo);
    EXPECT_TRUE(redo.isEnabled());
    EXPECT_EQ(redo.text().toStdString(), "Redo: " + caption + "\tCtrl+Y");
}

TEST(PromptOptions, CapitalsOfEachOptionAreItsKey)
{
    auto keys = [](const std::string& prompt) {
        std::string all;
        for (const SPromptOption& o : PromptOptions(prompt))
            all += o.text + "=" + o.key + ";";
        return all;
    };
    EXPECT_EQ(keys("Specify first vertex or [Object/Add/Subtract]: "), "Object=O;Add=A;Subtract=S;");
    EXPECT_EQ(keys("Specify on/off snap mode or [ON/OFF/Aspect/Rotate/Style] <10.00>: "),
              "ON=ON;OFF=OFF;Aspect=A;Rotate=R;Style=S;");
    EXPECT_EQ(keys("Command: "), "");
    EXPECT_EQ(keys("odd ] and [ order"), "");
    EXPECT_EQ(keys("open [ only"), "");
    EXPECT_EQ(PromptOptions("[A/B/C/D/E/F/G/H/I/J/K/L]").size(), 10u);
}

// The context menu offers the prompt's options above Enter; choosing one
// types its key.
TEST_F(CadCommands, TheContextMenuOffersThePromptsOptions)
{
    Type("AREA");
    ASSERT_EQ(view->m_nStepCode, 321);
    std::vector<QString> items;
    bool propertiesEnabled = true;
    bool polarChecked = !view->m_snap.m_bPolarSnap;
    view->m_menuTracker = [&](QMenu& menu, QPoint) {
        for (QAction* a : menu.actions()) {
            items.push_back(a->text());
            if (ActionCommandId(a) == 34071)
                propertiesEnabled = a->isEnabled();
            if (ActionCommandId(a) == 33211)
                polarChecked = a->isChecked();
        }
        return 33246u + 1u;
    };
    view->ShowContextMenu(10, 10);
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0], "Object");
    EXPECT_EQ(items[1], "Add");
    EXPECT_EQ(items[2], "Subtract");
    EXPECT_EQ(view->m_optionKeys, (std::vector<std::string>{"O", "A", "S"}));
    EXPECT_FALSE(propertiesEnabled);
    EXPECT_EQ(polarChecked, bool(view->m_snap.m_bPolarSnap));
    // "Add" was chosen: the command line took "A".
    EXPECT_NE(panel->GetText().find("Subtract]: A"), std::string::npos) << panel->GetText();

    // A later menu at a prompt without options has none.
    view->CancelCommand(false);
    items.clear();
    view->m_menuTracker = [&](QMenu& menu, QPoint) {
        for (QAction* a : menu.actions())
            items.push_back(a->text());
        return 0u;
    };
    view->ShowContextMenu(10, 10);
    EXPECT_TRUE(view->m_optionKeys.empty());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], "Enter");
}

// F1 opens the page of the running command, or the manual at idle.
TEST_F(CadCommands, HelpOpensTheRunningCommandsPage)
{
    HelpRecorder help;
    child->Commands().Execute(57670);
    AddLine(*drawing, 0, 0, 10, 0)->SetSelected(true, 1);
    Type("MOVE");
    child->Commands().Execute(57670);
    EXPECT_EQ(help.pages, (std::vector<std::string>{"contents", "ACR.MOVE.htm"}));
}

// "Close" asks whether to save a changed drawing, as closing the window does.
TEST_F(CadCommands, CloseAsksBeforeAChangedDrawingGoes)
{
    AddLine(*drawing, 0, 0, 1, 1);
    drawing->SetModified();
    messages.answers = {IDCANCEL};
    ASSERT_TRUE(child->Commands().Execute(32859));
    QApplication::processEvents();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Save changes to Untitled?");
    EXPECT_TRUE(frame.GetMdiArea()->subWindowList().contains(child));
}

// File Info shows when and by what the drawing was created and last saved.
TEST_F(CadCommands, FileInfoShowsTheDrawingsHistory)
{
    std::tm created{};
    created.tm_year = 2024 - 1900;
    created.tm_mon = 2;
    created.tm_mday = 5;
    created.tm_hour = 14;
    created.tm_min = 7;
    created.tm_sec = 9;
    created.tm_isdst = -1;
    drawing->m_tCreated = int32_t(std::mktime(&created));
    drawing->m_strCreator = "Some Cad 1.0";
    const std::string path = dir.file("info.mk1");
    ASSERT_TRUE(drawing->SaveFile(path, false));
    // Saving names this program as the last saver.
    EXPECT_EQ(drawing->m_strSaver, CCadDrawing::ProgramSignature());

    const std::string format = g_strDateFormat;
    g_strDateFormat = "%B %d, %Y ";
    // Month names follow the user's locale: English here, whatever the run's.
    const std::string timeLocale = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    QString createdLine, savedLine;
    answer = [&](QDialog& dialog) {
        auto& info = static_cast<CFileInfoDlg&>(dialog);
        info.InitDialog();
        createdLine = info.GetCreatedLine()->text();
        savedLine = info.GetSavedLine()->text();
        return int(IDOK);
    };
    child->Commands().Execute(34153);
    g_strDateFormat = format;
    std::setlocale(LC_TIME, timeLocale.c_str());
    EXPECT_EQ(createdLine, "Created on March 05, 2024  - 14:07:09 by Some Cad 1.0");
    EXPECT_TRUE(savedLine.startsWith("Last modified on ")) << savedLine.toStdString();
    EXPECT_TRUE(savedLine.endsWith(QString::fromStdString(" by " + CCadDrawing::ProgramSignature())));

    // Without a drawing the lines keep their template texts.
    CFileInfoDlg empty;
    empty.InitDialog();
    EXPECT_EQ(empty.GetCreatedLine()->text(), "Created on");
}
