/*
 * Converts between numbers and the text of post files, in both directions. ReadPostNumber and
 * ReadPostInteger take as much of the text as forms a number, while PostCharCode refuses anything
 * but an exact code. FormatPostNumber writes a value by a width text, and ReadWrittenPostNumber
 * turns such output back into the number, rounded as it was written. The functions share no state.
 */
#include "cam/post/PostNumber.h"

#include "core/NumberFormat.h"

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
    int n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
        // Checking after each digit keeps n from overflowing, however long the text is.
        if (n > limit)
            return -1;
    }
    return n;
}

struct NumberWidth {
    int minWidth = 0;
    int decimals = 6;
    bool zeroPad = false;
    bool comma = false;
};

// May change w before it returns false, so the caller has to reset it then. ".3" gives width 0 and
// 3 decimals, "8." width 8 and no decimals, "8" width 8 and 6 decimals.
bool ParseWidth(std::string_view text, NumberWidth& w)
{
    constexpr int kLimit = 99;
    const size_t wholeEnd = SkipDigits(text, 0);
    std::string_view whole = text.substr(0, wholeEnd);
    std::string_view decimals;
    bool separator = false;
    size_t end = wholeEnd;
    if (end < text.size() && (text[end] == '.' || text[end] == ',')) {
        separator = true;
        w.comma = text[end] == ',';
        const size_t first = end + 1;
        end = SkipDigits(text, first);
        decimals = text.substr(first, end - first);
    }
    if (end != text.size() || (whole.empty() && decimals.empty()))
        return false;
    // As printf reads it: leading zeros are the padding flag, not the width.
    w.zeroPad = !whole.empty() && whole.front() == '0';
    // "04.0" leaves "4" here, so the width is 4; "0" leaves nothing, which SmallNumber reads as 0.
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    w.minWidth = SmallNumber(whole, kLimit);
    w.decimals = separator ? SmallNumber(decimals, kLimit) : 6;
    return w.minWidth >= 0 && w.decimals >= 0;
}

} // namespace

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
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." alone is not.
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
        // An exponent without digits is left out, so "2e+" reads as 2.
        const size_t exponentEnd = SkipDigits(text, e);
        if (exponentEnd > e)
            i = exponentEnd;
    }
    // The conversion sees just the part scanned above, so "0x10" comes out as 0 and not as a
    // hexadecimal number. The copy is needed because a view has no terminating null.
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
        // n is at most INT_MAX before each step, so ten times that still fits in a long long.
        // "-2147483648" leaves here too, and INT_MIN is its exact value.
        if (n > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -n : n);
}

int PostCharCode(std::string_view inner)
{
    if (inner.empty() || inner.size() > 3 || inner.front() == '0')
        return 0;
    for (char c : inner) {
        if (!IsDigit(c))
            return 0;
    }
    // Above 255 SmallNumber returns -1, which ends as 0: "13" gives 13, "256" gives 0.
    const int n = SmallNumber(inner, 255);
    return n > 0 ? n : 0;
}

std::string FormatPostNumber(double value, std::string_view width)
{
    NumberWidth w;
    if (!ParseWidth(width, w))
        w = NumberWidth();
    std::string text = w.zeroPad ? FormatC("%0*.*f", w.minWidth, w.decimals, value)
                                 : FormatC("%*.*f", w.minWidth, w.decimals, value);
    if (w.comma) {
        for (char& c : text) {
            if (c == '.')
                c = ',';
        }
    }
    return text;
}

double ReadWrittenPostNumber(std::string_view text)
{
    text.remove_prefix(SkipBlanks(text));
    // The usual number, of up to 15 digits: the digits over a power of ten,
    // both exact, divide to the double nearest the text, as strtod gives.
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* const first = text.data() + (!text.empty() && text[0] == '-');
    const char* const end = text.data() + text.size();
    const char* point = nullptr;
    const char* p = first;
    // May wrap on very long text, but the limit of 15 digits below keeps such a result from being
    // used.
    uint64_t digits = 0;
    for (; p != end; ++p) {
        // Characters below '0' wrap to large unsigned values, so one comparison covers both ends
        // of the digit range.
        const unsigned digit = unsigned(*p) - '0';
        if (digit < 10)
            digits = digits * 10 + digit;
        else if ((*p == '.' || *p == ',') && !point)
            point = p;
        else
            break;
    }
    const std::ptrdiff_t decimals = point ? p - point - 1 : 0, count = p - first - (point != nullptr);
    // For "-12,50" digits is 1250, decimals 2 and count 4, which gives -12.5. As decimals can't
    // exceed count, the index stays inside kTens. Longer or odd text goes on to from_chars.
    if (p == end && count > 0 && count <= 15) {
        const double value = double(digits) / kTens[decimals];
        return first != text.data() ? -value : value;
    }
    // text may end up viewing this copy, so it has to live as long as text is used.
    std::string dotted;
    if (text.find(',') != std::string_view::npos) {
        dotted.assign(text);
        for (char& c : dotted)
            if (c == ',')
                c = '.';
        text = dotted;
    }
    double value = 0;
    const auto [last, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // from_chars accepts "nan" and "inf" and stops without an error at the first character it
    // can't use, so both cases are tested here. "1.2.3" and "1e5" are refused because text is left
    // over.
    if (text.empty() || error != std::errc() || last != text.data() + text.size() || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}
