/*
 * Holds the menu drawing modes in one process-wide record and feeds the current one to Qt through
 * a proxy style. MenuSystemStartup builds the modes, SetMenuDrawMode moves the current pointer,
 * and the proxy style looks that pointer up again while it measures and paints, so a switch needs
 * no new style object. For the program's own popups and bars the proxy turns Qt's options into a
 * CMenuDrawItem or a call to OnNcPaint or OnEraseBkgnd. Other widgets, and items without a menu or
 * item data, fall through to the base style. After MenuSystemExit, mode pointers obtained earlier
 * are dangling.
 */
#include "ui/menu/MenuStyle.h"

#include "ui/menu/MenuColors.h"
#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuPaint.h"
#include "ui/menu/NewMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// The vector owns the modes and current merely points at one of them, so whoever clears styles
// must null current as well.
struct MenuSystem {
    std::vector<std::unique_ptr<CMenuStyle>> styles;
    CMenuStyle* current = nullptr;
    bool started = false;
    std::chrono::steady_clock::time_point lastIconRefresh{};
    bool refreshed = false;
};

// A function-local static is built on first use, so code running during static initialisation of
// another source file can call this.
MenuSystem& System()
{
    static MenuSystem system;
    return system;
}

// Returns a reference to the pointer itself, so that creation and deletion both write the same
// slot.
CMenuProxyStyle*& ProxyStyle()
{
    static CMenuProxyStyle* style = nullptr;
    return style;
}

// Runs as a Qt post routine while the application object is being destroyed. Nulling the slot lets
// GetMenuProxyStyle make a fresh style if another application object follows.
void DeleteProxyStyle()
{
    delete ProxyStyle();
    ProxyStyle() = nullptr;
}

// Moves the four sides inward, with rr for the right side. The corners are inclusive pixels: a 100
// pixel wide rectangle spanning 0 to 99, inset by 1 on both sides, spans 1 to 98 and is 98 wide.
QRect Inset(const QRect& r, int l, int t, int rr, int b)
{
    return QRect(QPoint(r.left() + l, r.top() + t), QPoint(r.right() - rr, r.bottom() - b));
}

// Fills the ring between outer and the client rectangle.
void FillRing(QPainter* dc, const QRect& outer, const QRect& client, const QColor& color)
{
    // Subtracting the client area leaves up to four strips, so the items inside are never painted
    // over. If client covers outer, nothing is drawn.
    QRegion ring(outer);
    ring -= QRegion(client);
    for (const QRect& r : ring)
        dc->fillRect(r, color);
}

void FrameRect(QPainter* dc, const QRect& r, const QColor& color)
{
    dc->save();
    dc->setPen(QPen(color, 1));
    dc->setBrush(Qt::NoBrush);
    // A one pixel outline covers one pixel more than the rectangle's width and height. Shrinking
    // 100x50 to 99x49 makes the line end on the last pixels inside r instead of just outside it.
    dc->drawRect(r.adjusted(0, 0, -1, -1));
    dc->restore();
}

} // namespace

// Even modes draw their own border and odd modes do not: mode 2 has one, mode 3 is the same look
// without it.
CMenuStyle::CMenuStyle(int mode, MenuMeasure measure, MenuDraw draw)
    : m_nMode(mode), m_bBorder(mode % 2 == 0), m_measure(measure), m_draw(draw)
{
    // Virtual calls in a constructor reach the CMenuStyle versions, even while a derived style is
    // being built. An override of either method would have to be called again afterwards.
    UpdateSysMetrics();
    UpdateSysColors();
}

// Takes a snapshot: the fields keep these colours after a palette change until this is called
// again.
void CMenuStyle::UpdateSysColors()
{
    m_clrFace = GetSysColor(COLOR_BTNFACE);
    m_clrShadow = GetSysColor(COLOR_BTNSHADOW);
    m_clrHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrText = GetSysColor(COLOR_BTNTEXT);
    m_clrFrame = GetSysColor(COLOR_WINDOWFRAME);
}

void CMenuStyle::UpdateSysMetrics()
{
    m_leftFrame = 2;
    m_topFrame = 2;
    // Without a drop shadow the right and bottom sides are wider, which makes the frame take 2 + 5
    // = 7 pixels across and 2 + 6 = 8 down, against 4 and 4 with one.
    m_rightFrame = IsDropShadowEnabled() ? 2 : 5;
    m_bottomFrame = IsDropShadowEnabled() ? 2 : 6;
}

void CMenuStyle::OnNcPaint(QPainter* dc, const QRect& window, const QRect& client, CNewMenu* menu,
                           QWidget* popup)
{
    // Odd modes stop here and leave the frame to the caller.
    if (!HasBorder())
        return;
    // Drop shadows are the window system's; the frame is one pixel wide.
    FillRing(dc, Inset(window, 1, 1, 1, 1), client, ToQColor(GetMenuBarColor(nullptr)));
    // In high contrast the outline takes the text colour in place of the highlight colour. It is
    // drawn after the ring and before the seam, because the seam has to erase part of it.
    FrameRect(dc, window,
              ToQColor(GetSysColor(GetMenuPlatform().highContrast ? COLOR_BTNTEXT : COLOR_HIGHLIGHT)));
    DrawBarSeam(dc, menu, popup);
}

void CMenuStyle::OnEraseBkgnd(QPainter* dc, const QRect& client, CNewMenu*)
{
    dc->fillRect(client, ToQColor(GetMenuBarColor(nullptr)));
}

// Opens the popup's outline where it touches the bar item it dropped from, so that the two look
// like one shape. It must run after the frame is painted.
void CMenuStyle::DrawBarSeam(QPainter* dc, CNewMenu* menu, QWidget* popup)
{
    if (!menu || !popup)
        return;
    CNewMenu* parent = menu->GetParentMenu();
    // A sub-menu's parent is itself a popup, so only popups hanging directly from the bar get a
    // seam.
    if (!parent || parent->IsPopup())
        return;
    // The popup and the bar item belong to different widgets, so they are compared in screen
    // coordinates. The overlap is empty when the popup opened away from its item.
    const QRect screen(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    QRect seam = screen.intersected(parent->GetBarItemRect());
    if (seam.isEmpty())
        return;
    // Shortens the seam by a pixel at both ends of its longer side, which keeps the side lines of
    // the outline: a 60x1 overlap becomes 58x1. A taller overlap, from a vertical bar, is cut at
    // top and bottom.
    if (seam.width() > seam.height())
        seam.adjust(1, 0, -1, 0);
    else
        seam.adjust(0, 1, 0, -1);
    // The painter works in the popup's own coordinates, so the screen offset is taken off again.
    seam.translate(-screen.topLeft());
    const COLORREF color = IsPaletteDisplay()
                               ? GetSysColor(COLOR_BTNFACE)
                               : MixColor86(GetMenuBackColor(nullptr), GetSysColor(COLOR_WINDOW));
    dc->fillRect(seam, ToQColor(color));
}

// Paints from the inside out: the ring, the inner frame, the line at the left, the outer frame and
// last the seam, so that later steps may overwrite earlier ones.
void CMenuStyleFlat::OnNcPaint(QPainter* dc, const QRect& window, const QRect& client, CNewMenu* menu,
                               QWidget* popup)
{
    if (!HasBorder())
        return;
    const MenuPlatform& platform = GetMenuPlatform();
    const COLORREF menuColor = GetMenuBarColor(menu);
    const COLORREF dark = DarkenColor(128, menuColor);
    COLORREF inner = MixColor86(GetSysColor(COLOR_WINDOW), menuColor);
    COLORREF column = GetScreenColorCount() > 256 ? MixColor86(menuColor, GetSysColor(COLOR_WINDOW))
                                                  : GetSysColor(COLOR_BTNFACE);
    // The two mixes take the same pair of colours in opposite order. When they come out equal, the
    // unmixed window and menu colours replace them.
    if (inner == column) {
        inner = GetSysColor(COLOR_WINDOW);
        column = menuColor;
    }
    const QRect innerFrame = Inset(window, 1, 1, 1, 1);
    FillRing(dc, innerFrame, client, ToQColor(inner));
    if (!platform.highContrast) {
        FrameRect(dc, innerFrame, ToQColor(inner));
        const int mode = GetMode();
        const COLORREF line = (mode == 8 || mode == 9) ? GetSysColor(COLOR_WINDOW) : column;
        // The line lies just inside the left edge and leaves the first and last pixel of the inner
        // frame alone. For a window 100 high, the inner frame spans rows 1 to 98 and the line is
        // 96 high, rows 2 to 97.
        dc->fillRect(QRect(window.left() + 1, window.top() + 2, 1, innerFrame.height() - 2), ToQColor(line));
        FrameRect(dc, window, ToQColor(dark));
    } else {
        FrameRect(dc, window, ToQColor(GetSysColor(COLOR_BTNTEXT)));
    }
    DrawBarSeam(dc, menu, popup);
}

void CMenuStyleFlat::OnEraseBkgnd(QPainter* dc, const QRect& client, CNewMenu* menu)
{
    // Without a menu there is no background of its own to ask for, so the base version fills with
    // the common bar colour.
    if (!menu) {
        CMenuStyle::OnEraseBkgnd(dc, client, menu);
        return;
    }
    dc->fillRect(client, ToQColor(GetMenuBackColor(menu)));
}

// Does its work once and returns at once on later calls, so any entry point may call it first.
// MenuSystemExit resets the flag, after which the next call builds the modes anew.
void MenuSystemStartup()
{
    MenuSystem& s = System();
    if (s.started)
        return;
    s.started = true;
    // The tables and icons live in an object library; naming it keeps it linked.
    Q_INIT_RESOURCE(menus);
    struct Entry {
        int mode;
        MenuMeasure measure;
        MenuDraw draw;
    };
    const Entry entries[] = {
        {6, MenuMeasure::Wide, MenuDraw::ICY},
        {7, MenuMeasure::Wide, MenuDraw::ICY},
        {0, MenuMeasure::Standard, MenuDraw::Classic},
        {1, MenuMeasure::Standard, MenuDraw::Classic},
        {2, MenuMeasure::XP, MenuDraw::XP},
        {3, MenuMeasure::XP, MenuDraw::XP},
        {8, MenuMeasure::XP, MenuDraw::Style2003},
        {9, MenuMeasure::XP, MenuDraw::Style2003},
        {10, MenuMeasure::XP, MenuDraw::Style2003Fixed},
        {11, MenuMeasure::XP, MenuDraw::Style2003Fixed},
        {4, MenuMeasure::Standard, MenuDraw::FlatBar},
        {5, MenuMeasure::Standard, MenuDraw::FlatBar},
    };
    // The class decides how the frame and background are painted, the enums how items are measured
    // and drawn. Modes 8 and 9 become CMenuStyleFlat2003, modes 2, 3, 10 and 11 CMenuStyleFlat,
    // and 0, 1 and 4 to 7 the base class. Lookup goes by mode number, so the order of the table
    // does not matter.
    for (const Entry& e : entries) {
        std::unique_ptr<CMenuStyle> style;
        if (e.mode == 8 || e.mode == 9)
            style = std::make_unique<CMenuStyleFlat2003>(e.mode, e.measure, e.draw);
        else if (e.mode == 2 || e.mode == 3 || e.mode == 10 || e.mode == 11)
            style = std::make_unique<CMenuStyleFlat>(e.mode, e.measure, e.draw);
        else
            style = std::make_unique<CMenuStyle>(e.mode, e.measure, e.draw);
        s.styles.push_back(std::move(style));
    }
    // Must follow the loop, since FindMenuStyle searches the filled vector.
    s.current = FindMenuStyle(2);
}

void MenuSystemExit()
{
    MenuSystem& s = System();
    s.styles.clear();
    s.current = nullptr;
    s.started = false;
    FreeSharedIconList();
    FreeMenuBarBrushes();
}

// Does not start the system itself: before MenuSystemStartup, or for an unknown mode, the result
// is null.
CMenuStyle* FindMenuStyle(int mode)
{
    for (auto& style : System().styles) {
        if (style->GetMode() == mode)
            return style.get();
    }
    return nullptr;
}

CMenuStyle* GetCurrentMenuStyle()
{
    MenuSystemStartup();
    return System().current;
}

// Falls back to 2, the mode that startup selects, if there is no current style.
unsigned GetMenuDrawMode()
{
    CMenuStyle* style = GetCurrentMenuStyle();
    return style ? static_cast<unsigned>(style->GetMode()) : 2;
}

// Returns the previous mode, so a caller can restore it later, or -1 for an unknown mode, which
// leaves the current one unchanged.
int SetMenuDrawMode(unsigned mode)
{
    MenuSystemStartup();
    // Under Wine an even mode is moved to its borderless neighbour: 2 becomes 3 and 10 becomes 11.
    if (GetMenuPlatform().wine && mode <= 10 && mode % 2 == 0)
        ++mode;
    // The range check comes before the cast. A negative number passed by a caller arrives as a
    // huge unsigned value and is refused here.
    CMenuStyle* style = mode > 11 ? nullptr : FindMenuStyle(static_cast<int>(mode));
    if (!style)
        return -1;
    MenuSystem& s = System();
    const int previous = s.current ? s.current->GetMode() : -1;
    s.current = style;
    // Setting the same mode again costs no new layout, and without an application object there are
    // no widgets to tell.
    if (previous != style->GetMode() && QCoreApplication::instance()) {
        // Menus measured in the old mode lay out their items again.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (qobject_cast<CNewMenuPopup*>(widget) || qobject_cast<CNewMenuBar*>(widget)) {
                QEvent change(QEvent::StyleChange);
                QApplication::sendEvent(widget, &change);
            }
        }
    }
    return previous;
}

bool RefreshMenuIcons()
{
    MenuSystem& s = System();
    const auto now = std::chrono::steady_clock::now();
    // The flag lets the first call through whatever the clock reads. A refused call does not move
    // the time stamp, so frequent calls cannot put off the next reload: after one at 0 ms, a call
    // at 1500 ms is refused and one at 2001 ms reloads.
    if (s.refreshed && now - s.lastIconRefresh <= std::chrono::milliseconds(2000))
        return false;
    s.refreshed = true;
    s.lastIconRefresh = now;
    // Walks a copy, so the loop stays valid if a reload changes the shared list.
    for (CNewMenuIcons* icons : std::vector<CNewMenuIcons*>(GetSharedIconList()))
        icons->Reload();
    return true;
}

CMenuProxyStyle* GetMenuProxyStyle()
{
    if (!ProxyStyle()) {
        ProxyStyle() = new CMenuProxyStyle;
        // Registered with each creation, so the style is deleted together with the application
        // object it was made for.
        qAddPostRoutine(DeleteProxyStyle);
    }
    return ProxyStyle();
}

// The proxy owns the Fusion style passed here, and whatever the overrides below do not handle is
// drawn by it.
CMenuProxyStyle::CMenuProxyStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    MenuSystemStartup();
}

namespace {

// Finds the program's menu behind a widget and, on request, the item in hand. The action comes
// from the widget because Qt's style option does not carry it. For other widgets the result is
// null and *action is left alone, so callers set it to null first.
CNewMenu* MenuOf(const QWidget* widget, const QAction** action)
{
    if (auto* popup = qobject_cast<const CNewMenuPopup*>(widget)) {
        if (action)
            *action = popup->StyledAction();
        return popup->NewMenu();
    }
    if (auto* bar = qobject_cast<const CNewMenuBar*>(widget)) {
        if (action)
            *action = bar->StyledAction();
        return bar->NewMenu();
    }
    return nullptr;
}

// Translates Qt's flags into owner-draw bits. An enabled bar item under the mouse gives
// ODS_HOTLIGHT, the same item with its popup open ODS_SELECTED. A popup item under the mouse gives
// ODS_SELECTED in both cases.
unsigned ItemState(const QStyleOptionMenuItem* opt, bool bar)
{
    unsigned state = 0;
    if (!(opt->state & QStyle::State_Enabled))
        state |= ODS_GRAYED | ODS_DISABLED;
    if (opt->checked)
        state |= ODS_CHECKED;
    if (opt->menuItemType == QStyleOptionMenuItem::DefaultItem)
        state |= ODS_DEFAULT;
    if (opt->state & QStyle::State_Selected) {
        // A bar item is selected while its popup is open, hot otherwise.
        if (bar && !(opt->state & QStyle::State_Sunken))
            state |= ODS_HOTLIGHT;
        else
            state |= ODS_SELECTED;
    }
    return state;
}

} // namespace

void CMenuProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const bool bar = element == CE_MenuBarItem;
    if (element == CE_MenuItem || element == CE_MenuBarItem) {
        const QAction* action = nullptr;
        CNewMenu* menu = MenuOf(widget, &action);
        const auto* opt = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        auto* data = action ? static_cast<CNewMenuItemData*>(action->data().value<void*>()) : nullptr;
        // All three are needed to draw an item. An action added without item data is left to the
        // base style.
        if (menu && opt && data) {
            CMenuDrawItem item;
            item.dc = painter;
            item.rcItem = opt->rect;
            item.itemID = ActionCommandId(action);
            item.itemState = ItemState(opt, bar);
            item.data = data;
            item.radio = opt->checkType == QStyleOptionMenuItem::Exclusive;
            // The bar's menu draws its items as bar items.
            menu->DrawItem(&item);
            // The window system adds the arrow of an item that opens a sub-menu.
            if (!bar && (data->m_nFlags & MF_POPUP)) {
                // The arrow is a square as wide as the check column, centred in height. With side
                // 16 and a right edge at 199 it starts at 181 and ends at 196. It is painted after
                // DrawItem so that the item's background does not cover it.
                const int side = GetMenuCheckWidth();
                const QRect arrow(opt->rect.right() - side - 2, opt->rect.center().y() - side / 2, side,
                                  side);
                // Only the Classic routine switches the arrow to the highlight text colour; in the
                // other modes a selected item keeps the normal one.
                const bool selected =
                    (item.itemState & ODS_SELECTED) && GetCurrentMenuStyle()->GetDraw() == MenuDraw::Classic;
                DrawSubMenuArrow(painter, arrow,
                                 selected                        ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                 : (item.itemState & ODS_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                                                                 : GetSysColor(COLOR_MENUTEXT));
            }
            return;
        }
    }
    if (element == CE_MenuEmptyArea || element == CE_MenuBarEmptyArea) {
        CNewMenu* menu = MenuOf(widget, nullptr);
        // A bar with no menu attached is still painted here, in the default colour. A popup
        // without a menu goes to the base style.
        if (menu || qobject_cast<const CNewMenuBar*>(widget)) {
            if (element == CE_MenuBarEmptyArea) {
                const QBrush* brush = menu ? menu->GetBackgroundBrush() : nullptr;
                painter->fillRect(option->rect, brush ? *brush : QBrush(ToQColor(GetMenuBackColor(nullptr))));
            } else {
                GetCurrentMenuStyle()->OnEraseBkgnd(painter, option->rect, menu);
            }
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CMenuProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        if (auto* popup = qobject_cast<const CNewMenuPopup*>(widget)) {
            CMenuStyle* style = GetCurrentMenuStyle();
            if (element == PE_PanelMenu) {
                style->OnEraseBkgnd(painter, option->rect, popup->NewMenu());
                return;
            }
            // A borderless mode leaves this block and lets the base style draw the frame.
            if (style->HasBorder()) {
                // Uses the same width that pixelMetric gave the layout, so the ring ends where the
                // items begin: with 2, a 100x80 popup has a 96x76 client area.
                const int fw = pixelMetric(PM_MenuPanelWidth, option, widget);
                const QRect window = widget->rect();
                style->OnNcPaint(painter, window, window.adjusted(fw, fw, -fw, -fw), popup->NewMenu(),
                                 const_cast<CNewMenuPopup*>(popup));
                return;
            }
        }
    }
    if (element == PE_PanelMenuBar && qobject_cast<const CNewMenuBar*>(widget)) {
        CNewMenu* menu = MenuOf(widget, nullptr);
        const QBrush* brush = menu ? menu->GetBackgroundBrush() : nullptr;
        // Same brush and fallback as the bar's empty area in drawControl, so the two surfaces join
        // without an edge.
        painter->fillRect(option->rect, brush ? *brush : QBrush(ToQColor(GetMenuBackColor(nullptr))));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize CMenuProxyStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    if (type == CT_MenuItem || type == CT_MenuBarItem) {
        const QAction* action = nullptr;
        CNewMenu* menu = MenuOf(widget, &action);
        auto* data = action ? static_cast<CNewMenuItemData*>(action->data().value<void*>()) : nullptr;
        const auto* opt = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (menu && data && opt) {
            // The menu's own measurement replaces the size Qt proposes. A bar item measured at 40
            // becomes 48 wide; a popup item measured at 100, with a check column of 16, becomes
            // 115.
            QSize measured = menu->MeasureItem(data, opt->menuItemType == QStyleOptionMenuItem::DefaultItem);
            // The window system's share: padding around bar items, the
            // check-mark column beside popup items.
            if (type == CT_MenuBarItem)
                measured.rwidth() += kBarItemPadding;
            else
                measured.rwidth() += GetMenuCheckWidth() - 1;
            return measured;
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int CMenuProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // The margins are zeroed for the program's own menus alone, so that items reach the frame and
    // the sizes from sizeFromContents are not padded twice.
    const bool ours = qobject_cast<const CNewMenuPopup*>(widget) || qobject_cast<const CNewMenuBar*>(widget);
    if (ours) {
        switch (metric) {
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
        case PM_MenuBarPanelWidth:
        case PM_MenuTearoffHeight:
            return 0;
        case PM_MenuPanelWidth:
            // drawPrimitive takes its client area from this value, so layout and frame change
            // together.
            return GetCurrentMenuStyle()->HasBorder() ? 2 : 1;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int CMenuProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    // A popup taller than the screen scrolls instead of breaking into columns.
    if (hint == SH_Menu_Scrollable && qobject_cast<const CNewMenuPopup*>(widget))
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
