#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CFile;
class QImage;

// Lineweight values: widths in hundredths of a millimetre, or the specials.
enum : int {
    LINEWEIGHT_BYLAYER = -1,
    LINEWEIGHT_BYBLOCK = -2,
    LINEWEIGHT_DEFAULT = -3,
    LINEWEIGHT_BYLINETYPE = -4,
    LINEWEIGHT_BYCOLOR = -5,
    LINEWEIGHT_MANAGER_ITEM = -6,
    LINEWEIGHT_NONE = -10,
};

// The lineweights a drawing offers, the lineweight of each colour, the
// display unit, the default and two drawing options.
class CLineweightTable
{
public:
    CLineweightTable();
    virtual ~CLineweightTable() = default;

    int GetCount() const { return int(lineweights.size()); }
    int GetAt(int index) const;
    std::string GetName(int index) const;
    int Find(int value) const;
    int GetColorLineweight(int color) const;
    // unit -1: the table's unit.
    double ToDisplayUnits(int lineweight, int displayUnit) const;
    int FromDisplayUnits(double value, int displayUnit) const;
    // Ascending after the specials; false when present or outside the 16-bit range.
    bool InsertSorted(int value);
    void RemoveValue(int value);
    void BuildNames();
    // The width text of a value: "%.2lf mm" or "%.3lf''".
    std::string FormatWidth(int lineweight) const;

    // A cx x cy picture of a horizontal line of that weight on the window
    // colour, at 5 pixels per millimetre; specials draw the thinnest line.
    static QImage MakeLineweightImage(int lineweight, int cx, int cy);

    // "v1.00", i32 count, the i16 entries, 256 i16 colour weights, i32 unit,
    // i16 default, i32 screen, i32 printing.
    bool Read(CFile* file);
    bool Write(CFile* file) const;
    // A ".lwe" file; the save replaces the old file only once written.
    bool LoadFile(const std::string& path);
    bool SaveFile(const std::string& path) const;

    std::vector<int32_t> lineweights;
    std::vector<std::string> names;
    std::array<int16_t, 256> colorLineweights{};
    int32_t unit = 0; // 0 millimetres, 1 inches
    int16_t defaultLineweight = 25;
    int32_t applyToScreen = 1;
    int32_t applyColorWhenPrinting = 0;
};
