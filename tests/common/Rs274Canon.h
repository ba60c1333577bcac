#pragma once

// The motions of rs274's canonical calls: standard C++ only, so that the
// stock replay in the test support library reads them too.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// One motion: a rapid, a straight feed or an arc to a point.
struct Motion {
    enum Kind { rapid, feed, arc } kind;
    double x, y, z;
    double cx = 0, cy = 0, radius = 0;
    int rotation = 0; // -1 clockwise, 1 counter-clockwise
};

// Motions shorter than this are dropped on both sides: the programs round
// to 0.001 mm (lines), 0.0001 mm or 0.00001 in, and rs274 reports an inch
// program's moves to 0.0001 in, so a move of a few tenths of a micron in the
// toolpath may come out as no move at all.
constexpr double kStillMotion = 0.005;

// Appends the motion unless it stays within kStillMotion of where the last
// one ended; (x, y, z) follows the kept motions only, so that a run of short
// moves adds up and no drift builds.
inline void AppendMotion(std::vector<Motion>& out, Motion m, double& x, double& y, double& z)
{
    if (std::hypot(m.x - x, m.y - y) < kStillMotion && std::fabs(m.z - z) < kStillMotion)
        return;
    out.push_back(m);
    x = m.x;
    y = m.y;
    z = m.z;
}

struct MachiningCanon {
    std::vector<Motion> motions;
    std::vector<double> feedRates;
    // Where the tool was changed: the index of the first motion made with
    // the new tool, one entry per CHANGE_TOOL call.
    std::vector<size_t> toolChanges;
    // The pocket each change loaded: the tool's number with RunRs274's table.
    std::vector<int> toolNumbers;
};

// Every motion of rs274's canonical calls in order, still ones too, in
// millimetres (toMm 25.4 for an inch program), the feed rates set and the
// tool changes; each motion starts where the one before ended, the first
// at (0, 0, 0).
inline MachiningCanon ReadCanonCalls(const std::string& canon, double toMm)
{
    MachiningCanon result;
    const std::regex call(
        R"((STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SET_FEED_RATE|CHANGE_TOOL)\(([^)]*)\))");
    std::istringstream lines(canon);
    double x = 0, y = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, call))
            continue;
        if (m[1] == "CHANGE_TOOL") {
            result.toolChanges.push_back(result.motions.size());
            result.toolNumbers.push_back(std::atoi(m[2].str().c_str()));
            continue;
        }
        double v[9] = {};
        std::sscanf(m[2].str().c_str(), "%lf, %lf, %lf, %lf, %lf, %lf, %lf", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6]);
        if (m[1] == "SET_FEED_RATE") {
            result.feedRates.push_back(v[0]);
            continue;
        }
        Motion motion{m[1] == "STRAIGHT_FEED" ? Motion::feed : Motion::rapid, v[0] * toMm, v[1] * toMm,
                      v[2] * toMm};
        if (m[1] == "ARC_FEED") {
            motion = {Motion::arc, v[0] * toMm, v[1] * toMm, v[5] * toMm,
                      v[2] * toMm, v[3] * toMm, 0,           int(v[4])};
            motion.radius = std::hypot(motion.cx - x, motion.cy - y);
        }
        result.motions.push_back(motion);
        x = motion.x;
        y = motion.y;
    }
    return result;
}

// The motions of rs274's canonical calls as ReadCanonCalls gives them, but
// those that stay within kStillMotion of where the last kept one ended.
inline MachiningCanon ReadMachiningCanon(const std::string& canon, double toMm)
{
    MachiningCanon all = ReadCanonCalls(canon, toMm), result;
    result.feedRates = std::move(all.feedRates);
    result.toolNumbers = std::move(all.toolNumbers);
    double x = 0, y = 0, z = 0;
    size_t change = 0;
    for (size_t i = 0; i < all.motions.size(); ++i) {
        for (; change < all.toolChanges.size() && all.toolChanges[change] <= i; ++change)
            result.toolChanges.push_back(result.motions.size());
        Motion m = all.motions[i];
        if (m.kind == Motion::arc)
            m.radius = std::hypot(m.cx - x, m.cy - y);
        AppendMotion(result.motions, m, x, y, z);
    }
    for (; change < all.toolChanges.size(); ++change)
        result.toolChanges.push_back(result.motions.size());
    return result;
}

struct MotionPoint {
    double x, y, z;
};

// Points along a motion from `from` (its start) at most step apart: straight
// moves and arcs about their centre, Z changing evenly; both ends included.
inline std::vector<MotionPoint> PointsAlong(const MotionPoint& from, const Motion& m, double step)
{
    double a0 = 0, sweep = 0, radius = 0;
    double length = std::hypot(m.x - from.x, m.y - from.y);
    if (m.kind == Motion::arc) {
        radius = std::hypot(from.x - m.cx, from.y - m.cy);
        a0 = std::atan2(from.y - m.cy, from.x - m.cx);
        sweep = std::atan2(m.y - m.cy, m.x - m.cx) - a0;
        if (m.rotation > 0 && sweep <= 0)
            sweep += 2 * M_PI;
        if (m.rotation < 0 && sweep >= 0)
            sweep -= 2 * M_PI;
        length = radius * std::fabs(sweep);
    }
    const int n = std::max(1, int(std::ceil(length / step)));
    std::vector<MotionPoint> out;
    for (int i = 0; i <= n; ++i) {
        const double f = double(i) / n;
        MotionPoint p{from.x + f * (m.x - from.x), from.y + f * (m.y - from.y), from.z + f * (m.z - from.z)};
        if (m.kind == Motion::arc) {
            p.x = m.cx + radius * std::cos(a0 + f * sweep);
            p.y = m.cy + radius * std::sin(a0 + f * sweep);
        }
        out.push_back(p);
    }
    return out;
}

inline std::string ShowMotion(const Motion& m)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s (%.4f, %.4f, %.4f) c (%.4f, %.4f) %d",
                  m.kind == Motion::rapid  ? "rapid"
                  : m.kind == Motion::feed ? "feed"
                                           : "arc",
                  m.x, m.y, m.z, m.cx, m.cy, m.rotation);
    return text;
}
