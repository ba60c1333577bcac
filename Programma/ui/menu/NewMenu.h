#pragma once

#include "core/ColorRef.h"
#include "ui/menu/MenuItemData.h"

#include <QBrush>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRect>

#include <vector>

class CNewMenu;
class CNewMenuBitmaps;
class CNewMenuIcons;
class QPainter;

// Owner-draw item states.
enum : unsigned {
    ODS_SELECTED = 0x1,
    ODS_GRAYED = 0x2,
    ODS_DISABLED = 0x4,
    ODS_CHECKED = 0x8,
    ODS_FOCUS = 0x10,
    ODS_DEFAULT = 0x20,
    ODS_HOTLIGHT = 0x40,
    ODS_INACTIVE = 0x80,
    ODS_NOACCEL = 0x100,
};

// What a draw routine gets for one item.
struct CMenuDrawItem {
    QPainter* dc = nullptr;
    QRect rcItem;
    unsigned itemID = 0;
    unsigned itemState = 0;
    CNewMenuItemData* data = nullptr;
    bool radio = false; // a ticked item of an exclusive group shows a bullet
};

// A window that updates the commands of a popup before it opens (enabled,
// checked), as a frame does for its menus.
class CCmdUIOwner
{
public:
    virtual ~CCmdUIOwner() = default;
    virtual void UpdateMenuCommands(CNewMenu* popup) = 0;
};

// The popup window of a CNewMenu: it tells the menu style which item it is
// about to measure or draw.
class CNewMenuPopup : public QMenu
{
    Q_OBJECT
public:
    explicit CNewMenuPopup(QWidget* parent = nullptr);
    CNewMenu* NewMenu() const { return m_menu; }
    void SetNewMenu(CNewMenu* menu) { m_menu = menu; }
    const QAction* StyledAction() const { return m_styledAction; }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    // A framed popup sits one pixel higher, over the bar item it opens from.
    void showEvent(QShowEvent* event) override;

private:
    CNewMenu* m_menu = nullptr;
    mutable const QAction* m_styledAction = nullptr;
};

// The menu bar of a frame showing a CNewMenu.
class CNewMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit CNewMenuBar(QWidget* parent = nullptr);
    CNewMenu* NewMenu() const { return m_menu; }
    // Shows the items of menu (or none); the bar never owns the menu.
    void SetNewMenu(CNewMenu* menu);
    const QAction* StyledAction() const { return m_styledAction; }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    CNewMenu* m_menu = nullptr;
    mutable const QAction* m_styledAction = nullptr;
};

// The icon menu of frames, templates and context menus: every item is drawn
// by the current drawing mode and carries a CNewMenuItemData record. The
// menu owns its popup window (the "menu handle") and its wrapped sub-menus.
class CNewMenu
{
public:
    explicit CNewMenu(CNewMenu* parent = nullptr);
    virtual ~CNewMenu();
    CNewMenu(const CNewMenu&) = delete;
    CNewMenu& operator=(const CNewMenu&) = delete;

    virtual const char* GetRuntimeClass() const { return "CNewMenu"; }

    // Loading: a menu table by id, or an existing popup and its sub-menus.
    virtual bool LoadMenu(int menuId);
    virtual bool LoadMenu(QMenu* menu);
    virtual bool DestroyMenu();
    QMenu* GetMenu() const { return m_hMenu; }
    QMenu* Detach();

    // Drawing modes.
    static int SetMenuDrawMode(unsigned mode);
    static unsigned GetMenuDrawMode();

    // Measure and draw one item in the current mode.
    virtual QSize MeasureItem(const CNewMenuItemData* data, bool isDefault);
    virtual void DrawItem(CMenuDrawItem* item);
    virtual void DrawTitle(CMenuDrawItem* item, bool menuBar);
    bool IsMenuBarItem(unsigned id) const;

    // Popup handling.
    virtual void OnInitMenuPopup();
    virtual bool OnUnInitPopupMenu();
    static void InitPopupHook(QWidget* owner, QMenu* popup);
    static int OnMenuChar(QChar character, QMenu* menu);

    // Items.
    bool InsertOwnerDrawnItem(unsigned position, const QString& text, unsigned flags, unsigned id,
                              CNewMenuIcons* icons = nullptr, int image = -1, QMenu* subMenu = nullptr);
    bool InsertMenuWithImage(unsigned position, unsigned flags, unsigned id, const QString& text,
                             const QImage& bitmap);
    bool AppendMenu(unsigned flags, unsigned id, const QString& text, QMenu* subMenu = nullptr);
    bool RemoveMenu(unsigned position, unsigned flags);
    CNewMenu* GetSubMenu(int position) const;
    bool GetMenuText(unsigned idOrPosition, QString& text, unsigned flags) const;
    bool ReplaceCommandId(unsigned oldId, unsigned newId);
    int GetMenuItemCount() const;
    unsigned GetMenuItemID(int position) const;
    QAction* GetItemAction(int position) const;
    // By command, in this menu and its sub-menus; false when no item has it.
    bool CheckMenuItem(unsigned id, bool checked);
    bool EnableMenuItem(unsigned id, bool enabled);

    // Icons.
    bool LoadToolBar(int toolbarId);
    bool SetItemImage(const QString* text, unsigned id, CNewMenuIcons* icons, int image);
    CNewMenuItemData* FindItemData(unsigned id) const;
    CNewMenu* FindMenuItem(unsigned id, int* position) const;
    CNewMenu* FindNextMenuItem(unsigned id, int* position, std::vector<const CNewMenu*>& menus,
                               std::vector<int>& positions) const;
    void ApplyIcons(CNewMenuIcons* icons);
    CNewMenuIcons* FindToolBarIcons(int toolbarId);
    CNewMenuBitmaps* FindBitmapIcons(int* image, const QImage& bitmap);

    // Shows the popup at a screen point; the chosen command id or 0.
    unsigned TrackPopupMenu(const QPoint& screenPos, QWidget* owner);

    void SyncItemData();
    const std::vector<CNewMenuItemData*>& GetItemData() const { return m_MenuItemList; }
    const std::vector<CNewMenu*>& GetSubMenus() const { return m_SubMenus; }

    CNewMenu* GetParentMenu() const { return m_pParentMenu; }
    void SetParentMenu(CNewMenu* parent) { m_pParentMenu = parent; }
    bool IsPopup() const { return m_bIsPopupMenu; }
    void SetPopup(bool popup) { m_bIsPopupMenu = popup; }
    int GetIconWidth() const { return m_iconX; }
    int GetIconHeight() const { return m_iconY; }
    QWidget* GetOwnerWindow() const { return m_hParentWnd; }
    void SetOwnerWindow(QWidget* owner) { m_hParentWnd = owner; }
    int GetOpenPopups() const { return m_openPopups; }
    QRect GetBarItemRect() const { return m_barItemRect; }
    void SetBarItemRect(const QRect& screenRect);
    void SetBarWidget(QWidget* bar) { m_barWidget = bar; }
    QWidget* GetBarWidget() const { return m_barWidget; }
    HACCEL GetAccelerators() const { return m_hAccel; }
    void SetAccelerators(HACCEL table) { m_hAccel = table; }
    COLORREF GetBitmapBackground() const { return m_bitmapBackground; }
    // The background brush of a menu bar (0 colour = none).
    void SetBackground(const QBrush* brush, COLORREF color);
    const QBrush* GetBackgroundBrush() const { return m_background ? &m_backgroundBrush : nullptr; }
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }

    // The CNewMenu of a popup window, null for a plain menu.
    static CNewMenu* FromMenu(const QMenu* menu);

protected:
    CNewMenuItemData* NewItemData(int position, unsigned flags, unsigned id, const QString& text,
                                  QMenu* subMenu);
    CNewMenuItemData* TakeItemData(std::vector<CNewMenuItemData*>& list, unsigned id, QMenu* subMenu);
    void GrowIconSize(const CNewMenuIcons* icons);
    void RepaintBarItem();
    QAction* CreateAction(const QString& text, unsigned flags, unsigned id, QMenu* subMenu);
    void SetActionRecord(QAction* action, CNewMenuItemData* data);

    std::vector<CNewMenuItemData*> m_MenuItemList;
    std::vector<CNewMenu*> m_SubMenus;
    int m_iconX = 16;
    int m_iconY = 15;
    QPointer<QWidget> m_hParentWnd;
    COLORREF m_bitmapBackground = CLR_DEFAULT;
    CNewMenu* m_pParentMenu = nullptr;
    bool m_bIsPopupMenu = true;
    QRect m_barItemRect;
    int m_openPopups = 0;
    HACCEL m_hAccel = DefaultAccelerators();
    QMenu* m_hMenu = nullptr;
    QPointer<QWidget> m_barWidget;
    bool m_background = false;
    QBrush m_backgroundBrush;
    COLORREF m_backgroundColor = CLR_DEFAULT;
};

// Builds the popup windows of a menu table: texts from the string table,
// command ids on the actions. Null when the table is missing or malformed.
QMenu* BuildMenuFromTemplate(int menuId);

// The command id an action carries (0 for none).
unsigned ActionCommandId(const QAction* action);
