#pragma once

#include <cstdint>
#include <string>

class CDDKCurves;
class CFile;

// A named group of elements that block inserts place by name. Its two
// element lists borrow the tables of the list that holds the block table.
class CBlockDefinition
{
public:
    explicit CBlockDefinition(CDDKCurves* holder);
    virtual ~CBlockDefinition();
    CBlockDefinition(const CBlockDefinition&) = delete;
    CBlockDefinition& operator=(const CBlockDefinition&) = delete;

    bool Write(CFile* file);
    // False for a newer version or a body that cannot be read.
    bool Read(CFile* file);
    // The record's fields in order, walked by Write and Read (core/RecordFields.h).
    template <class Self, class Archive> static void Fields(Self& self, Archive& ar);
    void CopyFrom(const CBlockDefinition& other);
    bool IsErased() const { return eraseMark > 0; }

    std::string name;
    int16_t flags = 0;
    CDDKCurves* content;
    double baseX = 0.0;
    double baseY = 0.0;
    uint8_t copiedByte = 1; // copied with the definition, not stored
    CDDKCurves* content2;
    std::string text1;
    std::string text2;
    double unitFactor = 1.0;
    double unitRatio = 1.0;
    uint8_t hasContent = 1;
    std::string description;
    std::string text4;
    std::string text5;
    int32_t value = -1;
    uint8_t option1 = 1;
    uint8_t option2 = 0;
    int16_t eraseMark = 0;
};
