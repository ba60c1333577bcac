#pragma once

#include <string>

class CProgetto;

// What is wrong with the project's developed side panels, a line each (""
// when they are sound), worked out from the working formers alone: one
// panel per run of formers whose sides are both sheeted (one of them with
// a straight side that has a height); each a closed polyline of positive
// area that does not cross itself; as long as the sides' lengths in the top
// view between its formers; and at each former as high as that former's
// straight side, widened by the upper and lower sheeting, over cos(slant)
// (formers at one station: a vertex at each one's heights, and as high as
// the highest reaches). Lengths are compared at 0.01 mm.
std::string SidePanelProblems(CProgetto& project);
