#pragma once

#include "core/DoubleRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCadDrawing;
class CDrawCanvas;

// Drawings shown together (parts export, nesting, referenced drawings).
class CDrawingArray : public std::vector<std::unique_ptr<CCadDrawing>>
{
public:
    CDrawingArray();
    ~CDrawingArray();
    CCadDrawing* AddNew();
    void RemoveAt(int index);
    // Drops every drawing whose extents cannot be had; true when none was.
    bool RemoveUnloadable();
    void GetExtents(CDoubleRect& out);
    void SnapshotLayers();
    // Every drawing in order, in colour (i mod 7) + 1 of the canvas's
    // palette when colouring by index; never with its print area.
    void Draw(CDrawCanvas& canvas);

    int32_t m_bColorByIndex = 0;
};
