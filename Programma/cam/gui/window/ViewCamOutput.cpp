// The toolpath output commands of the CAM view: machining code through a
// post-processor, a 3D DXF of the moves, and the simulation in Pevra.
#include "cad/gui/ScriptedDialog.h"
#include "cad/gui/View2D.h"
#include "cam/gui/window/DocCam.h"
#include "cam/gui/window/ToolpathOutputDlgs.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/post/templates/PostProcessor.h"
#include "common/SimJob.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/files/CamDrawing.h"
#include "ui/DialogText.h"

#include <cmath>

namespace {

// Runs the three toolpath outputs, each along the same path: fetch the drawing, fill a dialog, run
// it, and build the result from the dialog's choice and the toolpath selected in the tree. Without
// a drawing, or when the dialog ends with something other than IDOK, a command returns without
// output. The two file exports end in ReportOutput, while the simulation builds a job in memory
// and sends it on. Wait cursors live in inner blocks so that they are gone before a message box
// opens.
enum : int {
    IDS_CANNOT_CREATE = 64354,
    IDS_CREATED = 64360,
};
// Our own message: the choice of the dialog left no toolpath.
const int IDS_NOTHING_CHOSEN = DialogTextId(535, 0xF300);

template <class Dialog>
int RunOutputDialog(Dialog& dialog, const std::function<void(CToolpathOutputDlg&)>& runner)
{
    // While the switch is 0 the view leaves out its cross-hair, editing hints and hover label,
    // which would otherwise be painted behind the dialog. It goes back to 1 afterwards, not to an
    // earlier value.
    g_nOverlaySwitch = 0;
    const int result = runner ? RunModalOrScripted<CToolpathOutputDlg>(dialog, runner) : dialog.DoModal();
    g_nOverlaySwitch = 1;
    return result;
}

void ReportOutput(EOutputResult result, const std::string& path)
{
    switch (result) {
    case EOutputResult::written:
        AfxMessageBox(FormatC(LoadString(IDS_CREATED).c_str(), path.c_str()), MB_ICONINFORMATION);
        break;
    case EOutputResult::nothingChosen:
        AfxMessageBox(IDS_NOTHING_CHOSEN, MB_ICONINFORMATION);
        break;
    // A failure gets no message here; the DXF export shows its own text before it calls this
    // method.
    case EOutputResult::failed:
        break;
    }
}

} // namespace

void CViewCam::NameAfterDocument(CToolpathOutputDlg& dialog) const
{
    if (const CDocCam* document = GetDocument()) {
        dialog.m_strDocumentPath = document->GetPathName();
        dialog.m_strDocumentTitle = document->GetTitle();
    }
}

void CViewCam::DoExportToolpathToGCode()
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    CPostProcessor post(drawing->IsInches() ? 1 : 0);
    CSaveToolpathsDlg dialog(&post, this);
    NameAfterDocument(dialog);
    // An empty m_outputDialogRunner shows the dialog modally; a set one is handed to
    // RunModalOrScripted together with the dialog.
    if (RunOutputDialog(dialog, m_outputDialogRunner) != IDOK)
        return;
    EOutputResult result;
    {
        CWaitCursor wait;
        result = WriteToolpathsMachiningCode(*drawing, post, dialog.Choice(), SelectedTreeIndex(),
                                             dialog.m_strOutputFile);
    }
    ReportOutput(result, dialog.m_strOutputFile);
}

void CViewCam::DoExportToolpathTo3dDXF()
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    CExportToolpaths3dDxfDlg dialog(this);
    NameAfterDocument(dialog);
    if (RunOutputDialog(dialog, m_outputDialogRunner) != IDOK)
        return;
    EOutputResult result;
    {
        CWaitCursor wait;
        result = ExportToolpaths3dDxf(*drawing, dialog.Choice(), SelectedTreeIndex(), dialog.m_strOutputFile);
    }
    if (result == EOutputResult::failed)
        AfxMessageBox(FormatC(LoadString(IDS_CANNOT_CREATE).c_str(), dialog.m_strOutputFile.c_str()),
                      MB_ICONINFORMATION);
    ReportOutput(result, dialog.m_strOutputFile);
}

void CViewCam::DoSimulateToolpaths()
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    CDoubleRect stock = StockRange(*drawing).rect;
    CDoubleRect visible;
    visible.Intersect(stock, GetClientWorldRect());
    CSimulateToolpathsDlg dialog(this);
    const CPointListPoint a = visible.CenterPoint(), b = stock.CenterPoint();
    // Centre and size are compared within 1e-7. A stock of 100 by 50 wholly inside the window
    // intersects to itself, so the flag stays false; with its right half out of sight the width is
    // 50 and the flag is true.
    dialog.m_bVisiblePartDiffers = std::hypot(a.x - b.x, a.y - b.y) >= 1e-7 ||
                                   std::fabs(visible.Width() - stock.Width()) >= 1e-7 ||
                                   std::fabs(visible.Height() - stock.Height()) >= 1e-7;
    dialog.m_bInches = drawing->IsInches();
    dialog.m_dStockArea = stock.Width() * stock.Height();
    dialog.m_dVisibleArea = visible.Width() * visible.Height();
    if (RunOutputDialog(dialog, m_outputDialogRunner) != IDOK)
        return;
    CSimJob job;
    bool built = false;
    {
        CWaitCursor wait;
        // The area to simulate is the visible part or the whole stock, as chosen in the dialog;
        // job is used only if this returns true.
        built = BuildSimulationJob(*drawing, dialog.Choice(), SelectedTreeIndex(),
                                   dialog.m_bShowOnlyViewed ? visible : stock, dialog.m_nResolution, job);
    }
    // No stock to cut, or no tool positions: nothing to animate.
    if (!built) {
        AfxMessageBox(IDS_NOTHING_CHOSEN, MB_ICONINFORMATION);
        return;
    }
    job.SendToSimulator();
}
