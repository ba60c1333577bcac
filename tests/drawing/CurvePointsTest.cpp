#include "drawing/render/CurvePoints.h"
#include "drawing/render/DrawCanvas.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// Read at run time, so that the library and not the compiler works out
// the values compared against.
double AtRunTime(double v)
{
    volatile double held = v;
    return held;
}

uint64_t Bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// The chords' point count as found by counting steps up from none.
qsizetype CountedUp(double radius, double sweep)
{
    double step =
        std::abs(radius) < 25 ? 0.3925 : std::min(2.0 * std::acos(1.0 - 0.5 / std::abs(radius)), 0.3925);
    const double total = std::abs(sweep);
    if (total * 0.001 >= step)
        step = total * 0.001;
    int steps = 0;
    while ((steps + 1) * step < total && steps + 1 <= 1000)
        ++steps;
    return steps + 2;
}

} // namespace

TEST(CurvePoints, CosSinOfGivesTheLibrarysValuesBitForBit)
{
    const double pi = std::numbers::pi;
    for (double angle : {0.0, -0.0, 2 * pi, -2 * pi, pi, -pi / 4, 0.3925, 1e-300, 123.456, 4 * pi}) {
        SCOPED_TRACE(angle);
        const double a = AtRunTime(angle);
        const CosSin t = CosSinOf(a);
        EXPECT_EQ(Bits(t.c), Bits(std::cos(a)));
        EXPECT_EQ(Bits(t.s), Bits(std::sin(a)));
    }
    const CosSin nan = CosSinOf(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(nan.c) && std::isnan(nan.s));
}

// The step count starts from the sweep over the step: whole multiples,
// sweeps just past them and sweeps beyond the cap of 1000 chords count as
// counting up would.
TEST(CurvePoints, ArcChordCountIsTheCountedOne)
{
    CDrawCanvas canvas; // no view: lengths are pixels
    const double step = 0.3925;
    const struct {
        double radius, sweep;
    } cases[] = {
        {10, 2 * std::numbers::pi},
        {10, -2 * std::numbers::pi},
        {10, 0.0},
        {10, step},
        {10, 2 * step},
        {10, 16 * step},
        {10, std::nextafter(16 * step, 1e9)},
        {10, 0.1},
        {1, 1.0},
        {40, 3.0},
        {1e6, 2 * std::numbers::pi},
        {10, 392.5},
        {10, 1000 * step},
        {10, 5000.0},
        {10, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.sweep);
        QPolygonF out;
        AppendArcChordPoints(canvas, 0, 0, c.radius, 0.25, c.sweep, c.sweep < 0 ? -1 : 1, false, out);
        EXPECT_EQ(out.size(), CountedUp(c.radius, c.sweep));
    }
}
