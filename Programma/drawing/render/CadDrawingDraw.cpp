// Drawing a CAD drawing, its raster background and arrays of drawings.
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

// Returns 0 and leaves the canvas untouched when the drawing is hidden, empty or outside the
// visible rectangle; without such a rectangle nothing is culled.
int CCadDrawing::Draw(CDrawCanvas& canvas)
{
    if (!m_bVisible || !m_pCurves || m_pCurves->empty())
        return 0;
    if (canvas.visibleRect) {
        CDoubleRect extents;
        GetExtents(extents);
        if (!canvas.visibleRect->Intersects(extents))
            return 0;
    }
    // These settings stay on the canvas after the return, some pointing at this drawing's own
    // members; only snapList is put back.
    canvas.symbols = &m_symbols;
    canvas.lineTypes = m_pCurves->GetLineTypeTable();
    canvas.hatchStyles = m_pCurves->GetHatchStyles();
    canvas.colorTable = &m_colors;
    canvas.lineWeights = &m_lineWeights;
    canvas.lineTypeScale = m_pCurves->referenceScale;
    canvas.unitFactor = m_pCurves->unitFactor;
    canvas.unitScale = m_pCurves->scale;
    // A drawing that takes no part in object snap leaves the candidates alone.
    CDDKCurves* const snapList = canvas.snapList;
    if (!m_bSnappable)
        canvas.snapList = nullptr;
    canvas.BeginDraw();
    m_pCurves->Draw(canvas);
    const int result = canvas.EndDraw();
    canvas.snapList = snapList;
    return result;
}

// The raster goes first so that the line work lies over it; without a dc or a view only the line
// work is drawn.
int CCadDrawing::DrawWithRaster(CDrawCanvas& canvas, int fadeLevel)
{
    if (canvas.dc && canvas.view)
        DrawRaster(*canvas.dc, *canvas.view, fadeLevel);
    return Draw(canvas);
}

void CDrawingArray::Draw(CDrawCanvas& canvas)
{
    if (empty())
        return;
    const int forcedColor = canvas.forcedColor;
    const int printArea = canvas.drawPrintArea;
    canvas.drawPrintArea = 0;
    for (size_t i = 0; i < size(); ++i) {
        // Colours 1 to 7 in turn: member 6 gets 7, member 7 starts again at 1.
        if (m_bColorByIndex)
            canvas.forcedColor = int(canvas.Palette()->GetColor(int(i % 7) + 1));
        (*this)[i]->Draw(canvas);
    }
    canvas.forcedColor = forcedColor;
    canvas.drawPrintArea = printArea;
}
