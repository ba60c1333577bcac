/*
 * Turns lengths and angles into the text pieces of a dimension: main text, upper and lower
 * tolerance, and suffix. The style methods scale and round the value, then hand it to
 * FormatLinearNumber or FormatAngleNumber, which pick a unit format and build the text from small
 * string helpers. The helpers work with a point as decimal separator, and the style's own
 * separator replaces it once the number is complete. Prefixes and suffixes are joined after that,
 * so points inside them stay as they are.
 */
#include "drawing/styles/DimFormat.h"

#include "core/NumberFormat.h"
#include "drawing/styles/DimStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A right angle is 90 degrees or 100 grads: 180 / pi and 200 / pi.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kGradsPerRadian = 63.66197723675813;

int ClampDecimals(int decimals)
{
    return std::clamp(decimals, 0, 20);
}

// Truncation toward zero that saturates instead of overflowing.
int32_t TruncateToInt32(double value)
{
    // Only NaN differs from itself. It has to be caught here because it would pass both range
    // tests below and reach a cast that is undefined for it.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int32_t(value);
}

// "0.50" becomes ".50" and "0" becomes empty. Zeros behind a minus sign are not reached.
void StripLeadingZeros(std::string& text)
{
    size_t n = 0;
    while (n < text.size() && text[n] == '0')
        ++n;
    text.erase(0, n);
}

// Looks at digits only, so it would turn "100" into "1"; callers use it only where the zeros
// follow a decimal point.
void StripTrailingZeros(std::string& text)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
}

void StripTrailingPoint(std::string& text)
{
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

std::string Fixed(double value, int decimals)
{
    return FormatC("%.*f", decimals, value);
}

// A fixed-point text with the decimal rules of the linear and angle formats.
std::string DecimalText(double value, int decimals, uint8_t suppressLeading, uint8_t suppressTrailing)
{
    std::string text = Fixed(value, decimals);
    if (suppressLeading)
        StripLeadingZeros(text);
    if (suppressTrailing) {
        // Without decimals the last zeros belong to the whole number and must stay. With both
        // suppressions and two decimals, 0.5 goes from "0.50" over ".50" to ".5", while 0 shrinks
        // to an empty text.
        if (decimals > 0)
            StripTrailingZeros(text);
        StripTrailingPoint(text);
    }
    return text;
}

std::string FeetText(int32_t feet, uint8_t suppressZeroFeet)
{
    if (suppressZeroFeet && feet == 0)
        return {};
    return FormatC("%li'", long(feet));
}

// "m/d" of the fraction f in steps of 1 / 2^decimals, reduced; empty when
// it rounds to nothing.
std::string FractionText(double fraction, int decimals)
{
    // The exponent is capped at 30 because 2^31 no longer fits a signed 32-bit integer.
    int32_t d = int32_t(std::pow(2.0, std::min(decimals, 30)));
    // Rounds to the nearest step, an exact half going down. A fraction of 0.375 with 4 decimals
    // gives d = 16 and m = 6, which reduces to "3/8".
    int32_t m = TruncateToInt32(fraction * d + 0.49999);
    if (m <= 0)
        return {};
    // The denominator is a power of two, so halving both numbers while m is even reduces the
    // fraction fully.
    while (m % 2 == 0 && d > 1) {
        m /= 2;
        d /= 2;
    }
    return FormatC("%i/%i", int(m), int(d));
}

std::string Scientific(double value, int p, uint8_t suppressLeading, uint8_t suppressTrailing)
{
    std::string text = FormatExponentC(value, p);
    if (suppressLeading)
        StripLeadingZeros(text);
    if (suppressTrailing) {
        // Only the mantissa may lose zeros, as those at the end of the exponent carry its value:
        // "1.500e+03" must become "1.5e+03". The search relies on the small 'e', so the change to
        // 'E' comes last.
        const size_t e = text.find('e');
        if (e != std::string::npos) {
            std::string mantissa = text.substr(0, e);
            if (mantissa.size() > 1) {
                StripTrailingZeros(mantissa);
                StripTrailingPoint(mantissa);
            }
            text = mantissa + text.substr(e);
        }
    }
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::string Engineering(double value, int p, uint8_t suppressLeading, uint8_t suppressTrailing,
                        uint8_t suppressZeroFeet, uint8_t suppressZeroInches)
{
    const int32_t n = TruncateToInt32(value);
    // The remainder of the whole inches plus the fraction cut off above. For 30.5, n is 30, so
    // there are 2 feet and 6 + 0.5 inches; with two decimals and no suppression that reads
    // 2'-6.50".
    const double inches = (n % 12) + value - n;
    std::string result = FeetText(n / 12, suppressZeroFeet);
    std::string inchText;
    // Inches smaller than one unit of the last decimal count as zero, below 0.01 for p = 2.
    if (!(suppressZeroInches && std::fabs(inches) < std::pow(10.0, -p)))
        inchText = DecimalText(inches, p, suppressLeading, suppressTrailing);
    if (!inchText.empty()) {
        // The dash only joins feet to inches; when either part is suppressed it is left out.
        if (!result.empty())
            result += "-";
        result += inchText + "\"";
    }
    return result;
}

std::string Architectural(double value, int p, uint8_t suppressZeroFeet, uint8_t suppressZeroInches)
{
    const int32_t n = TruncateToInt32(value);
    const int32_t w = n % 12;
    // The part of an inch beyond the whole inches, which FractionText writes as a fraction. For
    // 30.5 with p = 4 this is 0.5, and the text reads 2'-6 1/2".
    const double f = (w + value - n) - w;
    std::string result = FeetText(n / 12, suppressZeroFeet);
    std::string inchText;
    if (!(suppressZeroInches && w == 0))
        inchText = FormatC("%i ", int(w));
    const std::string fraction = FractionText(f, p);
    if (!result.empty() && (!inchText.empty() || !fraction.empty()))
        result += "-";
    result += inchText + fraction;
    if (!inchText.empty() || !fraction.empty())
        result += "\"";
    return result;
}

std::string Fractional(double value, int p, uint8_t suppressLeading)
{
    const int32_t n = TruncateToInt32(value);
    std::string whole;
    // The blank separates the number from its fraction, so it goes away together with a suppressed
    // zero: 2.75 with p = 2 gives "2 3/4", and 0.75 gives "3/4" when leading zeros are suppressed.
    if (!(suppressLeading && n == 0))
        whole = FormatC("%li ", long(n));
    return whole + FractionText(value - n, p);
}

// Converted angle nudged away from zero so that 89.9999999 prints as 90.
double Nudged(double value)
{
    return value > 0 ? value + 1e-9 : value - 1e-9;
}

std::string DegreesMinutesSeconds(double radians, int p, uint8_t suppressLeading, uint8_t suppressTrailing)
{
    // Nudged before the truncations below, as a conversion that ends a hair under a whole degree
    // would otherwise lose that degree and show up as 59 minutes. An angle of 30.5125 degrees
    // splits into 30 degrees, 30 minutes and 45 seconds.
    const double degrees = Nudged(radians * kDegreesPerRadian);
    const int32_t whole = TruncateToInt32(degrees);
    const double minutes = (degrees - whole) * 60.0;
    const int32_t wholeMinutes = TruncateToInt32(minutes);
    const double seconds = (minutes - wholeMinutes) * 60.0;
    // The decimals choose how far the text goes: 0 stops at degrees, 1 and 2 at minutes, 3 and 4
    // at whole seconds, and more add p - 4 decimals to the seconds.
    if (p == 3)
        p = 4;

    std::string secondsText;
    if (p > 2) {
        const int k = std::max(p - 4, 0);
        if (suppressLeading) {
            secondsText = Fixed(seconds, k);
        } else {
            // Two digits before the point, plus the point and the decimals if there are some: p =
            // 4 gives width 2 as in "05", p = 5 gives width 4 as in "05.0".
            const int width = p - 2 + (p > 4 ? 1 : 0);
            secondsText = FormatC("%0*.*f", width, k, seconds);
        }
        if (suppressTrailing) {
            // Whole seconds keep their zeros, or "30" would become "3". With decimals "0.0"
            // shrinks to "0", which the next test drops along with its seconds mark.
            if (p > 4) {
                StripTrailingZeros(secondsText);
                StripTrailingPoint(secondsText);
            }
            if (secondsText == "0")
                secondsText.clear();
        }
        if (!secondsText.empty())
            secondsText += "\"";
    }

    std::string result;
    if (!(suppressLeading && whole == 0))
        result = FormatC("%i", int(whole)) + kDegreeSign;
    if (p > 0) {
        if (suppressTrailing) {
            // Zero minutes are still written when seconds follow, so that the seconds do not stand
            // directly behind the degrees.
            if (wholeMinutes != 0 || !secondsText.empty())
                result += FormatC("%i'", int(wholeMinutes));
        } else {
            result += FormatC("%2.2i'", int(wholeMinutes));
        }
    }
    return result + secondsText;
}

} // namespace

double RoundToStep(double value, double step)
{
    // A zero, tiny or negative step means no rounding, which also keeps the division below from
    // dividing by zero.
    if (step < 1e-7)
        return value;
    // Nearest multiple for positive values, an exact half going down: 7.3 in steps of 0.25 is
    // 29.2, becomes 29.699999, is cut to 29 and gives 7.25. The negated comparison that follows
    // also returns a NaN unchanged.
    const double n = value / step + 0.499999;
    // Beyond the 32-bit range no step can be told apart from the value.
    if (!(std::fabs(n) < 2147483647.0))
        return value;
    return int32_t(n) * step;
}

void ReplaceDecimalSeparator(char separator, std::string* text)
{
    if (separator != '.' && text)
        std::replace(text->begin(), text->end(), '.', separator);
}

std::string FormatLinearNumber(double value, int16_t format, int16_t decimals, char separator,
                               uint8_t suppressLeading, uint8_t suppressTrailing, uint8_t suppressZeroFeet,
                               uint8_t suppressZeroInches)
{
    const int p = ClampDecimals(decimals);
    std::string text;
    switch (format) {
    case 0:
        text = Scientific(value, p, suppressLeading, suppressTrailing);
        break;
    case 1:
        text = DecimalText(value, p, suppressLeading, suppressTrailing);
        break;
    case 2:
        text = Engineering(value, p, suppressLeading, suppressTrailing, suppressZeroFeet, suppressZeroInches);
        break;
    // The two fraction formats return at once, since their texts hold no decimal point to replace.
    case 3:
        return Architectural(value, p, suppressZeroFeet, suppressZeroInches);
    case 4:
        return Fractional(value, p, suppressLeading);
    // An unknown format gives an empty text, not an error.
    default:
        return {};
    }
    ReplaceDecimalSeparator(separator, &text);
    return text;
}

std::string FormatAngleNumber(double radians, int16_t format, int16_t decimals, char separator,
                              uint8_t suppressLeading, uint8_t suppressTrailing)
{
    const int p = ClampDecimals(decimals);
    std::string text;
    switch (format) {
    case 0:
        text = DecimalText(Nudged(radians * kDegreesPerRadian), p, suppressLeading, suppressTrailing) +
               kDegreeSign;
        break;
    case 1:
        text = DegreesMinutesSeconds(radians, p, suppressLeading, suppressTrailing);
        break;
    case 2:
        text = DecimalText(Nudged(radians * kGradsPerRadian), p, suppressLeading, suppressTrailing) + "g";
        break;
    // Radians need no conversion, so they are not nudged either.
    case 3:
        text = DecimalText(radians, p, suppressLeading, suppressTrailing) + "r";
        break;
    default:
        return {};
    }
    ReplaceDecimalSeparator(separator, &text);
    return text;
}

// --- the texts of a dimension ---

void CDimStyle::FormatText(const std::string& overrideText, double value, std::string* main,
                           std::string* upper, std::string* lower, std::string* suffixPiece) const
{
    // The first three pieces are cleared before any return, so nothing from an earlier call is
    // left in them. The suffix piece is written only at the end and keeps the caller's text when
    // an override applies.
    main->clear();
    upper->clear();
    lower->clear();
    if (!overrideText.empty()) {
        *main = overrideText;
        return;
    }
    const char sep = char(decimalSeparator);
    auto primary = [&](double v) {
        return FormatLinearNumber(v, linearUnitFormat, linearDecimals, sep, suppressLeadingZeros,
                                  suppressTrailingZeros, suppressZeroFeet, suppressZeroInches);
    };
    // Tolerances share the unit format of the main value but have their own decimals and their own
    // four suppression flags.
    auto tolerance = [&](double v) {
        return FormatLinearNumber(v, linearUnitFormat, toleranceDecimals, sep, toleranceSuppress[0],
                                  toleranceSuppress[1], toleranceSuppress[2], toleranceSuppress[3]);
    };
    // The scale applies to the measured value before rounding; the tolerances are used as entered.
    const double v = value * linearScaleFactor;
    switch (toleranceDisplay) {
    case 0:
    case 4:
        *main = primary(RoundToStep(v, rounding));
        break;
    case 1:
        *main = primary(RoundToStep(v, rounding));
        *upper = std::string(" ") + kPlusMinusSign + tolerance(plusTolerance);
        break;
    case 2:
        *main = primary(RoundToStep(v, rounding));
        *upper = " +" + tolerance(plusTolerance);
        *lower = " -" + tolerance(minusTolerance);
        break;
    // Limits replace the main number, which stays empty apart from its prefixes and kind suffix. A
    // value of 10 with plus 0.2 and minus 0.1 gives 10.2 above and 9.9 below when no rounding is
    // set.
    case 3:
        *upper = tolerance(RoundToStep(v + plusTolerance, rounding));
        *lower = tolerance(RoundToStep(v - minusTolerance, rounding));
        break;
    default:
        break;
    }
    *main = prefix + kindPrefix + *main + kindSuffix;
    *suffixPiece = suffix;
}

void CDimStyle::FormatAlternateText(const std::string& overrideText, double value, std::string* main,
                                    std::string* upper, std::string* lower, std::string* suffixPiece) const
{
    main->clear();
    upper->clear();
    lower->clear();
    // An override stands for the whole dimension text, so it silences the alternate units as well.
    if (!overrideText.empty() || alternateUnitsOn == 0)
        return;
    const char sep = char(decimalSeparator);
    auto alternate = [&](double v) {
        return FormatLinearNumber(v, alternateUnitFormat, alternateDecimals, sep, alternateSuppress[0],
                                  alternateSuppress[1], alternateSuppress[2], alternateSuppress[3]);
    };
    auto tolerance = [&](double v) {
        return FormatLinearNumber(v, alternateUnitFormat, alternateToleranceDecimals, sep,
                                  alternateToleranceSuppress[0], alternateToleranceSuppress[1],
                                  alternateToleranceSuppress[2], alternateToleranceSuppress[3]);
    };
    // Both the value and the tolerances are converted to the alternate unit: with scale 1 and
    // factor 25.4 a length of 2 becomes 50.8 and a tolerance of 0.1 becomes 2.54. Rounding follows
    // in that unit, with its own step.
    const double v = value * linearScaleFactor * alternateUnitFactor;
    const double plus = plusTolerance * alternateUnitFactor;
    const double minus = minusTolerance * alternateUnitFactor;
    switch (toleranceDisplay) {
    case 0:
    case 4:
        *main = alternate(RoundToStep(v, alternateRounding));
        break;
    case 1:
        *main = alternate(RoundToStep(v, alternateRounding));
        *upper = std::string(" ") + kPlusMinusSign + tolerance(plus);
        break;
    case 2:
        *main = alternate(RoundToStep(v, alternateRounding));
        *upper = " +" + tolerance(plus);
        *lower = " -" + tolerance(minus);
        break;
    case 3:
        *upper = tolerance(RoundToStep(v + plus, alternateRounding));
        *lower = tolerance(RoundToStep(v - minus, alternateRounding));
        break;
    default:
        break;
    }
    *main = "[" + alternatePrefix + *main;
    *suffixPiece = alternateSuffix + "]";
    // Runs after the opening bracket is in place, so the two blanks stand before it. The closing
    // bracket is in the suffix piece, which therefore has to be written last.
    if (alternateTextPlacement == 0)
        *main = "  " + *main;
}

void CDimStyle::FormatAngularText(const std::string& overrideText, double radians, std::string* main,
                                  std::string* upper, std::string* lower, std::string* suffixPiece) const
{
    main->clear();
    upper->clear();
    lower->clear();
    if (!overrideText.empty()) {
        *main = overrideText;
        return;
    }
    const char sep = char(decimalSeparator);
    // FormatAngleNumber takes radians, so the value, the rounding step and both tolerances are all
    // in radians here, whichever unit is printed.
    auto angle = [&](double v) {
        return FormatAngleNumber(v, angularUnitFormat, angularDecimals, sep, angularSuppressLeadingZeros,
                                 angularSuppressTrailingZeros);
    };
    auto tolerance = [&](double v) {
        return FormatAngleNumber(v, angularUnitFormat, toleranceDecimals, sep, toleranceSuppress[0],
                                 toleranceSuppress[1]);
    };
    // The angle texts number the tolerance displays one on from the lengths.
    switch (toleranceDisplay) {
    case 0:
    case 1:
        *main = angle(RoundToStep(radians, rounding));
        break;
    case 2:
        *main = angle(RoundToStep(radians, rounding));
        *upper = std::string(kPlusMinusSign) + tolerance(plusTolerance);
        break;
    case 3:
        *main = angle(RoundToStep(radians, rounding));
        *upper = "+" + tolerance(plusTolerance);
        *lower = "-" + tolerance(minusTolerance);
        break;
    // As with lengths, limits leave the main number empty and only the prefix remains in it. The
    // kind prefix and kind suffix of the length texts are not added to angles.
    case 4:
        *upper = tolerance(RoundToStep(radians + plusTolerance, rounding));
        *lower = tolerance(RoundToStep(radians - minusTolerance, rounding));
        break;
    default:
        break;
    }
    *main = prefix + *main;
    *suffixPiece = suffix;
}
