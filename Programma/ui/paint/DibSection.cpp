/*
 * Creates in-memory pictures for a given size and bit depth and supplies the colour tables that
 * the indexed depths need. CDibBitmap asks a paint device for its depth and goes through
 * CreateDibSectionOfDepth to CreateDibSectionWithColors, where the format is chosen. The two
 * standard tables are built on first use and then shared by reference for the rest of the run.
 * Failure shows as a null QImage, which callers have to check.
 */
#include "ui/paint/DibSection.h"

#include <QPaintDevice>

namespace {

// Pixels store positions in this table, so the order of the entries matters as much as their
// values. Entries 0 to 9 come first, hue h fills 10 + 12h to 21 + 12h with the pure hue at 16 +
// 12h, greys fill 226 to 245 and the last ten end at 255.
QVector<QRgb> MakePalette256()
{
    QVector<QRgb> palette;
    palette.reserve(256);
    const int first[10][3] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                              {192, 220, 192}, {166, 202, 240}};
    for (const auto& c : first)
        palette.push_back(qRgb(c[0], c[1], c[2]));
    const int hues[18][3] = {{255, 170, 0}, {255, 85, 0},  {254, 0, 0},   {255, 0, 85}, {255, 0, 170},
                             {254, 0, 254}, {170, 0, 255}, {85, 0, 255},  {0, 0, 254},  {0, 85, 255},
                             {0, 170, 255}, {0, 254, 254}, {0, 255, 170}, {0, 255, 85}, {0, 254, 0},
                             {85, 255, 0},  {170, 255, 0}, {254, 254, 0}};
    // Goes from the palest tint at j = 0 towards the hue; channels of 254 or 255 stay at 255. Hue
    // (255, 170, 0) starts as (255, 240, 212) and reaches (255, 170, 37) at j = 5.
    auto tint = [](int v, int j) {
        switch (v) {
        case 170:
            return 240 - 14 * j;
        case 85:
            return 227 - 28 * j;
        case 0:
            return 212 - 35 * j;
        default:
            return 255;
        }
    };
    // Darkens with k from 1 to 5: (255, 170, 0) becomes (220, 146, 0) and finally (80, 50, 0).
    auto shade = [](int v, int k) {
        switch (v) {
        case 170:
            return 170 - 24 * k;
        case 85:
            return 85 - 12 * k;
        case 0:
            return 0;
        default:
            return 255 - 35 * k;
        }
    };
    for (const auto& h : hues) {
        for (int j = 0; j < 6; ++j)
            palette.push_back(qRgb(tint(h[0], j), tint(h[1], j), tint(h[2], j)));
        palette.push_back(qRgb(h[0], h[1], h[2]));
        for (int k = 1; k <= 5; ++k)
            palette.push_back(qRgb(shade(h[0], k), shade(h[1], k), shade(h[2], k)));
    }
    // Runs from 242 down to 14 in steps of 12.
    for (int g = 0; g < 20; ++g)
        palette.push_back(qRgb(242 - 12 * g, 242 - 12 * g, 242 - 12 * g));
    const int last[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                             {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                             {0, 255, 255},   {255, 255, 255}};
    for (const auto& c : last)
        palette.push_back(qRgb(c[0], c[1], c[2]));
    return palette;
}

// The caller's colours as they are; a table entry has no alpha of its own.
QVector<QRgb> OpaqueTable(const QRgb* colors, int count)
{
    QVector<QRgb> table;
    for (int i = 0; i < count; ++i)
        table.push_back(qRgb(qRed(colors[i]), qGreen(colors[i]), qBlue(colors[i])));
    return table;
}

} // namespace

const QVector<QRgb>& GetPalette256()
{
    static const QVector<QRgb> palette = MakePalette256();
    return palette;
}

const QVector<QRgb>& GetVgaColors16()
{
    static const QVector<QRgb> colors = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    return colors;
}

// A non-null colors must point to at least 2 entries for 1 bit or 256 for 8 bits, as that many are
// read. Other depths ignore it.
QImage CreateDibSectionWithColors(int width, int height, int bitsPerPixel, const QRgb* colors)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image;
    switch (bitsPerPixel) {
    case 1:
        image = QImage(width, height, QImage::Format_Mono);
        image.setColorTable(colors ? OpaqueTable(colors, 2)
                                   : QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});
        break;
    case 4:
        // The table has only 16 entries although a byte holds more, so pixel values must stay
        // below 16.
        image = QImage(width, height, QImage::Format_Indexed8);
        image.setColorTable(GetVgaColors16());
        break;
    case 8:
        image = QImage(width, height, QImage::Format_Indexed8);
        image.setColorTable(colors ? OpaqueTable(colors, 256) : GetPalette256());
        break;
    case 16:
        image = QImage(width, height, QImage::Format_RGB555);
        break;
    case 32:
        image = QImage(width, height, QImage::Format_RGB32);
        break;
    default:
        image = QImage(width, height, QImage::Format_RGB888);
        break;
    }
    // QImage leaves new pixels uninitialised. In an indexed picture 0 means the first table entry,
    // so a caller's own table decides the starting colour.
    if (!image.isNull())
        image.fill(0);
    return image;
}

QImage CreateDibSectionOfDepth(int width, int height, int bitsPerPixel)
{
    return CreateDibSectionWithColors(width, height, bitsPerPixel, nullptr);
}

bool CDibBitmap::CreateForDC(const QPaintDevice* device, int width, int height)
{
    // The old picture goes first, so a failed call leaves a null image and not a stale one.
    m_image = QImage();
    if (!device)
        return false;
    m_image = CreateDibSectionOfDepth(width, height, device->depth());
    return !m_image.isNull();
}
