/*
 * Exercises the main window: which toolbars show with which document, the combos in the format
 * bars, the saved layout, the title, the message pane and the menu commands. Most tests load a
 * fresh frame with id 128, create the toolbars and then find them by id through the frame.
 * Creating a child from template 278 or 469 brings up the drawing or the machining set of bars.
 * The fixture starts each of its tests with empty settings, so that what one test remembers cannot
 * decide the outcome of the next.
 */
#include "AppFixture.h"

#include "app/FrameTitle.h"
#include "app/MainFrame.h"
#include "core/ProgramGlobals.h"
#include "core/SystemFunctions.h"
#include "ui/bars/ControlStatusBar.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/bars/ToolBarFrame.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/menu/NewFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>

#include <algorithm>

namespace {

// The user data folder and the application names belong to the whole process, so each test
// redirects them in SetUp. TearDown puts the folder back and clears the organization name before
// the base fixture is torn down.
class MainFrameTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_oldUserData = g_strUserDataFolder;
        g_strUserDataFolder = home + "/";
        // A QSettings built without arguments finds its store through these two names, so they
        // must be set before the clear below; otherwise the clear would hit another store.
        QCoreApplication::setOrganizationName(QStringLiteral("MarlekTeam software"));
        QCoreApplication::setApplicationName(QStringLiteral("MainFrameTest"));
        QSettings().clear();
    }
    void TearDown() override
    {
        QCoreApplication::setOrganizationName(QString());
        g_strUserDataFolder = m_oldUserData;
        AppFixture::TearDown();
    }

    // The ids come back in the order of the MainToolbars table, not in screen order, so the
    // expected lists must follow that table. It asks isHidden rather than isVisible because
    // isVisible is also false for a bar whose window is not on screen.
    static std::vector<int> ShownToolbars(const QMainWindow& frame)
    {
        std::vector<int> shown;
        for (const SMainToolbar& toolbar : MainToolbars())
            if (const CToolBarEx* bar = CToolBarEx::FindToolBar(&frame, toolbar.id); bar && !bar->isHidden())
                shown.push_back(toolbar.id);
        return shown;
    }

private:
    std::string m_oldUserData;
};

TEST(MainFrameTables, RelatedCaptionsAndLayoutsPerScreen)
{
    // The main toolbar has no relatives, and 999 gives an empty list too instead of failing.
    EXPECT_TRUE(RelatedToolbarCaptions(128).isEmpty());
    EXPECT_TRUE(RelatedToolbarCaptions(999).isEmpty());
    const QStringList cad = {"Cad #1", "Format", "Modify", "Snap"};
    // Every bar of a set gives the captions of the whole set, its own included: 325 is itself
    // "Format" and still gets all four.
    for (int id : {278, 294, 295, 325})
        EXPECT_EQ(RelatedToolbarCaptions(id), cad) << id;
    const QStringList cam = {"Cam #1", "Format Cam", "Modify Cam", "Moving starting point", "Snap Cam"};
    for (int id : {469, 131, 130, 134, 135})
        EXPECT_EQ(RelatedToolbarCaptions(id), cam) << id;
    EXPECT_EQ(GetToolbarCaption(325), QStringLiteral("Format"));
    EXPECT_TRUE(GetToolbarCaption(1).isEmpty());

    // The heights sit on both sides of each limit: 767 still gives L600 and 768 gives L768, 1023
    // still gives L768 and 1024 gives L1024.
    const std::pair<int, const char*> layouts[] = {{600, "L600"},   {700, "L600"},  {767, "L600"},
                                                   {768, "L768"},   {900, "L768"},  {1023, "L768"},
                                                   {1024, "L1024"}, {1440, "L1024"}};
    for (const auto& [height, name] : layouts)
        EXPECT_EQ(DefaultLayoutName(height), QLatin1String(name)) << height;
}

TEST_F(MainFrameTest, OnlyTheMainToolbarShowsWithoutADocument)
{
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    // Remembered from an earlier session: the format bar shown, the main bar hidden.
    ShowToolbar(&frame, 325, 1);
    // Both remembered states are the reverse of what is expected below, so the test passes only if
    // having no document outweighs them.
    SetToolbarShown(128, 0);
    CreateMainToolbars(&frame);
    InstallToolbarIdleRule(&frame);
    frame.show();
    for (const SMainToolbar& toolbar : MainToolbars())
        EXPECT_NE(CToolBarEx::FindToolBar(&frame, toolbar.id), nullptr) << toolbar.id;
    EXPECT_EQ(ShownToolbars(frame), std::vector<int>{128});

    // A document window shows its set as remembered; closing the last
    // document leaves the main toolbar alone again.
    ShowToolbar(&frame, 294, 0);
    CNewMultiDocTemplate cad(278);
    CNewMultiDocTemplate cam(469);
    CNewMDIChildWnd* drawing = frame.CreateChild(&cad, new QLabel, QStringLiteral("a.mk1"));
    ASSERT_NE(drawing, nullptr);
    // Events are run before each look at the bars, so that changes made through the event loop
    // have taken place.
    QCoreApplication::processEvents();
    // 294 is absent because it was switched off above, and 128 gives way to the drawing's own bar
    // 278.
    EXPECT_EQ(ShownToolbars(frame), (std::vector<int>{278, 295, 325}));
    CNewMDIChildWnd* machining = frame.CreateChild(&cam, new QLabel, QStringLiteral("b.mk2"));
    ASSERT_NE(machining, nullptr);
    QCoreApplication::processEvents();
    // Nothing was switched off in this set, so all five bars show. The choice made for 294 touches
    // only the drawing set.
    EXPECT_EQ(ShownToolbars(frame), (std::vector<int>{469, 131, 130, 134, 135}));
    frame.GetMdiArea()->setActiveSubWindow(drawing);
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownToolbars(frame), (std::vector<int>{278, 295, 325}));
    frame.GetMdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions posted at this level, so they are sent by
    // hand. Child windows that wait for deletion are then really gone before the bars are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownToolbars(frame), std::vector<int>{128});
}

TEST_F(MainFrameTest, FormatToolbarsHostTheirCombos)
{
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    CreateMainToolbars(&frame);
    // One row per combo. The width wide is for screens of 1024 and more, narrow for smaller ones.
    // A visibleRows of 0 skips that check, but a dropWidth of 0 is compared and means that the
    // list has no minimum width.
    struct Case {
        int toolbar;
        unsigned command;
        const char* runtimeClass; // null: a plain combo
        int wide, narrow, visibleRows, dropWidth;
    };
    const Case cases[] = {
        {325, ID_COMBO_LAYER, "CComboBoxLayer", 250, 200, 20, 300},
        {325, ID_COMBO_LINE_COLOR, "CComboBoxSuper", 120, 100, 0, 0},
        {325, ID_COMBO_FILL_COLOR, "CComboBoxSuper", 120, 120, 0, 0},
        {325, ID_COMBO_FILL_TRANSPARENCY, nullptr, 80, 80, 22, 0},
        {134, ID_COMBO_LAYER, "CComboBoxLayerCam", 250, 200, 20, 300},
        {134, ID_COMBO_LINE_COLOR, "CComboBoxSuper", 120, 100, 0, 0},
    };
    for (const Case& c : cases) {
        QComboBox* combo = GetFormatCombo(&frame, c.toolbar, c.command);
        ASSERT_NE(combo, nullptr) << c.toolbar << " " << c.command;
        const auto* owner = qobject_cast<CComboBoxSuper*>(combo);
        // EXPECT_STREQ takes two null pointers as equal and null as different from any string. One
        // line thus checks both the class name of the special combos and that the plain one is not
        // a CComboBoxSuper.
        EXPECT_STREQ(owner ? owner->GetRuntimeClass() : nullptr, c.runtimeClass) << c.command;
        if (owner) {
            EXPECT_EQ(owner->GetItemHeight(), 20);
        }
        if (c.visibleRows) {
            EXPECT_EQ(combo->maxVisibleItems(), c.visibleRows) << c.command;
        }
        EXPECT_EQ(combo->view()->minimumWidth(), c.dropWidth) << c.command;
        // The combo stands where the toolbar table has its command.
        const CToolBarEx* bar = CToolBarEx::FindToolBar(&frame, c.toolbar);
        const std::vector<unsigned> ids = bar->GetButtonIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), c.command), ids.end()) << c.command;
    }
    // A combo is found only on a bar that has it: 134 has no fill colour, and 278 has no layer
    // combo. Both lookups give null.
    EXPECT_EQ(GetFormatCombo(&frame, 134, ID_COMBO_FILL_COLOR), nullptr);
    EXPECT_EQ(GetFormatCombo(&frame, 278, ID_COMBO_LAYER), nullptr);

    // The widths follow the screen, widened where the texts need it: one bar
    // of each kind laid out twice.
    for (const int screenWidth : {1280, 800})
        for (const Case& c : cases) {
            // The bar needs no frame here, because the screen width is passed in rather than read
            // from the real screen.
            CToolBarEx bar;
            ASSERT_TRUE(bar.LoadToolBar(c.toolbar));
            CreateFormatCombos(&bar, screenWidth);
            const QWidget* combo = bar.GetControl(c.command);
            ASSERT_NE(combo, nullptr);
            // The special combos may grow beyond the table value to fit their texts, so only the
            // least width is checked: the layer combo gets 250 or more at 1280 and 200 or more at
            // 800. The plain combo must be 80 exactly at both.
            if (c.runtimeClass)
                EXPECT_GE(combo->width(), screenWidth < 1024 ? c.narrow : c.wide)
                    << c.command << " " << screenWidth;
            else
                EXPECT_EQ(combo->width(), c.wide) << c.command << " " << screenWidth;
        }
}

TEST_F(MainFrameTest, CustomizingAHiddenToolbarShowsItFirst)
{
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    CreateMainToolbars(&frame);
    frame.show();
    ShowToolbar(&frame, 294, 0);
    // Asking for the bar has a side effect: it is shown, and the shown state is also remembered.
    // An id without a bar, such as 999, gives null.
    CToolBarEx* bar = GetToolbarForCustomize(&frame, 294);
    ASSERT_EQ(bar, CToolBarEx::FindToolBar(&frame, 294));
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(IsToolbarShown(294), 1);
    EXPECT_EQ(GetToolbarForCustomize(&frame, 999), nullptr);
}

TEST_F(MainFrameTest, FirstStartLayoutFollowsTheScreen)
{
    // The format bars start a second row; small screens put the editing and
    // snap bars on the left edge.
    for (const int height : {700, 900, 1200}) {
        CNewMDIFrameWnd frame;
        ASSERT_TRUE(frame.LoadFrame(128));
        CreateMainToolbars(&frame);
        // False means that no saved layout was found and the default for this height was applied.
        // Nothing in the loop saves one, so each round is a first start.
        EXPECT_FALSE(RestoreFrameLayout(&frame, height));
        const auto bar = [&frame](int id) { return CToolBarEx::FindToolBar(&frame, id); };
        // 700 lies below the limit of 768 and puts both bars on the left; 900 and 1200 leave them
        // at the top.
        const Qt::ToolBarArea editing = height < 768 ? Qt::LeftToolBarArea : Qt::TopToolBarArea;
        for (int id : {294, 131})
            EXPECT_EQ(frame.toolBarArea(bar(id)), editing) << height << " " << id;
        for (int id : {128, 278, 469, 325, 134})
            EXPECT_EQ(frame.toolBarArea(bar(id)), Qt::TopToolBarArea) << height << " " << id;
        // A break in front of bar 325 is what makes it begin the second row; 278 has none and
        // stays in the first.
        EXPECT_TRUE(frame.toolBarBreak(bar(325))) << height;
        EXPECT_FALSE(frame.toolBarBreak(bar(278))) << height;
    }
}

TEST_F(MainFrameTest, LayoutSurvivesARestart)
{
    {
        // This frame lives in a block of its own, so it is destroyed before the second one is
        // built. The bar's place can then reach the second frame only through the saved layout.
        CNewMDIFrameWnd frame;
        ASSERT_TRUE(frame.LoadFrame(128));
        CreateMainToolbars(&frame);
        EXPECT_FALSE(RestoreFrameLayout(&frame, 900)); // first start
        // For a bar that is already in the window, addToolBar moves it to the given edge.
        frame.addToolBar(Qt::RightToolBarArea, CToolBarEx::FindToolBar(&frame, 128));
        // Saved while a drawing's bars showed and the main bar did not.
        ShowDocumentToolbars(&frame, 1);
        SaveFrameLayout(&frame);
    }
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    CreateMainToolbars(&frame);
    EXPECT_TRUE(RestoreFrameLayout(&frame, 900));
    EXPECT_EQ(frame.toolBarArea(CToolBarEx::FindToolBar(&frame, 128)), Qt::RightToolBarArea);
    frame.show();
    // The place of bar 128 comes back from the save, but not the visibility it had then: with no
    // document open it must be the only bar showing.
    EXPECT_EQ(ShownToolbars(frame), std::vector<int>{128});
}

TEST_F(MainFrameTest, ToolbarButtonsDescribeThemselvesInTheMessagePane)
{
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    // Allocated with new because setStatusBar hands the bar over to the frame, which deletes it.
    auto* status = new CControlStatusBar;
    status->SetIndicators({0});
    frame.setStatusBar(status);
    CreateMainToolbars(&frame);
    frame.show();
    const CToolBarEx* bar = CToolBarEx::FindToolBar(&frame, 128);
    ASSERT_NE(bar, nullptr);
    QWidget* button = nullptr;
    // The tool button has no id of its own; it is reached through the action that carries the
    // command id in its cmdId property.
    for (QAction* action : bar->actions())
        if (action->property("cmdId").toUInt() == 32797)
            button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr);

    QEvent enter(QEvent::Enter);
    // sendEvent delivers the event before it returns, so no mouse is needed and the pane can be
    // read on the next line.
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(status->GetPaneText(0), QStringLiteral("New CAD drawing"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_TRUE(status->GetPaneText(0).isEmpty());
}

TEST_F(MainFrameTest, TitleNamesTheActiveDocument)
{
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    new CFrameTitle(&frame, frame.GetMdiArea(), QStringLiteral("TavroFoam"));
    frame.show();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam"));
    CNewMultiDocTemplate cad(278);
    CNewMDIChildWnd* first = frame.CreateChild(&cad, new QLabel, QStringLiteral("wing.mk1"));
    // No events are run between the change and the check, so the title has to follow a new child
    // at once. The same holds for the renamed child below.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam - wing.mk1"));
    first->setWindowTitle(QStringLiteral("wing.mk1 *"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam - wing.mk1 *"));

    CNewMDIChildWnd* second = frame.CreateChild(&cad, new QLabel, QStringLiteral("tail.mk1"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam - tail.mk1"));
    // Maximised, the document's name goes in brackets, once.
    second->showMaximized();
    // The change of window state may finish in the event loop, so it is run before the title is
    // read, both here and after showNormal.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam - [tail.mk1]"));
    second->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam - tail.mk1"));
    frame.GetMdiArea()->setActiveSubWindow(first);
    // The star is still there because the title is taken from the child's current window title,
    // not from the name it was created with.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam - wing.mk1 *"));

    frame.GetMdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("TavroFoam"));
}

TEST_F(MainFrameTest, PreviewSwitchesAndStatusPanes)
{
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    int resolution = 2, removeVertical = 0, disable3D = 1;
    // The commands work straight on these locals through the pointers, so the variables must live
    // as long as the commands are used.
    InstallFrameCommands(&frame, {&resolution, &removeVertical, &disable3D});
    QAction action;
    for (unsigned id : {32810u, 32811u, 32812u}) {
        ASSERT_TRUE(frame.Commands().Execute(id));
        ASSERT_TRUE(frame.Commands().Update(id, &action));
        EXPECT_TRUE(action.isChecked()) << id;
        // Each of the three ids selects a value of its own: 32811 gives 32811 - 32809 = 2.
        EXPECT_EQ(resolution, int(id - 32809));
    }
    // The loop ended with the value 3, so the tick has left 32811. The three commands exclude each
    // other.
    ASSERT_TRUE(frame.Commands().Update(32811, &action));
    EXPECT_FALSE(action.isChecked());
    // These two flip a flag instead of choosing a value: 0 becomes 1 for removeVertical, and 1
    // becomes 0 for disable3D.
    frame.Commands().Execute(32818);
    frame.Commands().Execute(32820);
    EXPECT_EQ(removeVertical, 1);
    EXPECT_EQ(disable3D, 0);

    CControlStatusBar bar;
    bar.SetIndicators({0, 40001, 40002, 40003});
    // Of the four panes only the message pane with id 0 may remain.
    RemoveExtraStatusPanes(&bar);
    EXPECT_EQ(bar.GetCount(), 1);
    EXPECT_EQ(bar.GetItemID(0), 0u);
}

} // namespace

namespace {

TEST_F(MainFrameTest, ViewToolbarShowsAndTicksTheMainToolbar)
{
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    CreateMainToolbars(&frame);
    int resolution = 2, removeVertical = 0, disable3D = 0;
    InstallFrameCommands(&frame, {&resolution, &removeVertical, &disable3D});
    frame.show();
    const CToolBarEx* bar = CToolBarEx::FindToolBar(&frame, 128);
    ASSERT_NE(bar, nullptr);
    QAction item;
    // Each pass checks the state first and flips it at the end, which gives shown, hidden, shown.
    // The tick, the bar itself and the remembered state must agree every time. isVisible can be
    // true only because the frame was shown before.
    for (const bool shown : {true, false, true}) {
        ASSERT_TRUE(frame.Commands().Update(ID_VIEW_TOOLBAR, &item));
        EXPECT_TRUE(item.isEnabled());
        EXPECT_EQ(item.isChecked(), shown);
        EXPECT_EQ(bar->isVisible(), shown);
        EXPECT_EQ(IsToolbarShown(128), shown ? 1 : 0);
        ASSERT_TRUE(frame.Commands().Execute(ID_VIEW_TOOLBAR));
    }
}

} // namespace
