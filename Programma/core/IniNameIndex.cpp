/*
 * Orders names by their bytes with A to Z folded to lower case; the prefix test uses the same
 * comparison, so both agree on what is equal.
 */
#include "core/IniNameIndex.h"

#include <cstring>

namespace {

unsigned char foldedByte(char c)
{
    // Unsigned, so bytes from 0x80 up sort after ASCII, not as negative numbers.
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

} // namespace

int CompareFolded(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n;) {
        // Names compared are mostly alike, in the same letters: the equal
        // bytes are passed eight at a time.
        uint64_t x = 0, y = 0;
        // A block that differs, perhaps only in case, falls through to the single-byte step below.
        if (i + 8 <= n && (std::memcpy(&x, a.data() + i, 8), std::memcpy(&y, b.data() + i, 8), x == y)) {
            i += 8;
            continue;
        }
        const unsigned char ca = foldedByte(a[i]), cb = foldedByte(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
    }
    // The shorter name sorts first: "Key" before "key1".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix)
{
    // An empty prefix matches every text.
    return text.size() >= prefix.size() && CompareFolded(text.substr(0, prefix.size()), prefix) == 0;
}
