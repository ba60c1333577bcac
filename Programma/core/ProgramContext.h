#pragma once

#include <cstdint>

// The program-wide values that model code reads. The application fills them
// at start-up and from its options pages; tests set what they need. The
// folders stay with the other program globals (core/ProgramGlobals.h).
struct CProgramContext {
    // The smallest size a user operation accepts and the coincidence
    // distance of many edits, in millimetres.
    double GeometricTolerance = 0.02;
    // Region fills whose on-screen box is smaller (square device pixels) are skipped.
    int32_t MinFillArea = 0;
    // Used when a text or attribute gets a height below 1e-7.
    double DefaultTextHeight = 10.0;
    // Millimetres per drawing unit of the active drawing.
    double CurrentUnitFactor = 1.0;
    // Display and grip options of the CAD view.
    int32_t GripHalfSize = 4;
    int32_t MaxVerticesForSecondaryGrips = 100;
    int32_t TextReversalOnMirror = 0;
    // The pick distance of the active CAD or CAM view in drawing units; the
    // views keep it current, and several entity operations use it as their
    // distance threshold.
    double PickTolerance = 0.02;
    // The CAM import options: regions and polylines converted for machining
    // are refitted with arcs within the geometric tolerance.
    int32_t CamImportRegionsWithArcs = 1;
    int32_t CamImportPolylinesWithArcs = 1;
};

// The one context object of the program.
CProgramContext& ProgramContext();

// Sets the values for the life of the scope and puts the old ones back, for
// computations and tests that need other values for their own duration.
class CProgramContextScope
{
public:
    explicit CProgramContextScope(const CProgramContext& values);
    ~CProgramContextScope();
    CProgramContextScope(const CProgramContextScope&) = delete;
    CProgramContextScope& operator=(const CProgramContextScope&) = delete;

private:
    CProgramContext m_saved;
};
