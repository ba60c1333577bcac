// Pockets cleared round and round in whole circles: rings a stepover apart,
// their centres a little off one another, at written precision, now and
// then one left out, one shallower or one narrower than its tool. A rapid
// of a tool wider than a groove is proven clear only by rings together;
// every rapid the guard passes stays out of the material in a height map
// of the stock (common/StockReplay) cut by the same rings.
#include "cam/post/guard/MaterialGuard.h"
#include "common/StockReplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kSlack = 0.01;

double Written(double v)
{
    return std::round(v * 1e3) / 1e3;
}

TEST(MaterialGuardRings, RapidsOverRingsPassOnlyWhereTheRingsTogetherTookTheGround)
{
    int passed = 0, widePassed = 0, tried = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto uniform = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(random);
        };
        const double cutter = std::vector<double>{0.4, 1, 2.5}[seed % 3];
        // Mostly overlapping grooves; every fourth pocket leaves ridges.
        const double stepover = cutter * (seed % 4 == 0 ? uniform(2.02, 2.3) : uniform(0.6, 1.9));
        const double off = std::vector<double>{0, 0.002, 0.02, 0.3}[seed / 3 % 4];
        const double cx = uniform(40, 60), cy = uniform(40, 60), z = -uniform(0.5, 3);
        const double inner = uniform(1, 5), outer = inner + uniform(8, 20);

        CMaterialGuard guard;
        guard.Clear(kSlack);
        guard.SetStockTop(0);
        guard.SetBody(CCutterBody::Flat(cutter));
        StockReplay stock(0);
        for (double r = inner; r <= outer; r += stepover) {
            if (uniform(0, 1) < 0.08)
                continue;
            const double x = Written(cx + uniform(-off, off)), y = Written(cy + uniform(-off, off));
            const double level = uniform(0, 1) < 0.08 ? z + uniform(0.05, 0.5) : z;
            const double inset = uniform(0, 1) < 0.08 ? uniform(0, cutter / 2) : 0.0;
            guard.FeedArc(x, y, Written(r), uniform(-M_PI, M_PI), uniform(0, 1) < 0.5 ? 2 * M_PI : -2 * M_PI,
                          level, inset);
            // The height map is cut by each ring widened by the slack the
            // guard allows a rapid, sideways and down.
            const double radius = cutter - inset + kSlack, floor = level - kSlack;
            Motion ring{Motion::arc, x + Written(r), y, floor};
            ring.cx = x, ring.cy = y, ring.rotation = 1;
            stock.Feed({ring.x, ring.y, floor}, ring, radius);
        }

        // Rapids of tools up to several grooves wide, across the rings, at
        // their level, above it or a little below.
        for (int k = 0; k < 150; ++k, ++tried) {
            const double tool = cutter * uniform(0.3, 4);
            const double a = uniform(0, 2 * M_PI), b = a + uniform(-0.6, 0.6);
            const double r0 = uniform(inner, outer), r1 = uniform(inner, outer);
            const double x0 = cx + r0 * std::cos(a), y0 = cy + r0 * std::sin(a);
            const double x1 = cx + r1 * std::cos(b), y1 = cy + r1 * std::sin(b);
            const double level = z + (uniform(0, 1) < 0.8 ? uniform(0, 0.3) : -uniform(0.02, 0.5));
            guard.SetBody(CCutterBody::Flat(tool));
            if (!guard.RapidLine(x0, y0, x1, y1, level))
                continue;
            ++passed;
            widePassed += tool > cutter + kSlack;
            const auto hit = stock.Traverse({x0, y0, level}, Motion{Motion::rapid, x1, y1, level}, tool);
            EXPECT_FALSE(hit) << "rapid (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ") at "
                              << level << ", tool " << tool << ": " << hit->Depth()
                              << " into the material at (" << hit->x << ", " << hit->y << ")";
        }
    }
    // Not vacuous: many rapids passed, many of tools wider than one groove,
    // which no ring alone could have shown clear.
    EXPECT_GT(passed, tried / 8) << passed << " of " << tried;
    EXPECT_GT(widePassed, tried / 20) << widePassed << " of " << tried;
}

} // namespace
