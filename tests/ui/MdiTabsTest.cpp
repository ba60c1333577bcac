/*
 * Runs a tab strip inside a real main window with an MDI area and checks that the two stay in
 * step: tabs follow windows being opened, renamed and closed, and choosing a tab activates its
 * window. Each step is followed by a pass over the event queue, because the strip's state is
 * compared only after pending events and deletions are done. A separate test paints the client
 * background into an image and looks up its link areas by point.
 */
#include "ui/mdi/MdiClientBackground.h"
#include "ui/mdi/MdiTabCtrl.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// The strip is a member declared after the frame, so it is destroyed first. Were it still a child
// of the frame when the frame goes, Qt would try to delete an object that is not on the heap.
class MdiTabsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame takes ownership through setCentralWidget, so no test deletes the area.
        m_mdi = new QMdiArea;
        m_frame.setCentralWidget(m_mdi);
        m_frame.resize(800, 600);
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // strip that was not created.
        ASSERT_TRUE(m_tabs.Create(&m_frame, m_mdi, CMdiTabCtrl::kTop | CMdiTabCtrl::kMinTwo));
        m_frame.show();
        Settle();
    }

    // The window deletes itself when closed. A test that closes it must hold the result in a
    // QPointer, which turns null, since a plain pointer would dangle.
    QMdiSubWindow* Open(const QString& title)
    {
        QMdiSubWindow* window = m_mdi->addSubWindow(new QLabel(title));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(title);
        window->show();
        Settle();
        return window;
    }

    void Settle()
    {
        // Handling one event may post others, hence several rounds. Deferred deletions are sent by
        // hand because processEvents leaves them waiting when no event loop is running.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QStringList Titles() const
    {
        QStringList titles;
        for (int i = 0; i < m_tabs.count(); ++i)
            titles << m_tabs.tabText(i);
        return titles;
    }

    QMainWindow m_frame;
    QMdiArea* m_mdi = nullptr;
    CMdiTabCtrl m_tabs;
};

TEST_F(MdiTabsTest, StripFollowsTheOpenWindows)
{
    // Taken before any window opens, as the height the area must have whenever the strip is
    // hidden. A visible strip takes exactly kHeight from it.
    const int fullHeight = m_mdi->height();
    QMdiSubWindow* first = Open(QStringLiteral("one.mk1"));
    EXPECT_FALSE(m_tabs.isVisible()); // one window: no strip
    EXPECT_EQ(m_mdi->height(), fullHeight);

    QPointer<QMdiSubWindow> second = Open(QStringLiteral("two.mk1"));
    EXPECT_TRUE(m_tabs.isVisible());
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("one.mk1"), QStringLiteral("two.mk1")}));
    EXPECT_EQ(m_tabs.currentIndex(), 1);
    EXPECT_EQ(m_mdi->height(), fullHeight - CMdiTabCtrl::kHeight);

    // Selecting a tab activates its window; titles follow the windows.
    m_tabs.setCurrentIndex(0);
    Settle();
    EXPECT_EQ(m_mdi->activeSubWindow(), first);
    first->setWindowTitle(QStringLiteral("one.mk1 *"));
    Settle();
    EXPECT_EQ(m_tabs.tabText(0), QStringLiteral("one.mk1 *"));

    // A closed window loses its tab.
    second->close();
    Settle();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("one.mk1 *")});
    EXPECT_FALSE(m_tabs.isVisible());
    EXPECT_EQ(m_mdi->height(), fullHeight);
}

// Windows titled with their files' paths, most of which share a long
// folder, are told apart by name on their tabs; the tip gives the path.
TEST_F(MdiTabsTest, TabsOfFilesShowTheirNamesAndThePathAsTip)
{
    const QString folder = QStringLiteral("/tmp/a folder/of drawings that is long/");
    // Only a title with a real folder is cut to its name and given a tip, and the trailing " *"
    // stays in both. "Sheet 1/2" has a slash but is no path, so it is shown whole.
    const struct {
        QString title, text, tip;
    } cases[] = {
        {folder + "wing.mk1", "wing.mk1", folder + "wing.mk1"},
        {folder + "tail.dxf.mk1 *", "tail.dxf.mk1 *", folder + "tail.dxf.mk1 *"},
        {"Untitled_1", "Untitled_1", ""},
        {"Sheet 1/2", "Sheet 1/2", ""},
    };
    for (const auto& c : cases)
        Open(c.title);
    ASSERT_EQ(m_tabs.count(), int(std::size(cases)));
    for (int i = 0; i < m_tabs.count(); ++i) {
        EXPECT_EQ(m_tabs.tabText(i), cases[i].text) << i;
        EXPECT_EQ(m_tabs.tabToolTip(i), cases[i].tip) << i;
    }
    // A window saved under a path takes its name from then on.
    m_tabs.WindowAt(2)->setWindowTitle(folder + "fin.mk1");
    Settle();
    EXPECT_EQ(m_tabs.tabText(2), QStringLiteral("fin.mk1"));
    EXPECT_EQ(m_tabs.tabToolTip(2), folder + "fin.mk1");
}

// A view with a menu of its own for its tab.
class MenuView : public QLabel, public IMdiTabMenuSource
{
public:
    // The menu is a member of the view, so the caller must not delete it. The test compares
    // addresses to see that this very menu was shown.
    QMenu* GetTabMenu() override { return &menu; }
    QMenu menu;
};

TEST_F(MdiTabsTest, TabMenuIsTheViewsOwnElseTheSystemMenu)
{
    auto* view = new MenuView;
    view->menu.addAction(QStringLiteral("Zoom all"));
    QMdiSubWindow* own = m_mdi->addSubWindow(view);
    own->setWindowTitle(QStringLiteral("own.mk1"));
    own->show();
    QPointer<QMdiSubWindow> plain = Open(QStringLiteral("plain.mk1"));
    ASSERT_EQ(m_tabs.count(), 2);

    // Right-clicks the tab; pick acts on the menu that opened and closes it.
    const auto rightClick = [this](int index, const std::function<void(QMenu*)>& pick) {
        QMenu* shown = nullptr;
        // The timer is set before the event is sent because sendEvent returns only after the menu
        // has closed. It fires inside the menu's own event loop, where the popup can be found,
        // used and closed.
        QTimer::singleShot(0, [&] {
            shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (shown) {
                pick(shown);
                shown->close();
            }
        });
        const QPoint at = m_tabs.tabRect(index).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_tabs.mapToGlobal(at));
        QApplication::sendEvent(&m_tabs, &event);
        return shown;
    };

    // The other window is made active first, so that finding "own" active after the click proves
    // that the click brought it forward.
    m_mdi->setActiveSubWindow(plain);
    EXPECT_EQ(rightClick(0, [](QMenu*) {}), &view->menu);
    EXPECT_EQ(m_mdi->activeSubWindow(), own); // the tab's window comes to the front

    // No menu of its own: the system menu, whose Close closes the window.
    QMenu* system = plain->systemMenu();
    EXPECT_EQ(rightClick(1,
                         [](QMenu* menu) {
                             // The ampersand marking the mnemonic is removed before comparing, so
                             // "&Close" matches.
                             for (QAction* action : menu->actions())
                                 if (action->text().remove(QLatin1Char('&')) == QLatin1String("Close"))
                                     action->trigger();
                         }),
              system);
    Settle();
    EXPECT_TRUE(plain.isNull());
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("own.mk1")});
}

TEST(MdiClientBackgroundTest, PaintsTheColourAndFindsTheLinks)
{
    QMdiArea area;
    CMdiClientBackground background;
    ASSERT_TRUE(background.SubclassWindow(&area));
    QImage image(800, 600, QImage::Format_RGB32);
    // Filled black first, so the background colour found later must come from Paint.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        background.Paint(painter, image.size());
    }
    EXPECT_EQ(image.pixelColor(5, 5), CMdiClientBackground::kBackground);
    // Both corners belong to a QRect built from two points, so this one is 201 by 31 pixels. The
    // forum link runs from 325 to 475 and is thus centred on x = 400 in an image 800 wide.
    EXPECT_EQ(background.m_rcSiteLink, QRect(QPoint(540, 504), QPoint(740, 534)));
    EXPECT_EQ(background.m_rcForumLink, QRect(QPoint(325, 575), QPoint(475, 590)));
    EXPECT_TRUE(background.LinkAt({600, 510}).contains(QLatin1String(CMdiClientBackground::kSiteAddress)));
    EXPECT_TRUE(background.LinkAt({400, 580}).startsWith(QLatin1String("https://")));
    EXPECT_TRUE(background.LinkAt({400, 540}).isEmpty()); // between the two
    EXPECT_TRUE(background.LinkAt({5, 5}).isEmpty());
}

} // namespace
