/*
 * Checks and converts text between UTF-8 and Windows-1252. One strict sequence test serves all
 * three public functions: validation steps through the text with it, decoding uses it to tell real
 * UTF-8 from single legacy bytes, and the conversion to Windows-1252 first decodes its input so
 * that it can walk sequences known to be valid.
 */
#include "core/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes map to their C1 code points.
const char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8SequenceLength(std::string_view s, size_t i)
{
    // The caller guarantees i < s.size(); the bytes after the first are read only once the length
    // is checked.
    auto b = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = b(i);
    if (c < 0x80)
        return 1;
    size_t n;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is indexed by length, so C0 80, which decodes to 0 in two bytes, is refused.
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void appendUtf8(std::string& out, char32_t cp)
{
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

char32_t cp1252ToUnicode(uint8_t c)
{
    return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char32_t(c);
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        // Plain ASCII, as settings files mostly are, eight bytes at a time.
        uint64_t word = 0;
        // The mask tests the top bit of all eight bytes at once, whatever the byte order; memcpy
        // allows any alignment. A block with a non-ASCII byte goes one sequence at a time.
        if (i + 8 <= bytes.size() &&
            (std::memcpy(&word, bytes.data() + i, 8), !(word & 0x8080808080808080ull))) {
            i += 8;
            continue;
        }
        size_t n = utf8SequenceLength(bytes, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string DecodeLegacyText(std::string_view bytes)
{
    std::string out;
    // Only a first estimate: a legacy byte grows to two or three bytes, as 0xE9 becomes C3 A9.
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t n = utf8SequenceLength(bytes, i);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            appendUtf8(out, cp1252ToUnicode(uint8_t(bytes[i])));
            ++i;
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    // After this every sequence is valid, so n below is never 0 and the loop always advances.
    std::string valid = DecodeLegacyText(utf8);
    std::string out;
    out.reserve(valid.size());
    for (size_t i = 0; i < valid.size();) {
        size_t n = utf8SequenceLength(valid, i);
        char32_t cp = uint8_t(valid[i]) & (n == 1 ? 0x7F : n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (uint8_t(valid[i + k]) & 0x3F);
        i += n;
        // 0x80 to 0x9F are left out because those bytes stand for other characters; the table
        // search below finds their code points.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += char(cp);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp)
                mapped = char(0x80 + k);
        out += mapped;
    }
    return out;
}
