#pragma once

#include "drawing/list/DDKCurves.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CElement;

// One copy of a part laid out by the nesting engine: its elements (moved so
// that their extents start at (margin, margin)), their labels, and during a
// run its rasters and occupied cells.
class CNestedPart
{
public:
    CNestedPart() = default;
    virtual ~CNestedPart() = default;
    CNestedPart(const CNestedPart&) = delete;
    CNestedPart& operator=(const CNestedPart&) = delete;

    void SetFromElement(CElement& element, double angle, const std::string& name);
    void SetFromList(CDDKCurves& list, double angle, const std::string& name);
    // Turns the elements by angle about their extents' centre, labels them
    // and moves them to start at (margin, margin).
    void Prepare(double angle, const std::string& name);

    // The part's outline widened by the margin, drawn at cells of the given
    // size: pixel (i, j) covers [i, i + 1] x [j, j + 1] cells from the part's
    // origin. Every cell the widened outline touches is occupied. False when
    // the raster cannot be had (too large or nothing to draw).
    bool BuildRaster(double cell, int maxColumns, int maxRows);
    bool BuildRotatedRaster(double cell, int maxColumns, int maxRows);
    void FreeRasters();

    // The centre the 180-degree turn goes about.
    CPointListPoint GetCentre() const { return m_centre; }

    CDDKCurves curves;
    std::vector<std::string> labels; // per element of curves
    std::vector<double> labelAngles; // per element of curves, radians
    std::string name;
    int order = 0; // place in the order parts were added
    double area = 0.0;
    double margin = 0.0;
    double cell = 0.0;
    int placed = 0;
    int sheet = -1;
    int rotated = 0;
    double x = 0.0;
    double y = 0.0;

    // One raster and the cells it occupies (x and y from the bottom row).
    struct Raster {
        QImage image;
        int columns = 0;
        int rows = 0;
        std::vector<int32_t> xs;
        std::vector<int32_t> ys;
        bool IsReady() const { return !xs.empty(); }
    };
    Raster normal;
    Raster turned;

private:
    bool BuildRasterOf(Raster& raster, double cellSize, bool turn, int maxColumns, int maxRows);

    CPointListPoint m_centre{0.0, 0.0, 1};
};

// Owns its parts.
class CNestedPartArray : public std::vector<std::unique_ptr<CNestedPart>>
{
public:
    CNestedPart* AddNew();
    // Largest area first (a shell sort over halving gaps).
    void SortByArea();
};
