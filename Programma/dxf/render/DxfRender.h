#pragma once

// Painting a DXF drawing with QPainter in its view (DxfView): a background,
// then the ENTITIES in stream order with the blocks of INSERTs and
// DIMENSIONs painted in place; entities wholly outside the view's world
// window are skipped.

#include "dxf/store/DxfStore.h"

#include <cstdint>
#include <functional>

class QPainter;

// Where a block's entities land: a point (x, y) goes to (offset x + scale x
// x cos r - scale y y sin r, offset y + scale x x sin r + scale y y cos r).
struct DxfPlacement {
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0; // degrees
};

// y up: top is the largest y.
struct DxfExtents {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
};

// Paints the whole drawing; the cancel probe is asked before each entity
// and stops the painting after it. 0 for a null drawing, else 1.
int dxf_paint(DxfHandle handle, QPainter& painter, const std::function<bool()>& cancel = {});

// The work of one entity inside a block: one, and one more for every four
// vertices or bytes of text it holds, or for every point of a spline.
size_t dxf_block_entity_work(const DxfEntityView& entity);

// The work one paint (or one box) does on the entities inside blocks: what
// it has done and what it may do, which is what the drawing model allows the
// inserts of a drawing as large as this one (BlockWorkAllowed for the work
// of every stored entity). Blocks of inserts of blocks double their entities
// at every level; past it, blocks are left out (painting) or have no box
// (extents).
struct DxfBlockWork {
    explicit DxfBlockWork(const DxfStore& store);

    size_t done = 0;
    size_t limit = 0;

    // Counts the entity's work; false once it is past the limit.
    bool Take(const DxfEntityView& entity)
    {
        done += dxf_block_entity_work(entity);
        return !Spent();
    }
    bool Spent() const { return done > limit; }
};

// The bounding box of an entity; false for the kinds that have none
// (points, ellipses, texts, dimensions), which are never culled. work
// counts the work on the entities inside blocks looked at, for this call
// or, given, together with the caller's.
bool dxf_entity_extents(const DxfStore& store, const DxfEntityView& entity, DxfExtents& out,
                        DxfBlockWork* work = nullptr);

// The standard DXF colour of an index 0-255 as 0xRRGGBB; 0 outside.
uint32_t dxf_palette_colour(int index);
