#pragma once

#include "core/ColorRef.h"

#include <cstdint>
#include <string>

class CDDKCurves;
class CViewTransform;
class QPainter;

// What a snap glyph needs of a snap point: where it is, its one type bit,
// and up to two guides (an arc through two points about a centre, or the
// direction towards one point) that extension snaps show.
struct CSnapGlyphGuide {
    bool present = false;
    bool isArc = false;
    double x1 = 0, y1 = 0;
    double x2 = 0, y2 = 0;
    double cx = 0, cy = 0;
};

struct CSnapGlyphPoint {
    double x = 0, y = 0;
    int32_t type = 0;
    CSnapGlyphGuide guides[2];
};

// The marker drawing's layer named after the snap type ("%i"), forced to
// the colour with a pen two pixels wide, in a square of the half size about
// the point; extension-type snaps add their guides, dotted.
void DrawSnapGlyph(CDDKCurves& markers, QPainter* dc, const CViewTransform& view,
                   const CSnapGlyphPoint& point, int halfSize, COLORREF color);
// The elements of the named marker layer in a square of the half size
// about the world point (x, y).
void DrawMarkerLayer(CDDKCurves& markers, QPainter* dc, const CViewTransform& view, double x, double y,
                     const std::string& layerName, int halfSize, COLORREF color);
// The shorter arc about the centre from the direction of point 1 to that of
// point 2, at point 1's distance, as lines every 0.01 radians.
void DrawGuideArc(QPainter* dc, const CViewTransform& view, double x1, double y1, double x2, double y2,
                  double cx, double cy);
