/*
 * Checks how dimension values become text, first through the free functions FormatLinearNumber,
 * FormatAngleNumber and RoundToStep, then through CDimStyle, which adds prefixes, tolerances and
 * alternate units. The number cases sit in two tables that are run twice, in the ordinary locale
 * and under a comma locale, so one expected string has to hold for both. The style tests use small
 * wrappers that seed the output strings before the call, which tells a cleared piece from one
 * never written. Several of them change one style step by step, so later expectations depend on
 * the settings made above them.
 */
#include "drawing/styles/DimFormat.h"
#include "drawing/styles/DimStyle.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// One call of FormatLinearNumber and its result. Rows are filled by position, so the field order
// must match the table. The four flags suppress when nonzero: leading zero, trailing zeros, zero
// feet, zero inches.
struct LinearCase {
    const char* name;
    double value;
    int16_t format;
    int16_t decimals;
    char separator;
    uint8_t leading, trailing, zeroFeet, zeroInches;
    const char* expected;
};

// Formats 0 to 4 are scientific, decimal, engineering, architectural and fractional; 5 gives an
// empty string. The feet formats take the value in inches: 14.5 is 1 foot and 2.5 inches. In the
// fraction formats decimals sets the fineness of the fraction, not a digit count, so 2.75 with
// decimals 2 reads 2 3/4. A zero with no decimals and the leading zero suppressed leaves no text
// at all.
const LinearCase kLinearCases[] = {
    {"decimal leading", 0.5, 1, 2, '.', 1, 0, 0, 0, ".50"},
    {"decimal leading trailing", 0.5, 1, 2, '.', 1, 1, 0, 0, ".5"},
    {"decimal zero vanishes", 0.0, 1, 0, '.', 1, 0, 0, 0, ""},
    {"decimal comma", 12.5, 1, 2, ',', 0, 0, 0, 0, "12,50"},
    {"decimal trailing keeps integer zeros", 100.0, 1, 0, '.', 0, 1, 0, 0, "100"},
    {"engineering", 14.5, 2, 2, '.', 0, 0, 0, 0, "1'-2.50\""},
    {"engineering no feet", 6.0, 2, 2, '.', 0, 0, 1, 0, "6.00\""},
    {"engineering comma", 14.5, 2, 2, ',', 0, 0, 0, 0, "1'-2,50\""},
    {"architectural half", 18.5, 3, 3, '.', 0, 0, 1, 1, "1'-6 1/2\""},
    {"architectural whole feet", 24.0, 3, 3, '.', 0, 0, 1, 1, "2'"},
    {"architectural rounds up", 0.999, 3, 2, '.', 0, 0, 1, 1, "1/1\""},
    {"fractional", 2.75, 4, 2, '.', 0, 0, 0, 0, "2 3/4"},
    {"fractional no whole", 0.25, 4, 2, '.', 1, 0, 0, 0, "1/4"},
    {"scientific", 1234.5, 0, 2, '.', 0, 0, 0, 0, "1.23E+003"},
    {"scientific trailing", 1200.0, 0, 2, '.', 0, 1, 0, 0, "1.2E+003"},
    {"scientific comma", 1234.5, 0, 2, ',', 0, 0, 0, 0, "1,23E+003"},
    {"unknown format", 1.0, 5, 2, '.', 0, 0, 0, 0, ""},
    {"negative decimals clamp", 2.4, 1, -3, '.', 0, 0, 0, 0, "2"},
};

// The separator is not part of a row; the loops pass a point for the whole table.
struct AngleCase {
    const char* name;
    double radians;
    int16_t format;
    int16_t decimals;
    uint8_t leading, trailing;
    const char* expected;
};

const double kHalfPi = 1.570796326794897;
// 30.5 degrees is exactly 30 minutes past 30, so the seconds are zero and show what suppression
// does to them.
const double k30_5Degrees = 30.5 / 57.29577951308232;

// Formats 0 to 3 are degrees, degrees-minutes-seconds, grads and radians; 4 gives an empty string.
// For format 1 decimals picks the fields: 1 stops at minutes, 3 and 4 both show whole seconds, 6
// adds two decimals to the seconds. Trailing suppression alone keeps 00 seconds; they go only when
// leading is set too. The literals are split after the degree sign because a hex escape would
// swallow the digits that follow it.
const AngleCase kAngleCases[] = {
    {"degrees keep integer zero", kHalfPi, 0, 0, 0, 1, "90\xC2\xB0"},
    {"degrees decimals", kHalfPi, 0, 2, 0, 0, "90.00\xC2\xB0"},
    {"dms plain", k30_5Degrees, 1, 4, 0, 0,
     "30\xC2\xB0"
     "30'00\""},
    {"dms trailing keeps two zeros", k30_5Degrees, 1, 4, 0, 1,
     "30\xC2\xB0"
     "30'00\""},
    {"dms leading and trailing", k30_5Degrees, 1, 4, 1, 1,
     "30\xC2\xB0"
     "30'"},
    {"dms precision 3 is 4", k30_5Degrees, 1, 3, 0, 0,
     "30\xC2\xB0"
     "30'00\""},
    {"dms minutes only", k30_5Degrees, 1, 1, 0, 0,
     "30\xC2\xB0"
     "30'"},
    {"dms precision 6", k30_5Degrees, 1, 6, 0, 0,
     "30\xC2\xB0"
     "30'00.00\""},
    {"radians", 1.5, 3, 3, 0, 0, "1.500r"},
    {"grads", M_PI, 2, 1, 0, 0, "200.0g"},
    {"unknown format", 1.0, 4, 2, 0, 0, ""},
};

} // namespace

TEST(DimFormat, LinearNumbers)
{
    for (const LinearCase& c : kLinearCases)
        EXPECT_EQ(FormatLinearNumber(c.value, c.format, c.decimals, c.separator, c.leading, c.trailing,
                                     c.zeroFeet, c.zeroInches),
                  c.expected)
            << c.name;
}

TEST(DimFormat, AngleNumbers)
{
    for (const AngleCase& c : kAngleCases)
        EXPECT_EQ(FormatAngleNumber(c.radians, c.format, c.decimals, '.', c.leading, c.trailing), c.expected)
            << c.name;
    // The one check of a comma here, since the table runs with a point.
    EXPECT_EQ(FormatAngleNumber(1.5, 3, 3, ',', 0, 0), "1,500r");
}

TEST(DimFormat, NumbersIgnoreTheProcessLocale)
{
    // A formatter that took its decimal point from the C locale would now print 1,23E+003 where
    // the row expects 1.23E+003.
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    for (const LinearCase& c : kLinearCases)
        EXPECT_EQ(FormatLinearNumber(c.value, c.format, c.decimals, c.separator, c.leading, c.trailing,
                                     c.zeroFeet, c.zeroInches),
                  c.expected)
            << c.name;
    for (const AngleCase& c : kAngleCases)
        EXPECT_EQ(FormatAngleNumber(c.radians, c.format, c.decimals, '.', c.leading, c.trailing), c.expected)
            << c.name;
}

TEST(DimFormat, RoundToStep)
{
    // 2.26 / 0.25 is 9.04, so 9 steps give 2.25; 2.38 / 0.25 is 9.52, so 10 steps give 2.5.
    EXPECT_DOUBLE_EQ(RoundToStep(2.26, 0.25), 2.25);
    EXPECT_DOUBLE_EQ(RoundToStep(2.38, 0.25), 2.5);
    // A zero or tiny step means no rounding. The comparison is exact because the value must come
    // back without any arithmetic done on it.
    EXPECT_EQ(RoundToStep(2.26, 0.0), 2.26);
    EXPECT_EQ(RoundToStep(2.26, 5e-8), 2.26);
    // Far past the integer range the value stands as it is.
    EXPECT_EQ(RoundToStep(1e300, 0.5), 1e300);
}

TEST(DimFormat, HugeAndInvalidValuesStayBounded)
{
    for (int16_t format = 0; format <= 4; ++format) {
        for (double v : {1e300, -1e300, double(NAN), double(INFINITY)}) {
            // 1e300 alone needs 301 digits before the point, which fits the bound of 400; 32767
            // decimals would not, so the precision has to be capped. Only the length is checked,
            // not the wording for NaN or infinity.
            const std::string text = FormatLinearNumber(v, format, 32767, '.', 0, 0, 0, 0);
            EXPECT_LT(text.size(), 400u) << format;
        }
    }
    EXPECT_LT(FormatAngleNumber(1e300, 1, 32767, '.', 0, 0).size(), 400u);
}

namespace {

// The strings written by one formatting call: the main text, the upper and lower tolerance, and
// the suffix.
struct Pieces {
    std::string main, upper, lower, suffix;
};

Pieces Linear(const CDimStyle& style, const std::string& overrideText, double value)
{
    // The seed "x" survives only if the call leaves that string alone; an empty string means it
    // was cleared.
    Pieces p{"x", "x", "x", "x"};
    style.FormatText(overrideText, value, &p.main, &p.upper, &p.lower, &p.suffix);
    return p;
}

Pieces Alternate(const CDimStyle& style, const std::string& overrideText, double value)
{
    Pieces p{"x", "x", "x", "x"};
    style.FormatAlternateText(overrideText, value, &p.main, &p.upper, &p.lower, &p.suffix);
    return p;
}

Pieces Angular(const CDimStyle& style, double value)
{
    Pieces p{"x", "x", "x", "x"};
    style.FormatAngularText("", value, &p.main, &p.upper, &p.lower, &p.suffix);
    return p;
}

} // namespace

TEST(DimFormat, LinearTextsByToleranceDisplay)
{
    CDimStyle style;
    style.linearDecimals = 2;
    style.prefix = "P";
    style.suffix = "mm";
    style.kindPrefix = "R";
    style.plusTolerance = 0.1;
    style.minusTolerance = 0.2;
    style.toleranceDecimals = 4;

    // The main text is prefix, then kindPrefix, then the number; the suffix stays a piece of its
    // own.
    Pieces p = Linear(style, "", 10.0);
    EXPECT_EQ(p.main, "PR10.00");
    EXPECT_EQ(p.upper, "");
    EXPECT_EQ(p.suffix, "mm");

    style.toleranceDisplay = 1;
    p = Linear(style, "", 10.0);
    EXPECT_EQ(p.main, "PR10.00");
    EXPECT_EQ(p.upper, " \xC2\xB1"
                       "0.1000");
    EXPECT_EQ(p.lower, "");

    style.toleranceDisplay = 2;
    p = Linear(style, "", 10.0);
    EXPECT_EQ(p.upper, " +0.1000");
    EXPECT_EQ(p.lower, " -0.2000");

    // Limits move the number out of the main text, leaving the prefixes: 10 + 0.1 above and 10 -
    // 0.2 below, both with toleranceDecimals.
    style.toleranceDisplay = 3;
    p = Linear(style, "", 10.0);
    EXPECT_EQ(p.main, "PR");
    EXPECT_EQ(p.upper, "10.1000");
    EXPECT_EQ(p.lower, "9.8000");

    style.toleranceDisplay = 9;
    p = Linear(style, "", 10.0);
    EXPECT_EQ(p.main, "PR");
    EXPECT_EQ(p.upper, "");

    // An override stands alone: no prefix, no tolerance, no alternate text.
    style.toleranceDisplay = 2;
    style.alternateUnitsOn = 1;
    p = Linear(style, "abc", 10.0);
    EXPECT_EQ(p.main, "abc");
    EXPECT_EQ(p.upper, "");
    EXPECT_EQ(p.lower, "");
    EXPECT_EQ(p.suffix, "x"); // not touched
    p = Alternate(style, "abc", 10.0);
    EXPECT_EQ(p.main, "");
}

TEST(DimFormat, ScaleAppliesToValuesNotTolerances)
{
    CDimStyle style;
    style.linearDecimals = 1;
    style.linearScaleFactor = 2.0;
    style.toleranceDisplay = 2;
    style.plusTolerance = 0.5;
    style.toleranceDecimals = 1;
    style.rounding = 0.5;
    // 3.3 * 2 is 6.6, which rounds to 6.5 in steps of 0.5. The tolerance stays 0.5, where scaling
    // would have made it 1.0.
    const Pieces p = Linear(style, "", 3.3);
    EXPECT_EQ(p.main, "6.5");
    EXPECT_EQ(p.upper, " +0.5");
}

TEST(DimFormat, AlternateText)
{
    CDimStyle style;
    EXPECT_EQ(Alternate(style, "", 1.0).main, ""); // off
    style.alternateUnitsOn = 1;
    style.alternateDecimals = 4;
    style.alternateUnitFactor = 25.4;
    Pieces p = Alternate(style, "", 1.0);
    // Beside the main text the opening bracket follows two spaces; with alternateTextPlacement 1
    // they are dropped.
    EXPECT_EQ(p.main, "  [25.4000");
    EXPECT_EQ(p.suffix, "]");
    style.alternateTextPlacement = 1;
    style.alternatePrefix = "~";
    style.alternateSuffix = "mm";
    style.toleranceDisplay = 2;
    style.plusTolerance = 0.01;
    style.minusTolerance = 0.02;
    style.alternateToleranceDecimals = 2;
    p = Alternate(style, "", 1.0);
    EXPECT_EQ(p.main, "[~25.4000");
    // The alternate factor does apply to tolerances: 0.01 * 25.4 is 0.254 and 0.02 * 25.4 is
    // 0.508, each rounded to two decimals.
    EXPECT_EQ(p.upper, " +0.25");
    EXPECT_EQ(p.lower, " -0.51");
    EXPECT_EQ(p.suffix, "mm]");
}

TEST(DimFormat, AngularTextsNumberToleranceDisplaysOneOn)
{
    CDimStyle style;
    style.angularDecimals = 0;
    style.toleranceDecimals = 1;
    // Angular tolerances are held in radians like the angle itself; these are 0.5 and 1.0 degrees.
    style.plusTolerance = 0.5 / 57.29577951308232;
    style.minusTolerance = 1.0 / 57.29577951308232;
    style.prefix = "a=";
    style.kindPrefix = "ignored";

    style.toleranceDisplay = 1; // symmetric on a length, nothing on an angle
    Pieces p = Angular(style, kHalfPi);
    EXPECT_EQ(p.main, "a=90\xC2\xB0");
    EXPECT_EQ(p.upper, "");
    EXPECT_EQ(Linear(style, "", 1.0).upper.substr(0, 3), " \xC2\xB1");

    // For angles 2 is symmetric, 3 plus and minus, 4 limits, each one higher than for lengths. The
    // texts also lack the leading space that lengths have.
    style.toleranceDisplay = 2;
    EXPECT_EQ(Angular(style, kHalfPi).upper, "\xC2\xB1"
                                             "0.5\xC2\xB0");
    style.toleranceDisplay = 3;
    p = Angular(style, kHalfPi);
    EXPECT_EQ(p.upper, "+0.5\xC2\xB0");
    EXPECT_EQ(p.lower, "-1.0\xC2\xB0");
    // 90 + 0.5 and 90 - 1.0, shown with the one tolerance decimal although the angle itself has
    // none.
    style.toleranceDisplay = 4;
    p = Angular(style, kHalfPi);
    EXPECT_EQ(p.main, "a=");
    EXPECT_EQ(p.upper, "90.5\xC2\xB0");
    EXPECT_EQ(p.lower, "89.0\xC2\xB0");
}
