// The toolpath commands of the CAM view: a new profiling or along-vector
// toolpath from the selected curves, and the toolpath chosen in the tree
// edited, each through its dialog and as one undo step. A dialog may ask
// for a selection first; Enter on it runs the word again.
#include "cam/gui/window/ViewCam.h"

#include "cam/gui/CamDialogs.h"
#include "cam/window/CamCommandWords.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

namespace {

enum : int {
    IDS_SELECT_KIND_FOR = 64321,
    IDS_REGIONS = 64322,
    IDS_PROFILING_TOOLPATH = 64323,
    IDS_MODIFIED = 64330,
    IDS_MODIFYING = 64331,
    IDS_CREATED = 64339,
    IDS_CREATING = 64340,
    IDS_TOOLPATHS_FULL = 64973,
};

// The command codes that ask for a selection and come back.
constexpr int kCommandModify = 124;
// Stands in m_nCommand while the command runs and in m_nSavedCommand while it waits for a
// selection; RunToolpathCommand recognises its own return by the latter.
constexpr int kCommandAdd = 125;
constexpr int kUndoToolpaths = 19;

std::string Named(int formatId, const std::string& name)
{
    return FormatC(LoadString(formatId).c_str(), name.c_str());
}

} // namespace

// Asks the m_selectedTreeIndex hook when one is set, otherwise falls back on the index RebuildTree
// stored last. The result may be negative or past the end, so callers check it against the list
// size.
int CViewCam::SelectedTreeIndex() const
{
    return m_selectedTreeIndex ? m_selectedTreeIndex() : m_nSelectedToolpath;
}

// The index is stored before the hook is called, so SelectedTreeIndex has an answer even when no
// hook is set.
void CViewCam::RebuildTree(int index)
{
    m_nSelectedToolpath = index;
    if (m_rebuildTree)
        m_rebuildTree(index);
}

// Works on m_editToolpath, a copy, so the edits reach the list only when the caller stores them.
// Callers tell three answers apart: IDOK stores the copy, 2030 asks for a selection, and anything
// else ends the command. setDefaults is true only when the dialog of a new toolpath first opens.
int CViewCam::RunToolpathDialog(bool setDefaults)
{
    CCamDrawing* drawing = GetDrawing();
    if (m_runToolpathDialog)
        return m_runToolpathDialog(m_editToolpath, *drawing, setDefaults);
    return EditToolpathDialog(m_editToolpath, *drawing, setDefaults, this);
}

// The kind mask stays narrowed after this returns, while the user selects; the IDOK and cancel
// branches of the callers set it back to -1.
void CViewCam::AskForToolpathSelection(const std::string& word, bool vector)
{
    if (CDDKCurves* curves = Curves())
        curves->kindMask = int32_t(vector ? kCamMaskVectorCurves : kCamMaskRegions);
    WaitForSelectionText(word,
                         FormatC(LoadString(IDS_SELECT_KIND_FOR).c_str(), LoadString(IDS_REGIONS).c_str(),
                                 LoadString(IDS_PROFILING_TOOLPATH).c_str()));
}

// A first run starts from an empty m_editToolpath. A run after answer 2030 finds m_nSavedCommand
// still at 125 and goes on with the values already entered, without applying defaults over them.
void CViewCam::RunToolpathCommand(const std::string& word, bool vector)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    // Told before the dialog: a full list takes no new toolpath.
    if (drawing->m_toolpaths.NextId() < 0) {
        AfxMessageBox(FormatC(LoadString(IDS_TOOLPATHS_FULL).c_str(), int(drawing->m_toolpaths.size())),
                      MB_ICONERROR);
        m_nSavedCommand = 0;
        curves->kindMask = -1;
        EndCommand(false, true);
        return;
    }
    const bool returning = m_nSavedCommand == kCommandAdd;
    if (!returning) {
        m_editToolpath = CToolpath();
        m_editToolpath.m_nKind = vector ? TOOLPATH_ALONG_VECTOR : TOOLPATH_PROFILE;
    }
    EndCommand(false, false);
    m_nCommand = kCommandAdd;
    // Drops selected elements of kinds this toolpath cannot use before the dialog opens.
    curves->DeselectOutsideMask(vector ? kCamMaskVectorCurves : kCamMaskRegions);
    FinishSelection();
    RefreshView(false);
    const int answer = RunToolpathDialog(!returning);
    if (answer == IDOK) {
        int index = 0;
        {
            // The undo action is set before the list changes and the state is saved after it, so
            // the insertion, the name and the id belong to one step.
            drawing->SetUndoAction(kUndoToolpaths);
            CToolpathList& list = drawing->m_toolpaths;
            // Never nameless: the tree and every message name it.
            if (m_editToolpath.m_strName.empty())
                m_editToolpath.m_strName = list.NewName(m_editToolpath.m_nKind);
            if (vector) {
                // Right after the toolpath chosen in the tree, else last.
                const int after = SelectedTreeIndex();
                // With five toolpaths, a chosen index of 1 gives 2, while -1 or 5 gives 5, the end
                // of the list.
                index = after >= 0 && after < int(list.size()) ? after + 1 : int(list.size());
                // A free id was found before the dialog, which adds no toolpath.
                list.InsertCopyAt(index, m_editToolpath);
            } else {
                index = list.AddCopy(m_editToolpath);
            }
            // The id is read from the copy held by the list, not from m_editToolpath, which was
            // only its source.
            if (CUndoState* state = drawing->GetUndoState())
                state->toolpathId = list[size_t(index)]->m_nId;
        }
        RebuildTree(index);
        const std::string name = drawing->m_toolpaths[size_t(index)]->m_strName;
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(Named(IDS_CREATING, name));
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
        ShowMessage(Named(IDS_CREATED, name));
        m_nSavedCommand = 0;
        curves->kindMask = -1;
        EndCommand(false, true);
    } else if (answer == 2030) {
        // m_editToolpath is left as the dialog filled it, so the next run can continue from there.
        m_nSavedCommand = kCommandAdd;
        AskForToolpathSelection(word, vector);
    } else {
        // With the saved command cleared, the next run starts from a fresh toolpath.
        m_nSavedCommand = 0;
        curves->kindMask = -1;
        EndCommand(false, true);
    }
}

bool CViewCam::AddProfilingToolpath(const std::string& word)
{
    RunToolpathCommand(word, false);
    return true;
}

bool CViewCam::AddVectorToolpath(const std::string& word)
{
    RunToolpathCommand(word, true);
    return true;
}

// Returns false only when the tree gives no valid toolpath on a first run. That run remembers the
// toolpath and selects its curves; a return from the selection finds it again and leaves the
// user's new selection as it is.
bool CViewCam::ModifySelectedToolpath(const std::string& word)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    int index = -1;
    bool load = false;
    if (m_nSavedCommand != kCommandModify) {
        index = SelectedTreeIndex();
        if (index < 0 || index >= int(drawing->m_toolpaths.size()))
            return false;
        const CToolpath& toolpath = *drawing->m_toolpaths[size_t(index)];
        // The id is kept rather than the index, because an index changes when toolpaths are
        // reordered or removed while the user is selecting.
        m_nModifiedToolpathId = toolpath.m_nId;
        // The old selection is cleared first, then the toolpath's curves are selected; ids whose
        // element is missing or erased are passed over.
        curves->SelectAll(false, 0);
        for (uint32_t id : toolpath.m_curveIds)
            if (CElement* e = curves->FindById(int32_t(id)); e && !e->IsErased())
                e->SetSelected(true, 0);
        load = true;
    } else {
        const CToolpathList& list = drawing->m_toolpaths;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->m_nId == m_nModifiedToolpathId)
                index = int(i);
        // The remembered toolpath is no longer in the list. The command is cancelled but counts as
        // handled, hence true.
        if (index < 0) {
            CancelCommand();
            return true;
        }
    }
    m_nCommand = kCommandModify;
    const int kind = drawing->m_toolpaths[size_t(index)]->m_nKind;
    if (kind != TOOLPATH_PROFILE && kind != TOOLPATH_ALONG_VECTOR)
        return true;
    return ModifyToolpath(word, index, load);
}

// load is true on a first run and copies the stored toolpath into m_editToolpath. After a
// selection it is false, since copying again would throw away what was entered before the dialog
// closed.
bool CViewCam::ModifyToolpath(const std::string& word, int index, bool load)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    CToolpath& toolpath = *drawing->m_toolpaths[size_t(index)];
    const bool vector = toolpath.m_nKind == TOOLPATH_ALONG_VECTOR;
    if (load)
        m_editToolpath = toolpath;
    curves->DeselectOutsideMask(vector ? kCamMaskVectorCurves : kCamMaskRegions);
    FinishSelection();
    RefreshView(false);
    const int answer = RunToolpathDialog(false);
    if (answer == IDOK) {
        {
            drawing->SetUndoAction(kUndoToolpaths);
            if (CUndoState* state = drawing->GetUndoState())
                state->toolpathId = toolpath.m_nId;
            // The assignment below overwrites every field, the id included, so the old id is put
            // back: the undo state and the curves' attachment items refer to the toolpath by it.
            const int32_t id = toolpath.m_nId;
            toolpath = m_editToolpath;
            toolpath.m_nId = id;
            // Its geometry is computed again, from the tool-centre path on: a
            // new tool or allowance moves that path too.
            curves->RemoveAttachmentItems(id);
        }
        const std::string name = toolpath.m_strName;
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(Named(IDS_MODIFYING, name));
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
        ShowMessage(Named(IDS_MODIFIED, name));
        // No row is named, because the order has not changed; CViewCam_Tree::Rebuild takes a
        // negative index as a request to keep the current selection.
        RebuildTree(-1);
        m_nSavedCommand = 0;
        curves->kindMask = -1;
        EndCommand(false, true);
    } else if (answer == 2030) {
        m_nSavedCommand = kCommandModify;
        AskForToolpathSelection(word, vector);
    } else {
        // The next run then loads the stored toolpath again, and the edits of this one are lost.
        m_nSavedCommand = 0;
        curves->kindMask = -1;
        EndCommand(false, true);
    }
    return true;
}
