#include "drawing/annotation/GlyphShaping.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

// The layout tables are read only as far as they say where a change can
// start. A lookup's subtables start at the glyphs of their coverage
// (ligatures and contextual rules only where the rest of a rule can be found
// among the given glyphs too). Single and pair adjustments keep a run's
// width a sum over its pairs, as long as a pair does not adjust its second
// glyph: the shaper would then skip that glyph as the first of the next
// pair.
namespace {

// The features a shaper turns on by itself for a horizontal left-to-right
// run of the default (Latin and common) shaping, and those it keeps for its
// own use.
constexpr std::string_view kShaperFeatures[] = {
    "rvrn", "ltra", "ltrm", "frac", "numr", "dnom", "rand", "trak", "HARF", "BUZZ", "Harf", "Buzz", "abvm",
    "blwm", "ccmp", "locl", "mark", "mkmk", "rlig", "calt", "clig", "curs", "dist", "kern", "liga", "rclt"};

// The scripts a Latin or neutral run can take its features from: its own
// tag, and the defaults a shaper falls back on.
constexpr std::string_view kRunScripts[] = {"latn", "zyyy", "DFLT", "dflt"};

// Reads of all tables together; a damaged or hostile font ends the scan
// here rather than keep it long.
constexpr long kReadBudget = 20'000'000;

// Big-endian reads inside one table. A read past its end (or past the
// budget) answers 0 and marks the table failed; loops whose counts come from
// the table read on every turn, so they end too.
class Table
{
public:
    Table(std::string bytes, long& budget) : m_bytes(std::move(bytes)), m_budget(budget) {}
    bool Present() const { return !m_bytes.empty(); }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    uint16_t U16(size_t at)
    {
        if (--m_budget < 0 || at >= m_bytes.size() || m_bytes.size() - at < 2) {
            m_failed = true;
            return 0;
        }
        return uint16_t(uint8_t(m_bytes[at]) << 8 | uint8_t(m_bytes[at + 1]));
    }
    uint32_t U32(size_t at) { return uint32_t(U16(at)) << 16 | U16(at + 2); }
    std::string_view Tag(size_t at)
    {
        U32(at);
        return m_failed ? std::string_view() : std::string_view(m_bytes).substr(at, 4);
    }

private:
    std::string m_bytes;
    long& m_budget;
    bool m_failed = false;
};

enum class Lookups { Substitution, Positioning };

// What is known of the given glyphs, each once.
struct Scan {
    explicit Scan(const std::vector<uint16_t>& given)
    {
        for (uint16_t glyph : given)
            slot.emplace(glyph, 0);
        for (auto& [glyph, index] : slot) {
            index = int(glyphs.size());
            glyphs.push_back(glyph);
        }
        other.resize(glyphs.size());
        paired.resize(glyphs.size());
        seconds.resize(glyphs.size());
    }
    bool Has(uint16_t glyph) const { return slot.count(glyph) != 0; }

    std::vector<uint16_t> glyphs;
    std::map<uint16_t, int> slot;
    // A substitution, contextual rule or attachment can start at the glyph.
    std::vector<bool> other;
    // A pair adjustment can start at the glyph.
    std::vector<bool> paired;
    // The second glyphs of the ligatures that can start at the glyph.
    std::vector<std::set<uint16_t>> seconds;
};

// Each given glyph's index in the coverage table at `at`, -1 where it has
// none. Glyphs and ranges must ascend: a shaper looks them up by halving.
std::vector<int> Covered(Table& t, size_t at, const Scan& s)
{
    std::vector<int> index(s.glyphs.size(), -1);
    const uint16_t format = t.U16(at), count = t.U16(at + 2);
    if (format != 1 && format != 2)
        t.Fail();
    long previous = -1;
    for (uint32_t i = 0; i < count && !t.Failed(); ++i) {
        uint16_t first = 0, last = 0, start = uint16_t(i);
        if (format == 1) {
            first = last = t.U16(at + 4 + 2 * i);
        } else {
            first = t.U16(at + 4 + 6 * i);
            last = t.U16(at + 6 + 6 * i);
            start = t.U16(at + 8 + 6 * i);
        }
        if (first <= previous || last < first)
            t.Fail();
        previous = last;
        for (auto it = s.slot.lower_bound(first); it != s.slot.end() && it->first <= last; ++it)
            index[size_t(it->second)] = start + (it->first - first);
    }
    return index;
}

bool AnyCovered(Table& t, size_t at, const Scan& s)
{
    const std::vector<int> index = Covered(t, at, s);
    return std::any_of(index.begin(), index.end(), [](int i) { return i >= 0; });
}

// Each given glyph's class in the class definition at `at` (0 unlisted).
std::vector<uint16_t> Classes(Table& t, size_t at, const Scan& s)
{
    std::vector<uint16_t> classes(s.glyphs.size(), 0);
    const uint16_t format = t.U16(at);
    if (format == 1) {
        const uint16_t first = t.U16(at + 2), count = t.U16(at + 4);
        for (size_t k = 0; k < s.glyphs.size(); ++k)
            if (s.glyphs[k] >= first && s.glyphs[k] - first < count)
                classes[k] = t.U16(at + 6 + 2 * size_t(s.glyphs[k] - first));
        return classes;
    }
    if (format != 2) {
        t.Fail();
        return classes;
    }
    const uint16_t count = t.U16(at + 2);
    long previous = -1;
    for (uint32_t i = 0; i < count && !t.Failed(); ++i) {
        const uint16_t first = t.U16(at + 4 + 6 * i), last = t.U16(at + 6 + 6 * i);
        const uint16_t value = t.U16(at + 8 + 6 * i);
        if (first <= previous || last < first)
            t.Fail();
        previous = last;
        for (auto it = s.slot.lower_bound(first); it != s.slot.end() && it->first <= last; ++it)
            classes[size_t(it->second)] = value;
    }
    return classes;
}

// The classes of the class definition at `at` that some given glyph has.
std::set<uint16_t> ClassesPresent(Table& t, size_t at, const Scan& s)
{
    const std::vector<uint16_t> classes = Classes(t, at, s);
    return std::set<uint16_t>(classes.begin(), classes.end());
}

// A sequence of `count` glyphs (or classes, with `present`) at `at` that the
// given glyphs can fill.
bool Fillable(Table& t, size_t at, uint32_t count, const Scan& s, const std::set<uint16_t>* present)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t value = t.U16(at + 2 * i);
        if (t.Failed() || (present ? present->count(value) == 0 : !s.Has(value)))
            return false;
    }
    return true;
}

// A ligature subtable: starts where all components of a ligature are given.
// A ligature of two glyphs or more whose lookup skips no base glyph or
// ligature matches the glyph's right neighbour as its second component
// (marks, which it may skip, are Contextual themselves): that second is
// kept. Any other starts a change as such.
void ScanLigatures(Table& t, size_t at, uint16_t flag, Scan& s)
{
    const std::vector<int> index = Covered(t, at + t.U16(at + 2), s);
    const uint16_t sets = t.U16(at + 4);
    const bool neighbourly = (flag & 0x6) == 0;
    for (size_t k = 0; k < index.size(); ++k) {
        if (index[k] < 0 || index[k] >= sets)
            continue;
        const size_t set = at + t.U16(at + 6 + 2 * size_t(index[k]));
        const uint16_t count = t.U16(set);
        for (uint32_t l = 0; l < count && !s.other[k] && !t.Failed(); ++l) {
            const size_t ligature = set + t.U16(set + 2 + 2 * l);
            const uint16_t components = t.U16(ligature + 2);
            if (components != 0 && !Fillable(t, ligature + 4, components - 1u, s, nullptr))
                continue;
            if (components < 2 || !neighbourly)
                s.other[k] = true;
            else
                s.seconds[k].insert(t.U16(ligature + 4));
        }
    }
}

// A contextual subtable (chained or not; glyph, class or coverage rules):
// starts where a rule can be filled from the given glyphs.
void ScanContext(Table& t, size_t at, bool chained, Scan& s)
{
    const uint16_t format = t.U16(at);
    if (format == 3) {
        std::vector<size_t> places;
        size_t first = 0;
        auto take = [&](size_t list, uint16_t count, bool input) {
            for (uint32_t i = 0; i < count; ++i) {
                const size_t coverage = at + t.U16(list + 2 * i);
                if (input && i == 0)
                    first = coverage;
                else
                    places.push_back(coverage);
            }
            return list + 2 * size_t(count);
        };
        uint16_t inputs = 0;
        if (chained) {
            size_t p = at + 2;
            p = take(p + 2, t.U16(p), false);
            inputs = t.U16(p);
            p = take(p + 2, inputs, true);
            take(p + 2, t.U16(p), false);
        } else {
            inputs = t.U16(at + 2);
            take(at + 6, inputs, true);
        }
        if (inputs == 0)
            return;
        for (size_t coverage : places)
            if (!AnyCovered(t, coverage, s))
                return;
        const std::vector<int> index = Covered(t, first, s);
        for (size_t k = 0; k < index.size(); ++k)
            if (index[k] >= 0)
                s.other[k] = true;
        return;
    }
    if (format != 1 && format != 2) {
        t.Fail();
        return;
    }
    const std::vector<int> index = Covered(t, at + t.U16(at + 2), s);
    // Where the rule sets are, and the classes of backtrack, input and
    // lookahead that given glyphs have.
    size_t sets = at + 4;
    std::set<uint16_t> present[3];
    std::vector<uint16_t> inputClass;
    if (format == 2) {
        const int definitions = chained ? 3 : 1;
        for (int d = 0; d < definitions; ++d)
            present[d] = ClassesPresent(t, at + t.U16(at + 4 + 2 * size_t(d)), s);
        if (!chained)
            present[1] = present[2] = present[0];
        inputClass = Classes(t, at + t.U16(at + (chained ? 6 : 4)), s);
        sets = at + (chained ? 10 : 6);
    }
    const uint16_t setCount = t.U16(sets);
    for (size_t k = 0; k < index.size(); ++k) {
        if (index[k] < 0)
            continue;
        const uint32_t which = format == 1 ? uint32_t(index[k]) : inputClass[k];
        const uint16_t offset = which < setCount ? t.U16(sets + 2 + 2 * which) : 0;
        if (offset == 0)
            continue;
        const size_t set = at + offset;
        const uint16_t rules = t.U16(set);
        for (uint32_t r = 0; r < rules && !s.other[k] && !t.Failed(); ++r) {
            const size_t rule = set + t.U16(set + 2 + 2 * r);
            auto fill = [&](size_t list, uint32_t count, int place) {
                return Fillable(t, list, count, s, format == 2 ? &present[place] : nullptr);
            };
            if (!chained) {
                const uint16_t inputs = t.U16(rule);
                s.other[k] = inputs == 0 || fill(rule + 4, inputs - 1u, 1);
                continue;
            }
            const uint16_t backtrack = t.U16(rule);
            const size_t input = rule + 2 + 2 * size_t(backtrack);
            const uint16_t inputs = t.U16(input);
            const size_t lookahead = input + 2 + 2 * size_t(inputs > 0 ? inputs - 1 : 0);
            s.other[k] = fill(rule + 2, backtrack, 0) && (inputs == 0 || fill(input + 2, inputs - 1u, 1)) &&
                         fill(lookahead + 2, t.U16(lookahead), 2);
        }
    }
}

void MarkCovered(Table& t, size_t coverage, Scan& s)
{
    const std::vector<int> index = Covered(t, coverage, s);
    for (size_t k = 0; k < index.size(); ++k)
        if (index[k] >= 0)
            s.other[k] = true;
}

void ScanSubtable(Table& t, size_t at, uint16_t type, Lookups kind, uint16_t flag, Scan& s)
{
    const uint16_t extension = kind == Lookups::Substitution ? 7 : 9;
    if (type == extension) {
        type = t.U16(at + 2);
        at += t.U32(at + 4);
        if (type == extension)
            t.Fail();
    }
    if (kind == Lookups::Substitution) {
        switch (type) {
        case 4:
            return ScanLigatures(t, at, flag, s);
        case 5:
        case 6:
            return ScanContext(t, at, type == 6, s);
        case 1:
        case 2:
        case 3:
        case 8:
            return MarkCovered(t, at + t.U16(at + 2), s);
        default:
            return t.Fail();
        }
    }
    switch (type) {
    case 1:
    case 2: {
        // A pair that adjusts its second glyph, or a lookup that skips
        // base glyphs or ligatures, does not kern neighbours only.
        const bool pairwise = type == 1 || (t.U16(at + 6) == 0 && (flag & 0x6) == 0);
        const std::vector<int> index = Covered(t, at + t.U16(at + 2), s);
        for (size_t k = 0; k < index.size(); ++k) {
            if (index[k] < 0)
                continue;
            if (!pairwise)
                s.other[k] = true;
            else if (type == 2)
                s.paired[k] = true;
        }
        return;
    }
    case 7:
    case 8:
        return ScanContext(t, at, type == 8, s);
    case 3:
    case 4:
    case 5:
    case 6:
        return MarkCovered(t, at + t.U16(at + 2), s);
    default:
        return t.Fail();
    }
}

bool IsShaperFeature(std::string_view tag)
{
    return std::find(std::begin(kShaperFeatures), std::end(kShaperFeatures), tag) !=
           std::end(kShaperFeatures);
}

// The lookups of one language system: those of its shaper features and of
// its required feature; and whether it has kerning.
struct LanguageSystem {
    std::set<uint16_t> lookups;
    bool kerning = false;
};

// Scans the lookups of one layout table (GSUB or GPOS) that a Latin or
// neutral run can meet; returns the language systems of the scripts such a
// run can pick.
std::vector<LanguageSystem> ScanLayout(Table& t, Lookups kind, Scan& s)
{
    std::vector<LanguageSystem> runSystems;
    if (!t.Present())
        return runSystems;
    // Feature variations swap lookups by conditions not read here.
    if (t.U16(0) != 1 || (t.U16(2) >= 1 && t.U32(10) != 0)) {
        t.Fail();
        return runSystems;
    }
    const size_t scripts = t.U16(4), features = t.U16(6), lookups = t.U16(8);
    const uint16_t featureCount = t.U16(features);
    std::set<uint16_t> used;
    auto system = [&](size_t at) {
        LanguageSystem language;
        const uint16_t required = t.U16(at + 2), count = t.U16(at + 4);
        for (uint32_t i = 0; i <= count && !t.Failed(); ++i) {
            const uint16_t feature = i < count ? t.U16(at + 6 + 2 * i) : required;
            if (i == count && feature == 0xFFFF)
                break;
            if (feature >= featureCount) {
                t.Fail();
                break;
            }
            const std::string_view tag = t.Tag(features + 2 + 6 * size_t(feature));
            if (i < count && !IsShaperFeature(tag))
                continue;
            language.kerning = language.kerning || (i < count && tag == "kern");
            const size_t table = features + t.U16(features + 6 + 6 * size_t(feature));
            const uint16_t indices = t.U16(table + 2);
            for (uint32_t l = 0; l < indices; ++l)
                language.lookups.insert(t.U16(table + 4 + 2 * l));
        }
        return language;
    };
    const uint16_t scriptCount = t.U16(scripts);
    for (uint32_t i = 0; i < scriptCount && !t.Failed(); ++i) {
        const std::string_view tag = t.Tag(scripts + 2 + 6 * i);
        if (std::find(std::begin(kRunScripts), std::end(kRunScripts), tag) == std::end(kRunScripts))
            continue;
        const size_t script = scripts + t.U16(scripts + 6 + 6 * i);
        std::vector<size_t> systems;
        if (const uint16_t standard = t.U16(script))
            systems.push_back(script + standard);
        const uint16_t languages = t.U16(script + 2);
        for (uint32_t l = 0; l < languages; ++l)
            systems.push_back(script + t.U16(script + 8 + 6 * l));
        for (size_t at : systems) {
            runSystems.push_back(system(at));
            used.insert(runSystems.back().lookups.begin(), runSystems.back().lookups.end());
        }
    }
    const uint16_t lookupCount = t.U16(lookups);
    for (uint16_t lookup : used) {
        if (lookup >= lookupCount)
            t.Fail();
        if (t.Failed())
            break;
        const size_t at = lookups + t.U16(lookups + 2 + 2 * size_t(lookup));
        const uint16_t type = t.U16(at), flag = t.U16(at + 2), subtables = t.U16(at + 4);
        for (uint32_t i = 0; i < subtables && !t.Failed(); ++i)
            ScanSubtable(t, at + t.U16(at + 6 + 2 * i), type, kind, flag, s);
    }
    return runSystems;
}

// A Unicode character map, and none that maps symbols.
bool UnicodeCharacterMap(Table& cmap)
{
    bool unicode = false;
    const uint16_t count = cmap.U16(2);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t platform = cmap.U16(4 + 8 * i), encoding = cmap.U16(6 + 8 * i);
        if (platform == 3 && encoding == 0)
            return false;
        unicode = unicode || platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    }
    return unicode && !cmap.Failed();
}

// The kerning table, which a shaper applies where the language system it
// picked has no GPOS kerning: pairs only (format 0), each adding to the
// advances of its two glyphs. Marks the given glyphs that lead a pair.
void ScanKerningTable(Table& t, Scan& s)
{
    if (t.U16(0) != 0)
        return t.Fail(); // the other version is shaped by AAT rules
    const uint16_t count = t.U16(2);
    size_t at = 4;
    for (uint32_t i = 0; i < count && !t.Failed(); ++i) {
        const uint16_t length = t.U16(at + 2), coverage = t.U16(at + 4);
        if (coverage >> 8 != 0 || length < 14)
            return t.Fail();
        // Vertical and cross-stream kerning leave advances as they are.
        if ((coverage & 0x1) && !(coverage & 0x4)) {
            const uint16_t pairs = t.U16(at + 6);
            for (uint32_t p = 0; p < pairs && !t.Failed(); ++p) {
                const auto it = s.slot.find(t.U16(at + 14 + 6 * p));
                if (it != s.slot.end())
                    s.paired[size_t(it->second)] = true;
            }
        }
        at += length;
    }
}

} // namespace

std::vector<GlyphShaping> ClassifyGlyphShaping(const FontTableSource& tables,
                                               const std::vector<uint16_t>& glyphs,
                                               std::vector<std::vector<uint16_t>>* ligatureSeconds)
{
    std::vector<GlyphShaping> shaping(glyphs.size(), GlyphShaping::Contextual);
    if (ligatureSeconds)
        ligatureSeconds->assign(glyphs.size(), {});
    for (const char* tag : {"morx", "mort", "kerx", "trak"})
        if (!tables(tag).empty())
            return shaping;
    long budget = kReadBudget;
    Table cmap(tables("cmap"), budget);
    if (!UnicodeCharacterMap(cmap))
        return shaping;
    Scan scan(glyphs);
    Table gsub(tables("GSUB"), budget), gpos(tables("GPOS"), budget), gdef(tables("GDEF"), budget);
    Table kern(tables("kern"), budget);
    ScanLayout(gsub, Lookups::Substitution, scan);
    const std::vector<LanguageSystem> positioning = ScanLayout(gpos, Lookups::Positioning, scan);
    if (kern.Present() &&
        (positioning.empty() || std::any_of(positioning.begin(), positioning.end(),
                                            [](const LanguageSystem& l) { return !l.kerning; })))
        ScanKerningTable(kern, scan);
    std::vector<uint16_t> classes(scan.glyphs.size(), 0);
    if (gdef.Present() && gdef.U16(0) == 1 && gdef.U16(4) != 0)
        classes = Classes(gdef, gdef.U16(4), scan);
    if (gsub.Failed() || gpos.Failed() || gdef.Failed() || kern.Failed())
        return shaping;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const size_t at = size_t(scan.slot.at(glyphs[k]));
        // Marks are skipped between the glyphs of a pair.
        if (scan.other[at] || classes[at] == 3 || glyphs[k] == 0)
            continue;
        if (!scan.seconds[at].empty()) {
            if (!ligatureSeconds)
                continue;
            (*ligatureSeconds)[k].assign(scan.seconds[at].begin(), scan.seconds[at].end());
        }
        shaping[k] = scan.paired[at] ? GlyphShaping::Paired : GlyphShaping::Unpaired;
    }
    return shaping;
}
