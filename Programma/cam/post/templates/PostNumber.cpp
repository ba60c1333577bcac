/*
 * Turns text into numbers and numbers into text for the templates, with printf's rounding and
 * padding but without calling it. The readers take the longest number at the front of a text and
 * ignore what follows. A format is parsed once from its width text by the constructor; Put then
 * writes values with it, by exact whole-number arithmetic where the digits fit 64 bits and through
 * std::to_chars otherwise. Put can also hand back the number a reader of its text would get,
 * rounding included.
 */
#include "cam/post/templates/PostNumber.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipBlanks(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

size_t SkipDigits(std::string_view text, size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// The digits as a number, or -1 above limit.
int SmallNumber(std::string_view digits, int limit)
{
    // The limit is tested after each digit, so a long run of digits cannot overflow n. No digits
    // at all give 0.
    int n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
        if (n > limit)
            return -1;
    }
    return n;
}

// The longest number text: the 309 whole digits of the largest double, the
// point and 99 decimals.
constexpr int kWidthLimit = 99;
// The sign needs no room here, as Put appends it to the output itself.
constexpr int kLongestNumber = 309 + 1 + kWidthLimit;

// Powers of ten, all exact as whole numbers and as doubles.
constexpr int kFastDecimals = 20;
template <typename T> constexpr std::array<T, kFastDecimals> PowersOfTen()
{
    std::array<T, kFastDecimals> powers{};
    uint64_t power = 1;
    for (T& p : powers) {
        p = T(power);
        // After the last entry, 10^19, this wraps round, which is defined for unsigned numbers,
        // and the result is not used.
        power *= 10;
    }
    return powers;
}
constexpr auto kPowers = PowersOfTen<uint64_t>();
constexpr auto kTens = PowersOfTen<double>();
// Below this every whole number is a double.
constexpr uint64_t kExactWhole = uint64_t(1) << 53;

// magnitude · 10^decimals rounded to a whole number as printf rounds it:
// the exact binary value, a tie to even. False past 64 bits.
bool ScaledDigits(double magnitude, int decimals, uint64_t& digits)
{
    using Wide = unsigned __int128;
    // magnitude = mantissa · 2^exponent, exactly.
    const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    // The magnitude must be finite and not negative: a sign bit would end up in the exponent here.
    const int biased = int(bits >> 52);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    // Zero and subnormal numbers have no hidden leading bit and share this exponent; the others
    // get both set below.
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    // Below 2^53 · 10^19 < 2^117.
    const Wide scaled = Wide(mantissa) * kPowers[decimals];
    Wide whole = 0;
    if (exponent >= 0) {
        if (exponent >= 64 || (scaled >> (64 - exponent)) != 0)
            return false;
        whole = scaled << exponent;
    } else if (exponent > -128) {
        // The shift is 1 to 127, within the 128 bits of Wide. For 0.125 at 2 decimals, scaled is
        // 100 · 2^52 and the shift 55, so whole is 12 with exactly half left: the tie stays at the
        // even 12. 0.375 gives 37 and a half, and goes up to 38.
        const int shift = -exponent;
        whole = scaled >> shift;
        const Wide rest = scaled - (whole << shift), half = Wide(1) << (shift - 1);
        if (rest > half || (rest == half && (whole & 1) != 0))
            ++whole;
    } // else less than half of the last decimal: 0
    if ((whole >> 64) != 0)
        return false;
    digits = uint64_t(whole);
    return true;
}

// Writes digits / 10^decimals with that many decimals; returns the end.
char* WriteScaled(char* text, uint64_t digits, int decimals)
{
    char* end = std::to_chars(text, text + 20, digits / kPowers[decimals]).ptr;
    if (decimals == 0)
        return end;
    *end = '.';
    // Filled from the last decimal back to the point, which keeps the zeros in front: 1005 at 3
    // decimals has the fraction 5 and becomes "1.005".
    uint64_t fraction = digits % kPowers[decimals];
    for (int i = decimals; i > 0; --i) {
        end[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return end + 1 + decimals;
}

double ReadFixed(const char* first, const char* last)
{
    double value = 0;
    std::from_chars(first, last, value, std::chars_format::fixed);
    return value;
}

} // namespace

// Finds the end of the number first and converts only that part, so "12.5mm" gives 12.5, and words
// such as "inf" or the x of "0x10" never reach the conversion. A text without digits gives 0.
double ReadPostNumber(std::string_view text)
{
    const size_t start = SkipBlanks(text);
    size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t wholeStart = i;
    i = SkipDigits(text, i);
    bool digits = i > wholeStart;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = i + 1;
        const size_t fractionEnd = SkipDigits(text, fraction);
        if (digits || fractionEnd > fraction) {
            digits = true;
            i = fractionEnd;
        }
    }
    if (!digits)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        // An exponent counts only with digits of its own: "2e+" reads as 2.
        const size_t exponentEnd = SkipDigits(text, e);
        if (exponentEnd > e)
            i = exponentEnd;
    }
    const std::string number(text.substr(start, i - start));
    return StrToDoubleC(number.c_str());
}

int ReadPostInteger(std::string_view text)
{
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        n = n * 10 + (text[i] - '0');
        // Stopping here keeps n far from overflow and clamps the result. -2147483648 also leaves
        // this way, with its right value, as its digits alone exceed INT_MAX.
        if (n > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -n : n);
}

int PostCharCode(std::string_view inner)
{
    // 0 means "no character code", so a code is 1 to 255 without leading zeros: "65" gives 65,
    // while "065" and "300" give 0.
    if (inner.empty() || inner.size() > 3 || inner.front() == '0')
        return 0;
    for (char c : inner) {
        if (!IsDigit(c))
            return 0;
    }
    const int n = SmallNumber(inner, 255);
    return n > 0 ? n : 0;
}

CPostNumberFormat::CPostNumberFormat(std::string_view width)
{
    const size_t wholeEnd = SkipDigits(width, 0);
    std::string_view whole = width.substr(0, wholeEnd);
    std::string_view decimals;
    bool separator = false, comma = false;
    size_t end = wholeEnd;
    if (end < width.size() && (width[end] == '.' || width[end] == ',')) {
        separator = true;
        comma = width[end] == ',';
        const size_t first = end + 1;
        end = SkipDigits(width, first);
        decimals = width.substr(first, end - first);
    }
    // Anything left over, or no digit at all, leaves the members at their initial values, as does
    // a number above the limit further down.
    if (end != width.size() || (whole.empty() && decimals.empty()))
        return;
    // As printf reads it: leading zeros are the padding flag, not the width.
    const bool zeroPad = !whole.empty() && whole.front() == '0';
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    const int minWidth = SmallNumber(whole, kWidthLimit);
    // No separator means printf's default of 6 decimals, while a separator with nothing after it
    // means none. So "08,3" is zero padding to width 8 with 3 decimals and a comma, "5" has 6
    // decimals and "5." has 0.
    const int count = separator ? SmallNumber(decimals, kWidthLimit) : 6;
    if (minWidth < 0 || count < 0)
        return;
    m_minWidth = minWidth;
    m_decimals = count;
    m_zeroPad = zeroPad;
    m_point = comma ? ',' : '.';
}

double CPostNumberFormat::Put(double value, std::string& out, bool readBack) const
{
    char text[kLongestNumber];
    char* end = text;
    double read = std::numeric_limits<double>::quiet_NaN();
    const double magnitude = std::fabs(value);
    bool zeroPad = m_zeroPad;
    uint64_t digits = 0;
    if (!std::isfinite(value)) {
        // printf pads these with blanks, also when asked for zeros.
        end = std::copy_n(std::isnan(value) ? "nan" : "inf", 3, text);
        zeroPad = false;
    } else if (m_decimals < kFastDecimals && ScaledDigits(magnitude, m_decimals, digits)) {
        end = WriteScaled(text, digits, m_decimals);
        // Both exact, so the quotient is the double nearest the text.
        if (readBack)
            read = digits < kExactWhole ? double(digits) / kTens[m_decimals] : ReadFixed(text, end);
    } else {
        // Taken for 20 decimals or more and for values whose scaled digits pass 64 bits; the
        // buffer holds the longest such text.
        end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, m_decimals).ptr;
        if (readBack)
            read = ReadFixed(text, end);
    }
    // The sign as printf writes it: also on -0 and on a value rounded to 0.
    const bool negative = std::signbit(value);
    // The sign counts towards the width. Blanks go before it and zeros after it: -1.5 with 2
    // decimals, zero padding and width 8 has length 5 and pad 3, and becomes "-0001.50".
    const size_t length = size_t(end - text) + negative;
    const size_t pad = size_t(m_minWidth) > length ? size_t(m_minWidth) - length : 0;
    if (!zeroPad)
        out.append(pad, ' ');
    if (negative)
        out += '-';
    if (zeroPad)
        out.append(pad, '0');
    // Changed only now, because ReadFixed above takes nothing but '.' as the point.
    if (m_point != '.')
        std::replace(text, end, '.', m_point);
    out.append(text, end);
    // The text was read without its sign. The result is NaN when reading back was not asked for or
    // the value is not finite.
    return negative ? -read : read;
}
