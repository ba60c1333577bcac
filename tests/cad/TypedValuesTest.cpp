// The typed-value parsers of the command prompts.
#include "cad/TypedValues.h"

#include <gtest/gtest.h>

// Angles are typed in degrees and stored in radians, so "90" gives half of pi. Text that fails to
// parse leaves the earlier value in place, which lets a caller preset a default.
TEST(TypedValues, NumbersAndAnglesKeepTheirValueOnEmptyOrInvalidText)
{
    double angle = 7.0;
    EXPECT_TRUE(ParseAngle("90", &angle, nullptr));
    EXPECT_DOUBLE_EQ(angle, 1.5707963267948966);
    EXPECT_FALSE(ParseAngle("", &angle, nullptr));
    EXPECT_DOUBLE_EQ(angle, 1.5707963267948966);
    EXPECT_FALSE(ParseAngle("ninety", &angle, nullptr));
    EXPECT_DOUBLE_EQ(angle, 1.5707963267948966);

    double value = 2.0;
    EXPECT_TRUE(ParseNumber(" 2.5 ", &value, 1.0, nullptr));
    EXPECT_DOUBLE_EQ(value, 2.5);
    // The evaluator decides; the factor applies whatever its answer.
    const NumberEvaluator refuses = [](const std::string&, double*) { return false; };
    // The value is scaled even though the evaluator refused: 2.5 times 2.0 gives 5.0 along with a
    // false result. A caller must not take false to mean an untouched value here.
    EXPECT_FALSE(ParseNumber("1+", &value, 2.0, refuses));
    EXPECT_DOUBLE_EQ(value, 5.0);
}

TEST(TypedValues, IntegersFollowTheLeadingDigits)
{
    const struct {
        const char* text;
        bool result;
        int value;
    } cases[] = {{"12ab", true, 12}, {"ab", true, 0}, {"  -7", true, -7}, {"+3.9", true, 3}, {"", false, 99}};
    // Only empty text fails and keeps the preset 99. Text without leading digits succeeds with 0,
    // and "+3.9" stops at the point and gives 3.
    for (const auto& c : cases) {
        int value = 99;
        EXPECT_EQ(ParseInt(c.text, &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        long longValue = 99;
        EXPECT_EQ(ParseLong(c.text, &longValue), c.result) << c.text;
        EXPECT_EQ(longValue, c.value) << c.text;
    }
}

TEST(TypedValues, OptionsAnswerByTheirFirstLetter)
{
    int index = 0;
    EXPECT_TRUE(ParseOption("", "NY", &index)); // the default stays
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(ParseOption("X", "NY", &index));
    EXPECT_EQ(index, 0);
    // "YES" is judged by its Y alone, found at position 1 of "NY".
    EXPECT_TRUE(ParseOption("YES", "NY", &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(ParseOption("n", "NY", &index)); // letters are compared exactly

    std::string text = "x";
    EXPECT_TRUE(ParseText("  two words  ", &text));
    EXPECT_EQ(text, "two words");
    EXPECT_FALSE(ParseText("", &text));
    EXPECT_EQ(text, "two words");
}
