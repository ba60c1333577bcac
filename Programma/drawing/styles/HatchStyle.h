#pragma once

#include "drawing/styles/LineType.h"
#include "drawing/styles/Symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFile;
class QImage;

// One family of parallel lines of a hatch style.
class CHatchLine
{
public:
    CHatchLine& operator=(const CHatchLine& other) = default;
    bool Read(CFile* file);
    bool Write(CFile* file) const;

    CLineType lineType;
    int16_t color = 0;      // negative: the region's own colour
    int16_t lineweight = 0; // negative: the region's own width
    double angle = 0.0;
    double shift = 0.0;
    double spacing = 10.0;
    double originX = 0.0;
    double originY = 0.0;
};

// One family of repeated symbols; the parameters' placement meaning is the
// renderer's (parameter 1 is the symbol scale).
class CHatchSymbol
{
public:
    CHatchSymbol();
    CHatchSymbol& operator=(const CHatchSymbol& other);
    bool Read(CFile* file);
    bool Write(CFile* file) const;

    std::unique_ptr<CSymbol> symbol;
    int16_t color = 0;
    int16_t lineweight = 0;
    double parameters[8] = {1.0, 0.0, 0.0, 0.0, 0.0, 20.0, 0.0, 0.0};
};

// Owned records with deep copies: "v1.00", u32 count, the records.
template <class T> class CHatchRecordArray : public std::vector<std::unique_ptr<T>>
{
public:
    int AddCopy(const T& record)
    {
        AddNew() = record;
        return int(this->size()) - 1;
    }
    T& AddNew()
    {
        this->push_back(std::make_unique<T>());
        return *this->back();
    }
    void CopyFrom(const CHatchRecordArray& other)
    {
        this->clear();
        for (const auto& record : other)
            AddCopy(*record);
    }
    bool Read(CFile* file, uint64_t minRecordBytes);
    bool Write(CFile* file) const;
};

using CHatchLineArray = CHatchRecordArray<CHatchLine>;
using CHatchSymbolArray = CHatchRecordArray<CHatchSymbol>;

// A named fill pattern for regions: line and symbol families and an
// optional solid fill.
class CHatchStyle
{
public:
    CHatchStyle() = default;
    virtual ~CHatchStyle() = default;
    CHatchStyle(const CHatchStyle& other) { *this = other; }
    CHatchStyle& operator=(const CHatchStyle& other);

    bool Read(CFile* file, bool withName);
    bool Write(CFile* file, bool withName) const;
    // name := the file's base name; a ".hst" file holds no name.
    bool LoadFromFile(const std::string& path);
    // A cx x cy picture of a square region, margin pixels in, hatched with
    // this style; lines of the region's own colour take colour (a palette
    // index, 7 when out of range). render/HatchStylePreview.cpp.
    QImage DrawPreview(int cx, int cy, int margin, int color, bool whiteBackground) const;

    std::string name;
    std::string description;
    std::string family;
    double scale = 1.0;
    double angle = 0.0;
    uint32_t solidFill = 0;
    int16_t fillColor = 1;
    uint8_t fillTransparency = 50;
    CHatchLineArray lines;
    CHatchSymbolArray symbols;
};

inline const char* GetHatchStyleFileExtension()
{
    return ".hst";
}
