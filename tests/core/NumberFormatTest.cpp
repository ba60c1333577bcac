/*
 * Checks that number formatting and parsing use the decimal point whatever the process locale
 * says, and how the parsers treat surrounding blanks, trailing text and overflow. The locale test
 * first proves that plain snprintf writes a comma, since otherwise its other checks would show
 * nothing.
 */
#include "core/NumberFormat.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

TEST(NumberFormat, WritesAndReadsPointsUnderACommaLocale)
{
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
    ASSERT_STREQ(buffer, "1,50") << "the locale really uses a comma";

    EXPECT_EQ(FormatC("%.8lf", 25.4), "25.40000000");
    EXPECT_EQ(FormatC("%i;%.3f", -1, 0.5), "-1;0.500");
    // AtofC stops at the first character that is not part of the number, while ParseDoubleC needs
    // the whole text to fit.
    EXPECT_DOUBLE_EQ(AtofC("2.75mm"), 2.75);
    double v = 0;
    EXPECT_TRUE(ParseDoubleC(" 1.25 ", v));
    EXPECT_DOUBLE_EQ(v, 1.25);
    EXPECT_FALSE(ParseDoubleC("1,25", v));
}

TEST(NumberFormat, LongOutputIsNotCut)
{
    std::string wide(1000, 'x');
    EXPECT_EQ(FormatC("%s%d", wide.c_str(), 7), wide + "7");
}

TEST(NumberFormat, WholeTextParses)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"42", true, 42}, {" -7\t", true, -7},       {"", false, 0},
                 {"4x", false, 0}, {"99999999999", false, 0}, {"+3", true, 3}};
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(ParseIntC(c.text, v), c.ok) << c.text;
        // The value is compared only after a successful parse; nothing is required of it after a
        // failure.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(AtoiC("12abc"), 12);
    EXPECT_EQ(AtoiC("abc"), 0);
    // Too large a number is held at the int maximum here, whereas ParseIntC refuses the same text.
    EXPECT_EQ(AtoiC("99999999999"), 2147483647);
}
