/*
 * Runs the properties dialog on a view's selection as one undoable change: the selected elements
 * are saved before the dialog writes into them, and its result decides whether that saved state
 * becomes a captioned undo step in a modified document or is reset.
 */
#include "cad/gui/SelPropertiesOpen.h"

#include "cad/gui/DocCad.h"
#include "cad/gui/SelPropertiesDlg.h"
#include "cad/gui/ViewCad.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

namespace {

enum : int { IDS_MODIFIED_OBJECTS = 63978 };

} // namespace

bool ShowSelectionProperties(CViewCad& view)
{
    CCadDrawing* drawing = view.GetDrawing();
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    const int n = curves ? curves->CountSelected() : 0;
    if (n <= 0)
        return false;
    // The selection as it was, so that one undo step takes back every apply.
    curves->SetAllChanged(false);
    drawing->SetUndoAction(UNDO_MODIFY);
    // SaveEntity below needs a state to save into, so one is made when the drawing has none.
    if (!drawing->GetUndoState())
        drawing->ResetUndoState();
    CUndoState* undo = drawing->GetUndoState();
    for (CElement* e : *curves)
        if (e->IsSelected())
            undo->SaveEntity(e, n);
    const bool modified = RunSelPropertiesDialog(drawing, &view, [&view] { view.RefreshView(false); });
    if (modified) {
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(FormatC(LoadString(IDS_MODIFIED_OBJECTS).c_str(), n));
        if (view.GetDocument())
            view.GetDocument()->SetModifiedFlag(true);
    } else {
        // Nothing was changed, so the elements saved above must not stay behind as an undo step.
        drawing->ResetUndoState();
    }
    view.RefreshView(false);
    return modified;
}
