// What a CAM window adds to its printed pages: the toolpaths as the view
// shows them, the selected one included.
#include "cam/gui/window/ViewCam.h"
#include "drawing/files/CamDrawing.h"

void CViewCam::DrawPrintOverlay(CDrawCanvas& canvas)
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing || drawing->m_toolpaths.empty())
        return;
    CToolpathDisplay display = m_toolpathDisplay;
    display.selected = SelectedTreeIndex();
    display.highlighted = -1;
    display.highlightedCurve = 0;
    drawing->m_toolpaths.DrawAll(canvas, display, drawing->GetCurves());
}
