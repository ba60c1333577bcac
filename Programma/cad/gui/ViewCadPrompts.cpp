// Prompts of the running command, the layer checks that may refuse it, the
// typed values it reads, the end and cancel of commands and the suspension
// of a command while a transparent one runs.
#include "cad/gui/ViewCad.h"

#include "cad/gui/ViewCadFormat.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "ui/InfoBox.h"

namespace {

enum : int {
    IDS_ACTION_CANCELLED = 62932,
    IDS_LAYER_LOCKED = 63302,
    IDS_LAYER_ADD_OFF = 63303,
    IDS_TOGGLE_PROMPT = 63311,
    IDS_LAYER_EDIT_OFF = 63599,
};

bool IsOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

} // namespace

// The SetPrompt variants, TogglePrompt and WaitForSelection end here. The layers are checked
// before any state changes, so a refused command never reaches the new step. The result is true on
// both paths and does not tell a caller whether the command was refused.
bool CViewCad::ShowCommandPrompt(int stepCode, const std::string& text, bool noPoint)
{
    if (!CheckLayerPermissions({})) {
        // The check returns false without cancelling when there is no drawing or current layer, so
        // the command is ended here as well.
        CancelCommand(true);
        return true;
    }
    m_bWantsPoint = noPoint ? 0 : 1;
    // The first prompt that wants a point gives phase 1, the next gives 2, and further ones stay
    // at 2. A prompt without a point starts the count again at 0. ApplySnaps reads the phase to
    // decide whether directions from the base point apply.
    if (noPoint)
        m_nPointPhase = 0;
    else
        m_nPointPhase = (m_nPointPhase == 1 || m_nPointPhase == 2) ? 2 : 1;
    m_nStepCode = stepCode;
    if (!m_bQuietPrompts && m_pPanel)
        m_pPanel->ShowPrompt(text, true, 1000);
    // Kept even when prompts are quiet, because SuspendCommand saves this text and ResumeCommand
    // shows it again.
    m_strLastPrompt = text;
    // The parallel reference and the tracking element belong to the step just left and must not
    // steer the new one.
    m_snaps.RemoveParallel();
    m_trackingElement.Clear(false, false);
    return true;
}

bool CViewCad::SetPrompt(int stepCode, int promptId, bool noPoint)
{
    return ShowCommandPrompt(stepCode, LoadString(promptId), noPoint);
}

bool CViewCad::SetPromptFormat(int stepCode, int formatId, double value, bool noPoint)
{
    return ShowCommandPrompt(stepCode, FormatC(LoadString(formatId).c_str(), value), noPoint);
}

bool CViewCad::SetPromptWithText(int stepCode, int formatId, const std::string& value, bool noPoint)
{
    return ShowCommandPrompt(stepCode, FormatC(LoadString(formatId).c_str(), value.c_str()), noPoint);
}

bool CViewCad::SetPromptText(int stepCode, const std::string& text, bool noPoint)
{
    return ShowCommandPrompt(stepCode, text, noPoint);
}

// Keeps the pointer, so the flag must outlive the step. Zero reads as OFF and any other value as
// ON. The prompt also counts as wanting a point, which moves the point phase on.
bool CViewCad::TogglePrompt(int* switchFlag)
{
    m_pToggleTarget = switchFlag;
    return SetPromptWithText(204, IDS_TOGGLE_PROMPT, *switchFlag == 0 ? "OFF" : "ON", false);
}

// Decides by input state, or by word for CUTCLIP and ERASE. Editing needs the layer of each
// selected element to exist and be unlocked; pasting needs it to exist and have Add set. Other
// commands pass as long as the drawing has a current layer. The first refusal shows one message,
// cancels and returns false.
bool CViewCad::CheckLayerPermissions(const std::string& word)
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (!curves || !curves->GetLayerTable() || !curves->GetLayerTable()->GetCurrent())
        return false;
    const bool editing =
        IsOneOf(m_nInputState, {6, 7, 8, 64, 65, 66}) || word == "CUTCLIP" || word == "ERASE";
    const bool pasting = m_nInputState == 26;
    if (!editing && !pasting)
        return true;
    // Unselected elements are ignored, so an empty selection passes.
    for (CElement* element : *curves) {
        if (!element->IsSelected())
            continue;
        const CLayer* layer = drawing->GetLayer(element->GetLayer());
        if (editing && (!layer || layer->Lock)) {
            AfxMessageBox(IDS_LAYER_LOCKED, MB_ICONINFORMATION);
            // The cancel may deselect everything and end the command, so the loop must not go on
            // after it.
            CancelCommand(false);
            return false;
        }
        if (pasting && (!layer || !layer->Add)) {
            AfxMessageBox(IDS_LAYER_EDIT_OFF, MB_ICONINFORMATION);
            CancelCommand(false);
            return false;
        }
    }
    return true;
}

// Answers true unless the element and its layer are both found and the layer is unlocked. An
// unknown id therefore counts as locked.
bool CViewCad::IsElementLayerLocked(int32_t id)
{
    CCadDrawing* drawing = GetDrawing();
    const CElement* element = drawing && drawing->GetCurves() ? drawing->GetCurves()->FindById(id) : nullptr;
    if (element) {
        const CLayer* layer = drawing->GetLayer(element->GetLayer());
        if (layer && !layer->Lock)
            return false;
    }
    // Once per command.
    if (m_bLockMessage) {
        AfxMessageBox(IDS_LAYER_LOCKED, MB_ICONINFORMATION);
        // EndCommand sets the flag again, so the next command can show the message once more.
        m_bLockMessage = 0;
    }
    return true;
}

// b is passed before a, so b fills the first placeholder of a translated text and a the second.
void CViewCad::ShowLayerAddOffMessage(int a, int b)
{
    // The text holds no placeholder in English; translations may.
    const std::string text = FormatC(LoadString(IDS_LAYER_ADD_OFF).c_str(), b, a);
    if (m_pPanel)
        m_pPanel->ShowPrompt(text, false, 1000);
}

// Clears the state of the running command, then lets ResumeCommand bring back a suspended one.
// While a command is suspended, its dynamic elements and snap markers are kept. Cleanup that
// belongs to every command goes before the resume, since it would otherwise wipe the restored
// state.
bool CViewCad::EndCommand(bool recalcExtents, bool redraw, bool fullRedraw, bool newPromptLine)
{
    if (!m_bSuspended)
        ClearDynamicElements();
    m_nInputState = 0;
    m_nStepCode = 0;
    m_bWantsPoint = 0;
    m_nDragState = 0;
    if (newPromptLine && m_pPanel)
        m_pPanel->ShowPrompt({}, false, 1000);
    if (CViewCadFormat* format = CViewCadFormat::Of(*this))
        format->OnCommandEnded();
    m_nPointPhase = 0;
    // These are the slots in which ApplySnaps reports the snap that acted.
    for (int& flag : m_snapEngineFlags)
        flag = 0;
    g_nOverlaySwitch = 1;
    m_rubberBands[4]->RemoveAll();
    m_tips.clear();
    UpdateCursorShape();
    m_bLockMessage = 1;
    m_strLastPrompt.clear();
    // Drops any change of snap kinds made during the command by putting the saved kinds back.
    m_snap.m_nObjectSnapKinds = m_nSavedSnapTypes;
    m_bCursorOnGrip = 0;
    if (!m_bSuspended)
        m_snaps.DeleteMarkers();
    SetTokenMode(true);
    m_bVertexSelectionActive = 0;
    // The picked vertices survive while a command waits for its selection (246) or STRETCH is
    // pending, since the next step still works on them.
    if (m_nWaiting != 246 && m_strPendingWord != "STRETCH") {
        m_bVertexWindow = 0;
        m_vertices.RemoveAll();
    }
    viewport()->releaseMouse();
    m_dRelativeBaseAngle = 0.0;
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (recalcExtents && curves)
        curves->RecalcExtents(false);
    m_snaps.RemoveParallel();
    m_trackingElement.Clear(false, false);
    if (curves)
        curves->kindMask = m_nKindMask;
    // Must follow the resets above, which would overwrite the restored step, and the tests of
    // m_bSuspended, which this call clears.
    ResumeCommand(true);
    if (curves)
        for (auto& list : m_rubberBands)
            list->SetUnits(curves->unitName, curves->unitAbbreviation, curves->unitFactor);
    m_bDeferredPerpendicular = 0;
    m_bDeferredTangent = 0;
    // redraw with fullRedraw drops the buffer and repaints the viewport; redraw alone empties the
    // snap holder and refreshes. Without redraw, fullRedraw has no effect.
    if (redraw && fullRedraw) {
        m_bBufferValid = 0;
        viewport()->update();
    } else if (redraw) {
        m_snaps.GetHolder().RemoveAll();
        RefreshView(false);
    }
    return true;
}

void CViewCad::CancelCommand(bool showMessage)
{
    CrashLogAddLine("ESC");
    if (m_bSuspended && !m_bScriptMode) {
        // Only the transparent command goes; the suspended one continues.
        ResumeCommand(true);
        m_bBufferValid = 0;
        viewport()->update();
    } else {
        // Cleared first, so that EndCommand removes the dynamic elements and markers too and its
        // ResumeCommand does nothing.
        m_bSuspended = 0;
        // Cancelling in these steps zooms to the kept window.
        if (m_nInputState == 54 && (m_nStepCode == 211 || m_nStepCode == 212)) {
            m_tempElements[3].Clear(false, false);
            ZoomToWindow(m_rcDynamicZoomKept, true);
        }
        if (showMessage && m_pPanel)
            m_pPanel->ShowPromptId(IDS_ACTION_CANCELLED, false, 1000);
        DeselectAll(false);
        // The pending word and the wait must go before EndCommand, which would otherwise keep the
        // vertex window and the picked vertices.
        m_strPendingWord.clear();
        m_nWaiting = 0;
        EndCommand(true, true, false, true);
        m_dRelativeBaseAngle = 0.0;
        m_bRepeatCommand = 0;
    }
    // Done on both paths, so cancelling a transparent command hides the print area and tiling as
    // well.
    if (m_bShowPrintArea || m_bShowPrintTiling) {
        m_bShowPrintArea = m_bShowPrintTiling = 0;
        RefreshView(false);
    }
    m_bCursorOnGrip = 0;
    m_bGripsPicked = 0;
}

void CViewCad::FinishOrRepeatPrompt(const std::string&)
{
    CrashLogAddLine("ENTER");
    if (m_pPanel)
        m_pPanel->RepeatPrompt();
}

// Sends an empty line, and only while m_bRepeatCommand is set. CancelCommand clears that flag
// unless it merely returns to a suspended command.
void CViewCad::RepeatLastCommand()
{
    if (m_bRepeatCommand)
        SendCommandLine({});
}

// Parks word until elements are selected. The input state is zeroed before the prompt, so the
// layer check there does not yet look at the selected elements; 246 in m_nWaiting marks the wait.
bool CViewCad::WaitForSelection(const std::string& word, const std::string& message)
{
    m_strPendingWord = word;
    m_nInputState = 0;
    const bool result = SetPromptText(0, message, true);
    m_nWaiting = 246;
    m_strWaitingMessage = message;
    // Elements that are already selected are set again with mode 0, whatever mode they were
    // selected with.
    if (CCadDrawing* drawing = GetDrawing(); drawing && drawing->GetCurves())
        for (CElement* element : *drawing->GetCurves())
            if (element->IsSelected())
                element->SetSelected(true, 0);
    return result;
}

bool CViewCad::ParseNumber(const std::string& text, double* value, double factor)
{
    // The leading :: is needed, because the member of the same name hides the free function that
    // also takes the evaluator.
    return ::ParseNumber(text, value, factor, m_evaluator);
}

bool CViewCad::ParseAngle(const std::string& text, double* radians)
{
    return ::ParseAngle(text, radians, m_evaluator);
}

// Lets the running step react without a real mouse event. A null clientPoint means the place where
// the pointer is now, if it is over the viewport.
void CViewCad::SimulateMouseMove(const QPoint* clientPoint)
{
    const std::optional<QPoint> point =
        clientPoint ? std::optional<QPoint>(*clientPoint) : PointerOverViewport();
    const Qt::MouseButtons buttons = ButtonState();
    const Qt::KeyboardModifiers keys = KeyState();
    // Rebuilds the Windows style flags from the live Qt state; the left button with Shift gives
    // MK_LBUTTON | MK_SHIFT.
    const int flags =
        (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (buttons & Qt::RightButton ? MK_RBUTTON : 0) |
        (keys & Qt::ShiftModifier ? MK_SHIFT : 0) | (keys & Qt::ControlModifier ? MK_CONTROL : 0) |
        (buttons & Qt::MiddleButton ? MK_MBUTTON : 0);
    m_bTypedMove = 1;
    if (point) {
        HandleMouseMove(flags, *point);
        return;
    }
    // The pointer is elsewhere (on the command line): the running step
    // follows the cursor point where it stands, and the view draws nothing at
    // a pointer place it does not hold; the pointer's next move over the view
    // takes it up again.
    SetWindowElement();
    MouseMove(CursorPoint().x, CursorPoint().y, -1, -1, flags, false);
}

bool CViewCad::IsTextEditCommand() const
{
    return IsOneOf(m_nStepCode, {4, 115, 417, 419, 421, 423});
}

void CViewCad::SuspendCommand()
{
    // There is one saved level. A second call while suspended returns here, so it cannot overwrite
    // the first command with the transparent one. With no command and no script there is nothing
    // to save.
    if (m_bSuspended || (m_nInputState == 0 && m_strCommandWord.empty() && !m_bScriptMode))
        return;
    m_suspended.inputState = m_nInputState;
    m_suspended.stepCode = m_nStepCode;
    m_suspended.pointPhase = m_nPointPhase;
    for (int i = 0; i < 3; ++i)
        m_suspended.points[i] = m_points[i];
    m_suspended.wantsPoint = m_bWantsPoint;
    m_suspended.word = m_strCommandWord;
    m_suspended.prompt = m_strLastPrompt;
    m_bSuspended = 1;
}

// Does nothing unless a command is suspended, so EndCommand can call it every time. With
// restorePoints false the step returns but the three input points stay as the transparent command
// left them.
void CViewCad::ResumeCommand(bool restorePoints)
{
    if (!m_bSuspended)
        return;
    m_nInputState = m_suspended.inputState;
    m_nStepCode = m_suspended.stepCode;
    m_nPointPhase = m_suspended.pointPhase;
    m_strCommandWord = m_suspended.word;
    m_strLastPrompt = m_suspended.prompt;
    if (restorePoints)
        for (int i = 0; i < 3; ++i)
            m_points[i] = m_suspended.points[i];
    m_bWantsPoint = m_suspended.wantsPoint;
    // Shown directly on the panel, because ShowCommandPrompt would check the layers again and move
    // the restored point phase on.
    if (m_pPanel)
        m_pPanel->ShowPrompt(m_strLastPrompt, true, 1000);
    m_bSuspended = 0;
}

bool CViewCad::ExecuteCommandLine()
{
    if (!m_pPanel)
        return false;
    const std::string typed = m_pPanel->GetTypedText();
    m_pPanel->NewLine();
    return InterpretaComandoUtente(typed);
}

bool CViewCad::SendCommandLine(const std::string& text)
{
    // The text goes through the panel and is read back by ExecuteCommandLine, so sent commands
    // take the same way as typed ones. Without a panel nothing runs and the result is false.
    if (m_pPanel)
        m_pPanel->AppendText(text, 1000);
    return ExecuteCommandLine();
}
