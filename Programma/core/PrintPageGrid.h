#pragma once

#include "core/DoubleRect.h"
#include "core/PointListPoint.h"

#include <cstdint>

// Tiles one print area over a grid of equal, possibly overlapping paper
// sheets. Every length is in one unit of the caller's choice. The sheet in
// column c and row r (row 0 at the bottom) has its lower-left corner at
// area.left + GetMarginX() + c * GetStepX(), area.bottom + GetMarginY() +
// r * GetStepY().
class CPrintPageGrid
{
public:
    CPrintPageGrid(CPointListPoint centre, double width, double height, double paperWidth, double paperHeight,
                   int landscape, double overlapX, double overlapY, uint8_t continuousSheet, uint8_t centred,
                   double marginX, double marginY);
    virtual ~CPrintPageGrid() = default;

    int GetPagesX() const;
    int GetPagesY() const;
    double GetStepX() const { return paperWidth - overlapX; }
    double GetStepY() const { return paperHeight - overlapY; }
    double GetMarginX() const;
    double GetMarginY() const;
    CDoubleRect& GetArea(CDoubleRect& out) const;

    double GetPaperWidth() const { return paperWidth; }
    double GetPaperHeight() const { return paperHeight; }
    double GetOverlapX() const { return overlapX; }
    double GetOverlapY() const { return overlapY; }

private:
    CDoubleRect area;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    int32_t landscape = 0;
    double overlapX = 0.0;
    double overlapY = 0.0;
    uint8_t continuousSheet = 0;
    uint8_t centred = 0;
    double marginX = 0.0;
    double marginY = 0.0;
};
