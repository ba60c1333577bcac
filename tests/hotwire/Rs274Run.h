#pragma once

#include "HotwireFixture.h"
#include "common/Rs274Peer.h"

#include "core/TextFile.h"

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

// LinuxCNC's rs274 run on a program: the canonical moves and feed rates it
// makes of it.
struct CanonicalMove {
    bool feed;      // STRAIGHT_FEED, else STRAIGHT_TRAVERSE
    double axes[6]; // x, y, z, a, b, c
};

struct Interpretation {
    std::vector<CanonicalMove> moves;
    std::vector<double> feedRates;
    bool inches = false;
};

class Rs274Peer : public HotwireTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    // The canonical calls rs274 makes of the program.
    Interpretation Interpret(const std::string& program)
    {
        const std::string input = dir.file("in.nc");
        const std::string output = dir.file("out.txt");
        const std::string tools = dir.file("tool.tbl");
        WriteAll(input, program);
        WriteAll(tools, "");
        QProcess rs274;
        rs274.setProcessChannelMode(QProcess::MergedChannels);
        Rs274Turn turn;
        StartRs274(rs274, {"-t", QString::fromStdString(tools), "-g", QString::fromStdString(input),
                           QString::fromStdString(output)});
        EXPECT_TRUE(rs274.waitForFinished(60000));
        EXPECT_EQ(rs274.exitCode(), 0) << rs274.readAll().toStdString();

        Interpretation result;
        std::string text;
        ReadFileBytes(output, text);
        const std::regex move(R"((STRAIGHT_FEED|STRAIGHT_TRAVERSE)\(([^)]*)\))");
        const std::regex rate(R"(SET_FEED_RATE\(([-0-9.]+)\))");
        for (const std::string& line : SplitTextLines(text)) {
            std::smatch m;
            if (std::regex_search(line, m, move)) {
                CanonicalMove c{m[1] == "STRAIGHT_FEED", {}};
                EXPECT_EQ(std::sscanf(m[2].str().c_str(), "%lf, %lf, %lf, %lf, %lf, %lf", &c.axes[0],
                                      &c.axes[1], &c.axes[2], &c.axes[3], &c.axes[4], &c.axes[5]),
                          6)
                    << line;
                result.moves.push_back(c);
            } else if (std::regex_search(line, m, rate)) {
                result.feedRates.push_back(std::stod(m[1]));
            } else if (line.find("USE_LENGTH_UNITS(CANON_UNITS_INCHES)") != std::string::npos) {
                result.inches = true;
            }
        }
        return result;
    }
};
