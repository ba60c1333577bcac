/*
 * Reads the format texts of a post-processor file and writes variables with them. The constructor
 * settles by name which machine word a variable writes and which last-value slot of its owner it
 * shares. ParseFormat changes the variable's own settings; AppendOutput lays an inline format over
 * them, decides whether the number is due, writes it and then stores it in the slot. Variables of
 * one slot therefore act on each other: once X is written, an XH of the same value counts as
 * unchanged.
 */
#include "cam/post/templates/PostVariable.h"

#include "cam/post/templates/PostNumber.h"
#include "cam/post/templates/PostProcessor.h"

#include <cmath>
#include <strings.h>

namespace {

bool IsSeparator(char c)
{
    return c == '[' || c == ']' || c == '|';
}

bool NameIs(const std::string& name, const char* a, const char* b = nullptr)
{
    return strcasecmp(name.c_str(), a) == 0 || (b && strcasecmp(name.c_str(), b) == 0);
}

// The machine word a variable's number writes, by its name: as the writer's
// last values pair them, X with XH, any case.
EMachineWord MachineWordOf(const std::string& name)
{
    using Word = EMachineWord;
    const struct {
        const char* name;
        Word word;
    } words[] = {{"X", Word::x},   {"XH", Word::x},  {"Y", Word::y},           {"YH", Word::y},
                 {"Z", Word::z},   {"ZH", Word::z},  {"I", Word::i},           {"J", Word::j},
                 {"IA", Word::ia}, {"JA", Word::ja}, {"Radius", Word::radius}, {"T", Word::tool}};
    for (const auto& w : words)
        if (strcasecmp(name.c_str(), w.name) == 0)
            return w.word;
    return Word::none;
}

} // namespace

bool GetFormatField(std::string_view formatText, int n, std::string& out)
{
    if (n < 0)
        return false;
    size_t open = std::string_view::npos;
    int separators = 0;
    for (size_t i = 0; i < formatText.size(); ++i) {
        if (!IsSeparator(formatText[i]))
            continue;
        // The field ends at this separator and began after the one at open. In "[X|#|G]" field 0
        // ends at the first '|', when one separator has been counted, and gives "X". Text after
        // the last separator is no field, so a missing ']' loses the last one.
        if (separators == n + 1) {
            out.assign(formatText.substr(open + 1, i - open - 1));
            return true;
        }
        open = i;
        ++separators;
    }
    return false;
}

CPostVariable::CPostVariable(std::string name, CPostProcessor* owner)
    : m_strName(std::move(name)), m_pOwner(owner), m_eWord(MachineWordOf(m_strName))
{
    if (NameIs(m_strName, "X", "XH"))
        m_lastValue = &CPostProcessor::m_dLastX;
    else if (NameIs(m_strName, "Y", "YH"))
        m_lastValue = &CPostProcessor::m_dLastY;
    else if (NameIs(m_strName, "Z", "ZH"))
        m_lastValue = &CPostProcessor::m_dLastZ;
    else if (NameIs(m_strName, "F"))
        m_lastValue = &CPostProcessor::m_dLastF;
}

SPostFormatFields::SPostFormatFields(std::string_view formatText)
{
    std::string field;
    always = GetFormatField(formatText, 1, field) && !field.empty() && (field[0] == '#' || field[0] == '@');
    hasPrefix = GetFormatField(formatText, 2, prefix);
    hasWidth = GetFormatField(formatText, 3, width) && !width.empty();
    if (hasWidth)
        format = CPostNumberFormat(width);
    hasScale = GetFormatField(formatText, 4, field) && !field.empty();
    if (hasScale)
        scale = ReadPostNumber(field);
}

void CPostVariable::ParseFormat(std::string_view formatText)
{
    const SPostFormatFields fields(formatText);
    if (fields.always)
        m_bAlways = 1;
    if (fields.hasPrefix)
        m_strPrefix = fields.prefix;
    if (fields.hasWidth)
        m_strWidth = fields.width;
    if (fields.hasScale)
        m_dScale = fields.scale;
}

void CPostVariable::AppendOutput(std::string& out, const SPostFormatFields* inlineFormat)
{
    // Text ignores flag, prefix, width and scale, and leaves the slot alone.
    if (m_bText) {
        out += m_strText;
        return;
    }
    const SPostFormatFields* f = inlineFormat;
    if (!(m_bAlways || (f && f->always) || HasChanged()))
        return;
    // Each part of the inline format is chosen by itself, so a bracket that gives just a scale
    // keeps the variable's own prefix and width.
    const double scale = f && f->hasScale ? f->scale : m_dScale;
    out += f && f->hasPrefix ? f->prefix : m_strPrefix;
    const CPostNumberFormat& format = f && f->hasWidth ? f->format : Format();
    // The number as the machine reads it, for the lines' follower alone.
    if (m_eWord != EMachineWord::none && m_pOwner && m_pOwner->FollowsLines())
        m_pOwner->NoteWritten(m_eWord, format.Write(m_dValue * scale, out));
    else
        format.WriteText(m_dValue * scale, out);
    // The slot takes the value before scaling, as HasChanged compares it. It must follow the test
    // above, or no number would look changed.
    StoreLastValue();
}

const CPostNumberFormat& CPostVariable::Format()
{
    // Callers may set m_strWidth directly, so the width is compared on each use instead of being
    // tracked.
    if (m_strWidth != m_strFormatWidth) {
        m_format = CPostNumberFormat(m_strWidth);
        m_strFormatWidth = m_strWidth;
    }
    return m_format;
}

double* CPostVariable::GetLastValueSlot() const
{
    return m_pOwner && m_lastValue ? &(m_pOwner->*m_lastValue) : nullptr;
}

bool CPostVariable::HasChanged() const
{
    if (m_bText)
        return true;
    const double* slot = GetLastValueSlot();
    // Put as a negated "within" test so that NaN on either side counts as changed.
    return !slot || !(std::fabs(m_dValue - *slot) <= 1e-7);
}

void CPostVariable::StoreLastValue()
{
    if (double* slot = GetLastValueSlot())
        *slot = m_dValue;
}
