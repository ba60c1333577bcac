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

// The value written with a width of the form digits[.digits]: a minimum
// width and a number of decimals as printf reads them ("1.3", "8.2", "04.0"
// with a leading 0 padding with zeros, ".3"); a comma in place of the point
// writes a decimal comma. A width of any other form, or with a field above
// 99, writes as an empty one: six decimals.
std::string FormatPostNumber(double value, std::string_view width);
// The number FormatPostNumber wrote, as a reader of the file takes it: its
// padding skipped, a decimal comma read as a point; NaN for text that is no
// number ("nan", "inf").
double ReadWrittenPostNumber(std::string_view text);
