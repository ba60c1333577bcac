#pragma once

#include "core/DoubleRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CDDKCurves;
class CDrawCanvas;
class CDxfSink;
class CTextStyle;
class CElement;
class CLineType;

// One primitive of a dash path. Coordinates are 32-bit floats relative to
// the path's origin, which keeps paths small without losing precision far
// from the drawing's origin.
struct CDashPiece {
    enum : uint8_t {
        Line = 0,
        LineTo = 1,
        Arc = 2,
        Circle = 3,
        BorderLine = 4,
        BorderArc = 5,
        Fill = 6,
        Pen = 7,
        FirstChar = 8,
        None = 255,
    };
    uint8_t type = None;
    // Palette index; negative: the element's colour; -99 keeps the pen.
    short color = 0;
    float value1 = 0, value2 = 0, value3 = 0, value4 = 0, value5 = 0;
};

// The derived line work of one element (dashes of a line type, and the
// lines, arcs, fills and characters of dimensions, hatches and texts), built
// once from the geometry and drawn as often as the view is painted. The dash
// engine carries the pattern's phase from one segment to the next so a
// pattern runs on round polyline corners.
class CDashPath
{
public:
    void AddLine(double x1, double y1, double x2, double y2, int color, int border);
    void AddLineTo(double x, double y);
    void AddArc(double cx, double cy, double radius, double start, double sweep, int color, int border);
    void AddCircle(double cx, double cy, double radius, int color);
    void AddFill(double x, double y, int color, double width, double height);
    void AddPen(int color, short weight);
    void AddChar(int code, double x, double y, double angle);
    void RemoveAll() { pieces.clear(); }
    void Copy(const CDashPath& other);

    void ScalePattern(const CLineType& lineType, double fitLength, double scale);
    void DashLine(double x1, double y1, double x2, double y2, const CLineType* lineType, double scale,
                  int color);
    // Starts the pattern at a phase along its length (hatch lines).
    void DashLineWithPhase(double x1, double y1, double x2, double y2, const CLineType* lineType,
                           double scale, int color, double phase);
    void DashLineTo(double x, double y, const CLineType* lineType);
    void AddLineToIfStarted(double x, double y);
    void DashCircle(double cx, double cy, double radius, const CLineType* lineType, double scale, int color);
    void DashArc(double cx, double cy, double radius, double start, double sweep, const CLineType* lineType,
                 double scale, int color);
    void BeginPattern(double x, double y, int color);
    void LayLineTo(double x, double y, bool hasOffsets, bool closeAtEnd);
    void LayArcTo(double cx, double cy, double radius, double start, double sweep, double endX, double endY,
                  bool hasOffsets);

    // Whether the line type is laid as dashes rather than as plain geometry.
    static bool IsDashed(const CLineType* lineType);

    void Draw(CDrawCanvas& canvas, const CElement& element) const;
    // Plain line, arc and circle elements on the layer; a pen piece sets the
    // colour and weight of those after it (negative: the defaults). Fills
    // and characters are not exploded. Returns the number added.
    int Explode(CDDKCurves& target, int defaultColor, int16_t layer, int defaultWeight) const;
    // The pieces as DXF lines, arcs, circles and characters (texts in the
    // style given) in the sink's current block: a piece of a palette colour
    // in that colour, any other in the colour given, which is current after.
    // Fills are left out. Returns the number of entities added.
    int WriteDxf(CDxfSink& sink, int colour, const CTextStyle* textStyle) const;
    // The box of the lines, arcs, circles and character places; the null
    // rectangle for a path without them.
    CDoubleRect GetBounds() const;

    std::vector<CDashPiece> pieces;
    double originX = 0.0;
    double originY = 0.0;
    bool originSet = false;

    // Dash engine state.
    double curX = 0.0;
    double curY = 0.9;
    double dashStartX = 0.0;
    double dashStartY = 0.0;
    bool pointPlaced = false;
    int elementIndex = 0;
    double consumed = 0.0;
    bool newLine = true;
    int colorIndex = 0;
    struct Step {
        double length;
        double offset;
        bool penDown;
    };
    std::vector<Step> pattern;
    double patternLength = 0.0;

private:
    CDashPiece& Add(uint8_t type, int color);
    void TakeOrigin(double x, double y);
    const Step& InProgress() const { return pattern[size_t(elementIndex + 1) % pattern.size()]; }
    void CompleteElement() { elementIndex = int(size_t(elementIndex + 1) % pattern.size()); }
    void LayLineWithOffsets(double x, double y, bool closeAtEnd);
    // The rest of the line to (x, y) as one solid piece, when dashing stops.
    void FinishSolid(double x, double y);
};
