/*
 * Renders a sample of one hatch style by sending a temporary region through the ordinary list and
 * canvas drawing. The outline, list, library and view exist just for the call, and the image comes
 * back with its bare background if no region can be made.
 */
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/PreviewImage.h"
#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/HatchStyleLibrary.h"

#include <QImage>
#include <QPainter>

QImage CHatchStyle::DrawPreview(int cx, int cy, int margin, int color, bool whiteBackground) const
{
    QImage image = NewPreviewImage(cx, cy, whiteBackground);
    // A square region in a library that holds only this style, without a
    // fill of its own.
    const double x0 = margin, y0 = margin;
    const double x1 = x0 + cx - 2 * margin - 1, y1 = y0 + cy - 2 * margin - 1;
    // A margin that leaves no room ends here: with cx 20 and margin 10, x1 is 10 + 20 - 20 - 1 =
    // 9, below x0.
    if (x1 <= x0 || y1 <= y0)
        return image;
    CElement outline;
    outline.MakePolyline(x0, y0);
    outline.AddVertex(x1, y0);
    outline.AddVertex(x1, y1);
    outline.AddVertex(x0, y1);
    // The first corner is repeated to close the outline.
    outline.AddVertex(x0, y0);
    CDDKCurves list;
    CElement* region = list.AddNew();
    if (!region->MakeRegion(&outline, true, false, nullptr))
        return image;
    // Index 0 is this style, the one entry added to the library below.
    region->SetRegionHatch(0);
    region->SetRegionTransparency(100);
    // Colours outside 1 to 255 fall back to 7, so 0 and 256 both do.
    region->SetColor(color >= 1 && color <= 255 ? short(color) : short(7));
    CHatchStyleLibrary library;
    library.Add(*this);

    CViewTransform view;
    view.scaleX = 1.0;
    // Drawing y grows upward and image rows downward; the flip puts y = 0 on the last row, cy - 1.
    view.scaleY = -1.0;
    view.offsetY = cy - 1;
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.hatchStyles = &library;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
    return image;
}
