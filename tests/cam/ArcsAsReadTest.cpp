// Arcs as the controller reads the written line: the centre at the start
// plus I and J, R resolved on the side the turn gives, and the line refused
// where the radii to its ends differ by more than the controller allows.
// rs274 is the judge of where that bound lies.
#include "PostFixture.h"
#include "common/Rs274Peer.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

class ArcsAsRead : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    // The lines written as a post's START lines, followed as the machine
    // runs them: the refusal's kind, none when the program is written.
    SPostRefusal::Kind Follow(const std::vector<std::string>& lines, bool inches)
    {
        std::string text = Required(inches ? "UNITS=INCH\n" : "UNITS=MM\n");
        for (const std::string& line : lines)
            text += "START=" + line + "\n";
        CPostProcessor post(0);
        EXPECT_TRUE(LoadText(post, text));
        EXPECT_TRUE(post.Open(dir.file("arc.nc")));
        CTool tool;
        tool.m_dDiameter = 3;
        post.SetToolpathVariables(0, 0, 10, 5, "A");
        post.WriteStart(tool);
        const SPostRefusal::Kind kind = post.Refusal().kind;
        post.Abort();
        return kind;
    }
};

std::string Number(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// Arcs whose radii differ near each of the controller's bounds (a few
// hundredths of a millimetre, a thousandth of the radius, a hundred times
// the first), radii R near half the way, a centre on the start, R on a
// closed arc; in millimetres and inches. Each arc is one program: the
// program refuses it exactly where rs274 stops at it.
TEST_F(ArcsAsRead, RefusedWhereTheControllerRefusesThem)
{
    std::mt19937 rng(5);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    struct Case {
        std::vector<std::string> lines;
        bool inches;
        SPostRefusal::Kind kind;
    };
    std::vector<Case> cases;
    std::vector<Rs274Job> jobs;
    for (int k = 0; k < 144; ++k) {
        const bool inches = k % 2 == 1;
        const double unit = inches ? 1 / 25.4 : 1;
        const double spiral = inches ? 0.002 * std::sqrt(2.0) : 0.02 * std::sqrt(2.0);
        const double zero = inches ? 0.00005 : 0.00127;
        const double r = std::exp(real(std::log(0.5), std::log(3000.0))) * unit;
        const double cx = real(-100, 100) * unit, cy = real(-100, 100) * unit;
        const double a0 = real(-M_PI, M_PI), sweep = real(0.2, 5.5);
        const bool clockwise = k % 4 < 2;
        const double a1 = a0 + (clockwise ? -sweep : sweep);
        const double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
        const int kind = k % 12;
        std::string arc = clockwise ? "G2" : "G3";
        if (kind < 8) {
            // The radius to the end off by a little less or more than a bound.
            const double bound = kind < 3 ? spiral : kind < 6 ? std::max(r * 0.001, spiral) : 100 * spiral;
            const double error = bound * (real(0, 1) < 0.5 ? real(0.7, 0.99) : real(1.01, 1.3));
            const double r1 = r + (k % 3 == 0 ? -std::min(error, r / 2) : error);
            arc += " X" + Number(cx + r1 * std::cos(a1)) + " Y" + Number(cy + r1 * std::sin(a1)) + " I" +
                   Number(cx - x0) + " J" + Number(cy - y0);
        } else if (kind < 11) {
            // R short of half the way by a little less or more than the bound.
            const double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
            const double half = std::hypot(x1 - x0, y1 - y0) / 2;
            const double radius = half - zero * (kind == 8   ? real(0.5, 0.99)
                                                 : kind == 9 ? real(1.01, 3)
                                                             : -1);
            arc += " X" + Number(x1) + " Y" + Number(y1) + " R" + Number(sweep > M_PI ? -radius : radius);
        } else {
            // The centre on the start, or R on a closed arc.
            arc += k % 24 < 12 ? " X" + Number(x0 + r) + " Y" + Number(y0) + " I0 J0"
                               : " X" + Number(x0) + " Y" + Number(y0) + " R" + Number(r);
        }
        Case c{{inches ? "G20 G90 G17" : "G21 G90 G17", "G0 X" + Number(x0) + " Y" + Number(y0) + " Z1",
                "G1 Z0 F100", arc + " F100"},
               inches,
               SPostRefusal::none};
        c.kind = Follow(c.lines, inches);
        const std::string folder = dir.file("a" + std::to_string(k));
        std::filesystem::create_directory(folder);
        std::string program;
        for (const std::string& line : c.lines)
            program += line + "\n";
        WriteAll(folder + "/arc.ngc", program + "M2\n");
        jobs.push_back({folder + "/arc.ngc", folder, {}});
        cases.push_back(std::move(c));
    }
    const std::vector<Rs274Output> runs = RunRs274Batch(jobs, {{1, 3.0}}, dir.path().string(), 3);
    int refused = 0, written = 0;
    for (size_t k = 0; k < cases.size(); ++k) {
        const bool stopped = runs[k].exitCode != 0;
        EXPECT_EQ(cases[k].kind, stopped ? SPostRefusal::arcNotCut : SPostRefusal::none)
            << cases[k].lines.back() << (cases[k].inches ? " (inches)" : "") << "\nrs274: " << runs[k].errors;
        ++(stopped ? refused : written);
    }
    std::printf("%d arcs refused, %d written\n", refused, written);
    // Not vacuous: both sides of every bound occur.
    EXPECT_GT(refused, 40);
    EXPECT_GT(written, 40);
}

} // namespace
