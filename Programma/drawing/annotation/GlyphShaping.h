#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A font's table by its four-letter tag; empty when the font has none.
using FontTableSource = std::function<std::string(const char* tag)>;

// What shaping can do to a glyph in a left-to-right run of Latin or neutral
// characters, with the layout features a shaper turns on by itself.
enum class GlyphShaping : uint8_t {
    // A substitution, a contextual rule or an attachment may start at it, or
    // the font is shaped by rules not read here (AAT tables, feature
    // variations, symbol fonts, tables that do not read).
    Contextual,
    // Adjusted alone, or as the first glyph of a pair with its right
    // neighbour (and as the second of pairs others start).
    Paired,
    // Adjusted alone, or as the second glyph of a pair only.
    Unpaired,
};

// In a run of glyphs none of which is Contextual, the run's width is the sum
// of what each glyph and its right neighbour give, and an Unpaired glyph in
// front of a run adds its own advance only.
//
// With `ligatureSeconds` given, a glyph whose only rules are ligatures that
// match neighbour by neighbour is classified by its kerning, and its entry
// lists the glyphs that can come second in them: in a run where no such
// glyph is followed by one of its seconds, no ligature forms and the sum
// holds. The other entries are left empty.
std::vector<GlyphShaping> ClassifyGlyphShaping(const FontTableSource& tables,
                                               const std::vector<uint16_t>& glyphs,
                                               std::vector<std::vector<uint16_t>>* ligatureSeconds = nullptr);
