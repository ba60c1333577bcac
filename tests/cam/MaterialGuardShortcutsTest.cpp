// The guard's shortcuts against its long way, on random programs as a
// written file spells them (numbers at a few decimals): pockets cleared in
// rings of chords, profiles in passes with arcs written as G2/G3, whole
// circles, rows, under flat, ball and V tools, with a budget small enough to
// sum the feeds up several times; then rapids down into and across what was
// cut, at, above and below its floor. Every judgement, every fault and the
// feeds kept after each move are the same either way.
#include "cam/post/guard/MaterialGuard.h"
#include "cam/records/Tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// How v is laid out depends on kind. A feed or rapid holds start x, y, z, then end x, y, z; an arc
// holds its centre x, y before those six; a rapidLine holds start x, y, end x, y and one level. A
// tool step uses only n, an index into the test's tool list.
struct GuardStep {
    enum Kind { feed, arc, rapid, rapidLine, tool } kind;
    double v[8];
    int n; // the tool, or clockwise
};

// Writes one random program as a chain of moves, each starting at the rounded place where the last
// one ended. Make appends to m_steps and never empties it, so one object serves for one program.
// The order of the random draws is part of the program: adding or moving a draw changes all that
// follows for that seed.
class ShortcutProgram
{
public:
    explicit ShortcutProgram(unsigned seed) : m_random(seed) {}

    std::vector<GuardStep> Make(int tools)
    {
        // From 2 to 4 decimals, drawn before any move because Written rounds by it.
        m_decimals = 2 + Pick(3);
        const int parts = 3 + Pick(6);
        for (int part = 0; part < parts; ++part) {
            // The first part starts with a tool step whatever the draw, so that no feed comes
            // before a tool is set.
            if (part == 0 || Pick(3) == 0)
                m_steps.push_back({GuardStep::tool, {}, Pick(tools)});
            const double cx = Uniform(0, 100), cy = Uniform(0, 100), depth = -Uniform(0.5, 3);
            To(cx, cy, 5, true);
            switch (Pick(4)) {
            case 0:
                Rings(cx, cy, depth);
                break;
            case 1:
                Profile(cx, cy, depth);
                break;
            case 2:
                Circles(cx, cy, depth);
                break;
            default:
                Rows(cx, cy, depth);
                break;
            }
            // Rapids follow each part, so judgements fall between feeds at many stages of the
            // summing up, and not only at the end.
            Rapids(20 + Pick(30));
        }
        Rapids(150);
        return m_steps;
    }

private:
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_random); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    double Written(double v) const
    {
        const double k = std::pow(10.0, m_decimals);
        return std::round(v * k) / k;
    }
    // Rounds before storing, so the next move starts exactly where this one ends. Only the ends of
    // feeds go into m_cut, as rapids cut nothing.
    void To(double x, double y, double z, bool rapid)
    {
        x = Written(x), y = Written(y), z = Written(z);
        m_steps.push_back({rapid ? GuardStep::rapid : GuardStep::feed, {m_x, m_y, m_z, x, y, z}, 0});
        m_x = x, m_y = y, m_z = z;
        if (!rapid)
            m_cut.push_back({x, y, z});
    }
    // Centre and end are rounded apart from each other, so the radius at the start and at the end
    // may differ slightly, as in a real written file. The arc stays at the current level.
    void ArcTo(double cx, double cy, double x, double y, bool clockwise)
    {
        x = Written(x), y = Written(y);
        m_steps.push_back(
            {GuardStep::arc, {Written(cx), Written(cy), m_x, m_y, m_z, x, y, m_z}, clockwise ? 1 : 0});
        m_x = x, m_y = y;
        m_cut.push_back({x, y, m_z});
    }
    // Rings round the centre in chords within a tolerance, as a lines-only
    // post writes arcs: the summary makes whole circles of them.
    void Rings(double cx, double cy, double depth)
    {
        const double step = Uniform(0.1, 1.5),
                     tolerance = std::vector<double>{0.001, 0.01, 0.05}[size_t(Pick(3))];
        To(cx + step, cy, depth, false);
        // The limit is drawn anew before each ring, so the rings end at the first draw that falls
        // short: the first four are certain, and about 33 are the most.
        for (double r = step; r < step * (5 + Pick(30)); r += step) {
            // A chord spanning twice acos(1 - tolerance / r) strays from its circle by the
            // tolerance. For r = 1 and 0.01 the half angle is 0.1415, and pi over it is 22.2, so
            // 23 chords.
            const int n = std::max(3, int(std::ceil(M_PI / std::acos(std::max(-1.0, 1 - tolerance / r)))));
            To(cx + r, cy, depth, false);
            for (int i = 1; i <= n; ++i)
                To(cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n), depth, false);
        }
    }
    // A closed outline of lines and arcs, passed over deeper and deeper.
    void Profile(double cx, double cy, double depth)
    {
        std::vector<std::pair<double, double>> corners;
        const int sides = 3 + Pick(25);
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * M_PI * i / sides, r = Uniform(5, 30);
            corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        To(corners[0].first, corners[0].second, 5, true);
        for (int pass = 1, passes = 1 + Pick(6); pass <= passes; ++pass) {
            // With depth -3 and three passes the levels are -1, -2 and -3. Each pass ends on the
            // first corner, so this feed goes straight down.
            To(corners[0].first, corners[0].second, depth * pass / passes, false);
            for (int i = 1; i <= sides; ++i) {
                const auto [x, y] = corners[size_t(i % sides)];
                const double dx = x - m_x, dy = y - m_y, bulge = Uniform(-0.5, 0.5);
                // The centre lies on the chord's perpendicular bisector, bulge times its length
                // away, so both ends are equally far from it. From (0, 0) to (10, 0) with bulge
                // 0.5 it is (5, 5), at radius 7.07.
                if (Pick(4) == 0)
                    ArcTo((m_x + x) / 2 - dy * bulge, (m_y + y) / 2 + dx * bulge, x, y, Pick(2));
                else
                    To(x, y, m_z, false);
            }
        }
    }
    // Arcs about one centre: whole circles (their ends one), arcs a hair
    // short of one, and shorter ones.
    void Circles(double cx, double cy, double depth)
    {
        for (int i = 0, n = 3 + Pick(20); i < n; ++i) {
            const double r = Uniform(0.5, 20), a0 = Uniform(0, 6);
            // The second choice is nearly a whole circle counterclockwise but a tiny arc
            // clockwise. On a small radius its ends may round to one place, which makes it a whole
            // circle again.
            const double a1 = a0 + std::vector<double>{0, 2 * M_PI - Uniform(0.001, 0.05),
                                                       Uniform(0.1, 6)}[size_t(Pick(3))];
            To(cx + r * std::cos(a0), cy + r * std::sin(a0), depth, false);
            ArcTo(cx, cy, cx + r * std::cos(a1), cy + r * std::sin(a1), Pick(2));
        }
    }
    void Rows(double cx, double cy, double depth)
    {
        const double step = Uniform(0.2, 3), length = Uniform(5, 60);
        To(cx, cy, depth, false);
        for (int row = 0, rows = 5 + Pick(30); row < rows; ++row) {
            // Even rows run out to the far end and odd rows run back; the next feed steps over at
            // whichever end was reached.
            To(cx + (row % 2 ? 0 : length), cy + row * step, depth, false);
            To(m_x, cy + (row + 1) * step, depth, false);
        }
    }
    // Down beside or onto places cut, and from one to another or along a
    // line, a little above or below the floor there.
    void Rapids(int count)
    {
        // Each rapid carries its own start and leaves m_x, m_y and m_z alone, so the chain of
        // feeds goes on undisturbed. Its numbers are not rounded.
        for (int i = 0; i < count && !m_cut.empty(); ++i) {
            const auto& p = m_cut[size_t(Pick(int(m_cut.size())))];
            const double r = Uniform(0, 2), a = Uniform(0, 2 * M_PI);
            const double x = p[0] + r * std::cos(a), y = p[1] + r * std::sin(a);
            // Three in four are at the floor or up to 0.5 above it, the rest up to 0.3 below, so
            // that both answers come up.
            const double z = p[2] + (Pick(4) ? Uniform(0, 0.5) : -Uniform(0, 0.3));
            const auto& q = m_cut[size_t(Pick(int(m_cut.size())))];
            switch (Pick(3)) {
            case 0:
                m_steps.push_back({GuardStep::rapid, {x, y, 5, x, y, z}, 0});
                break;
            case 1:
                // The end is never lower than the start: towards a deeper place the rapid stays
                // level, towards a shallower one it rises.
                m_steps.push_back({GuardStep::rapid, {x, y, z, q[0], q[1], std::max(z, q[2])}, 0});
                break;
            default:
                m_steps.push_back(
                    {GuardStep::rapidLine, {x, y, x + Uniform(-20, 20), y + Uniform(-20, 20), z}, 0});
                break;
            }
        }
    }

    std::mt19937 m_random;
    int m_decimals = 3;
    // No place is known before the first move, so the first rapid starts from values that are not
    // numbers.
    double m_x = NAN, m_y = NAN, m_z = NAN;
    std::vector<GuardStep> m_steps;
    std::vector<std::vector<double>> m_cut;
};

struct GuardAnswer {
    bool clear, fault;
    double x, y, z;
    size_t feeds;
};

// Plays the steps on a fresh guard and notes its state after each one. Two runs with the same
// steps, tools and budget differ only in the shortcuts.
std::vector<GuardAnswer> RunGuard(const std::vector<GuardStep>& steps, const std::vector<CTool>& tools,
                                  size_t budget, bool shortcuts)
{
    CMaterialGuard guard;
    guard.Clear(0.01);
    guard.SetStockTop(0);
    guard.SetFeedBudget(budget);
    guard.TakeShortcuts(shortcuts);
    std::vector<GuardAnswer> answers;
    for (const GuardStep& s : steps) {
        // Steps that are not rapids have no judgement and count as clear in either run.
        bool clear = true;
        switch (s.kind) {
        case GuardStep::feed:
            guard.FeedMove(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]);
            break;
        case GuardStep::arc:
            guard.FeedArcMove(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], s.v[6], s.v[7], s.n != 0);
            break;
        case GuardStep::rapid:
            clear = guard.RapidMove(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]);
            break;
        case GuardStep::rapidLine:
            clear = guard.RapidLine(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4]);
            break;
        case GuardStep::tool:
            guard.SetTool(tools[size_t(s.n)], false);
            break;
        }
        // The guard keeps its first fault, so later refusals show only in clear, not in the place.
        const CMaterialGuard::Fault& f = guard.GetFault();
        answers.push_back({clear, guard.HasFault(), f.x, f.y, f.z, guard.FeedCount()});
    }
    return answers;
}

TEST(MaterialGuardShortcuts, JudgeAsTheLongWayDoes)
{
    std::vector<CTool> tools;
    for (const double diameter : {0.5, 2.0, 6.0}) {
        CTool flat;
        flat.m_nType = TOOL_SLOT_DRILL;
        flat.m_dDiameter = diameter;
        tools.push_back(flat);
    }
    CTool ball, vbit;
    ball.m_nType = TOOL_BALL_NOSE, ball.m_dDiameter = 3;
    vbit.m_nType = TOOL_V_BIT, vbit.m_dDiameter = 4, vbit.m_dAngle = 90;
    tools.push_back(ball);
    tools.push_back(vbit);

    int passed = 0, refused = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<GuardStep> steps = ShortcutProgram(seed).Make(int(tools.size()));
        // Budgets run from 64 (seed 5) to 1024 (seed 4), so summing up starts early in some
        // programs and late in others.
        const size_t budget = size_t(64) << (seed % 5);
        const std::vector<GuardAnswer> quick = RunGuard(steps, tools, budget, true);
        const std::vector<GuardAnswer> slow = RunGuard(steps, tools, budget, false);
        for (size_t i = 0; i < steps.size(); ++i) {
            const GuardAnswer &a = quick[i], &b = slow[i];
            // Compared exactly, with no tolerance, since both ways must come to the very same
            // numbers. The first difference ends the test, as later steps build on the state that
            // differs.
            ASSERT_TRUE(a.clear == b.clear && a.fault == b.fault && a.x == b.x && a.y == b.y && a.z == b.z &&
                        a.feeds == b.feeds)
                << "step " << i << ": clear " << a.clear << " / " << b.clear << ", fault at (" << a.x << ", "
                << a.y << ", " << a.z << ") / (" << b.x << ", " << b.y << ", " << b.z << "), feeds "
                << a.feeds << " / " << b.feeds;
            // Only rapids are counted; feeds are noted as clear and would swell the passed count.
            // Either run's answer would do, as they were just found equal.
            if (steps[i].kind == GuardStep::rapid || steps[i].kind == GuardStep::rapidLine)
                ++(a.clear ? passed : refused);
        }
    }
    // Not vacuous: rapids of both kinds were judged.
    EXPECT_GT(passed, 1000);
    EXPECT_GT(refused, 1000);
}

} // namespace
