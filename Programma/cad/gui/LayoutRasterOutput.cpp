// Printing a print layout into a raster file, shared by the CAD and CAM views.
#include "cad/gui/LayoutRasterOutput.h"

#include "app/RasterFileTypes.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/raster/RasterFileWriter.h"

#include <QFileInfo>

namespace {

enum : int { IDS_RASTER_TOO_BIG = 63892, IDS_CANNOT_WRITE_FILE = 62928 };

} // namespace

CElement* FindCurrentPrintLayout(CCadDrawing& drawing, int32_t& layoutId)
{
    CDDKCurves* curves = drawing.GetCurves();
    if (!curves)
        return nullptr;
    CElement* layout = curves->FindById(layoutId);
    // The id kept by the view may by now belong to nothing, to an erased element or to one of
    // another kind. In each case the search below writes a new id straight into the caller's
    // variable.
    if (!layout || layout->GetKind() != ELEM_PRINT_AREA || layout->IsErased()) {
        curves->FindPrintLayouts(&layoutId, &drawing);
        layout = curves->FindById(layoutId);
    }
    return layout && layout->GetPrintLayout() ? layout : nullptr;
}

// The element must carry a print layout, as those returned by FindCurrentPrintLayout do: the
// payload is dereferenced without a check.
bool PrintLayoutToRasterFile(CCadDrawing& drawing, CElement& element, const SLayoutRasterOutput& output)
{
    element.SetPrintLayoutFlag(1);
    const CPrintLayoutData& layout = *element.GetPrintLayout();
    const CRasterPage page = ComputeRasterPage(layout);
    // The chosen path serves this output only; the layout keeps its own.
    std::string path = layout.rasterFileName;
    const bool chosen = output.chooseFile
                            ? output.chooseFile(path, layout.rasterFileType)
                            : CRasterFileTypes().BrowseForFile(0, path, layout.rasterFileType) == 1;
    if (!chosen)
        return false;
    CWaitCursor wait;
    QImage image = CreatePrintDib(page.width, page.height);
    if (image.isNull()) {
        std::string text;
        // The colour mode decides which texts apply; they are joined into one message.
        for (const int id : PrintDibFailureTexts(layout.rasterColourMode))
            text += LoadString(id);
        AfxMessageBox(text, MB_ICONWARNING);
        if (output.openLayout)
            output.openLayout();
        return false;
    }
    DrawRasterPage(drawing, layout, page, output.content, image);
    const QImage reduced = ReducePrintColours(image, layout.rasterColourMode, drawing.m_colors);
    // Drops the full-size image before the file is written, so that both images are not held in
    // memory during the write.
    image = QImage();
    if (reduced.isNull()) {
        AfxMessageBox(IDS_RASTER_TOO_BIG, MB_ICONERROR);
        return false;
    }
    // The extension comes from the path just confirmed, not from the layout's stored file type, so
    // a name changed in the chooser takes its own extension along.
    const std::string extension = QFileInfo(QString::fromStdString(path)).suffix().toStdString();
    if (!WriteRasterFile(reduced, path, extension, layout.rasterColourMode, layout.rasterDpi)) {
        AfxMessageBox(LoadString(IDS_CANNOT_WRITE_FILE) + "\n" + path, MB_ICONERROR);
        return false;
    }
    return true;
}
