#pragma once

#include <array>
#include <functional>
#include <vector>

// The cursor-snap arithmetic of the CAD and CAM views on plain values: the
// grid, the polar, ortho, parallel and radial directions measured from a base
// point, the dark-edge search on raster pixels, the marker figure and the
// cross-hair geometry. Angles are radians, lengths world units.
namespace snapmath {
struct SPoint {
    double x = 0.0;
    double y = 0.0;
};

// The angle wrapped into [0, 2 pi).
double WrapAngle(double a);
// The smallest angle between two directions, in [0, pi].
double AngularDistance(double a, double b);

struct SGrid {
    double sizeX = 10.0, sizeY = 10.0;
    double offsetX = 0.0, offsetY = 0.0;
    double angle = 0.0;
};
// The nearest grid node (a value exactly halfway goes away from zero); false
// for a spacing below 1e-7.
bool SnapToGrid(SPoint& point, const SGrid& grid);

struct SPolar {
    double step = 0.7853981633974483;
    double zero = 0.0;                                // offset, plus the relative base angle when relative
    const std::vector<double>* extraAngles = nullptr; // used when not null
    double magnet = 0.0;                              // largest sideways move
};
bool SnapPolar(SPoint& point, SPoint base, const SPolar& polar);
// Always snaps to the nearest of gridAngle + k pi/2 (no magnet); false only
// for a point on the base or a polar step below 1e-7.
bool SnapOrtho(SPoint& point, SPoint base, double gridAngle, double polarStep);
// Parallel to the direction (either way) within the magnet; false when the
// point is already on it.
bool SnapParallel(SPoint& point, SPoint base, double direction, double magnet);
// Onto the nearest circle of the spacing around the base (one spacing at least).
bool SnapRadial(SPoint& point, SPoint base, double spacing, double magnet);

// The darkest edge or corner around the centre pixel. darkness(i, j) is
// 765 - R - G - B of the pixel at offset (i, j), 0 outside the image; n is
// the search radius in pixels (at most 20). The offset found goes to di, dj.
bool FindRasterEdge(const std::function<int(int i, int j)>& darkness, int n, int* di, int* dj);

// The marker at a point: a diamond (closed, five points) and a cross (two
// segments), h world units from its centre.
struct SMarker {
    std::array<SPoint, 5> diamond;
    std::array<SPoint, 2> horizontal;
    std::array<SPoint, 2> vertical;
};
SMarker MarkerFigure(SPoint at, double h);

// The cross-hair at a client pixel: two arms of half length L turned by
// (cos, sin) (client y runs down) and a box of half size e, square while a
// point is taken and a diamond otherwise.
struct SCrossHair {
    int arm1[4];
    int arm2[4];
    int box[10];
};
SCrossHair CrossHairFigure(int x, int y, double length, int e, double cosine, double sine, bool square);
} // namespace snapmath
