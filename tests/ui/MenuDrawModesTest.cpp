/*
 * Measures and paints menu items in the different draw modes and compares sizes and single pixels
 * with values worked out from font metrics and system colours. A sample menu with one item of each
 * kind supplies the data; its popup is either shown and grabbed, or one item is painted straight
 * into an image. The draw mode is a global setting, so tests set it before measuring or showing
 * and may change it while the same menu lives on. Menu height and check width are fixed wherever
 * the expected numbers depend on them.
 */
#include "MenuTestSupport.h"

#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuPaint.h"
#include "ui/menu/NewMenu.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The action's own text ends at the tab: "&Open...\tCtrl+O" becomes "&Open...". The full text,
// shortcut included, is kept in the menuText property next to the command id. The menu is the
// action's parent and deletes it.
QAction* AddCommand(QMenu* menu, unsigned id, const QString& text)
{
    auto* action = new QAction(text.section(QLatin1Char('\t'), 0, 0), menu);
    action->setProperty("cmdId", id);
    action->setProperty("menuText", text);
    menu->addAction(action);
    return action;
}

// A popup with every kind of item: icons, a disabled one, a separator, a
// ticked item with and without icon, a shortcut, a sub-menu, the default item.
struct SampleMenu {
    // The order of the calls matters because tests address items by index: 0 undo, 1 redo, 2
    // separator, 3 open, 4 grid, 5 show, 6 zoom, 7 plain. A new item belongs at the end, or those
    // indexes must change too.
    SampleMenu()
    {
        auto* root = new CNewMenuPopup();
        auto* popup = new CNewMenuPopup();
        popup->setTitle(QStringLiteral("&Edit"));
        undo = AddCommand(popup, 33152, QStringLiteral("&Undo"));
        redo = AddCommand(popup, 33227, QStringLiteral("Redo"));
        redo->setEnabled(false);
        popup->addSeparator();
        open = AddCommand(popup, 57601, QStringLiteral("&Open...\tCtrl+O"));
        grid = AddCommand(popup, 33210, QStringLiteral("Grid Snap"));
        grid->setCheckable(true);
        grid->setChecked(true);
        show = AddCommand(popup, 33156, QStringLiteral("Show Grid"));
        show->setCheckable(true);
        show->setChecked(true);
        auto* zoom = new CNewMenuPopup();
        zoom->setTitle(QStringLiteral("&Zoom"));
        AddCommand(zoom, 32807, QStringLiteral("Zoom +"));
        popup->addMenu(zoom);
        plain = AddCommand(popup, 33147, QStringLiteral("Unselect all"));
        popup->setDefaultAction(plain);
        root->addMenu(popup);
        menu.LoadMenu(root);
        // The toolbars supply icons for the command ids used above. Items with an id in neither
        // toolbar, such as the unticked last one, stay without an icon, which the drawing test
        // counts on.
        menu.LoadToolBar(278);
        menu.LoadToolBar(295);
        edit = menu.GetSubMenu(0);
    }
    CNewMenu menu;
    CNewMenu* edit = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* open = nullptr;
    QAction* grid = nullptr;
    QAction* show = nullptr;
    QAction* plain = nullptr;
};

// Events are handled once so that the popup is shown and laid out, and again so that the active
// item is repainted before the grab. The popup stays open, so a caller that shows it repeatedly
// must hide it in between.
QImage ShowAndGrab(QMenu* popup, QAction* active)
{
    popup->popup(QPoint(40, 40));
    QApplication::processEvents();
    popup->setActiveAction(active);
    QApplication::processEvents();
    return popup->grab().toImage();
}

// Looks for a pixel that painting left fully or partly transparent. This works only for an image
// format with alpha.
bool AllOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
}

COLORREF Pixel(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

} // namespace

TEST(MenuMeasure, ItemSizesFollowTheModesRoutine)
{
    MenuPlatformGuard guard;
    // Both metrics are fixed because they enter the expected sizes below, where 19 / 2 is 9 in
    // integer arithmetic.
    GetMenuPlatform().cyMenu = 19;
    GetMenuPlatform().cxMenuCheck = 13;
    SampleMenu s;
    // Each action carries a pointer to its item data as a void*, so the cast must name exactly the
    // stored type.
    const auto data = [&](QAction* a) { return static_cast<CNewMenuItemData*>(a->data().value<void*>()); };
    const QFontMetrics fm(GetMenuFont());
    const int iconX = s.edit->GetIconWidth();
    const int iconY = s.edit->GetIconHeight();
    ASSERT_EQ(iconX, 20); // the toolbars' 20-pixel icons widen the menu
    ASSERT_EQ(iconY, 20);
    CNewMenuItemData* open = data(s.open);
    const int cyText = fm.height();
    struct Case {
        unsigned mode;
        int openWidth;
        int height;
    };
    // The tab before the shortcut is measured as "nnn" here, and the ampersand counts as a
    // character. With 20-pixel icons the width is the text plus 20 + 6 + 9 = 35.
    const int xpWidth = iconX + fm.horizontalAdvance(QStringLiteral("&Open...nnnCtrl+O")) + 6 + 19 / 2;
    // The standard modes measure the text with its tab and leave room for an icon on both sides:
    // text plus 2 * 20 + 2 = 42. Mode 6 uses the same sum with "nnn".
    const int stdWidth = fm.horizontalAdvance(QStringLiteral("&Open...\tCtrl+O")) + 2 * iconX + 2;
    const int wideWidth = fm.horizontalAdvance(QStringLiteral("&Open...nnnCtrl+O")) + 2 * iconX + 2;
    const Case cases[] = {
        {0, stdWidth, std::max({19, iconY + 4, cyText})}, {2, xpWidth, std::max(iconY + 7, cyText)},
        {4, stdWidth, std::max({19, iconY + 4, cyText})}, {6, wideWidth, std::max({19, iconY + 6, cyText})},
        {8, xpWidth, std::max(iconY + 7, cyText)},        {10, xpWidth, std::max(iconY + 7, cyText)},
    };
    // One loaded menu is measured in all listed modes, so a size must depend on the current mode
    // and not on the one set while loading. Unless the font is taller, the heights are 24 in modes
    // 0 and 4, 27 in 2, 8 and 10, and 26 in 6.
    for (const Case& c : cases) {
        SetMenuDrawMode(c.mode);
        EXPECT_EQ(s.edit->MeasureItem(open, false), QSize(c.openWidth, c.height)) << "mode " << c.mode;
        // A separator is 3 by 3 in every mode.
        EXPECT_EQ(s.edit->MeasureItem(s.edit->GetItemData()[2], false), QSize(3, 3)) << "mode " << c.mode;
    }
    // XP: the item opening a sub-menu is half a menu height wider; the
    // default item is measured bold.
    SetMenuDrawMode(2);
    CNewMenuItemData* zoom = s.edit->GetItemData()[6];
    ASSERT_TRUE(zoom->m_nFlags & MF_POPUP);
    // A plain command adds 19 / 2 = 9 at the end, an item with a sub-menu the whole 19.
    EXPECT_EQ(s.edit->MeasureItem(zoom, false).width(),
              iconX + fm.horizontalAdvance(QStringLiteral("&Zoom")) + 6 + 19);
    const QFontMetrics bold(GetMenuFont(true));
    // The flag true marks the default item. Its width must come from the bold font, or the text
    // would not fit when drawn.
    EXPECT_EQ(s.edit->MeasureItem(data(s.plain), true).width(),
              iconX + bold.horizontalAdvance(QStringLiteral("Unselect all")) + 6 + 9);
}

TEST(MenuMeasure, XpHeightsAndBarItems)
{
    MenuPlatformGuard guard;
    GetMenuPlatform().cyMenu = 19;
    GetMenuPlatform().cxMenuCheck = 13;
    SetMenuDrawMode(2);
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    CNewMenu* file = menu.GetSubMenu(0);
    const QFontMetrics fm(GetMenuFont());
    // Icon height 15 and menu height 19 give 22-pixel items.
    EXPECT_EQ(file->GetIconHeight(), 15);
    // The same rule as with 20-pixel icons: icon height plus 7, here 15 + 7 = 22, unless the font
    // is taller.
    EXPECT_EQ(file->MeasureItem(file->GetItemData()[0], false).height(), std::max(22, fm.height()));
    // A bar item with a mnemonic: its extent less 6 (XP), less half the
    // check width (standard).
    CNewMenuItemData* bar = menu.GetItemData()[0];
    // The bar rule applies only to a top-level menu, so this is checked before any width is
    // compared.
    ASSERT_FALSE(menu.IsPopup());
    const int cx = fm.horizontalAdvance(QStringLiteral("&File"));
    EXPECT_EQ(menu.MeasureItem(bar, false).width(), cx - 6);
    SetMenuDrawMode(0);
    // 13 / 2 is 6 in integers, so with this check width both modes expect the same number by
    // different rules.
    EXPECT_EQ(menu.MeasureItem(bar, false).width(), cx - 13 / 2);
}

TEST(MenuMeasure, PopupWindowUsesTheMeasuredHeights)
{
    MenuPlatformGuard guard;
    SampleMenu s;
    // Compares Qt's layout of the real popup with MeasureItem, so that what is measured is also
    // what is shown.
    for (unsigned mode : {0u, 2u, 6u, 8u}) {
        SetMenuDrawMode(mode);
        QMenu* popup = s.edit->GetMenu();
        popup->popup(QPoint(10, 10));
        QApplication::processEvents();
        int widest = 0;
        for (QAction* action : popup->actions()) {
            const auto* data = static_cast<CNewMenuItemData*>(action->data().value<void*>());
            // The default item must be passed as such, since its bold text may be the widest and
            // so set the width of the popup.
            const QSize measured = s.edit->MeasureItem(data, action == popup->defaultAction());
            EXPECT_EQ(popup->actionGeometry(action).height(), measured.height()) << "mode " << mode;
            widest = std::max(widest, measured.width());
        }
        // All items share one width: the widest measured, plus the check width less 1. With a
        // check width of 13 that adds 12 pixels.
        EXPECT_EQ(popup->actionGeometry(s.open).width(), widest + GetMenuCheckWidth() - 1) << "mode " << mode;
        // Hidden before the next mode, so that the popup is opened and laid out afresh with the
        // new sizes.
        popup->hide();
    }
}

TEST(MenuDraw, XpPopupColours)
{
    MenuPlatformGuard guard;
    SetMenuDrawMode(2);
    SampleMenu s;
    QMenu* popup = s.edit->GetMenu();
    const QImage image = ShowAndGrab(popup, s.open);
    SaveScreenshot(image, QStringLiteral("mode2_popup"));
    ASSERT_TRUE(AllOpaque(image));
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF menuBack = GetMenuBackColor(s.edit);
    // The two backgrounds mix the same colours with swapped weights: mostly window colour behind
    // the text, mostly menu colour in the icon band. If they came out equal, the pixel checks
    // could not tell one area from the other.
    const COLORREF itemBack = MixColor86(window, menuBack);
    const COLORREF band = MixColor86(menuBack, window);
    ASSERT_NE(itemBack, band);

    const QRect undo = popup->actionGeometry(s.undo);
    // One pixel in from the corner lies in the band but clear of the icon. The same offset at the
    // right end lies in the text area.
    EXPECT_EQ(Pixel(image, undo.left() + 1, undo.top() + 1), band);
    // The toolbar's icon is drawn in the band; an item without one leaves it plain.
    const auto inked = [&](const QRect& item) {
        // Counts the pixels that differ from the band colour in a strip as wide as the icon plus
        // 8. More than 20 means an icon was drawn; an item without one must give exactly 0.
        int count = 0;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = item.left(); x < item.left() + s.edit->GetIconWidth() + 8; ++x)
                count += Pixel(image, x, y) != band;
        }
        return count;
    };
    EXPECT_GT(inked(undo), 20);
    EXPECT_EQ(inked(popup->actionGeometry(s.plain)), 0);
    EXPECT_EQ(Pixel(image, undo.right() - 1, undo.top() + 1), itemBack);
    const QRect open = popup->actionGeometry(s.open);
    // The selected item has a frame in the highlight colour and a filling in the selection colour,
    // so the edge and a point 2 pixels inside are compared separately.
    EXPECT_EQ(Pixel(image, open.left(), open.center().y()), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(image, open.right() - 2, open.top() + 2), GetSelectionColor());
    const QRect separator = popup->actionGeometry(popup->actions().at(2));
    // The line runs through the middle row: a separator from 10 to 12 is sampled at (10 + 12 + 1)
    // / 2 = 11. The x near the right end keeps clear of the icon band.
    EXPECT_EQ(Pixel(image, separator.right() - 2, (separator.top() + separator.bottom() + 1) / 2),
              GetSysColor(COLOR_GRAYTEXT));
    // The ticked item without icon gets a filled box in the band.
    const QRect show = popup->actionGeometry(s.show);
    EXPECT_EQ(Pixel(image, show.left() + 2, show.top() + 2), MixColor86(band, GetSysColor(COLOR_HIGHLIGHT)));
}

TEST(MenuDraw, EveryModeRendersWithoutArtefacts)
{
    MenuPlatformGuard guard;
    SampleMenu s;
    // Odd modes are included, so each value from 0 to 11 must paint a complete popup.
    for (unsigned mode = 0; mode < 12; ++mode) {
        SetMenuDrawMode(mode);
        QMenu* popup = s.edit->GetMenu();
        const QImage image = ShowAndGrab(popup, s.open);
        SaveScreenshot(image, QStringLiteral("mode%1_popup").arg(mode));
        EXPECT_TRUE(AllOpaque(image)) << "mode " << mode;
        // The selected item looks different from an unselected one.
        const QRect open = popup->actionGeometry(s.open);
        const QRect plain = popup->actionGeometry(s.plain);
        // Each copy keeps the top 3 rows of an item, and row 1 in the middle of its width is
        // compared. That close to the edge the difference comes from the background, not from the
        // lettering.
        EXPECT_NE(image.copy(open.adjusted(0, 0, 0, -(open.height() - 3))).pixel(open.width() / 2, 1),
                  image.copy(plain.adjusted(0, 0, 0, -(plain.height() - 3))).pixel(plain.width() / 2, 1))
            << "mode " << mode;
        popup->hide();
    }
}

TEST(MenuDraw, OpenBarItemCastsItsShadow)
{
    MenuPlatformGuard guard;
    SetMenuDrawMode(2);
    CNewMenu bar;
    ASSERT_TRUE(bar.LoadMenu(128));
    ASSERT_FALSE(bar.IsPopup());
    // The image is 20 pixels wider than the item, so painting beyond the item's rectangle would
    // overwrite the magenta.
    QImage image(80, 24, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CMenuDrawItem item;
    item.dc = &painter;
    item.rcItem = QRect(0, 0, 60, 24);
    // For a bar item, selected means that its popup is open. Only this state leaves the shadow
    // strip at the right.
    item.itemState = ODS_SELECTED;
    item.data = bar.GetItemData()[0];
    bar.DrawItem(&item);
    painter.end();
    SaveScreenshot(image, QStringLiteral("mode2_open_bar_item"));
    const COLORREF back = GetMenuBackColor(nullptr);
    // The shadow covers the item's last 4 columns, with k = 1 outermost at x = 59. It darkens
    // inwards by k and downwards by row: nothing at row 0, 6 * k at row 4, 24 * k at row 7 and 30
    // * k further down. At k = 4 and row 20 the bar colour is thus darkened by 120.
    for (int k = 1; k <= 4; ++k) {
        const int x = 60 - k;
        EXPECT_EQ(Pixel(image, x, 0), back) << k;
        EXPECT_EQ(Pixel(image, x, 4), DarkenColor(6 * k, back)) << k;
        EXPECT_EQ(Pixel(image, x, 7), DarkenColor(24 * k, back)) << k;
        EXPECT_EQ(Pixel(image, x, 20), DarkenColor(30 * k, back)) << k;
    }
    // The open item is filled with the band colour and framed.
    const COLORREF band = MixColor86(GetMenuBackColor(&bar), GetSysColor(COLOR_WINDOW));
    // Column 50 lies left of the shadow, in the filled part. The frame is found at the left edge,
    // and column 70 is outside the item and must be untouched.
    EXPECT_EQ(Pixel(image, 50, 2), band);
    EXPECT_EQ(Pixel(image, 0, 10), DarkenColor(128, back));
    EXPECT_EQ(Pixel(image, 70, 10), FromQColor(QColor(Qt::magenta)));

    // Hot (mouse over, nothing open): the selection colour, no shadow.
    QImage hot(80, 24, QImage::Format_ARGB32);
    hot.fill(Qt::magenta);
    QPainter p2(&hot);
    // The same item is drawn again, now with the second painter, since the first one has ended.
    // Column 58, which held the shadow before, must show the bar's plain background.
    item.dc = &p2;
    item.itemState = ODS_HOTLIGHT;
    bar.DrawItem(&item);
    p2.end();
    EXPECT_EQ(Pixel(hot, 50, 2), GetSelectionColor());
    EXPECT_EQ(Pixel(hot, 58, 20), GetMenuBackColor(&bar));
}

TEST(MenuDraw, MenuTextMnemonics)
{
    QImage plain(120, 24, QImage::Format_ARGB32);
    QImage hidden(120, 24, QImage::Format_ARGB32);
    QImage doubled(120, 24, QImage::Format_ARGB32);
    // All three images differ only in text and format, so a differing pixel comes from how the
    // prefix is handled.
    const auto draw = [](QImage* image, const QString& text, unsigned format) {
        image->fill(Qt::white);
        QPainter p(image);
        p.setFont(GetMenuFont());
        DrawMenuText(&p, text, image->rect(), format | DT_VCENTER, RGB(0, 0, 0));
    };
    draw(&plain, QStringLiteral("&File"), 0);
    draw(&hidden, QStringLiteral("&File"), DT_HIDEPREFIX);
    draw(&doubled, QStringLiteral("&&File"), 0);
    const QFontMetrics fm(GetMenuFont());
    // The row just below the baseline of vertically centred text. With a font height of 16 and an
    // ascent of 13 this is (24 - 16) / 2 + 13 + 1 = 18.
    const int underlineY = (24 - fm.height()) / 2 + fm.ascent() + 1;
    // The underline runs below the F only.
    EXPECT_EQ(Pixel(plain, 4 + fm.horizontalAdvance(QLatin1Char('F')) / 2, underlineY), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(hidden, 4 + fm.horizontalAdvance(QLatin1Char('F')) / 2, underlineY), RGB(255, 255, 255));
    EXPECT_NE(plain, hidden);
    // "&&" shows one ampersand, without underline.
    const int ampersand = fm.horizontalAdvance(QLatin1Char('&'));
    // The doubled ampersand is an ordinary character, and the F after it gets no mnemonic. The row
    // below the shown ampersand therefore stays white.
    EXPECT_EQ(Pixel(doubled, 4 + ampersand / 2, underlineY), RGB(255, 255, 255));
}

TEST(MenuMeasure, SystemCommandsTakeTheNextCommandsWidthAndTheBarHeight)
{
    MenuPlatformGuard guard;
    GetMenuPlatform().cyMenu = 19;
    SetMenuDrawMode(2);
    auto* popup = new CNewMenuPopup();
    // The second text is much longer than "&Close", so equal widths can only mean that the first
    // item took over its neighbour's width.
    AddCommand(popup, 0xF060, QStringLiteral("&Close"));
    AddCommand(popup, 33894, QStringLiteral("Measure the distance and angle between two points"));
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(popup));
    // Marks the menu as a popup, so that its items are not measured by the rule for bar items.
    menu.SetPopup(true);
    const QSize close = menu.MeasureItem(menu.GetItemData()[0], false);
    const QSize next = menu.MeasureItem(menu.GetItemData()[1], false);
    EXPECT_EQ(close.width(), next.width());
    // The height is the plain menu height of 19, without the icon height plus 7 that the other
    // commands get in this mode.
    EXPECT_EQ(close.height(), 19);
}

TEST(MenuDraw, TitleSeparatorsMeasureAndPaintTheirCaption)
{
    MenuPlatformGuard guard;
    SetMenuDrawMode(2);
    SampleMenu s;
    CNewMenuItemData* title = s.edit->GetItemData()[2];
    ASSERT_TRUE(title->m_nFlags & MF_SEPARATOR);
    // A separator becomes a title through these flags and a text. It is then no longer 3 by 3 but
    // exactly as large as its caption in the title font, without room for icons.
    title->m_nTitleFlags = MFT_TITLE | MFT_TITLE_GRADIENT;
    title->SetText(QStringLiteral("Drawing"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    const QFontMetrics fm(font);
    EXPECT_EQ(s.edit->MeasureItem(title, false),
              QSize(fm.horizontalAdvance(QStringLiteral("Drawing")), fm.height()));
    // The lines above and below the caption add 8 pixels to the height.
    title->m_nTitleFlags |= MFT_TITLE_LINES;
    EXPECT_EQ(s.edit->MeasureItem(title, false).height(), fm.height() + 8);

    QImage image(160, 30, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CMenuDrawItem item;
    item.dc = &painter;
    // The rectangle is given by the caller and may be larger than the measured size; the title has
    // to fill all of it.
    item.rcItem = image.rect();
    item.data = title;
    s.edit->DrawItem(&item);
    painter.end();
    SaveScreenshot(image, QStringLiteral("title"));
    // The gradient starts at the caption colour on the left.
    EXPECT_EQ(Pixel(image, 0, 1), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_TRUE(AllOpaque(image));
}
