#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/PreviewImage.h"
#include "drawing/styles/TextStyle.h"

#include <QImage>
#include <QPainter>

QImage CTextStyle::DrawPreview(int cx, int cy, bool whiteBackground) const
{
    QImage image = NewPreviewImage(cx, cy, whiteBackground);
    // Sample letters, the second pair underlined, fitted to the picture.
    CTextDescriptor descriptor;
    descriptor.text = cx <= 70 ? "Aa%%uBb" : "Aa%%uBbCc%%uDc";
    descriptor.insertion = {10.0, 10.0, 1};
    descriptor.height = 10.0;
    descriptor.alignment = 2;
    descriptor.style = this;
    CDDKCurves list;
    list.AddNew()->MakeText(descriptor);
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
    return image;
}
