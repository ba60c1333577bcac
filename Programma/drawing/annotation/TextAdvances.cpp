#include "drawing/annotation/TextAdvances.h"

#include "drawing/annotation/GlyphShaping.h"
#include "drawing/styles/FontAliases.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Longer texts are shaped whole: a shaper cuts very long runs, and Qt adds
// advances in 32-bit fixed point.
constexpr size_t kLongestSum = 1000;
// Texts shaped whole that a font keeps.
constexpr size_t kShapedKept = 2048;

// The characters a text may be summed from: printable ASCII and Latin-1,
// save the soft hyphen and the no-break space, which shapers hide or swap;
// of the Latin or common script and left-to-right or neutral, so that a text
// of them is one run.
bool Summable(QChar c)
{
    const char16_t u = c.unicode();
    if (!((u >= 0x20 && u < 0x7F) || (u >= 0xA1 && u <= 0xFF && u != 0xAD)))
        return false;
    if (c.script() != QChar::Script_Latin && c.script() != QChar::Script_Common)
        return false;
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS:
        return true;
    default:
        return false;
    }
}

// Walks the Latin-1 code points of a UTF-8 text; false at any other
// character.
template <typename Visit> bool ForEachLatin1(const std::string& text, Visit visit)
{
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = uint8_t(text[i]);
        if (c >= 0x80) {
            if ((c != 0xC2 && c != 0xC3) || i + 1 == text.size() || (uint8_t(text[i + 1]) & 0xC0) != 0x80)
                return false;
            c = (c & 0x1F) << 6 | (uint8_t(text[++i]) & 0x3F);
        }
        if (!visit(c))
            return false;
    }
    return true;
}

} // namespace

CTextAdvances::CTextAdvances(std::string face, int pixels, int styleByte)
    : m_face(std::move(face)), m_pixels(pixels), m_styleByte(styleByte)
{
    const QFontMetricsF metrics(Font());
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    m_height = metrics.height();
}

QFont CTextAdvances::Font() const
{
    return MakeDrawingFont(m_face, m_pixels, m_styleByte);
}

double CTextAdvances::Advance(const std::string& text)
{
    double advance = 0.0;
    if (Sum(text, advance))
        return advance;
    if (auto it = m_shaped.find(text); it != m_shaped.end())
        return it->second;
    advance = ShapedAdvance(text);
    if (m_shaped.size() >= kShapedKept)
        m_shaped.clear();
    m_shaped.emplace(text, advance);
    return advance;
}

double CTextAdvances::ShapedAdvance(const std::string& text) const
{
    return QFontMetricsF(Font()).horizontalAdvance(QString::fromStdString(text));
}

bool CTextAdvances::Shape(const QString& text, int64_t& units) const
{
    const double scaled = QFontMetricsF(Font()).horizontalAdvance(text) * 64;
    if (!(std::fabs(scaled) < 1e9) || scaled != std::round(scaled))
        return false;
    units = int64_t(scaled);
    return true;
}

void CTextAdvances::SortCharacters()
{
    m_sorted = true;
    m_slot.fill(kNone);
    const QRawFont raw = QRawFont::fromFont(Font());
    if (!raw.isValid())
        return;
    std::vector<char16_t> candidates;
    std::vector<uint16_t> glyphs;
    for (char16_t c = 0x20; c <= 0xFF; ++c) {
        if (!Summable(QChar(c)))
            continue;
        // Only characters of the font itself: another one would make a run
        // of its own.
        const QList<quint32> glyph = raw.glyphIndexesForString(QString(QChar(c)));
        if (glyph.size() != 1 || glyph[0] == 0 || glyph[0] > 0xFFFF)
            continue;
        candidates.push_back(c);
        glyphs.push_back(uint16_t(glyph[0]));
    }
    std::vector<std::vector<uint16_t>> seconds;
    const std::vector<GlyphShaping> shaping = ClassifyGlyphShaping(
        [&raw](const char* tag) {
            const QByteArray bytes = raw.fontTable(tag);
            return std::string(bytes.constData(), size_t(bytes.size()));
        },
        glyphs, &seconds);
    std::vector<std::bitset<256>> joins;
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (shaping[k] == GlyphShaping::Contextual)
            continue;
        const char16_t c = candidates[k];
        const bool latin = QChar(c).script() == QChar::Script_Latin;
        // The lead goes in front of every pair: nothing may join it.
        if (latin && !m_lead && shaping[k] == GlyphShaping::Unpaired && seconds[k].empty())
            m_lead = c;
        std::bitset<256> join;
        for (size_t n = 0; n < candidates.size(); ++n)
            join[candidates[n]] =
                std::find(seconds[k].begin(), seconds[k].end(), glyphs[n]) != seconds[k].end();
        m_slot[c] = int16_t(m_characters.size());
        m_characters.push_back(c);
        m_latin.push_back(latin);
        joins.push_back(join);
    }
    if (std::any_of(joins.begin(), joins.end(), [](const std::bitset<256>& join) { return join.any(); }))
        m_joins = std::move(joins);
    for (std::vector<int32_t>& last : m_last)
        last.assign(m_characters.size(), kUnknown);
    m_summable = !m_characters.empty();
}

bool CTextAdvances::Sum(const std::string& text, double& advance)
{
    // One character is shaped whole, and kept, as a long text is.
    const size_t characters =
        size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
    if (characters < 2 || characters > kLongestSum)
        return false;
    if (!m_sorted)
        SortCharacters();
    bool latin = false;
    if (!m_summable || !ForEachLatin1(text, [&](unsigned c) {
            latin = latin || (m_slot[c] != kNone && m_latin[size_t(m_slot[c])]);
            return m_slot[c] != kNone;
        }))
        return false;
    const Run run = latin ? kLatin : kNeutral;
    if (run == kLatin && !m_lead)
        return false;
    int64_t units = 0;
    int16_t previous = kNone;
    bool known = ForEachLatin1(text, [&](unsigned c) {
        const int16_t at = m_slot[c];
        // A ligature may form here: the text is shaped whole.
        if (previous != kNone && !m_joins.empty() && m_joins[size_t(previous)][c])
            return false;
        const int32_t adds = previous == kNone ? 0 : Adds(run, previous, at);
        units += adds;
        previous = at;
        return adds != kUnknown;
    });
    const int32_t last = known ? Adds(run, previous, kNone) : kUnknown;
    if (last == kUnknown)
        return false;
    advance = double(units + last) / 64;
    return true;
}

int32_t CTextAdvances::Adds(Run run, int16_t at, int16_t next)
{
    auto character = [this](int16_t slot) { return QString(1, QChar(m_characters[size_t(slot)])); };
    if (next == kNone) {
        int32_t& last = m_last[run][size_t(at)];
        if (last == kUnknown)
            last = Measured(run, character(at), QString());
        return last;
    }
    const size_t n = m_characters.size();
    if (m_before[run].empty())
        m_before[run].assign(n * n, kUnknown);
    int32_t& before = m_before[run][size_t(at) * n + size_t(next)];
    if (before == kUnknown)
        before = Measured(run, character(at) + character(next), character(next));
    return before;
}

int32_t CTextAdvances::Measured(Run run, const QString& text, const QString& without)
{
    // A Latin run begins with the lead letter, whose advance no neighbour
    // changes, so that a pair of neutral characters is kerned as in a Latin
    // text.
    const QString lead = run == kLatin ? QString(QChar(m_lead)) : QString();
    int64_t whole = 0, part = 0;
    if (!Shape(lead + text, whole) || !Shape(lead + without, part)) {
        m_summable = false;
        return kUnknown;
    }
    return int32_t(whole - part);
}
