#pragma once

#include "core/TriangleList.h"

class CContour3D;
class CContourSet;
class CTriangle3D;

// Contour triangulation. The triangles of a run collect in one module-wide
// list, so triangulation is not re-entrant: a caller opens a CTessScope,
// runs one of the operations, copies TessResultTriangles out and lets the
// scope close, which frees everything.

// The triangles of the current run.
extern CTriangleList TessResultTriangles;

// Triangulates a set of closed contours with the NONZERO winding rule.
// With a reference triangle, a single contour lying on its edges is fanned
// around its centroid; otherwise contours facing away from its normal are
// first deleted from the set. Returns 1.
int TriangulateContours(CContourSet* set, const CTriangle3D* ref);
// One contour: a fan when it lies on the reference triangle's edges, the
// split-and-fan method when it has a straight vertex or forceSplit is set,
// else the tessellator. Appends to TessResultTriangles; returns 1.
int TriangulateContour(CContour3D* contour, const CTriangle3D* ref, bool forceSplit);
// The tessellator alone, winding rule POSITIVE: the contour and, when given,
// its holes. Returns 1.
int TessTriangulateContour(const CContour3D* contour, const CContourSet* holes);

// Every contour point lies on an edge of ref and every vertex of ref is a
// contour point.
bool ContourMatchesTriangle(const CContour3D& contour, const CTriangle3D* ref);
// Appends (point i, point i + 1, centroid of ref) for consecutive points.
void FanContourAroundTriangle(const CContour3D& contour, const CTriangle3D& ref);

// Frees the vertex records, the primitive being delivered and the results.
void TessClearState();
void TessResetState();

// Closing the scope resets the module state.
class CTessScope
{
public:
    CTessScope() = default;
    ~CTessScope() { TessResetState(); }
    CTessScope(const CTessScope&) = delete;
    CTessScope& operator=(const CTessScope&) = delete;
};
