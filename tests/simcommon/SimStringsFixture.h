#pragma once

#include "core/StringTable.h"
#include "core/StringTableEntry.h"

#include <gtest/gtest.h>

extern const TfStringEntry g_pevraStringEntries[];
extern const TfStringEntry g_tavrosim4StringEntries[];

// Runs a test with a simulator's string table and puts the design program's back.
class PevraStrings : public ::testing::Test
{
protected:
    void SetUp() override { SetBuiltInStrings(g_pevraStringEntries); }
    void TearDown() override
    {
        ResetLanguageStrings();
        SetBuiltInStrings(nullptr);
    }
};

class TavroSim4Strings : public ::testing::Test
{
protected:
    void SetUp() override { SetBuiltInStrings(g_tavrosim4StringEntries); }
    void TearDown() override
    {
        ResetLanguageStrings();
        SetBuiltInStrings(nullptr);
    }
};
