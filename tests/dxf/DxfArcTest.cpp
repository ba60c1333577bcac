// An ARC spans what ezdxf's span rule gives its angles (whole turns,
// near-whole ones, negative and past 360, equal angles spanning nothing,
// also seen from below)
// and comes in as that arc: a circle when its ends meet, else an arc from
// its start angle whose ends, centre and extents are the exact arc's.
#include "DxfTestSupport.h"

#include "common/MessageRecorder.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"
#include "dxf/store/DxfArcSpan.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One ARC as the file gives it: centre, radius, and start and end angles in degrees, which need be
// neither ordered nor within 0 to 360.
struct ArcCase {
    std::string name;
    double cx, cy, r, start, end;
    bool below = false; // extrusion (0, 0, -1): its centre and angles seen from below
};

// Seventeen digits bring a double back exactly, so ezdxf, the DXF file and dxf_arc_span all judge
// the same angles. The stream's usual six would turn 89.9999995 into 90 and lose the case.
std::string Number(double v)
{
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

// ezdxf's span of each case's angles, in degrees.
std::vector<double> EzdxfSpans(const std::vector<ArcCase>& cases)
{
    TempDir dir;
    const std::string path = dir.file("angles.txt");
    {
        // The inner scope closes the file, so everything is written before Python reads it.
        std::ofstream out(path);
        for (const ArcCase& c : cases)
            out << Number(c.start) << " " << Number(c.end) << "\n";
    }
    // Prints one span a line in the order of the cases; repr gives enough digits to read the same
    // double back.
    const std::string printed = RunCommand(std::string(kPython) +
                                           " -c \"import sys\n"
                                           "from ezdxf.math import arc_angle_span_deg\n"
                                           "for l in open(sys.argv[1]):\n"
                                           "    s, e = map(float, l.split())\n"
                                           "    print(repr(arc_angle_span_deg(s, e)))\" " +
                                           path);
    std::vector<double> spans;
    std::istringstream in(printed);
    // Reading stops at the first word that is not a number, so a failed run gives too few spans,
    // which the test's size check catches.
    for (double s = 0; in >> s;)
        spans.push_back(s);
    return spans;
}

// The named cases, then random ones: angles anywhere, ends a whole number
// of turns from the start give or take up to a thousandth of a degree,
// centres near and far.
std::vector<ArcCase> Cases()
{
    std::vector<ArcCase> cases = {
        {"whole turn", 0, 0, 6, 0, 360},
        {"whole turn from a negative start", 30, 0, 6, -45, 315},
        {"whole turn past 360", 90, 0, 6, 60, 420},
        {"whole turn backwards", 0, 0, 6, 0, -360},
        {"half turns either way", 0, 0, 6, 180, -180},
        {"short of a turn by 5e-7 degrees", 60, 0, 6, 90, 89.9999995},
        {"short of a turn by 1e-8 degrees, far out", 1e4, -3e4, 2, 0, 360 - 1e-8},
        {"short of a turn by 1e-6 degrees", 5, 5, 2.5, 270, 270 - 1e-6},
        {"short of a turn by 1e-3 degrees", 5, 5, 250, 45, 45 - 1e-3},
        {"through 0", 0, 0, 3, 350, 10},
        {"ten past a turn", 0, 0, 3, 10, 380},
        {"negative both", 0, 0, 3, -100, -10},
        {"equal", 120, 0, 6, 300, 300},
        {"equal within a billionth", 0, 0, 6, 90, 90 + 5e-8},
        {"equal at 360", 0, 0, 6, 360, 360},
        {"tiny", 0, 0, 6, 10, 10.001},
        {"whole turn seen from below", 20, 5, 3, 0, 360, true},
        {"short of a turn seen from below", 20, 5, 3, 100, 99.99, true},
        {"through 0 seen from below", 20, 5, 3, 350, 10, true},
    };
    // The fixed seed repeats the same cases on every run with a given standard library.
    std::mt19937 random(117);
    std::uniform_real_distribution<double> angle(-720, 720), unit(0, 1);
    std::uniform_int_distribution<int> turns(-2, 2), kind(0, 3);
    for (int i = 0; i < 400; ++i) {
        const double start = angle(random);
        double end = angle(random);
        // Half the cases on average get an end near a whole number of turns from the start: the
        // offset is up to 1 either way times a power of ten from 1e-3 down to 1e-13 degrees.
        if (kind(random) < 2)
            end =
                start + 360 * turns(random) + (unit(random) - 0.5) * 2 * std::pow(10, -3 - 10 * unit(random));
        // A fresh draw, independent of the one above: about one case in four has its centre up to
        // 50000 away on each axis, the others within 0.5.
        const double far = kind(random) == 0 ? 1e5 : 1;
        cases.push_back({"random " + std::to_string(i), far * (unit(random) - 0.5),
                         far * (unit(random) - 0.5), 0.01 + 100 * unit(random), start, end});
    }
    return cases;
}

// Writes the arcs in the order of the cases, which the test relies on to pair them with the
// imported elements. Group 230 is the z of the extrusion; -1 turns the arc over, so its x is
// mirrored in the drawing.
std::string ArcsFile(const std::vector<ArcCase>& cases)
{
    DxfGroups entities;
    for (const ArcCase& c : cases)
        entities.insert(entities.end(), {{0, "ARC"},
                                         {8, "0"},
                                         {10, Number(c.cx)},
                                         {20, Number(c.cy)},
                                         {40, Number(c.r)},
                                         {50, Number(c.start)},
                                         {51, Number(c.end)},
                                         {230, c.below ? "-1" : "1"}});
    return DxfText(Join({DxfSection("ENTITIES", entities)}));
}

// Starts inside out, so the first point added sets all four edges. Y grows upwards: top is the
// largest.
struct Box {
    double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    void Add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
};

// The exact arc's box: its ends and the quadrant points it passes.
Box ArcBox(const ArcCase& c, double span)
{
    // fmod keeps the sign, so the start lies within a turn of 0 either way and the end less than
    // two turns above it; quarter turns from -8 to 8 therefore cover them all. For 350 degrees and
    // a span of 20, k = 4 (360 degrees) lies inside, so the right edge is the centre plus the
    // radius.
    const double a = std::fmod(c.start, 360.0) * kPi / 180.0, s = span * kPi / 180.0;
    Box box;
    box.Add(c.cx + c.r * std::cos(a), c.cy + c.r * std::sin(a));
    box.Add(c.cx + c.r * std::cos(a + s), c.cy + c.r * std::sin(a + s));
    for (int k = -8; k <= 8; ++k)
        if (k * kPi / 2 > a && k * kPi / 2 < a + s)
            box.Add(c.cx + c.r * std::cos(k * kPi / 2), c.cy + c.r * std::sin(k * kPi / 2));
    return box;
}

} // namespace

// Imports all cases from one file and walks them beside ezdxf's spans, which are the reference for
// the angles; positions are compared with the exact circle formulas.
TEST(DxfArcs, SpanAsEzdxfAndComeInAsThatArc)
{
    const std::vector<ArcCase> cases = Cases();
    const std::vector<double> spans = EzdxfSpans(cases);
    ASSERT_EQ(spans.size(), cases.size());

    TempDir dir;
    const std::string path = dir.file("arcs.dxf");
    WriteAll(path, ArcsFile(cases));
    MessageRecorder messages;
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));

    // next runs over the imported elements and i over the cases; they drift apart because an arc
    // spanning nothing makes no element.
    size_t next = 0, spanningNothing = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        // read is the arc as written, c below the same arc in the drawing. For the case at (20, 5)
        // from 350 to 10 seen from below, the span is 20, so c has its centre at (-20, 5) and
        // starts at 180 - 350 - 20 = -190 degrees, the mirror of the end at 10.
        const ArcCase& read = cases[i];
        SCOPED_TRACE(read.name + ": " + Number(read.start) + " to " + Number(read.end));
        // Compared exactly, not within a tolerance: a last-digit difference could put a span on
        // the other side of nothing or of a whole turn.
        EXPECT_EQ(dxf_arc_span(read.start, read.end), spans[i]);
        if (spans[i] == 0.0) {
            ++spanningNothing;
            continue;
        }
        ASSERT_LT(next, size_t(list.GetCount()));
        CElement& e = *list.GetAt(int(next++));
        // Seen from below, the same arc runs from its end's mirror.
        const ArcCase c =
            read.below ? ArcCase{read.name, -read.cx, read.cy, read.r, 180.0 - read.start - spans[i], 0.0}
                       : read;
        const double reach = std::max(std::fabs(c.cx), std::fabs(c.cy)) + c.r;
        // A millionth of the largest coordinate the arc can reach, so far-out arcs are given more
        // room.
        const double tolerance = 1e-6 * reach;
        // The length along the circle left open between the ends. Short by 5e-7 degrees at radius
        // 6 that is about 5e-8, within the tolerance of 6.6e-5, so a circle will do; short by 1e-3
        // at radius 250 it is about 0.0044 against 2.55e-4, so it has to stay an arc.
        const double gap = c.r * (360.0 - spans[i]) * kPi / 180.0;
        if (e.GetKind() == ELEM_CIRCLE) {
            // Its ends meet within what the drawing tells apart.
            EXPECT_LE(gap, tolerance);
            CDoubleRect r;
            e.GetBoundingRect(r);
            EXPECT_NEAR(r.left, c.cx - c.r, tolerance);
            EXPECT_NEAR(r.top, c.cy + c.r, tolerance);
            continue;
        }
        ASSERT_EQ(e.GetKind(), ELEM_ARC);
        // A span of exactly a whole turn has to come in as a circle.
        EXPECT_NE(spans[i], 360.0);
        CSegment s;
        ASSERT_TRUE(e.GetSegment(s, 0, false, e.GetCurve(1)));
        ASSERT_TRUE(s.isArc);
        // The end is the start plus the span, not the end angle read, so it lies above the start
        // even through 0: 350 to 10 ends at 370.
        const double a = c.start * kPi / 180.0, b = a + spans[i] * kPi / 180.0;
        EXPECT_NEAR(s.startX, c.cx + c.r * std::cos(a), tolerance);
        EXPECT_NEAR(s.startY, c.cy + c.r * std::sin(a), tolerance);
        EXPECT_NEAR(s.endX, c.cx + c.r * std::cos(b), tolerance);
        EXPECT_NEAR(s.endY, c.cy + c.r * std::sin(b), tolerance);
        EXPECT_NEAR(s.centreX, c.cx, tolerance);
        EXPECT_NEAR(s.centreY, c.cy, tolerance);
        EXPECT_NEAR(s.radius, c.r, tolerance);
        // Arcs seen from below run counter-clockwise too, as c already starts from the mirrored
        // end.
        EXPECT_GT(s.sweep, 0.0);
        const Box exact = ArcBox(c, spans[i]);
        CDoubleRect r;
        e.GetBoundingRect(r);
        EXPECT_NEAR(r.left, exact.left, tolerance);
        EXPECT_NEAR(r.right, exact.right, tolerance);
        EXPECT_NEAR(r.bottom, exact.bottom, tolerance);
        EXPECT_NEAR(r.top, exact.top, tolerance);
    }
    // No elements are left over: each one imported was matched to a case.
    EXPECT_EQ(next, size_t(list.GetCount()));
    // Those spanning nothing are told.
    ASSERT_EQ(messages.messages.size(), 1u);
    // The line break in front keeps a count such as 3 from matching the end of 13.
    EXPECT_NE(messages.messages[0].text.find("\n" + std::to_string(spanningNothing) +
                                             " ARC that could not be made"),
              std::string::npos)
        << messages.messages[0].text;
}

// LibreCAD's own file of twelve arcs short of a turn by 6e-6 degrees.
TEST(DxfArcs, ThePeersKineticsSymbolKeepsItsEighteenCurves)
{
    // This file comes with an installed LibreCAD, so the test is skipped where that is absent.
    const std::string path = "/usr/share/librecad/library/kinetics/kin47.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "LibreCAD's library is not installed (scripts/setup installs librecad)";
    MessageRecorder messages;
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    std::map<int, int> kinds;
    for (CElement* e : list)
        ++kinds[e->GetKind()];
    // Comparing the whole map also catches a kind that should not be there. The twelve near-whole
    // arcs must stay arcs and not be closed into circles: 4 + 12 + 2 = 18 curves.
    EXPECT_EQ(kinds, (std::map<int, int>{{ELEM_LINE, 4}, {ELEM_ARC, 12}, {ELEM_CIRCLE, 2}}));
    EXPECT_TRUE(messages.messages.empty());
}
