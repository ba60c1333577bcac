// Numbers written through a post's width: the very text printf gives when the
// width is its own field width and precision ("%08.2f" for 08.2), over hard
// values and a seeded sweep of all kinds of doubles and widths.
#include "cam/post/templates/PostNumber.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Written(const std::string& width, double value)
{
    std::string text;
    CPostNumberFormat(width).Write(value, text);
    return text;
}

// printf with the width as its own, a comma written for a comma.
std::string Printed(std::string width, double value)
{
    const size_t comma = width.find(',');
    if (comma != std::string::npos)
        width[comma] = '.';
    std::string text = FormatC(("%" + width + "f").c_str(), value);
    if (comma != std::string::npos)
        for (char& c : text)
            if (c == '.')
                c = ',';
    return text;
}

double Power2(int n)
{
    return std::ldexp(1.0, n);
}

TEST(PostNumberFormat, HardValuesAsPrintfWritesThem)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values;
    // Ties and near ties in decimal, zeros with their signs, subnormals.
    for (double v : {0.0,         0.0005, 0.0015, 0.0025,   2.5, 3.5,  0.125, 0.375,  1.0005, 999.9995,
                     99999.99995, 0.1,    0.7,    12.34567, 1.5, 1e-4, 4e-10, 1e-320, 5e-324, DBL_MIN})
        values.insert(values.end(), {v, -v});
    // Whole numbers at the edges of 53 and 64 bits, large and not finite.
    for (double v :
         {Power2(53) - 1, Power2(53), Power2(53) + 2, Power2(63), Power2(64), Power2(64) - 2048,
          9.999999999999999e18, 1e15 + 0.3, 1e16, 1e17, 1e19, 1e20, 1e22, 1e23, 1e300, DBL_MAX, nan, inf})
        values.insert(values.end(), {v, -v});
    // Ties: 2^-n ends in a 5 at its n-th decimal; 64 bits of digits at each count of decimals.
    for (int n = 1; n <= 25; ++n) {
        values.push_back(Power2(-n));
        values.push_back(-3 * Power2(-n));
        values.push_back(1 + Power2(-n));
    }
    for (int decimals = 0; decimals < 20; ++decimals) {
        const double edge = 18446744073709551615.0 / std::pow(10.0, decimals);
        values.push_back(edge);
        values.push_back(std::nextafter(edge, 0.0));
        values.push_back(-std::nextafter(edge, inf));
    }
    const char* widths[] = {"1.0",   "1.1",  "1.3",    "1.4",  "1.5",  "08.2", "1,3", ".6",    "1.15",
                            "1.17",  "1.18", "1.19",   "1.20", "12.9", "0",    "00",  "1",     "99",
                            "99.99", "1.99", "040.25", "7,0",  "1.",   ",5",   "0.0", "012,3", "20.0"};
    for (const char* width : widths)
        for (const double value : values)
            ASSERT_EQ(Written(width, value), Printed(width, value)) << width << " " << value;
}

// Widths no printf reads as digits[.digits] with fields up to 99 write six decimals.
TEST(PostNumberFormat, OtherWidthsWriteSixDecimals)
{
    for (const char* width : {"", ".", ",", "100.2", "1.100", "5.2.1", "-5.2", "+5.2", " 5.2", "1.3lf", "%d",
                              "*.*", "1e2", "5,2,"})
        EXPECT_EQ(Written(width, -12.5), "-12.500000") << width;
}

TEST(PostNumberFormat, SeededSweepAsPrintfWritesIt)
{
    std::mt19937_64 rng(112);
    std::uniform_int_distribution<int> kind(0, 15), smallWidth(0, 25), decimals(0, 20), anyField(0, 99);
    std::uniform_real_distribution<double> exponent(-8, 20);
    for (int i = 0; i < 1000000; ++i) {
        const int d = rng() % 8 == 0 ? anyField(rng) : decimals(rng);
        std::string width = rng() % 4 == 0 ? "0" : "";
        if (rng() % 3 != 0)
            width += std::to_string(rng() % 6 == 0 ? anyField(rng) : smallWidth(rng));
        width += rng() % 5 == 0 ? ',' : '.';
        // A lone point printf reads as no decimals; here it is no width at all.
        if (rng() % 10 != 0 || width.size() == 1)
            width += std::to_string(d);
        double value = 0;
        const int k = kind(rng);
        if (k == 0) {
            // Any bits: every exponent, subnormals, infinities, NaNs.
            value = std::bit_cast<double>(uint64_t(rng()));
        } else if (k <= 4) {
            value = std::pow(10.0, exponent(rng));
        } else if (k <= 8) {
            // A hair off a tie at the decimals written.
            value = (double(rng() % 100000000) + 0.5) / std::pow(10.0, std::min(d, 17));
            for (int steps = int(rng() % 5) - 2; steps != 0; steps += steps < 0 ? 1 : -1)
                value = std::nextafter(value, steps < 0 ? 0.0 : 1e300);
        } else if (k <= 11) {
            // Whole numbers near the edges of 53 and 64 bits.
            value = double(rng() >> (rng() % 2 == 0 ? 11 : rng() % 64));
        } else {
            // Binary fractions: exact ties.
            value = double(int64_t(rng() % 2000001) - 1000000) / double(uint64_t(1) << (rng() % 24));
        }
        if (rng() % 2 == 0)
            value = -value;
        ASSERT_EQ(Written(width, value), Printed(width, value)) << width << " " << value;
    }
}

} // namespace
