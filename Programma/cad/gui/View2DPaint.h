#pragma once

// Painting pieces the CAD and CAM views draw alike: the shifted transform of
// a back buffer, the grid's extent, grip squares, the origin marker and the
// canvas of the overlay.
#include "core/ColorRef.h"
#include "core/ViewTransform.h"

#include <QPoint>
#include <QSize>

class CCadDrawing;
class CDrawCanvas;
class QPainter;
class QRect;

// The transform of the page moved so that the page point origin is the
// device's (0, 0).
CViewTransform ShiftedView(const CViewTransform& view, QPoint origin);

// The primary screen's size, which the back buffers are made from.
QSize PrimaryScreenSize();

// The options' grid over a device rectangle: its rotation within a quarter
// turn (c, s), its base point (bx, by), and the range of u along the grid
// and v across it that covers the rectangle.
struct CGridSpan {
    double c = 1, s = 0;
    double bx = 0, by = 0;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    // The world point at grid coordinates (u, v) on the device.
    QPointF ToDevice(const CViewTransform& view, double u, double v) const;
};
CGridSpan GridSpanOver(const CViewTransform& view, const QRect& device);

// A filled grip square of 2 half + 1 pixels centred on the point.
void FillGripSquare(QPainter& painter, QPoint at, int half, COLORREF colour);

// The marker of the drawing's origin, in grey.
void DrawOriginMarker(QPainter& painter, const CViewTransform& view);

// The overlay's canvas: the painter and transform, the drawing's palette,
// weights, symbols and styles, in rubber-band mode.
void PrepareOverlayCanvas(CDrawCanvas& canvas, QPainter& painter, const CViewTransform& view,
                          COLORREF background, CCadDrawing* drawing);
