// The guard's summary of older feeds, tried on random programs: chains of
// short feeds along noisy lines and chorded arcs (turning back, going round
// more than once), repeated passes deeper, whole arcs, all at written
// precision. With a budget small enough to sum them up several times, every
// rapid the guard passes stays out of the material in a height map of the
// stock (common/StockReplay) cut by the same feeds.
#include "cam/post/guard/MaterialGuard.h"
#include "common/StockReplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kSlack = 0.01;
constexpr size_t kBudget = 1024;

struct SummaryFeed {
    double x0, y0, x1, y1, z;
    bool arc = false;
    double cx = 0, cy = 0;
    bool clockwise = false;
};

double Written(double v)
{
    return std::round(v * 1e4) / 1e4;
}

// A random program of chains of feeds, each chain at one level.
std::vector<SummaryFeed> RandomFeeds(std::mt19937& random, int chains)
{
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<SummaryFeed> feeds;
    for (int c = 0; c < chains; ++c) {
        const double z = -uniform(0.5, 3);
        const double noise = std::vector<double>{0, 0.001, 0.004, 0.02}[size_t(pick(4))];
        std::vector<std::pair<double, double>> points;
        const int kind = pick(4);
        const int n = 20 + pick(400);
        if (kind == 0 || kind == 1) {
            // Round a centre in chords within a tolerance, one way or turning
            // back part way; up to two turns.
            const double cx = uniform(20, 80), cy = uniform(20, 80), r = uniform(2, 25);
            const double tolerance = std::vector<double>{0.001, 0.01, 0.05}[size_t(pick(3))];
            double a = uniform(0, 2 * M_PI), turn = (pick(2) ? 1 : -1) * 2 * std::acos(1 - tolerance / r);
            const int back = kind == 1 ? pick(n) : n;
            for (int i = 0; i < n; ++i) {
                if (i == back)
                    turn = -turn;
                const double rr = r + uniform(-noise, noise);
                points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
                a += turn * uniform(0.5, 1.5);
            }
        } else {
            // Along a line, wandering across it, now and then a step back.
            double x = uniform(10, 90), y = uniform(10, 90);
            const double d = uniform(0, 2 * M_PI), step = uniform(0.02, 1);
            const double back = kind == 3 ? 0.3 : 0.0;
            for (int i = 0; i < n; ++i) {
                const double across = uniform(-noise, noise);
                points.push_back({x - across * std::sin(d), y + across * std::cos(d)});
                const double s = step * (uniform(0, 1) < back ? -0.5 : 1.0);
                x += s * std::cos(d);
                y += s * std::sin(d);
            }
        }
        // Some chains are passes repeated deeper over one way.
        const int passes = pick(4) == 0 ? 3 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (size_t i = 1; i < points.size(); ++i)
                feeds.push_back({Written(points[i - 1].first), Written(points[i - 1].second),
                                 Written(points[i].first), Written(points[i].second), z - 0.5 * pass});
        // Now and then a whole arc breaks the chains.
        if (pick(3) == 0) {
            const double cx = uniform(20, 80), cy = uniform(20, 80), r = uniform(1, 10), a0 = uniform(0, 6);
            const double a1 = a0 + uniform(0.2, 3);
            feeds.push_back({Written(cx + r * std::cos(a0)), Written(cy + r * std::sin(a0)),
                             Written(cx + r * std::cos(a1)), Written(cy + r * std::sin(a1)), z, true,
                             Written(cx), Written(cy), false});
        }
    }
    return feeds;
}

void Take(CMaterialGuard& guard, const SummaryFeed& f)
{
    if (f.arc)
        guard.FeedArcMove(f.cx, f.cy, f.x0, f.y0, f.z, f.x1, f.y1, f.z, f.clockwise);
    else
        guard.FeedMove(f.x0, f.y0, f.z, f.x1, f.y1, f.z);
}

// The height map is cut by each feed widened by the slack the guard allows
// a rapid, sideways and down.
void Cut(StockReplay& stock, const SummaryFeed& f, double radius)
{
    const double z = f.z - kSlack;
    Motion m{f.arc ? Motion::arc : Motion::feed, f.x1, f.y1, z};
    if (f.arc) {
        m.cx = f.cx, m.cy = f.cy, m.rotation = f.clockwise ? -1 : 1;
        // The guard's arc also stands whole at its end.
        stock.Feed({f.x1, f.y1, z}, Motion{Motion::feed, f.x1, f.y1, z}, radius + kSlack);
    }
    stock.Feed({f.x0, f.y0, z}, m, radius + kSlack);
}

TEST(MaterialGuardSummary, RapidsPassedOverSummedUpFeedsStayOutOfTheMaterial)
{
    int passed = 0, tried = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto uniform = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(random);
        };
        const double cutter = std::vector<double>{0.5, 1.5, 3}[seed % 3];
        const double tool = cutter * uniform(0.2, 1.0);
        const std::vector<SummaryFeed> feeds = RandomFeeds(random, 25);
        ASSERT_GT(feeds.size(), 4 * kBudget) << "the feeds are summed up several times";

        CMaterialGuard guard;
        guard.Clear(kSlack);
        guard.SetStockTop(0);
        guard.SetFeedBudget(kBudget);
        guard.SetBody(CCutterBody::Flat(cutter));
        StockReplay stock(0);
        for (const SummaryFeed& f : feeds) {
            Take(guard, f);
            Cut(stock, f, cutter);
        }
        ASSERT_LE(guard.FeedCount(), kBudget);
        guard.SetBody(CCutterBody::Flat(tool));

        // Rapids beside the feeds' ways, out to where the tool's body leaves
        // the groove, at their level or above, or a little below.
        for (int k = 0; k < 600; ++k, ++tried) {
            const SummaryFeed& f = feeds[std::uniform_int_distribution<size_t>(0, feeds.size() - 1)(random)];
            const double t = uniform(0, 1), a = uniform(0, 2 * M_PI);
            const double reach = uniform(0, cutter - tool + 0.2);
            const double x = f.x0 + t * (f.x1 - f.x0) + reach * std::cos(a);
            const double y = f.y0 + t * (f.y1 - f.y0) + reach * std::sin(a);
            const double along = uniform(0, 1) < 0.5 ? 0.0 : uniform(-2, 2);
            const double x1 = x + along * std::cos(a + 1), y1 = y + along * std::sin(a + 1);
            const double z = f.z + (uniform(0, 1) < 0.8 ? uniform(0, 0.3) : -uniform(0.05, 0.5));
            if (!guard.RapidLine(x, y, x1, y1, z))
                continue;
            ++passed;
            const auto hit = stock.Traverse({x, y, z}, Motion{Motion::rapid, x1, y1, z}, tool);
            EXPECT_FALSE(hit) << "rapid (" << x << ", " << y << ") to (" << x1 << ", " << y1 << ") at " << z
                              << ", tool " << tool << ": " << hit->Depth() << " into the material at ("
                              << hit->x << ", " << hit->y << ")";
        }
    }
    // Not vacuous: many rapids were judged clear.
    EXPECT_GT(passed, tried / 10) << passed << " of " << tried;
}

} // namespace
