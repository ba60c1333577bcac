/*
 * Keeps a palette of 256 colours and turns indices into colour values, names and swatches. A new
 * table fills itself from the default rule, after which single entries, the contrast pair or a
 * palette file may overwrite it. Code without a table of its own asks for the active palette, a
 * shared pointer that falls back to one default table. Index lookups outside 0 to 255 give black
 * instead of reading past the entries.
 */
#include "drawing/styles/ColorTable.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/StyleFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cstdlib>
#include <cstring>

namespace {

// Indices 10..249: 24 hues of 15 degrees, five values, full and half saturation.
COLORREF RuleColor(int i)
{
    // The tens choose the hue and the last digit the shade. Index 23 has h = 1 and k = 3, so v =
    // 204, low = 102 and f = 0.25; rising is 127.5 and the result RGB(204, 127, 102).
    const int h = (i - 10) / 10;
    const int k = (i - 10) % 10;
    static const double values[5] = {255, 204, 153, 127, 76};
    const double v = values[k / 2];
    const double low = (k % 2) ? v / 2 : 0.0;
    const double f = (h % 4) / 4.0;
    const double rising = low + (v - low) * f;
    const double falling = low + (v - low) * (1 - f);
    double r = 0, g = 0, b = 0;
    // Each case spans four hues, or 60 degrees: one channel stays at v, one at low, and the third
    // climbs or falls between them.
    switch (h / 4) {
    case 0:
        r = v, g = rising, b = low;
        break;
    case 1:
        r = falling, g = v, b = low;
        break;
    case 2:
        r = low, g = v, b = rising;
        break;
    case 3:
        r = low, g = falling, b = v;
        break;
    case 4:
        r = rising, g = low, b = v;
        break;
    default:
        r = v, g = low, b = falling;
        break;
    }
    return RGB(int(r), int(g), int(b));
}

// Not owned. Null means that the default palette is in use.
CColorTable* g_activePalette = nullptr;

} // namespace

COLORREF CColorTable::DefaultColor(int index)
{
    static const COLORREF firstTen[10] = {
        RGB(0, 0, 0),   RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),     RGB(0, 255, 255),
        RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 0, 0),     RGB(128, 128, 128), RGB(192, 192, 192)};
    static const int greys[6] = {51, 91, 132, 173, 214, 255};
    if (index < 0 || index > 255)
        return 0;
    if (index < 10)
        return firstTen[index];
    if (index >= 250)
        return RGB(greys[index - 250], greys[index - 250], greys[index - 250]);
    // The one entry that departs from the rule, kept as drawings expect it.
    if (index == 101)
        return RGB(127, 255, 129);
    // For index 101 the rule would give RGB(127, 255, 159), so its own test has to come first.
    return RuleColor(index);
}

CColorTable::CColorTable()
{
    ResetToDefault();
}

COLORREF CColorTable::GetColor(int index) const
{
    return index >= 0 && index <= 255 ? entries[size_t(index)] : 0;
}

void CColorTable::SetColor(int index, COLORREF color)
{
    // The top byte is dropped so that the entry compares equal to a plain RGB value in
    // ContainsColor, which looks at all 32 bits.
    if (index >= 0 && index <= 255)
        entries[size_t(index)] = color & 0xFFFFFF;
}

void CColorTable::SetContrastColors(bool dark)
{
    entries[0] = entries[7] = dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

// Entries 0 and 7 turn black again here, so a dark background needs SetContrastColors called
// afterwards.
void CColorTable::ResetToDefault()
{
    for (int i = 0; i < 256; ++i)
        entries[size_t(i)] = DefaultColor(i);
}

bool CColorTable::Read(CFile* file)
{
    if (!file)
        return false;
    unsigned char bytes[1024];
    const uint32_t got = file->Read(bytes, sizeof bytes);
    // Only whole groups of four bytes are taken: 10 bytes read replace entries 0 and 1, and the
    // last two bytes are ignored. The order is red, green, blue and a top byte that is kept as
    // read.
    for (uint32_t i = 0; i + 4 <= got; i += 4)
        entries[i / 4] = COLORREF(bytes[i]) | (COLORREF(bytes[i + 1]) << 8) | (COLORREF(bytes[i + 2]) << 16) |
                         (COLORREF(bytes[i + 3]) << 24);
    return true;
}

bool CColorTable::Write(CFile* file) const
{
    if (!file)
        return false;
    for (COLORREF c : entries)
        WriteUInt32LE(file, c);
    return true;
}

bool CColorTable::LoadFile(const std::string& path)
{
    return LoadStyleFile(path, [this](CFile* f) { return Read(f); });
}

bool CColorTable::SaveFile(const std::string& path) const
{
    return SaveStyleFile(path, [this](CFile* f) { return Write(f); });
}

void CColorTable::FlagUsedColors(const CDDKCurves* list)
{
    // Cleared before the null test, so a null list leaves no flags from an earlier drawing.
    usedColors.fill(0);
    usedFillColors.fill(0);
    if (!list)
        return;
    for (const CElement* element : *list) {
        if (!element)
            continue;
        const int color = element->GetColor();
        // By-code colours are negative and flag nothing, as they name no entry of the table.
        if (color >= 0 && color <= 255)
            usedColors[size_t(color)] = 1;
        if (element->GetKind() == 12 && element->GetPayload()) {
            const int fill = element->GetPayload()->FillColor();
            if (fill >= 0 && fill <= 255)
                usedFillColors[size_t(fill)] = 1;
        }
    }
}

int CColorTable::ContainsColor(COLORREF color) const
{
    for (COLORREF c : entries)
        if (c == color)
            return 1;
    return 0;
}

std::string CColorTable::GetColorName(int index, bool plainBlack)
{
    if (index == 7 && plainBlack)
        return LoadString(64433);
    // The names of colours 0 to 9 lie in consecutive string resources, 63246 to 63255; the next
    // one, 63256, is the format that takes the index of any other colour.
    if (index >= 0 && index <= 9)
        return LoadString(63246 + index);
    return FormatC(LoadString(63256).c_str(), index);
}

QImage CColorTable::MakeSwatchBitmap(int index, int cx, int cy, int margin, bool splitSeven) const
{
    // At least one pixel each way, because a painter cannot work on an empty image.
    QImage image(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    // The window colour can be asked for only while a GUI application object exists; without one
    // the ground is white.
    image.fill(qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (index == 7 && splitSeven) {
        const int left = margin, top = margin, right = cx - margin, bottom = cy - margin;
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        // Two triangles share the diagonal from top left to bottom right. The white one is drawn
        // second, and the outline last and without a brush, so that it does not fill over them.
        const QPoint upper[3] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}};
        painter.drawPolygon(upper, 3);
        painter.setBrush(Qt::white);
        const QPoint lower[3] = {{left, bottom - 1}, {left, top}, {right - 1, bottom - 1}};
        painter.drawPolygon(lower, 3);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(left, top, right - left - 1, bottom - top - 1);
        return image;
    }
    const COLORREF c = GetColor(index);
    // The outline of a rectangle covers one pixel more than its width, hence the - 1: with cx = 20
    // and margin 3 the width is 13 and the outline runs from pixel 3 to 16, leaving 3 free on both
    // sides.
    painter.fillRect(margin, margin, cx - 2 * margin - 1, cy - 2 * margin - 1,
                     QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    painter.setPen(Qt::black);
    painter.drawRect(margin, margin, cx - 2 * margin - 1, cy - 2 * margin - 1);
    return image;
}

void CColorTable::FillSwatchImageList(std::vector<QImage>& images) const
{
    images.clear();
    // Starts at 1, so the swatch of colour i stands at position i - 1.
    for (int i = 1; i <= 255; ++i)
        images.push_back(MakeSwatchBitmap(i, 20, 20, 3, false));
}

int CColorTable::ParseColorText(const std::string& text)
{
    if (text == "ByBlock")
        return -2;
    if (text == "ByLayer" || text == "ByBoundary")
        return -1;
    // Clamped while still a long, so that a huge number becomes 255 before it is narrowed to int.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value < 0 ? 0 : value > 255 ? 255 : int(value);
}

std::string CColorTable::FormatColorText(int value)
{
    if (value == -2)
        return "ByBlock";
    // Both words read as -1 come back as "ByLayer"; a region fill's "ByBoundary" does not survive
    // the round trip.
    if (value == -1)
        return "ByLayer";
    return std::to_string(value);
}

CColorTable& GetDefaultPalette()
{
    static CColorTable palette;
    return palette;
}

CColorTable* GetActivePalette()
{
    return g_activePalette ? g_activePalette : &GetDefaultPalette();
}

// The caller keeps ownership and must set another palette, or null for the default, before
// destroying this one.
void SetActivePalette(CColorTable* palette)
{
    g_activePalette = palette;
}
