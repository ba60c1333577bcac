// The command words of the CAM view and the typed line: selection, undo,
// erasing, display switches and the toolpath commands.
#include "cam/gui/window/ViewCam.h"

#include "cad/SelectionTransforms.h"
#include "cad/gui/ViewCadCommand.h"
#include "cad/gui/ViewChoices.h"
#include "cad/input/CommandTokens.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/window/CamCommandWords.h"
#include "core/CrashReport.h"
#include "core/HelpService.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"

namespace {

// Turns command words and typed lines into actions on the CAM view. InterpretaComandoUtente splits
// a line into tokens and ProcessCommandInput takes them one by one, either rerunning a waiting
// word through ParseCommand or passing the token to InterpretaSingoloComandoUtente. ParseCommand
// acts at once or sets m_nCommand and a prompt step that later input continues. A word that finds
// nothing selected is kept in m_strPendingWord with step 246 until an empty token arrives.
// EndCommand is the shared way out: it resets the state, then resumes a suspended command, goes
// back to a waiting word or leaves the view idle.
enum : int {
    IDS_WAIT_SELECTION = 62930,
    IDS_CANCELLED = 62932,
    IDS_DELETED = 62934,
    IDS_RESTORED = 62935,
    IDS_SELECTED = 62937,
    IDS_IMPOSSIBLE = 63055,
    IDS_VERB_REMOVE = 63085,
    IDS_VERB_COPY = 63090,
    IDS_VERB_MIRROR = 63091,
    IDS_MIRROR_FIRST = 63092,
    IDS_COPY_PROMPT = 63086,
    IDS_POLYGON = 63218,
    IDS_SNAP = 63306,
    IDS_ZOOM = 63326,
    IDS_ID = 63029,
    IDS_FIRST_POINT = 63354,
    IDS_VERB_MOVING = 63465,
    IDS_MOVE_BASE = 63466,
    IDS_ROTATE_CENTRE = 63469,
    IDS_SCALE_BASE = 63479,
    IDS_VERB_ROTATING = 63480,
    IDS_VERB_SCALING = 63481,
    IDS_AREA_FIRST = 63607,
    IDS_NEW_ORIGIN = 63732,
    IDS_UNSELECTED = 63316,
};

// The command of the ON/OFF questions of the grid and snap switches.
constexpr int kCommandOnOff = 50;

// The loaded text serves as the format itself, so an id passed here must name a string that takes
// one int.
std::string Counted(int formatId, int count)
{
    return FormatC(LoadString(formatId).c_str(), count);
}

} // namespace

// Null when the view has no drawing, so callers test the result before using it.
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

// Zeroes the command, then picks what comes next from isSuspended and m_strPendingWord. A caller
// that wants the view really idle must clear the pending word first, as CancelCommand does.
void CViewCam::EndCommand(bool recalcExtents, bool newPromptLine)
{
    // A selection waiting for its word, a STRETCH and a selection polygon
    // keep the picked vertices.
    if (m_nCommandState != 246 && m_strPendingWord != "STRETCH" && m_nCommand != 46) {
        // The test above reads the command, step and word, so it has to run before the resets
        // below.
        m_vertexSelection.RemoveAll();
        m_bVertexSelectionActive = 0;
    }
    m_nCommand = 0;
    m_nCommandState = 0;
    m_nRectStep = 0;
    CloseMouseWindow();
    m_nPickMode = 3;
    m_cmd.wantsPoint = 0;
    m_cmd.onOffTarget = nullptr;
    m_cmd.dragMode = 0;
    m_cmd.prompt.clear();
    // While a command is put aside, the dynamic elements, the snap markers and the base flag are
    // left alone, so that it finds them when it resumes.
    if (!m_cmd.isSuspended) {
        ClearDynamicElements();
        m_cmd.osnap.DeleteMarkers();
        m_cmd.hasBase = 0;
    }
    // Passed as true after edits such as erase and undo, which can change how far the drawing
    // reaches.
    if (recalcExtents)
        m_zoom.extentsFitted = 0;
    // The order of these tests matters: a suspended command comes before a waiting word, and only
    // with neither of them does the panel get a fresh, empty prompt.
    if (m_cmd.isSuspended) {
        // A transparent command ended: the one it interrupted goes on.
        ResumeCommand(true);
    } else if (!m_strPendingWord.empty()) {
        // A word still waits for its selection.
        m_nCommandState = 246;
        // Shows again the text WaitForSelectionText stored, since the command that just ended may
        // have replaced it in the panel.
        if (newPromptLine && m_pPanel)
            m_pPanel->ShowPrompt(m_strWaitingPrompt, true, 1000);
    } else if (newPromptLine && m_pPanel) {
        m_pPanel->NewLine();
        m_pPanel->ShowPrompt({}, false, 1000);
    }
    UpdateCursorShape(Qt::NoButton);
    RefreshView(false);
}

// Esc in two depths: inside a transparent command it drops only that one, otherwise it drops the
// running command and the waiting word together.
void CViewCam::CancelCommand(bool report)
{
    CrashLogAddLine("ESC");
    // Tested before the suspended case, because ZOOM itself suspends the running command and its
    // starting view must come back there too.
    if (m_nCommand == 54 && (m_nCommandState == 211 || m_nCommandState == 212)) {
        // Esc in the dynamic zoom shows the view it started from.
        m_cmd.zoomBox.Clear(false, false);
        ZoomToWorldRect(m_cmd.zoomStart, true);
    }
    if (m_cmd.isSuspended) {
        // Esc in a transparent command returns to the interrupted one.
        m_nCommand = 0;
        m_nCommandState = 0;
        EndCommand(false, true);
        // Leaves early so that the pending word, the polygon and the kind mask stay as they are
        // for the interrupted command.
        return;
    }
    // Reported only if there was something to cancel, which must be checked before the word is
    // cleared below.
    if (report && (m_nCommand != 0 || !m_strPendingWord.empty()))
        ShowMessage(LoadString(IDS_CANCELLED));
    // Must be empty before EndCommand runs, or EndCommand would set step 246 again and go on
    // waiting for a selection.
    m_strPendingWord.clear();
    m_nSavedCommand = 0;
    m_cmd.polygon.RemoveAll();
    // Sets all 32 bits, so no element kind stays masked out after the cancelled command.
    if (CDDKCurves* curves = Curves())
        curves->kindMask = uint32_t(-1);
    EndCommand(false, true);
}

void CViewCam::WaitForSelection(const std::string& word, const std::string& verb)
{
    WaitForSelectionText(word, FormatC(LoadString(IDS_WAIT_SELECTION).c_str(), verb.c_str()));
}

// Command 0 together with step 246 and a non-empty word is the state ProcessCommandInput looks for
// when Enter is given. The prompt is stored as well, so that EndCommand can repeat it.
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

// True tells the caller to stop, because the word now waits. With nothing selected, COPY is stored
// and its prompt skipped; after the user picks elements and gives Enter, COPY is parsed again,
// this returns false and the copy starts.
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
    // Counted before the selection is cleared, as the message needs the old number.
    const int n = curves->CountSelected();
    curves->SelectAll(false, 0);
    if (report)
        ShowMessage(Counted(IDS_UNSELECTED, n));
}

// Takes the element with id 1, the stock, out of the selection. Code that counts or transforms the
// selection calls this first, so that the stock is left out.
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
    // If the stock was the only element selected, the count is now 0 and nothing is erased or
    // saved for undo.
    FinishSelection();
    if (curves->CountSelected() == 0)
        return;
    int n = 0;
    {
        // The lock covers the erasing alone and is released before the undo step is saved and the
        // panel and tree are updated.
        CDrawingLock lock(drawing);
        n = drawing->EraseSelected(false);
    }
    drawing->SaveUndoState();
    // The caption is worded for the undo: erasing 3 elements stores the restored text with 3,
    // while the message below uses the deleted text with 3.
    drawing->m_undo.SetUndoCaption(Counted(IDS_RESTORED, n));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(Counted(IDS_DELETED, n));
    RebuildTree(-1);
    EndCommand(true, true);
}

// Returns true when the word was taken. It is false for help, for an unknown word, without a
// drawing, and when a helper such as AddBridges or StartCurveCommand reports false.
bool CViewCam::ParseCommand(const std::string& word, bool echo)
{
    bool handled = false;
    Guarded(("CViewCam::ParseCommand - " + word).c_str(), [&] {
        CrashLogAddLine(word);
        // Echoed only when no command runs and the word is not the one already waiting, so a rerun
        // word is not printed twice.
        if (echo && m_nCommand == 0 && word != m_strPendingWord && m_pPanel)
            m_pPanel->AppendText(word, 1000);
        // In step 246 the waiting word survives. With MOVE waiting, a select-all word selects the
        // elements, its EndCommand finds MOVE still pending, and the view keeps waiting for Enter.
        if (m_nCommandState != 246)
            m_strPendingWord.clear();
        CCamDrawing* drawing = GetDrawing();
        CDDKCurves* curves = Curves();
        if (!drawing || !curves)
            return;
        handled = true;
        // Shared ending of the selection words: the stock is dropped before counting, so the
        // number shown matches what a following command will work on.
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
            // Selects the elements marked as changed and deselects the others. MIRROR and the
            // paste commit clear old marks first, so that these do not mix with newer ones.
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
                // The caption and the step are read before Undo or Redo runs, because that call
                // changes which step is on top.
                const std::string caption =
                    undo ? drawing->m_undo.GetUndoCaption() : drawing->m_undo.GetRedoCaption();
                const CUndoState* step = undo ? drawing->m_undo.PeekUndo() : drawing->m_undo.PeekRedo();
                const double sign = undo ? -1.0 : 1.0;
                // Only a step that moved the whole drawing gives an offset. For stored values 10
                // and 5, undo gives -10 and -5 and redo gives 10 and 5; other steps give 0 and
                // leave the view where it is.
                const double dx = step && step->action == UNDO_MOVE_ALL ? sign * step->value1 : 0.0;
                const double dy = step && step->action == UNDO_MOVE_ALL ? sign * step->value2 : 0.0;
                undo ? drawing->Undo() : drawing->Redo();
                // A new origin undone or redone: the view keeps showing the same elements.
                if (dx != 0.0 || dy != 0.0) {
                    m_state.world.Offset(dx, dy);
                    UpdateViewTransform();
                }
                if (m_pDocument)
                    m_pDocument->SetModifiedFlag(true);
                ShowMessage(UndoRedoMessage(undo, caption));
                RebuildTree(m_nSelectedToolpath);
            } else {
                ShowMessage(LoadString(IDS_IMPOSSIBLE));
            }
            EndCommand(true, true);
            break;
        }
        case CamWord::erase:
            // The layer check comes first and refuses a selection with a locked layer. With
            // nothing selected it passes, and NeedsSelection then keeps the word waiting.
            if (CheckSelectionEditable(word) && !NeedsSelection(word, IDS_VERB_REMOVE))
                EraseSelected();
            break;
        case CamWord::cutClip:
        case CamWord::copyClip:
        case CamWord::copyBase:
        case CamWord::pasteClip:
        case CamWord::pasteOrig:
            handled = RunClipboardWord(word);
            break;
        case CamWord::copy:
            // Clears what ran before without a new prompt line, because either SetPrompt or the
            // waiting prompt follows at once.
            EndCommand(false, false);
            m_cmd.copyMultiple = 0;
            if (!NeedsSelection(word, IDS_VERB_COPY)) {
                m_nCommand = 28;
                SetPrompt(163, IDS_COPY_PROMPT);
            }
            break;
        case CamWord::mirror:
            EndCommand(false, false);
            // Old change marks are cleared before the mirror starts, so that they are not taken
            // for its result.
            curves->SetAllChanged(false);
            if (!NeedsSelection(word, IDS_VERB_MIRROR)) {
                m_nCommand = 29;
                SetPrompt(165, IDS_MIRROR_FIRST);
            }
            break;
        case CamWord::color:
            ChooseColour(0);
            EndCommand(false, true);
            break;
        case CamWord::layer:
            OpenLayersManager();
            EndCommand(false, true);
            break;
        case CamWord::snap:
            // Makes the word transparent: the running command is put aside, and EndCommand goes
            // back to it once the spacing has been dealt with.
            SuspendCommand();
            m_snap.m_bPolarSnap = m_snap.m_bOrthoSnap = m_snap.m_bSmartPolarSnap = 0;
            m_nCommand = 49;
            SetPromptText(
                199, FormatC(LoadString(IDS_SNAP).c_str(), g_Opzioni.GridSizeX, g_Opzioni.GridSizeY), true);
            break;
        case CamWord::grid:
            SuspendCommand();
            m_nCommand = kCommandOnOff;
            // Passes the address of the switch, which the ON/OFF answer sets later. The target
            // must therefore outlive the question, as members of the view and globals do.
            PromptOnOff(&m_bShowGrid);
            break;
        case CamWord::ortho:
            m_snap.m_bPolarSnap = m_snap.m_bGridSnap = 0;
            m_nCommand = kCommandOnOff;
            PromptOnOff(&m_snap.m_bOrthoSnap);
            break;
        case CamWord::polar:
        case CamWord::smartPolar:
            SuspendCommand();
            m_snap.m_bOrthoSnap = m_snap.m_bGridSnap = 0;
            m_nCommand = kCommandOnOff;
            PromptOnOff(word == "POLAR" ? &m_snap.m_bPolarSnap : &m_snap.m_bSmartPolarSnap);
            // Returns before the store at the end, so SMART_POLAR does not become the last word.
            if (word == "SMART_POLAR") {
                handled = true;
                return;
            }
            break;
        case CamWord::endp:
        case CamWord::ver:
        case CamWord::mid:
        case CamWord::nea:
            // Exclusive or flips one kind and keeps the others: with 0x3 set, ENDP leaves 0x2, and
            // a second ENDP gives 0x3 again.
            m_snap.m_nObjectSnapKinds ^= word == "ENDP"  ? 0x1
                                         : word == "VER" ? 0x1000
                                         : word == "MID" ? 0x2
                                                         : 0x80;
            EndCommand(false, true);
            break;
        case CamWord::non:
            m_snap.m_nObjectSnapKinds = 0;
            EndCommand(false, true);
            break;
        case CamWord::zoom:
            SuspendCommand();
            m_nCommand = 54;
            SetPrompt(208, IDS_ZOOM);
            break;
        case CamWord::move:
            EndCommand(false, false);
            if (!NeedsSelection(word, IDS_VERB_MOVING)) {
                m_nPickMode = 3;
                m_nCommand = 64;
                SetPrompt(247, IDS_MOVE_BASE);
            }
            break;
        case CamWord::rotate:
            EndCommand(false, false);
            if (!NeedsSelection(word, IDS_VERB_ROTATING)) {
                m_nPickMode = 3;
                // m_cmd keeps its values between runs, so the copy and reference choices of an
                // earlier rotation must be reset here.
                m_cmd.makeCopy = 0;
                m_cmd.rotateReference = 0;
                m_nCommand = 65;
                SetPrompt(250, IDS_ROTATE_CENTRE);
            }
            break;
        case CamWord::scale:
            EndCommand(false, false);
            if (!NeedsSelection(word, IDS_VERB_SCALING)) {
                m_nPickMode = 3;
                m_cmd.makeCopy = 0;
                m_nCommand = 66;
                SetPrompt(255, IDS_SCALE_BASE);
            }
            break;
        case CamWord::id:
            m_nCommand = 81;
            SetPrompt(318, IDS_ID);
            break;
        case CamWord::dist:
            m_nCommand = 82;
            SetPrompt(319, IDS_FIRST_POINT);
            break;
        case CamWord::area:
            // AREA shares this vertex list with the selection polygons, so points left by either
            // must go before the first new one.
            m_cmd.polygon.RemoveAll();
            m_cmd.areaTotal = 0.0;
            m_cmd.areaMode = 0;
            m_nCommand = 83;
            SetPrompt(321, IDS_AREA_FIRST);
            break;
        case CamWord::selAllOnLayer:
            // Adds to the selection without deselecting anything. Without a layer table nothing is
            // added and only the count is shown.
            if (const CLayerTable* layers = curves->GetLayerTable()) {
                const CLayer* current = layers->GetCurrent();
                for (CElement* e : *curves)
                    if (!e->IsErased() && curves->GetElementLayer(e) == current)
                        e->SetSelected(true, 0);
            }
            selectedCount();
            break;
        case CamWord::fullUndoScript:
            m_nCommand = kCommandOnOff;
            PromptOnOff(&g_nFullUndoScript);
            break;
        case CamWord::moveUcsOrigin:
            m_nCommand = 93;
            SetPrompt(351, IDS_NEW_ORIGIN);
            break;
        case CamWord::layout:
            EditPrintLayout();
            break;
        case CamWord::options:
            OpenOptions();
            break;
        case CamWord::property:
            // EditSelectionProperties ends the command itself, so EndCommand is called here only
            // when nothing is selected.
            if (curves->CountSelected() > 0)
                EditSelectionProperties();
            else
                EndCommand(true, true);
            break;
        case CamWord::wPolygon:
        case CamWord::cPolygon:
            SuspendCommand();
            // SelezionaPoligonale reads this value: 1 selects as a window, 0 as a crossing
            // polygon.
            m_cmd.windowPolygon = word == "WPOLYGON" ? 1 : 0;
            m_nCommand = 46;
            m_cmd.polygon.RemoveAll();
            m_cmd.polygonElement.Clear(false, false);
            SetPrompt(194, IDS_POLYGON);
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
        case CamWord::moveStartPoint:
            // The start of the curve commands can fail, and its result then decides whether the
            // word counts as taken.
            handled = StartCurveCommand(117);
            break;
        case CamWord::invertRot:
            handled = StartCurveCommand(118);
            break;
        case CamWord::addBridge:
            handled = StartCurveCommand(120);
            break;
        case CamWord::moveBridge:
            handled = StartCurveCommand(121);
            break;
        case CamWord::delBridge:
            handled = StartCurveCommand(122);
            break;
        case CamWord::bridgesPar:
            handled = StartCurveCommand(123);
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
        // Only a word that was taken is remembered; one refused by its helper leaves the former
        // last word in place.
        if (handled)
            m_strLastWord = word;
    });
    return handled;
}

bool CViewCam::ProcessCommandInput(const std::string& token)
{
    if (token.empty() && m_nCommand == 0 && m_nCommandState == 246 && !m_strPendingWord.empty()) {
        // Enter: the waiting word runs again on the selection.
        const std::string word = m_strPendingWord;
        CDDKCurves* curves = Curves();
        FinishSelection();
        if (!curves || curves->CountSelected() == 0) {
            // Enter with nothing selected, or only the stock, gives up the waiting word without a
            // message.
            CancelCommand(false);
            return true;
        }
        // Leaving step 246 first lets ParseCommand drop the old word, so the command's own
        // EndCommand does not return to waiting.
        m_nCommandState = 0;
        return ParseCommand(word, false);
    }
    const bool used = InterpretaSingoloComandoUtente(token);
    // An empty token nobody used while no command runs just gives a new prompt line, and counts as
    // used.
    if (token.empty() && !used && m_nCommand == 0) {
        EndCommand(false, true);
        return true;
    }
    return used;
}

bool CViewCam::InterpretaComandoUtente(const std::string& line)
{
    Guarded("CViewCam::InterpretaComandoUtente - ", [&] {
        const std::vector<std::string> tokens = SplitCommandLine(line);
        if (tokens.empty()) {
            // An empty line acts as Enter.
            ProcessCommandInput(std::string());
            return;
        }
        for (size_t i = 0; i < tokens.size(); ++i) {
            std::string token = tokens[i];
            // Esc also discards the tokens after it on the line.
            if (token == "ESC") {
                CancelCommand(true);
                break;
            }
            if (token == "ENTER") {
                if (m_nCommand == 0)
                    break;
                // Within a running command ENTER becomes the empty token, the same input an empty
                // line gives.
                token.clear();
            }
            // Set for each token but the last: a line of three tokens gives 1, 1, 0, so only the
            // final step prompts normally.
            m_cmd.quietPrompt = i + 1 < tokens.size() ? 1 : 0;
            // A token that is not used stops the line, so the rest is not fed to the wrong step.
            if (!ProcessCommandInput(token))
                break;
        }
        m_cmd.quietPrompt = 0;
    });
    // Repeated outside the lambda so that the flag is also cleared when the lambda is left before
    // reaching its own reset.
    m_cmd.quietPrompt = 0;
    return true;
}
