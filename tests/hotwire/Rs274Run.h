#pragma once

#include "HotwireFixture.h"
#include "common/Rs274FourAxis.h"
#include "common/Rs274Peer.h"

#include "core/TextFile.h"

#include <string>

using Interpretation = FourAxisCanon;

// LinuxCNC's rs274 run on a program: the canonical moves and feed rates it
// makes of it.
class Rs274Peer : public HotwireTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    Interpretation Interpret(const std::string& program)
    {
        const std::string input = dir.file("in.nc");
        WriteAll(input, program);
        const Rs274Output run = RunRs274(input, dir.path().string());
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        Interpretation result = ReadFourAxisCanon(run.canon);
        EXPECT_TRUE(result.parsed);
        return result;
    }
};
