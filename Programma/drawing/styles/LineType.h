#pragma once

#include "core/PointList.h"
#include "drawing/styles/Symbol.h"

#include <memory>
#include <string>
#include <vector>

class CFile;
class CListCtrlEx;
class QImage;

// A symbol repeated along a line.
class CSymbolPattern
{
public:
    CSymbolPattern();
    CSymbolPattern& operator=(const CSymbolPattern& other);

    std::unique_ptr<CSymbol> symbol;
    double scale = 1.0;
    double offset = 0.0;
    double spacing = 10.0;
    double angle = 0.0; // radians
    uint32_t align = 1;
};

class CSymbolPatternArray : public std::vector<std::unique_ptr<CSymbolPattern>>
{
public:
    int AddCopy(const CSymbolPattern& pattern);
    static const char* GetVersion() { return "v1.00"; }
};

// A named line pattern: dash steps (x along, y across, flag 1 pen down) and
// symbols repeated along the line.
class CLineType
{
public:
    CLineType() = default;
    explicit CLineType(const std::string& typeName) : name(typeName) {}
    CLineType(const CLineType& other) { *this = other; }
    CLineType& operator=(const CLineType& other);

    // False for a null file, a newer version or a symbol that cannot be read.
    bool Read(CFile* file, bool withName);
    bool Write(CFile* file, bool withName) const;
    // name := the file's base name; the file holds no name.
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path) const;

    void UpdatePatternLength();
    // A cx x cy picture of a line across the middle in this line type, on
    // the window colour (render/LineTypePreview.cpp).
    QImage DrawPreview(int cx, int cy) const;
    // Every step after the first draws.
    bool IsContinuous() const;
    // The symbol patterns, one row each: a 16 x 16 thumbnail and the symbol's
    // name, scale, offset, spacing, angle in degrees and align; item data the
    // pattern's index (gui/LineTypePickers.cpp).
    void FillSymbolPatternList(CListCtrlEx* list, bool init, bool keepSelection) const;

    std::string name = "Unnamed";
    std::string description;
    double scaleFactor = 1.0;
    double lineweight = 0.25; // millimetres
    uint32_t solid = 1;
    CPointList steps;
    double patternLength = 0.0;
    uint32_t hasOffsets = 0;
    CSymbolPatternArray symbols;
    uint32_t adjustToCurve = 0;
};
