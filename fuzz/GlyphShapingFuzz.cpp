// Feeds arbitrary layout tables to the reader that tells which glyphs
// shaping only kerns. The input is a count of glyphs (one byte), the glyphs
// (two bytes each, big-endian), then the tables cmap, GSUB, GPOS, GDEF and
// kern, each after its length (four bytes, big-endian). Besides crashes and
// sanitizer reports, an answer of another length, one that changes from one
// call to the next, or one that tells a glyph given twice two ways is a
// fault.

#include "drawing/annotation/GlyphShaping.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    auto take = [&](size_t n) {
        const size_t from = at;
        at = std::min(size, at + n);
        return std::string(reinterpret_cast<const char*>(data) + from, at - from);
    };
    auto number = [&](size_t n) {
        uint32_t value = 0;
        for (unsigned char byte : take(n))
            value = value << 8 | byte;
        return value;
    };
    std::vector<uint16_t> glyphs(number(1));
    for (uint16_t& glyph : glyphs)
        glyph = uint16_t(number(2));
    std::map<std::string, std::string> tables;
    for (const char* tag : {"cmap", "GSUB", "GPOS", "GDEF", "kern"})
        tables[tag] = take(number(4));
    const FontTableSource source = [&tables](const char* tag) {
        const auto it = tables.find(tag);
        return it == tables.end() ? std::string() : it->second;
    };
    const std::vector<GlyphShaping> shaping = ClassifyGlyphShaping(source, glyphs);
    if (shaping.size() != glyphs.size() || ClassifyGlyphShaping(source, glyphs) != shaping)
        std::abort();
    std::map<uint16_t, GlyphShaping> told;
    for (size_t k = 0; k < glyphs.size(); ++k)
        if (!told.emplace(glyphs[k], shaping[k]).second && told[glyphs[k]] != shaping[k])
            std::abort();
    return 0;
}
