#pragma once

#include <cstdint>

// A colour as the program's files and colour arithmetic keep it: red in the
// low byte, then green, then blue.
using COLORREF = uint32_t;

constexpr COLORREF CLR_DEFAULT = 0xFF000000u; // no colour set
constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;    // -1

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
