// The application object's printing commands for the active drawing window:
// its print layout, the print preview and printing, through the layout the
// drawing marks active (a default one when it has none).
#include "app/LayoutPrintJob.h"
#include "app/MultiPagePreviewView.h"
#include "app/MyDocument.h"
#include "app/MyView.h"
#include "app/PrintLayoutSheet.h"
#include "app/PrinterSettingsRecord.h"
#include "app/TavroFoamApp.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/DialogText.h"
#include "ui/menu/NewFrame.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

enum : unsigned { ID_PRINT_LAYOUT = 34046 };
enum : int { IDS_PRINTER_UNUSABLE = 63887 };

// The drawing of the active document window and the view showing it; both
// null when the active window has no drawing to print.
struct SActiveDrawing {
    QWidget* view = nullptr;
    CCadDrawing* drawing = nullptr;
};

SActiveDrawing ActiveDrawing(const CNewMDIFrameWnd* frame)
{
    const CNewMDIChildWnd* child = frame->GetActiveChild();
    CMyView* view = GetDocumentView(child);
    CCadDrawing* drawing = view && view->GetDocument() ? view->GetDocument()->GetPrintDrawing() : nullptr;
    if (!drawing || !drawing->GetCurves())
        return {};
    return {child->GetActiveView(), drawing};
}

// The active layout of the drawing, made active.
CElement* ActiveLayout(CCadDrawing& drawing)
{
    int32_t id = 0;
    drawing.GetCurves()->FindPrintLayouts(&id, &drawing);
    CElement* layout = drawing.GetCurves()->FindById(id);
    if (layout)
        layout->SetPrintLayoutFlag(1);
    return layout && layout->GetPrintLayout() ? layout : nullptr;
}

// The layout's printer made the program's printer; false with the message
// when it cannot be used, and the layout opens so that another can be chosen.
bool SelectLayoutPrinter(CTavroFoamApp& app, const CPrintLayoutData& layout, CNewMDIFrameWnd* frame)
{
    const std::string name = PrinterSettingsDeviceName(layout.printerSettings.data());
    if (!name.empty() && !app.SelectPrinter(name, true)) {
        AfxMessageBox(FormatC(LoadString(IDS_PRINTER_UNUSABLE).c_str(), name.c_str()), MB_ICONWARNING);
        frame->Commands().Execute(ID_PRINT_LAYOUT);
        return false;
    }
    ApplyPrinterSettings(layout.printerSettings.data(), *app.GetPrinter());
    return true;
}

// The active view's additions to its printed pages.
std::function<void(CDrawCanvas&)> PrintOverlay(const CNewMDIFrameWnd* frame)
{
    CMyView* view = GetDocumentView(frame->GetActiveChild());
    if (!view)
        return {};
    return [view](CDrawCanvas& canvas) { view->DrawPrintOverlay(canvas); };
}

} // namespace

void CTavroFoamApp::InstallPrintCommands(CNewMDIFrameWnd* frame)
{
    frame->Commands().SetHandler(ID_PRINT_LAYOUT, [frame] {
        const SActiveDrawing active = ActiveDrawing(frame);
        CElement* layout = active.drawing ? ActiveLayout(*active.drawing) : nullptr;
        if (!layout)
            return;
        CStampaSheet sheet(layout, 0, active.drawing->GetCurves(), nullptr, frame);
        if (sheet.DoModal() == IDOK) {
            layout->BuildPrintLayoutFrame(active.drawing->GetCurves(), nullptr);
            active.drawing->SetModified();
        }
        active.view->update();
    });
    frame->Commands().SetHandler(ID_FILE_PRINT_PREVIEW, [this, frame] {
        const SActiveDrawing active = ActiveDrawing(frame);
        CElement* layout = active.drawing ? ActiveLayout(*active.drawing) : nullptr;
        if (!layout || layout->GetPrintLayout()->printToRaster ||
            !SelectLayoutPrinter(*this, *layout->GetPrintLayout(), frame))
            return;
        CLayoutPrintJob job(*active.drawing, *layout, *GetPrinter());
        job.m_drawOverlay = PrintOverlay(frame);
        if (job.GetMaxPage() < 1) {
            AfxMessageBox(61705, MB_ICONWARNING);
            return;
        }
        QDialog dialog(frame);
        dialog.setWindowTitle(DialogText(236, 0));
        auto* preview = new CMultiPagePreviewView(job, &dialog);
        auto* box = new QVBoxLayout(&dialog);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(preview);
        QObject::connect(preview, &CMultiPagePreviewView::closeRequested, &dialog, &QDialog::accept);
        dialog.resize(frame->size() * 0.9);
        dialog.exec();
    });
    frame->Commands().SetHandler(ID_FILE_PRINT, [this, frame] {
        const SActiveDrawing active = ActiveDrawing(frame);
        CElement* layout = active.drawing ? ActiveLayout(*active.drawing) : nullptr;
        if (layout && layout->GetPrintLayout()->printToRaster) {
            if (CMyView* view = GetDocumentView(frame->GetActiveChild()))
                view->PrintToRasterFile();
            return;
        }
        if (!layout || !SelectLayoutPrinter(*this, *layout->GetPrintLayout(), frame))
            return;
        // A PDF file is named after the drawing unless the user names another.
        if (GetPrinter()->outputFormat() == QPrinter::PdfFormat) {
            const std::string& path = active.drawing->m_strPathName;
            GetPrinter()->setOutputFileName(
                path.empty()
                    ? QString::fromStdString(g_strDocumentsFolder) + QStringLiteral("Drawing.pdf")
                    : QFileInfo(QString::fromStdString(path))
                          .dir()
                          .filePath(QFileInfo(QString::fromStdString(path)).completeBaseName() + ".pdf"));
        }
        QPrintDialog dialog(GetPrinter(), frame);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() != QDialog::Accepted)
            return;
        CLayoutPrintJob job(*active.drawing, *layout, *GetPrinter());
        job.m_drawOverlay = PrintOverlay(frame);
        if (!job.PrintAll())
            AfxMessageBox(61705, MB_ICONWARNING);
    });
}
