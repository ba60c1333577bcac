// The CAD view's export of its drawing as a DXF file.

#include "cad/gui/ViewCad.h"
#include "drawing/files/CadDrawing.h"

bool CViewCad::OnExportDxf()
{
    CCadDrawing* drawing = GetDrawing();
    return drawing && drawing->ExportDxfFile(&m_canvas);
}
