/*
 * Converts numbers to text and back through one shared "C" locale, so the decimal sign stays a
 * point under any process locale. Formatting has to switch the calling thread's locale around
 * vsnprintf, while parsing hands the locale straight to strtod_l and strtoll_l. AtofC and AtoiC
 * take a leading number and fall back to 0; the Parse functions demand the whole text. The
 * functions at the end build on these to settle how many digits are shown.
 */
#include "core/NumberFormat.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

locale_t cLocale()
{
    // Created on first use and kept for the life of the process, since formatting and parsing both
    // share it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope
{
public:
    CLocaleScope() : m_old(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }

private:
    locale_t m_old;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimmedCopy(std::string_view text)
{
    size_t a = 0, b = text.size();
    while (a < b && isBlank(text[a]))
        ++a;
    while (b > a && isBlank(text[b - 1]))
        --b;
    return std::string(text.substr(a, b - a));
}

} // namespace

std::string VFormatC(const char* format, va_list args)
{
    CLocaleScope scope;
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass runs on a copy and args stays
    // fresh for the second pass.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    // n leaves out the terminating zero: 255 characters fit here, while 256 need the second pass.
    if (size_t(n) < sizeof small)
        return std::string(small, size_t(n));
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(size_t(n));
    return out;
}

std::string FormatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = VFormatC(format, args);
    va_end(args);
    return out;
}

double StrToDoubleC(const char* text, char** end)
{
    return strtod_l(text, end, cLocale());
}

double AtofC(const char* text)
{
    return text ? StrToDoubleC(text, nullptr) : 0.0;
}

int AtoiC(const char* text)
{
    if (!text)
        return 0;
    long long v = strtoll_l(text, nullptr, 10, cLocale());
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

bool ParseDoubleC(std::string_view text, double& value)
{
    std::string t = trimmedCopy(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    double v = StrToDoubleC(t.c_str(), &end);
    // Leftover text, as in "12mm", or a result out of range fails the parse, and value keeps what
    // it held.
    if (end != t.c_str() + t.size() || errno == ERANGE)
        return false;
    value = v;
    return true;
}

bool ParseIntC(std::string_view text, int& value)
{
    std::string t = trimmedCopy(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = strtoll_l(t.c_str(), &end, 10, cLocale());
    if (end != t.c_str() + t.size() || errno == ERANGE || v > INT_MAX || v < INT_MIN)
        return false;
    value = int(v);
    return true;
}

std::string FormatExponentC(double value, int decimals)
{
    std::string text = FormatC("%.*e", decimals, value);
    const size_t e = text.find('e');
    if (e == std::string::npos || e + 2 > text.size())
        return text; // inf or nan
    // In "1.23e+03" two digits follow the sign, so one zero goes in and gives "1.23e+003".
    const size_t digits = text.size() - (e + 2);
    if (digits < 3)
        text.insert(e + 2, 3 - digits, '0');
    return text;
}

std::string FormatDecimalsUpTo(double value, int fewest, int most)
{
    const std::string usual = FormatC("%.*f", fewest, value);
    if (!std::isfinite(value))
        return usual;
    // Millimetres kept with 8 decimals and shown in inches are off by up to
    // 2e-10; a double converted back and forth by a few of its last bits.
    const double rounding = 1e-9 + 1e-14 * std::fabs(value);
    for (int decimals = fewest; decimals <= most; ++decimals) {
        std::string text = decimals == fewest ? usual : FormatC("%.*f", decimals, value);
        // For 3.175 with 2 to 6, two decimals miss by about 0.005 and three match, so the loop
        // ends there.
        if (std::fabs(AtofC(text) - value) <= rounding)
            return text;
    }
    return usual;
}

std::string WithoutZerosBeyond(std::string text, int fewest)
{
    const size_t point = text.find('.');
    if (point == std::string::npos || text.find_first_of("eE") != std::string::npos)
        return text;
    // For "0.00500" with 3, point is 1 and keep is 5, so the last two zeros go.
    const size_t keep = point + 1 + size_t(std::max(fewest, 0));
    while (text.size() > keep && text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}
