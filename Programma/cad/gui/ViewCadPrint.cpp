// The CAD view's printing of its current print layout into a raster file.

#include "cad/gui/LayoutRasterOutput.h"
#include "cad/gui/ViewCad.h"
#include "drawing/files/CadDrawing.h"

// Looks up the layout by the canvas's print area id and gives null when no drawing is open.
// PrintToRasterFile builds on it: it adds the view's display switches and two callbacks, then
// hands the layout to PrintLayoutToRasterFile.
CElement* CViewCad::GetCurrentLayout()
{
    CCadDrawing* drawing = GetDrawing();
    return drawing ? FindCurrentPrintLayout(*drawing, m_canvas.printAreaId) : nullptr;
}

bool CViewCad::PrintToRasterFile()
{
    // Stays false when the drawing or its layout is missing, because the guarded block returns
    // before the assignment.
    bool written = false;
    Guarded("CViewCad::OnFilePrint", [this, &written] {
        CCadDrawing* drawing = GetDrawing();
        CElement* layout = drawing ? GetCurrentLayout() : nullptr;
        if (!layout)
            return;
        SLayoutRasterOutput output;
        output.content.further = GetDrawingArray();
        output.content.showRaster = m_bShowRaster != 0;
        output.content.showCadObjects = m_bShowCadObjects != 0;
        output.content.showLineweights = m_bShowLineweights != 0;
        output.chooseFile = m_rasterFileChooser;
        // Captures the view itself, so the callback must not be kept beyond the view's life.
        output.openLayout = [this] { SendCommandLine("LAYOUT"); };
        written = PrintLayoutToRasterFile(*drawing, *layout, output);
        // Printing left every element unselected.
        RefreshView(true);
    });
    return written;
}
