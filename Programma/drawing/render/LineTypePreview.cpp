/*
 * Renders a sample of one line type by sending a single horizontal line through the ordinary list
 * and canvas drawing. The list and its line type table exist just for the call, so the program's
 * own tables are not changed.
 */
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/PreviewImage.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"

#include <QImage>
#include <QPainter>

QImage CLineType::DrawPreview(int cx, int cy) const
{
    QImage image = NewPreviewImage(cx, cy, false);
    // One line across the middle, in a table that holds only this type.
    CDDKCurves list;
    // The table is emptied first so that this type lands at index 0, the index the line is given
    // below.
    list.GetLineTypeTable()->RemoveAll();
    list.GetLineTypeTable()->Add(*this);
    CElement* line = list.AddNew();
    line->SetLine(0, cy / 2, cx, cy / 2);
    line->SetLineType(0);
    line->SetColor(7);
    CViewTransform view;
    view.scaleX = 1.0;
    // The negative scale flips y: with cy 15 the line lies at y = 7 by integer division and shows
    // at -7 + 15 = 8.
    view.scaleY = -1.0;
    view.offsetX = 0.0;
    view.offsetY = cy;
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.lineTypes = list.GetLineTypeTable();
    canvas.hatchStyles = &GetProgramStyles().hatchStyles;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
    return image;
}
