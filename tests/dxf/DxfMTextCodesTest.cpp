// An MTEXT's inline codes read as ezdxf's MTEXT parser reads its plain text:
// a table of the codes the common writers put in, and random contents built
// from them, each compared with ezdxf's lines.
#include "DxfTestSupport.h"

#include "dxf/store/DxfMTextCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes each byte as two lowercase hex digits, so a content holding blanks, backslashes or bytes
// beyond ASCII is a single word on its line: the three characters \PA become 5c5041. An empty
// content gives an empty string.
std::string Hex(const std::string& bytes)
{
    std::ostringstream out;
    // The loop variable is unsigned because a signed char of 0xC3 would turn into a negative int
    // and print as ffffffc3. The width holds for one output only, so it is set again for each
    // byte; without it 0x09 would be a single digit and shift every pair after it.
    for (unsigned char c : bytes)
        out << std::hex << std::setw(2) << std::setfill('0') << int(c);
    return out.str();
}

// Reverses Hex by taking the digits in pairs: c3a9 gives the two bytes C3 A9. An odd digit at the
// end is dropped, and a pair that does not start as a hex number makes std::stoi throw.
std::string Unhex(const std::string& hex)
{
    std::string bytes;
    // Written as i + 1 < size, not i < size - 1, since the size is unsigned and an empty string
    // would wrap round to a huge bound.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// ezdxf's lines of each content, and whether its parser failed on it.
struct PeerLines {
    // Both vectors run parallel to the contents passed in: index i is the result for content i.
    std::vector<std::vector<std::string>> lines;
    std::vector<bool> failed;
};

// Sends the whole batch through one run of the Python script: one hex line per content goes out in
// a file, and one printed line per content is read back in the same order.
PeerLines EzdxfPlain(const std::vector<std::string>& contents)
{
    TempDir dir;
    const std::string path = dir.file("contents.txt");
    {
        // The inner block closes the stream, and so flushes it, before the script opens the file.
        std::ofstream out(path);
        for (const std::string& c : contents)
            out << Hex(c) << "\n";
    }
    const std::string printed =
        RunCommand(std::string(kPython) + " " + TF_DXF_TEST_DIR + "/ezdxf_mtext.py plain " + path);
    PeerLines peer;
    std::istringstream in(printed);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        // The first word is the status and is taken off here, so that the loop below sees only the
        // text lines. Any word but ERROR counts as success.
        words >> first;
        peer.failed.push_back(first == "ERROR");
        std::vector<std::string> lines;
        std::string hex;
        // Reading by words skips blanks, so an empty text line needs a mark of its own, the dash.
        // After the status, "41 - 42" gives the three lines A, empty, B.
        while (words >> hex)
            lines.push_back(hex == "-" ? std::string() : Unhex(hex));
        peer.lines.push_back(std::move(lines));
    }
    return peer;
}

// Contents of a few dozen pieces: words, blanks, letters beyond ASCII,
// special characters, caret notation, and every inline code with good and
// bad values.
std::vector<std::string> RandomContents(size_t count)
{
    // Pieces are joined with nothing between them, so the unfinished ones take their values from
    // what follows: \H, 7 and ; make \H7; while \H before a brace has no value. Characters beyond
    // ASCII are whole pieces, which keeps every content valid UTF-8.
    static const std::vector<std::string> pieces = {"A",
                                                    "b",
                                                    "7",
                                                    " ",
                                                    "x",
                                                    "1",
                                                    ".",
                                                    "-",
                                                    "e",
                                                    ":",
                                                    ";",
                                                    "/",
                                                    "#",
                                                    "^",
                                                    "%",
                                                    "\xC3\xA9",
                                                    "\xE4\xB8\xAD",
                                                    "%%c",
                                                    "%%D",
                                                    "%%p",
                                                    "%%%",
                                                    "%%u",
                                                    "^J",
                                                    "^I",
                                                    "^M",
                                                    "^ ",
                                                    "^2",
                                                    "\\P",
                                                    "\\N",
                                                    "\\~",
                                                    "\\X",
                                                    "\\\\",
                                                    "\\{",
                                                    "\\}",
                                                    "{",
                                                    "}",
                                                    "\\L",
                                                    "\\l",
                                                    "\\O",
                                                    "\\o",
                                                    "\\K",
                                                    "\\k",
                                                    "\\S1/2;",
                                                    "\\S1^ 2;",
                                                    "\\S1#2;",
                                                    "\\Sa\\;b;",
                                                    "\\S",
                                                    "\\A1;",
                                                    "\\A",
                                                    "\\C3;",
                                                    "\\c255;",
                                                    "\\H2.5x;",
                                                    "\\H1:.5;",
                                                    "\\H",
                                                    "\\W0.8;",
                                                    "\\T1.1;",
                                                    "\\Q15;",
                                                    "\\Q-1e3",
                                                    "\\fArial|b1|i0;",
                                                    "\\F",
                                                    "\\pxqc;",
                                                    "\\pi1,l2;",
                                                    "\\pi1:.5;",
                                                    "\\pt1,r2,c3;",
                                                    "\\U+00B0",
                                                    "\\M",
                                                    "\\Z",
                                                    "\\"};
    // The fixed seed repeats the same contents on every run, so a failing one can be found again.
    // The standard leaves the distributions' algorithm open, so another standard library may build
    // other contents.
    std::mt19937 random(117);
    // Both bounds are inclusive, hence the size less one. A length of 0 gives an empty content.
    std::uniform_int_distribution<size_t> length(0, 14), piece(0, pieces.size() - 1);
    std::vector<std::string> contents;
    for (size_t i = 0; i < count; ++i) {
        std::string content;
        for (size_t n = length(random); n > 0; --n)
            content += pieces[piece(random)];
        contents.push_back(content);
    }
    return contents;
}

// Quotes each line so that blank and empty ones show in a failure message: A and an empty line
// print as ['A' '' ], no lines at all as [].
std::string Shown(const std::vector<std::string>& lines)
{
    std::string out = "[";
    for (const std::string& l : lines)
        out += "'" + l + "' ";
    return out + "]";
}

} // namespace

TEST(DxfMTextCodes, ContentsReadAsEzdxfReadsThem)
{
    // The codes as files hold them, named.
    const std::vector<std::pair<const char*, std::string>> table = {
        {"stacks", "A\\S1/2;B\\S1^ 2;C\\S1#2;D\\S1^2;"},
        {"strokes", "\\Lunder\\l \\Oover\\o \\Kstrike\\k"},
        {"column break", "col1\\Ncol2"},
        {"escapes", "a\\\\b \\{c\\}"},
        {"groups and fonts", "{\\fArial|b1|i0|c0|p34;bold} {\\H2.5x;\\C1;red}"},
        {"values without end", "\\H2x\\W0.8\\A1\\C3\\Q15\\T2end"},
        {"paragraph settings", "\\pxi-3,l3,t3;\\pxqc;centred\\P\\pi1:.5;"},
        {"no number", "\\H1:.5;x\\Hx;y"},
        {"unknown codes", "\\U+00B0 \\M+1A2B3 \\Z"},
        {"special characters", "%%c10 %%d %%p0.1 %%% %%u"},
        {"caret notation", "a^Jb^Ic^Md^ e"},
        {"line ends", "\\PA\\P\\PB\\P"},
        {"trailing backslash", "end\\"},
        {"empty", ""},
    };
    // The table goes in first, so an index below table.size() is a named case and the rest are
    // random.
    std::vector<std::string> contents;
    for (const auto& [name, content] : table)
        contents.push_back(content);
    const std::vector<std::string> random = RandomContents(3000);
    contents.insert(contents.end(), random.begin(), random.end());

    const PeerLines peer = EzdxfPlain(contents);
    // Stops the test here, because the loop indexes the peer's results by content and would run
    // past their end if the script printed too little.
    ASSERT_EQ(peer.lines.size(), contents.size());
    // Counts the contents ezdxf gave up on. With 3000 random ones the bound at the end is 150, so
    // a broken script cannot pass by failing on most of them.
    size_t failed = 0;
    for (size_t i = 0; i < contents.size(); ++i) {
        // The number counts from the start of the joined list, so with 14 table entries "random
        // 14" is the first random content.
        const std::string name = i < table.size() ? table[i].first : "random " + std::to_string(i);
        if (peer.failed[i]) {
            // A named case must be readable by ezdxf; a random one may fail and is skipped, as
            // there are no lines to compare it with.
            EXPECT_GE(i, table.size()) << name;
            ++failed;
            continue;
        }
        // Whole vectors are compared, so the number of lines and the empty ones among them must
        // agree too.
        const std::vector<std::string> lines = dxf_mtext_paragraphs(contents[i]);
        EXPECT_EQ(lines, peer.lines[i])
            << name << ": '" << contents[i] << "' " << Shown(lines) << " ezdxf " << Shown(peer.lines[i]);
    }
    // Only a stack that ends in a backslash stops ezdxf's parser.
    EXPECT_LT(failed, random.size() / 20);
}
