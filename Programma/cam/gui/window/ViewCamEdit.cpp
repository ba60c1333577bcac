// Editing the CAM drawing: the transforms of the selection (shared with the
// CAD view), adding the paste list, moving the origin, the layer checks and
// the dialogs on the selection, colours, layers and options.
#include "cam/gui/window/ViewCam.h"

#include "app/OpzioniCamPages.h"
#include "app/PrintLayoutSheet.h"
#include "cad/DrawingOrigin.h"
#include "cad/SelectionTransforms.h"
#include "cad/gui/LayersManagerOpen.h"
#include "cad/gui/SelPropertiesDlg.h"
#include "cad/gui/ViewChoices.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"

#include <QDialog>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Applies edits to the CAM drawing and its selection, and runs the dialogs for properties,
// colours, layers, print layout and options. The transforms drop the stock from the selection,
// call the routine shared with the CAD view, then mark the document modified and show the message
// it filled in. Edits that build their own undo step save it first and caption it afterwards; a
// cancelled dialog resets the step instead. Dialogs that switch the overlay off switch it on again
// before returning.
enum : int {
    IDS_CANNOT_COMPLETE = 63095,
    IDS_ADD_OFF = 63301,
    IDS_LOCKED = 63302,
    IDS_EDIT_OFF = 63599,
    IDS_MODIFYING_LAYOUT = 63883,
    IDS_LAYOUT_MODIFIED = 63886,
    IDS_MODIFYING = 63977,
    IDS_MODIFIED = 63978,
};

bool IsOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

std::string Counted(int formatId, int count)
{
    return FormatC(LoadString(formatId).c_str(), count);
}

} // namespace

// Selects with the finished polygon in m_cmd.polygon. When vertices are being picked, it also
// collects the grips that lie inside the outline.
void CViewCam::SelezionaPoligonale()
{
    Guarded("CViewCam::SelezionaPoligonale", [&] {
        CDDKCurves* curves = Curves();
        if (!curves)
            return;
        const bool toggle = KeyState() & Qt::ShiftModifier;
        // While vertices are picked the polygon selects as a window, then
        // adds the grips inside it.
        const bool vertices = m_bVertexSelectionActive;
        // The third argument asks for a crossing selection, and is true only for a crossing
        // polygon with no vertex picking. The filter leaves out elements without a layer or on a
        // layer that cannot be selected.
        SelectByPolygon(*curves, m_cmd.polygon, m_cmd.windowPolygon == 0 && !vertices, toggle,
                        [curves](const CElement* e) {
                            const CLayer* layer = curves->GetElementLayer(e);
                            return layer && layer->IsSelectable();
                        });
        if (vertices && m_cmd.polygon.size() >= 4) {
            const CPointList& points = m_cmd.polygon;
            CElement outline;
            outline.MakePolyline(points[0]->x, points[0]->y);
            CDoubleRect box;
            // Starts the box at the first point so that it grows from a real corner. Points (0,0),
            // (10,2), (4,8) and (-1,5) end with left -1, right 10, bottom 0 and top 8.
            box.Set(points[0]->x, points[0]->y, points[0]->x, points[0]->y);
            for (size_t i = 1; i < points.size(); ++i) {
                outline.AddVertex(points[i]->x, points[i]->y);
                box.left = std::min(box.left, points[i]->x);
                box.right = std::max(box.right, points[i]->x);
                box.bottom = std::min(box.bottom, points[i]->y);
                box.top = std::max(box.top, points[i]->y);
            }
            // The box goes to the element search and the exact outline to the grip test of each
            // element, so a grip in a corner of the box but outside the polygon is not meant to be
            // picked.
            AddGripsInside(box,
                           [&](CElement& e) { e.SelectGripsInWindow(&outline, false, &m_vertexSelection); });
        }
        // Comes last because the polygon may have caught the stock.
        FinishSelection();
    });
}

// True means the command may go on. It looks at both m_nCommand and the word, since words such as
// ERASE act at once without a command number of their own.
bool CViewCam::CheckSelectionEditable(const std::string& word)
{
    CDDKCurves* curves = Curves();
    if (!curves || !curves->GetLayerTable())
        return true;
    const CLayer* current = curves->GetLayerTable()->GetCurrent();
    // These commands put new elements on the current layer, so only that layer's Add switch
    // matters for them.
    const bool creating = IsOneOf(m_nCommand, {9,  10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23,
                                               24, 25, 32, 55, 57, 58, 59, 60, 61, 63, 79, 84});
    // Cancels the command as well as reporting, so a caller that gets false only has to stop.
    auto refuse = [&](int messageId) {
        AfxMessageBox(messageId, MB_ICONINFORMATION);
        CancelCommand(false);
        return false;
    };
    if (current && !current->Add && creating)
        return refuse(IDS_ADD_OFF);
    // Numbers 64, 65 and 66 are those ParseCommand gives to MOVE, ROTATE and SCALE.
    const bool changing = IsOneOf(m_nCommand, {6, 7, 8, 31, 64, 65, 66, 67, 68, 71, 72, 73, 74, 78}) ||
                          word == "FULLBREAK" || word == "CONNSEL" || word == "CUTCLIP" ||
                          word == "CUTCLIPNAMED" || word == "ERASE";
    const bool editOff = IsOneOf(m_nCommand, {26, 30, 75, 77, 79});
    if (!changing && !editOff)
        return true;
    // One selected element on a refused layer stops the whole command; the others are not edited
    // without it.
    for (CElement* e : *curves) {
        if (!e->IsSelected() || e->IsErased())
            continue;
        const CLayer* layer = curves->GetElementLayer(e);
        // An element without a layer counts as locked here, while the Add test below lets it pass.
        if (changing && (!layer || layer->Lock))
            return refuse(IDS_LOCKED);
        if (editOff && layer && !layer->Add)
            return refuse(IDS_EDIT_OFF);
    }
    return true;
}

// Returns what MoveSelection reports, or 0 without a drawing or curves.
int CViewCam::MoveSelected(double dx, double dy)
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return 0;
    std::string message;
    // Drops the stock before the move, so that dragging everything leaves it in place.
    FinishSelection();
    const int n = MoveSelection(*drawing, dx, dy, &message);
    ShowMessage(message);
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    return n;
}

void CViewCam::RotateSelected(const CPointListPoint& centre, double angle, bool copy)
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    std::string message;
    FinishSelection();
    // The document is marked modified only if the rotation reports success, but the message is
    // shown either way, so a refusal is seen too.
    if (RotateSelection(*drawing, centre, angle, copy, &message) && m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(message);
}

void CViewCam::ScaleSelected(const CPointListPoint& base, double factor, bool copy)
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    std::string message;
    // As with the other transforms, this must precede the shared routine, which works on whatever
    // is still selected.
    FinishSelection();
    if (ScaleSelection(*drawing, base, factor, copy, &message) && m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(message);
}

void CViewCam::MirrorSelected(const CPointListPoint& first, const CPointListPoint& second, bool copy)
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    std::string message;
    FinishSelection();
    // The two points give the mirror line, and copy is handed on to the shared routine.
    if (MirrorSelection(*drawing, first, second, copy, &message) && m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(message);
}

// Adds the paste list to the drawing as one undo step. Both ids must name texts that take a count;
// false means nothing was added.
bool CViewCam::CommitPasteListFormatted(int messageId, int captionId)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves& paste = PasteList();
    if (!drawing || !drawing->GetCurves() || paste.empty()) {
        ShowMessage(LoadString(IDS_CANNOT_COMPLETE));
        return false;
    }
    // Counted before Append receives the list, so the texts do not depend on what Append leaves in
    // it.
    const int n = int(paste.size());
    drawing->GetCurves()->SetAllChanged(false);
    for (CElement* e : paste)
        e->SetSelected(true, 0);
    {
        // Holds the drawing only while the elements are added, and lets go before the undo step is
        // saved.
        CDrawingLock lock(drawing);
        drawing->GetCurves()->Append(&paste, true, nullptr, -998, false);
    }
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(Counted(captionId, n));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(Counted(messageId, n));
    ClearDynamicElements();
    RefreshView(false);
    return true;
}

bool CViewCam::PasteFromPasteList()
{
    // The first id is the message shown now, the second the caption of the undo step.
    return CommitPasteListFormatted(63083, 63084);
}

// Makes the point (x, y) the new origin, and gives the view's own world rectangle to the routine
// so that it moves along.
void CViewCam::MoveOrigin(double x, double y)
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    CWaitCursor wait;
    // The stock moves with the drawing's own frames.
    if (!MoveDrawingOrigin(*drawing, x, y, {&m_state.world}))
        return;
    // The stored cursor must follow the new coordinates: with the origin moved to (10,5), a cursor
    // at (30,20) becomes (20,15).
    m_cmd.cursorWorld.x -= x;
    m_cmd.cursorWorld.y -= y;
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    UpdateViewTransform();
}

bool CViewCam::EditSelectionProperties()
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!curves || curves->CountSelected() <= 0)
        return false;
    g_nOverlaySwitch = 0;
    curves->SetAllChanged(false);
    // The undo step is opened and filled before the dialog runs, because it must hold the elements
    // as they were before any change.
    drawing->SetUndoAction(UNDO_MODIFY);
    // Fixed before the dialog, so the caption and the message give the number of elements that
    // were saved.
    const int n = curves->CountSelected();
    CUndoState* undo = OpenUndoState(*drawing);
    for (CElement* e : *curves)
        if (e->IsSelected())
            undo->SaveEntity(e, n);
    const bool modified = RunSelPropertiesDialog(drawing, this, [this] { RefreshView(false); });
    if (modified) {
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(Counted(IDS_MODIFYING, n));
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
        ShowMessage(Counted(IDS_MODIFIED, n));
    } else {
        // Nothing was changed, so the step opened above is dropped and undo does not gain an empty
        // entry.
        drawing->ResetUndoState();
    }
    EndCommand(true, true);
    g_nOverlaySwitch = 1;
    return modified;
}

bool CViewCam::ChooseColour(int which)
{
    CCamDrawing* drawing = GetDrawing();
    // The callback marks the drawing and redraws; without a drawing the chooser is not opened and
    // the result is false.
    return drawing && ChooseDrawingColour(*this, drawing->m_colors, which, [&] {
               drawing->SetModified();
               RefreshView(false);
           });
}

bool CViewCam::OpenLayersManager()
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return false;
    g_nOverlaySwitch = 0;
    const bool changed = RunLayersManager(GetDrawing(), nullptr, this);
    if (changed) {
        // Layer changes can affect which elements may stay selected, so the selection is filtered
        // before the elements are refreshed.
        curves->ApplySelectionFilter();
        GetDrawing()->SetModified();
        curves->RefreshAll();
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
    }
    RefreshView(false);
    g_nOverlaySwitch = 1;
    return changed;
}

bool CViewCam::EditPrintLayout()
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!drawing || !curves)
        return false;
    // The active layout, or a new one when the drawing has none.
    int32_t id = 0;
    // The id stays 0 if no layout is found, which leads to the false return below.
    curves->FindPrintLayouts(&id, drawing);
    CElement* layout = id > 0 ? curves->FindById(id) : nullptr;
    if (!layout || layout->GetKind() != ELEM_PRINT_AREA)
        return false;
    // Set before the layout goes into the undo step, so the flag is not part of what the step
    // records as changed.
    layout->SetPrintLayoutFlag(1);
    DeselectAll(false);
    g_nOverlaySwitch = 0;
    drawing->SetUndoAction(UNDO_MODIFY);
    OpenUndoState(*drawing)->SaveEntity(layout, 1);
    CStampaSheet sheet(layout, 1, curves, &m_canvas, this);
    if (RunDialog(sheet) == IDOK) {
        // The frame is rebuilt from the accepted settings before the undo step is closed.
        layout->BuildPrintLayoutFrame(curves, &m_canvas);
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(LoadString(IDS_MODIFYING_LAYOUT));
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
        ShowMessage(LoadString(IDS_LAYOUT_MODIFIED));
    } else {
        drawing->ResetUndoState();
    }
    g_nOverlaySwitch = 1;
    EndCommand(true, true);
    // True means the dialog was shown, even if the user cancelled it.
    return true;
}

bool CViewCam::OpenOptions()
{
    g_nOverlaySwitch = 0;
    COpzioniCamSheet sheet(this, this);
    RunDialog(sheet);
    g_nOverlaySwitch = 1;
    // The dialog's answer is not examined; the command ends the same way, with the extents marked
    // for fitting again.
    EndCommand(true, true);
    return true;
}
