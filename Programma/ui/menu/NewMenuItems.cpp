/*
 * Builds, searches and edits owner-drawn menus by keeping two structures in step: the actions of a
 * QMenu and the item records in m_MenuItemList, joined by a record pointer stored in the action.
 * Insertions end in one routine that creates the record, then the action, then the link. Lookups
 * by command id walk the actions, descend into sub-menus and return the menu that holds the item,
 * on which the edit is then made. Icon sets are reference counted by the records and found through
 * a shared list, which is searched before a new set is created.
 */
#include "ui/menu/MenuIcons.h"
#include "ui/menu/NewMenu.h"

#include <algorithm>

namespace {

// Holds the full text with its tab part, while the action's own text gets only the label.
const char* const kTextProperty = "menuText";

QString LeftPart(const QString& text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

} // namespace

// Width and height grow separately and do not shrink here: 24 by 16 followed by 16 by 20 gives 24
// by 20. DrawItem derives the band width from m_iconX.
void CNewMenu::GrowIconSize(const CNewMenuIcons* icons)
{
    if (!icons)
        return;
    m_iconX = std::max(m_iconX, icons->GetIconSize().width());
    m_iconY = std::max(m_iconY, icons->GetIconSize().height());
}

bool CNewMenu::InsertOwnerDrawnItem(unsigned position, const QString& text, unsigned flags, unsigned id,
                                    CNewMenuIcons* icons, int image, QMenu* subMenu)
{
    if (!m_hMenu)
        return false;
    if (!(flags & MF_BYPOSITION)) {
        int holderPosition = -1;
        // The id may belong to a sub-menu. The call is repeated there with MF_BYPOSITION set, so
        // it does not search again.
        CNewMenu* holder = FindMenuItem(position, &holderPosition);
        if (!holder)
            return false;
        return holder->InsertOwnerDrawnItem(static_cast<unsigned>(holderPosition), text,
                                            flags | MF_BYPOSITION, id, icons, image, subMenu);
    }
    // An item with neither id nor sub-menu becomes a separator, and the caller's other flags are
    // dropped.
    if (id == 0 && !subMenu)
        flags = MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION;
    else
        flags |= MF_OWNERDRAW;
    if (subMenu) {
        flags |= MF_POPUP;
        // The parent link is what makes DrawItem treat the sub-menu as a popup.
        if (CNewMenu* sub = FromMenu(subMenu))
            sub->m_pParentMenu = this;
    }
    const int count = GetMenuItemCount();
    // Position -1 appends. Others are limited to the valid range, so 9 in a menu of 5 items
    // becomes 5.
    int at = position == static_cast<unsigned>(-1) ? count : static_cast<int>(position);
    at = std::clamp(at, 0, count);

    auto* data = new CNewMenuItemData;
    data->SetText(text);
    AddRef(icons);
    Release(data->m_pMenuIcon);
    data->m_pMenuIcon = icons;
    data->m_nFlags = flags;
    // Sub-menu records carry id 0 and are found by their m_pSubMenu pointer instead.
    data->m_nID = subMenu ? 0 : id;
    data->m_pSubMenu = subMenu;
    if (icons && image >= 0) {
        data->m_nMenuIconOffset = image;
        GrowIconSize(icons);
    } else {
        data->m_nMenuIconOffset = -1;
    }
    // Keeps the iterator inside the record list should it be shorter than the action list.
    const int recordAt = std::min(at, static_cast<int>(m_MenuItemList.size()));
    m_MenuItemList.insert(m_MenuItemList.begin() + recordAt, data);

    QAction* action = CreateAction(text, flags, id, subMenu);
    // QMenu::insertAction places the new action before the given one and appends it when that is
    // null.
    m_hMenu->insertAction(GetItemAction(at), action);
    SetActionRecord(action, data);
    return true;
}

bool CNewMenu::AppendMenu(unsigned flags, unsigned id, const QString& text, QMenu* subMenu)
{
    return InsertOwnerDrawnItem(static_cast<unsigned>(-1), text, flags | MF_BYPOSITION, id, nullptr, -1,
                                subMenu);
}

bool CNewMenu::InsertMenuWithImage(unsigned position, unsigned flags, unsigned id, const QString& text,
                                   const QImage& bitmap)
{
    int image = -1;
    // A null bitmap leaves icons null and image at -1, which inserts the item without an icon.
    CNewMenuBitmaps* icons = FindBitmapIcons(&image, bitmap);
    // Held while inserting; the item keeps its own reference.
    AddRef(icons);
    bool result = false;
    try {
        result = InsertOwnerDrawnItem(position, text, flags, id, icons, image);
    } catch (...) {
        Release(icons);
        throw;
    }
    Release(icons);
    return result;
}

// Removes the item with its record and, for a sub-menu entry, destroys the sub-menu too. Pointers
// to either are invalid afterwards.
bool CNewMenu::RemoveMenu(unsigned position, unsigned flags)
{
    if (!m_hMenu)
        return false;
    if (!(flags & MF_BYPOSITION)) {
        int holderPosition = -1;
        CNewMenu* holder = FindMenuItem(position, &holderPosition);
        if (!holder)
            return false;
        return holder->RemoveMenu(static_cast<unsigned>(holderPosition), flags | MF_BYPOSITION);
    }
    QAction* action = GetItemAction(static_cast<int>(position));
    if (!action)
        return false;
    const auto eraseRecord = [this](std::vector<CNewMenuItemData*>::iterator it) {
        if (it == m_MenuItemList.end())
            return;
        delete *it;
        m_MenuItemList.erase(it);
    };
    if (QMenu* subMenu = action->menu()) {
        CNewMenu* sub = FromMenu(subMenu);
        auto last = std::find_if(m_MenuItemList.rbegin(), m_MenuItemList.rend(),
                                 [subMenu](const CNewMenuItemData* d) { return d->m_pSubMenu == subMenu; });
        // The base() of a reverse iterator lies one past its element. For a match at index 3,
        // last.base() is 4 and std::next(last).base() is 3.
        if (last != m_MenuItemList.rend())
            eraseRecord(std::next(last).base());
        // The action leaves the menu before its sub-menu is destroyed, so the menu does not list
        // an entry whose sub-menu is gone.
        m_hMenu->removeAction(action);
        // Nothing else owns the sub-menu once it leaves this menu.
        m_SubMenus.erase(std::remove(m_SubMenus.begin(), m_SubMenus.end(), sub), m_SubMenus.end());
        if (sub)
            delete sub;
        else
            delete subMenu;
        return true;
    }
    // Separators have no id to search for, so the position serves as record index; commands are
    // matched by id.
    if (action->isSeparator()) {
        if (position < m_MenuItemList.size())
            eraseRecord(m_MenuItemList.begin() + position);
    } else {
        const unsigned id = ActionCommandId(action);
        eraseRecord(
            std::find_if(m_MenuItemList.begin(), m_MenuItemList.end(),
                         [id](const CNewMenuItemData* d) { return d->m_nID == id && !d->m_pSubMenu; }));
    }
    m_hMenu->removeAction(action);
    // Actions with another parent are only taken out of the menu and stay with their owner.
    if (action->parent() == m_hMenu)
        delete action;
    return true;
}

// On failure text is left as it was. An id is first turned into a menu and position, so the
// accelerator table used is that of the menu holding the item.
bool CNewMenu::GetMenuText(unsigned idOrPosition, QString& text, unsigned flags) const
{
    if (flags & MF_BYPOSITION) {
        QAction* action = GetItemAction(static_cast<int>(idOrPosition));
        if (!action)
            return false;
        const auto* data = static_cast<const CNewMenuItemData*>(action->data().value<void*>());
        if (!data)
            return false;
        text = data->GetText(m_hAccel);
        return true;
    }
    int position = -1;
    CNewMenu* holder = FindMenuItem(idOrPosition, &position);
    return holder && holder->GetMenuText(static_cast<unsigned>(position), text, MF_BYPOSITION);
}

// Changes the first match only. The id is stored in both the record and the action, and both must
// change together or later lookups would disagree.
bool CNewMenu::ReplaceCommandId(unsigned oldId, unsigned newId)
{
    int position = -1;
    CNewMenu* holder = FindMenuItem(oldId, &position);
    if (!holder)
        return false;
    QAction* action = holder->GetItemAction(position);
    if (auto* data = static_cast<CNewMenuItemData*>(action->data().value<void*>()))
        data->m_nID = newId;
    action->setProperty("cmdId", newId);
    return true;
}

bool CNewMenu::CheckMenuItem(unsigned id, bool checked)
{
    bool any = false;
    std::vector<const CNewMenu*> menus;
    std::vector<int> positions;
    int position = -1;
    // The search restarts from the top on every call. Without adding each hit to both lists it
    // would return the same item forever.
    while (CNewMenu* holder = FindNextMenuItem(id, &position, menus, positions)) {
        QAction* action = holder->GetItemAction(position);
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        action->setCheckable(true);
        action->setChecked(checked);
        menus.push_back(holder);
        positions.push_back(position);
        any = true;
    }
    return any;
}

// Covers every item found with this id, sub-menus included. True means at least one was found, not
// that its state changed.
bool CNewMenu::EnableMenuItem(unsigned id, bool enabled)
{
    bool any = false;
    std::vector<const CNewMenu*> menus;
    std::vector<int> positions;
    int position = -1;
    while (CNewMenu* holder = FindNextMenuItem(id, &position, menus, positions)) {
        holder->GetItemAction(position)->setEnabled(enabled);
        menus.push_back(holder);
        positions.push_back(position);
        any = true;
    }
    return any;
}

CNewMenu* CNewMenu::FindMenuItem(unsigned id, int* position) const
{
    std::vector<const CNewMenu*> menus;
    std::vector<int> positions;
    return FindNextMenuItem(id, position, menus, positions);
}

// Depth-first search for the next item not yet in the lists. menus[k] and positions[k] form one
// visited pair, so both must grow together, and items must not move between calls.
CNewMenu* CNewMenu::FindNextMenuItem(unsigned id, int* position, std::vector<const CNewMenu*>& menus,
                                     std::vector<int>& positions) const
{
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        QAction* action = GetItemAction(i);
        if (CNewMenu* sub = FromMenu(action->menu())) {
            if (CNewMenu* found = sub->FindNextMenuItem(id, position, menus, positions))
                return found;
            continue;
        }
        // Entries that open a sub-menu do not match by id, and a QMenu without a CNewMenu is not
        // searched.
        if (action->menu() || action->isSeparator() || ActionCommandId(action) != id)
            continue;
        bool visited = false;
        for (size_t k = 0; k < menus.size(); ++k)
            visited = visited || (menus[k] == this && positions[k] == i);
        if (visited)
            continue;
        if (position)
            *position = i;
        return const_cast<CNewMenu*>(this);
    }
    // A failed search in a sub-menu also writes -1 here; a later match overwrites it.
    if (position)
        *position = -1;
    return nullptr;
}

CNewMenuItemData* CNewMenu::FindItemData(unsigned id) const
{
    // The records come first because SetItemImage may have stored one that has no action yet,
    // which the search through the actions would miss.
    for (CNewMenuItemData* data : m_MenuItemList) {
        if (data->m_nID == id && !data->m_pSubMenu)
            return data;
    }
    int position = -1;
    CNewMenu* holder = FindMenuItem(id, &position);
    if (!holder || holder == this)
        return nullptr;
    for (CNewMenuItemData* data : holder->m_MenuItemList) {
        if (data->m_nID == id && !data->m_pSubMenu)
            return data;
    }
    return nullptr;
}

// Null text keeps the text, null icons switch the icon off. With no matching item a record is
// stored and the result is false.
bool CNewMenu::SetItemImage(const QString* text, unsigned id, CNewMenuIcons* icons, int image)
{
    std::vector<const CNewMenu*> menus;
    std::vector<int> positions;
    int position = -1;
    CNewMenu* holder = FindNextMenuItem(id, &position, menus, positions);
    const auto apply = [&](CNewMenu* menu, CNewMenuItemData* data) {
        bool textChanged = false;
        if (text && data->m_szMenuText != *text) {
            data->SetText(*text);
            textChanged = true;
        }
        if (icons) {
            // The new reference is taken before the old one is dropped. If the same set is applied
            // again, its count therefore cannot reach zero in between.
            AddRef(icons);
            Release(data->m_pMenuIcon);
            data->m_pMenuIcon = icons;
            data->m_nMenuIconOffset = image;
            menu->GrowIconSize(icons);
        } else {
            data->m_nMenuIconOffset = -1;
        }
        data->m_nID = id;
        data->m_nFlags = (data->m_nFlags & ~MF_BYPOSITION) | MF_OWNERDRAW;
        return textChanged;
    };
    if (!holder) {
        // Ready for an item added later; dropped by the next rebuild otherwise.
        auto* data = new CNewMenuItemData;
        m_MenuItemList.push_back(data);
        apply(this, data);
        return false;
    }
    bool ok = true;
    while (holder) {
        QAction* action = holder->GetItemAction(position);
        auto* data = static_cast<CNewMenuItemData*>(action->data().value<void*>());
        if (!data) {
            ok = false;
        } else if (apply(holder, data)) {
            action->setText(LeftPart(data->m_szMenuText));
            action->setProperty(kTextProperty, data->m_szMenuText);
        }
        menus.push_back(holder);
        positions.push_back(position);
        // Must follow the two push_back calls, or the item just handled would be found again.
        holder = FindNextMenuItem(id, &position, menus, positions);
    }
    return ok;
}

void CNewMenu::ApplyIcons(CNewMenuIcons* icons)
{
    if (!icons)
        return;
    const std::vector<unsigned> ids = icons->GetCommandIds();
    // Each command owns three images, so the third one (i = 2) starts at image 6. Going backwards
    // lets the lowest index win if an id occurs twice.
    for (int i = static_cast<int>(ids.size()) - 1; i >= 0; --i)
        SetItemImage(nullptr, ids[i], icons, 3 * i);
}

CNewMenuIcons* CNewMenu::FindToolBarIcons(int toolbarId)
{
    for (CNewMenuIcons* icons : GetSharedIconList()) {
        // Bitmap sets share the list but are skipped, as they are not toolbar sets.
        if (icons->MatchResource(toolbarId & 0xFFFF) && !dynamic_cast<CNewMenuBitmaps*>(icons))
            return icons;
    }
    auto* icons = new CNewMenuIcons;
    icons->SetMaskColor(m_bitmapBackground == CLR_DEFAULT ? CLR_NONE : m_bitmapBackground);
    if (!icons->LoadToolBar(toolbarId)) {
        delete icons;
        return nullptr;
    }
    // Only a set that loaded is shared; a failed one was deleted before anyone else could hold it.
    GetSharedIconList().push_back(icons);
    return icons;
}

CNewMenuBitmaps* CNewMenu::FindBitmapIcons(int* image, const QImage& bitmap)
{
    *image = -1;
    if (bitmap.isNull())
        return nullptr;
    const COLORREF mask = m_bitmapBackground == CLR_DEFAULT ? CLR_NONE : m_bitmapBackground;
    for (CNewMenuIcons* icons : GetSharedIconList()) {
        auto* bitmaps = dynamic_cast<CNewMenuBitmaps*>(icons);
        if (!bitmaps)
            continue;
        // A negative index means that this set did not take the bitmap, so the next one is tried
        // and finally a new set is created.
        const int index = bitmaps->AddBitmap(bitmap, mask);
        if (index >= 0) {
            *image = index;
            return bitmaps;
        }
    }
    auto* bitmaps = new CNewMenuBitmaps;
    const int index = bitmaps->AddBitmap(bitmap, mask);
    if (index < 0) {
        delete bitmaps;
        return nullptr;
    }
    GetSharedIconList().push_back(bitmaps);
    *image = index;
    return bitmaps;
}

bool CNewMenu::LoadToolBar(int toolbarId)
{
    CNewMenuIcons* icons = FindToolBarIcons(toolbarId);
    if (!icons)
        return false;
    // The result tells whether the icons were found or loaded, not whether an item received one.
    ApplyIcons(icons);
    return true;
}
