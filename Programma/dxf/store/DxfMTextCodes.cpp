#include "dxf/store/DxfMTextCodes.h"

#include <cstdint>

namespace {

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

bool Control(char c)
{
    return static_cast<unsigned char>(c) < 0x20;
}

// The code point of the UTF-8 sequence at i and its length; a byte that
// starts no whole sequence stands for itself.
uint32_t CodePointAt(const std::string& s, size_t i, size_t* length)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    *length = 1;
    if (n == 1 || i + n > s.size())
        return lead;
    uint32_t cp = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return lead;
        cp = (cp << 6) | (b & 0x3F);
    }
    *length = n;
    return cp;
}

// Caret notation: "^" and the character after it (a line end aside) stand
// for the character (code - 64) modulo 126: "^J" a line end, "^ " a caret.
std::string CaretDecoded(const std::string& s)
{
    // Most texts have no caret: copied whole.
    size_t i = s.find('^');
    if (i == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    out.append(s, 0, i);
    while (i < s.size()) {
        if (s[i] != '^' || i + 1 == s.size() || s[i + 1] == '\n') {
            out.push_back(s[i++]);
            continue;
        }
        size_t length = 0;
        const int64_t code = CodePointAt(s, i + 1, &length);
        out.push_back(static_cast<char>(((code - 64) % 126 + 126) % 126));
        i += 1 + length;
    }
    return out;
}

// A number as the codes write it, from `at`: [+-]digits[.digits][e[+-]digits]
// and, for a relative value, an "x". The dot may follow a colon, which
// makes the whole no number. Where it ends, or `at` when none starts there.
size_t NumberEnd(const std::string& s, size_t at, bool relative, bool* colon)
{
    const size_t n = s.size();
    size_t j = at;
    if (j < n && (s[j] == '+' || s[j] == '-'))
        ++j;
    const size_t digits = j;
    while (j < n && Digit(s[j]))
        ++j;
    if (j == digits)
        return at;
    *colon = j + 1 < n && s[j] == ':' && s[j + 1] == '.';
    if (*colon || (j < n && s[j] == '.')) {
        j += *colon ? 2 : 1;
        while (j < n && Digit(s[j]))
            ++j;
    }
    if (j < n && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (s[k] == '+' || s[k] == '-'))
            ++k;
        const size_t exponent = k;
        while (k < n && Digit(s[k]))
            ++k;
        if (k > exponent)
            j = k;
    }
    if (relative && j < n && s[j] == 'x')
        ++j;
    return j;
}

class PlainReader
{
public:
    explicit PlainReader(const std::string& content) : m_s(CaretDecoded(content)) {}

    std::vector<std::string> Lines()
    {
        const size_t n = m_s.size();
        while (m_i < n) {
            const char c = m_s[m_i];
            if (c == '\\') {
                // A last backslash reads as a blank.
                if (m_i + 1 == n) {
                    Put(" ");
                    break;
                }
                const char next = m_s[m_i + 1];
                m_i += 2;
                if (next == '\\' || next == '{' || next == '}')
                    Put(next);
                else
                    Command(next);
                continue;
            }
            ++m_i;
            if (Control(c)) {
                if (c == '\n')
                    NewLine();
                else
                    Put(c == '\t' ? "    " : " ");
            } else if (c == '%' && m_i + 1 < n && m_s[m_i] == '%' && Special(m_s[m_i + 1])) {
                Put(Special(m_s[m_i + 1]));
                m_i += 2;
            } else if (c != '{' && c != '}') {
                // The plain characters that follow go in at once.
                size_t end = m_i;
                while (end < n && Plain(m_s[end]))
                    ++end;
                m_line.append(m_s, m_i - 1, end - m_i + 1);
                m_any = true;
                m_i = end;
            }
        }
        if (m_any)
            m_lines.push_back(m_line);
        return std::move(m_lines);
    }

private:
    // A character that stands for itself wherever it is.
    static bool Plain(char c) { return !Control(c) && c != '\\' && c != '%' && c != '{' && c != '}'; }

    static const char* Special(char code)
    {
        switch (code) {
        case 'c':
        case 'C':
            return "\xC3\x98"; // diameter (Ø)
        case 'd':
        case 'D':
            return "\xC2\xB0"; // degree
        case 'p':
        case 'P':
            return "\xC2\xB1"; // plus-minus
        default:
            return nullptr;
        }
    }

    void Put(const std::string& text)
    {
        m_line += text;
        m_any = true;
    }

    void Put(char c)
    {
        m_line += c;
        m_any = true;
    }

    void NewLine()
    {
        m_lines.push_back(std::move(m_line));
        m_line.clear();
        m_any = false;
    }

    void Command(char code)
    {
        switch (code) {
        case '~':
            Put(" ");
            return;
        case 'P':
        case 'N':
            NewLine();
            return;
        case 'S':
            Stack();
            return;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'X':
            return;
        case 'A': {
            // One character whatever it is; none at the end is no value.
            if (m_i >= m_s.size()) {
                Put("\\A");
                return;
            }
            size_t length = 0;
            CodePointAt(m_s, m_i, &length);
            m_i += length;
            OptionalEnd();
            return;
        }
        case 'C':
        case 'c':
            while (m_i < m_s.size() && Digit(m_s[m_i]))
                ++m_i;
            OptionalEnd();
            return;
        case 'H':
        case 'W':
        case 'T':
        case 'Q': {
            bool colon = false;
            m_i = NumberEnd(m_s, m_i, code != 'Q', &colon);
            if (colon)
                Put(std::string("\\") + code);
            else
                OptionalEnd();
            return;
        }
        case 'p':
            if (!ParagraphReads(Expression(false)))
                Put("\\p");
            return;
        case 'f':
        case 'F':
            Expression(false);
            return;
        default:
            Put(std::string("\\") + code);
            return;
        }
    }

    void OptionalEnd()
    {
        if (m_i < m_s.size() && m_s[m_i] == ';')
            ++m_i;
    }

    // What follows up to the next ";" (one after a backslash not counted
    // when escaped), the ";" passed.
    std::string Expression(bool escaped)
    {
        size_t k = m_i;
        while (k < m_s.size() && m_s[k] != ';')
            k += escaped && m_s[k] == '\\' && k + 1 < m_s.size() && m_s[k + 1] == ';' ? 2 : 1;
        std::string expression = m_s.substr(m_i, k - m_i);
        m_i = k + 1;
        return expression;
    }

    // Paragraph settings: i, l, r with a number, q with a character, t with
    // tab stops, commas between; false when a number is none.
    static bool ParagraphReads(const std::string& e)
    {
        size_t k = 0;
        bool colon = false;
        const auto number = [&](bool checked) {
            bool own = false;
            const size_t end = NumberEnd(e, k, false, &own);
            const bool found = end > k;
            k = end;
            colon = colon || (checked && own);
            if (found)
                while (k < e.size() && e[k] == ',')
                    ++k;
            return found;
        };
        while (k < e.size()) {
            const char c = e[k++];
            if (c == 'i' || c == 'l' || c == 'r') {
                number(true);
            } else if (c == 'q') {
                if (k < e.size())
                    ++k;
                while (k < e.size() && e[k] == ',')
                    ++k;
            } else if (c == 't') {
                while (k < e.size()) {
                    if (e[k] == 'r' || e[k] == 'c') {
                        ++k;
                        number(false);
                    } else if (!number(true)) {
                        ++k;
                    }
                }
            }
        }
        return !colon;
    }

    // "\S": numerator, divider and denominator, backslashes taking the
    // character after them as it is.
    void Stack()
    {
        const std::string e = Expression(true);
        size_t k = 0;
        const auto next = [&](char* out, bool* escaped) {
            *escaped = k < e.size() && e[k] == '\\';
            k += *escaped ? 1 : 0;
            if (k >= e.size())
                return false;
            *out = Control(e[k]) ? ' ' : e[k];
            ++k;
            return true;
        };
        std::string shown;
        char c = 0, divider = 0;
        bool escaped = false;
        while (next(&c, &escaped)) {
            if (!escaped && (c == '^' || c == '/' || c == '#')) {
                divider = c;
                break;
            }
            shown.push_back(c);
        }
        if (divider) {
            shown.push_back(divider);
            while (next(&c, &escaped))
                shown.push_back(c);
        }
        Put(shown);
    }

    const std::string m_s;
    size_t m_i = 0;
    std::vector<std::string> m_lines;
    std::string m_line;
    bool m_any = false;
};

} // namespace

std::vector<std::string> dxf_mtext_paragraphs(const std::string& content)
{
    return PlainReader(content).Lines();
}
