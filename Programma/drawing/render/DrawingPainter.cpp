/*
 * Sets up a temporary canvas for one drawing and lets the drawing's curve list paint itself on it.
 * The extents give the view, the view gives the visible world rectangle, and both stay alive as
 * locals because the canvas holds plain pointers to them until EndDraw.
 */
#include "drawing/render/DrawingPainter.h"

#include "core/ViewTransform.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

#include <QPainter>

void PaintDrawingFitted(CCadDrawing* drawing, QPainter& painter, const QRect& target, COLORREF background)
{
    painter.fillRect(target, ToQColor(background));
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    // The background is already filled here, so a missing drawing or empty extents still leave a
    // cleared rectangle.
    if (!curves || target.isEmpty())
        return;
    CDoubleRect world;
    drawing->GetExtents(world);
    if (world.IsNull())
        return;
    // A small margin keeps lines on the edge of the extents visible.
    const int margin = std::min(8, std::min(target.width(), target.height()) / 10);
    CViewTransform view;
    view.FitRect(RECT{target.left() + margin, target.top() + margin, target.right() - margin,
                      target.bottom() - margin},
                 world, true, 0);
    // QRect::right() is the last pixel inside, so adding 1 takes in that pixel's far edge. The
    // margin counts as visible too.
    const CDoubleRect visible =
        view.DeviceRectToWorld(RECT{target.left(), target.top(), target.right() + 1, target.bottom() + 1});
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = &visible;
    canvas.background = background;
    canvas.lineTypes = curves->GetLineTypeTable();
    canvas.hatchStyles = curves->GetHatchStyles();
    canvas.colorTable = &drawing->m_colors;
    canvas.lineWeights = &drawing->m_lineWeights;
    canvas.symbols = &drawing->m_symbols;
    canvas.lineTypeScale = curves->referenceScale;
    canvas.unitFactor = curves->unitFactor;
    canvas.unitScale = curves->scale;
    canvas.BeginDraw();
    curves->Draw(canvas);
    canvas.EndDraw();
}
