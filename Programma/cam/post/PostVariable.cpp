/*
 * Holds one named variable of a post and turns its bracket in a template line into text. A format
 * text split by [, ] and | sets the always flag, prefix, width and scale; Substitute then writes
 * the value, or nothing when it hasn't changed since it was last written. The last values of X, Y,
 * Z and F live in the owning CPostProcessor, so X and XH share one. Numbers with a machine word
 * are also reported to the owner.
 */
#include "cam/post/PostVariable.h"

#include "cam/post/PostNumber.h"
#include "cam/post/PostProcessor.h"

#include <cmath>
#include <optional>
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

} // namespace

// Field n lies between separators n and n + 1, counted from 0: in "[X|#|X|1.3|2]" field 0 is "X"
// and field 3 is "1.3". A field with no separator after it isn't found, and out then stays
// unchanged.
bool GetFormatField(std::string_view formatText, int n, std::string& out)
{
    if (n < 0)
        return false;
    size_t open = std::string_view::npos;
    int separators = 0;
    for (size_t i = 0; i < formatText.size(); ++i) {
        if (!IsSeparator(formatText[i]))
            continue;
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
    : m_strName(std::move(name)), m_pOwner(owner), m_eWord(CPostMachine::WordOf(m_strName))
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

// Merges into the present format: an empty width or scale keeps the earlier one, an empty prefix
// clears it, and nothing here turns m_bAlways off again.
void CPostVariable::ParseFormat(std::string_view formatText)
{
    std::string field;
    if (GetFormatField(formatText, 1, field) && !field.empty() && (field[0] == '#' || field[0] == '@'))
        m_bAlways = 1;
    if (GetFormatField(formatText, 2, field))
        m_strPrefix = field;
    if (GetFormatField(formatText, 3, field) && !field.empty())
        m_strWidth = field;
    if (GetFormatField(formatText, 4, field) && !field.empty())
        m_dScale = ReadPostNumber(field);
}

size_t CPostVariable::Substitute(std::string& line, size_t first, size_t last)
{
    const std::string_view bracket = std::string_view(line).substr(first, last - first + 1);
    // An inline format formats this output only.
    std::optional<CPostVariable> inlineFormat;
    CPostVariable* variable = this;
    if (bracket.find('|') != std::string_view::npos) {
        // The copy still refers to the owner's last values, so what it stores there counts for
        // later output of this variable too.
        variable = &inlineFormat.emplace(*this);
        variable->ParseFormat(bracket);
    }
    std::string output;
    if (variable->m_bText) {
        output = variable->m_strText;
    } else if (variable->m_bAlways || variable->HasChanged()) {
        output = variable->m_strPrefix;
        const double written = variable->Format().Write(variable->m_dValue * variable->m_dScale, output);
        variable->StoreLastValue();
        if (m_eWord != CPostMachine::Word::none && m_pOwner)
            m_pOwner->NoteWritten(m_eWord, written, variable->m_dScale);
    }
    line.replace(first, last - first + 1, output);
    return output.size();
}

const CPostNumberFormat& CPostVariable::Format()
{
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
    // Compares unscaled values, as StoreLastValue keeps them. A variable without a slot counts as
    // changed, and the negated <= makes NaN count as changed as well.
    return !slot || !(std::fabs(m_dValue - *slot) <= 1e-7);
}

void CPostVariable::StoreLastValue()
{
    if (double* slot = GetLastValueSlot())
        *slot = m_dValue;
}
