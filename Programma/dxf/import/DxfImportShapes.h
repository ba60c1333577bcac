#pragma once

// Conversions of single DXF shapes into elements; false when the shape is
// degenerate and the element was left without geometry.

#include "dxf/store/DxfRecords.h"

class CElement;

bool dxf_import_arc(CElement& e, const DxfArcData& d);
bool dxf_import_ellipse(CElement& e, const DxfEllipseData& d);
bool dxf_import_solid(CElement& e, const DxfSolidData& d);
// Fit points: a spline through them (closed: a closed B-spline with them as
// control points). Control points: the rational B-spline of the knots and
// weights, as a polyline within the program's geometric tolerance.
bool dxf_import_spline(CElement& e, const DxfSplineData& d);
