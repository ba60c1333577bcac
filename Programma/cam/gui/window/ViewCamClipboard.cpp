// Cut, copy and paste between CAD and CAM windows through the clipboard
// file; elements from a CAD window become machinable curves on the way in.
#include "cam/gui/window/ViewCam.h"

#include "cad/ClipboardFile.h"
#include "cad/SelectionTransforms.h"
#include "cad/gui/ViewCadClipboard.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

namespace {

enum : int {
    IDS_CUT = 63079,
    IDS_CUT_CAPTION = 63080,
    IDS_COPIED = 63081,
    IDS_INSERTION_POINT = 63082,
    IDS_CANNOT = 63095,
};
constexpr int kCommandPaste = 26;
constexpr int kCommandCopyBase = 27;

std::string Counted(int id, int count)
{
    return FormatC(LoadString(id).c_str(), count);
}

} // namespace

// Writes the selection with the base offset as it stands, so callers set that offset first. The
// result stays false when there is no drawing or the file could not be written.
bool CViewCam::CopyCurvesMapFile()
{
    CCamDrawing* drawing = GetDrawing();
    bool written = false;
    Guarded("CViewCam::CopyCurvesMapFile", [&] {
        if (!drawing || !drawing->GetCurves())
            return;
        CWaitCursor wait;
        // A selection still in progress is completed first, so that the file holds all of it.
        FinishSelection();
        written = WriteClipboardFile(ClipboardFilePath(), *drawing->GetCurves(), ClipboardBaseOffset(), 1);
    });
    return written;
}

// Brings the clipboard file into the view's paste list: read, fit to this drawing, convert if
// needed, then append. The drawing itself is not touched; a false result means there is nothing to
// paste.
bool CViewCam::ClipboardMapFileToCurveDin()
{
    CCamDrawing* drawing = GetDrawing();
    bool read = false;
    Guarded("CViewCam::ClipboardMapFileToCurveDin", [&] {
        if (!drawing || !drawing->GetCurves())
            return;
        CWaitCursor wait;
        // Read into a list of its own (the file carries its tables), then
        // shown as the view's paste list on the current layer.
        CDDKCurves file;
        int32_t fromCam = 0;
        if (!ReadClipboardFile(ClipboardFilePath(), file, &ClipboardBaseOffset(), &fromCam))
            return;
        // Needs the base offset and the origin flag that the read has just filled in, as well as
        // this drawing's unit factor.
        FitPasteToDrawing(file, drawing->GetCurves()->unitFactor, ClipboardBaseOffset(), fromCam);
        // What a CAD window copied becomes lines, arcs, polylines and regions.
        if (fromCam != 1)
            file.ConvertForCam();
        CDDKCurves& paste = PasteList();
        // Emptied only after a good read, and before the append so that an earlier paste does not
        // mix with this one.
        paste.RemoveAll();
        paste.Append(&file, false, nullptr, -998, false);
        paste.RecalcExtents(false);
        read = true;
    });
    return read;
}

// True means the word was dealt with, even if the edit was refused or nothing was pasted. False is
// left for other words and for a view without a drawing or curves.
bool CViewCam::RunClipboardWord(const std::string& word)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!drawing || !curves)
        return false;
    // Comes before the count, which would otherwise miss elements of a selection still in
    // progress.
    FinishSelection();
    const int selected = curves->CountSelected();
    if (word == "CUTCLIP") {
        if (!CheckSelectionEditable(word))
            return true;
        OpenUndoState(*drawing);
        // Cut and plain copy have no base point, so an offset left by an earlier copy has to be
        // reset before the file is written.
        ClipboardBaseOffset() = CPointListPoint(0.0, 0.0, 1);
        // The file must be written before the erase, while the selected elements are still there.
        CopyCurvesMapFile();
        int n = 0;
        {
            CDrawingLock lock(drawing);
            n = drawing->EraseSelected(false);
        }
        // Nothing cut leaves no undo step and the drawing unchanged.
        if (n > 0) {
            drawing->SaveUndoState();
            drawing->m_undo.SetUndoCaption(Counted(IDS_CUT_CAPTION, n));
            if (m_pDocument)
                m_pDocument->SetModifiedFlag(true);
            ShowMessage(Counted(IDS_CUT, n));
        } else {
            drawing->ResetUndoState();
        }
        RebuildTree(-1);
        EndCommand(true, true);
        return true;
    }
    if (word == "COPYCLIP") {
        ShowMessage(Counted(IDS_COPIED, selected));
        ClipboardBaseOffset() = CPointListPoint(0.0, 0.0, 1);
        CopyCurvesMapFile();
        EndCommand(false, true);
        return true;
    }
    // Nothing is written yet: the base point is still missing, so the command only moves to step
    // 162 and waits for it.
    if (word == "COPYBASE") {
        ShowMessage(Counted(IDS_COPIED, selected));
        m_nCommand = kCommandCopyBase;
        SetPrompt(162, IDS_INSERTION_POINT);
        return true;
    }
    if (word != "PASTECLIP" && word != "PASTEORIG")
        return false;
    DeselectAll(false);
    curves->SetAllChanged(false);
    EndCommand(false, false);
    m_nCommand = kCommandPaste;
    if (word == "PASTEORIG" && !CheckSelectionEditable(word))
        return true;
    // An unreadable file and one without elements end the same way, with a message and the command
    // closed.
    if (!ClipboardMapFileToCurveDin() || PasteList().empty()) {
        ShowMessage(LoadString(IDS_CANNOT));
        ClearDynamicElements();
        EndCommand(false, true);
        return true;
    }
    for (CElement* e : PasteList())
        e->SetSelected(true, 0);
    // Goes in at once without asking for a point, unlike PASTECLIP, which goes on to step 161.
    if (word == "PASTEORIG") {
        PasteFromPasteList();
        RebuildTree(-1);
        EndCommand(true, true);
        return true;
    }
    m_nPickMode = 1;
    SetPrompt(161, IDS_INSERTION_POINT);
    // Runs the cursor step once with the last known position, so the step does not have to wait
    // for the mouse to move.
    CursorStep(m_cmd.cursorWorld);
    return true;
}
