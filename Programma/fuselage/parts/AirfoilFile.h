#pragma once

#include <string>

class CPointList;

// An airfoil coordinate file (".dat") into points, chord 1, running from the
// trailing edge over the upper surface and back along the lower one. The
// first line is the name. A file whose first data line holds the two point
// counts (each surface listed from the leading edge) is joined into that
// order; any other file is taken in file order. False, after the file error
// was reported, when the file cannot be read; the points are then empty.
bool LoadAirfoilFile(const std::string& path, CPointList& points, std::string& name);

// The two-surface layout joined in place; false when the points are not in it.
bool JoinAirfoilSurfaces(CPointList& points);
