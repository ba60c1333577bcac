#include "common/MachineReplay.h"

#include "common/StockReplay.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>

namespace {

constexpr double kInch = 25.4;

// Where G55 to G59.3 put the machine's zero, from G54's (mm): above and
// beside it, so that a program set up in any of them starts above the stock.
constexpr double kOtherFrame[3] = {7, -5, -3};

// The tool number a comment's text names: a T not within a word (or
// several, as a post writes "(T[T])" with T's own prefix), blanks, whole digits.
int ToolInText(const std::string& text)
{
    static const std::regex tool(R"((?:^|[^A-Za-z0-9])[Tt][Tt \t]*([0-9]+)(?![0-9]|[.,][0-9]))");
    std::smatch m;
    return std::regex_search(text, m, tool) ? std::atoi(m[1].str().c_str()) : -1;
}

std::vector<double> Numbers(const std::string& arguments)
{
    std::vector<double> out;
    const char* p = arguments.c_str();
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        out.push_back(v);
        p = end;
    }
    return out;
}

struct Machine {
    const MachineSetup& setup;
    StockReplay stock;
    MachineVerdict verdict;
    double unit = 1; // mm per number of the calls
    double g5x[3] = {0, 0, 0}, g92[3] = {0, 0, 0};
    // The stock's frame: the machine place of its origin, fixed at the first motion.
    std::optional<std::array<double, 3>> origin;
    // The place in the drawing's frame, and the machine's (mm) at the start.
    MotionPoint at;
    int held;
    enum Plane { xy, yz, xz } plane = xy;
    int block = -1;
    enum Mode { lines, moves, end } mode = lines;
    // The tool the lines of this block named so far (a T word, or its
    // number in a comment), -1 for none: what the operator loads at a stop.
    int named = -1;
    size_t motions = 0;

    explicit Machine(const MachineSetup& s) : setup(s), stock(s.top), at(s.start), held(s.firstTool) {}

    // The stock was set up in the frame in force at the first cut (or, with
    // none, the first motion); the machine stands at its zero when the
    // program starts.
    void SetOrigin()
    {
        origin = std::array<double, 3>{g5x[0] + g92[0], g5x[1] + g92[1], g5x[2] + g92[2]};
        at = {-(*origin)[0] / setup.scale[0], -(*origin)[1] / setup.scale[1], -(*origin)[2] / setup.scale[2]};
    }

    void Fault(const std::string& text)
    {
        if (verdict.faultCount++ < 5)
            verdict.faults.push_back("motion " + std::to_string(motions) + ": " + text);
    }

    // A place of the calls (the program's frame, their unit) in the drawing's frame.
    MotionPoint ToDrawing(double x, double y, double z)
    {
        const double m[3] = {x * unit + g5x[0] + g92[0], y * unit + g5x[1] + g92[1],
                             z * unit + g5x[2] + g92[2]};
        if (!origin) {
            // The stock was set up in the frame in force at the first
            // motion; the machine stands at its zero when the program starts.
            origin = std::array<double, 3>{g5x[0] + g92[0], g5x[1] + g92[1], g5x[2] + g92[2]};
            at = {-(*origin)[0] / setup.scale[0], -(*origin)[1] / setup.scale[1],
                  -(*origin)[2] / setup.scale[2]};
        }
        double d[3];
        for (int a = 0; a < 3; ++a)
            d[a] = (m[a] - (*origin)[a]) / setup.scale[a];
        return {d[0], d[1], d[2]};
    }

    void Move(Motion m)
    {
        ++motions;
        const MotionPoint from = at;
        at = {m.x, m.y, m.z};
        const auto tool = setup.tools.find(held);
        const double lowest = std::min(from.z, m.z);
        if (tool == setup.tools.end()) {
            if (lowest < setup.top - StockReplay::kDepthMargin)
                Fault("tool " + std::to_string(held) + " of no known size below the stock top, at Z " +
                      std::to_string(lowest));
            return;
        }
        if (mode == moves && block >= 0 && size_t(block) < setup.blockTools.size() &&
            setup.blockTools[size_t(block)] != held) {
            Fault("a toolpath's move with tool " + std::to_string(held) + ", not its tool " +
                  std::to_string(setup.blockTools[size_t(block)]));
            return;
        }
        const double radius = tool->second / 2;
        if (m.kind != Motion::rapid) {
            stock.Feed(from, m, radius);
            return;
        }
        if (std::optional<StockViolation> hit = stock.Traverse(from, m, radius)) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "%s into the material at (%.3f, %.3f), the tip at %.3f under %.3f",
                          ShowMotion(m).c_str(), hit->x, hit->y, hit->tip, hit->material);
            Fault(text);
        }
    }

    // An arc in a plane other than XY: feeds along its chords.
    void OtherPlaneArc(const std::vector<double>& v)
    {
        // first, second, the centre's, rotation, the third axis's end.
        const int first = plane == yz ? 1 : 2, second = plane == yz ? 2 : 0, third = plane == yz ? 0 : 1;
        double start[3] = {at.x * setup.scale[0], at.y * setup.scale[1], at.z * setup.scale[2]};
        // In the calls' frame: back from the drawing's.
        double p[3];
        for (int a = 0; a < 3; ++a)
            p[a] = (start[a] + (*origin)[a] - g5x[a] - g92[a]) / unit;
        const double c1 = v[2], c2 = v[3], a0 = std::atan2(p[second] - c2, p[first] - c1);
        double sweep = std::atan2(v[1] - c2, v[0] - c1) - a0;
        if (v[4] > 0 && sweep <= 0)
            sweep += 2 * M_PI;
        if (v[4] < 0 && sweep >= 0)
            sweep -= 2 * M_PI;
        const double r = std::hypot(p[first] - c1, p[second] - c2);
        const int n = std::max(8, int(std::ceil(std::fabs(sweep) * r / 0.05)));
        const double third0 = p[third];
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n;
            double q[3];
            q[first] = c1 + r * std::cos(a0 + t * sweep);
            q[second] = c2 + r * std::sin(a0 + t * sweep);
            q[third] = third0 + t * (v[5] - third0);
            if (i == n) {
                q[first] = v[0];
                q[second] = v[1];
            }
            const MotionPoint d = ToDrawing(q[0], q[1], q[2]);
            Move({Motion::feed, d.x, d.y, d.z});
        }
    }

    void Call(const std::string& name, const std::string& arguments)
    {
        if (name == "COMMENT" || name == "MESSAGE") {
            if (arguments.find(kToolBlock) != std::string::npos) {
                ++block;
                mode = lines;
                named = -1;
            } else if (arguments.find(kMovesBlock) != std::string::npos) {
                mode = moves;
                named = -1;
            } else if (arguments.find(kEndBlock) != std::string::npos) {
                mode = end;
                named = -1;
            } else if (const int tool = ToolInText(arguments); tool >= 0) {
                named = tool;
            }
            return;
        }
        if (name == "SELECT_TOOL") {
            named = std::atoi(arguments.c_str());
            return;
        }
        if (name == "USE_LENGTH_UNITS") {
            unit = arguments.find("INCHES") != std::string::npos ? kInch
                   : arguments.find("CM") != std::string::npos   ? 10
                                                                 : 1;
            return;
        }
        if (name == "CHANGE_TOOL") {
            held = std::atoi(arguments.c_str());
            return;
        }
        // At a stop the operator loads the tool the block's lines named
        // before it, and nothing more; the optional stop's switch is off.
        if (name == "PROGRAM_STOP") {
            if (named >= 0)
                held = named;
            return;
        }
        if (name == "SELECT_PLANE") {
            plane = arguments.find("PLANE_YZ") != std::string::npos   ? yz
                    : arguments.find("PLANE_XZ") != std::string::npos ? xz
                                                                      : xy;
            return;
        }
        const std::vector<double> v = Numbers(arguments);
        if (name == "SET_G5X_OFFSET" && v.size() >= 4) {
            for (int a = 0; a < 3; ++a)
                g5x[a] = v[size_t(a) + 1] * unit;
            return;
        }
        if (name == "SET_G92_OFFSET" && v.size() >= 3) {
            for (int a = 0; a < 3; ++a)
                g92[a] = v[size_t(a)] * unit;
            return;
        }
        if (name == "SET_XY_ROTATION" && !v.empty() && v[0] != 0) {
            verdict.error = "a rotated frame";
            return;
        }
        if (name == "USE_TOOL_LENGTH_OFFSET" && v.size() >= 3 && v[2] != 0) {
            verdict.error = "a tool length offset (the table's lengths are 0)";
            return;
        }
        if ((name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED" || name == "STRAIGHT_PROBE") &&
            v.size() >= 3) {
            const MotionPoint d = ToDrawing(v[0], v[1], v[2]);
            Move({name == "STRAIGHT_TRAVERSE" ? Motion::rapid : Motion::feed, d.x, d.y, d.z});
            return;
        }
        if (name == "ARC_FEED" && v.size() >= 6) {
            if (!origin)
                ToDrawing(0, 0, 0);
            if (plane != xy) {
                OtherPlaneArc(v);
                return;
            }
            const MotionPoint to = ToDrawing(v[0], v[1], v[5]), centre = ToDrawing(v[2], v[3], v[5]);
            const bool mirrored = setup.scale[0] * setup.scale[1] < 0;
            Motion m{Motion::arc, to.x, to.y, to.z, centre.x, centre.y};
            m.rotation = int(v[4]) * (mirrored ? -1 : 1);
            m.radius = std::hypot(at.x - m.cx, at.y - m.cy);
            Move(m);
        }
    }
};

} // namespace

std::string MachineParameters(const MachineSetup& setup)
{
    std::ostringstream text;
    text.precision(17);
    for (int number : {5161, 5162, 5163, 5181, 5182, 5183})
        text << number << "\t0\n";
    const double place[3] = {setup.start.x, setup.start.y, setup.start.z};
    text << "5220\t1\n";
    for (int system = 0; system < 9; ++system)
        for (int a = 0; a < 3; ++a) {
            // In the machine's numbers (the drawing's times the scale), and
            // in inches as rs274 keeps its parameters.
            const double offset = system ? kOtherFrame[a] : 0.0;
            text << 5221 + 20 * system + a << "\t" << -(place[a] - offset) * setup.scale[a] / kInch << "\n";
        }
    return text.str();
}

MachineVerdict ReplayMachine(const std::string& canon, const MachineSetup& setup)
{
    const std::regex call(R"(([A-Z_0-9]+)\((.*)\)\s*$)");
    std::vector<std::pair<std::string, std::string>> calls;
    std::istringstream lines(canon);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, call))
            calls.emplace_back(m[1].str(), m[2].str());
    }
    // The frame of the first cut, from the calls that set units and offsets.
    Machine frame(setup);
    for (const auto& [name, arguments] : calls) {
        if (name == "STRAIGHT_FEED" || name == "ARC_FEED" || name == "STRAIGHT_PROBE") {
            frame.SetOrigin();
            break;
        }
        if (name == "USE_LENGTH_UNITS" || name == "SET_G5X_OFFSET" || name == "SET_G92_OFFSET")
            frame.Call(name, arguments);
    }
    Machine machine(setup);
    if (frame.origin) {
        machine.origin = frame.origin;
        machine.at = frame.at;
    }
    for (const auto& [name, arguments] : calls) {
        if (!machine.verdict.error.empty())
            break;
        machine.Call(name, arguments);
    }
    return machine.verdict;
}
