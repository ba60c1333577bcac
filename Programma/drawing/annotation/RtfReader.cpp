/*
 * Turns RTF bytes into formatted text in a QTextDocument, in one pass from the first brace to the
 * one that closes it. Plain characters and decoded escapes gather in a buffer, which goes into the
 * document with the current format just before that format changes, a paragraph ends or a group
 * closes. Formats belong to groups and are restored from a stack, while the font and colour
 * tables, once read, serve the rest of the text. Bytes that fail to parse are loaded as plain text
 * instead.
 */
#include "drawing/annotation/RtfReader.h"

#include "core/TextEncoding.h"
#include "drawing/styles/FontAliases.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace {

// What a group carries into its nested groups.
struct RtfState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = 0;
    // Half-points are the unit of \fs: 24 is 12 points, the size \plain also returns to.
    int halfPoints = 24;
    int colour = 0;
    int ucSkip = 1;
    // Destinations whose text is not shown (tables, pictures, info).
    bool skip = false;
    // While this is not None, plain characters feed the table being read instead of the document.
    enum class Table { None, Fonts, Colours } table = Table::None;
};

// Good for one Parse: the read position, the tables and the gathered text are not reset. The bytes
// are held as a view, so they must outlive the parser.
class RtfParser
{
public:
    RtfParser(std::string_view bytes, QTextDocument& document) : m_in(bytes), m_cursor(&document) {}

    // Succeeds at the brace that closes the outermost group and ignores whatever follows it.
    // Running out of bytes first is a failure, by which time part of the text may already be in
    // the document.
    bool Parse()
    {
        if (m_in.substr(0, 5) != "{\\rtf")
            return false;
        std::vector<RtfState> stack;
        RtfState state;
        // Deep nesting is damage, not a document.
        constexpr size_t kMaxDepth = 200;
        while (m_at < m_in.size()) {
            const char c = m_in[m_at++];
            if (c == '{') {
                if (stack.size() >= kMaxDepth)
                    return false;
                // The outer state is saved before \* is looked at, so the skip it sets ends with
                // this group.
                stack.push_back(state);
                if (m_at < m_in.size() && m_in.substr(m_at, 2) == "\\*")
                    state.skip = true;
            } else if (c == '}') {
                if (stack.empty())
                    return false;
                // Both flushes need the state of the group being closed, so they come before the
                // outer state is restored.
                FlushFontName(state);
                Flush(state);
                state = stack.back();
                stack.pop_back();
                if (stack.empty())
                    return true;
            } else if (c == '\\') {
                if (!ControlWord(state))
                    return false;
            } else if (c == '\r' || c == '\n') {
            } else if (state.table == RtfState::Table::Fonts) {
                if (c == ';')
                    FlushFontName(state);
                else if (!state.skip)
                    m_fontName += c;
            } else if (state.table == RtfState::Table::Colours) {
                if (c == ';') {
                    // Each semicolon ends an entry, even an empty one.
                    // "\colortbl;\red255\green0\blue0;" stores black as entry 0 and red as entry
                    // 1, so \cf1 gives red.
                    m_colours.push_back(QColor(m_red, m_green, m_blue));
                    m_red = m_green = m_blue = 0;
                }
            } else if (!state.skip) {
                m_text += c;
            }
        }
        return false;
    }

private:
    // Reads one control word or symbol after its backslash.
    bool ControlWord(RtfState& state)
    {
        if (m_at >= m_in.size())
            return false;
        const char c = m_in[m_at];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_at;
            if (c == '\'') {
                if (m_at + 2 > m_in.size() || !std::isxdigit(static_cast<unsigned char>(m_in[m_at])) ||
                    !std::isxdigit(static_cast<unsigned char>(m_in[m_at + 1])))
                    return false;
                // Both digits were checked above, so stoi cannot throw: \'e9 gives 233.
                const int value = std::stoi(std::string(m_in.substr(m_at, 2)), nullptr, 16);
                m_at += 2;
                if (!state.skip && state.table == RtfState::Table::None)
                    m_text += DecodeLegacyText(std::string(1, char(value)));
            } else if (c == '\\' || c == '{' || c == '}') {
                if (!state.skip && state.table == RtfState::Table::None)
                    m_text += c;
            } else if (c == '~') {
                if (!state.skip)
                    m_text += "\u00A0";
            } else if (c == '\n' || c == '\r') {
                // A backslash before a line break acts as \par. With CR LF, the LF left over is
                // dropped by Parse, so only one paragraph starts.
                Paragraph(state);
            }
            return true;
        }
        std::string word;
        while (m_at < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_at])) && word.size() < 32)
            word += m_in[m_at++];
        bool hasValue = false;
        long value = 0;
        bool negative = false;
        if (m_at < m_in.size() && m_in[m_at] == '-') {
            negative = true;
            ++m_at;
        }
        int digits = 0;
        while (m_at < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_at]))) {
            // Digits past the ninth are read but not added, which keeps the value below
            // 1,000,000,000 and within an int.
            if (++digits <= 9)
                value = value * 10 + (m_in[m_at] - '0');
            ++m_at;
            hasValue = true;
        }
        if (negative)
            value = -value;
        // One space belongs to the control word and is swallowed; a second one is text.
        if (m_at < m_in.size() && m_in[m_at] == ' ')
            ++m_at;
        Apply(state, word, hasValue, int(value));
        return true;
    }

    void Apply(RtfState& state, const std::string& word, bool hasValue, int value)
    {
        // A switch without a number turns on: \b and \b1 start bold, \b0 ends it.
        const bool on = !hasValue || value != 0;
        if (word == "fonttbl") {
            state.table = RtfState::Table::Fonts;
        } else if (word == "colortbl") {
            state.table = RtfState::Table::Colours;
        } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "object" ||
                   word == "header" || word == "footer" || word == "listtable" ||
                   word == "listoverridetable") {
            // The flag lives in the group's state, so text shows again after the closing brace.
            state.skip = true;
        } else if (state.table == RtfState::Table::Fonts) {
            if (word == "f")
                m_fontIndex = value;
        } else if (state.table == RtfState::Table::Colours) {
            if (word == "red")
                m_red = std::clamp(value, 0, 255);
            else if (word == "green")
                m_green = std::clamp(value, 0, 255);
            else if (word == "blue")
                m_blue = std::clamp(value, 0, 255);
        } else if (state.skip) {
        } else if (word == "b") {
            // Text gathered so far was written under the old format, so it must go out before the
            // state changes. The other format words do the same.
            Flush(state);
            state.bold = on;
        } else if (word == "i") {
            Flush(state);
            state.italic = on;
        } else if (word == "ul") {
            Flush(state);
            state.underline = on;
        } else if (word == "ulnone") {
            Flush(state);
            state.underline = false;
        } else if (word == "plain") {
            Flush(state);
            state.bold = state.italic = state.underline = false;
            state.halfPoints = 24;
            state.colour = 0;
        } else if (word == "f") {
            Flush(state);
            state.font = value;
        } else if (word == "fs") {
            Flush(state);
            // A size out of range leaves the previous one in force.
            if (value > 0 && value <= 2000)
                state.halfPoints = value;
        } else if (word == "cf") {
            Flush(state);
            state.colour = value;
        } else if (word == "par" || word == "line") {
            Paragraph(state);
        } else if (word == "pard") {
            Flush(state);
            m_alignment = Qt::AlignLeft;
            ApplyAlignment();
        } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
            Flush(state);
            m_alignment = word == "qc"   ? Qt::AlignHCenter
                          : word == "qr" ? Qt::AlignRight
                          : word == "qj" ? Qt::AlignJustify
                                         : Qt::AlignLeft;
            ApplyAlignment();
        } else if (word == "tab") {
            m_text += '\t';
        } else if (word == "uc") {
            state.ucSkip = std::clamp(value, 0, 8);
        } else if (word == "u") {
            // Code units above 32767 are written as negative numbers: -3913 becomes 61623.
            const char32_t code = char32_t(value < 0 ? value + 65536 : value);
            m_text += QString::fromUcs4(&code, 1).toStdString();
            // The fallback characters after \u are not shown.
            for (int k = 0; k < state.ucSkip && m_at < m_in.size(); ++k) {
                // An escape such as \'e9 counts as one fallback character. A brace uses up a count
                // but is not consumed, so the groups stay balanced.
                if (m_in[m_at] == '\\' && m_at + 3 < m_in.size() && m_in[m_at + 1] == '\'')
                    m_at += 4;
                else if (m_in[m_at] != '{' && m_in[m_at] != '}')
                    ++m_at;
            }
        }
    }

    // Called at each semicolon and closing brace, so a last name without its semicolon is kept
    // too. It does nothing outside the font table or when no name has gathered.
    void FlushFontName(RtfState& state)
    {
        if (state.table != RtfState::Table::Fonts || m_fontName.empty())
            return;
        while (!m_fontName.empty() && m_fontName.front() == ' ')
            m_fontName.erase(0, 1);
        // A font number defined twice keeps the later name.
        m_fonts[m_fontIndex] = m_fontName;
        m_fontName.clear();
    }

    void Flush(const RtfState& state)
    {
        if (m_text.empty())
            return;
        QTextCharFormat format;
        format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state.italic);
        format.setFontUnderline(state.underline);
        // Dividing by 2.0 keeps odd sizes: 25 half-points are 12.5 points.
        format.setFontPointSize(state.halfPoints / 2.0);
        // A font number missing from the table sets no family, and the text is still inserted.
        if (auto it = m_fonts.find(state.font); it != m_fonts.end())
            format.setFontFamilies({QString::fromStdString(ResolveFontFace(it->second))});
        // Colour 0 of the table is the automatic colour.
        if (state.colour > 0 && size_t(state.colour) < m_colours.size())
            format.setForeground(m_colours[size_t(state.colour)]);
        m_cursor.insertText(QString::fromStdString(m_text), format);
        m_text.clear();
    }

    void Paragraph(const RtfState& state)
    {
        // The flush comes first so that the gathered text lands in the paragraph being ended, not
        // in the new one.
        Flush(state);
        m_cursor.insertBlock();
        ApplyAlignment();
    }

    void ApplyAlignment()
    {
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(m_alignment);
        m_cursor.setBlockFormat(block);
    }

    std::string_view m_in;
    size_t m_at = 0;
    QTextCursor m_cursor;
    // UTF-8 text waiting for Flush, all of it in one format.
    std::string m_text;
    std::map<int, std::string> m_fonts;
    std::string m_fontName;
    int m_fontIndex = 0;
    std::vector<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Kept outside RtfState, so closing a group does not restore it; it holds until \pard or
    // another alignment word.
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace

bool ReadRtf(std::string_view bytes, QTextDocument& document)
{
    document.clear();
    RtfParser parser(bytes, document);
    if (parser.Parse())
        return true;
    // Parse inserts text as it goes, so a failure midway leaves some to remove.
    document.clear();
    return false;
}

void LoadRichTextDocument(std::string_view bytes, QTextDocument& document)
{
    if (ReadRtf(bytes, document))
        return;
    // The whole input is decoded here, so damaged RTF shows its control words along with its text.
    document.setPlainText(QString::fromStdString(DecodeLegacyText(bytes)));
}
