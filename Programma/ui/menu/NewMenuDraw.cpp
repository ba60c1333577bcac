// The draw routines of the drawing modes: XP (2, 3), 2003 (8 to 11),
// classic (0, 1), ICY (6, 7) and flat bar (4, 5).
#include "ui/menu/MenuColors.h"
#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuPaint.h"
#include "ui/menu/MenuStyle.h"
#include "ui/menu/NewMenu.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

// The menu settings of this program: fixed.
constexpr bool kShadedIcons = true;
// Chooses whether DrawItem gives GetText the menu's accelerator table or a null one.
constexpr bool kShowAccelerators = true;

// Address of the bar item last drawn hot, cleared when that same item is drawn again without
// ODS_HOTLIGHT. The address is only compared; nothing is read through it.
const CNewMenuItemData* g_lastHotBarItem = nullptr;

// A popup item is painted off-screen and copied in one piece.
class CMenuMemDC
{
public:
    // In direct mode dc() hands out the target itself and no buffer is made. Otherwise the target
    // must stay valid until the destructor runs, since that is where it gets painted.
    CMenuMemDC(QPainter* target, const QRect& rect, bool direct)
        : m_target(target), m_rect(rect), m_direct(direct)
    {
        // An empty rectangle would give a null image that no painter can open, so it falls back to
        // direct mode.
        if (m_direct || rect.isEmpty()) {
            m_direct = true;
            return;
        }
        // The buffer is sized in device pixels while the painter keeps logical coordinates: a 200
        // by 20 item at ratio 2 gets a 400 by 40 image. Without this the text would look blurred
        // on scaled screens.
        const qreal dpr = target->device() ? target->device()->devicePixelRatioF() : 1.0;
        m_buffer = QImage(rect.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_buffer.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, so spots the item leaves unpainted would show
        // noise.
        m_buffer.fill(Qt::transparent);
        m_painter.begin(&m_buffer);
        // Lets the drawing code keep using the coordinates of the menu: the item's top left corner
        // lands on pixel 0, 0 of the buffer.
        m_painter.translate(-rect.topLeft());
        m_painter.setFont(target->font());
    }
    // Copying at the end of the scope means that every return in DrawItem still delivers the
    // finished item.
    ~CMenuMemDC()
    {
        if (m_direct)
            return;
        // Painting has to be finished before the image is read.
        m_painter.end();
        m_target->drawImage(m_rect.topLeft(), m_buffer);
    }
    // A copy would paint the item a second time, and the painter is tied to the buffer of its own
    // object.
    CMenuMemDC(const CMenuMemDC&) = delete;
    CMenuMemDC& operator=(const CMenuMemDC&) = delete;
    QPainter* dc() { return m_direct ? m_target : &m_painter; }

private:
    QPainter* m_target;
    QRect m_rect;
    bool m_direct;
    QImage m_buffer;
    // Declared after m_buffer so that it is destroyed first; a painter must not outlive the image
    // it paints on.
    QPainter m_painter;
};

// Maps an item rectangle to screen coordinates. A painter whose device is not a widget, such as an
// off-screen image, yields a null rectangle, so callers pass item->dc.
QRect ScreenRect(QPainter* dc, const QRect& rect)
{
    auto* widget = dynamic_cast<QWidget*>(dc->device());
    if (!widget)
        return QRect();
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

// Label and right-hand column of one item text; right stays empty when the text has no tab.
struct Parts {
    QString left;
    QString right;
};

Parts SplitText(const QString& text)
{
    Parts parts;
    const int first = text.indexOf(QLatin1Char('\t'));
    if (first < 0) {
        parts.left = text;
    } else {
        parts.left = text.left(first);
        // Takes what follows the last tab, so "Open\tCtrl+O" gives "Open" and "Ctrl+O", while
        // "a\tb\tc" gives "a" and "c" and drops the middle part.
        parts.right = text.mid(text.lastIndexOf(QLatin1Char('\t')) + 1);
    }
    return parts;
}

// Both parts share one rectangle and are pushed to opposite edges, which swap for right-to-left
// menus. Nothing here shortens the text, so the rectangle must be wide enough for both.
void DrawPopupText(QPainter* dc, const QRect& textRect, const Parts& parts, bool rtl, bool bold,
                   COLORREF color)
{
    dc->save();
    dc->setFont(GetMenuFont(bold));
    dc->setPen(ToQColor(color));
    const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    dc->drawText(textRect, flags | (rtl ? Qt::AlignRight : Qt::AlignLeft), parts.left);
    if (!parts.right.isEmpty())
        dc->drawText(textRect, flags | (rtl ? Qt::AlignLeft : Qt::AlignRight), parts.right);
    dc->restore();
}

// Centres the text in the rectangle. The offset moves only the text, not the background, which the
// caller has painted before.
void DrawBarText(QPainter* dc, const QRect& rect, const Parts& parts, bool bold, COLORREF color,
                 QPoint offset = {})
{
    dc->save();
    dc->setFont(GetMenuFont(bold));
    const unsigned format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    DrawMenuText(dc, parts.left, rect.translated(offset), format, color);
    if (!parts.right.isEmpty())
        DrawMenuText(dc, parts.right, rect.translated(offset), format, color);
    dc->restore();
}

// The band and the text area of a popup item; the band is icon width + 8.
void PopupGeometry(const QRect& item, int iconWidth, bool rtl, QRect* band, QRect* text)
{
    *band = item;
    *text = item;
    // With 16 pixel icons the band is 24 wide. An item spanning 0 to 199 gets band 0 to 23 and
    // text 24 to 199; right-to-left it gets band 176 to 199 and text 0 to 175. The + 1 is needed
    // because QRect::right() is the last pixel inside.
    const int w = iconWidth + 8;
    if (rtl) {
        band->setLeft(item.right() + 1 - w);
        text->setRight(band->left() - 1);
    } else {
        band->setWidth(w);
        text->setLeft(band->right() + 1);
    }
}

// Only the low 16 bits count, and both ends of the range are included.
bool IsSystemCommand(unsigned id)
{
    return (id & 0xFFFF) >= 0xF000 && (id & 0xFFFF) <= 0xF150;
}

// The glyph of a system command; the shadowed form draws a shadow one pixel
// right and down and the glyph one pixel left and up when selected.
void DrawSystemGlyph(QPainter* dc, QRect rect, unsigned id, unsigned state, bool shadowed, int iconHeight)
{
    char glyph = 0;
    // The mask ignores the four lowest bits, so 0xF063 is handled like 0xF060. The characters
    // chosen below are pictures in the Marlett font, not letters to be read.
    switch (id & 0xFFF0) {
    case 0xF060:
        glyph = 'r';
        break;
    case 0xF020:
        glyph = '0';
        break;
    case 0xF030:
        glyph = '1';
        break;
    case 0xF120:
        glyph = '2';
        break;
    // IsSystemCommand accepts more ids than have a glyph here; 0xF010, for instance, draws
    // nothing.
    default:
        return;
    }
    const bool bold = state & ODS_DEFAULT;
    // Gray wins over selection: this return comes before both the shadow and the highlight colour.
    if (state & (ODS_GRAYED | ODS_INACTIVE)) {
        DrawMarlettGlyph(dc, rect, glyph, bold, GetSysColor(COLOR_GRAYTEXT));
        return;
    }
    if (shadowed) {
        const QPoint centre = rect.center();
        // Trims the rectangle to icon height around the same centre. It was passed by value, so
        // the caller's band keeps its size.
        rect.setHeight(iconHeight);
        rect.moveCenter(centre);
        if (state & ODS_SELECTED) {
            // The shadow goes first because the glyph has to cover it where the two overlap.
            DrawMarlettGlyph(dc, rect.translated(1, 1), glyph, bold, ShadowColor(GetSelectionColor()));
            DrawMarlettGlyph(dc, rect.translated(-1, -1), glyph, bold, GetSysColor(COLOR_MENUTEXT));
            return;
        }
        DrawMarlettGlyph(dc, rect, glyph, bold, GetSysColor(COLOR_MENUTEXT));
        return;
    }
    DrawMarlettGlyph(dc, rect, glyph, bold,
                     (state & ODS_SELECTED) ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT));
}

// Leaves 4 pixels beside the band and 15 at the far edge, mirrored for right-to-left. A text area
// from 24 to 199 becomes 28 to 184.
QRect TextMargins(const QRect& text, bool rtl)
{
    return rtl ? text.adjusted(15, 0, -4, 0) : text.adjusted(4, 0, -15, 0);
}

} // namespace

// Paints one item in layers, each over the last: background, selection, icon or check, then text.
// XP and both 2003 styles share the first branch, the flat bar has a short one of its own, and the
// remaining cases reach the classic and ICY code at the end. item->data must not be null.
void CNewMenu::DrawItem(CMenuDrawItem* item)
{
    // A menu with a parent counts as a popup whatever m_bIsPopupMenu says.
    const bool bar = m_pParentMenu ? false : !m_bIsPopupMenu;
    if (bar && item->data == g_lastHotBarItem && !(item->itemState & ODS_HOTLIGHT))
        g_lastHotBarItem = nullptr;
    if (bar && (item->itemState & ODS_HOTLIGHT))
        g_lastHotBarItem = item->data;

    // Without a current style the item is drawn as XP.
    CMenuStyle* style = GetCurrentMenuStyle();
    const MenuDraw draw = style ? style->GetDraw() : MenuDraw::XP;
    const CNewMenuItemData* data = item->data;
    const bool separator = data->m_nFlags & MF_SEPARATOR;
    // Titles are separators with an extra flag, so they must be caught before the separator code;
    // DrawTitle takes over the whole item.
    if (separator && (data->m_nTitleFlags & MFT_TITLE)) {
        DrawTitle(item, bar);
        return;
    }
    const HACCEL table = kShowAccelerators ? m_hAccel : nullptr;
    const Parts parts = SplitText(data->GetText(table));
    const bool rtl = data->m_nFlags & MFT_RIGHTORDER;
    const bool bold = item->itemState & ODS_DEFAULT;
    const bool grayed = item->itemState & ODS_GRAYED;
    const bool checked = item->itemState & ODS_CHECKED;
    const CNewMenuIcons* icons = data->m_pMenuIcon;
    const int image = data->m_nMenuIconOffset;
    // A negative offset means no image even when an icon set is still attached, which is how
    // SetItemImage switches an icon off.
    const bool hasIcon = !separator && icons && image >= 0;
    const MenuPlatform& platform = GetMenuPlatform();
    const QColor clear(Qt::transparent);

    // Bar items and separators are painted directly, other popup items through the buffer. From
    // here on, paint through dc: anything drawn straight on item->dc for a buffered item would be
    // covered when mem is destroyed.
    CMenuMemDC mem(item->dc, item->rcItem, bar || separator);
    QPainter* dc = mem.dc();
    const QRect rc = item->rcItem;
    unsigned state = item->itemState;

    if (draw == MenuDraw::XP || draw == MenuDraw::Style2003 || draw == MenuDraw::Style2003Fixed) {
        const bool is2003 = draw != MenuDraw::XP;
        const bool hot = state & ODS_HOTLIGHT;
        const bool inactive = state & ODS_INACTIVE;
        // In this branch hot and inactive items also count as selected. Code meant for open items
        // alone therefore has to exclude the two again.
        const bool selected = (state & ODS_SELECTED) || hot || inactive;
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        const COLORREF menuBack = GetMenuBackColor(this);
        COLORREF itemBack;
        COLORREF bandColor;
        COLORREF selFill;
        COLORREF boxSelected;
        COLORREF boxNormal;
        if (!is2003) {
            itemBack = MixColor86(window, menuBack);
            bandColor = IsPaletteDisplay() ? GetSysColor(COLOR_BTNFACE) : MixColor86(menuBack, window);
            // Equal mixes would make the band vanish into the text area, so the unmixed colours
            // are tried instead.
            if (itemBack == bandColor) {
                itemBack = window;
                bandColor = menuBack;
            }
            selFill = GetSelectionColor();
            boxSelected = IsPaletteDisplay() ? selFill : MixColor86(selFill, GetSysColor(COLOR_HIGHLIGHT));
            boxNormal = MixColor86(bandColor, GetSysColor(COLOR_HIGHLIGHT));
        } else {
            const COLORREF b = bar ? GetMenuBackColor(nullptr) : GetMenuBarColor(nullptr);
            itemBack = MixColor86(DarkenColor(10, window), b);
            bandColor = Get2003BaseColor();
            selFill = RGB(255, 238, 194);
            boxSelected = RGB(254, 128, 62);
            boxNormal = RGB(255, 192, 111);
            const int mode = GetMenuDrawMode();
            // Without an active theme, modes 8 and 9 trade the fixed orange tones for colours
            // derived from the system selection; modes 10 and 11 keep them.
            if (!platform.themeActive && (mode == 8 || mode == 9)) {
                selFill = GetSelectionColor();
                boxSelected = boxNormal = MixColor86(selFill, GetSysColor(COLOR_HIGHLIGHT));
            }
            // The band gradient runs between these two colours and would be flat if they were
            // equal.
            if (itemBack == bandColor)
                itemBack = DarkenColor(10, window);
        }
        COLORREF penColor = platform.highContrast ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_HIGHLIGHT);

        // Stays a null rectangle for bar items; use it only where bar is false.
        QRect band;
        QRect text = rc;
        QRect sel = rc;
        if (!bar) {
            PopupGeometry(rc, m_iconX, rtl, &band, &text);
        } else {
            // The last four columns are kept out of the selection to hold the shadow of an open
            // item. An item spanning 100 to 159 is framed from 100 to 155, and the shadow fills
            // 156 to 159.
            sel.setRight(sel.right() - 4);
            // An XP bar item that is open but not hot takes the band colour instead of the
            // selection colour.
            if (!is2003 && !hot)
                selFill = bandColor;
            itemBack = is2003 ? bandColor : menuBack;
            // Records where the item sits on the screen. Inactive items are left out so that they
            // do not replace the stored rectangle.
            if (selected && !inactive)
                SetBarItemRect(ScreenRect(item->dc, sel));
        }
        // Fills.
        if (!bar) {
            // The two colours swap for right-to-left menus, where the band lies on the other side
            // of the text.
            if (is2003)
                FillGradient(dc, band, rtl ? bandColor : itemBack, rtl ? itemBack : bandColor, true, true);
            else
                dc->fillRect(band, ToQColor(bandColor));
            dc->fillRect(text, ToQColor(itemBack));
        } else if (!is2003) {
            dc->fillRect(text, ToQColor(itemBack));
        } else if (!selected) {
            // An idle 2003 bar item uses the shared background brush if there is one, else a plain
            // fill.
            const QBrush* brush = GetBackgroundBrush();
            dc->fillRect(text, brush ? *brush : QBrush(ToQColor(itemBack)));
        } else if (!hot) {
            // Reached by open and by inactive items. The gradient stops four columns early, and
            // those columns get the plain menu background.
            const QRect strip = text.adjusted(0, 0, -4, 0);
            if (IsPaletteDisplay())
                dc->fillRect(strip, ToQColor(itemBack));
            else
                FillGradient(dc, strip, GetMenuBackColor(nullptr), bandColor, false, true);
            dc->fillRect(QRect(strip.right() + 1, text.top(), 4, text.height()),
                         ToQColor(GetMenuBackColor(nullptr)));
        }
        // An open bar item casts a shadow on the bar to its right.
        if (bar && selected && !hot && !inactive) {
            penColor = platform.highContrast ? GetSysColor(COLOR_BTNTEXT)
                                             : DarkenColor(128, GetMenuBackColor(nullptr));
            const int right = text.right() + 1;
            if (IsPaletteDisplay()) {
                // A palette display gets two solid columns, starting four rows down, because
                // graded shades are not used there.
                for (int x : {right - 3, right - 4})
                    dc->fillRect(QRect(x, text.top() + 4, 1, text.height() - 4),
                                 ToQColor(GetSysColor(COLOR_BTNSHADOW)));
            } else {
                const COLORREF back = is2003 ? GetMenuBarColor(this) : GetMenuBackColor(nullptr);
                // The shade deepens to the left and downwards. Column k = 4, next to the item, is
                // darkened by 24, 48, 72 and 96 in rows 4 to 7 and by 120 below; k = 1 at the
                // outer edge goes 6, 12, 18, 24 and then 30. The first four rows keep the plain
                // background.
                for (int k = 1; k <= 4; ++k) {
                    const int x = right - k;
                    const int d = 6 * k;
                    for (int y = text.top(); y <= text.bottom(); ++y) {
                        const int row = y - text.top();
                        COLORREF c = back;
                        if (row >= 4 && row < 8)
                            c = DarkenColor(d * (row - 3), back);
                        else if (row >= 8)
                            c = DarkenColor(30 * k, back);
                        dc->fillRect(QRect(x, y, 1, 1), ToQColor(c));
                    }
                }
            }
        }
        // Separators leave before the selection step, so they are not highlighted. The line spans
        // the text area and stops at the band; top 10 and bottom 14 put it at y = 12.
        if (separator) {
            const int y = (text.top() + text.bottom() + 1) / 2;
            const QRect line = rtl ? QRect(QPoint(rc.left(), y), QPoint(text.right(), y))
                                   : QRect(QPoint(text.left(), y), QPoint(rc.right(), y));
            dc->fillRect(line, ToQColor(GetSysColor(COLOR_GRAYTEXT)));
            return;
        }
        // Inactive items counted as selected for the background but get neither fill nor frame.
        if (selected && !inactive) {
            if (bar && is2003 && hot && !IsPaletteDisplay())
                FillGradient(dc, sel, DarkenColor(10, window), selFill, false, true);
            else
                dc->fillRect(sel, ToQColor(selFill));
            FrameRectangle(dc, sel, penColor);
        }
        COLORREF textColor = GetSysColor(COLOR_MENUTEXT);
        if (grayed || (bar && inactive))
            textColor = GetSysColor(COLOR_GRAYTEXT);
        else if (platform.highContrast && !bar && !selected)
            textColor = GetSysColor(COLOR_WINDOWTEXT);
        if (!bar) {
            // The margin is 2 pixels on the side facing the text and 1 elsewhere. A left-hand band
            // from 0 to 23 gives a box from 1 to 21.
            const QRect box = rtl ? band.adjusted(2, 1, -1, -1) : band.adjusted(1, 1, -2, -1);
            const COLORREF boxFill = selected ? boxSelected : boxNormal;
            if (hasIcon) {
                const QSize iconSize = icons->GetIconSize();
                // Narrower icons are centred in the common width: with m_iconX at 24, a 16 pixel
                // icon starts 3 + 4 = 7 pixels into the band.
                int x = band.left() + 3;
                if (iconSize.width() < m_iconX)
                    x += (m_iconX - iconSize.width()) / 2;
                const int y = band.top() + (band.height() - iconSize.height()) / 2;
                // The box must come before the icon, which is painted on top of it.
                if (checked) {
                    dc->fillRect(box, ToQColor(boxFill));
                    FrameRectangle(dc, box, penColor);
                }
                // An icon occupies three consecutive images: the normal one at image, the one for
                // unselected items at + 1 and the disabled one at + 2.
                if (state & ODS_DISABLED) {
                    if (is2003 || kShadedIcons)
                        dc->drawImage(x, y, icons->GetImage(image + 2));
                    else
                        DrawMonoImage(dc, QPoint(x, y), icons->GetImage(image), DarkenColor(70, bandColor));
                } else if (selected) {
                    // A selected XP icon is lifted: its shadow goes one pixel right and down, the
                    // icon one pixel left and up. Checked icons stay flat inside their box, and so
                    // do all icons in 2003 style.
                    if (!checked && !is2003) {
                        DrawMonoImage(dc, QPoint(x + 1, y + 1), icons->GetImage(image), ShadowColor(selFill));
                        dc->drawImage(x - 1, y - 1, icons->GetImage(image));
                    } else {
                        dc->drawImage(x, y, icons->GetImage(image));
                    }
                } else {
                    dc->drawImage(x, y, icons->GetImage(kShadedIcons ? image + 1 : image));
                }
            } else if (!checked && IsSystemCommand(item->itemID)) {
                // Reached only without an icon and a check mark, so either of these replaces the
                // system glyph.
                DrawSystemGlyph(dc, band, item->itemID, state, selected && !is2003, m_iconY);
            } else if (checked) {
                dc->fillRect(box, ToQColor(boxFill));
                FrameRectangle(dc, box, penColor);
                // The glyph area is centred on the band and exceeds it: a 24 pixel band and 16
                // pixel icons give 28 by 20.
                const QRect glyph(band.center().x() - (band.width() + 4) / 2,
                                  band.center().y() - (m_iconY + 4) / 2, band.width() + 4, m_iconY + 4);
                DrawMarlettGlyph(dc, glyph, item->radio ? 'i' : 'b', bold,
                                 grayed ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_MENUTEXT));
            }
            DrawPopupText(dc, TextMargins(text, rtl), parts, rtl, bold, textColor);
        } else {
            DrawBarText(dc, text, parts, bold, textColor);
        }
        return;
    }

    // Only the bar has its own look in this style; popups fall through to the classic code. Open
    // and hot items are lit alike, and gray text takes priority over the lit colour.
    if (draw == MenuDraw::FlatBar && bar) {
        const bool lit = state & (ODS_SELECTED | ODS_HOTLIGHT);
        if (lit)
            SetBarItemRect(ScreenRect(item->dc, rc));
        dc->fillRect(rc, ToQColor(lit ? GetSysColor(COLOR_HIGHLIGHT) : GetMenuBackColor(nullptr)));
        const COLORREF color = grayed ? GetSysColor(COLOR_GRAYTEXT)
                               : lit  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : GetSysColor(COLOR_MENUTEXT);
        DrawBarText(dc, rc, parts, bold, color);
        return;
    }

    // Classic (also the flat-bar popups) and ICY.
    const bool icy = draw == MenuDraw::ICY;
    // Here selected means ODS_SELECTED alone, unlike in the XP branch; hot and inactive are tested
    // separately.
    const bool selected = state & ODS_SELECTED;
    const bool hot = state & ODS_HOTLIGHT;
    const bool inactive = state & ODS_INACTIVE;
    const COLORREF j = GetMenuBarColor(nullptr);
    COLORREF dark = DarkenColor(60, j);
    COLORREF light = LightenColor(60, j);
    const COLORREF inactiveText = DarkenColor(100, j);
    const COLORREF disabledIcon =
        platform.highContrast ? GetSysColor(COLOR_BTNSHADOW) : DarkenColor(70, dark);
    // With one colour for both edges, the ICY 3D frames turn into plain outlines.
    if (platform.highContrast)
        dark = light = GetSysColor(COLOR_BTNTEXT);
    const COLORREF background = bar ? GetMenuBackColor(nullptr) : (icy ? j : GetSysColor(COLOR_MENU));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // ICY surfaces run from 30 lighter to 30 darker than the given colour. Classic style and high
    // contrast use the colour as it is.
    const auto fill = [&](const QRect& r, COLORREF c) {
        if (icy && !platform.highContrast)
            FillGradient(dc, r, LightenColor(30, c), DarkenColor(30, c), false, true);
        else
            dc->fillRect(r, ToQColor(c));
    };

    QRect band;
    QRect text = rc;
    QRect sel = rc;
    if (!bar) {
        PopupGeometry(rc.adjusted(1, 0, 0, 0), m_iconX, rtl, &band, &text);
    } else if (!icy) {
        // This rectangle serves only to centre the text. An item from 100 to 159 gets 99 to 165,
        // which moves the label about 2 pixels to the right.
        text.adjust(-1, 0, 6, 0);
        sel.setRight(sel.right() - 2);
        if (selected || hot)
            SetBarItemRect(ScreenRect(item->dc, sel.translated(1, -1)));
    } else {
        text.adjust(-1, 2, 6, 0);
        sel.adjust(0, 0, -1, -1);
        if (selected || hot)
            SetBarItemRect(ScreenRect(item->dc, sel));
    }
    // Unlike the XP line, this one crosses the icon band as well.
    if (separator) {
        if (icy) {
            dc->fillRect(rc, ToQColor(light));
            DrawEtchedTop(dc, QRect(rc.left() + 1, rc.top() + rc.height() / 2, rc.width() - 2, 2));
        } else {
            dc->fillRect(rc, ToQColor(background));
            DrawEtchedTop(dc, QRect(rc.left() + 1, rc.top() + rc.height() / 2, rc.width() - 1, 2));
        }
        return;
    }
    // Background.
    if (!bar) {
        fill(sel, background);
    } else if (icy && !selected && !hot) {
        // Idle ICY items take the shared background brush; open and hot ones get a plain fill
        // because the selection is painted over it.
        const QBrush* brush = GetBackgroundBrush();
        dc->fillRect(sel, brush ? *brush : QBrush(ToQColor(background)));
    } else {
        // In classic style the 2 pixels bring back the columns cut from sel above, so that the
        // whole item is cleared.
        dc->fillRect(sel.adjusted(0, 0, 2, 0), ToQColor(background));
    }
    // Selection.
    if (!bar && selected) {
        // With an icon or a check mark only the text area is highlighted and the band keeps its
        // background. Otherwise the highlight covers the full row.
        const bool hasCheck = hasIcon || checked;
        fill(hasCheck ? text : sel, highlight);
        if (icy)
            Draw3dRect(dc, sel, dark, light);
    } else if (bar && selected) {
        if (icy)
            fill(sel, highlight);
        // An open item has the dark edge first and looks pressed in. The hot case below passes the
        // colours the other way round and looks raised.
        Draw3dRect(dc, sel, icy ? dark : GetSysColor(COLOR_BTNSHADOW),
                   icy ? light : GetSysColor(COLOR_BTNHIGHLIGHT));
    } else if (bar && hot && !inactive) {
        if (icy)
            fill(sel, highlight);
        Draw3dRect(dc, sel, icy ? light : GetSysColor(COLOR_BTNHIGHLIGHT),
                   icy ? dark : GetSysColor(COLOR_BTNSHADOW));
    }
    if (!bar) {
        QRect box(
            QPoint(band.left() + (band.width() - m_iconX) / 2, band.top() + (band.height() - m_iconY) / 2),
            QSize(m_iconX, m_iconY));
        // Adds 2 pixels on each side for the edge: 16 pixel icons in a 24 pixel band give a box 20
        // wide, starting 2 pixels in.
        box.adjust(-2, -2, 2, 2);
        if (hasIcon) {
            const QSize iconSize = icons->GetIconSize();
            const QPoint at(band.left() + (band.width() - iconSize.width()) / 2,
                            band.top() + (band.height() - iconSize.height()) / 2);
            if (platform.versionCode > 1) {
                if (checked)
                    Draw3dRect(dc, box, icy ? dark : GetSysColor(COLOR_BTNSHADOW),
                               icy ? light : GetSysColor(COLOR_BTNHIGHLIGHT));
                else if (selected)
                    Draw3dRect(dc, box, icy ? light : GetSysColor(COLOR_BTNHIGHLIGHT),
                               icy ? dark : GetSysColor(COLOR_BTNSHADOW));
            }
            if (state & ODS_DISABLED) {
                // ICY recolours the normal image in one colour, while classic takes the ready-made
                // disabled image at + 2.
                if (icy)
                    DrawMonoImage(dc, at, icons->GetImage(image), disabledIcon);
                else
                    dc->drawImage(at, icons->GetImage(image + 2));
            } else {
                dc->drawImage(at, icons->GetImage(image));
            }
        } else if (!checked && IsSystemCommand(item->itemID)) {
            // The glyph may use the highlighted text colour here, since a row without icon or
            // check is highlighted across the band too.
            DrawSystemGlyph(dc, box, item->itemID, state, false, m_iconY);
        } else if (checked) {
            const QRect check = box.adjusted(1, 1, -1, -1);
            if (platform.versionCode > 1)
                Draw3dRect(dc, check, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            // The adjustment restores the full box for the glyph. A check mark is also moved 1
            // right and 2 down; a radio mark stays centred.
            DrawMarlettGlyph(
                dc, check.adjusted(-1, -1, 1, 1).translated(item->radio ? 0 : 1, item->radio ? 0 : 2),
                item->radio ? 'i' : 'b', bold,
                grayed ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_MENUTEXT));
        }
        COLORREF textColor = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
        const QRect textRect = TextMargins(text, rtl);
        if (grayed) {
            if (icy) {
                DrawPopupText(dc, textRect, parts, rtl, bold, selected ? background : disabledIcon);
            } else if (selected) {
                DrawPopupText(dc, textRect, parts, rtl, bold, background);
            } else {
                // Light copy first, one pixel right and down, then the gray text over it: this
                // order gives the engraved look. On a selected row one pass in the background
                // colour is used instead.
                DrawPopupText(dc, textRect.translated(1, 1), parts, rtl, bold,
                              GetSysColor(COLOR_BTNHIGHLIGHT));
                DrawPopupText(dc, textRect, parts, rtl, bold, GetSysColor(COLOR_GRAYTEXT));
            }
        } else {
            DrawPopupText(dc, textRect, parts, rtl, bold, textColor);
        }
    } else {
        COLORREF textColor = GetSysColor(COLOR_MENUTEXT);
        if (inactive)
            textColor = icy ? inactiveText : GetSysColor(COLOR_GRAYTEXT);
        // Tested after inactive so that the gray colour wins when both apply.
        if (grayed)
            textColor = icy ? disabledIcon : GetSysColor(COLOR_GRAYTEXT);
        // The label of an open item moves one pixel right and down, like that of a pressed button.
        DrawBarText(dc, text, parts, bold, textColor, selected ? QPoint(1, 1) : QPoint());
    }
    Q_UNUSED(clear);
}
