#pragma once

#include <cstdint>
#include <string>

// Number texts of dimensions. Decimals outside 0 to 20 are clamped; numbers
// go through the "C" locale whatever the process locale is, and the decimal
// separator is applied afterwards.

// value rounded to a multiple of step (half up, truncating toward zero);
// steps below 1e-7 leave the value unchanged.
double RoundToStep(double value, double step);

// Format 0 scientific, 1 decimal, 2 engineering (feet and decimal inches),
// 3 architectural (feet, inches and a fraction), 4 fractional; another code
// gives an empty text. Values of formats 2 to 4 are inches.
std::string FormatLinearNumber(double value, int16_t format, int16_t decimals, char separator,
                               uint8_t suppressLeading, uint8_t suppressTrailing, uint8_t suppressZeroFeet,
                               uint8_t suppressZeroInches);

// Format 0 decimal degrees, 1 degrees-minutes-seconds, 2 grads, 3 radians;
// another code gives an empty text.
std::string FormatAngleNumber(double radians, int16_t format, int16_t decimals, char separator,
                              uint8_t suppressLeading, uint8_t suppressTrailing);

// Every '.' becomes the separator.
void ReplaceDecimalSeparator(char separator, std::string* text);

// The signs dimension texts use, in UTF-8.
inline constexpr const char* kDegreeSign = "\xC2\xB0";
inline constexpr const char* kPlusMinusSign = "\xC2\xB1";
inline constexpr const char* kDiameterSign = "\xC3\x98";
