/*
 * Runs the layers manager on a drawing and turns the outcome into at most one undo step. The
 * layers go into the undo state before the dialog opens; afterwards the table's serialized bytes
 * are compared with those of a copy taken beforehand, which decides whether the undo state is kept
 * or reset.
 */
#include "cad/gui/LayersManagerOpen.h"

#include "cad/LayersManagerModel.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/LayersManagerDlg.h"
#include "cad/gui/ScriptedDialog.h"
#include "cad/gui/ViewCad.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

namespace {

enum : int { IDS_LAYERS_MANAGER = 33749 };

std::function<void(CLayersManagerDlg&)>& Runner()
{
    static std::function<void(CLayersManagerDlg&)> runner;
    return runner;
}

} // namespace

bool RunLayersManager(CViewCad& view)
{
    return RunLayersManager(view.GetDrawing(), view.GetDrawingArray(), &view);
}

bool RunLayersManager(CCadDrawing* drawing, CDrawingArray* further, QWidget* parent)
{
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (!curves || !curves->GetLayerTable())
        return false;
    // The dialog fills in the line-type names: a table that differs only
    // there is unchanged.
    CLayerTable named;
    // Writing to memory and reading back gives a separate table, so naming the line types here
    // leaves the drawing's own table alone. Writing leaves the position at the end, hence the
    // rewind.
    CMioMemFile copy(1024);
    curves->GetLayerTable()->Write(&copy);
    copy.SeekToBegin();
    named.Read(&copy);
    CLayersManagerModel::NameLineTypes(named, curves->GetLineTypeTable());
    const std::string before = CLayersManagerModel::TableBytes(named);
    drawing->SetUndoAction(UNDO_LAYERS);
    if (!drawing->GetUndoState())
        drawing->ResetUndoState();
    // Has to precede the dialog, since undo needs the layers as they were.
    drawing->GetUndoState()->SaveLayers(curves);

    CLayersManagerDlg dialog(parent);
    dialog.m_pList = curves;
    dialog.m_pColors = &drawing->m_colors;
    dialog.m_pLineTypes = curves->GetLineTypeTable();
    dialog.m_pLineWeights = &drawing->m_lineWeights;
    if (further)
        for (auto& other : *further)
            if (other && other->GetCurves())
                dialog.m_further.push_back({other->m_strPathName, other->GetCurves()});
    const bool ok = RunModalOrScripted(dialog, Runner()) == IDOK;
    const bool changed = ok && CLayersManagerModel::TableBytes(*curves->GetLayerTable()) != before;
    if (changed) {
        drawing->SaveUndoState();
        const std::string caption = LoadString(IDS_LAYERS_MANAGER);
        // Only the first line of the text becomes the caption: "A\nB" gives "A". Without a
        // newline, find returns npos and substr keeps the whole text.
        drawing->m_undo.SetUndoCaption(caption.substr(0, caption.find('\n')));
    } else {
        drawing->ResetUndoState();
    }
    return changed;
}

void SetLayersManagerRunner(std::function<void(CLayersManagerDlg& dialog)> runner)
{
    Runner() = std::move(runner);
}
