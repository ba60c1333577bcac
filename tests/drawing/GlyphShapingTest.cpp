// Which glyphs shaping only kerns, read from small layout tables made here:
// each table holds one script, one feature, one lookup and one subtable.

#include "drawing/annotation/GlyphShaping.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace {

// A, B and C are the glyphs handed to the classifier, in this order, so the expected lists below
// are read by position. kNotGiven appears in tables only, as a glyph that the text can never
// supply.
constexpr int A = 10, B = 11, C = 12, kNotGiven = 99;

// Builds font tables field by field, high byte first as OpenType stores numbers. Nothing here
// computes offsets: whoever appends a part must already have written its position.
class Bytes
{
public:
    // Negative values are masked by the callers: -50 & 0xFFFF is 0xFFCE, written as FF CE.
    Bytes& U16(int value)
    {
        bytes += char(value >> 8 & 0xFF);
        bytes += char(value & 0xFF);
        return *this;
    }
    Bytes& U32(uint32_t value) { return U16(int(value >> 16)).U16(int(value & 0xFFFF)); }
    // Must be four characters. The length is not checked, and a shorter tag would shift the fields
    // behind it away from their offsets.
    Bytes& Tag(std::string_view tag)
    {
        bytes += tag;
        return *this;
    }
    Bytes& Add(const Bytes& other)
    {
        bytes += other.bytes;
        return *this;
    }
    std::string bytes;
};

// Coverage format 1, a plain glyph list of 4 bytes plus 2 for each glyph. OpenType wants the
// glyphs in ascending order.
Bytes Coverage(std::initializer_list<int> glyphs)
{
    Bytes coverage;
    coverage.U16(1).U16(int(glyphs.size()));
    for (int glyph : glyphs)
        coverage.U16(glyph);
    return coverage;
}

// A pair adjustment of (first, second); valueFormat2 4 adjusts the second
// glyph's advance too.
Bytes Pair(int first, int second, int valueFormat2 = 0)
{
    // The pair set starts after five header fields and one offset, 6 * 2 = 12 bytes. It holds a
    // count, the second glyph and one value, or two values with valueFormat2, so the coverage
    // begins at 18 or 20.
    const int set = 12, setSize = valueFormat2 ? 8 : 6;
    Bytes pair;
    pair.U16(1).U16(set + setSize).U16(4).U16(valueFormat2).U16(1).U16(set);
    pair.U16(1).U16(second).U16(-50 & 0xFFFF);
    if (valueFormat2)
        pair.U16(20);
    return pair.Add(Coverage({first}));
}

// A ligature of first and second, or of first alone (second 0).
Bytes Ligature(int first, int second)
{
    Bytes ligature;
    // The ligature set is at 8 and its ligature at 12 (4 from the set). The component count
    // includes the first glyph, but only the later ones are listed: with a second glyph the count
    // is 2, one more field follows, and the coverage moves from 16 to 18.
    ligature.U16(1).U16(second ? 18 : 16).U16(1).U16(8).U16(1).U16(4).U16(200).U16(second ? 2 : 1);
    if (second)
        ligature.U16(second);
    return ligature.Add(Coverage({first}));
}

// A chained rule (coverage format): `input` followed by `lookahead`.
Bytes Chained(int input, int lookahead)
{
    Bytes chained;
    // Seven fields take 14 bytes and a coverage of one glyph takes 6, so the input coverage is at
    // 14 and the lookahead coverage at 20. The final 0 means that the rule applies no lookups; the
    // cases still expect Contextual when it can match.
    chained.U16(3).U16(0).U16(1).U16(14).U16(1).U16(20).U16(0);
    return chained.Add(Coverage({input})).Add(Coverage({lookahead}));
}

// The defaults describe Latin pair kerning in GPOS, so a case names only what differs. Designated
// initializers must follow the order of these members.
struct Lookup {
    std::string_view script = "latn";
    std::string_view feature = "kern";
    int type = 2;
    int flag = 0;
    Bytes subtable;
    bool variations = false;
};

std::string Layout(const Lookup& l)
{
    // The script list takes 20 bytes and the feature list 14. Without variations they start at 10
    // and 30, the lookup list at 44 and the subtable at 56. A version 1.1 header has 4 more bytes,
    // which moves everything behind it.
    const int header = l.variations ? 14 : 10, scripts = header, features = scripts + 20,
              lookups = features + 14;
    Bytes t;
    t.U16(1).U16(l.variations ? 1 : 0).U16(scripts).U16(features).U16(lookups);
    if (l.variations)
        t.U32(4);
    // One script with only a default language system. 0xFFFF says that no feature is required; the
    // single feature is listed by its index 0.
    t.U16(1).Tag(l.script).U16(8).U16(4).U16(0).U16(0).U16(0xFFFF).U16(1).U16(0);
    t.U16(1).Tag(l.feature).U16(8).U16(0).U16(1).U16(0);
    t.U16(1).U16(4).U16(l.type).U16(l.flag).U16(1).U16(8);
    return t.Add(l.subtable).bytes;
}

// A kerning table of one subtable of one pair.
std::string KerningTable(int left, int right, int format = 0)
{
    Bytes kern;
    // The subtable length is 14 header bytes plus 6 for the pair, 20. The format goes into the
    // high byte of the coverage field, so format 2 gives 0x0201; the bytes after it stay those of
    // a pair list.
    kern.U16(0).U16(1).U16(0).U16(20).U16(format << 8 | 1).U16(1).U16(6).U16(0).U16(0);
    return kern.U16(left).U16(right).U16(-30 & 0xFFFF).bytes;
}

std::string CharacterMap(int encoding = 1)
{
    // One Windows encoding record, where encoding 1 is Unicode and 0 is symbol. At offset 12 there
    // is only the format number 4, with no character mapping behind it.
    return Bytes().U16(0).U16(1).U16(3).U16(encoding).U32(12).U16(4).bytes;
}

std::string MarkClass(int glyph)
{
    // The 12-byte GDEF header points only to a class definition, which covers one glyph and gives
    // it class 3, a mark.
    return Bytes().U16(1).U16(0).U16(12).U16(0).U16(0).U16(0).U16(1).U16(glyph).U16(1).U16(3).bytes;
}

TEST(GlyphShaping, OnlyWhatShapingCanReachIsContextual)
{
    using enum GlyphShaping;
    struct Case {
        const char* name;
        std::map<std::string, std::string> tables;
        std::vector<GlyphShaping> expected;
    };
    std::string damaged = Layout({.subtable = Pair(A, B)});
    // Cuts the coverage, the last 6 bytes of the table, down to its format number: glyph count and
    // glyph are gone.
    damaged.resize(damaged.size() - 4);
    // Paired or Contextual goes to the glyph that starts the pair or rule, so B stays Unpaired in
    // a pair of A and B. Where the table as a whole can't be judged pair by pair, all three glyphs
    // become Contextual.
    const Case cases[] = {
        {"no layout tables", {}, {Unpaired, Unpaired, Unpaired}},
        {"a Latin kerning pair", {{"GPOS", Layout({.subtable = Pair(A, B)})}}, {Paired, Unpaired, Unpaired}},
        {"a default script's kerning pair",
         {{"GPOS", Layout({.script = "DFLT", .subtable = Pair(A, B)})}},
         {Paired, Unpaired, Unpaired}},
        {"a pair that adjusts its second glyph",
         {{"GPOS", Layout({.subtable = Pair(A, B, 4)})}},
         {Contextual, Unpaired, Unpaired}},
        {"a pair that skips base glyphs",
         {{"GPOS", Layout({.flag = 2, .subtable = Pair(A, B)})}},
         {Contextual, Unpaired, Unpaired}},
        {"kerning of another script",
         {{"GPOS", Layout({.script = "cyrl", .subtable = Pair(A, B)})}},
         {Unpaired, Unpaired, Unpaired}},
        {"a ligature of given glyphs",
         {{"GSUB", Layout({.feature = "liga", .type = 4, .subtable = Ligature(A, B)})}},
         {Contextual, Unpaired, Unpaired}},
        {"a ligature of a feature left off",
         {{"GSUB", Layout({.feature = "dlig", .type = 4, .subtable = Ligature(A, B)})}},
         {Unpaired, Unpaired, Unpaired}},
        {"a ligature needing a glyph not given",
         {{"GSUB", Layout({.feature = "liga", .type = 4, .subtable = Ligature(A, kNotGiven)})}},
         {Unpaired, Unpaired, Unpaired}},
        {"a chained rule given glyphs can fill",
         {{"GSUB", Layout({.feature = "calt", .type = 6, .subtable = Chained(A, B)})}},
         {Contextual, Unpaired, Unpaired}},
        {"a chained rule looking for a glyph not given",
         {{"GSUB", Layout({.feature = "calt", .type = 6, .subtable = Chained(A, kNotGiven)})}},
         {Unpaired, Unpaired, Unpaired}},
        {"a mark", {{"GDEF", MarkClass(B)}}, {Unpaired, Contextual, Unpaired}},
        {"a kerning table without GPOS kerning",
         {{"kern", KerningTable(B, C)}},
         {Unpaired, Paired, Unpaired}},
        {"a kerning table beside GPOS kerning",
         {{"GPOS", Layout({.subtable = Pair(A, B)})}, {"kern", KerningTable(B, C)}},
         {Paired, Unpaired, Unpaired}},
        {"a kerning table of classes",
         {{"kern", KerningTable(B, C, 2)}},
         {Contextual, Contextual, Contextual}},
        {"AAT rules", {{"morx", "rules"}}, {Contextual, Contextual, Contextual}},
        {"a symbol font", {{"cmap", CharacterMap(0)}}, {Contextual, Contextual, Contextual}},
        {"feature variations",
         {{"GPOS", Layout({.subtable = Pair(A, B), .variations = true})}},
         {Contextual, Contextual, Contextual}},
        {"a damaged table", {{"GPOS", damaged}}, {Contextual, Contextual, Contextual}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> tables = c.tables;
        // Adds a Unicode character map only if the case has none, so the symbol font keeps its
        // own.
        tables.try_emplace("cmap", CharacterMap());
        // An absent table is reported as an empty string. The lambda refers to the local map and
        // must not outlive this pass of the loop.
        const FontTableSource source = [&tables](const char* tag) {
            const auto it = tables.find(tag);
            return it == tables.end() ? std::string() : it->second;
        };
        EXPECT_EQ(ClassifyGlyphShaping(source, {A, B, C}), c.expected) << c.name;
    }
}

TEST(GlyphShaping, LigaturesTellTheirSecondGlyph)
{
    using enum GlyphShaping;
    using Seconds = std::vector<std::vector<uint16_t>>;
    struct Case {
        const char* name;
        Lookup lookup;
        std::vector<GlyphShaping> expected;
        Seconds seconds;
    };
    // When the caller asks for seconds, a plain ligature of two given glyphs is no longer
    // Contextual: A stays Unpaired and B is listed under it. Without that argument the same table
    // gives Contextual, as in the test above. Ligatures that a single second glyph can't describe,
    // because glyphs are skipped or there is only one component, remain Contextual.
    const Case cases[] = {
        {"a ligature of two given glyphs",
         {.feature = "liga", .type = 4, .subtable = Ligature(A, B)},
         {Unpaired, Unpaired, Unpaired},
         {{B}, {}, {}}},
        {"a ligature that skips base glyphs",
         {.feature = "liga", .type = 4, .flag = 2, .subtable = Ligature(A, B)},
         {Contextual, Unpaired, Unpaired},
         {{}, {}, {}}},
        {"a ligature of one glyph",
         {.feature = "liga", .type = 4, .subtable = Ligature(A, 0)},
         {Contextual, Unpaired, Unpaired},
         {{}, {}, {}}},
        {"a ligature needing a glyph not given",
         {.feature = "liga", .type = 4, .subtable = Ligature(A, kNotGiven)},
         {Unpaired, Unpaired, Unpaired},
         {{}, {}, {}}},
        {"a chained rule",
         {.feature = "calt", .type = 6, .subtable = Chained(A, B)},
         {Contextual, Unpaired, Unpaired},
         {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        const std::map<std::string, std::string> tables = {{"cmap", CharacterMap()},
                                                           {"GSUB", Layout(c.lookup)}};
        const FontTableSource source = [&tables](const char* tag) {
            const auto it = tables.find(tag);
            return it == tables.end() ? std::string() : it->second;
        };
        Seconds seconds;
        EXPECT_EQ(ClassifyGlyphShaping(source, {A, B, C}, &seconds), c.expected) << c.name;
        EXPECT_EQ(seconds, c.seconds) << c.name;
    }
}

} // namespace
