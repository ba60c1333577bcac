#pragma once

#include <QImage>
#include <QVector>

class QPaintDevice;

// The program's 256-colour palette of 8-bit pictures: the twenty static
// system colours, 18 hue families of 12 tints and shades, and 20 greys.
const QVector<QRgb>& GetPalette256();
// The 16 standard VGA colours of 4-bit pictures.
const QVector<QRgb>& GetVgaColors16();

// A picture of that size and depth with its fixed colours: 1 bit black and
// white, 4 bits the VGA colours (kept one pixel a byte), 8 bits the program
// palette, 16 bits 5-5-5, 32 bits RGB, anything else 24-bit RGB. Null for an
// empty size.
QImage CreateDibSectionOfDepth(int width, int height, int bitsPerPixel);
// The same with the caller's 2 (1 bit) or 256 (8 bits) colours.
QImage CreateDibSectionWithColors(int width, int height, int bitsPerPixel, const QRgb* colors);

// An off-screen picture matching a paint device's depth.
class CDibBitmap
{
public:
    bool CreateForDC(const QPaintDevice* device, int width, int height);
    const QImage& GetImage() const { return m_image; }
    QImage& GetImage() { return m_image; }

private:
    QImage m_image;
};
