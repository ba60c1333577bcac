/*
 * Carries out the cut, copy and paste words of the CAD view through a clipboard file, with one
 * program-wide base offset beside it. RunClipboardWord finishes CUTCLIP, COPYCLIP and PASTEORIG at
 * once, while COPYBASE and PASTECLIP only set an input state and a prompt. The point given later
 * reaches ClipboardPointStep, which writes the copy or adds the paste list, and until then
 * ClipboardStepPreview keeps the paste list at the cursor. Both paste words end in CommitPaste,
 * the place where elements enter the drawing and the undo state is saved.
 */
#include "cad/gui/ViewCadClipboard.h"

#include "cad/ClipboardFile.h"
#include "cad/gui/ViewCad.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/menu/NewFrame.h"

namespace {

enum : int {
    IDS_CUT = 63079,
    IDS_CUT_CAPTION = 63080,
    IDS_COPIED = 63081,
    IDS_PASTED = 63083,
    IDS_PASTED_CAPTION = 63084,
    IDS_CANNOT = 63095,
};
enum : int { IDS_INSERTION_POINT = 63082 };
enum : unsigned {
    ID_EDIT_COPY = 33233,
    ID_EDIT_PASTE = 33234,
    ID_EDIT_CUT = 33235,
    ID_EDIT_COPY_BASE = 33236,
    ID_EDIT_PASTE_ORIGINAL = 33571
};
// Handed to SetPrompt when a word starts and compared with m_nStepCode when the point arrives, so
// they must differ from the steps of the other commands.
enum : int { STEP_PASTE_POINT = 161, STEP_COPY_BASE = 162 };

// The paste list's lower-left corner moves to the point less the base offset.
void PlacePaste(CDDKCurves& paste, const CPointListPoint& point)
{
    // Each call measures the list where it lies now, so repeated calls under a moving cursor do
    // not add up. With the corner at (10, 20), base (2, 3) and point (100, 50) the move is (88,
    // 27): the corner lands at (98, 47) and the base point exactly on (100, 50).
    paste.RecalcExtents(false);
    const CDoubleRect extents = paste.GetExtents(false);
    if (extents.IsNull())
        return;
    const CPointListPoint& base = ClipboardBaseOffset();
    paste.MoveAll(point.x - extents.left - base.x, point.y - extents.bottom - base.y);
}
// Append's code for the current layer.
constexpr int kCurrentLayer = -998;

// The string behind the id must hold one integer placeholder for the count.
std::string Counted(int id, int count)
{
    return FormatC(LoadString(id).c_str(), count);
}

} // namespace

// Returned by reference because callers assign to it and the file reader fills it in place.
CPointListPoint& ClipboardBaseOffset()
{
    static CPointListPoint base(0.0, 0.0, 1);
    return base;
}

bool CopyCurvesMapFile(CViewCad& view)
{
    CCadDrawing* drawing = view.GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return false;
    CWaitCursor wait;
    return WriteClipboardFile(ClipboardFilePath(), *drawing->GetCurves(), ClipboardBaseOffset(), 0);
}

bool ClipboardMapFileToCurveDin(CViewCad& view, CDDKCurves& paste)
{
    CCadDrawing* drawing = view.GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return false;
    CWaitCursor wait;
    int32_t attachments = 0;
    if (!ReadClipboardFile(ClipboardFilePath(), paste, &ClipboardBaseOffset(), &attachments))
        return false;
    // Must follow the read, which fills in the offset and attachments used here.
    FitPasteToDrawing(paste, drawing->GetCurves()->unitFactor, ClipboardBaseOffset(), attachments);
    return true;
}

// Expects a drawing that has a curve list, which both callers check first. An empty list, as after
// a failed read, gives the IDS_CANNOT message and no undo step.
void CommitPaste(CViewCad& view, CDDKCurves& paste)
{
    CCadDrawing* drawing = view.GetDrawing();
    const int n = int(paste.size());
    if (!drawing || n == 0) {
        if (view.GetCommandPanel())
            view.GetCommandPanel()->ShowPromptId(IDS_CANNOT, false, 1000);
        return;
    }
    CDDKCurves* curves = drawing->GetCurves();
    // The old changed marks go before the append, since AI_SELLAST selects elements by that mark.
    curves->SetAllChanged(false);
    paste.SelectAll(true, 0);
    drawing->Lock();
    curves->Append(&paste, false, nullptr, kCurrentLayer, false);
    drawing->Unlock();
    view.SaveUndoState(Counted(IDS_PASTED, n), Counted(IDS_PASTED_CAPTION, n), true);
    view.ClearDynamicElements();
    view.RefreshView(false);
}

void InstallClipboardCommands(CViewCad& view)
{
    QWidget* parent = view.parentWidget();
    // The view may sit several widgets deep, so the parents are climbed to the child window;
    // without one, no handler is installed.
    while (parent && !qobject_cast<CNewMDIChildWnd*>(parent))
        parent = parent->parentWidget();
    auto* child = qobject_cast<CNewMDIChildWnd*>(parent);
    if (!child)
        return;
    // The Edit menu's clipboard items run their words as if typed, echoed on the line.
    const std::pair<unsigned, const char*> commands[] = {{ID_EDIT_CUT, "CUTCLIP"},
                                                         {ID_EDIT_COPY, "COPYCLIP"},
                                                         {ID_EDIT_PASTE, "PASTECLIP"},
                                                         {ID_EDIT_COPY_BASE, "COPYBASE"},
                                                         {ID_EDIT_PASTE_ORIGINAL, "PASTEORIG"}};
    for (const auto& command : commands)
        child->Commands().SetHandler(command.first,
                                     [&view, word = command.second] { view.ParseCommand(word, true); });
}

// True means the word was dealt with, even if a layer permission refused it or the clipboard could
// not be read.
bool RunClipboardWord(CViewCad& view, const std::string& word)
{
    CCadDrawing* drawing = view.GetDrawing();
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (!curves || (word != "CUTCLIP" && word != "COPYCLIP" && word != "PASTEORIG" && word != "PASTECLIP" &&
                    word != "COPYBASE"))
        return false;
    if (word == "COPYBASE") {
        if (CViewCad_EditPanel* panel = view.GetCommandPanel()) {
            panel->ShowPrompt(Counted(IDS_COPIED, curves->CountSelected()), false, 1000);
            panel->ShowPrompt({}, false, 1000);
        }
        // Nothing is written yet: the copy needs the base point and is made in ClipboardPointStep.
        view.m_nInputState = 27;
        view.SetPrompt(STEP_COPY_BASE, IDS_INSERTION_POINT, false);
        return true;
    }
    if (word == "PASTECLIP") {
        view.DeselectAll(false);
        curves->SetAllChanged(false);
        view.EndCommand(false, true, true, false);
        view.m_nInputState = 26;
        // Read into a list of its own, then shown as the view's paste list.
        CDDKCurves read;
        CDDKCurves& paste = *view.m_rubberBands[2];
        paste.RemoveAll();
        // If the read fails, the emptied paste list stays empty and the prompt still appears; the
        // point then leads to CommitPaste's message.
        if (ClipboardMapFileToCurveDin(view, read))
            paste.Append(&read, false, nullptr, kCurrentLayer, false);
        paste.SelectAll(false, 0);
        PlacePaste(paste, view.CursorPoint());
        view.m_cmd.transformMode = 1;
        view.SetPrompt(STEP_PASTE_POINT, IDS_INSERTION_POINT, false);
        return true;
    }
    if (word == "COPYCLIP") {
        if (CViewCad_EditPanel* panel = view.GetCommandPanel()) {
            panel->ShowPrompt(Counted(IDS_COPIED, curves->CountSelected()), false, 1000);
            panel->ShowPrompt({}, false, 1000);
        }
        // With a zero offset, a later PASTECLIP puts the lower-left corner itself on the given
        // point.
        ClipboardBaseOffset() = CPointListPoint(0.0, 0.0, 1);
        CopyCurvesMapFile(view);
        return true;
    }
    // CUTCLIP and PASTEORIG are the words that get this far.
    if (!view.CheckLayerPermissions(word))
        return true;
    if (word == "CUTCLIP") {
        drawing->Lock();
        ClipboardBaseOffset() = CPointListPoint(0.0, 0.0, 1);
        // The copy comes before the erase because it writes the elements that the erase removes.
        CopyCurvesMapFile(view);
        const int n = drawing->EraseSelected(false);
        drawing->Unlock();
        // Nothing cut leaves no undo step and the drawing unchanged.
        if (n > 0)
            view.SaveUndoState(Counted(IDS_CUT, n), Counted(IDS_CUT_CAPTION, n), true);
        else
            drawing->ResetUndoState();
        if (view.GetCommandPanel())
            view.GetCommandPanel()->ShowPrompt({}, false, 1000);
        view.RefreshView(false);
        return true;
    }
    view.DeselectAll(false);
    curves->SetAllChanged(false);
    view.EndCommand(false, true, true, false);
    // PASTEORIG skips PlacePaste, so the elements keep the position they have after the read and
    // the unit fitting.
    CDDKCurves paste;
    if (ClipboardMapFileToCurveDin(view, paste))
        paste.SelectAll(false, 0);
    CommitPaste(view, paste);
    view.EndCommand(true, true, false, true);
    return true;
}

bool ClipboardPointStep(CViewCad& view, const CPointListPoint& point)
{
    CCadDrawing* drawing = view.GetDrawing();
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (!curves || (view.m_nStepCode != STEP_PASTE_POINT && view.m_nStepCode != STEP_COPY_BASE))
        return false;
    if (view.m_nStepCode == STEP_PASTE_POINT) {
        CDDKCurves& paste = *view.m_rubberBands[2];
        PlacePaste(paste, point);
        CommitPaste(view, paste);
    } else {
        // Extents are recomputed with true for the copy's corner and with false again afterwards,
        // the form PlacePaste also uses. A corner at (10, 20) and a point at (12, 23) store the
        // offset (2, 3).
        curves->RecalcExtents(true);
        const CDoubleRect extents = curves->GetExtents(false);
        ClipboardBaseOffset() = CPointListPoint(point.x - extents.left, point.y - extents.bottom, 1);
        CopyCurvesMapFile(view);
        curves->RecalcExtents(false);
    }
    view.EndCommand(true, true, false, true);
    return true;
}

bool ClipboardStepPreview(CViewCad& view)
{
    if (view.m_nStepCode != STEP_PASTE_POINT)
        return false;
    PlacePaste(*view.m_rubberBands[2], view.CursorPoint());
    return true;
}
