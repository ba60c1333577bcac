/*
 * Converts between RTF bytes and a document of paragraphs and formatted runs. Reading walks the
 * bytes once with a stack of group states; plain bytes gather in a buffer that is flushed as text
 * before a control word or brace changes the state, so they get the format they stood in. Writing
 * first normalises the document, then builds the body, which collects the fonts and colours in
 * use, and after it the header with their tables. Input without the RTF opening is read as plain
 * lines. The block functions store bytes behind a 32-bit length.
 */
#include "core/RtfText.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

const char* const kRtfDefaultFont = "Arial";

namespace {

// Groups nested deeper than this are counted instead of stored, which bounds the state stack
// whatever the input.
constexpr int kMaxGroupDepth = 256;
constexpr size_t kMaxTabStops = 64;
constexpr int kMaxHalfPoints = 32767;

// Zero and negative sizes become 24 half-points, that is 12 points. Reader and writer share this
// rule, so a written size reads back unchanged.
int ClampHalfPoints(int halfPoints)
{
    return halfPoints <= 0 ? 24 : std::min(halfPoints, kMaxHalfPoints);
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    // Surrogate values have no UTF-8 form of their own and become the replacement character.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Code points of valid UTF-8 (the caller decodes legacy bytes first).
std::vector<uint32_t> CodePoints(std::string_view utf8)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = uint8_t(utf8[i]);
        // The lead byte tells how many continuation bytes follow, each adding six bits. E2 82 AC
        // has two: 0x02 grows to 0x82 and then to 0x20AC.
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The size test keeps a sequence cut off by the end of the string from being read past it.
        for (int k = 1; k <= extra && i + size_t(k) < utf8.size(); ++k)
            cp = (cp << 6) | (uint8_t(utf8[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Text as RTF: the specials escaped, everything beyond ASCII as \uN with a
// '?' for readers that do not know it.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (uint32_t cp : CodePoints(text)) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += char(cp);
        } else if (cp == '\t') {
            // The blank ends the control word; without it a following letter would become part of
            // the word. Reading swallows it again.
            out += "\\tab ";
        } else if (cp == '\n') {
            out += "\\line ";
        } else if (cp < 0x20) {
            // Other control characters have no place in the text.
        } else if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x10000) {
            out += "\\u" + std::to_string(int16_t(uint16_t(cp))) + "?";
        } else {
            // Beyond 16 bits the code point is split into a surrogate pair. For 0x1F600, v is
            // 0xF600, giving 0xD83D and 0xDE00, written as -10179 and -8704. UnicodeUnit joins
            // them again.
            const uint32_t v = cp - 0x10000;
            out += "\\u" + std::to_string(int16_t(uint16_t(0xD800 + (v >> 10)))) + "?";
            out += "\\u" + std::to_string(int16_t(uint16_t(0xDC00 + (v & 0x3FF)))) + "?";
        }
    }
}

// The text as it reads back: valid UTF-8 without control characters other
// than tab and line break.
std::string CleanText(const std::string& text)
{
    std::string out;
    for (uint32_t cp : CodePoints(DecodeLegacyText(text))) {
        if (cp >= 0x20 || cp == '\t' || cp == '\n')
            AppendUtf8(out, cp);
    }
    return out;
}

// A face name as the font table gives it back: no control characters, no
// ';' (it ends a name there), no blanks around it.
std::string FontNameForTable(const std::string& font)
{
    std::string name;
    for (char c : CleanText(font)) {
        if (c == ';' || c == '\t' || c == '\n')
            c = ' ';
        name += c;
    }
    // Blanks are trimmed after the replacement, so a ';' at either end disappears while "Foo;Bar"
    // becomes "Foo Bar". A name with nothing left falls back to the default font.
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return kRtfDefaultFont;
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// The document as reading its RTF gives it back: formats as written, runs
// with text only, neighbours of equal format joined.
CRtfDocument Canonical(const CRtfDocument& document)
{
    CRtfDocument out;
    out.paragraphs.clear();
    for (const CRtfParagraph& paragraph : document.paragraphs) {
        CRtfParagraph& p = out.paragraphs.emplace_back();
        p.alignment = RtfAlignment(std::clamp(int(paragraph.alignment), 0, 3));
        for (size_t t = 0; t < std::min(paragraph.tabStops.size(), kMaxTabStops); ++t)
            p.tabStops.push_back(std::max(paragraph.tabStops[t], 0));
        for (const CRtfRun& run : paragraph.runs) {
            CRtfRun r{run.format, CleanText(run.text)};
            if (r.text.empty())
                continue;
            r.format.font = FontNameForTable(r.format.font);
            r.format.halfPoints = ClampHalfPoints(r.format.halfPoints);
            // CLR_DEFAULT is a marker and not a colour; masking it would turn it into an ordinary
            // colour.
            if (r.format.color != CLR_DEFAULT)
                r.format.color &= 0xFFFFFFu;
            // The comparison follows the clean-up, so runs that differed just in sizes 0 and 24,
            // for example, are joined.
            if (!p.runs.empty() && p.runs.back().format == r.format)
                p.runs.back().text += r.text;
            else
                p.runs.push_back(std::move(r));
        }
    }
    // A document without paragraphs becomes one empty paragraph, the same as an RTF body without
    // text gives.
    if (out.paragraphs.empty())
        out.paragraphs.emplace_back();
    return out;
}

// ---- reading ----

enum class Destination { text, fontTable, colourTable, skip };

// The part of the reading state that braces save and restore. The destination is inherited as
// well, so groups nested in a skipped group are skipped too. Alignment and tab stops are kept in
// the reader, outside the groups.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontIndex = 0;
    int halfPoints = 24;
    int colourIndex = 0;
    int unicodeSkip = 1;
    Destination destination = Destination::text;
};

bool IsSkippedDestination(std::string_view word)
{
    static const char* const kWords[] = {"stylesheet",   "info",
                                         "pict",         "object",
                                         "header",       "footer",
                                         "headerl",      "headerr",
                                         "headerf",      "footerl",
                                         "footerr",      "footerf",
                                         "listtable",    "listoverridetable",
                                         "rsidtbl",      "generator",
                                         "themedata",    "colorschememapping",
                                         "latentstyles", "datastore",
                                         "xmlnstbl",     "fldinst",
                                         "filetbl",      "revtbl",
                                         "bkmkstart",    "bkmkend",
                                         "xe",           "tc",
                                         "txe",          "footnote",
                                         "annotation",   "atnid",
                                         "atnauthor",    "pntext",
                                         "pntxta",       "pntxtb",
                                         "nonshppict",   "shpinst",
                                         "mmathPr",      "userprops",
                                         "operator",     "author",
                                         "title",        "company"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return word == w; });
}

// Bytes that end a stretch of plain text (a NUL byte is plain text).
bool IsSpecial(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

// Parses one input once: it holds a view, so the bytes must outlive it, and Read moves the
// finished document out. Text goes to the last paragraph, so a new CRtfDocument has to start with
// one.
class CRtfReader
{
public:
    explicit CRtfReader(std::string_view input) : m_in(input) {}

    CRtfDocument Read()
    {
        // This bottom state serves text outside the groups. CloseGroup does not pop it, so State()
        // stays valid after surplus closing braces.
        m_groups.push_back({});
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos];
            if (c == '{') {
                ++m_pos;
                OpenGroup();
            } else if (c == '}') {
                ++m_pos;
                CloseGroup();
            } else if (c == '\\') {
                ++m_pos;
                ControlSequence();
            } else if (c == '\r' || c == '\n') {
                // Raw line ends are layout of the RTF source and not text. They leave a pending
                // fallback skip and the group start flag as they are.
                ++m_pos;
            } else {
                RawBytes();
            }
        }
        // The last stretch of text may still be in the buffer, and the last paragraph has no \par
        // to give it its alignment and tab stops.
        FlushBytes();
        EndParagraph(false);
        return std::move(m_document);
    }

private:
    GroupState& State() { return m_groups.back(); }

    void OpenGroup()
    {
        FlushBytes();
        // A group that is too deep works on the state of the group around it. The count lets
        // CloseGroup match its brace without popping a stored group.
        if (int(m_groups.size()) >= kMaxGroupDepth) {
            ++m_overflow;
            return;
        }
        m_groups.push_back(m_groups.back());
        m_groupStart = true;
    }

    void CloseGroup()
    {
        FlushBytes();
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        // A font name may be ended by the brace alone, without a ';'. It is stored here; after a
        // ';' the name is empty and nothing happens.
        if (State().destination == Destination::fontTable)
            CommitFont();
        if (m_groups.size() > 1)
            m_groups.pop_back();
        m_groupStart = false;
    }

    // Bytes outside control words: ASCII as it is, other bytes as UTF-8 when
    // they form it, else Windows-1252.
    void RawBytes()
    {
        const size_t start = m_pos;
        while (m_pos < m_in.size() && !IsSpecial(m_in[m_pos]))
            ++m_pos;
        m_groupStart = false;
        for (size_t i = start; i < m_pos; ++i) {
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                continue;
            }
            m_bytes += m_in[i];
        }
    }

    void FlushBytes()
    {
        if (m_bytes.empty())
            return;
        // Decoding waits for the whole stretch, because a multi-byte UTF-8 sequence can be
        // recognised only when its bytes are together.
        const std::string text = DecodeLegacyText(m_bytes);
        m_bytes.clear();
        Text(text);
    }

    void ControlSequence()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!std::isalpha(uint8_t(c))) {
            ++m_pos;
            ControlSymbol(c);
            return;
        }
        const size_t start = m_pos;
        while (m_pos < m_in.size() && std::isalpha(uint8_t(m_in[m_pos])))
            ++m_pos;
        // The word is cut to 32 letters, but m_pos has passed all of them, so parsing goes on at
        // the right place.
        const std::string_view word = m_in.substr(start, std::min<size_t>(m_pos - start, 32));
        bool hasParam = false;
        int param = 0;
        if (m_pos < m_in.size() && (m_in[m_pos] == '-' || std::isdigit(uint8_t(m_in[m_pos])))) {
            const bool negative = m_in[m_pos] == '-';
            if (negative)
                ++m_pos;
            long long value = 0;
            int digits = 0;
            while (m_pos < m_in.size() && std::isdigit(uint8_t(m_in[m_pos]))) {
                // Ten digits at most enter the value, which keeps it far from overflow; the rest
                // are consumed and ignored. The limit below then fits it to an int: 9999999999
                // becomes 2147483647.
                if (digits++ < 10)
                    value = value * 10 + (m_in[m_pos] - '0');
                ++m_pos;
            }
            value = std::min<long long>(value, 2147483647LL);
            param = int(negative ? -value : value);
            hasParam = digits > 0;
        }
        // One blank belongs to the control word as its end; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        // The flag is taken and cleared before the word is handled, since only the first word of a
        // group can name its destination.
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        ControlWord(word, hasParam, param, groupStart);
    }

    void ControlSymbol(char c)
    {
        m_groupStart = false;
        if (State().destination == Destination::skip)
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            AddByte(c);
            break;
        case '~':
            CodePoint(0xA0);
            break;
        case '_':
            CodePoint(0x2011);
            break;
        case '\'': {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < m_in.size() && std::isxdigit(uint8_t(m_in[m_pos]))) {
                const char h = m_in[m_pos++];
                value =
                    value * 16 + (std::isdigit(uint8_t(h)) ? h - '0' : (std::tolower(uint8_t(h)) - 'a' + 10));
                ++digits;
            }
            if (digits == 0)
                break;
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                break;
            }
            FlushBytes();
            // One byte of the ANSI code page: never part of a UTF-8 sequence.
            Text(DecodeLegacyText(std::string(1, char(value))));
            break;
        }
        case '*':
            // The mark announces a group that a reader may ignore if it does not know it. This
            // reader skips such groups without looking at their names.
            State().destination = Destination::skip;
            break;
        case '\r':
        case '\n':
            // A backslash before a line end means the same as \par. Of a CR LF pair the CR arrives
            // here and the main loop drops the LF, so one paragraph results.
            Paragraph();
            break;
        default:
            break;
        }
    }

    void ControlWord(std::string_view word, bool hasParam, int param, bool groupStart)
    {
        GroupState& s = State();
        if (s.destination == Destination::skip)
            return;
        // Must run before the word takes effect: in "one\b two" the word "one" is stored while
        // bold is still off. In the colour table it turns a buffered ';' into a finished entry
        // before \red starts the next one.
        FlushBytes();
        if (groupStart && IsSkippedDestination(word)) {
            s.destination = Destination::skip;
            return;
        }
        m_pendingSkip = 0;
        if (word == "uc") {
            s.unicodeSkip = std::clamp(param, 0, 16);
        } else if (word == "u") {
            // Undoes the signed notation: -10179 + 65536 = 55357, which is 0xD83D.
            const int unit = param < 0 ? param + 65536 : param;
            UnicodeUnit(uint32_t(std::clamp(unit, 0, 0xFFFF)));
            m_pendingSkip = s.unicodeSkip;
        } else if (word == "fonttbl") {
            FlushBytes();
            s.destination = Destination::fontTable;
            m_fontName.clear();
        } else if (word == "colortbl") {
            FlushBytes();
            s.destination = Destination::colourTable;
            m_colour = {};
        } else if (word == "red" || word == "green" || word == "blue") {
            const int v = std::clamp(param, 0, 255);
            m_colour[word == "red" ? 0 : word == "green" ? 1 : 2] = v;
            m_colourSet = true;
        } else if (word == "deff") {
            m_defaultFont = param;
            // The open groups have already copied the old font index, so each of them gets the new
            // default.
            for (GroupState& g : m_groups)
                g.fontIndex = param;
        } else if (word == "f") {
            if (s.destination == Destination::fontTable) {
                // A name still pending belongs to the previous index and must be stored before
                // m_fontIndex changes.
                CommitFont();
                m_fontIndex = param;
            } else {
                FlushBytes();
                s.fontIndex = param;
            }
        } else if (s.destination != Destination::text) {
            // Font families, charsets and the like of the tables.
        } else {
            TextControlWord(word, hasParam, param);
        }
    }

    void TextControlWord(std::string_view word, bool hasParam, int param)
    {
        GroupState& s = State();
        // \b and \b1 switch an attribute on, \b0 switches it off.
        const bool on = !hasParam || param != 0;
        if (word == "par" || word == "page" || word == "sect") {
            Paragraph();
        } else if (word == "line") {
            CodePoint('\n');
        } else if (word == "tab") {
            CodePoint('\t');
        } else if (word == "plain") {
            // \plain resets the character format to the defaults and the font to the \deff one.
            // The fallback count is not formatting and survives. The destination is text already,
            // so replacing the whole state does not alter it.
            const int skip = s.unicodeSkip;
            s = GroupState{};
            s.fontIndex = m_defaultFont;
            s.unicodeSkip = skip;
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "ul") {
            s.underline = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "fs") {
            s.halfPoints = ClampHalfPoints(param);
        } else if (word == "cf") {
            s.colourIndex = param;
        } else if (word == "pard") {
            m_alignment = RtfAlignment::left;
            m_tabs.clear();
        } else if (word == "ql") {
            m_alignment = RtfAlignment::left;
        } else if (word == "qc") {
            m_alignment = RtfAlignment::centre;
        } else if (word == "qr") {
            m_alignment = RtfAlignment::right;
        } else if (word == "qj") {
            m_alignment = RtfAlignment::justify;
        } else if (word == "tx") {
            if (m_tabs.size() < kMaxTabStops)
                m_tabs.push_back(std::max(param, 0));
        }
    }

    // Joins UTF-16 units into code points: 0xD83D is held back, and with 0xDE00 it gives 0x10000 +
    // 0xF400 + 0x200 = 0x1F600. A low surrogate without a high one becomes the replacement
    // character.
    void UnicodeUnit(uint32_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (m_highSurrogate) {
                // Cleared before the call, because Text reports a pending high surrogate itself
                // and would add a second replacement character.
                m_highSurrogate = 0;
                CodePoint(0xFFFD);
            }
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_highSurrogate) {
                const uint32_t cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
                m_highSurrogate = 0;
                CodePoint(cp);
            } else {
                CodePoint(0xFFFD);
            }
            return;
        }
        CodePoint(unit);
    }

    void AddByte(char c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        m_bytes += c;
    }

    void CodePoint(uint32_t cp)
    {
        std::string text;
        AppendUtf8(text, cp);
        Text(text);
    }

    void Text(const std::string& text)
    {
        if (m_highSurrogate) {
            // A high surrogate with no low one after it.
            m_highSurrogate = 0;
            // The field is zero by now, so this nested call goes one level deep and no further.
            Text("\xEF\xBF\xBD");
        }
        GroupState& s = State();
        if (s.destination == Destination::fontTable) {
            // Font names may arrive in several pieces, so they gather in m_fontName until a ';',
            // the closing brace or the next \f stores them.
            for (char c : text) {
                if (c == ';')
                    CommitFont();
                else
                    m_fontName += c;
            }
            return;
        }
        if (s.destination == Destination::colourTable) {
            // Just the semicolons matter here, each ending an entry. A table that starts with a
            // bare ';' gets CLR_DEFAULT as entry 0, and \red255\green0\blue0; after it becomes
            // entry 1, the one \cf1 selects.
            for (char c : text) {
                if (c != ';')
                    continue;
                m_colours.push_back(m_colourSet ? RGB(m_colour[0], m_colour[1], m_colour[2]) : CLR_DEFAULT);
                m_colour = {};
                m_colourSet = false;
            }
            return;
        }
        if (s.destination != Destination::text || text.empty())
            return;
        CRtfCharFormat format;
        format.bold = s.bold;
        format.italic = s.italic;
        format.underline = s.underline;
        // An index the font table did not define leaves the font name empty. The table must
        // therefore come before the text that uses it.
        const auto font = m_fonts.find(s.fontIndex);
        format.font = font == m_fonts.end() ? std::string() : font->second;
        format.halfPoints = s.halfPoints;
        // Index 0, negative indexes and those past the table give the default colour.
        format.color = s.colourIndex > 0 && size_t(s.colourIndex) < m_colours.size()
                           ? m_colours[size_t(s.colourIndex)]
                           : CLR_DEFAULT;
        std::vector<CRtfRun>& runs = m_document.paragraphs.back().runs;
        // Text of unchanged format extends the last run, so control words that change nothing do
        // not split it.
        if (runs.empty() || !(runs.back().format == format))
            runs.push_back({format, {}});
        runs.back().text += text;
    }

    void CommitFont()
    {
        std::string name = m_fontName;
        m_fontName.clear();
        const size_t first = name.find_first_not_of(' ');
        const size_t last = name.find_last_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        // emplace keeps an existing entry, so the first name given for an index wins. The size
        // limit bounds the table for any input.
        if (!name.empty() && m_fonts.size() < 4096)
            m_fonts.emplace(m_fontIndex, name);
    }

    // Alignment and tab stops are applied when a paragraph ends, so the last setting inside it
    // counts for all of it. They then carry over to the next paragraph until \pard or a new
    // setting changes them.
    void EndParagraph(bool startAnother)
    {
        CRtfParagraph& paragraph = m_document.paragraphs.back();
        paragraph.alignment = m_alignment;
        paragraph.tabStops = m_tabs;
        if (startAnother)
            m_document.paragraphs.emplace_back();
    }

    void Paragraph()
    {
        if (State().destination != Destination::text)
            return;
        FlushBytes();
        EndParagraph(true);
    }

    std::string_view m_in;
    size_t m_pos = 0;
    std::vector<GroupState> m_groups;
    int m_overflow = 0;
    bool m_groupStart = false;
    int m_pendingSkip = 0;
    uint32_t m_highSurrogate = 0;
    std::string m_bytes;
    std::map<int, std::string> m_fonts;
    int m_fontIndex = 0;
    int m_defaultFont = 0;
    std::string m_fontName;
    std::vector<COLORREF> m_colours;
    std::array<int, 3> m_colour{};
    bool m_colourSet = false;
    RtfAlignment m_alignment = RtfAlignment::left;
    std::vector<int> m_tabs;
    CRtfDocument m_document;
};

// Text that is not RTF: one paragraph per line.
CRtfDocument PlainDocument(const std::string& bytes)
{
    CRtfDocument document;
    std::string line;
    auto flush = [&] {
        if (!line.empty())
            document.paragraphs.back().runs.push_back({CRtfCharFormat{}, DecodeLegacyText(line)});
        line.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one line end, and so is a CR or LF alone.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            flush();
            document.paragraphs.emplace_back();
        } else if (c != '\0') {
            line += c;
        }
    }
    flush();
    // A text ending with its line end has no empty paragraph after it.
    if (document.paragraphs.size() > 1 && document.paragraphs.back().runs.empty())
        document.paragraphs.pop_back();
    return document;
}

} // namespace

// Paragraphs are joined by a line feed with none after the last. A line break inside a run is a
// line feed too, so the result does not tell the two apart.
std::string CRtfDocument::PlainText() const
{
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i)
            out += '\n';
        for (const CRtfRun& run : paragraphs[i].runs)
            out += run.text;
    }
    return out;
}

CRtfDocument ReadRtf(const std::string& bytes)
{
    // The first five bytes decide. Input shorter than that compares unequal and is read as plain
    // text.
    if (bytes.compare(0, 5, "{\\rtf") != 0)
        return PlainDocument(bytes);
    return CRtfReader(bytes).Read();
}

std::string WriteRtf(const CRtfDocument& original)
{
    // Working on the normalised copy keeps what is written equal to what ReadRtf would return for
    // it.
    const CRtfDocument document = Canonical(original);
    std::vector<std::string> fonts;
    std::vector<COLORREF> colours;
    auto fontIndex = [&fonts](const std::string& font) {
        const std::string name = FontNameForTable(font);
        const auto it = std::find(fonts.begin(), fonts.end(), name);
        if (it != fonts.end())
            return int(it - fonts.begin());
        fonts.push_back(name);
        return int(fonts.size()) - 1;
    };
    auto colourIndex = [&colours](COLORREF colour) {
        // 0 stands for the default colour, so real colours are numbered from 1. This matches the
        // empty first entry of the colour table written below.
        if (colour == CLR_DEFAULT)
            return 0;
        colour &= 0xFFFFFFu;
        const auto it = std::find(colours.begin(), colours.end(), colour);
        if (it != colours.end())
            return int(it - colours.begin()) + 1;
        colours.push_back(colour);
        return int(colours.size());
    };
    // Registered before any run so that the default font gets index 0, the one \deff0 names.
    fontIndex(kRtfDefaultFont);

    std::string body;
    for (size_t p = 0; p < document.paragraphs.size(); ++p) {
        const CRtfParagraph& paragraph = document.paragraphs[p];
        // \par separates paragraphs and does not end them: the reader opens a new paragraph at
        // each one, so one after the last would add an empty paragraph.
        if (p)
            body += "\\par\r\n";
        static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        // Clears the alignment and tab stops that the reader would otherwise carry over from the
        // paragraph before.
        body += "\\pard";
        body += kAlign[std::clamp(int(paragraph.alignment), 0, 3)];
        for (size_t t = 0; t < std::min(paragraph.tabStops.size(), kMaxTabStops); ++t)
            body += "\\tx" + std::to_string(std::max(paragraph.tabStops[t], 0));
        for (const CRtfRun& run : paragraph.runs) {
            const CRtfCharFormat& f = run.format;
            // Each run starts from \plain, so only the attributes that are on have to be written
            // and nothing leaks from the previous run.
            body += "\\plain\\f" + std::to_string(fontIndex(f.font)) + "\\fs" +
                    std::to_string(ClampHalfPoints(f.halfPoints));
            if (f.bold)
                body += "\\b";
            if (f.italic)
                body += "\\i";
            if (f.underline)
                body += "\\ul";
            if (const int c = colourIndex(f.color))
                body += "\\cf" + std::to_string(c);
            // Ends the last control word. The reader takes just this one blank, so a text that
            // begins with a blank keeps it.
            body += ' ';
            AppendEscaped(body, run.text);
        }
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil ";
        AppendEscaped(out, fonts[i]);
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (COLORREF c : colours)
        out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
               std::to_string(GetBValue(c)) + ";";
    out += "}\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

void WriteRtfBlock(CFile* file, const std::string& bytes)
{
    WriteUInt32LE(file, uint32_t(bytes.size()));
    // The pieces leave no mark in the file: it holds the count and then the bytes in one stretch,
    // so changing the piece size does not change the format.
    for (size_t at = 0; at < bytes.size(); at += kRtfBlockPiece)
        file->Write(bytes.data() + at, uint32_t(std::min<size_t>(kRtfBlockPiece, bytes.size() - at)));
}

std::string ReadRtfBlock(CFile* file)
{
    const uint32_t size = ReadUInt32LE(file);
    // A damaged size must not decide how much is allocated.
    RequireRemaining(file, size, 1);
    std::string bytes(size, '\0');
    for (uint32_t at = 0; at < size; at += kRtfBlockPiece) {
        // The last piece is whatever remains, so no read goes beyond the block into the data after
        // it.
        const uint32_t piece = std::min(kRtfBlockPiece, size - at);
        if (file->Read(bytes.data() + at, piece) != piece)
            RequireRemaining(file, 1, piece);
    }
    return bytes;
}
