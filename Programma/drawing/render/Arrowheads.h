#pragma once

#include "core/ColorRef.h"
#include "core/PointListPoint.h"

#include <string>
#include <vector>

class CDrawCanvas;
class CDxfSink;

// The arrowhead kinds of dimensions and leaders, 0-19: captions (from the
// string table) and the block names of DXF exchange, in index order.
class CArrowheadList : public std::vector<std::string>
{
public:
    CArrowheadList();
    static constexpr int kCount = 20;

    // An index of 0 or below, or past the list, gives "CLOSEDFILLED".
    std::string GetBlockName(short index) const;
    // Compared without case and without a leading '_'; 0 (closed filled)
    // when unknown.
    int FindBlockName(const std::string& name) const;

    std::vector<std::string> blockNames;
};

// Kinds that end the line without covering it (tick, oblique, integral,
// none): the dimension line may run on past them.
bool IsTickArrowhead(int kind);

// Draws one arrowhead of the kind with its tip at (x, y), pointing along
// angle (radians): outlines with the canvas's current pen, fills with the
// colour or, for the blank kinds, the background (white on paper). 1 when
// something was drawn, 0 for kinds that draw nothing.
int DrawArrowhead(CDrawCanvas& canvas, int kind, double size, double x, double y, double angle,
                  COLORREF fillColor);

// The same arrowhead as DXF entities in the sink's current block and colour;
// the number of entities added (0 for the kinds that draw nothing).
int WriteArrowheadDxf(CDxfSink& sink, int kind, double size, double x, double y, double angle);

// The corners of the closed arrowhead as DXF writes it, one solid: the tip,
// the two back corners and the tip again.
void ClosedArrowheadSolid(double size, double x, double y, double angle, CPointListPoint corners[4]);
