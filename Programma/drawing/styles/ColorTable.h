#pragma once

#include "core/ColorRef.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CComboBoxSuper;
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
    QImage MakeSwatchBitmap(int index, int cx, int cy, int margin, bool splitSeven) const;
    // The 20 x 20 swatches of colours 1 to 255 (margin 3, colour 7 plain).
    void FillSwatchImageList(std::vector<QImage>& images) const;

    // The colour combos, built with the window library (gui/ColorCombos.cpp).
    // "ByLayer" -1 (the layer colour's swatch), "ByBlock" -2, the colours,
    // and unless all "more Colors...." -4. Without all only colours 1 to 9
    // and the used ones (lines or fills) are listed. A by-code choice stays
    // selected across the refill.
    void FillColorCombo(CComboBoxSuper* combo, int layerColor, bool all) const;
    // The same for region fills: "ByBoundary" -1 first, no "ByBlock"; the
    // used fill colours only.
    void FillRegionColorCombo(CComboBoxSuper* combo, bool all) const;
    // Colours 1 to 255, the item position being the image.
    void FillAllColorsCombo(CComboBoxSuper* combo) const;
    // Readies a combo for FillColorCombo (or, region, FillRegionColorCombo):
    // one column, and the width its widest item needs.
    static int FitColorCombo(CComboBoxSuper* combo, bool region);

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
