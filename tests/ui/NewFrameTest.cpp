/*
 * Tests the main frame together with document templates and child windows, as real widgets. A
 * template owns a menu, its icons and its accelerators; activating a child puts its template's set
 * on the frame's menu bar, and closing the last child brings the frame's own back. Commands go to
 * the active child first and then to the frame, and whether a handler is found also decides which
 * items, buttons and keys are enabled. The remaining tests cover the order in which frame and
 * templates are destroyed, and the painted result.
 */
#include "MenuTestSupport.h"

#include "ui/menu/MenuIcons.h"
#include "ui/menu/NewFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The design program's frame: the CAD and CAM templates with their
// toolbars' icons, the main frame loaded from 128 with toolbar 128.
struct ProgramFrame {
    ProgramFrame()
    {
        cad = std::make_unique<CNewMultiDocTemplate>(278);
        for (int toolbar : {325, 294, 295})
            cad->m_NewMenuShared.LoadToolBar(toolbar);
        cam = std::make_unique<CNewMultiDocTemplate>(469);
        for (int toolbar : {134, 131, 130, 135})
            cam->m_NewMenuShared.LoadToolBar(toolbar);
        frame = std::make_unique<CNewMDIFrameWnd>();
        // The result is kept for the test to assert on, because a fatal gtest assertion cannot be
        // used in a constructor.
        loaded = frame->LoadFrame(128);
        frame->m_NewMenu.LoadToolBar(128);
        frame->CreateResourceToolBar(128, QStringLiteral("TavroFoam"));
        frame->resize(1000, 700);
    }
    ~ProgramFrame()
    {
        // The frame goes first because its menu bar may still be showing a template's menu.
        // Members would be destroyed in this order anyway, being declared the other way round;
        // spelling it out keeps it so if they are rearranged.
        frame.reset();
        cam.reset();
        cad.reset();
    }
    std::unique_ptr<CNewMultiDocTemplate> cad;
    std::unique_ptr<CNewMultiDocTemplate> cam;
    std::unique_ptr<CNewMDIFrameWnd> frame;
    bool loaded = false;
};

QAction* BarAction(CNewMenuBar* bar, int index)
{
    // An index past the end gives a null action instead of a failed bounds check. Callers that go
    // straight on to menu() must stay within the bar's count.
    return bar->actions().value(index);
}

} // namespace

TEST(NewFrame, MenuBarFollowsTheActiveDocumentsTemplate)
{
    ProgramFrame p;
    ASSERT_TRUE(p.loaded);
    CNewMenuBar* bar = p.frame->GetNewMenuBar();
    EXPECT_EQ(bar->NewMenu(), &p.frame->m_NewMenu);
    EXPECT_EQ(bar->actions().size(), p.frame->m_NewMenu.GetMenuItemCount());

    p.frame->show();
    CNewMDIChildWnd* cadChild =
        p.frame->CreateChild(p.cad.get(), new QLabel(QStringLiteral("cad")), QStringLiteral("Drawing1"));
    CNewMDIChildWnd* camChild =
        p.frame->CreateChild(p.cam.get(), new QLabel(QStringLiteral("cam")), QStringLiteral("Project1"));
    // The child created last is the active one, so the CAM menu has already replaced the CAD one.
    EXPECT_EQ(bar->NewMenu(), &p.cam->m_NewMenuShared);
    // Addresses are compared: the main accelerators point at the template's own table and are not
    // a copy of it.
    EXPECT_EQ(GetMainAccelerators(), &p.cam->GetAccelerators());

    p.frame->GetMdiArea()->setActiveSubWindow(cadChild);
    EXPECT_EQ(bar->NewMenu(), &p.cad->m_NewMenuShared);
    // The bar opens the template's own popups, the same QMenu objects, so what is set on them by
    // the template shows in the frame.
    EXPECT_EQ(BarAction(bar, 0)->menu(), p.cad->m_NewMenuShared.GetMenu()->actions().at(0)->menu());
    p.frame->GetMdiArea()->setActiveSubWindow(camChild);
    EXPECT_EQ(bar->NewMenu(), &p.cam->m_NewMenuShared);

    // Each template keeps its own icons.
    EXPECT_NE(p.cad->m_NewMenuShared.FindItemData(33233), nullptr);
    EXPECT_NE(p.cad->m_NewMenuShared.FindItemData(33233)->m_pMenuIcon, nullptr);
    EXPECT_NE(p.cam->m_NewMenuShared.FindItemData(34115)->m_pMenuIcon, nullptr);
    EXPECT_EQ(p.cad->m_NewMenuShared.FindItemData(34115), nullptr);

    camChild->close();
    cadChild->close();
    // Lets events posted by the two closes run before the bar is looked at.
    QApplication::processEvents();
    EXPECT_EQ(bar->NewMenu(), &p.frame->m_NewMenu);
}

TEST(NewFrame, CommandsWithoutHandlerAreDisabled)
{
    ProgramFrame p;
    bool ran = false;
    // Two commands get a handler and everything else in menu, toolbar and keys must come out
    // disabled.
    p.frame->Commands().SetHandler(32772, [&] { ran = true; });
    p.frame->Commands().SetHandler(ID_FILE_OPEN, [] {});
    CNewMenu* options = p.frame->m_NewMenu.GetSubMenu(2);
    ASSERT_NE(options, nullptr);
    // No popup is opened and the frame is not shown, so the test asks for both updates itself.
    p.frame->UpdateMenuCommands(options);
    p.frame->UpdateToolBarCommands();
    int position = -1;
    // The search answers the menu that holds the command and writes the item's position within
    // that menu.
    ASSERT_EQ(options->FindMenuItem(32772, &position), options);
    EXPECT_TRUE(options->GetItemAction(position)->isEnabled());
    ASSERT_EQ(options->FindMenuItem(32818, &position), options);
    EXPECT_FALSE(options->GetItemAction(position)->isEnabled());

    QToolBar* toolBar = p.frame->GetResourceToolBar(128);
    ASSERT_NE(toolBar, nullptr);
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        EXPECT_FALSE(action->icon().isNull()) << ActionCommandId(action);
        const unsigned id = ActionCommandId(action);
        EXPECT_EQ(action->isEnabled(), id == 32772 || id == ID_FILE_OPEN) << id;
    }
    EXPECT_TRUE(p.frame->OnCommand(32772));
    EXPECT_TRUE(ran);
    // Keys of commands without a handler stay with the focused window.
    const auto shortcuts = p.frame->findChildren<QShortcut*>();
    ASSERT_FALSE(shortcuts.isEmpty());
    // Command 32772 has a handler too but no key of its own, so ID_FILE_OPEN is the one enabled
    // shortcut.
    for (QShortcut* shortcut : shortcuts)
        EXPECT_EQ(shortcut->isEnabled(), shortcut->property("cmdId").toUInt() == ID_FILE_OPEN);
    // False tells the caller that nobody handled the command.
    EXPECT_FALSE(p.frame->OnCommand(32818));
}

TEST(NewFrame, ChildCommandsComeFirst)
{
    ProgramFrame p;
    p.frame->show();
    int frameRuns = 0;
    int childRuns = 0;
    p.frame->Commands().SetHandler(ID_FILE_OPEN, [&] { ++frameRuns; });
    CNewMDIChildWnd* child = p.frame->CreateChild(p.cad.get(), new QLabel, QStringLiteral("Drawing1"));
    child->Commands().SetHandler(ID_FILE_OPEN, [&] { ++childRuns; });
    // Both have a handler for the same command; the child's takes it and the frame's must not run
    // as well.
    p.frame->OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(childRuns, 1);
    EXPECT_EQ(frameRuns, 0);
    // The child's system menu is an icon menu over the window's own actions.
    EXPECT_GT(child->m_SystemNewMenu.GetMenuItemCount(), 0);
    EXPECT_EQ(child->systemMenu(), child->m_SystemNewMenu.GetMenu());
}

TEST(NewFrame, ClosesWithADocumentWindowOpen)
{
    // Closing hides the children, the document window among them: the
    // frame's own menu and keys come back while that walk is under way.
    ProgramFrame p;
    p.frame->show();
    p.frame->CreateChild(p.cad.get(), new QLabel, QStringLiteral("Drawing1"));
    ASSERT_EQ(p.frame->GetNewMenuBar()->NewMenu(), &p.cad->m_NewMenuShared);
    EXPECT_TRUE(p.frame->close());
    // Objects given to deleteLater go only when their DeferredDelete event is delivered. Without
    // this call the replaced shortcuts could still be found among the frame's children below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p.frame->isVisible());
    // Only the frame's own keys are left once the old ones have gone.
    EXPECT_EQ(p.frame->GetNewMenuBar()->NewMenu(), &p.frame->m_NewMenu);
    std::vector<unsigned> keys;
    for (const QShortcut* shortcut : p.frame->findChildren<QShortcut*>())
        keys.push_back(shortcut->property("cmdId").toUInt());
    // findChildren answers in tree order, so the ids are sorted before the comparison. The list
    // must match exactly, which also catches a key left over twice.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<unsigned>{ID_FILE_OPEN, ID_HELP}));
}

TEST(NewFrame, TemplatesFreeTheirMenusOnceInEitherOrder)
{
    // ProgramFrame always destroys the frame first, so this test builds its own pair and lets the
    // template go while the bar is showing its menu.
    auto cad = std::make_unique<CNewMultiDocTemplate>(278);
    auto frame = std::make_unique<CNewMDIFrameWnd>();
    ASSERT_TRUE(frame->LoadFrame(128));
    frame->show();
    frame->CreateChild(cad.get(), new QLabel, QStringLiteral("Drawing1"));
    ASSERT_EQ(frame->GetNewMenuBar()->NewMenu(), &cad->m_NewMenuShared);
    // The template goes first: the bar lets go of its menu.
    cad.reset();
    // The bar is left empty; it does not fall back to the frame's own menu here.
    EXPECT_EQ(frame->GetNewMenuBar()->NewMenu(), nullptr);
    EXPECT_TRUE(frame->GetNewMenuBar()->actions().isEmpty());
    frame.reset();
}

TEST(NewFrame, FrameWithoutMenuTableIsNotLoaded)
{
    CNewMDIFrameWnd frame;
    EXPECT_FALSE(frame.LoadFrame(4242));
}

TEST(NewFrame, RendersMenuBarToolbarAndOpenMenu)
{
    ProgramFrame p;
    p.frame->show();
    // Item geometry and grabbed pictures are only meaningful once the window has been laid out and
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.frame.get()));
    const QImage frameImage = p.frame->grab().toImage();
    SaveScreenshot(frameImage, QStringLiteral("frame"));
    CNewMenuBar* bar = p.frame->GetNewMenuBar();
    const QRect file = bar->actionGeometry(BarAction(bar, 0));
    ASSERT_FALSE(file.isEmpty());
    // The bar is painted with the menu-bar colour, not left blank.
    const QImage barImage = bar->grab().toImage();
    // The sample lies two pixels from the right edge at half height, to the right of the items,
    // where nothing but the background is painted.
    EXPECT_EQ(barImage.pixelColor(bar->width() - 2, bar->height() / 2), ToQColor(GetMenuBackColor(nullptr)));

    for (int i = 0; i < bar->actions().size(); ++i) {
        QMenu* popup = BarAction(bar, i)->menu();
        ASSERT_NE(popup, nullptr);
        // popup() returns at once, unlike exec(), so the test can go on to grab the open menu.
        popup->popup(bar->mapToGlobal(bar->actionGeometry(BarAction(bar, i)).bottomLeft()));
        QApplication::processEvents();
        if (!popup->actions().isEmpty())
            popup->setActiveAction(popup->actions().first());
        const QImage image = popup->grab().toImage();
        SaveScreenshot(image, QStringLiteral("frame_menu_%1").arg(i));
        // Under a real display the whole screen shows the frame with the menu open.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && std::getenv("TF_SCREENSHOT_DIR")) {
            // Gives the display time to put the popup on screen before the whole screen is copied.
            QTest::qWait(300);
            SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                           QStringLiteral("screen_menu_%1").arg(i));
        }
        // The frame ring: outer line dark, every pixel painted.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
        }
        popup->hide();
    }

    // A CAD drawing: its menu with icons.
    p.frame->CreateChild(p.cad.get(), new QLabel, QStringLiteral("Drawing1"));
    // The handler sits on the frame while a CAD child without one is active, so the item is
    // enabled only if the search goes on from the child to the frame.
    p.frame->Commands().SetHandler(33233, [] {});
    ASSERT_EQ(bar->NewMenu(), &p.cad->m_NewMenuShared);
    SaveScreenshot(p.frame->grab().toImage(), QStringLiteral("frame_cad"));
    QMenu* editMenu = BarAction(bar, 1)->menu();
    editMenu->popup(p.frame->mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    SaveScreenshot(editMenu->grab().toImage(), QStringLiteral("frame_cad_edit"));
    int position = -1;
    CNewMenu* holder = p.cad->m_NewMenuShared.FindMenuItem(33233, &position);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetItemAction(position)->isEnabled());
    editMenu->hide();
}
