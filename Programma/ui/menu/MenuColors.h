#pragma once

#include "core/ColorRef.h"

#include <QColor>

class QBrush;
class QPainter;
class QRect;

// a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// The menu colour kit: integer arithmetic channel by channel.
COLORREF DarkenColor(int amount, COLORREF color);
COLORREF LightenColor(int amount, COLORREF color);
COLORREF MixColor86(COLORREF a, COLORREF b);
COLORREF MixColor70(COLORREF a, COLORREF b);
// (a * (255 - alpha) + b * alpha) / 256; CLR_NONE when b is CLR_NONE.
COLORREF BlendColor(COLORREF a, COLORREF b, int alpha);
COLORREF ShadowColor(COLORREF color);
bool IsLightColor(COLORREF color);

// Defined alike beside the menus and the canvas, which share no library; inline so that both may be linked.
inline QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
COLORREF FromQColor(const QColor& color);

// The system colours the menus use, read from the application's palette.
enum SysColor {
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVECAPTION = 2,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_MENUBAR = 30,
};
COLORREF GetSysColor(int index);

// What the menus ask of the display and the desktop. Fixed for this
// platform; tests change them to reach the other paths.
struct MenuPlatform {
    int versionCode = 7; // the newest system family
    bool highContrast = false;
    bool themeActive = true;
    bool flatMenus = true;
    bool dropShadows = true; // the window system shadows popups
    bool wine = false;
    bool remoteDesktop = false;
    int screenColorCount = 64000; // more than 256 colours
    int cyMenu = 0;               // menu-bar height; 0 = from the menu font
    int cxMenuCheck = 0;          // check-mark width; 0 = from the menu font
};
MenuPlatform& GetMenuPlatform();
int GetScreenColorCount();
bool IsPaletteDisplay();
bool IsDropShadowEnabled();
int GetMenuBarHeight();  // SM_CYMENU
int GetMenuCheckWidth(); // SM_CXMENUCHECK

COLORREF GetMenuBarColor(const class CNewMenu* menu = nullptr);
COLORREF GetMenuBackColor(const class CNewMenu* menu = nullptr);
COLORREF GetDefaultMenuColor();
COLORREF GetSelectionColor();
void Get2003Colors(COLORREF* base, COLORREF* light, bool bar);
COLORREF Get2003BaseColor();

// Fills rect from start to end colour: horizontally or vertically. On a
// palette display with nearest set, in 2-pixel bands.
void FillGradient(QPainter* dc, const QRect& rect, COLORREF start, COLORREF end, bool horizontal,
                  bool nearest);

// The background brush of menu bars in the current drawing mode, cached per
// kind and colours; null in the modes without one.
const QBrush* GetMenuBarBrush();
// Number of brushes built so far (the cache never shrinks).
int GetMenuBarBrushCount();
void FreeMenuBarBrushes();
