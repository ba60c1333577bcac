#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QFont;
class QString;

// The advances of texts in one measuring font (a face, a pixel size, bold
// or not), exactly as Qt's shaping gives them, for a fraction of its cost.
// Shaping a text is most of measuring it, and drawings are full of texts
// that differ (part numbers, coordinates): a text of characters that
// shaping only kerns in pairs (GlyphShaping) is summed from what each
// character adds before its right neighbour, shaped once per pair; any other
// text is shaped whole and kept. A character that only starts ligatures (the
// "f" of "fi") is summed where its right neighbour cannot continue one. A
// run is Latin as soon as it holds a Latin letter, and a shaper may kern
// Latin and neutral runs apart: pairs are measured in a run of the text's
// kind, behind a letter that starts no pair.
class CTextAdvances
{
public:
    CTextAdvances(std::string face, int pixels, int styleByte);
    bool Is(const std::string& face, int pixels, int styleByte) const
    {
        return m_pixels == pixels && m_styleByte == styleByte && m_face == face;
    }

    double Ascent() const { return m_ascent; }
    double Descent() const { return m_descent; }
    double Height() const { return m_height; }

    // The advance of a UTF-8 text.
    double Advance(const std::string& text);
    // The same, the text shaped whole and nothing kept.
    double ShapedAdvance(const std::string& text) const;

private:
    // A character's place in the tables, or kNone.
    static constexpr int16_t kNone = -1;
    static constexpr int32_t kUnknown = INT32_MIN;
    // A run's kind: its shaper may choose its features by it.
    enum Run { kLatin, kNeutral };

    QFont Font() const;
    // The advance in 64ths of a pixel, as Qt adds it up; false when it is
    // not a whole number of them.
    bool Shape(const QString& text, int64_t& units) const;
    void SortCharacters();
    bool Sum(const std::string& text, double& advance);
    // What a character adds in front of another (`next` kNone: at the end).
    int32_t Adds(Run run, int16_t at, int16_t next);
    int32_t Measured(Run run, const QString& text, const QString& without);

    std::string m_face;
    int m_pixels;
    int m_styleByte;
    double m_ascent = 0.0;
    double m_descent = 0.0;
    double m_height = 0.0;

    bool m_sorted = false;
    bool m_summable = false;
    std::array<int16_t, 256> m_slot{};
    std::vector<char16_t> m_characters;
    std::vector<bool> m_latin;
    // Per character, the characters that may not follow it in a sum: the
    // seconds of the ligatures it starts (empty when the font has none).
    std::vector<std::bitset<256>> m_joins;
    // A Latin letter that starts no pair, in front of a Latin run's pairs.
    char16_t m_lead = 0;
    // Per run kind: each character's advance at the end of a run, and
    // what it adds in front of each other one.
    std::vector<int32_t> m_last[2];
    std::vector<int32_t> m_before[2];

    std::unordered_map<std::string, double> m_shaped;
};
