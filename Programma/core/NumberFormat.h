#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// printf and strtod in the "C" locale whatever the process locale is, so no
// file or typed number ever gets a decimal comma.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatC(const char* format, va_list args);

// strtod in the "C" locale; *end as strtod sets it.
double StrToDoubleC(const char* text, char** end = nullptr);
// atof in the "C" locale: the leading number, 0 when there is none.
double AtofC(const char* text);
inline double AtofC(const std::string& text)
{
    return AtofC(text.c_str());
}
// atoi: the leading decimal integer, 0 when there is none; saturates instead of overflowing.
int AtoiC(const char* text);
inline int AtoiC(const std::string& text)
{
    return AtoiC(text.c_str());
}

// Whole-text parses: true only when the text (blanks around it allowed) is one number.
bool ParseDoubleC(std::string_view text, double& value);
bool ParseIntC(std::string_view text, int& value);

// "%.*e" in the "C" locale with an exponent of at least three digits
// ("1.23e+003"), the form drawings have always shown.
std::string FormatExponentC(double value, int decimals);

// value with `fewest` decimals, or with up to `most` where fewer would show
// another number: 3.175 with 2 to 6 is "3.175", 3.2 is "3.20". A number that
// even `most` decimals do not show (1e-9, 10 mm in inches) gets `fewest`. A
// value read back from a unit it was converted to counts as shown when the
// text differs from it by no more than that rounding (1e-9).
std::string FormatDecimalsUpTo(double value, int fewest, int most);

// A number's text without the zeros that end its decimals beyond the first
// `fewest`: "0.00500" with 3 is "0.005", "0.10000" is "0.100"; "2.000" with
// 0 is "2".
std::string WithoutZerosBeyond(std::string text, int fewest);
