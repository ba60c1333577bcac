#pragma once

#include <span>

// The steps of the CAD view's interactive commands: the code a prompt sets,
// the prompt it shows first, the option letters typed at it and whether a
// point (a click or a typed coordinate) has an action there.
struct CStepCode {
    int code;
    int promptId; // 0: none shown
    const char* options;
    bool takesPoint;
};

std::span<const CStepCode> StepCodeTable();
// Null for a code not in the table (such steps take every token as a point
// or a word and give a point no action).
const CStepCode* FindStepCode(int code);
bool StepTakesPoint(int code);
