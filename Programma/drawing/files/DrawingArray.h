#pragma once

#include "core/DoubleRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCadDrawing;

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

    int32_t m_bColorByIndex = 0;
};
