#pragma once

#include <QImage>

#include <cstdint>
#include <string>

// Little-endian byte output shared by the PCX and TGA encoders.
inline void PutByte(std::string& out, int value)
{
    out.push_back(char(uint8_t(value)));
}

inline void PutWord(std::string& out, int value)
{
    PutByte(out, value & 0xFF);
    PutByte(out, (value >> 8) & 0xFF);
}

// The grey level of every pixel of a Mono or Grayscale8 image, row by row.
inline uint8_t GreyAt(const QImage& image, int x, int y)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image.constScanLine(y)[x];
    return uint8_t(qGray(image.pixel(x, y)));
}

// Both formats store sizes in 16 bits.
inline bool FitsInWords(const QImage& image, std::string* error, const char* format)
{
    if (image.width() <= 0xFFFF && image.height() <= 0xFFFF)
        return true;
    if (error) {
        // Built by appends: GCC 12 warns falsely on operator+ of a temporary here.
        error->assign(format);
        error->append(" files hold at most 65535 x 65535 pixels.");
    }
    return false;
}
