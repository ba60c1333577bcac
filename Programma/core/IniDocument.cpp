/*
 * Loads an INI file into one text buffer cut into sections and lines, finds and edits them by
 * name, and saves the result. An untouched line is an offset into the loaded text; an edited one
 * is an index into m_edited, whose views point into blocks filled by Keep. Name indexes hold the
 * positions of sections and lines, so removal sets flags instead of erasing, and lookups and Save
 * skip what is flagged. Code that renames a line must rebuild the index that holds it, and for a
 * section also drop the one remembered by FindSection.
 */
#include "core/IniDocument.h"

#include "core/AtomicFile.h"
#include "core/TextEncoding.h"
#include "core/TextFile.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

const char* const kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint32_t kNone = CIniNameIndex::kNone;

// kHeader is set only along with kNamed. A line without kNamed may still have a name, one too long
// or too far in to be noted, so LineName parses such a line again.
enum : uint8_t {
    kEdited = 1,  // the text is in m_edited
    kRemoved = 2, // not saved
    kWritten = 4, // set since Load
    kNamed = 8,   // nameAt and nameSize hold its name
    kHeader = 16, // that of a header
};

// The size of the blocks edited lines are kept in, at least; the first
// holds as much as the file read, which a save of its records rewrites.
constexpr size_t kEditedBlock = size_t(1) << 16;
// A save writes through a buffer of this size.
constexpr size_t kSaveBuffer = size_t(1) << 20;

// The section name of a header line, or nothing. The profile functions
// take a header without its ']' up to the end of the line, and name it up
// to the first ']'; the in-memory store takes only a line ending in ']'
// (blanks aside) and names it up to that last one.
std::optional<std::string_view> headerName(std::string_view line, CIniDocument::Syntax syntax)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] != '[')
        return std::nullopt;
    const std::string_view t = TrimBlanksView(line);
    // The line "[a]b]" is section "a]b" to Store and "a" to Profile; "[a] x" is no header to Store
    // and "a" to Profile. A lone "[" has last at 0 and is refused by Store.
    if (syntax == CIniDocument::Syntax::Store) {
        const size_t last = t.find_last_not_of(" \t\r\n");
        if (last == 0 || last == std::string_view::npos || t[last] != ']')
            return std::nullopt;
        return TrimBlanksView(t.substr(1, last - 1));
    }
    const size_t close = t.find(']');
    return TrimBlanksView(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// Key of a key line without its blanks, or nothing. To the profile
// functions a line starting with ';' or '[' is none; to the in-memory store
// any line that is no header, with an '=' after its first character, is.
std::optional<std::string_view> keyName(std::string_view line, CIniDocument::Syntax syntax)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    if (syntax == CIniDocument::Syntax::Profile ? line[first] == ';' || line[first] == '['
                                                : headerName(line, syntax).has_value())
        return std::nullopt;
    size_t eq = line.find('=', first);
    if (eq == std::string_view::npos || eq == first)
        return std::nullopt;
    // Stops at first at the latest, since that character is no blank. In " a b = 1" eq goes back
    // from 5 to 4 and the key is "a b".
    while (line[eq - 1] == ' ' || line[eq - 1] == '\t')
        --eq;
    // Like headerName, returns a view into the line itself: NameLine and RenumberLine compute
    // offsets from its data pointer.
    return line.substr(first, eq - first);
}

} // namespace

// A line break inside a value would split it into several lines at the next Load, so each CR or LF
// becomes a blank.
std::string OneIniLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

size_t IniLineEnd(std::string_view text, size_t start, size_t* next)
{
    size_t end = std::min(start, text.size());
    // Eight bytes at a time: a byte is CR or LF where x ^ CR or x ^ LF has
    // a zero byte; the lowest byte flagged is the first such (little-endian).
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // The subtraction can borrow into higher bytes and flag them wrongly, but only above a byte
    // that is truly zero, so the lowest flag is right.
    const auto zeroBytes = [](uint64_t v) { return (v - ones) & ~v & highs; };
    if constexpr (std::endian::native == std::endian::little)
        for (uint64_t word = 0; end + 8 <= text.size(); end += 8) {
            std::memcpy(&word, text.data() + end, 8);
            if (const uint64_t found = zeroBytes(word ^ (ones * '\n')) | zeroBytes(word ^ (ones * '\r'))) {
                // The flag is the top bit of its byte: a hit in byte 2 is bit 23, and 23 / 8 gives
                // 2.
                end += size_t(std::countr_zero(found)) / 8;
                break;
            }
        }
    // Finishes the last bytes short of a word, and does the whole search on a big-endian machine.
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    // A run of CRs counts as one line end only if LF follows. "a\r\r\nb" gives next 4; "a\r\rb"
    // gives next 2, so its second CR ends an empty line. As long as start lies inside the text,
    // next is beyond it, which the loops in Load need to finish.
    size_t after = end;
    while (after < text.size() && text[after] == '\r')
        ++after;
    if (after < text.size() && text[after] == '\n')
        *next = after + 1;
    else
        *next = std::min(end + 1, text.size());
    return end;
}

std::string_view TrimBlanksView(std::string_view text)
{
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    return text.substr(a, b - a);
}

std::string TrimBlanks(const std::string& text)
{
    return std::string(TrimBlanksView(text));
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    return CompareFolded(a, b);
}

// The number at the start of text, with *digits set to the length of the digit run even when the
// number is refused. "12.X" gives 12 and 2 digits.
std::optional<int> ItemNumber(std::string_view text, size_t* digits)
{
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    *digits = n;
    // A leading zero is refused, so each number has a single spelling: 0 and 7 pass, 07 does not.
    // Ten digits at most keep the sum below far inside 64 bits, and the INT_MAX test then refuses
    // 2147483648 and up.
    if (n == 0 || (n > 1 && text[0] == '0') || n > 10)
        return std::nullopt;
    int64_t value = 0;
    for (size_t i = 0; i < n; ++i)
        value = value * 10 + (text[i] - '0');
    if (value > INT_MAX)
        return std::nullopt;
    return int(value);
}

// Whether field fits one of the patterns, where "%i" stands for an item number. "P%i.X%i" takes
// "P3.X12": the literal "P", 3, the literal ".X", 12, and then an empty literal with nothing left
// over. A mismatch leaves the inner loop and the next pattern starts again from the whole field.
bool IsItemField(std::string_view field, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        std::string_view rest = field;
        std::string_view pattern = name;
        for (;;) {
            const size_t at = pattern.find("%i");
            const std::string_view literal = pattern.substr(0, at);
            if (CompareFolded(rest.substr(0, literal.size()), literal) != 0)
                break;
            rest.remove_prefix(literal.size());
            if (at == std::string_view::npos) {
                if (rest.empty())
                    return true;
                break;
            }
            size_t digits = 0;
            if (!ItemNumber(rest, &digits))
                break;
            rest.remove_prefix(digits);
            pattern.remove_prefix(at + 2);
        }
    }
    return false;
}

bool CIniDocument::Load(const std::string& path)
{
    // The edited views point into the blocks and the remembered section is a position in
    // m_sections, so all of this state has to be reset together.
    m_text.clear();
    m_edited.clear();
    m_blocks.clear();
    m_blockNext = nullptr;
    m_blockLeft = 0;
    m_sections.clear();
    m_sectionNames.Clear();
    m_headers = 0;
    m_byteOrderMark = false;
    m_lastSection = kNone;
    // Stays even when the read fails. It has no header and is not in m_sectionNames, so a lookup
    // by name cannot return it and loops over named sections start at 1.
    m_sections.emplace_back(); // the lines before any header
    if (!ReadFileBytes(path, m_text, nullptr, kMaxFileBytes)) {
        m_text.clear();
        return false;
    }
    size_t start = 0;
    // The mark is kept out of the first line, where it would hide a '[' from headerName; Save puts
    // it back.
    m_byteOrderMark = std::string_view(m_text).substr(0, 3) == kByteOrderMark;
    if (m_byteOrderMark)
        start = 3;
    const std::string_view text(m_text);
    // A section for each header line: counted first, they cost no growing.
    size_t headers = 0;
    // Serves the reservation alone, so counting a '[' line that the Store syntax then refuses does
    // no harm. An empty line stops the search at its own line break.
    for (size_t at = start; at < text.size();) {
        const size_t first = text.find_first_not_of(" \t", at);
        headers += first != std::string_view::npos && text[first] == '[';
        IniLineEnd(text, at, &at);
    }
    m_sections.reserve(headers + 1);
    while (start < text.size()) {
        size_t next = 0;
        const size_t end = IniLineEnd(text, start, &next);
        // Offsets and lengths are 32 bits wide, so kMaxFileBytes must stay within that range.
        Line line{uint32_t(start), uint32_t(end - start), 0};
        if (NameLine(line)) {
            m_sections.emplace_back().header = true;
            m_sectionNames.Add(uint32_t(m_sections.size() - 1));
            ++m_headers;
        }
        m_sections.back().lines.push_back(line);
        start = next;
    }
    return true;
}

// Writes the lines in file order to an atomic file, each ended by CR LF whatever it ended with
// before. A failed write discards the new file and fills *error when given.
bool CIniDocument::Save(const std::string& path, CFileException* error) const
{
    CAtomicFile file;
    if (!file.Open(path, CFile::modeWrite, error))
        return false;
    // Written a buffer at a time, not built whole first.
    std::string buffer;
    buffer.reserve(kSaveBuffer);
    const auto flush = [&] {
        file.Write(buffer.data(), uint32_t(buffer.size()));
        buffer.clear();
    };
    bool first = true;
    try {
        for (const Section& section : m_sections)
            for (const Line& line : section.lines) {
                if (line.flags & kRemoved)
                    continue;
                // Goes out with the first line kept, so a document with no lines left is saved
                // without the mark.
                if (first && m_byteOrderMark)
                    buffer += kByteOrderMark;
                first = false;
                const std::string_view text = Text(line);
                if (buffer.size() + text.size() + 2 > kSaveBuffer) {
                    flush();
                    // The buffer has just been emptied, so a line too large for it can go straight
                    // to the file without overtaking earlier lines.
                    if (text.size() + 2 > kSaveBuffer) {
                        file.Write(text.data(), uint32_t(text.size()));
                        file.Write("\r\n", 2);
                        continue;
                    }
                }
                buffer += text;
                buffer += "\r\n";
            }
        // Has to stay inside the try, since this last write can throw like the others.
        flush();
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        file.Discard();
        return false;
    }
    return file.Commit(error);
}

std::string_view CIniDocument::Text(const Line& line) const
{
    if (line.flags & kEdited)
        return m_edited[line.at];
    return std::string_view(m_text).substr(line.at, line.size);
}

bool CIniDocument::NameLine(Line& line) const
{
    // The text may have changed since the name was noted, so the old name flags go first.
    line.flags &= uint8_t(~(kNamed | kHeader));
    const std::string_view text = Text(line);
    const std::optional<std::string_view> header = headerName(text, m_syntax);
    const std::optional<std::string_view> name = header ? header : keyName(text, m_syntax);
    if (name) {
        const size_t at = size_t(name->data() - text.data());
        // A name starting beyond byte 255, or longer than 65535 bytes, is not noted. The return
        // value still tells a header, so Load opens a section for it all the same.
        if (at <= UINT8_MAX && name->size() <= UINT16_MAX) {
            line.nameAt = uint8_t(at);
            line.nameSize = uint16_t(name->size());
            line.flags |= header ? kNamed | kHeader : kNamed;
        }
    }
    return header.has_value();
}

std::optional<std::string_view> CIniDocument::LineName(const Line& line, bool header) const
{
    const std::string_view text = Text(line);
    if (line.flags & kNamed) {
        if (bool(line.flags & kHeader) != header)
            return std::nullopt;
        return text.substr(line.nameAt, line.nameSize);
    }
    return header ? headerName(text, m_syntax) : keyName(text, m_syntax);
}

// Copies text into the current block and returns a view of the copy. Blocks are not freed or moved
// before the next Load, so earlier views stay valid even when a line is edited again; the space of
// its old text is not reused.
std::string_view CIniDocument::Keep(std::string_view text)
{
    if (text.size() > m_blockLeft) {
        // After loading a 3 MB file the first block takes 3 MB; later ones take 64 KB, or the size
        // of a longer text. What was left of the previous block is given up.
        const size_t size =
            std::max({text.size(), kEditedBlock, m_blocks.empty() ? m_text.size() : size_t(0)});
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_blockNext = m_blocks.back().get();
        m_blockLeft = size;
    }
    char* at = m_blockNext;
    // Before the first block at is null, which memcpy may not be given even for no bytes.
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    m_blockNext += text.size();
    m_blockLeft -= text.size();
    return {at, text.size()};
}

// Needs a section with a header line; the ids held in m_sectionNames are of that kind.
std::string_view CIniDocument::SectionName(uint32_t section) const
{
    return LineName(m_sections[section].lines.front(), true).value_or(std::string_view());
}

std::string_view CIniDocument::KeyOf(const Section& section, uint32_t line) const
{
    return LineName(section.lines[line], false).value_or(std::string_view());
}

// Builds the key index of a section when it is first asked for. Const lookups therefore write to
// the document, here and in FindSection, so threads sharing one need a lock even for reading.
const CIniNameIndex& CIniDocument::Keys(const Section& section) const
{
    if (!section.keys) {
        section.keys = std::make_unique<CIniNameIndex>();
        // The ids are positions in section.lines, with the header left out. Inserting a line ahead
        // of an indexed one would make its id wrong.
        for (uint32_t i = section.header ? 1 : 0; i < section.lines.size(); ++i)
            if (LineName(section.lines[i], false))
                section.keys->Add(i);
        section.keys->Sort([&](uint32_t id) { return KeyOf(section, id); });
    }
    return *section.keys;
}

uint32_t CIniDocument::FindSection(std::string_view name) const
{
    // A record writes its keys one after the other into one section.
    if (m_lastSection != kNone && !m_sections[m_lastSection].removed && name == m_lastSectionName)
        return m_lastSection;
    // The name is remembered as asked, before trimming, because the shortcut above compares it
    // exactly. The shortcut stays right because new sections go to the end and a removed one is
    // passed over.
    const std::string_view asked = name;
    name = TrimBlanksView(name);
    uint32_t first = kNone;
    m_sectionNames.ForEachNamed(
        name, [this](uint32_t id) { return SectionName(id); },
        [&](uint32_t id) {
            // The index need not visit copies in file order, so the lowest id is sought: it is the
            // copy that stands first in the file.
            if (id < first && !m_sections[id].removed)
                first = id;
        });
    if (first != kNone) {
        m_lastSection = first;
        m_lastSectionName.assign(asked);
    }
    return first;
}

uint32_t CIniDocument::FindKey(const Section& section, std::string_view key) const
{
    key = TrimBlanksView(key);
    uint32_t first = kNone;
    Keys(section).ForEachNamed(
        key, [&](uint32_t id) { return KeyOf(section, id); },
        [&](uint32_t id) {
            if (id < first && !(section.lines[id].flags & kRemoved))
                first = id;
        });
    return first;
}

// Visits the sections of that name not removed. The callbacks may flag lines, change them or drop
// a section's key index, but must leave m_sectionNames alone while it is being walked.
template <class Visit> void CIniDocument::ForEachCopy(std::string_view name, const Visit& visit)
{
    m_sectionNames.ForEachNamed(
        TrimBlanksView(name), [this](uint32_t id) { return SectionName(id); },
        [&](uint32_t id) {
            if (!m_sections[id].removed)
                visit(m_sections[id]);
        });
}

std::optional<std::string> CIniDocument::GetValue(const std::string& section, const std::string& key) const
{
    const uint32_t s = FindSection(section);
    if (s == kNone)
        return std::nullopt;
    const uint32_t line = FindKey(m_sections[s], key);
    if (line == kNone)
        return std::nullopt;
    const std::string_view text = Text(m_sections[s].lines[line]);
    // keyName splits at the first '=' too, so further ones belong to the value: "a=b=c" gives
    // "b=c".
    std::string_view value = TrimBlanksView(text.substr(text.find('=') + 1));
    // One matching pair of quotes is taken off, and blanks inside it stay. The length test keeps a
    // lone quote from counting as both ends.
    if (value.size() >= 2 &&
        ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
        value = value.substr(1, value.size() - 2);
    return DecodeLegacyText(value);
}

// Gives a line new text and notes its name again, but updates no index. A caller that changes the
// name has to do that, as the Move functions do.
void CIniDocument::SetLineText(Line& line, std::string text)
{
    // A save rewrites most of the lines read: room for them all at once.
    if (m_edited.empty()) {
        size_t lines = 0;
        for (const Section& section : m_sections)
            lines += section.lines.size();
        m_edited.reserve(lines);
    }
    const std::string_view kept = Keep(text);
    if (line.flags & kEdited) {
        m_edited[line.at] = kept;
    } else {
        // From here at is an index into m_edited and no longer an offset, so it changes together
        // with kEdited. A second edit reuses the same entry.
        line.at = uint32_t(m_edited.size());
        line.size = 0;
        line.flags |= kEdited;
        m_edited.push_back(kept);
    }
    NameLine(line);
}

// Replaces the first live copy of the key in the first live section of that name, adds the key
// when it is missing, or appends a new section. What it touches is marked written, which the
// Remove functions use to tell current records from leftovers.
void CIniDocument::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    std::string keyLine = OneIniLine(TrimBlanks(key) + "=" + value);
    const uint32_t s = FindSection(section);
    if (s == kNone) {
        Section& added = m_sections.emplace_back();
        added.header = added.written = true;
        for (std::string text : {OneIniLine("[" + TrimBlanks(section) + "]"), std::move(keyLine)}) {
            Line& line = added.lines.emplace_back();
            SetLineText(line, std::move(text));
            line.flags |= kWritten;
        }
        // Added once the header line has its text, because the index asks SectionName for the
        // name.
        m_sectionNames.Add(uint32_t(m_sections.size() - 1));
        ++m_headers;
        return;
    }
    Section& target = m_sections[s];
    target.written = true;
    if (const uint32_t line = FindKey(target, key); line != kNone) {
        SetLineText(target.lines[line], std::move(keyLine));
        target.lines[line].flags |= kWritten;
        return;
    }
    // After the section's last non-blank line, so blank separators stay
    // between sections; only blank lines move, and no index holds those.
    size_t at = target.lines.size();
    // With a header, "a=1" and two blank lines, at goes from 4 to 2 and the new key lands right
    // after "a=1". The bound of 1 keeps it behind the header.
    while (at > 1 && !(target.lines[at - 1].flags & kRemoved) &&
           TrimBlanksView(Text(target.lines[at - 1])).empty())
        --at;
    Line line;
    SetLineText(line, std::move(keyLine));
    line.flags |= kWritten;
    target.lines.insert(target.lines.begin() + std::ptrdiff_t(at), line);
    if (target.keys)
        target.keys->Add(uint32_t(at));
}

// Counts in the first section of that name only; a key standing there twice counts twice.
int CIniDocument::CountKeys(const std::string& section) const
{
    const uint32_t s = FindSection(section);
    if (s == kNone)
        return 0;
    int count = 0;
    for (const Line& line : m_sections[s].lines)
        count += !(line.flags & kRemoved) && LineName(line, false) ? 1 : 0;
    return count;
}

// Copies of a name count separately, and removed sections do not count.
int CIniDocument::CountSections() const
{
    return m_headers;
}

std::vector<int> CIniDocument::NumberedSections(const std::string& prefix) const
{
    std::vector<int> numbers;
    m_sectionNames.ForEachPrefixed(
        prefix, [this](uint32_t id) { return SectionName(id); },
        [&](uint32_t id) {
            const Section& section = m_sections[id];
            const std::string_view rest = SectionName(id).substr(prefix.size());
            size_t digits = 0;
            const std::optional<int> number = ItemNumber(rest, &digits);
            // The digits must reach the end of the name: with prefix "P", P2 and P10 count but P3b
            // does not. The sort below puts 2 before 10, and unique drops the numbers of repeated
            // sections.
            if (!section.removed && number && digits == rest.size())
                numbers.push_back(*number);
        });
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::vector<int> CIniDocument::NumberedKeys(const std::string& section, const std::string& prefix,
                                            const std::string& suffix) const
{
    std::vector<int> numbers;
    const uint32_t s = FindSection(section);
    if (s == kNone)
        return numbers;
    const Section& target = m_sections[s];
    const auto keyOf = [&](uint32_t id) { return KeyOf(target, id); };
    Keys(target).ForEachPrefixed(prefix, keyOf, [&](uint32_t id) {
        const std::string_view rest = keyOf(id).substr(prefix.size());
        size_t digits = 0;
        const std::optional<int> number = ItemNumber(rest, &digits);
        // With prefix "P" and suffix ".X", "P12.X" leaves "12.X" and gives 12. The digit run is
        // taken as far as it goes, so a suffix that begins with a digit matches nothing.
        if (!(target.lines[id].flags & kRemoved) && number && CompareFolded(rest.substr(digits), suffix) == 0)
            numbers.push_back(*number);
    });
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// Sets flags instead of erasing, so the positions held by the indexes stay right and a walk over
// an index may call this. Removing a header lowers m_headers, so it must not be done twice;
// callers pass over sections already removed. The other lines need their own call.
void CIniDocument::RemoveLine(Section& section, uint32_t line)
{
    section.lines[line].flags |= kRemoved;
    if (line == 0 && section.header) {
        section.removed = true;
        --m_headers;
    }
}

// Unlike NumberedSections, returns each live copy by id, unsorted. The list is complete before
// callers begin to remove or rename.
std::vector<std::pair<uint32_t, int>> CIniDocument::NumberedSectionIds(const std::string& prefix) const
{
    std::vector<std::pair<uint32_t, int>> numbered;
    m_sectionNames.ForEachPrefixed(
        prefix, [this](uint32_t id) { return SectionName(id); },
        [&](uint32_t id) {
            const std::string_view rest = SectionName(id).substr(prefix.size());
            size_t digits = 0;
            const std::optional<int> number = ItemNumber(rest, &digits);
            if (!m_sections[id].removed && number && digits == rest.size())
                numbered.emplace_back(id, *number);
        });
    return numbered;
}

int CIniDocument::RemoveNumberedSections(const std::string& prefix,
                                         const std::function<bool(int, bool)>& stale)
{
    const std::vector<std::pair<uint32_t, int>> numbered = NumberedSectionIds(prefix);
    int removed = 0;
    for (const auto& [id, number] : numbered) {
        // SetValue writes into the first copy of a name: a later copy of a
        // record written stays, with what the program does not write.
        const uint32_t first = FindSection(SectionName(id));
        if (!stale(number, first != kNone && m_sections[first].written))
            continue;
        Section& section = m_sections[id];
        // Save looks at the flags of lines and not at the section's, so each line has to be
        // flagged.
        for (uint32_t i = 0; i < section.lines.size(); ++i)
            RemoveLine(section, i);
        ++removed;
    }
    return removed;
}

int CIniDocument::RemoveNumberedKeys(const std::string& section, const std::string& prefix,
                                     const std::function<bool(int, bool, std::string_view)>& stale)
{
    int removed = 0;
    ForEachCopy(section, [&](Section& copy) {
        const auto keyOf = [&](uint32_t id) { return KeyOf(copy, id); };
        Keys(copy).ForEachPrefixed(prefix, keyOf, [&](uint32_t id) {
            const uint8_t flags = copy.lines[id].flags;
            size_t digits = 0;
            const std::string_view rest = keyOf(id).substr(prefix.size());
            const std::optional<int> number = ItemNumber(rest, &digits);
            // The callback gets the number, whether this very line was written since Load, and the
            // text after the digits. No suffix is filtered here: with prefix "P", "P3.X" passes
            // ".X" and the callback decides.
            if (!(flags & kRemoved) && number && stale(*number, flags & kWritten, rest.substr(digits))) {
                RemoveLine(copy, id);
                ++removed;
            }
        });
    });
    return removed;
}

// Puts another number in place of the one after the prefix and keeps the rest of the line. name
// must be a view into this line's text: for "[P2]" with prefix 1, at is 2, and number 5 gives
// "[P5]".
void CIniDocument::RenumberLine(Line& line, std::string_view name, size_t prefix, int number)
{
    const std::string_view text = Text(line);
    const size_t at = size_t(name.data() - text.data()) + prefix;
    size_t digits = 0;
    ItemNumber(name.substr(prefix), &digits);
    std::string renamed(text.substr(0, at));
    renamed += std::to_string(number);
    renamed += text.substr(at + digits);
    SetLineText(line, std::move(renamed));
}

int CIniDocument::MoveNumberedSections(const std::string& prefix,
                                       const std::function<std::optional<int>(int)>& to)
{
    // Each section is renumbered once, from the number it had at the start, so a swap of 1 and 2
    // comes out right.
    const std::vector<std::pair<uint32_t, int>> numbered = NumberedSectionIds(prefix);
    int changed = 0;
    bool renamed = false;
    for (const auto& [id, number] : numbered) {
        Section& section = m_sections[id];
        // The same number leaves the section alone, no number removes it, and another renames its
        // header.
        const std::optional<int> target = to(number);
        if (target && *target == number)
            continue;
        ++changed;
        if (!target) {
            for (uint32_t i = 0; i < section.lines.size(); ++i)
                RemoveLine(section, i);
            continue;
        }
        RenumberLine(section.lines.front(), SectionName(id), prefix.size(), *target);
        renamed = true;
    }
    // The index holds each section under the name it had.
    if (renamed) {
        // Removed sections go back in as well; lookups test their flag. Section 0 has no header
        // and stays out.
        m_sectionNames.Clear();
        for (uint32_t id = 1; id < m_sections.size(); ++id)
            if (m_sections[id].header)
                m_sectionNames.Add(id);
    }
    // The remembered position may now bear another name, which the shortcut in FindSection would
    // not notice.
    m_lastSection = kNone;
    return changed;
}

int CIniDocument::MoveNumberedKeys(const std::string& section, const std::string& prefix,
                                   const std::function<std::optional<int>(int)>& to)
{
    int changed = 0;
    ForEachCopy(section, [&](Section& copy) {
        const auto keyOf = [&](uint32_t id) { return KeyOf(copy, id); };
        // Collected first, because renaming changes the names by which the index is ordered while
        // it is walked.
        std::vector<std::pair<uint32_t, int>> numbered;
        Keys(copy).ForEachPrefixed(prefix, keyOf, [&](uint32_t id) {
            size_t digits = 0;
            const std::optional<int> number = ItemNumber(keyOf(id).substr(prefix.size()), &digits);
            if (!(copy.lines[id].flags & kRemoved) && number)
                numbered.emplace_back(id, *number);
        });
        bool renamed = false;
        for (const auto& [id, number] : numbered) {
            const std::optional<int> target = to(number);
            if (target && *target == number)
                continue;
            ++changed;
            if (!target) {
                RemoveLine(copy, id);
                continue;
            }
            RenumberLine(copy.lines[id], keyOf(id), prefix.size(), *target);
            renamed = true;
        }
        // Dropped here and built again by Keys under the new names when next needed.
        if (renamed)
            copy.keys.reset();
    });
    return changed;
}

// Drops leftovers of keys set since Load. If a section was read with A=1 and A=2 and A was then
// set to 9, the first line holds 9 and A=2 goes, as does an A in another section of the same name.
// Keys not written keep their copies.
void CIniDocument::RemoveCopiesOfWrittenKeys()
{
    // SetValue writes into the first section of a name only.
    for (uint32_t s = 1; s < m_sections.size(); ++s) {
        Section& section = m_sections[s];
        if (!section.written || section.removed)
            continue;
        std::vector<Section*> copies;
        ForEachCopy(SectionName(s), [&](Section& copy) {
            if (&copy != &section)
                copies.push_back(&copy);
        });
        // In the section itself the copies of a key lie next to each other
        // in the order of the names.
        const auto keyOf = [&](uint32_t id) { return KeyOf(section, id); };
        std::vector<uint32_t> run;
        // Within a run of equal keys the lines not written go, but only if another line of the run
        // was written.
        const auto closeRun = [&] {
            const bool written = std::any_of(run.begin(), run.end(),
                                             [&](uint32_t id) { return section.lines[id].flags & kWritten; });
            for (uint32_t id : run)
                if (written && run.size() > 1 && !(section.lines[id].flags & kWritten))
                    RemoveLine(section, id);
            run.clear();
        };
        Keys(section).ForEachInOrder(keyOf, [&](uint32_t id) {
            // Lines already removed neither join a run nor end one.
            if (section.lines[id].flags & kRemoved)
                return;
            if (!run.empty() && CompareFolded(keyOf(run.front()), keyOf(id)) != 0)
                closeRun();
            run.push_back(id);
        });
        // The last run has no different key after it to close it.
        closeRun();
        // In later sections of the name, each key written is sought.
        for (Section* copy : copies)
            for (uint32_t i = 1; i < section.lines.size(); ++i)
                if (section.lines[i].flags & kWritten)
                    Keys(*copy).ForEachNamed(
                        KeyOf(section, i), [&](uint32_t id) { return KeyOf(*copy, id); },
                        [&](uint32_t id) {
                            if (!(copy->lines[id].flags & kRemoved))
                                RemoveLine(*copy, id);
                        });
    }
}
