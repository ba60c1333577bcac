#pragma once

#include <cstdint>
#include <string>

class CFile;

// The content of a geometric tolerance frame: two rows of characteristic
// symbol, two tolerances and three datums, a third row with a value and a
// symbol, a fourth row with an identifier. Symbols are character codes of
// the symbol face, 0 for none. Frames and leaders store it alike.
class CToleranceSpec
{
public:
    CToleranceSpec() { Reset(); }
    void Reset();
    void Write(CFile* file) const;
    // Throws CFileException when the bytes end early.
    void Read(CFile* file);
    bool IsEqual(const CToleranceSpec& other) const;

    // [row] with row 0 and 1 the frame's first and second rows.
    uint8_t symbol[2];
    uint8_t prefix[2][2];
    std::string tolerance[2][2];
    uint8_t toleranceModifier[2][2];
    std::string datum[2][3];
    uint8_t datumModifier[2][3];
    std::string thirdRowValue;
    std::string identifier;
    uint8_t thirdRowSymbol;
};
