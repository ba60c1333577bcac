#pragma once

#include "cam/post/machine/MachineLine.h"
#include "cam/post/templates/PostNumber.h"

#include <cstddef>
#include <string>
#include <string_view>

class CPostProcessor;

// Fields 1 to 4 of a format text [NAME|flag|prefix|width|scale], read once.
struct SPostFormatFields {
    explicit SPostFormatFields(std::string_view formatText);

    bool always = false;    // a flag starting with '#' or '@'
    bool hasPrefix = false; // also an empty prefix
    std::string prefix;
    bool hasWidth = false; // a non-empty width
    std::string width;
    CPostNumberFormat format;
    bool hasScale = false; // a non-empty scale
    double scale = 1.0;
};

// One output variable of a post-processor file: a number, written with its
// prefix, width and scale, or a text.
class CPostVariable
{
public:
    CPostVariable(std::string name, CPostProcessor* owner);

    // Applies fields 1 to 4 of [NAME|flag|prefix|width|scale]: a flag starting
    // with '#' or '@' sets m_bAlways, a present prefix (also an empty one)
    // replaces the prefix, a non-empty width or scale replaces its own.
    void ParseFormat(std::string_view formatText);

    // Appends the variable's output to out: its text, or its number when it
    // is always written or has changed. An inline format, the fields of a
    // bracket with a '|', stands over the variable's own for this output only.
    void AppendOutput(std::string& out, const SPostFormatFields* inlineFormat = nullptr);

    // The writer's last written value that X and XH, Y and YH, Z and ZH, and
    // F share (names without regard to case); null for any other variable.
    double* GetLastValueSlot() const;
    // True for text, for a variable without a slot, and for a number more
    // than 1e-7 away from its slot.
    bool HasChanged() const;
    void StoreLastValue();
    // How the numbers are written: made from m_strWidth, again when it changes.
    const CPostNumberFormat& Format();

    std::string m_strName;
    std::string m_strPrefix; // literal text in front of the number
    int m_bAlways = 1;
    std::string m_strWidth;
    double m_dScale = 1.0;
    double m_dValue = 0.0; // lengths in output units
    std::string m_strText;
    int m_bText = 0;
    CPostProcessor* m_pOwner = nullptr;
    // The machine word the variable writes, from its name.
    EMachineWord m_eWord = EMachineWord::none;

private:
    // The writer's last value this variable shares, by its name; null for none.
    double CPostProcessor::*m_lastValue = nullptr;
    CPostNumberFormat m_format;
    std::string m_strFormatWidth; // the width m_format was made from
};

// Field n of a format text whose separators are '[', ']' and '|': field 0
// lies between the first and the second separator, field 1 between the
// second and the third, and so on. False when one of its separators is missing.
bool GetFormatField(std::string_view formatText, int n, std::string& out);
