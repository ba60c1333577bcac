#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CFile;

// The drawing-file records of the colour palette, the line-weight settings
// and the symbol library, kept as read and written back unchanged until the
// style tables own them.

// 256 colours, stored as their 1024 bytes.
class CDrawingPaletteRecord
{
public:
    CDrawingPaletteRecord();
    bool Write(CFile* file) const;
    bool Read(CFile* file);

    std::array<uint32_t, 256> colors{};
};

class CLineWeightSettingsRecord
{
public:
    CLineWeightSettingsRecord();
    bool Write(CFile* file) const;
    // False on a newer version (after message 64033).
    bool Read(CFile* file);

    std::vector<int16_t> weights;
    std::array<uint8_t, 512> settings{};
    int32_t value1 = 0;
    int16_t value2 = 25;
    int32_t value3 = 0;
    int32_t value4 = 0;
};

// Named symbols, each an entity list body with its tables.
class CSymbolLibraryRecord
{
public:
    CSymbolLibraryRecord();
    ~CSymbolLibraryRecord();
    bool Write(CFile* file) const;
    bool Read(CFile* file);
    void RemoveAll();

    struct Symbol {
        std::string name;
        std::unique_ptr<CDDKCurves> content;
    };
    std::vector<Symbol> symbols;
};
