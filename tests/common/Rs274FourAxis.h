#pragma once

// The straight moves of a four-axis program as rs274 reads it: a hot-wire
// cut's two carriages on four of its six axes.
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct CanonicalMove {
    bool feed;      // STRAIGHT_FEED, else STRAIGHT_TRAVERSE
    double axes[6]; // x, y, z, a, b, c
};

struct FourAxisCanon {
    std::vector<CanonicalMove> moves;
    std::vector<double> feedRates;
    bool inches = false;
    bool parsed = true; // every move had its six axes
};

inline FourAxisCanon ReadFourAxisCanon(const std::string& canon)
{
    FourAxisCanon result;
    const std::regex move(R"((STRAIGHT_FEED|STRAIGHT_TRAVERSE)\(([^)]*)\))");
    const std::regex rate(R"(SET_FEED_RATE\(([-0-9.]+)\))");
    std::istringstream lines(canon);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, move)) {
            CanonicalMove c{m[1] == "STRAIGHT_FEED", {}};
            result.parsed =
                result.parsed && std::sscanf(m[2].str().c_str(), "%lf, %lf, %lf, %lf, %lf, %lf", &c.axes[0],
                                             &c.axes[1], &c.axes[2], &c.axes[3], &c.axes[4], &c.axes[5]) == 6;
            result.moves.push_back(c);
        } else if (std::regex_search(line, m, rate)) {
            result.feedRates.push_back(std::stod(m[1]));
        } else if (line.find("USE_LENGTH_UNITS(CANON_UNITS_INCHES)") != std::string::npos) {
            result.inches = true;
        }
    }
    return result;
}
