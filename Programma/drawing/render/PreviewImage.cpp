/*
 * Makes blank preview images and draws a whole list scaled to fit one.
 */
#include "drawing/render/PreviewImage.h"

#include "core/ViewTransform.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

QImage NewPreviewImage(int cx, int cy, bool whiteBackground)
{
    // At least 1 x 1, since a QImage of zero size is null and cannot be painted on.
    QImage image(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    // The palette belongs to the GUI application; without one the cast gives null and the
    // background is white.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    image.fill(!whiteBackground && gui ? QGuiApplication::palette().color(QPalette::Base)
                                       : QColor(Qt::white));
    return image;
}

void DrawListFitted(QImage& image, CDDKCurves& list)
{
    // Extents are refreshed first because the fit below depends on them.
    list.RecalcExtents(false);
    CDoubleRect extents = list.GetExtents(false);
    extents.InflatePercent(10.0);
    CViewTransform view;
    view.FitRect(RECT{0, 0, image.width(), image.height()}, extents, true, 0);
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
}
