#include "cad/input/StepCodes.h"

namespace {

// In code order.
constexpr CStepCode kSteps[] = {
    {0, 62930, "", true},       // waiting for a selection: a pick
    {1, 62890, "", true},       // zoom window, first corner
    {2, 62929, "", true},       // window, opposite corner
    {161, 63082, "", true},     // PASTECLIP insertion point
    {162, 63082, "", true},     // COPYBASE base point
    {163, 63086, "M", true},    // COPY base point [Multiple]
    {164, 63088, "E", true},    // COPY displacement point
    {165, 63092, "", true},     // MIRROR first point
    {166, 63093, "", true},     // MIRROR second point
    {167, 63094, "NY", false},  // MIRROR copy? [Yes/No]
    {194, 63218, "U", true},    // polygon vertices [Undo]
    {199, 63306, "AOR", false}, // SNAP spacing [ON/OFF/Aspect/Rotate/Origin]
    {200, 63308, "", false},    // SNAP X spacing
    {201, 63309, "", false},    // SNAP Y spacing
    {202, 63310, "", false},    // SNAP rotation
    {203, 63307, "", true},     // SNAP base point
    {204, 63311, "", false},    // ON/OFF
    {208, 63326, "ACDP", true}, // ZOOM [All/Center/Dynamic/Previous]
    {209, 63327, "", true},     // ZOOM centre
    {210, 63328, "", false},    // ZOOM height
    {211, 63329, "", true},     // ZOOM Dynamic, moving the box
    {212, 0, "", true},         // ZOOM Dynamic, sizing the box
    {246, 0, "", false},        // a word waiting for its selection runs
    {247, 63466, "D", true},    // MOVE base point [Displacement]
    {248, 63467, "", true},     // MOVE displacement
    {249, 63468, "", true},     // MOVE second point
    {250, 63469, "", true},     // ROTATE centre
    {251, 63470, "CRP", true},  // ROTATE angle [Copy/Reference/Points]
    {252, 63477, "", true},     // ROTATE reference angle
    {253, 63354, "", true},     // ROTATE by points, first
    {254, 63355, "", true},     // ROTATE by points, second
    {255, 63479, "", true},     // SCALE base point
    {256, 63482, "CR", true},   // SCALE factor [Copy/Reference]
    {257, 63488, "", true},     // SCALE reference length
    {258, 63355, "", true},     // SCALE reference, second point
    {259, 63489, "P", false},   // SCALE new length [Points]
    {260, 63354, "", true},     // SCALE new length by points, first
    {261, 63355, "", true},     // SCALE new length by points, second
    {316, 63601, "B", true},    // moving picked vertices [Base point]
    {317, 63479, "", true},     // moving picked vertices, base point
    {318, 63029, "", true},     // ID
    {319, 63354, "", true},     // DIST first point
    {320, 63355, "", true},     // DIST second point
    {321, 63607, "OAS", true},  // AREA first vertex [Object/Add/Subtract]
    {322, 63612, "", true},     // AREA object pick
    {323, 63616, "", true},     // AREA next vertex
    {351, 63732, "", true},     // MOVE_UCS_ORIGIN
};

} // namespace

std::span<const CStepCode> StepCodeTable()
{
    return kSteps;
}

const CStepCode* FindStepCode(int code)
{
    for (const CStepCode& step : kSteps)
        if (step.code == code)
            return &step;
    return nullptr;
}

bool StepTakesPoint(int code)
{
    const CStepCode* step = FindStepCode(code);
    return step && step->takesPoint;
}
