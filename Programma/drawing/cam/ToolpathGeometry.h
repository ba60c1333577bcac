#pragma once

#include "core/ProgramContext.h"

#include <cstdint>

class CDDKCurves;
class CElement;
class CToolpath;

// The toolpath values the element's stage builders read, in drawing units.
struct CToolpathGeometry {
    CToolpathGeometry(const CToolpath& toolpath, const CDDKCurves* list);

    bool inches = false;
    int32_t id = 0;
    double finalDepth = 0.0;
    double allowance = 0.0;
    double tolerance = 0.0;
    double stepOver = 0.0;
    // The main tool's cutting width at the final depth.
    double cutDiameter = 0.0;
};

// Refits generated polylines with the toolpath's tolerance when it is above
// 1e-7 and the element's attachment does not hold a tolerance at least as
// large already.
void RefitGenerated(const CElement& element, CDDKCurves& curves, double tolerance);

// A point item (symbol mode 0, size 5.0) tagged with the toolpath.
CElement* AddPointItem(CDDKCurves& list, double x, double y, int32_t toolpathId);

// A copy of the element appended as an item tagged with the toolpath.
CElement* AddItemCopy(CDDKCurves& list, const CElement& element, int32_t toolpathId);

// Region offsets of the stage builders clean the outlines at a tenth of the
// geometric tolerance: the tool paths keep within that of the exact offset.
class CFineOffsetScope
{
public:
    CFineOffsetScope() : m_scope(Fine()) {}

private:
    static CProgramContext Fine()
    {
        CProgramContext fine = ProgramContext();
        fine.GeometricTolerance *= 0.1;
        return fine;
    }
    CProgramContextScope m_scope;
};
