#pragma once

#include "core/ViewTransform.h"
#include "drawing/render/DrawCanvas.h"

#include <QImage>
#include <QPainter>

// A white square picture of size pixels whose canvas sees the drawing
// rectangle: what a drawing window paints, without the window.
struct ImageCanvas {
    QImage image;
    QPainter painter;
    CViewTransform view;
    CDrawCanvas canvas;

    ImageCanvas(int size, const CDoubleRect& drawing) : image(size, size, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        view.FitRect(RECT{0, 0, size, size}, drawing, true, 0);
        canvas.dc = &painter;
        canvas.view = &view;
    }

    // One draw between the canvas's begin and end.
    template <class Draw> void Paint(Draw draw)
    {
        canvas.BeginDraw();
        draw(canvas);
        canvas.EndDraw();
    }
};
