#pragma once

#include "HotwireFixture.h"

#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <vector>

// A closed polygon as a region element.
void MakeRegion(CElement& region, const std::vector<CPointListPoint>& corners);
void MakeRectangle(CElement& region, double x0, double y0, double x1, double y1);
// An open polyline appended to the set, colour 1.
void AddPolyline(CDDKCurves& set, const std::vector<CPointListPoint>& points);
CPointListPoint StartOf(CElement& e);
CPointListPoint EndOf(CElement& e);
// The closed face as one ring of points within 0.002 mm of its curves,
// polyline vertices included.
std::vector<std::pair<double, double>> FaceRing(CDDKCurves& face);
