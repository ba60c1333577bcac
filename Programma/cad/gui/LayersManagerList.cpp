/*
 * Opens the line-type manager from a cell of the layers list and passes the chosen index back. The
 * dialog works on the drawing itself, so once it closes, by OK or not, the rows shown here are
 * refreshed by layer name from the drawing's layer table, and only then is the result judged.
 */
#include "cad/gui/LayersManagerList.h"

#include "cad/gui/LineTypesManagerDlg.h"
#include "cad/gui/ScriptedDialog.h"
#include "core/MessageService.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/LineTypeTable.h"

namespace {

std::function<void(CLineTypesManagerDlg&)>& Runner()
{
    static std::function<void(CLineTypesManagerDlg&)> runner;
    return runner;
}

} // namespace

bool CLayersManagerList::ChooseLineType(int initial, int* chosen)
{
    if (!m_pDrawing)
        return false;
    CLineTypesManagerDlg dialog(this);
    dialog.m_pDrawing = m_pDrawing;
    dialog.m_bWithSolid = 1;
    dialog.m_currentIndex = initial;
    const int result = RunModalOrScripted(dialog, Runner());
    // Removing a line type from the drawing changes the layers that used it,
    // and the table's pictures change with the table.
    if (m_pRows && m_pDrawing->GetLayerTable())
        for (auto& row : *m_pRows)
            if (const CLayer* layer = m_pDrawing->GetLayerTable()->FindLayer(row->name)) {
                row->lineType = layer->lineType;
                row->lineTypeName = layer->lineTypeName;
            }
    BuildImageList();
    // A negative index means no choice, except LINETYPE_SOLID, which is accepted whatever its
    // sign. On false, *chosen is left untouched.
    if (result != IDOK || (dialog.m_nChosenIndex < 0 && dialog.m_nChosenIndex != LINETYPE_SOLID))
        return false;
    *chosen = dialog.m_nChosenIndex;
    return true;
}

void SetLineTypesManagerRunner(std::function<void(CLineTypesManagerDlg& dialog)> runner)
{
    Runner() = std::move(runner);
}
