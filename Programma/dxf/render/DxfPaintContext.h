#pragma once

// The state of one paint: the view's mapping, the pen in use and the
// line-type walker, shared by the painting files.

#include "dxf/render/DxfRender.h"

#include <QColor>
#include <QPoint>

#include <functional>
#include <vector>

class QPainter;

struct DxfPaintContext {
    DxfPaintContext(DxfStore& s, QPainter& p)
        : store(s), painter(p), view(s.view), blockWork(s), boxWork(blockWork)
    {
    }

    DxfStore& store;
    QPainter& painter;
    const DxfView& view;

    // The pen last set.
    QColor penColour;
    int penWidth = -1;
    bool penSet = false;

    // The line-type walker: the last world point (before placement), the
    // distance walked into the pattern and whether the pattern is drawn.
    double lastX = 0.0;
    double lastY = 0.0;
    double walked = 0.0;
    bool patternActive = false;
    QPoint current;

    // The blocks being painted (INSERTs and DIMENSIONs inside themselves
    // draw nothing) and the work done so far on the entities inside blocks
    // (dxf_block_entity_work), to paint them and to box the INSERTs culled.
    std::vector<uint32_t> blockPath;
    DxfBlockWork blockWork;
    DxfBlockWork boxWork;

    // World (already placed) to device, truncated and kept in range.
    QPoint Device(double x, double y) const;
    // A length in world units as device units.
    double DeviceLength(double length) const { return length * view.scale * view.zoom; }
    void SetPen(const QColor& colour, int width);
};

// Where a point of an entity lands.
void dxf_place(const DxfPlacement& placement, double x, double y, double& outX, double& outY);

// The colour an entity is painted in; false when its layer hides it. A
// BYBLOCK colour takes byBlock (a palette index) when it is 0 or above.
bool dxf_resolve_colour(const DxfPaintContext& c, const DxfEntityHeader& h, int byBlock, int& index);
QColor dxf_paint_colour(const DxfPaintContext& c, int index);

// TEXT and MTEXT.
void dxf_draw_text(DxfPaintContext& c, const DxfEntityHeader& h, const DxfTextData& d,
                   const DxfPlacement& placement, const QColor& colour);
void dxf_draw_mtext(DxfPaintContext& c, const DxfEntityHeader& h, const DxfTextData& d,
                    const DxfPlacement& placement, const QColor& colour);
