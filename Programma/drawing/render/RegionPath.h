#pragma once

class CDrawCanvas;
class CElement;
class QPainterPath;

// The region's outer boundary with its holes cut out, in device pixels.
QPainterPath RegionDevicePath(const CDrawCanvas& canvas, CElement& region);
// The outer boundary and every hole in the canvas's current pen.
void DrawRegionOutline(CDrawCanvas& canvas, CElement& region);
