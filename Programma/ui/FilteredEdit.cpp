#include "ui/FilteredEdit.h"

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
    QList<uint> kept;
    const QList<uint> forbidden = chars.toUcs4();
    for (uint c : text().toUcs4()) {
        if (!forbidden.contains(c))
            kept.append(c);
    }
    setText(QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()));
}

void CCharSetEdit::SetAllowedChars(const QString& chars)
{
    m_allowed = chars;
    m_forbidden.clear();
    QList<uint> kept;
    const QList<uint> allowed = chars.toUcs4();
    for (uint c : text().toUcs4()) {
        if (allowed.contains(c))
            kept.append(c);
    }
    setText(QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()));
}

bool CCharSetEdit::AcceptsChar(char32_t c) const
{
    if (!m_forbidden.isEmpty())
        return !Contains(m_forbidden, c);
    if (!m_allowed.isEmpty())
        return Contains(m_allowed, c);
    return true;
}
