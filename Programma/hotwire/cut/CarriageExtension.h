#pragma once

#include <string>
#include <vector>

class CDoubleRect;
class CPointList;

// The wire runs through point i of the left face (at a = L along the wire)
// and point i of the right face (at a = L + W); the carriages stand at
// a = 0 and a = D. Each carriage point is where that line meets its plane:
// left = f_l - L·(f_r - f_l)/W, right = f_l + (D - L)·(f_r - f_l)/W. Flags
// follow their face points. False, with both paths emptied, when the faces
// differ in count, are empty, or the block has no width (W < 1e-7).
bool ExtendFacesToCarriages(const CPointList& leftFace, const CPointList& rightFace, double L, double W,
                            double D, CPointList& leftPath, CPointList& rightPath);

// The extent of a carriage path without its first two and last two points
// (the moves from and to home). False, bounds untouched, under 3 points.
bool CarriagePathBounds(const CPointList& path, CDoubleRect& bounds);

// Appends the problems of one carriage's bounds against its travel, each
// prefixed with the carriage's name (64503/64504) and ": ".
void AppendCarriageLimitProblems(std::vector<std::string>& problems, const CDoubleRect& bounds, bool left,
                                 double maxX, double maxY);
