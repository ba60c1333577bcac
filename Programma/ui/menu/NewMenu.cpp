/*
 * Builds menu popups from menu tables and keeps one record per item for the drawing code. A table
 * becomes a tree of popups whose actions carry their command id and full text as properties, and a
 * CNewMenu then takes over each popup and wraps its sub-menus. When a popup opens, its handler
 * finds the owner window, lets it update the commands, then matches the records to the actions.
 * Properties link popups to menus, action data links items to records, and parent pointers link
 * nested menus up to the bar, which is repainted as its popups open and close.
 */
#include "ui/menu/NewMenu.h"

#include "ui/menu/MenuColors.h"
#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuResources.h"
#include "ui/menu/MenuStyle.h"

#include <QActionGroup>
#include <QStyleOptionMenuItem>

namespace {

// Reading a property under a name that was never set gives an invalid value, not an error, so
// readers and writers share these constants.
const char* const kMenuProperty = "tfNewMenu";
const char* const kCmdIdProperty = "cmdId";
// Holds the full text with the part after the tab, which the action's own text lacks.
const char* const kTextProperty = "menuText";

// The menu the popup hook was last given; the popup window learns its menu from it.
QPointer<QMenu> g_pendingPopup;

// "Open\tCtrl+O" has its tab at index 4, so the first 4 characters, "Open", remain; text without a
// tab passes unchanged.
QString LeftPart(const QString& text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

void BuildItems(QMenu* menu, const std::vector<CMenuTemplateItem>& items)
{
    for (const CMenuTemplateItem& item : items) {
        switch (item.kind) {
        case CMenuTemplateItem::Separator:
            menu->addSeparator();
            break;
        case CMenuTemplateItem::Popup: {
            // Made without a parent, and addMenu doesn't take ownership: the popup lives until the
            // CNewMenu that LoadMenu wraps around it is destroyed.
            auto* sub = new CNewMenuPopup();
            const QString title = CommandMenuText(0, item.textId);
            sub->setTitle(title);
            sub->menuAction()->setProperty(kTextProperty, title);
            BuildItems(sub, item.children);
            menu->addMenu(sub);
            break;
        }
        case CMenuTemplateItem::Command: {
            const QString text = CommandMenuText(item.id, item.textId);
            auto* action = new QAction(LeftPart(text), menu);
            action->setProperty(kCmdIdProperty, item.id);
            action->setProperty(kTextProperty, text);
            menu->addAction(action);
            break;
        }
        }
    }
}

} // namespace

// An action without the property, such as a separator or a sub-menu's action, also gives 0.
unsigned ActionCommandId(const QAction* action)
{
    if (!action)
        return 0;
    return action->property(kCmdIdProperty).toUInt();
}

// The popup returned has no parent, so the caller must delete it or hand it to a CNewMenu.
QMenu* BuildMenuFromTemplate(int menuId)
{
    CMenuTemplate menuTemplate;
    if (!LoadMenuTemplate(menuId, &menuTemplate))
        return nullptr;
    auto* menu = new CNewMenuPopup();
    BuildItems(menu, menuTemplate.items);
    return menu;
}

CNewMenuPopup::CNewMenuPopup(QWidget* parent) : QMenu(parent)
{
    setStyle(GetMenuProxyStyle());
}

// The style option has no field for the action, so it is remembered here for the style to read
// back; the field is mutable because Qt declares this method const.
void CNewMenuPopup::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    m_styledAction = action;
}

void CNewMenuPopup::showEvent(QShowEvent* event)
{
    QMenu::showEvent(event);
    CMenuStyle* style = GetCurrentMenuStyle();
    CNewMenu* parent = m_menu ? m_menu->GetParentMenu() : nullptr;
    // Only a popup opened straight from a bar moves; a nested one has a popup as parent and stays
    // where Qt placed it.
    if (style && style->HasBorder() && parent && !parent->IsPopup())
        move(x(), y() - 1);
}

CNewMenuBar::CNewMenuBar(QWidget* parent) : QMenuBar(parent)
{
    setStyle(GetMenuProxyStyle());
    // A native menu bar would be drawn by the platform and bypass the proxy style.
    setNativeMenuBar(false);
}

// The bar shares the menu's actions, so changes to their state show in both, but items added to
// the menu later appear only after another call. The previous menu is still accessed here, so it
// must outlive this call or be replaced first.
void CNewMenuBar::SetNewMenu(CNewMenu* menu)
{
    clear();
    // The old menu may have moved to another bar since, and that link must stay.
    if (m_menu && m_menu->GetBarWidget() == this)
        m_menu->SetBarWidget(nullptr);
    m_menu = menu;
    if (!menu || !menu->GetMenu())
        return;
    menu->SetPopup(false);
    menu->SetBarWidget(this);
    addActions(menu->GetMenu()->actions());
}

void CNewMenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    m_styledAction = action;
}

CNewMenu::CNewMenu(CNewMenu* parent) : m_pParentMenu(parent)
{
    MenuSystemStartup();
}

CNewMenu::~CNewMenu()
{
    DestroyMenu();
}

CNewMenu* CNewMenu::FromMenu(const QMenu* menu)
{
    if (!menu)
        return nullptr;
    // The cast is valid only because LoadMenu stores a plain CNewMenu pointer; a missing property
    // gives null.
    return static_cast<CNewMenu*>(menu->property(kMenuProperty).value<void*>());
}

// Ownership passes to the caller. With the property cleared, FromMenu returns null for this popup,
// so its signal handlers no longer reach this object.
QMenu* CNewMenu::Detach()
{
    QMenu* menu = m_hMenu;
    if (menu)
        menu->setProperty(kMenuProperty, QVariant());
    m_hMenu = nullptr;
    return menu;
}

bool CNewMenu::LoadMenu(int menuId)
{
    QMenu* menu = BuildMenuFromTemplate(menuId);
    if (!menu)
        return false;
    if (!LoadMenu(menu)) {
        delete menu;
        return false;
    }
    return true;
}

// On success this object owns the popup and deletes it in DestroyMenu; a popup held before is
// destroyed first.
bool CNewMenu::LoadMenu(QMenu* menu)
{
    if (!menu)
        return false;
    if (m_hMenu)
        DestroyMenu();
    m_hMenu = menu;
    menu->setProperty(kMenuProperty, QVariant::fromValue<void*>(this));
    if (auto* popup = qobject_cast<CNewMenuPopup*>(menu))
        popup->SetNewMenu(this);
    menu->setStyle(GetMenuProxyStyle());
    m_bIsPopupMenu = false;
    for (QAction* action : menu->actions()) {
        QMenu* subMenu = action->menu();
        // A sub-menu that already has a CNewMenu belongs to another owner; wrapping it again would
        // delete it twice.
        if (!subMenu || FromMenu(subMenu))
            continue;
        auto* sub = new CNewMenu(this);
        m_SubMenus.push_back(sub);
        sub->LoadMenu(subMenu);
        // Must follow the nested LoadMenu, which resets the flag to false.
        sub->m_bIsPopupMenu = true;
    }
    // The handlers look up the CNewMenu when the signal arrives rather than capturing it, so a
    // detached popup finds null. A sub-menu without an owner window uses that of its nearest
    // ancestor that has one.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        CNewMenu* self = FromMenu(menu);
        QWidget* owner = nullptr;
        for (CNewMenu* m = self; m && !owner; m = m->GetParentMenu())
            owner = m->GetOwnerWindow();
        InitPopupHook(owner, menu);
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
        if (CNewMenu* self = FromMenu(menu))
            self->OnUnInitPopupMenu();
    });
    SyncItemData();
    return true;
}

bool CNewMenu::DestroyMenu()
{
    // Sub-menus go first, since each deletes its own popup, and this menu's popup goes last. The
    // return value tells only whether there was a popup to delete.
    for (auto it = m_SubMenus.rbegin(); it != m_SubMenus.rend(); ++it)
        delete *it;
    m_SubMenus.clear();
    for (auto it = m_MenuItemList.rbegin(); it != m_MenuItemList.rend(); ++it)
        delete *it;
    m_MenuItemList.clear();
    if (!m_hMenu)
        return false;
    QMenu* menu = Detach();
    delete menu;
    return true;
}

int CNewMenu::SetMenuDrawMode(unsigned mode)
{
    // Without the leading colons the name would resolve to this method and recurse without end.
    return ::SetMenuDrawMode(mode);
}

unsigned CNewMenu::GetMenuDrawMode()
{
    return ::GetMenuDrawMode();
}

// A menu without a parent answers by its own popup flag, whether or not the id is found. With a
// parent, a found id is never a bar item, and one not found counts as such when the parent is not
// a popup.
bool CNewMenu::IsMenuBarItem(unsigned id) const
{
    int position = -1;
    if (FindMenuItem(id, &position))
        return m_pParentMenu ? false : !m_bIsPopupMenu;
    if (!m_pParentMenu)
        return !m_bIsPopupMenu;
    return !m_pParentMenu->IsPopup();
}

void CNewMenu::SetBarItemRect(const QRect& screenRect)
{
    // Popups and empty rectangles are ignored, so the last usable rectangle stays for
    // RepaintBarItem.
    if (!m_bIsPopupMenu && !screenRect.isEmpty())
        m_barItemRect = screenRect;
}

void CNewMenu::SetBackground(const QBrush* brush, COLORREF color)
{
    m_background = brush != nullptr;
    // The brush is copied, so the caller's need not stay alive; null also resets the colour to
    // CLR_DEFAULT.
    m_backgroundBrush = brush ? *brush : QBrush();
    m_backgroundColor = brush ? color : CLR_DEFAULT;
}

void CNewMenu::OnInitMenuPopup()
{
    m_bIsPopupMenu = true;
    SyncItemData();
}

// True only when the parent is a bar: its count then drops straight to 0 and the bar item is
// repainted.
bool CNewMenu::OnUnInitPopupMenu()
{
    CNewMenu* parent = m_pParentMenu;
    if (!parent)
        return false;
    --parent->m_openPopups;
    if (parent->IsPopup())
        return false;
    parent->m_openPopups = 0;
    parent->RepaintBarItem();
    return true;
}

void CNewMenu::InitPopupHook(QWidget* owner, QMenu* popup)
{
    g_pendingPopup = popup;
    CNewMenu* menu = FromMenu(popup);
    if (!menu)
        return;
    // Runs before OnInitMenuPopup because the owner may add, remove, enable or check items, and
    // the records synchronized there must reflect that.
    if (auto* updater = dynamic_cast<CCmdUIOwner*>(owner))
        updater->UpdateMenuCommands(menu);
    menu->SetOwnerWindow(owner);
    menu->OnInitMenuPopup();
    CNewMenu* parent = menu->GetParentMenu();
    if (!parent)
        return;
    // Only the first popup opened from a bar triggers a repaint; for a popup parent just the count
    // changes.
    if (parent->m_openPopups++ == 0 && !parent->IsPopup())
        parent->RepaintBarItem();
}

void CNewMenu::RepaintBarItem()
{
    if (m_barItemRect.isEmpty() || !m_barWidget)
        return;
    // The stored rectangle is in screen coordinates and grows by 10 pixels to the right and
    // bottom: 60 x 20 becomes 70 x 30, then its corner is mapped into the bar.
    const QRect rect = m_barItemRect.adjusted(0, 0, 10, 10);
    m_barWidget->update(QRect(m_barWidget->mapFromGlobal(rect.topLeft()), rect.size()));
}

// Finds the first item whose text has the character after an ampersand, ignoring case: 'f' looks
// for "&F". A match at position 3 returns 0x20003, and even position 0 gives 0x20000, distinct
// from the 0 for no match.
int CNewMenu::OnMenuChar(QChar character, QMenu* menu)
{
    CNewMenu* self = FromMenu(menu);
    if (!self)
        return 0;
    const QString key = (QStringLiteral("&") + character).toUpper();
    if (self->GetMenuItemCount() != static_cast<int>(self->m_MenuItemList.size()))
        self->SyncItemData();
    for (int i = 0; i < self->GetMenuItemCount(); ++i) {
        QString text;
        if (self->GetMenuText(static_cast<unsigned>(i), text, MF_BYPOSITION) && text.toUpper().contains(key))
            return (i & 0xFFFF) | 0x20000;
    }
    return 0;
}

unsigned CNewMenu::TrackPopupMenu(const QPoint& screenPos, QWidget* owner)
{
    if (!m_hMenu)
        return 0;
    // Set before exec, because the aboutToShow handler looks for the owner while exec is running.
    // Closing the popup without a choice gives a null action and so 0.
    m_hParentWnd = owner;
    QAction* chosen = m_hMenu->exec(screenPos);
    return ActionCommandId(chosen);
}

int CNewMenu::GetMenuItemCount() const
{
    // Without a popup the count is -1, so loops up to it don't run.
    return m_hMenu ? static_cast<int>(m_hMenu->actions().size()) : -1;
}

QAction* CNewMenu::GetItemAction(int position) const
{
    if (!m_hMenu || position < 0 || position >= m_hMenu->actions().size())
        return nullptr;
    return m_hMenu->actions().at(position);
}

unsigned CNewMenu::GetMenuItemID(int position) const
{
    QAction* action = GetItemAction(position);
    if (!action)
        return 0;
    // A sub-menu returns the largest unsigned value, while a separator or a position out of range
    // returns 0.
    if (action->menu())
        return static_cast<unsigned>(-1);
    return ActionCommandId(action);
}

CNewMenu* CNewMenu::GetSubMenu(int position) const
{
    QAction* action = GetItemAction(position);
    return action ? FromMenu(action->menu()) : nullptr;
}

void CNewMenu::SetActionRecord(QAction* action, CNewMenuItemData* data)
{
    // The action holds a bare pointer; the record stays owned by m_MenuItemList.
    action->setData(QVariant::fromValue<void*>(data));
}

// Marking a record as taken keeps equal items apart: separators all match id 0 and no sub-menu, so
// with two old records and three separators the third gets null and needs a new one.
CNewMenuItemData* CNewMenu::TakeItemData(std::vector<CNewMenuItemData*>& list, unsigned id, QMenu* subMenu)
{
    for (CNewMenuItemData* data : list) {
        if (!data->m_bReuse && data->m_nID == id && data->m_pSubMenu == subMenu) {
            data->m_bReuse = true;
            return data;
        }
    }
    return nullptr;
}

// Links the record to the action but doesn't add it to m_MenuItemList; the caller must do that, or
// nothing will delete it.
CNewMenuItemData* CNewMenu::NewItemData(int position, unsigned flags, unsigned id, const QString& text,
                                        QMenu* subMenu)
{
    auto* data = new CNewMenuItemData;
    data->m_nFlags = flags;
    data->m_nID = id;
    data->m_pSubMenu = subMenu;
    if (!(flags & MF_BITMAP))
        data->SetText(text);
    if (flags & MF_POPUP) {
        if (CNewMenu* sub = FromMenu(subMenu))
            sub->m_pParentMenu = this;
    }
    if (QAction* action = GetItemAction(position))
        SetActionRecord(action, data);
    return data;
}

// Rebuilds the list in action order while reusing matching records, so pointers to them stay
// valid. If the old list has ids 10, 0 and 20 and item 10 was removed, records 0 and 20 are kept
// and 10 is deleted.
void CNewMenu::SyncItemData()
{
    if (!m_hMenu)
        return;
    std::vector<CNewMenuItemData*> old = std::move(m_MenuItemList);
    m_MenuItemList.clear();
    for (CNewMenuItemData* data : old)
        data->m_bReuse = false;
    const QList<QAction*> actions = m_hMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        unsigned state = 0;
        if (!action->isEnabled())
            state |= MF_GRAYED;
        if (action->isChecked())
            state |= MF_CHECKED;
        // The property is preferred because the action's text was cut at the tab; actions added
        // without it fall back to their own text.
        const QString text = action->property(kTextProperty).isValid()
                                 ? action->property(kTextProperty).toString()
                                 : action->text();
        CNewMenuItemData* data = nullptr;
        if (QMenu* subMenu = action->menu()) {
            data = TakeItemData(old, 0, subMenu);
            if (data) {
                if (!text.isEmpty())
                    data->SetText(text);
                SetActionRecord(action, data);
            } else {
                data = NewItemData(i, (state & 0xFF) | MF_POPUP | MF_OWNERDRAW | MF_BYPOSITION, 0, text,
                                   subMenu);
            }
            if (CNewMenu* sub = FromMenu(subMenu))
                sub->m_pParentMenu = this;
        } else if (action->isSeparator()) {
            const unsigned flags = state | MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION;
            data = TakeItemData(old, 0, nullptr);
            if (data) {
                data->m_nFlags = flags;
                SetActionRecord(action, data);
            } else {
                data = NewItemData(i, flags, 0, QString(), nullptr);
            }
        } else {
            const unsigned id = ActionCommandId(action);
            const unsigned flags = state | MF_OWNERDRAW | MF_BYPOSITION;
            data = TakeItemData(old, id, nullptr);
            if (data) {
                data->m_nFlags = flags;
                if (!text.isEmpty())
                    data->SetText(text);
                SetActionRecord(action, data);
            } else {
                data = NewItemData(i, flags, id, text, nullptr);
            }
        }
        m_MenuItemList.push_back(data);
    }
    // Deleting waits until each current action has its new record, so none is left pointing at a
    // freed one.
    for (CNewMenuItemData* data : old) {
        if (!data->m_bReuse)
            delete data;
    }
}

// The action is only created, not inserted. A sub-menu brings its own action, so id and flags are
// ignored for it; the others are children of this menu's popup.
QAction* CNewMenu::CreateAction(const QString& text, unsigned flags, unsigned id, QMenu* subMenu)
{
    QAction* action = nullptr;
    if (subMenu) {
        subMenu->setTitle(LeftPart(text));
        action = subMenu->menuAction();
    } else if (flags & MF_SEPARATOR) {
        action = new QAction(m_hMenu);
        action->setSeparator(true);
    } else {
        action = new QAction(LeftPart(text), m_hMenu);
        action->setProperty(kCmdIdProperty, id);
        if (flags & MF_CHECKED) {
            // Qt ignores setChecked on an action that isn't checkable, so this comes first.
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (flags & (MF_GRAYED | MF_DISABLED))
            action->setEnabled(false);
    }
    action->setProperty(kTextProperty, text);
    return action;
}
