// What a CAM window adds to its printed pages (the toolpaths as the view
// shows them, the selected one included), and its printing of the current
// print layout into a raster file.
#include "cad/gui/LayoutRasterOutput.h"
#include "cam/gui/window/ViewCam.h"
#include "drawing/files/CamDrawing.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

namespace {

enum : unsigned { ID_PRINT_LAYOUT = 34046 };

} // namespace

void CViewCam::DrawPrintOverlay(CDrawCanvas& canvas)
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing || drawing->m_toolpaths.empty())
        return;
    CToolpathDisplay display = m_toolpathDisplay;
    display.selected = SelectedTreeIndex();
    display.highlighted = -1;
    display.highlightedCurve = 0;
    drawing->RecomputeToolpaths(0);
    drawing->m_toolpaths.DrawAll(canvas, display, drawing->GetCurves());
}

CElement* CViewCam::GetCurrentLayout()
{
    CCamDrawing* drawing = GetDrawing();
    return drawing ? FindCurrentPrintLayout(*drawing, m_canvas.printAreaId) : nullptr;
}

bool CViewCam::PrintToRasterFile()
{
    bool written = false;
    Guarded("CViewCam::OnFilePrint", [this, &written] {
        CCamDrawing* drawing = GetDrawing();
        CElement* layout = drawing ? GetCurrentLayout() : nullptr;
        if (!layout)
            return;
        SLayoutRasterOutput output;
        output.content.showRaster = m_bShowRaster != 0;
        output.content.overlay = [this](CDrawCanvas& canvas) { DrawPrintOverlay(canvas); };
        output.chooseFile = m_rasterFileChooser;
        // The layout sheet opens so that a smaller page can be chosen.
        output.openLayout = [] {
            if (auto* frame = qobject_cast<CNewMDIFrameWnd*>(GetMainWindow()))
                frame->Commands().Execute(ID_PRINT_LAYOUT);
        };
        written = PrintLayoutToRasterFile(*drawing, *layout, output);
        // Printing left every element unselected.
        RefreshView(true);
    });
    return written;
}
