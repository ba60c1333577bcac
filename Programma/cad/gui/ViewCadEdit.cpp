// Editing the selection: the transforms with and without copies, erasing,
// adding the rubber-band copies, the undo bracket around every change, and
// the dialogs the view opens on the selection, colours, layers, the print
// layout and the options.
#include "cad/gui/ViewCad.h"

#include "app/OpzioniPages.h"
#include "app/PrintLayoutSheet.h"
#include "cad/DrawingOrigin.h"
#include "cad/SelectionTransforms.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/LayersManagerOpen.h"
#include "cad/gui/SelPropertiesDlg.h"
#include "cad/gui/ViewCadFormat.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "cad/gui/ViewChoices.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

#include <QDialog>

#include <cmath>

// While this is 0, script mode saves no undo states; any other value makes scripts save them as
// interactive editing does.
int g_nFullUndoScript = 0;

namespace {

enum : int {
    IDS_DELETED = 62934,
    IDS_RESTORED = 62935,
    IDS_CANNOT_COMPLETE = 63095,
    IDS_DELETE_DEFINITIVELY = 63227,
    IDS_MODIFYING_LAYOUT = 63883,
    IDS_LAYOUT_MODIFIED = 63886,
    IDS_MODIFYING = 63977,
    IDS_MODIFIED = 63978,
};

// The loaded string itself serves as the format, so a translated text must still take exactly one
// integer.
std::string Counted(int formatId, int count)
{
    return FormatC(LoadString(formatId).c_str(), count);
}

// The static lives inside the function so that it is constructed on first use, whichever module
// installs an opener first.
CViewCad::DialogOpener& PropertiesOpener()
{
    static CViewCad::DialogOpener opener;
    return opener;
}

} // namespace

void CViewCad::SetPropertiesOpener(DialogOpener opener)
{
    PropertiesOpener() = std::move(opener);
}

// Gives null both without a drawing and without a curve list. A caller that has tested the result
// may therefore use GetDrawing() without a second test.
CDDKCurves* CViewCad::Curves() const
{
    CCadDrawing* drawing = GetDrawing();
    return drawing ? drawing->GetCurves() : nullptr;
}

int CViewCad::CountSelected() const
{
    CDDKCurves* curves = Curves();
    return curves ? curves->CountSelected() : 0;
}

void CViewCad::ShowMessage(const std::string& text)
{
    if (m_pPanel)
        m_pPanel->ShowPrompt(text, false, 1000);
}

void CViewCad::ShowMessageId(int formatId, int count)
{
    ShowMessage(Counted(formatId, count));
}

CUndoState* CViewCad::GetOpenUndoState() const
{
    CCadDrawing* drawing = GetDrawing();
    return drawing ? OpenUndoState(*drawing) : nullptr;
}

// Returns 0 without touching the edit generation when there is no drawing to work on. Otherwise
// the generation goes up before the move, whatever number of elements it then reports.
int CViewCad::MoveSelected(double dx, double dy)
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return 0;
    ++m_cmd.editGeneration;
    std::string message;
    const int n = MoveSelection(*drawing, dx, dy, &message);
    ShowMessage(message);
    return n;
}

// Shifts the world origin to (x, y). The generation is raised only once MoveDrawingOrigin has
// succeeded, so a refused move leaves the view untouched.
void CViewCad::MoveOrigin(double x, double y)
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || !MoveDrawingOrigin(*drawing, x, y, {&m_state.world}))
        return;
    ++m_cmd.editGeneration;
    // The drawing stays where it was on the screen; only its coordinates change.
    for (CPointListPoint* p : {&CursorPoint(), &InputPoint(), &m_ptBase}) {
        // The points the view keeps must follow the new coordinates, or the next input would start
        // from the wrong place: with the origin moved to (10, 0), a cursor at (25, 5) becomes (15,
        // 5).
        p->x -= x;
        p->y -= y;
    }
    m_zoom.extentsFitted = 0;
    UpdateViewTransform();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
}

void CViewCad::RotateSelected(const CPointListPoint& centre, double angle, bool copy)
{
    CCadDrawing* drawing = GetDrawing();
    // An infinite or NaN angle is refused here, before it can spoil the coordinates of the whole
    // selection.
    if (!drawing || !drawing->GetCurves() || !std::isfinite(angle))
        return;
    ++m_cmd.editGeneration;
    std::string message;
    RotateSelection(*drawing, centre, angle, copy, &message);
    ShowMessage(message);
}

void CViewCad::ScaleSelected(const CPointListPoint& base, double factor, bool copy)
{
    CCadDrawing* drawing = GetDrawing();
    // Zero, negative and tiny factors are refused, as they would collapse or flip the elements. A
    // factor of 0.5 passes; 0.000001 itself does not.
    if (!drawing || !drawing->GetCurves() || !std::isfinite(factor) || !(factor > 1e-6))
        return;
    ++m_cmd.editGeneration;
    std::string message;
    ScaleSelection(*drawing, base, factor, copy, &message);
    ShowMessage(message);
}

void CViewCad::MirrorSelected(const CPointListPoint& first, const CPointListPoint& second, bool copy)
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    ++m_cmd.editGeneration;
    std::string message;
    MirrorSelection(*drawing, first, second, copy, &message);
    ShowMessage(message);
}

void CViewCad::EraseSelected()
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    const int n = curves->CountSelected();
    if (n == 0)
        return;
    bool definitive = false;
    // Up to 1000 elements are erased without a question. From 1001 on the user may choose to
    // delete for good; No is the default button and still erases, but with an undo step.
    if (n >= 1001)
        definitive = AfxMessageBox(Counted(IDS_DELETE_DEFINITIVELY, n),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    {
        // The lock ends with this block, so EndCommand runs after it has been released.
        CDrawingLock lock(drawing);
        if (definitive) {
            // This path takes the elements out of the list and saves no undo state, so it has to
            // mark the drawing as modified itself.
            curves->RemoveSelected(false);
            drawing->SetModified();
        } else {
            // The texts use the count EraseSelected returns, which need not equal the number
            // selected.
            const int m = drawing->EraseSelected(false);
            SaveUndoState(Counted(IDS_DELETED, m), Counted(IDS_RESTORED, m), true);
        }
    }
    EndCommand(true, true, false, true);
}

bool CViewCad::CommitCopies(int messageFormatId, int captionFormatId, int count)
{
    return CommitCopiesWithText(Counted(messageFormatId, count), Counted(captionFormatId, count));
}

// Moves the copies prepared in the third rubber-band list into the drawing as one undo step. With
// no copies or no drawing it shows a prompt and returns false, leaving the drawing unchanged.
bool CViewCad::CommitCopiesWithText(const std::string& message, const std::string& caption)
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* copies = m_rubberBands[2].get();
    if (!drawing || !drawing->GetCurves() || copies->empty()) {
        if (m_pPanel)
            m_pPanel->ShowPromptId(IDS_CANNOT_COMPLETE, false, 1000);
        return false;
    }
    drawing->GetCurves()->SetAllChanged(false);
    // The copies are selected while they still form a list of their own; after Append they could
    // not be told from the other elements by walking the list.
    for (CElement* e : *copies)
        e->SetSelected(true, 0);
    {
        CDrawingLock lock(drawing);
        drawing->GetCurves()->Append(copies, true, nullptr, -998, false);
    }
    // Saved after Append so that the step takes in the new elements. The rubber bands are cleared
    // only after that, since the copies came from them.
    SaveUndoState(message, caption, true);
    ClearDynamicElements();
    RefreshView(false);
    return true;
}

// Closes a change: raises the edit generation, saves the undo state with its caption and marks the
// document as modified. In script mode without full undo the saving and the marking are skipped,
// but the generation still rises and the message can still appear.
void CViewCad::SaveUndoState(const std::string& message, const std::string& caption, bool show)
{
    ++m_cmd.editGeneration;
    CCadDrawing* drawing = GetDrawing();
    if (drawing && !(m_bScriptMode && g_nFullUndoScript == 0)) {
        drawing->SaveUndoState();
        // The caption follows SaveUndoState because it names the state that call has just saved.
        drawing->m_undo.SetUndoCaption(caption);
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
    }
    if (show)
        ShowMessage(message);
}

// Does the same as SaveUndoState for texts without a count, handing the string ids on instead of
// formatted text. Both must keep the same script mode condition.
void CViewCad::SaveUndoStateIds(int messageId, int captionId, bool show)
{
    ++m_cmd.editGeneration;
    CCadDrawing* drawing = GetDrawing();
    if (drawing && !(m_bScriptMode && g_nFullUndoScript == 0)) {
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaptionId(captionId);
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
    }
    if (show && m_pPanel)
        m_pPanel->ShowPromptId(messageId, false, 1000);
}

// Runs the properties dialog inside an undo bracket: the selected elements are recorded first,
// then the state is saved if the dialog reports a change and dropped if not. Returns false at once
// when nothing is selected.
bool CViewCad::ShowProperties()
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!curves || CountSelected() <= 0)
        return false;
    // The repaint is immediate so that the view is redrawn with the switch at 0 before the dialog
    // takes over. Each way out below this line has to set the switch back to 1.
    g_nOverlaySwitch = 0;
    viewport()->repaint();
    curves->SetAllChanged(false);
    drawing->SetUndoAction(UNDO_MODIFY);
    const int n = curves->CountSelected();
    CUndoState* undo = GetOpenUndoState();
    // The elements must be recorded before the dialog runs, because afterwards their old values
    // are gone.
    for (CElement* e : *curves)
        if (e->IsSelected())
            undo->SaveEntity(e, n);
    // Without an opener of its own the view opens the selection's properties dialog.
    const bool modified = PropertiesOpener()
                              ? PropertiesOpener()(*this)
                              : RunSelPropertiesDialog(drawing, this, [this] { RefreshView(false); });
    if (modified)
        SaveUndoState(Counted(IDS_MODIFYING, n), Counted(IDS_MODIFIED, n), true);
    else
        drawing->ResetUndoState();
    EndCommand(true, true, false, true);
    g_nOverlaySwitch = 1;
    viewport()->repaint();
    return modified;
}

bool CViewCad::ChooseColor(int which)
{
    CCadDrawing* drawing = GetDrawing();
    // The callback captures local variables by reference, so it is valid only while this call is
    // running.
    return drawing && ChooseDrawingColour(*this, drawing->m_colors, which, [&] {
               drawing->SetModified();
               RefreshView(false);
               if (CViewCadFormat* format = CViewCadFormat::Of(*this))
                   format->OnColourChosen(which);
           });
}

// Returns true only when the manager reports a change. The selection filter is then applied again
// before the redraw, since layer settings may decide what can stay selected.
bool CViewCad::ShowLayersManager()
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return false;
    g_nOverlaySwitch = 0;
    bool result = false;
    if (RunLayersManager(*this)) {
        curves->ApplySelectionFilter();
        GetDrawing()->SetModified();
        curves->RefreshAll();
        RefreshView(false);
        result = true;
    } else {
        viewport()->repaint();
    }
    g_nOverlaySwitch = 1;
    return result;
}

// Opens the print layout sheet on the view's print area. A true result means that the sheet was
// shown, not that it was accepted; false means there was no print area to open.
bool CViewCad::ShowLayout()
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!curves || m_canvas.printAreaId <= 0)
        return false;
    CElement* layout = curves->FindById(m_canvas.printAreaId);
    // The remembered id may be out of date. The search below is made only if the drawing still
    // holds a print area that is not erased.
    if (!layout || layout->GetKind() != ELEM_PRINT_AREA) {
        bool any = false;
        for (const CElement* e : *curves)
            any = any || (e->GetKind() == ELEM_PRINT_AREA && !e->IsErased());
        if (!any)
            return false;
        // The search receives the address of the id, so the lookup after it uses whatever id the
        // search has left there.
        curves->FindPrintLayouts(&m_canvas.printAreaId, drawing);
        layout = curves->FindById(m_canvas.printAreaId);
        if (!layout)
            return false;
        layout->SetPrintLayoutFlag(1);
    }
    if (layout->GetKind() != ELEM_PRINT_AREA)
        return false;
    DeselectAll(false);
    g_nOverlaySwitch = 0;
    viewport()->repaint();
    drawing->SetUndoAction(UNDO_MODIFY);
    // Recorded before the sheet opens, since the sheet is given the element itself and not a copy.
    GetOpenUndoState()->SaveEntity(layout, 1);
    CStampaSheet sheet(layout, 1, curves, &m_canvas, this);
    if (RunDialog(sheet) == IDOK) {
        // The frame is rebuilt before the undo state is saved, so that both belong to the same
        // step.
        layout->BuildPrintLayoutFrame(curves, &m_canvas);
        SaveUndoStateIds(IDS_LAYOUT_MODIFIED, IDS_MODIFYING_LAYOUT, true);
        m_bShowPrintArea = 1;
    } else {
        drawing->ResetUndoState();
    }
    g_nOverlaySwitch = 1;
    EndCommand(true, true, false, true);
    return true;
}

// The sheet's result is not looked at: accepted or cancelled, the command ends the same way and
// the method returns true.
bool CViewCad::ShowOptions()
{
    g_nOverlaySwitch = 0;
    viewport()->repaint();
    COpzioniSheet sheet(this, this);
    RunDialog(sheet);
    g_nOverlaySwitch = 1;
    EndCommand(true, true, false, true);
    return true;
}
