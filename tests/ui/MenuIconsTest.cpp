/*
 * Tests the icon sets, item records and resource tables that menus are built from, without opening
 * a menu. Pictures go in as a toolbar id, a strip of cells or single bitmaps, and each becomes
 * three images in a row: plain, shaded and disabled. An icon's index is therefore three times its
 * position, and adding 1 or 2 picks a variant. Other tests parse short text tables or load
 * numbered resources and walk the result. Draw mode, palette and main accelerators belong to the
 * whole process, so a test that changes them puts them back.
 */
#include "MenuTestSupport.h"

#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuItemData.h"
#include "ui/menu/MenuResources.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Compares addresses and never reads through the pointer, so it can still be asked about a set
// that its last Release has deleted.
bool InSharedList(const CNewMenuIcons* icons)
{
    const auto& list = GetSharedIconList();
    return std::find(list.begin(), list.end(), icons) != list.end();
}

// ARGB32 keeps an alpha value per pixel, which lets a test cut a transparent hole into the picture
// afterwards.
QImage Solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(MenuIcons, ToolbarSetHoldsThreeVariantsPerButton)
{
    CToolBarResource table;
    ASSERT_TRUE(LoadToolBarResource(469, &table));
    std::vector<unsigned> buttons;
    // Entries of 0 are not buttons and get no images, so the expected ids are the nonzero ones in
    // table order.
    for (unsigned id : table.ids) {
        if (id)
            buttons.push_back(id);
    }
    CNewMenuIcons icons;
    ASSERT_TRUE(icons.LoadToolBar(469));
    EXPECT_EQ(icons.GetCommandIds(), buttons);
    EXPECT_EQ(icons.GetIconSize(), QSize(20, 20));
    EXPECT_EQ(icons.GetImageCount(), 3 * static_cast<int>(buttons.size()));
    // The fourth button is at position 3, so its images start at 3 * 3 = 9; -1 is the answer for
    // an unknown command.
    EXPECT_EQ(icons.FindIndex(buttons[3]), 9);
    EXPECT_EQ(icons.FindIndex(12345), -1);
    EXPECT_TRUE(icons.MatchResource(469));
    EXPECT_FALSE(icons.MatchResource(134));
    EXPECT_FALSE(icons.GetIcon(9).isNull());

    CNewMenuIcons missing;
    EXPECT_FALSE(missing.LoadToolBar(4242));
    EXPECT_EQ(missing.FindIndex(1), -1);
}

TEST(MenuIcons, FindIndexAnswersTheLaterOfTwoPositions)
{
    CNewMenuIcons icons;
    // The strip holds 48 / 16 = 3 cells, and the closing 0 has no cell of its own. Command 7 is at
    // positions 0 and 2 and the later one wins, giving 2 * 3 = 6; command 8 at position 1 gives 3.
    const unsigned ids[] = {7, 8, 7, 0};
    ASSERT_TRUE(icons.LoadFromBitmap(Solid(QSize(48, 16), Qt::red), 16, 16, ids, CLR_NONE));
    EXPECT_EQ(icons.FindIndex(7), 6);
    EXPECT_EQ(icons.FindIndex(8), 3);
    EXPECT_EQ(icons.GetImageCount(), 9);
}

TEST(MenuIcons, VariantsAreShadedAndTintedFromTheMenuColour)
{
    MenuPlatformGuard guard;
    SetMenuDrawMode(2);
    CNewMenuIcons icons;
    const unsigned ids[] = {1, 0};
    ASSERT_TRUE(icons.LoadFromBitmap(Solid(QSize(16, 16), QColor(200, 100, 10)), 16, 16, ids, CLR_NONE));
    const QImage shaded = icons.GetImage(1);
    EXPECT_EQ(FromQColor(shaded.pixelColor(3, 3)), DarkenColor(50, RGB(200, 100, 10)));

    CNewMenuIcons white;
    ASSERT_TRUE(white.LoadFromBitmap(Solid(QSize(16, 16), Qt::white), 16, 16, ids, CLR_NONE));
    // The disabled variant mixes the lightened menu colour with the pixel's grey, which is 255 for
    // white. A base channel of 200 would give (200 * 145 + 255 * 110) / 256 = 57050 / 256, cut to
    // 222. The weights add up to 255 while the divisor is 256, so even a base of 255 ends at 254.
    const COLORREF base = LightenColor(115, GetDefaultMenuColor());
    const COLORREF disabled = FromQColor(white.GetImage(2).pixelColor(5, 5));
    EXPECT_EQ(GetRValue(disabled), (GetRValue(base) * 145 + 255 * 110) / 256);
    EXPECT_EQ(GetGValue(disabled), (GetGValue(base) * 145 + 255 * 110) / 256);
    EXPECT_EQ(GetBValue(disabled), (GetBValue(base) * 145 + 255 * 110) / 256);
    // The mask stays: a transparent pixel is transparent in every variant.
    QImage hole = Solid(QSize(16, 16), Qt::blue);
    hole.setPixelColor(0, 0, Qt::transparent);
    CNewMenuIcons masked;
    ASSERT_TRUE(masked.LoadFromBitmap(hole, 16, 16, ids, CLR_NONE));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(qAlpha(masked.GetImage(i).pixel(0, 0)), 0) << i;
}

TEST(MenuIcons, LastReleaseDeletesTheSetAndLeavesTheList)
{
    auto* icons = new CNewMenuIcons;
    ASSERT_TRUE(icons->LoadToolBar(130));
    // The list's pointer does not count as a reference: the first AddRef below still answers 1.
    GetSharedIconList().push_back(icons);
    EXPECT_EQ(AddRef(icons), 1);
    EXPECT_EQ(AddRef(icons), 2);
    EXPECT_EQ(Release(icons), 1);
    EXPECT_TRUE(InSharedList(icons));
    // The count reaches 0, so the set is deleted and its pointer leaves the list; from here on the
    // variable is only an address to compare.
    EXPECT_EQ(Release(icons), 0);
    EXPECT_FALSE(InSharedList(icons));
    EXPECT_EQ(AddRef(nullptr), 0);
    EXPECT_EQ(Release(nullptr), 0);
}

TEST(MenuIcons, BitmapSetsTakeOnlyTheirSizeAndReloadEveryBitmap)
{
    MenuPlatformGuard guard;
    CNewMenuBitmaps bitmaps;
    // The first bitmap fixes the size of the set. A call answers the index of the new bitmap's
    // first image, 0 and then 3; another size or a null image gives -1 and adds nothing, so the
    // count stays at 6.
    EXPECT_EQ(bitmaps.AddBitmap(Solid(QSize(16, 16), Qt::red), CLR_NONE), 0);
    EXPECT_EQ(bitmaps.AddBitmap(Solid(QSize(16, 16), Qt::green), CLR_NONE), 3);
    EXPECT_EQ(bitmaps.AddBitmap(Solid(QSize(20, 20), Qt::blue), CLR_NONE), -1);
    EXPECT_EQ(bitmaps.AddBitmap(QImage(), CLR_NONE), -1);
    EXPECT_EQ(bitmaps.GetImageCount(), 6);
    EXPECT_EQ(bitmaps.FindIndex(0), 3);

    // Another menu colour: the disabled variants follow at the next reload.
    const QColor before = bitmaps.GetImage(5).pixelColor(1, 1);
    SetMenuDrawMode(0);
    GetMenuPlatform().flatMenus = false;
    GetMenuPlatform().themeActive = false;
    QPalette palette = QGuiApplication::palette();
    // The guard restores the platform and the draw mode but not the palette, so a copy is kept for
    // the last line. The checks in between are EXPECT because an ASSERT would return before the
    // palette is put back.
    const QPalette saved = palette;
    palette.setColor(QPalette::Button, QColor(40, 60, 200));
    QGuiApplication::setPalette(palette);
    // The answer counts bitmaps, not images.
    EXPECT_EQ(bitmaps.ReloadCount(), 2);
    EXPECT_NE(bitmaps.GetImage(5).pixelColor(1, 1), before);
    // One saved colour serves both bitmaps: red and green each average to 255 / 3 = 85, so their
    // disabled variants looked the same before the change.
    EXPECT_NE(bitmaps.GetImage(2).pixelColor(1, 1), before);
    QGuiApplication::setPalette(saved);
}

TEST(MenuIcons, TintUsesIntegerArithmetic)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(10, 20, 31));
    // grey = 61 / 3 = 20; each channel (base * 145 + 20 * 110) / 256
    EXPECT_EQ(TintDisabledBitmap(&image, 110, RGB(255, 128, 0)), RGB(153, 81, 8));
}

TEST(MenuItemData, TextWithAcceleratorKeys)
{
    CAcceleratorTable table;
    QString error;
    ASSERT_TRUE(ParseAcceleratorTable(QStringLiteral("Ctrl+O 57601\nCtrl+Shift+F12 57601\nCtrl+S 57603\n"),
                                      &table, &error))
        << error.toStdString();
    CNewMenuItemData open;
    open.m_nID = 57601;
    open.SetText(QStringLiteral("&Open"));
    // Every key of the command is listed in table order, after one tab and separated by commas.
    EXPECT_EQ(open.GetText(&table), QStringLiteral("&Open\tCtrl+O, Ctrl+Shift+F12"));
    EXPECT_EQ(open.GetText(nullptr), QStringLiteral("&Open"));

    CNewMenuItemData save;
    save.m_nID = 57603;
    save.SetText(QStringLiteral("Save\tCtrl+S"));
    // What follows the tab is the key part, which is left off when there is no table.
    EXPECT_EQ(save.GetText(nullptr), QStringLiteral("Save"));
    EXPECT_EQ(save.GetText(&table), QStringLiteral("Save\tCtrl+S")); // already has its keys

    CNewMenuItemData popup;
    popup.m_nID = 57601;
    // The id has two keys in the table, but an item that opens a sub-menu shows none.
    popup.m_nFlags = MF_POPUP;
    popup.SetText(QStringLiteral("&File"));
    EXPECT_EQ(popup.GetText(&table), QStringLiteral("&File"));

    // The default table is the main window's current one.
    SetMainAccelerators(&table);
    EXPECT_EQ(open.GetText(DefaultAccelerators()), QStringLiteral("&Open\tCtrl+O, Ctrl+Shift+F12"));
    // The table is a local of this test, so the process-wide pointer to it is cleared before it
    // goes out of scope.
    SetMainAccelerators(nullptr);
    EXPECT_EQ(open.GetText(DefaultAccelerators()), QStringLiteral("&Open"));
}

TEST(MenuResources, EveryTableLoadsAndNamesTextsAndIcons)
{
    for (int id : {128, 278, 469, 289, 470, 471}) {
        CMenuTemplate menu;
        QString error;
        EXPECT_TRUE(LoadMenuTemplate(id, &menu, &error)) << id << " " << error.toStdString();
        EXPECT_FALSE(menu.items.empty()) << id;
    }
    for (int id : {128, 278, 294, 295, 325, 469, 134, 131, 130, 135}) {
        CToolBarResource toolbar;
        QString error;
        ASSERT_TRUE(LoadToolBarResource(id, &toolbar, &error)) << id << " " << error.toStdString();
        for (unsigned command : toolbar.ids) {
            if (command == 0)
                continue;
            EXPECT_FALSE(CommandMenuText(command).isEmpty()) << command;
            EXPECT_FALSE(LoadCommandImage(command, QSize(24, 24)).isNull()) << command;
        }
    }
    CAcceleratorTable table;
    EXPECT_TRUE(LoadAcceleratorTable(278, &table));
    EXPECT_TRUE(LoadCommandImage(1, QSize(20, 20)).isNull());
    EXPECT_FALSE(LoadBitmapResource(492, QSize(16, 16)).isNull());
}

TEST(MenuResources, MalformedTablesAreRefusedWithTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages are compared at their end, so a prefix is allowed. A missing END shows only when
    // the text runs out, hence no line number in the first case. 70000 is past 65535, the largest
    // 16-bit value, and is refused like a word.
    const Case menus[] = {
        {"POPUP 65000\n  100\n", "POPUP without END"},
        {"END\n", "line 1: END without POPUP"},
        {"POPUP\nEND\n", "line 1: POPUP needs one text id"},
        {"POPUP 65000\n  abc\nEND\n", "line 2: expected a command id and an optional text id"},
        {"POPUP 65000\n  100 200 300\nEND\n", "line 2: expected a command id and an optional text id"},
        {"POPUP 65000\n  70000\nEND\n", "line 2: expected a command id and an optional text id"},
        {"- x\n", "line 1: text after a separator"},
    };
    for (const Case& c : menus) {
        CMenuTemplate menu;
        QString error;
        EXPECT_FALSE(ParseMenuTemplate(QString::fromUtf8(c.text), &menu, &error)) << c.text;
        EXPECT_TRUE(error.endsWith(QString::fromUtf8(c.error))) << error.toStdString();
    }
    // None of the 40 popups is closed, yet the error is about depth, so the limit strikes before
    // the end of the text is reached.
    QString deep;
    for (int i = 0; i < 40; ++i)
        deep += QStringLiteral("POPUP 65000\n");
    CMenuTemplate menu;
    QString error;
    EXPECT_FALSE(ParseMenuTemplate(deep, &menu, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("too deep")));

    // In order: no SIZE line, a zero width, a missing height, a second SIZE, a negative id and an
    // empty text.
    const char* toolbars[] = {
        "100\n", "SIZE 0 20\n", "SIZE 20\n", "SIZE 20 20\nSIZE 16 16\n", "SIZE 20 20\n-3\n", ""};
    for (const char* text : toolbars) {
        CToolBarResource toolbar;
        EXPECT_FALSE(ParseToolBarResource(QString::fromUtf8(text), &toolbar, &error)) << text;
    }
    // In order: no command, an unknown modifier, an unknown key and command 0.
    const char* accelerators[] = {"Ctrl+O\n", "Hyper+O 100\n", "Ctrl+NoSuchKey 100\n", "Ctrl+O 0\n"};
    for (const char* text : accelerators) {
        CAcceleratorTable table;
        EXPECT_FALSE(ParseAcceleratorTable(QString::fromUtf8(text), &table, &error)) << text;
    }
}

TEST(MenuIcons, EveryToolbarGlyphIsALineDrawingOnClearGround)
{
    std::vector<unsigned> ids;
    for (int id : {128, 278, 294, 295, 325, 469, 134, 131, 130, 135}) {
        CToolBarResource toolbar;
        ASSERT_TRUE(LoadToolBarResource(id, &toolbar));
        for (unsigned command : toolbar.ids) {
            if (command && std::find(ids.begin(), ids.end(), command) == ids.end())
                ids.push_back(command);
        }
    }
    const int cell = 28;
    // Twelve glyphs fit in a row and adding 11 rounds the rows up: 25 ids give 36 / 12 = 3. A cell
    // of 28 leaves 2 pixels around a glyph of 24.
    QImage sheet(12 * cell, static_cast<int>((ids.size() + 11) / 12) * cell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    for (size_t i = 0; i < ids.size(); ++i) {
        for (int size : {20, 24}) {
            const QImage glyph = LoadCommandImage(ids[i], QSize(size, size));
            ASSERT_FALSE(glyph.isNull()) << ids[i];
            int inked = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x)
                    inked += qAlpha(glyph.pixel(x, y)) > 128;
            }
            // Drawn, but not a filled block: corners stay clear.
            EXPECT_GT(inked, size) << ids[i];
            // At size 20 the inked pixels must number between 21 and 299, at size 24 between 25
            // and 431.
            EXPECT_LT(inked, size * size * 3 / 4) << ids[i];
            if (size == 24) {
                QPainter painter(&sheet);
                painter.drawImage(static_cast<int>(i % 12) * cell + 2, static_cast<int>(i / 12) * cell + 2,
                                  glyph);
            }
        }
    }
    SaveScreenshot(sheet.scaled(sheet.size() * 2), QStringLiteral("icons"));
}
