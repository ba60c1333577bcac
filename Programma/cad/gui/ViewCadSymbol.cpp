// The word SAVESYMBOL: the selection stored as a symbol of the program's
// library under the name dialog 312 asks for, with the lower-left corner of
// the selection as the symbol's origin.
#include "cad/gui/ViewCadSymbol.h"

#include "cad/gui/ViewCad.h"
#include "cad/gui/dialogs/NewSymbolDlg.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/DialogText.h"

namespace {

enum : int { IDS_WAIT_SELECTION = 62930 };

} // namespace

bool RunSymbolWord(CViewCad& view, const std::string& word)
{
    CCadDrawing* drawing = view.GetDrawing();
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (!curves || word != "SAVESYMBOL")
        return false;
    if (curves->CountSelected() == 0) {
        const std::string verb = DialogText(CNewSymbolDlg::IDD, 0).toStdString();
        view.WaitForSelection(word, FormatC(LoadString(IDS_WAIT_SELECTION).c_str(), verb.c_str()));
        return true;
    }
    curves->RecalcExtents(true);
    const CDoubleRect selected = curves->GetExtents(false);
    curves->RecalcExtents(false);
    // The view's overlay stays off while the dialog is open.
    g_nOverlaySwitch = 0;
    CNewSymbolDlg dialog(&view);
    const bool ok = view.RunDialog(dialog) == IDOK;
    g_nOverlaySwitch = 1;
    if (ok)
        drawing->SaveSelectionAsSymbol(selected.left, selected.bottom, dialog.m_strName);
    view.EndCommand(false, true, false, true);
    return true;
}
