// A settings document finds sections and keys through indexes and keeps the
// lines it sets in blocks of its own, and saves a buffer at a time. Checked
// against a plain model of the file's lines that scans them for every look-up,
// over random files and writes of both syntaxes: lines longer than a block
// or the save buffer, names too long or too far into their line to be
// remembered, letter case, duplicates and lines that are neither.
#include "core/IniDocument.h"
#include "core/IniNameIndex.h"
#include "core/TextEncoding.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Syntax = CIniDocument::Syntax;

// Gives the section name if the line is a header. Store needs a ']' as the last character that is
// not blank and takes the name up to it: "[a]b]" gives "a]b". Profile stops at the first ']',
// giving "a", and does without one, so "[broken" is a header named "broken".
std::optional<std::string> Header(const std::string& line, Syntax syntax)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '[')
        return std::nullopt;
    const std::string t(TrimBlanksView(line));
    if (syntax == Syntax::Store) {
        const size_t last = t.find_last_not_of(" \t\r\n");
        if (last == 0 || last == std::string::npos || t[last] != ']')
            return std::nullopt;
        return std::string(TrimBlanksView(std::string_view(t).substr(1, last - 1)));
    }
    const size_t close = t.find(']');
    return std::string(TrimBlanksView(
        std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1)));
}

// Gives the text before the first '=', without blanks around it. Profile skips lines that start
// with ';' or '['; Store skips only real headers, so there "[k=1" holds the key "[k" and "; x=1"
// the key "; x".
std::optional<std::string> Key(const std::string& line, Syntax syntax)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    if (syntax == Syntax::Profile ? line[first] == ';' || line[first] == '['
                                  : Header(line, syntax).has_value())
        return std::nullopt;
    size_t eq = line.find('=', first);
    if (eq == std::string::npos || eq == first)
        return std::nullopt;
    // Stops at first at the latest, because that character is not a blank and eq lies beyond it.
    while (line[eq - 1] == ' ' || line[eq - 1] == '\t')
        --eq;
    return line.substr(first, eq - first);
}

bool Same(const std::string& a, const std::string& b)
{
    return CompareFolded(a, b) == 0;
}

// The file as sections of lines, every look-up a scan.
struct Model {
    Syntax syntax;
    // Whether the text began with the UTF-8 byte order mark, so that Saved can write it back.
    bool mark = false;
    std::vector<std::vector<std::string>> sections; // the first: lines before any header

    void Load(std::string text)
    {
        // Section 0 is there even when the file starts with a header, so the lines that follow
        // have a section to go to.
        sections.assign(1, {});
        mark = text.rfind("\xEF\xBB\xBF", 0) == 0;
        size_t start = mark ? 3 : 0;
        while (start < text.size()) {
            size_t next = 0;
            // IniLineEnd gives the end of the line's text and, in next, where the following line
            // starts. The line's own ending is dropped here, and Saved writes \r\n for each.
            const size_t end = IniLineEnd(text, start, &next);
            std::string line = text.substr(start, end - start);
            if (Header(line, syntax))
                sections.emplace_back();
            sections.back().push_back(line);
            start = next;
        }
    }
    int FindSection(const std::string& name) const
    {
        for (size_t s = 1; s < sections.size(); ++s)
            if (Same(*Header(sections[s][0], syntax), std::string(TrimBlanksView(name))))
                return int(s);
        return -1;
    }
    int FindKey(int s, const std::string& key) const
    {
        for (size_t i = 1; i < sections[size_t(s)].size(); ++i)
            if (auto k = Key(sections[size_t(s)][i], syntax); k && Same(*k, std::string(TrimBlanksView(key))))
                return int(i);
        return -1;
    }
    std::optional<std::string> Get(const std::string& section, const std::string& key) const
    {
        const int s = FindSection(section);
        const int i = s < 0 ? -1 : FindKey(s, key);
        if (i < 0)
            return std::nullopt;
        const std::string& line = sections[size_t(s)][size_t(i)];
        std::string_view value = TrimBlanksView(std::string_view(line).substr(line.find('=') + 1));
        // One pair of equal quotes is taken off: "a" in quotes gives a, while a value with unlike
        // quotes at its ends stays whole. The size check keeps a single quote from counting as
        // both ends.
        if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                                  (value.front() == '\'' && value.back() == '\'')))
            value = value.substr(1, value.size() - 2);
        return DecodeLegacyText(value);
    }
    // Replaces the whole first line that holds the key, or adds a line, or adds a section at the
    // end. Lines are not split again after a write: in Profile the key "[k" is stored as a line
    // starting with '[', which stays inside its section and is not found by later look-ups.
    void Set(const std::string& section, const std::string& key, const std::string& value)
    {
        const std::string line = OneIniLine(TrimBlanks(key) + "=" + value);
        const int s = FindSection(section);
        if (s < 0) {
            sections.push_back({OneIniLine("[" + TrimBlanks(section) + "]"), line});
            return;
        }
        std::vector<std::string>& lines = sections[size_t(s)];
        if (const int i = FindKey(s, key); i >= 0) {
            lines[size_t(i)] = line;
            return;
        }
        // A new key goes above the blank lines that end the section: with header, K=1 and two
        // blanks, at goes from 4 to 2. It stays above 0 so that the header remains first.
        size_t at = lines.size();
        while (at > 1 && TrimBlanksView(lines[at - 1]).empty())
            --at;
        lines.insert(lines.begin() + std::ptrdiff_t(at), line);
    }
    std::string Saved() const
    {
        std::string out;
        for (const auto& section : sections)
            for (const std::string& line : section) {
                // Tested inside the loop, so a document without lines saves as an empty file even
                // if it had the mark. Each line adds at least \r\n, so out is empty only before
                // the first.
                if (out.empty() && mark)
                    out += "\xEF\xBB\xBF";
                out += line + "\r\n";
            }
        return out;
    }
};

} // namespace

// Each round loads one random file into the document and the model, then 600 times compares a read
// and makes the same write to both. A wrong write shows up at a later read or in the saved bytes.
TEST(IniDocument, LooksUpWritesAndSavesAsAScanOfItsLines)
{
    TempDir dir;
    // A fixed seed, so a failing round and write number can be reached again.
    std::mt19937 random(20261216);
    auto pick = [&](size_t n) { return size_t(random() % uint32_t(n)); };
    // "Gen" and "gen" are one section, and the blanks around " Ordinata_#1 " do not count. In
    // Profile "[a]b]" reads back as "a", so each write to "a]b" adds another section.
    const std::vector<std::string> sections = {"Gen", "gen", " Ordinata_#1 ", "Ordinata_#10", "Spar_#0",
                                               "a]b", "x"};
    // "a=b" is written as "a=b=5" and reads back as the key "a", so it is never found and each
    // write adds a line. The key of 66000 characters makes lines that are long from the name
    // alone.
    const std::vector<std::string> keys = {"Num",
                                           "num ",
                                           "PosPerc",
                                           "CustomAlleggs_#0TipoGeom",
                                           "Id",
                                           "a=b",
                                           "[k",
                                           "TimeStampSpessoreCoperturaParteAvanti2",
                                           "K",
                                           "k",
                                           "Deep",
                                           std::string(60, 'q') + "Name",
                                           std::string(66000, 'z')};
    // Lines of every kind, some of them too long or too deep to name once.
    const std::vector<std::string> odd = {"; comment",
                                          "# no equals",
                                          "",
                                          "   ",
                                          "[broken",
                                          "=x",
                                          "\t[Spar_#0]  ",
                                          std::string(300, ' ') + "Deep=1",
                                          std::string(70000, 'L') + "=long",
                                          "Big=" + std::string(1100000, 'v')};
    for (int round = 0; round < 24; ++round) {
        // Syntax changes every round and the mark comes every third, so the first four rounds
        // already cover both syntaxes with and without it.
        const Syntax syntax = round % 2 ? Syntax::Store : Syntax::Profile;
        std::string text = round % 3 == 0 ? "\xEF\xBB\xBF" : "";
        const int lines = 5 + int(pick(400));
        for (int i = 0; i < lines; ++i) {
            // Of ten lines about two are headers, six are keys and two are odd ones. The last two
            // odd entries, of 70005 and 1100004 bytes, are left out of three in four odd draws,
            // which keeps the files from growing too large.
            const size_t kind = pick(10);
            if (kind < 2)
                text += "[" + sections[pick(sections.size())] + "]";
            else if (kind < 8)
                text += keys[pick(keys.size())] + (pick(2) ? " = " : "=") + std::to_string(random() % 1000);
            else
                text += odd[pick(odd.size() - (pick(4) ? 2 : 0))];
            // A line ended by \r and followed by an empty one ended by \n makes a single \r\n, so
            // the file can hold fewer lines than were added. Both sides load the same text, so
            // they still have to agree.
            const char* const ends[] = {"\r\n", "\n", "\r"};
            text += ends[pick(3)];
        }
        const std::string path = dir.file("doc" + std::to_string(round) + ".ini");
        WriteAll(path, text);
        Model model;
        model.syntax = syntax;
        model.Load(text);
        CIniDocument document(syntax);
        ASSERT_TRUE(document.Load(path));
        for (int write = 0; write < 600; ++write) {
            const std::string section = sections[pick(sections.size())], key = keys[pick(keys.size())];
            // Read before the write, so the value compared comes from the file or from an earlier
            // write.
            ASSERT_EQ(document.GetValue(section, key), model.Get(section, key)) << round << " " << write;
            // Values as long as a block, now and then.
            const std::string value = pick(50) ? std::to_string(random()) : std::string(70000, 'w');
            document.SetValue(section, key, value);
            model.Set(section, key, value);
        }
        const std::string saved = dir.file("saved" + std::to_string(round) + ".ini");
        ASSERT_TRUE(document.Save(saved));
        const std::string expected = model.Saved();
        const std::string bytes = ReadAll(saved);
        ASSERT_EQ(bytes.size(), expected.size()) << round;
        // Compared as a bool after the sizes, because ASSERT_EQ would print both texts, which can
        // run to megabytes.
        ASSERT_TRUE(bytes == expected) << round;
    }
}
