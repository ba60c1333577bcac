/*
 * Decides character by character what each edit takes. The two name edits test against fixed sets;
 * CCharSetEdit tests against a set changed at run time, and its setters also filter the current
 * text through the new set.
 */
#include "ui/FilteredEdit.h"

#include <string>
#include <string_view>

namespace {

bool IsAsciiNotIn(char32_t c, std::u32string_view refused)
{
    return c < 128 && refused.find(c) == std::u32string_view::npos;
}

bool Contains(const QString& set, char32_t c)
{
    return set.toUcs4().contains(c);
}

// Works on whole code points, so a surrogate pair is kept or dropped as one.
template <class Keep> QString KeepChars(const QString& text, Keep keep)
{
    std::u32string kept;
    for (char32_t c : text.toUcs4()) {
        if (keep(c))
            kept += c;
    }
    return QString::fromStdU32String(kept);
}

} // namespace

bool CFileNameEdit::AcceptsChar(char32_t c) const
{
    return IsAsciiNotIn(c, U"*:\\|.\"<>/?");
}

bool CNameEdit::AcceptsChar(char32_t c) const
{
    return IsAsciiNotIn(c, U"()[]{}+- !~`'*:\\|.\"<>/?");
}

void CCharSetEdit::SetForbiddenChars(const QString& chars)
{
    m_forbidden = chars;
    m_allowed.clear();
    setText(KeepChars(text(), [&](char32_t c) { return !Contains(chars, c); }));
}

void CCharSetEdit::SetAllowedChars(const QString& chars)
{
    m_allowed = chars;
    m_forbidden.clear();
    setText(KeepChars(text(), [&](char32_t c) { return Contains(chars, c); }));
}

bool CCharSetEdit::AcceptsChar(char32_t c) const
{
    // The setters clear each other's set, so at most one is filled here.
    if (!m_forbidden.isEmpty())
        return !Contains(m_forbidden, c);
    if (!m_allowed.isEmpty())
        return Contains(m_allowed, c);
    return true;
}
