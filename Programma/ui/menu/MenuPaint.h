#pragma once

#include "core/ColorRef.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// Small painting helpers of the menu drawing routines.

// The font of menu items; bold for the default item.
QFont GetMenuFont(bool bold = false);

// Top and left edges in one colour, bottom and right in the other.
void Draw3dRect(QPainter* dc, const QRect& rect, COLORREF topLeft, COLORREF bottomRight);
// An etched line along the top of rect.
void DrawEtchedTop(QPainter* dc, const QRect& rect);
// One-pixel outline inside rect.
void FrameRectangle(QPainter* dc, const QRect& rect, COLORREF color);
// The icon's shape filled with one colour.
void DrawMonoImage(QPainter* dc, const QPoint& at, const QImage& icon, COLORREF color);

// Menu glyphs in the band: 'b' check mark, 'i' bullet, 'r' close, '0'
// minimise, '1' maximise, '2' restore. The rectangle shrinks by 2 first.
void DrawMarlettGlyph(QPainter* dc, const QRect& rect, char glyph, bool bold, COLORREF color);

// The arrow of an item that opens a sub-menu, centred in rect.
void DrawSubMenuArrow(QPainter* dc, const QRect& rect, COLORREF color);

// Draw-text formats of menu text.
enum : unsigned {
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_SINGLELINE = 0x20,
    DT_HIDEPREFIX = 0x100000,
    DT_RTLREADING = 0x20000,
};

// One line of menu text with its "&" mnemonics: "&&" shows one ampersand, a
// single "&" underlines the next character unless DT_HIDEPREFIX. With
// DT_VCENTER the text starts 4 pixels in and is centred vertically.
// orientation: 0 or 900 (tenths of a degree, counter-clockwise).
void DrawMenuText(QPainter* dc, const QString& text, const QRect& rect, unsigned format, COLORREF color,
                  int orientation = 0);
