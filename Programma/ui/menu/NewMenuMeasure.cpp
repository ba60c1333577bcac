// The measure routines (standard, wide, XP) and the title routine.
#include "ui/menu/MenuColors.h"
#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuPaint.h"
#include "ui/menu/MenuStyle.h"
#include "ui/menu/NewMenu.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// While this is true, MeasureItem passes the menu's accelerator table to GetText; otherwise it
// passes null. DrawTitle passes null either way.
constexpr bool kShowAccelerators = true;

// Measuring and drawing both take the title font from here. If they used different fonts, the size
// reserved for a title would no longer fit its text.
QFont TitleFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    return font;
}

// Gives 0 by 0 for an item without an icon or with a negative offset. The margin in grow is added
// only to a real icon, so a title without one keeps no gap for it.
QSize TitleIconSize(const CNewMenuItemData* data, int grow)
{
    if (!data->m_pMenuIcon || data->m_nMenuIconOffset < 0)
        return QSize(0, 0);
    QSize size = data->m_pMenuIcon->GetIconSize();
    if (size.width() || size.height())
        size += QSize(grow, grow);
    return size;
}

} // namespace

QSize CNewMenu::MeasureItem(const CNewMenuItemData* data, bool isDefault)
{
    // Only a menu that has no parent and is not a popup lays its items out as a menu bar.
    const bool bar = !m_pParentMenu && !m_bIsPopupMenu;
    const HACCEL table = kShowAccelerators ? m_hAccel : nullptr;
    const QString text = data->GetText(table);
    if (data->m_nFlags & MF_SEPARATOR) {
        // Titles are separators with an extra flag; a plain separator ends here with its fixed
        // size.
        if (!(data->m_nTitleFlags & MFT_TITLE))
            return QSize(3, 3);
        const QFontMetrics fm(TitleFont());
        const QSize icon = TitleIconSize(data, 2);
        const QSize extent(fm.horizontalAdvance(text), fm.height());
        const bool lines = data->m_nTitleFlags & MFT_TITLE_LINES;
        // A vertical title runs bottom to top, so its column is as wide as the text is high. The
        // height is 0 because the title claims no row space; DrawTitle stretches it over the
        // widget.
        if (data->m_nTitleFlags & MFT_TITLE_VERTICAL) {
            int width = std::max(icon.width(), extent.height());
            // DrawTitle widens a vertical title by the check width again, so the two must change
            // together.
            if (!GetMenuPlatform().wine)
                width -= GetMenuCheckWidth();
            width += lines ? 8 : (data->m_nTitleFlags & MFT_TITLE_ROUND) ? 4 : 0;
            return QSize(width, 0);
        }
        // Icon and text stand side by side, so widths add up and the taller one sets the height.
        // The 8 extra pixels hold the double line that DrawTitle puts at the bottom.
        return QSize(icon.width() + extent.width(),
                     std::max(icon.height(), extent.height()) + (lines ? 8 : 0));
    }
    CMenuStyle* style = GetCurrentMenuStyle();
    const MenuMeasure routine = style ? style->GetMeasure() : MenuMeasure::XP;
    const QFontMetrics fm(GetMenuFont(isDefault));
    QString measured = text;
    // Outside the standard routine, a tab counts as the width of three letters n, which sets the
    // gap between the two text parts.
    if (routine != MenuMeasure::Standard)
        measured.replace(QLatin1Char('\t'), QStringLiteral("nnn"));
    const int cx = fm.horizontalAdvance(measured);
    const int cy = fm.height();
    const int cyMenu = GetMenuBarHeight();
    const bool ampersand = text.contains(QLatin1Char('&'));
    int width = 0;
    int height = 0;
    if (routine == MenuMeasure::XP) {
        if (bar) {
            // cx still includes the & mark, so a bar item with one gets a few pixels taken off.
            width = ampersand ? cx - 6 : cx;
            height = std::max(cyMenu, m_iconY + 2);
        } else {
            // Icon column, text, 6 pixels, then room at the right: a full bar height for a
            // submenu, half otherwise. With m_iconX 20, cx 100 and cyMenu 20 that makes 146 or
            // 136.
            width = m_iconX + cx + 6 + ((data->m_nFlags & MF_POPUP) ? cyMenu : cyMenu / 2);
            // With m_iconY 16, a cyMenu of 25 is used as it is, while 24 gives 23.
            height = cyMenu > m_iconY + 8 ? cyMenu : m_iconY + 7;
        }
    } else {
        const int iconExtra = routine == MenuMeasure::Wide ? 6 : 4;
        width = bar ? (ampersand ? cx - GetMenuCheckWidth() / 2 : cx) : cx + 2 * m_iconX + 2;
        height = std::max(cyMenu, m_iconY + iconExtra);
    }
    // Whichever routine was used, a row is never lower than its font.
    height = std::max(height, cy);
    // A system command is as wide as the next command of the menu and as
    // high as the menu bar.
    if ((data->m_nID & 0xFFF0) >= 0xF000 && (data->m_nID & 0xFFF0) <= 0xF150) {
        const auto self = std::find(m_MenuItemList.begin(), m_MenuItemList.end(), data);
        if (self != m_MenuItemList.end()) {
            // Items with ID 0 are skipped. If the next command is a system command too, the call
            // recurses from there, so the first of a run gets the widest width of the chain. This
            // ends because each step moves further down the list, provided an item is listed once.
            for (auto next = std::next(self); next != m_MenuItemList.end(); ++next) {
                if ((*next)->m_nID != 0) {
                    width = std::max(width, MeasureItem(*next, false).width());
                    break;
                }
            }
        }
        height = cyMenu;
    }
    return QSize(width, height);
}

void CNewMenu::DrawTitle(CMenuDrawItem* item, bool)
{
    const CNewMenuItemData* data = item->data;
    QPainter* dc = item->dc;
    COLORREF background = GetSysColor(COLOR_ACTIVECAPTION);
    COLORREF gradientEnd = MixColor86(GetSysColor(COLOR_WINDOW), GetMenuBarColor(nullptr));
    COLORREF textColor = GetSysColor(COLOR_CAPTIONTEXT);
    // The system colours above stay in force for an item of another class and for each colour left
    // at CLR_DEFAULT.
    if (auto* title = dynamic_cast<const CNewMenuItemDataTitle*>(data)) {
        if (title->m_clrText != CLR_DEFAULT)
            textColor = title->m_clrText;
        if (title->m_clrGradientEnd != CLR_DEFAULT)
            gradientEnd = title->m_clrGradientEnd;
        if (title->m_clrBackground != CLR_DEFAULT)
            background = title->m_clrBackground;
    }
    const unsigned flags = data->m_nTitleFlags;
    const bool vertical = flags & MFT_TITLE_VERTICAL;
    const QSize icon = TitleIconSize(data, 4);
    QRect area = item->rcItem;
    if (vertical) {
        // The full height is known only when painting straight onto a widget; on another device
        // the item's own rectangle is kept.
        if (auto* widget = dynamic_cast<QWidget*>(dc->device())) {
            area.setTop(0);
            area.setBottom(widget->height() - 1);
        }
        area.setRight(area.right() + GetMenuCheckWidth());
    }
    dc->save();
    const QFont font = TitleFont();
    dc->setFont(font);
    const QFontMetrics fm(font);
    const QString text = data->GetText(nullptr);
    // QRect::bottom() is the last row inside, hence the + 1. With rows 0 to 199 and a grown icon
    // height of 20, vertical text starts at 176 and runs upwards, with the icon below it.
    QPoint start = vertical ? QPoint(area.left() + 2, area.bottom() + 1 - icon.height() - 4)
                            : QPoint(area.left() + icon.width() + 2, area.top());
    if (flags & MFT_TITLE_GRADIENT) {
        if (vertical)
            FillGradient(dc, area, gradientEnd, background, false, true);
        else
            FillGradient(dc, area, background, gradientEnd, true, true);
    } else if (flags & MFT_TITLE_ROUND) {
        QRect round = area;
        if (vertical) {
            round.setWidth(fm.height() + 4);
            start.ry() -= 2;
        } else {
            // The inset is half the spare width, at most 10: area 120, icon 20 and text 90 give 5.
            // Centring below overwrites it.
            start.rx() += std::min(10, (area.width() - icon.width() - fm.horizontalAdvance(text)) / 2);
        }
        dc->setRenderHint(QPainter::Antialiasing);
        dc->setPen(Qt::white);
        dc->setBrush(ToQColor(background));
        dc->drawRoundedRect(round.adjusted(0, 0, -1, -1), 5, 5);
    } else {
        dc->fillRect(area, ToQColor(background));
    }
    if (flags & MFT_TITLE_3D)
        Draw3dRect(dc, area, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (flags & MFT_TITLE_CENTER) {
        // With rows 0 to 199, icon 20 and text 100, 80 pixels are spare, so the text starts at 140
        // and ends at 40.
        if (vertical)
            start.setY(area.bottom() + 1 - (area.height() - icon.height() - fm.horizontalAdvance(text)) / 2 -
                       icon.height());
        else
            start.setX(area.left() + icon.width() +
                       (area.width() - icon.width() - fm.horizontalAdvance(text)) / 2);
    }
    dc->setPen(ToQColor(textColor));
    if (vertical) {
        // After the turn the top of the letters points left, so the baseline lies one ascent to
        // the right of start.
        dc->translate(start.x() + fm.ascent(), start.y());
        dc->rotate(-90);
        dc->drawText(0, 0, text);
        dc->resetTransform();
    } else {
        dc->drawText(QPoint(start.x(), start.y() + fm.ascent()), text);
    }
    if (icon.width() && data->m_pMenuIcon) {
        const QImage image = data->m_pMenuIcon->GetImage(data->m_nMenuIconOffset);
        const QPoint at =
            vertical ? QPoint(start.x(), start.y() + 2) : QPoint(start.x() - icon.width(), start.y() + 2);
        // Takes off the 4 pixels that TitleIconSize added, so the image keeps its own size inside
        // the margin.
        dc->drawImage(QRect(at, icon - QSize(4, 4)), image);
    }
    if (flags & MFT_TITLE_LINES) {
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        if (vertical) {
            const QRect strip(QPoint(area.left() + 20, area.top() + 5),
                              QPoint(area.left() + 22, area.bottom() - 5));
            Draw3dRect(dc, strip, shadow, highlight);
            Draw3dRect(dc, strip.translated(3, 0).adjusted(0, 10, 0, -10), shadow, highlight);
        } else {
            const QRect strip(QPoint(area.left() + 2, area.bottom() - 7),
                              QPoint(area.right() - 2, area.bottom() - 5));
            Draw3dRect(dc, strip, highlight, shadow);
            // The second line sits 3 pixels lower and is 10 pixels shorter at each end.
            Draw3dRect(dc, strip.translated(0, 3).adjusted(10, 0, -10, 0), shadow, highlight);
        }
    }
    dc->restore();
}
