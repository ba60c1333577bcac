// The command words of the CAM view and the typed line: selection, undo,
// erasing, display switches and the toolpath commands.
#include "cam/gui/window/ViewCam.h"

#include "cad/input/CommandTokens.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/window/CamCommandWords.h"
#include "core/CrashReport.h"
#include "core/HelpService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

namespace {

enum : int {
    IDS_WAIT_SELECTION = 62930,
    IDS_DELETED = 62934,
    IDS_RESTORED = 62935,
    IDS_UNDONE = 62936,
    IDS_SELECTED = 62937,
    IDS_IMPOSSIBLE = 63055,
    IDS_VERB_REMOVE = 63085,
    IDS_UNSELECTED = 63316,
    IDS_CANCELLED_CAPTION = 63376,
    IDS_REDO_CAPTION = 63377,
    IDS_REDO_DONE = 63378,
};

std::string Counted(int formatId, int count)
{
    return FormatC(LoadString(formatId).c_str(), count);
}

} // namespace

CDDKCurves* CViewCam::Curves() const
{
    CCamDrawing* drawing = GetDrawing();
    return drawing ? drawing->GetCurves() : nullptr;
}

void CViewCam::ShowMessage(const std::string& text)
{
    if (m_pPanel)
        m_pPanel->ShowPrompt(text, false, 1000);
}

void CViewCam::EndCommand(bool recalcExtents, bool newPromptLine)
{
    m_nCommand = 0;
    m_nCommandState = 0;
    m_nRectStep = 0;
    m_nPickMode = 3;
    if (recalcExtents)
        m_zoom.extentsFitted = 0;
    if (!m_strPendingWord.empty()) {
        // A word still waits for its selection.
        m_nCommandState = 246;
        if (newPromptLine && m_pPanel)
            m_pPanel->ShowPrompt(m_strWaitingPrompt, true, 1000);
    } else if (newPromptLine && m_pPanel) {
        m_pPanel->NewLine();
        m_pPanel->ShowPrompt({}, false, 1000);
    }
    RefreshView(false);
}

void CViewCam::CancelCommand()
{
    m_strPendingWord.clear();
    m_nSavedCommand = 0;
    if (CDDKCurves* curves = Curves())
        curves->kindMask = uint32_t(-1);
    EndCommand(false, true);
}

void CViewCam::WaitForSelection(const std::string& word, const std::string& verb)
{
    WaitForSelectionText(word, FormatC(LoadString(IDS_WAIT_SELECTION).c_str(), verb.c_str()));
}

void CViewCam::WaitForSelectionText(const std::string& word, const std::string& prompt)
{
    m_strPendingWord = word;
    m_strWaitingPrompt = prompt;
    m_nCommand = 0;
    m_nCommandState = 246;
    m_nPickMode = 3;
    if (m_pPanel)
        m_pPanel->ShowPrompt(prompt, true, 1000);
    RefreshView(false);
}

bool CViewCam::NeedsSelection(const std::string& word, int verbId)
{
    CDDKCurves* curves = Curves();
    if (curves && curves->CountSelected() >= 1)
        return false;
    WaitForSelection(word, LoadString(verbId));
    return true;
}

void CViewCam::DeselectAll(bool report)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    const int n = curves->CountSelected();
    curves->SelectAll(false, 0);
    if (report)
        ShowMessage(Counted(IDS_UNSELECTED, n));
}

void CViewCam::FinishSelection()
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    if (CElement* stock = curves->FindById(1))
        stock->SetSelected(false, 0);
}

void CViewCam::EraseSelected()
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!drawing || !curves)
        return;
    FinishSelection();
    if (curves->CountSelected() == 0)
        return;
    const int n = drawing->EraseSelected(false);
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(Counted(IDS_RESTORED, n));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(Counted(IDS_DELETED, n));
    RebuildTree(-1);
    EndCommand(true, true);
}

bool CViewCam::ParseCommand(const std::string& word, bool echo)
{
    bool handled = false;
    Guarded(("CViewCam::ParseCommand - " + word).c_str(), [&] {
        CrashLogAddLine(word);
        if (echo && m_nCommand == 0 && word != m_strPendingWord && m_pPanel)
            m_pPanel->AppendText(word, 1000);
        if (m_nCommandState != 246)
            m_strPendingWord.clear();
        CCamDrawing* drawing = GetDrawing();
        CDDKCurves* curves = Curves();
        if (!drawing || !curves)
            return;
        handled = true;
        auto selectedCount = [&] {
            FinishSelection();
            ShowMessage(Counted(IDS_SELECTED, curves->CountSelected()));
            EndCommand(false, true);
        };
        switch (FindCamCommandWord(word)) {
        case CamWord::help:
            // Help opens, and the prompt shows again: the word is not taken.
            WinHelp(0, HELP_CONTENTS);
            handled = false;
            return;
        case CamWord::selNone:
            DeselectAll(true);
            EndCommand(false, true);
            break;
        case CamWord::selLast:
            for (CElement* e : *curves)
                e->SetSelected(e->IsChanged(), 0);
            FinishSelection();
            EndCommand(false, true);
            break;
        case CamWord::selInv:
            curves->InvertSelection();
            selectedCount();
            break;
        case CamWord::selAll:
            curves->SelectAll(true, 0);
            selectedCount();
            break;
        case CamWord::undo:
        case CamWord::redo: {
            const bool undo = word == "U";
            if (undo ? drawing->m_undo.CanUndo() : drawing->m_undo.CanRedo()) {
                const std::string caption =
                    undo ? drawing->m_undo.GetUndoCaption() : drawing->m_undo.GetRedoCaption();
                undo ? drawing->Undo() : drawing->Redo();
                if (m_pDocument)
                    m_pDocument->SetModifiedFlag(true);
                if (caption.empty())
                    ShowMessage(LoadString(undo ? IDS_UNDONE : IDS_REDO_DONE));
                else
                    ShowMessage(FormatC(LoadString(undo ? IDS_CANCELLED_CAPTION : IDS_REDO_CAPTION).c_str(),
                                        caption.c_str()));
                RebuildTree(m_nSelectedToolpath);
            } else {
                ShowMessage(LoadString(IDS_IMPOSSIBLE));
            }
            EndCommand(true, true);
            break;
        }
        case CamWord::erase:
            if (!NeedsSelection(word, IDS_VERB_REMOVE))
                EraseSelected();
            break;
        case CamWord::showStartPoint:
            m_bShowStartPoints = !m_bShowStartPoints;
            EndCommand(false, true);
            break;
        case CamWord::showVertices:
            m_bShowVertices = !m_bShowVertices;
            EndCommand(false, true);
            break;
        case CamWord::showBridges:
            m_bShowBridges = !m_bShowBridges;
            EndCommand(false, true);
            break;
        case CamWord::addBridges:
            handled = AddBridges(word);
            break;
        case CamWord::addBridge:
            handled = StartBridgeCommand(120);
            break;
        case CamWord::delBridge:
            handled = StartBridgeCommand(122);
            break;
        case CamWord::modTp:
            handled = ModifySelectedToolpath(word);
            break;
        case CamWord::addProfilingTp:
            handled = AddProfilingToolpath(word);
            break;
        case CamWord::addVectorTp:
            handled = AddVectorToolpath(word);
            break;
        default:
            // Words of commands this view does not run yet.
            handled = false;
            return;
        }
        if (handled)
            m_strLastWord = word;
    });
    return handled;
}

bool CViewCam::ProcessCommandInput(const std::string& token)
{
    if (token.empty()) {
        // Enter: a waiting word runs again on the selection; at the prompt
        // the last word repeats.
        if (m_nCommandState == 246 && !m_strPendingWord.empty()) {
            const std::string word = m_strPendingWord;
            CDDKCurves* curves = Curves();
            FinishSelection();
            if (!curves || curves->CountSelected() == 0) {
                CancelCommand();
                return true;
            }
            m_nCommandState = 0;
            return ParseCommand(word, false);
        }
        if (m_nCommand == 0 && !m_strLastWord.empty())
            return ParseCommand(m_strLastWord, true);
        EndCommand(false, true);
        return true;
    }
    if (m_nCommand != 0 && TypedBridgeStep(token))
        return true;
    if (ParseCommand(token, false))
        return true;
    CrashLogAddLine("ENTER");
    if (m_pPanel)
        m_pPanel->RepeatPrompt();
    return false;
}

bool CViewCam::InterpretaComandoUtente(const std::string& line)
{
    const std::vector<std::string> tokens = SplitCommandLine(line);
    if (tokens.empty())
        return ProcessCommandInput(std::string());
    for (std::string token : tokens) {
        if (token == "ESC") {
            CancelCommand();
            return true;
        }
        if (token == "ENTER")
            token.clear();
        if (!ProcessCommandInput(token))
            return false;
    }
    return true;
}
