// The CAD view's printing of its current print layout into a raster file.

#include "app/RasterFileTypes.h"
#include "cad/RasterPrint.h"
#include "cad/gui/ViewCad.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/raster/RasterFileWriter.h"

#include <QFileInfo>

namespace {

enum : int { IDS_RASTER_TOO_BIG = 63892, IDS_CANNOT_WRITE_FILE = 62928 };

} // namespace

CElement* CViewCad::GetCurrentLayout()
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return nullptr;
    CElement* layout = curves->FindById(m_canvas.printAreaId);
    if (!layout || layout->GetKind() != ELEM_PRINT_AREA || layout->IsErased()) {
        curves->FindPrintLayouts(&m_canvas.printAreaId, GetDrawing());
        layout = curves->FindById(m_canvas.printAreaId);
    }
    return layout && layout->GetPrintLayout() ? layout : nullptr;
}

bool CViewCad::PrintToRasterFile()
{
    bool written = false;
    Guarded("CViewCad::OnFilePrint", [this, &written] {
        CCadDrawing* drawing = GetDrawing();
        CElement* element = drawing ? GetCurrentLayout() : nullptr;
        if (!element)
            return;
        element->SetPrintLayoutFlag(1);
        const CPrintLayoutData& layout = *element->GetPrintLayout();
        const CRasterPage page = ComputeRasterPage(layout);
        std::string path = layout.rasterFileName;
        const bool chosen = m_rasterFileChooser
                                ? m_rasterFileChooser(path, layout.rasterFileType)
                                : CRasterFileTypes().BrowseForFile(0, path, layout.rasterFileType) == 1;
        if (!chosen)
            return;
        CWaitCursor wait;
        QImage image = CreatePrintDib(page.width, page.height);
        if (image.isNull()) {
            std::string text;
            for (const int id : PrintDibFailureTexts(layout.rasterColourMode))
                text += LoadString(id);
            AfxMessageBox(text, MB_ICONWARNING);
            SendCommandLine("LAYOUT");
            return;
        }
        CRasterPageContent content;
        content.further = GetDrawingArray();
        content.showRaster = m_bShowRaster != 0;
        content.showCadObjects = m_bShowCadObjects != 0;
        content.showLineweights = m_bShowLineweights != 0;
        DrawRasterPage(*drawing, layout, page, content, image);
        RefreshView(true);
        const QImage reduced = ReducePrintColours(image, layout.rasterColourMode, drawing->m_colors);
        image = QImage();
        if (reduced.isNull()) {
            AfxMessageBox(IDS_RASTER_TOO_BIG, MB_ICONERROR);
            return;
        }
        const std::string extension = QFileInfo(QString::fromStdString(path)).suffix().toStdString();
        if (!WriteRasterFile(reduced, path, extension, layout.rasterColourMode, layout.rasterDpi)) {
            AfxMessageBox(LoadString(IDS_CANNOT_WRITE_FILE) + "\n" + path, MB_ICONERROR);
            return;
        }
        written = true;
    });
    return written;
}
