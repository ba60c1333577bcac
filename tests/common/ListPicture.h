#pragma once

#include "core/ViewTransform.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineweightTable.h"

#include <QImage>
#include <QPainter>

// The list painted on a white picture as a drawing window shows the drawing
// rectangle `shown`: the default colours, line types and weights.
inline void PaintListPicture(QImage& image, CDDKCurves& list, const CDoubleRect& shown)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    const RECT device{0, 0, image.width(), image.height()};
    CViewTransform view;
    view.FitRect(device, shown, true, 0);
    const CDoubleRect visible = view.DeviceRectToWorld(device);
    CColorTable palette;
    CLineweightTable weights;
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = &visible;
    canvas.colorTable = &palette;
    canvas.lineTypes = list.GetLineTypeTable();
    canvas.lineWeights = &weights;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
}
