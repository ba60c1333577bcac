#pragma once

#include "core/ColorRef.h"

#include <array>
#include <cstdint>
#include <string>

class CDDKCurves;
class CFile;
class QImage;

// The 256-colour palette of a drawing (and the program's default one).
// Colour values elsewhere: 0..255 an index, -1 ByLayer (ByBoundary for a
// region fill), -2 ByBlock.
class CColorTable
{
public:
    CColorTable();
    virtual ~CColorTable() = default;

    static COLORREF DefaultColor(int index);

    // Black outside 0..255.
    COLORREF GetColor(int index) const;
    void SetColor(int index, COLORREF color);
    // Entries 0 and 7 both white on a dark background, else both black.
    void SetContrastColors(bool dark);
    void ResetToDefault();
    // The 1024 bytes of the 256 entries; a shorter source replaces only the
    // entries it holds.
    bool Read(CFile* file);
    bool Write(CFile* file) const;
    // A ".cco" file; the save replaces the old file only once written.
    bool LoadFile(const std::string& path);
    bool SaveFile(const std::string& path) const;

    void FlagUsedColors(const CDDKCurves* list);
    int ContainsColor(COLORREF color) const;
    static std::string GetColorName(int index, bool plainBlack);

    // A cx x cy swatch on the window colour: a square of the entry with a
    // black outline, or the black and white split cell of colour 7.
    QImage MakeSwatch(int index, int cx, int cy, int margin, bool splitSeven) const;

    // The colour edit's text: "ByBlock" -2, "ByLayer" and "ByBoundary" -1,
    // else its leading number clamped to 0..255 (0 without a number).
    static int ParseColorText(const std::string& text);
    // The edit text of a value: "ByBlock", "ByLayer" or the number.
    static std::string FormatColorText(int value);

    std::array<COLORREF, 256> entries{};
    std::array<uint8_t, 256> usedColors{};
    std::array<uint8_t, 256> usedFillColors{};
};

// The palette the element drawing and export code reads when it has no
// canvas: the active drawing's, or the program's default.
CColorTable* GetActivePalette();
void SetActivePalette(CColorTable* palette);
CColorTable& GetDefaultPalette();
