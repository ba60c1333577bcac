/*
 * Tests CNewMenu, which wraps a tree of Qt menus and keeps one record per item, reached through
 * the item's action. Loading a menu builds wrappers and records; loading a toolbar then gives the
 * matching records a shared icon set and an offset into it. Inserting, removing and renaming must
 * keep actions and records in step at each depth, including when the Qt menu was changed directly
 * and is brought up to date as its popup opens. Icon sets are counted by reference, one for each
 * item that uses them. Further tests cover mnemonics, draw modes and destruction.
 */
#include "MenuTestSupport.h"

#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuResources.h"
#include "ui/menu/NewMenu.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every CNewMenu of a menu tree, root first.
void Walk(CNewMenu* menu, int depth, const std::function<void(CNewMenu*, int)>& visit)
{
    // The visitor sees a menu before its sub-menus, so a parent has been checked by the time its
    // children are reached.
    visit(menu, depth);
    for (CNewMenu* sub : menu->GetSubMenus())
        Walk(sub, depth + 1, visit);
}

// The action's data holds the record's address as a void pointer, and the cast relies on nothing
// else being stored there. The position must exist, since the action is used without a check.
CNewMenuItemData* Record(CNewMenu* menu, int position)
{
    return static_cast<CNewMenuItemData*>(menu->GetItemAction(position)->data().value<void*>());
}

int SharedSetsOf(const char* runtimeClass)
{
    int count = 0;
    for (CNewMenuIcons* icons : GetSharedIconList())
        count += QString::fromLatin1(icons->GetRuntimeClass()) == QLatin1String(runtimeClass);
    return count;
}

} // namespace

TEST(NewMenu, LoadWrapsEveryPopupAtEveryDepth)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(278));
    int menus = 0;
    int deepest = 0;
    Walk(&menu, 0, [&](CNewMenu* m, int depth) {
        ++menus;
        deepest = std::max(deepest, depth);
        EXPECT_EQ(m->IsPopup(), depth > 0);
        // One record per item, each owner-drawn and bound to its item.
        ASSERT_EQ(static_cast<int>(m->GetItemData().size()), m->GetMenuItemCount());
        for (int i = 0; i < m->GetMenuItemCount(); ++i) {
            EXPECT_EQ(Record(m, i), m->GetItemData()[i]);
            EXPECT_TRUE(Record(m, i)->m_nFlags & MF_OWNERDRAW);
        }
        for (CNewMenu* sub : m->GetSubMenus())
            EXPECT_EQ(sub->GetParentMenu(), m);
    });
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(menus, 14); // the root, ten popups, Zoom, Toolbars and Object snap
    CNewMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Record(file, 0)->m_szMenuText, QStringLiteral("New Cad document..."));
    EXPECT_EQ(file->GetItemAction(0)->text(), QStringLiteral("New Cad document..."));
    // The failure is reported even though the menu already holds a loaded tree.
    EXPECT_FALSE(menu.LoadMenu(4242));
}

TEST(NewMenu, ToolbarIconsReachEveryCommandOnce)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(469));
    const size_t setsBefore = GetSharedIconList().size();
    ASSERT_TRUE(menu.LoadToolBar(469));
    // Loading the same toolbar again must find the set already shared. The limit is one more set,
    // not exactly one, because a set for 469 may have been there before.
    ASSERT_TRUE(menu.LoadToolBar(469));
    EXPECT_LE(GetSharedIconList().size(), setsBefore + 1);
    CToolBarResource toolbar;
    ASSERT_TRUE(LoadToolBarResource(469, &toolbar));
    // Counts only real buttons, as the icon set does, so a 0 in the table does not shift the
    // offsets.
    int button = 0;
    for (unsigned id : toolbar.ids) {
        if (id == 0)
            continue;
        CNewMenuItemData* data = menu.FindItemData(id);
        ASSERT_NE(data, nullptr) << id;
        EXPECT_EQ(data->m_nMenuIconOffset, 3 * button) << id;
        ASSERT_NE(data->m_pMenuIcon, nullptr) << id;
        EXPECT_EQ(data->m_pMenuIcon->GetResourceId(), 469);
        ++button;
    }
    // The fourth button (Save) sits at image 9 in the File menu.
    int position = -1;
    CNewMenu* file = menu.FindMenuItem(57603, &position);
    ASSERT_EQ(file, menu.GetSubMenu(0));
    EXPECT_EQ(Record(file, position)->m_nMenuIconOffset, 9);
    EXPECT_EQ(file->GetIconWidth(), 20);
    EXPECT_EQ(file->GetIconHeight(), 20);
    // A toolbar that does not exist gives no icons.
    EXPECT_FALSE(menu.LoadToolBar(132));
    EXPECT_FALSE(menu.LoadToolBar(4242));
}

TEST(NewMenu, CommandPresentTwiceGetsTheIconInBothPlaces)
{
    auto* root = new CNewMenuPopup();
    for (int i = 0; i < 2; ++i) {
        auto* popup = new CNewMenuPopup();
        auto* copy = new QAction(QStringLiteral("Copy"), popup);
        // The command id travels in this property as an unsigned value; the action's own data is
        // where the item's record goes.
        copy->setProperty("cmdId", 33233u);
        popup->addAction(copy);
        root->addMenu(popup);
    }
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(root));
    ASSERT_TRUE(menu.LoadToolBar(278));
    for (int i = 0; i < 2; ++i) {
        // The record is read by position in each popup, because a search by command would answer
        // one record and could miss the other place.
        CNewMenuItemData* data = Record(menu.GetSubMenu(i), 0);
        EXPECT_NE(data->m_pMenuIcon, nullptr) << i;
        EXPECT_GE(data->m_nMenuIconOffset, 0) << i;
    }
}

TEST(NewMenu, ItemsByCommandTwoLevelsDeep)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(278));
    menu.LoadToolBar(295);
    int position = -1;
    CNewMenu* objectSnap = menu.FindMenuItem(33158, &position);
    ASSERT_NE(objectSnap, nullptr);
    // The position counts within the menu that holds the item, here two levels below the root.
    ASSERT_EQ(objectSnap->GetParentMenu()->GetParentMenu(), &menu); // Snap > Object snap
    EXPECT_EQ(position, 0);
    const int count = objectSnap->GetMenuItemCount();

    // Inserting by command goes into the sub-menu, before the item.
    ASSERT_TRUE(menu.InsertOwnerDrawnItem(33158, QStringLiteral("Centre"), 0, 40001));
    EXPECT_EQ(objectSnap->GetMenuItemCount(), count + 1);
    EXPECT_EQ(objectSnap->GetMenuItemID(0), 40001u);
    EXPECT_EQ(objectSnap->GetMenuItemID(1), 33158u);
    EXPECT_EQ(menu.FindItemData(40001), objectSnap->GetItemData()[0]);
    EXPECT_FALSE(menu.InsertOwnerDrawnItem(4242, QStringLiteral("Nowhere"), 0, 40002));

    // A separator with id 0 is owner-drawn and placed by position.
    ASSERT_TRUE(objectSnap->InsertOwnerDrawnItem(1, QString(), MF_BYPOSITION | MF_CHECKED, 0));
    // The record's flags are separator 0x800, by position 0x400 and owner-drawn 0x100, together
    // 0xD00. The requested check mark, 0x8, is not among them.
    EXPECT_EQ(Record(objectSnap, 1)->m_nFlags, 0xD00u);
    EXPECT_TRUE(objectSnap->GetItemAction(1)->isSeparator());

    QString text;
    ASSERT_TRUE(menu.GetMenuText(33158, text, 0));
    EXPECT_EQ(text, QStringLiteral("Vertex"));

    // Removing by command finds the sub-menu and drops the record.
    ASSERT_TRUE(menu.RemoveMenu(33158, 0));
    EXPECT_EQ(menu.FindMenuItem(33158, &position), nullptr);
    EXPECT_EQ(menu.FindItemData(33158), nullptr);
    EXPECT_EQ(static_cast<int>(objectSnap->GetItemData().size()), objectSnap->GetMenuItemCount());
    EXPECT_FALSE(menu.RemoveMenu(33158, 0));

    // Both the action and the record must take the new id; each of the two searches below looks at
    // one of them.
    ASSERT_TRUE(menu.ReplaceCommandId(33788, 40003));
    EXPECT_NE(menu.FindMenuItem(40003, &position), nullptr);
    EXPECT_EQ(menu.FindItemData(40003)->m_nID, 40003u);

    // A whole sub-menu goes with its records.
    CNewMenu* snap = objectSnap->GetParentMenu();
    const int snapItems = snap->GetMenuItemCount();
    int objectSnapPosition = snapItems - 1;
    ASSERT_EQ(snap->GetSubMenu(objectSnapPosition), objectSnap);
    ASSERT_TRUE(snap->RemoveMenu(static_cast<unsigned>(objectSnapPosition), MF_BYPOSITION));
    EXPECT_EQ(snap->GetMenuItemCount(), snapItems - 1);
    EXPECT_EQ(snap->GetSubMenus().size(), 0u);
    EXPECT_EQ(static_cast<int>(snap->GetItemData().size()), snap->GetMenuItemCount());
}

TEST(NewMenu, RecentEntriesTakeTheirIdsAndPositions)
{
    MenuPlatformGuard guard;
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(289));
    for (int toolbar : {278, 325, 294, 295})
        menu.LoadToolBar(toolbar);
    // The call answers the mode it replaces, so this also requires that the test starts in mode 2
    // and earlier tests have restored it.
    ASSERT_EQ(CNewMenu::SetMenuDrawMode(2), 2);
    CNewMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    const int base = popup->GetMenuItemCount();
    const QImage bitmap = LoadBitmapResource(492, QSize(16, 16));
    const int bitmapSets = SharedSetsOf("CNewMenuBitmaps");

    const QStringList options = {QStringLiteral("Reference"), QStringLiteral("Points")};
    for (int round = 0; round < 2; ++round) {
        // The options sit at the top, so removing position 0 until the old count is back clears
        // them and leaves the menu's own items. In the first round there is nothing to remove.
        while (popup->GetMenuItemCount() > base)
            ASSERT_TRUE(popup->RemoveMenu(0, MF_BYPOSITION));
        for (int i = 0; i < options.size(); ++i)
            ASSERT_TRUE(popup->InsertMenuWithImage(static_cast<unsigned>(i), MF_BYPOSITION,
                                                   33246 + static_cast<unsigned>(i), options[i], bitmap));
        ASSERT_EQ(popup->GetMenuItemCount(), base + 2);
        for (int i = 0; i < options.size(); ++i) {
            EXPECT_EQ(popup->GetMenuItemID(i), 33246u + static_cast<unsigned>(i));
            CNewMenuItemData* data = Record(popup, i);
            EXPECT_EQ(data->m_szMenuText, options[i]);
            ASSERT_NE(data->m_pMenuIcon, nullptr);
            EXPECT_STREQ(data->m_pMenuIcon->GetRuntimeClass(), "CNewMenuBitmaps");
            EXPECT_GE(data->m_nMenuIconOffset, 0);
        }
        // The menu's own items follow the options.
        EXPECT_EQ(popup->GetMenuItemID(2), 33153u);
        EXPECT_EQ(popup->GetMenuItemID(3), 33154u);
    }
    // One bitmap set serves every option; each item holds one reference.
    EXPECT_EQ(SharedSetsOf("CNewMenuBitmaps"), bitmapSets + 1);
    EXPECT_EQ(Record(popup, 0)->m_pMenuIcon->GetRefCount(), 2);
    // A failed insertion leaves no reference behind.
    CNewMenuIcons* set = Record(popup, 0)->m_pMenuIcon;
    // Without MF_BYPOSITION, 4242 is taken as a command to insert before, and no item has it.
    EXPECT_FALSE(popup->InsertMenuWithImage(4242, 0, 33250, QStringLiteral("x"), bitmap));
    EXPECT_EQ(set->GetRefCount(), 2);
}

TEST(NewMenu, PopupRebuildKeepsIconsOfRemainingItems)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(278));
    menu.LoadToolBar(278);
    CNewMenu* edit = menu.GetSubMenu(1);
    int position = -1;
    ASSERT_EQ(edit->FindMenuItem(33235, &position), edit);
    CNewMenuItemData* cut = Record(edit, position);
    ASSERT_NE(cut->m_pMenuIcon, nullptr);
    // The items change behind the menu's back, then the popup opens.
    QAction* undo = edit->GetItemAction(0);
    edit->GetMenu()->removeAction(undo);
    // removeAction only detaches the action, so it is deleted by hand. Until the popup opens, the
    // menu still has the record of an item that is gone.
    delete undo;
    CNewMenu::InitPopupHook(nullptr, edit->GetMenu());
    EXPECT_EQ(static_cast<int>(edit->GetItemData().size()), edit->GetMenuItemCount());
    ASSERT_EQ(edit->FindMenuItem(33235, &position), edit);
    // The record must be the same object and not a rebuilt one, since a new record would have lost
    // its icon.
    EXPECT_EQ(Record(edit, position), cut);
    EXPECT_NE(cut->m_pMenuIcon, nullptr);
    EXPECT_EQ(edit->FindItemData(33152), nullptr);
    // Opening the edit popup is counted at the root, and OnUnInitPopupMenu takes it back, so the
    // two calls belong in pairs.
    EXPECT_EQ(menu.GetOpenPopups(), 1);
    edit->OnUnInitPopupMenu();
    EXPECT_EQ(menu.GetOpenPopups(), 0);
}

TEST(NewMenu, MenuCharFindsTheMnemonic)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(278));
    CNewMenu* file = menu.GetSubMenu(0);
    // The Edit popup is the second item of the bar.
    EXPECT_EQ(CNewMenu::OnMenuChar(QLatin1Char('e'), menu.GetMenu()), 0x20001);
    EXPECT_EQ(CNewMenu::OnMenuChar(QLatin1Char('F'), menu.GetMenu()), 0x20000);
    EXPECT_EQ(CNewMenu::OnMenuChar(QLatin1Char('q'), menu.GetMenu()), 0);
    // No CNewMenu stands behind this menu, so there is nothing to search.
    QMenu plain;
    EXPECT_EQ(CNewMenu::OnMenuChar(QLatin1Char('f'), &plain), 0);
    EXPECT_NE(CNewMenu::OnMenuChar(QLatin1Char('o'), file->GetMenu()), 0);
}

TEST(NewMenu, DrawModesAndWine)
{
    MenuPlatformGuard guard;
    CNewMenu::SetMenuDrawMode(2);
    // A mode that is not accepted gives -1 and leaves the current one in force.
    EXPECT_EQ(CNewMenu::SetMenuDrawMode(12), -1);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 2u);
    EXPECT_EQ(CNewMenu::SetMenuDrawMode(8), 2);
    EXPECT_STREQ(GetCurrentMenuStyle()->GetRuntimeClass(), "CMenuStyleFlat2003");
    EXPECT_TRUE(GetCurrentMenuStyle()->HasBorder());
    CNewMenu::SetMenuDrawMode(7);
    EXPECT_STREQ(GetCurrentMenuStyle()->GetRuntimeClass(), "CMenuStyle");
    EXPECT_FALSE(GetCurrentMenuStyle()->HasBorder());
    // With the wine flag set, a request for mode 2 is stored as mode 3. The guard puts both the
    // flag and the mode back.
    GetMenuPlatform().wine = true;
    CNewMenu::SetMenuDrawMode(2);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 3u);
}

TEST(NewMenu, BarItemsAreTheBarsOwn)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    CNewMenu* file = menu.GetSubMenu(0);
    EXPECT_TRUE(menu.IsMenuBarItem(0));
    EXPECT_FALSE(file->IsMenuBarItem(57601));
    // The bar answers for the whole tree; the popup that holds the item
    // measures it as a popup item.
    EXPECT_TRUE(menu.IsMenuBarItem(57601));
}

TEST(NewMenu, DestroyFreesSubMenusAndTheirWindows)
{
    // A QPointer turns null when its object is destroyed, which lets the test ask about windows it
    // does not own.
    QPointer<QMenu> root;
    QPointer<QMenu> deep;
    {
        CNewMenu menu;
        ASSERT_TRUE(menu.LoadMenu(469));
        menu.LoadToolBar(469);
        root = menu.GetMenu();
        int position = -1;
        deep = menu.FindMenuItem(34132, &position)->GetMenu();
        // Without this check a null pointer from the start would pass for a destroyed window at
        // the end.
        ASSERT_TRUE(deep);
        EXPECT_TRUE(menu.DestroyMenu());
        EXPECT_EQ(menu.GetMenu(), nullptr);
        EXPECT_TRUE(menu.GetSubMenus().empty());
        // A second call finds nothing left and says so; the destructor that runs at the closing
        // brace meets the same empty state.
        EXPECT_FALSE(menu.DestroyMenu());
    }
    EXPECT_FALSE(root);
    EXPECT_FALSE(deep);
}

TEST(NewMenu, IconRefreshRunsAtMostEveryTwoSeconds)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    ASSERT_TRUE(menu.LoadToolBar(128));
    // The first answer is not checked, because an earlier refresh may be less than two seconds
    // old. Either way the second call falls inside the interval and must do nothing.
    RefreshMenuIcons();
    EXPECT_FALSE(RefreshMenuIcons());
}
