/*
 * Supplies the colours, sizes and menu bar brush with which menus are drawn. Colour helpers work
 * channel by channel on COLORREF values, with MulDiv for most of the rounding. GetSysColor takes
 * base colours from the Qt palette, and the settings in the shared MenuPlatform, together with
 * GetMenuDrawMode, choose how they are mixed. Get2003Colors yields the pair of colours that
 * GetMenuBarBrush turns into a solid or gradient brush. Brushes are cached until
 * FreeMenuBarBrushes is called.
 */
#include "ui/menu/MenuColors.h"

#include "ui/menu/MenuStyle.h"
#include "ui/menu/NewMenu.h"

#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// Computes a * b / c in 64 bits, rounded to nearest with halves away from zero: 7 * 5 / 10 gives 4
// and -7 * 5 / 10 gives -4. Working on magnitudes keeps the rounding symmetric. A zero divisor
// yields -1, so callers have to rule it out.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t num = product < 0 ? -product : product;
    const int64_t den = c < 0 ? -static_cast<int64_t>(c) : c;
    const int64_t q = (num + den / 2) / den;
    return static_cast<int>(negative ? -q : q);
}

namespace {

int Byte(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

// Scales each channel by (255 - amount) / 255: an amount of 10 turns 255 into 245 and 128 into
// 123. Zero leaves the colour as it is.
COLORREF DarkenColor(int amount, COLORREF color)
{
    const auto ch = [&](int c) { return Byte(MulDiv(c, 255 - amount, 255)); };
    return RGB(ch(GetRValue(color)), ch(GetGValue(color)), ch(GetBValue(color)));
}

// Moves each channel towards 255 by amount / 255 of the remaining distance: 100 with an amount of
// 110 becomes 100 + 67 = 167.
COLORREF LightenColor(int amount, COLORREF color)
{
    const auto ch = [&](int c) { return Byte(c + MulDiv(255 - c, amount, 255)); };
    return RGB(ch(GetRValue(color)), ch(GetGValue(color)), ch(GetBValue(color)));
}

// 86 percent of a and 14 percent of b, each share rounded by itself.
COLORREF MixColor86(COLORREF a, COLORREF b)
{
    const auto ch = [](int x, int y) { return std::min(255, MulDiv(86, x, 100) + MulDiv(14, y, 100)); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)),
               ch(GetBValue(a), GetBValue(b)));
}

COLORREF MixColor70(COLORREF a, COLORREF b)
{
    // The limit is needed because both shares can round up: two channels of 255 give 179 + 77 =
    // 256.
    const auto ch = [](int x, int y) { return std::min(255, MulDiv(7, x, 10) + MulDiv(3, y, 10)); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)),
               ch(GetBValue(a), GetBValue(b)));
}

// Weights b by alpha and a by 255 - alpha, then divides by 256 and truncates, so two channels of
// 255 blend to 254. CLR_NONE as b is handed back unmixed, because it is a marker and not a colour.
COLORREF BlendColor(COLORREF a, COLORREF b, int alpha)
{
    if (b == CLR_NONE)
        return CLR_NONE;
    const auto ch = [&](int x, int y) { return Byte((x * (255 - alpha) + y * alpha) / 256); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)),
               ch(GetBValue(a), GetBValue(b)));
}

// Takes 70 percent of each channel after raising blue by 55, which tints the shadow: grey 100
// becomes 70, 70, 109.
COLORREF ShadowColor(COLORREF color)
{
    return RGB(Byte(MulDiv(GetRValue(color), 7, 10)), Byte(MulDiv(GetGValue(color), 7, 10)),
               Byte(MulDiv(GetBValue(color) + 55, 7, 10)));
}

bool IsLightColor(COLORREF color)
{
    // The limit is three times 128 and is itself excluded: 128, 128, 128 is not light, 129, 128,
    // 128 is.
    return GetRValue(color) + GetGValue(color) + GetBValue(color) > 384;
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

COLORREF GetSysColor(int index)
{
    // Read anew at each call, so a changed application palette takes effect at once. Several
    // indexes share a palette role, and an unknown index gets the window colour.
    const QPalette pal = QGuiApplication::palette();
    QColor c;
    switch (index) {
    case COLOR_MENU:
    case COLOR_MENUBAR:
        c = pal.color(QPalette::Window);
        break;
    case COLOR_WINDOW:
        c = pal.color(QPalette::Base);
        break;
    case COLOR_WINDOWFRAME:
        c = pal.color(QPalette::Shadow);
        break;
    case COLOR_MENUTEXT:
        c = pal.color(QPalette::WindowText);
        break;
    case COLOR_WINDOWTEXT:
        c = pal.color(QPalette::Text);
        break;
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
        c = pal.color(QPalette::HighlightedText);
        break;
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
        c = pal.color(QPalette::Highlight);
        break;
    case COLOR_BTNFACE:
        c = pal.color(QPalette::Button);
        break;
    case COLOR_BTNSHADOW:
        c = pal.color(QPalette::Dark);
        break;
    case COLOR_GRAYTEXT:
        c = pal.color(QPalette::Disabled, QPalette::Text);
        break;
    case COLOR_BTNTEXT:
        c = pal.color(QPalette::ButtonText);
        break;
    case COLOR_BTNHIGHLIGHT:
        c = pal.color(QPalette::Light);
        break;
    default:
        c = pal.color(QPalette::Window);
        break;
    }
    return FromQColor(c);
}

// One object for the whole program, handed out by reference: a setting changed through it is seen
// by the next query.
MenuPlatform& GetMenuPlatform()
{
    static MenuPlatform platform;
    return platform;
}

int GetScreenColorCount()
{
    return GetMenuPlatform().screenColorCount;
}

bool IsPaletteDisplay()
{
    return GetScreenColorCount() <= 256;
}

bool IsDropShadowEnabled()
{
    return GetMenuPlatform().dropShadows;
}

int GetMenuBarHeight()
{
    // A positive setting wins over the measured size. Otherwise a font height of 17 gives 21, and
    // one of 14 gives the minimum of 19.
    if (GetMenuPlatform().cyMenu > 0)
        return GetMenuPlatform().cyMenu;
    return std::max(19, QFontMetrics(QApplication::font("QMenu")).height() + 4);
}

int GetMenuCheckWidth()
{
    if (GetMenuPlatform().cxMenuCheck > 0)
        return GetMenuPlatform().cxMenuCheck;
    return std::max(13, QFontMetrics(QApplication::font("QMenu")).height() - 2);
}

namespace {

// Leaves the output untouched when it returns false, so callers may read the colour only after
// true.
bool MenuBrushColor(const CNewMenu* menu, COLORREF* color)
{
    if (!menu || menu->GetBackgroundColor() == CLR_DEFAULT)
        return false;
    *color = menu->GetBackgroundColor();
    return true;
}

} // namespace

COLORREF GetMenuBarColor(const CNewMenu* menu)
{
    COLORREF c;
    if (MenuBrushColor(menu, &c))
        return c;
    const MenuPlatform& p = GetMenuPlatform();
    // The bar requires flat menus here, whereas GetMenuBackColor also accepts an active theme.
    if (p.versionCode == 7 && p.flatMenus)
        return GetSysColor(COLOR_MENUBAR);
    return GetSysColor(COLOR_MENU);
}

COLORREF GetDefaultMenuColor()
{
    const int v = GetMenuPlatform().versionCode;
    return (v == 2 || v == 5) ? GetSysColor(COLOR_MENU) : GetSysColor(COLOR_BTNFACE);
}

COLORREF GetMenuBackColor(const CNewMenu* menu)
{
    COLORREF c;
    if (MenuBrushColor(menu, &c))
        return c;
    const MenuPlatform& p = GetMenuPlatform();
    if (p.versionCode == 7 && (p.flatMenus || p.themeActive))
        return GetSysColor(COLOR_MENUBAR);
    return GetDefaultMenuColor();
}

// High contrast is tested first, so the user's highlight colour is used unmixed there. Otherwise
// the highlight is thinned with the window colour, more strongly if it is already light and no
// theme is active. On a white window, highlight 0, 120, 215 sums to 335, is not light, and gives
// 179, 215, 244.
COLORREF GetSelectionColor()
{
    const MenuPlatform& p = GetMenuPlatform();
    if (p.highContrast)
        return GetSysColor(COLOR_HIGHLIGHT);
    if (IsPaletteDisplay())
        return GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    if (!p.themeActive && IsLightColor(highlight))
        return MixColor86(GetSysColor(COLOR_WINDOW), highlight);
    return MixColor70(GetSysColor(COLOR_WINDOW), highlight);
}

namespace {

// The 2003 modes snap a few mixed caption colours to fixed ones.
COLORREF Snap2003(COLORREF c)
{
    // Only exact matches are replaced, so the results depend on the rounding in DarkenColor and
    // MixColor70. A white window with caption 0, 84, 227 mixes to 172, 197, 240 and snaps to 163,
    // 194, 245.
    if (c == RGB(172, 197, 240))
        return RGB(163, 194, 245);
    if (c == RGB(230, 230, 230))
        return RGB(215, 215, 229);
    if (c == RGB(214, 220, 204))
        return RGB(218, 218, 170);
    return c;
}

} // namespace

// Either pointer may be null if the caller needs one colour only. The order of the branches
// matters: the version codes 2 and 5 override the draw mode, and modes 10 and 11 override the
// theme check. The bar flag makes a difference only in the last branch.
void Get2003Colors(COLORREF* base, COLORREF* light, bool bar)
{
    const MenuPlatform& p = GetMenuPlatform();
    COLORREF b = 0;
    COLORREF l = 0;
    const int mode = GetMenuDrawMode();
    if (p.versionCode == 2 || p.versionCode == 5) {
        b = l = GetSysColor(COLOR_MENU);
    } else if (mode == 10 || mode == 11) {
        const COLORREF a = DarkenColor(10, GetSysColor(COLOR_WINDOW));
        b = Snap2003(MixColor70(a, GetSysColor(COLOR_ACTIVECAPTION)));
        l = LightenColor(110, b);
    } else if (!p.themeActive) {
        b = GetSysColor(COLOR_BTNFACE);
        l = BlendColor(b, GetSysColor(COLOR_WINDOW), 220);
    } else {
        // No theme colour data here: the class "Window" cannot be opened.
        const COLORREF a = DarkenColor(10, GetSysColor(COLOR_WINDOW));
        b = Snap2003(MixColor70(a, GetSysColor(COLOR_ACTIVECAPTION)));
        if (bar) {
            l = LightenColor(100, b);
        } else {
            // Outside the bar the two colours are pushed further apart. The light one is derived
            // before the base is darkened, so it starts from the unchanged mix.
            l = LightenColor(200, b);
            b = DarkenColor(20, b);
        }
    }
    if (base)
        *base = b;
    if (light)
        *light = l;
}

COLORREF Get2003BaseColor()
{
    COLORREF base = 0;
    Get2003Colors(&base, nullptr, true);
    return base;
}

void FillGradient(QPainter* dc, const QRect& rect, COLORREF start, COLORREF end, bool horizontal,
                  bool nearest)
{
    if (rect.isEmpty())
        return;
    if (!IsPaletteDisplay() || !nearest) {
        // Pixel i of n along the axis: start + (end - start) * i / n, as the
        // system's gradient fill.
        const int extent = horizontal ? rect.width() : rect.height();
        for (int i = 0; i < extent; ++i) {
            // Dividing by the full extent means the end colour is approached but not reached: 0 to
            // 100 over 4 pixels gives 0, 25, 50, 75.
            const auto ch = [&](int s, int e) { return Byte(s + (e - s) * i / extent); };
            const QColor c(ch(GetRValue(start), GetRValue(end)), ch(GetGValue(start), GetGValue(end)),
                           ch(GetBValue(start), GetBValue(end)));
            dc->fillRect(horizontal ? QRect(rect.left() + i, rect.top(), 1, rect.height())
                                    : QRect(rect.left(), rect.top() + i, rect.width(), 1),
                         c);
        }
        return;
    }
    // On a palette display the gradient is drawn in bands two pixels wide. Filling with the end
    // colour first covers what the bands leave over: an extent of 5 has bands at 0 and 2, and
    // pixel 4 keeps the end colour.
    dc->fillRect(rect, ToQColor(end));
    const int extent = horizontal ? rect.width() : rect.height();
    const int n = extent - 2;
    if (n < 0)
        return;
    for (int i = 0; i <= n; i += 2) {
        // An extent of 2 makes n zero; the divisor 1 avoids MulDiv's -1 and gives the start
        // colour.
        const auto ch = [&](int s, int e) { return Byte(s + MulDiv(e - s, i, n == 0 ? 1 : n)); };
        const QColor c(ch(GetRValue(start), GetRValue(end)), ch(GetGValue(start), GetGValue(end)),
                       ch(GetBValue(start), GetBValue(end)));
        const QRect band = horizontal ? QRect(rect.left() + i, rect.top(), 2, rect.height())
                                      : QRect(rect.left(), rect.top() + i, rect.width(), 2);
        dc->fillRect(band.intersected(rect), c);
    }
}

namespace {

struct BrushRecord {
    int kind;
    COLORREF first;
    COLORREF second;
    QBrush brush;
};

// Records are held by pointer so that their addresses survive growth and insertion at the front;
// LastBrush and the brushes already handed out point into them.
std::vector<std::unique_ptr<BrushRecord>>& BrushCache()
{
    static std::vector<std::unique_ptr<BrushRecord>> cache;
    return cache;
}

BrushRecord*& LastBrush()
{
    static BrushRecord* last = nullptr;
    return last;
}

int FullScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : 1024;
}

} // namespace

// Returns null for draw modes without a bar brush of their own. The result belongs to the cache
// and stays valid until FreeMenuBarBrushes. Kind and both colours form the cache key, so a palette
// change leads to a new brush instead of a stale one.
const QBrush* GetMenuBarBrush()
{
    const MenuPlatform& p = GetMenuPlatform();
    const int mode = GetMenuDrawMode();
    int kind = 0;
    COLORREF first = 0;
    COLORREF second = 0;
    const bool rich = GetScreenColorCount() >= 256 && !p.highContrast;
    if (mode == 8 || mode == 9) {
        Get2003Colors(&first, &second, true);
        if (rich)
            kind = 8;
        else
            kind = 2, first = second = GetSysColor(COLOR_BTNFACE);
    } else if (mode == 10 || mode == 11) {
        Get2003Colors(&first, &second, true);
        kind = rich ? 10 : 2;
    } else if (mode == 2 || mode == 3) {
        kind = 2;
        first = second = GetSysColor(COLOR_BTNFACE);
    } else {
        return nullptr;
    }
    const auto same = [&](const BrushRecord* r) {
        return r && r->kind == kind && r->first == first && r->second == second;
    };
    if (same(LastBrush()))
        return &LastBrush()->brush;
    for (auto& r : BrushCache()) {
        if (same(r.get())) {
            LastBrush() = r.get();
            return &r->brush;
        }
    }
    auto record = std::make_unique<BrushRecord>(BrushRecord{kind, first, second, QBrush()});
    if (p.versionCode != 2 && p.versionCode != 5 && (kind == 8 || kind == 10)) {
        // Rounded down to a multiple of 8 after adding 16, which is always wider than the screen:
        // 1366 gives 1376. A texture brush repeats, and this width keeps a second copy of the
        // gradient off a bar starting at the left edge.
        const int width = (FullScreenWidth() + 16) & ~7;
        QImage image(width, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        // The gradient ends after 700 pixels at most; the rest of the image has the second colour.
        const int span = std::min(width, 700);
        FillGradient(&painter, QRect(0, 0, span, 20), first, second, true, true);
        if (width > span)
            painter.fillRect(QRect(span, 0, width - span, 20), ToQColor(second));
        painter.end();
        record->brush = QBrush(image);
    } else {
        record->brush = QBrush(ToQColor(first));
    }
    // Newest first, so the search above meets recent brushes early. The record has been moved
    // from, hence the pointer is taken from the cache.
    BrushCache().insert(BrushCache().begin(), std::move(record));
    LastBrush() = BrushCache().front().get();
    return &LastBrush()->brush;
}

int GetMenuBarBrushCount()
{
    return static_cast<int>(BrushCache().size());
}

void FreeMenuBarBrushes()
{
    BrushCache().clear();
    // Must be reset together with the cache, or the next GetMenuBarBrush would compare against a
    // destroyed record. Brush pointers obtained earlier are invalid from here on.
    LastBrush() = nullptr;
}
