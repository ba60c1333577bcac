#pragma once

#include <string>
#include <string_view>

// Numbers of post-processor files and of the machining code written through
// them. Always with a decimal point whatever the process locale is, and no
// printf format is ever made of file text.

// The decimal number the text starts with: blanks skipped, then sign, digits,
// point, digits and exponent as far as they form a number; 0 when the text
// starts with none (no hexadecimal, inf or nan).
double ReadPostNumber(std::string_view text);
// The same for a whole number; saturates instead of overflowing.
int ReadPostInteger(std::string_view text);

// The character code a bracket stands for: inner text of 1 to 255 written
// as a plain decimal (no sign, blank or leading zero); 0 for anything else.
int PostCharCode(std::string_view inner);

// How a post writes one variable's numbers, read once from its width: the
// text printf's "%*.*f" (or "%0*.*f") gives in the "C" locale, made without
// printf, and the number a reader of that text takes, known without reading
// the text back.
class CPostNumberFormat
{
public:
    // A width of the form digits[.digits]: a minimum width and a number of
    // decimals as printf reads them ("1.3", "8.2", "04.0" with a leading 0
    // padding with zeros, ".3"); a comma in place of the point writes a
    // decimal comma. A width of any other form, or with a field above 99,
    // is an empty one: six decimals.
    explicit CPostNumberFormat(std::string_view width = {});

    // Appends the value's text to out. Returns the number strtod reads from
    // that text (a decimal comma read as a point); NaN for "nan" and "inf".
    double Write(double value, std::string& out) const { return Put(value, out, true); }
    // The text alone, when nobody reads the number back.
    void WriteText(double value, std::string& out) const { Put(value, out, false); }

private:
    double Put(double value, std::string& out, bool read) const;

    int m_minWidth = 0;
    int m_decimals = 6;
    bool m_zeroPad = false;
    char m_point = '.';
};
