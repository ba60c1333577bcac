// The command words of the CAD view: each acts at once (selection, undo,
// toggles, dialogs) or starts an interactive command with its first prompt.
#include "cad/gui/ViewCad.h"

#include "cad/calc/VCalcParser.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCadClipboard.h"
#include "cad/gui/ViewCadSymbol.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "cad/gui/ViewChoices.h"
#include "cad/input/CoordinateInput.h"
#include "core/CrashReport.h"
#include "core/HelpService.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

namespace {

// NeedsSelection fills one of the IDS_VERB_ strings into IDS_WAIT_SELECTION.
enum : int {
    IDS_WAIT_SELECTION = 62930,
    IDS_SELECTED = 62937,
    IDS_SPECIFY_POINT = 63029,
    IDS_IMPOSSIBLE = 63055,
    IDS_VERB_REMOVE = 63085,
    IDS_COPY_BASE = 63086,
    IDS_VERB_COPY = 63090,
    IDS_VERB_MIRROR = 63091,
    IDS_MIRROR_FIRST = 63092,
    IDS_POLYGON = 63218,
    IDS_SNAP = 63306,
    IDS_ZOOM = 63326,
    IDS_FIRST_POINT = 63354,
    IDS_VERB_MOVING = 63465,
    IDS_MOVE_BASE = 63466,
    IDS_ROTATE_CENTRE = 63469,
    IDS_VERB_ROTATING = 63480,
    IDS_VERB_SCALING = 63481,
    IDS_SCALE_BASE = 63479,
    IDS_AREA_FIRST = 63607,
    IDS_NEW_ORIGIN = 63732,
};

// Object-snap kinds of the snap words.
constexpr struct {
    // A zero bit marks the word that switches snapping off instead of toggling a kind.
    const char* word;
    int bit;
} kSnapWords[] = {{"ENDP", 0x0001}, {"VER", 0x1000}, {"MID", 0x0002}, {"NEA", 0x0080}, {"NON", 0}};

} // namespace

// On entry x and y hold the reference values, which are kept to undo a bad result. If the old
// point is (5, 7) and the text gives infinity and 3, both values go back to (5, 7), not just the
// infinite one, and the parser's return value is left as it was.
bool CViewCad::ParseCoordinate(const std::string& text, double* x, double* y)
{
    bool result = true;
    const double refX = *x, refY = *y;
    Guarded(("CViewCad::ParseCoordinate - " + text).c_str(), [&] {
        CCoordinateContext context;
        context.lastX = m_ptBase.x;
        context.lastY = m_ptBase.y;
        CDDKCurves* curves = Curves();
        // A missing list or a factor of zero or less counts as 1.0, so the parser gets a positive
        // unit factor.
        context.unitFactor = curves && curves->unitFactor > 0 ? curves->unitFactor : 1.0;
        context.evaluate = m_evaluator;
        result = ::ParseCoordinate(text, x, y, context);
    });
    if (!std::isfinite(*x) || !std::isfinite(*y)) {
        // A point off every scale (an expression gave infinity) stays where it was.
        *x = refX;
        *y = refY;
    }
    return result;
}

// Uses the same unit factor and evaluator as ParseCoordinate but needs no base point. The parser's
// value goes to the caller without a further check for infinity.
bool CViewCad::ParseLength(const std::string& text, double* value)
{
    CCoordinateContext context;
    CDDKCurves* curves = Curves();
    context.unitFactor = curves && curves->unitFactor > 0 ? curves->unitFactor : 1.0;
    context.evaluate = m_evaluator;
    return ::ParseLength(text, value, context);
}

bool CViewCad::ParseAngleDMS(const std::string& text, double* degrees)
{
    return ::ParseAngleDMS(text, degrees, m_evaluator);
}

// True means the command must not start now: the view has been set to wait and holds the word with
// its prompt. Callers start their first step only on false.
bool CViewCad::NeedsSelection(const std::string& word, int verbId)
{
    if (CountSelected() > 0)
        return false;
    WaitForSelection(word, FormatStringId(IDS_WAIT_SELECTION, verbId));
    return true;
}

// Wraps ParseCommandWord with the echo, the pending word, exception reporting and the memory of
// the last command. The result tells whether the word was taken as a command.
bool CViewCad::ParseCommand(const std::string& typedWord, bool echo)
{
    // The word may be the pending word, which is emptied below.
    const std::string word = typedWord;
    CrashLogAddLine(word);
    // Only a word given while no input state is active is echoed, and a pending word that runs
    // again is not echoed a second time.
    if (echo && word != m_strPendingWord && m_nInputState == 0 && m_pPanel)
        m_pPanel->AppendText(word, 1000);
    // Cleared before the word runs, not after, so that a pending word set during the run survives.
    if (m_nWaiting != 246)
        m_strPendingWord.clear();
    bool result = false;
    bool store = true;
    try {
        result = ParseCommandWord(word, &store);
    } catch (const std::exception& e) {
        ReportException("CViewCad::ParseCommand - " + word, &e);
        // A command that throws still counts as taken, so the caller does not go on to treat the
        // word as unknown input.
        result = true;
    } catch (...) {
        ReportException("CViewCad::ParseCommand - " + word, nullptr);
        result = true;
    }
    // A refused word, or one whose branch cleared store, leaves the previous command word in
    // place.
    if (result && store)
        m_strCommandWord = word;
    return result;
}

// Flags 0 and 4 are not touched here; ORTHO clears flag 0 itself.
void CViewCad::ClearPolarTracking()
{
    // polar active, smart polar hit, polar hit, radial hit
    m_snapEngineFlags[2] = m_snapEngineFlags[1] = m_snapEngineFlags[3] = m_snapEngineFlags[5] = 0;
}

void CViewCad::ToggleObjectSnapKind(int bit)
{
    // XOR flips this one kind and keeps the rest: 0x0003 with bit 0x0002 gives 0x0001, and the
    // same word again gives 0x0003. The saved kinds follow at once, and the candidates go because
    // they were found under the old kinds.
    m_snap.m_nObjectSnapKinds ^= bit;
    m_nSavedSnapTypes = m_snap.m_nObjectSnapKinds;
    m_snaps.DeleteCandidates();
}

// Besides the object snaps this switches off grid, polar, smart polar, radial and ortho snapping.
// The saved kinds are zeroed too, so the former set cannot be brought back from them.
void CViewCad::ObjectSnapNone()
{
    m_snap.m_nObjectSnapKinds = m_nSavedSnapTypes = 0;
    m_snap.m_bGridSnap = m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = 0;
    m_snap.m_bRadialSnap = m_snap.m_bOrthoSnap = 0;
    m_snaps.DeleteCandidates();
}

void CViewCad::ToggleGridSnap()
{
    m_snap.m_bGridSnap = m_snap.m_bGridSnap ? 0 : 1;
    // Grid snap excludes the other modes only when it is turned on; turning it off does not
    // restore them.
    if (m_snap.m_bGridSnap) {
        m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bRadialSnap = m_snap.m_bOrthoSnap = 0;
    }
}

void CViewCad::ToggleLineweights()
{
    m_bShowLineweights = m_bShowLineweights ? 0 : 1;
    RefreshView(false);
}

void CViewCad::SnapWord(const std::string& word)
{
    for (const auto& s : kSnapWords)
        if (word == s.word) {
            if (s.bit)
                ToggleObjectSnapKind(s.bit);
            else
                ObjectSnapNone();
        }
}

// A chain of exact, case-sensitive comparisons in which each matching branch returns. Store starts
// as true at the caller, and a branch clears it to keep its word from becoming the last command.
bool CViewCad::ParseCommandWord(const std::string& word, bool* store)
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (!drawing || !curves)
        return false;
    // Shared ending of the selection words. The count is read after the selection has changed, so
    // the message gives the new total.
    auto selectedMessage = [&] {
        ShowMessageId(IDS_SELECTED, curves->CountSelected());
        EndCommand(false, false, true, true);
        RefreshView(false);
    };
    // MOVE, ROTATE and SCALE: the selection is dragged while the command runs.
    auto transformCommand = [&](int inputState, int step, int promptId) {
        m_cmd.transformMode = 3;
        m_nInputState = inputState;
        curves->RefreshSelected(0);
        RefreshView(false);
        SetPrompt(step, promptId, false);
    };

    // The clipboard and symbol words are tried first, so a word they take never reaches the
    // branches below.
    if (RunClipboardWord(*this, word) || RunSymbolWord(*this, word))
        return true;
    if (word == "HELP") {
        // Help opens, and the prompt shows again: the word is not taken.
        WinHelp(0, HELP_CONTENTS);
        return false;
    }
    if (word == "AI_SELNONE") {
        DeselectAll(true);
        EndCommand(false, false, true, true);
        return true;
    }
    if (word == "AI_SELLAST") {
        int selected = 0;
        for (CElement* e : *curves) {
            // Replaces the selection rather than adding to it: elements without the changed mark
            // are deselected.
            e->SetSelected(e->IsChanged(), 1);
            // Counts what is really selected after the call, not what was asked for.
            selected += e->IsSelected() ? 1 : 0;
        }
        // The extra refresh needs more than ten elements: 11 cause it, 10 do not.
        if (selected > 10)
            curves->RefreshSelected(0);
        EndCommand(false, true, false, true);
        return true;
    }
    if (word == "AI_SELINV") {
        curves->InvertSelection();
        selectedMessage();
        return true;
    }
    if (word == "AI_SELALL") {
        curves->SelectAll(true, 0);
        selectedMessage();
        return true;
    }
    if (word == "AI_SELALL_AL") {
        // Without a layer table the selection stays as it was, and the message then gives the
        // existing count.
        if (CLayerTable* layers = curves->GetLayerTable())
            curves->SelectLayer(int16_t(layers->GetCurrentIndex()), true, 0);
        selectedMessage();
        return true;
    }
    if (word == "U" || word == "REDO") {
        const bool undo = word == "U";
        if (undo ? drawing->m_undo.CanUndo() : drawing->m_undo.CanRedo()) {
            // The caption has to be read before the step runs, since the step moves the history
            // and another caption would then be current.
            const std::string caption =
                undo ? drawing->m_undo.GetUndoCaption() : drawing->m_undo.GetRedoCaption();
            undo ? drawing->Undo() : drawing->Redo();
            if (m_pDocument)
                m_pDocument->SetModifiedFlag(true);
            ShowMessage(UndoRedoMessage(undo, caption));
        } else if (m_pPanel) {
            m_pPanel->ShowPromptId(IDS_IMPOSSIBLE, false, 1000);
        }
        // The running command ends even when there was nothing to undo or redo.
        EndCommand(true, true, false, true);
        return true;
    }
    if (word == "ERASE") {
        // Permissions are checked before the selection, so a refused erase does not leave the view
        // waiting for elements.
        if (!CheckLayerPermissions("ERASE"))
            return true;
        if (!NeedsSelection(word, IDS_VERB_REMOVE))
            EraseSelected();
        // Reset on both paths, whether the erase ran or the view now waits for a selection.
        m_zoom.extentsFitted = 0;
        return true;
    }
    if (word == "COPY") {
        m_cmd.multipleCopies = 0;
        // The former command is ended before NeedsSelection, as ending it afterwards would act on
        // the wait or prompt just set up. MIRROR, MOVE, ROTATE and SCALE keep the same order.
        EndCommand(false, true, true, false);
        if (!NeedsSelection(word, IDS_VERB_COPY)) {
            m_nInputState = 28;
            SetPrompt(163, IDS_COPY_BASE, false);
        }
        return true;
    }
    if (word == "MIRROR") {
        EndCommand(false, true, true, false);
        // The changed marks are cleared even if the command then has to wait for a selection.
        curves->SetAllChanged(false);
        if (!NeedsSelection(word, IDS_VERB_MIRROR)) {
            m_nInputState = 29;
            curves->RefreshSelected(0);
            RefreshView(false);
            SetPrompt(165, IDS_MIRROR_FIRST, false);
        }
        return true;
    }
    if (word == "SELMODE0" || word == "SELMODE1") {
        curves->RefreshSelected(word == "SELMODE0" ? 0 : 1);
        EndCommand(false, true, false, true);
        return true;
    }
    if (word == "REGEN") {
        curves->RefreshAll();
        EndCommand(false, true, false, true);
        return true;
    }
    if (word == "COLOR") {
        ChooseColor(0);
        EndCommand(false, true, false, true);
        return true;
    }
    if (word == "LAYER") {
        // The overlay switch is 0 just for the duration of the layers call and is set to 1 again
        // before the command ends.
        g_nOverlaySwitch = 0;
        ShowLayersManager();
        g_nOverlaySwitch = 1;
        EndCommand(false, true, false, true);
        return true;
    }
    if (word == "SNAP") {
        // Polar and ortho are turned off at the start, before any spacing has been entered.
        m_snap.m_bPolarSnap = m_snap.m_bOrthoSnap = m_snap.m_bSmartPolarSnap45 = 0;
        m_nInputState = 49;
        // The text is built here instead of passing an id because the prompt shows both current
        // grid sizes; the string must take two numbers.
        SetPromptText(199, FormatC(LoadString(IDS_SNAP).c_str(), g_Opzioni.GridSizeX, g_Opzioni.GridSizeY),
                      false);
        return true;
    }
    if (word == "GRID") {
        TogglePrompt(&m_bGridDisplay);
        return true;
    }
    if (word == "ORTHO") {
        m_snapEngineFlags[0] = 0;
        // Ortho excludes polar and grid snapping. They are cleared on each use of the word, also
        // when it turns ortho off.
        m_snap.m_bPolarSnap = m_snap.m_bGridSnap = 0;
        TogglePrompt(&m_snap.m_bOrthoSnap);
        return true;
    }
    if (word == "POLAR" || word == "SMART_POLAR") {
        const bool smart = word == "SMART_POLAR";
        // SMART_POLAR can be used in the middle of another command: that command is suspended, and
        // the word is not stored, so the last command word remains. POLAR does neither.
        if (smart)
            SuspendCommand();
        ClearPolarTracking();
        m_snap.m_bOrthoSnap = m_snap.m_bGridSnap = 0;
        TogglePrompt(smart ? &m_snap.m_bSmartPolarSnap : &m_snap.m_bPolarSnap);
        *store = !smart;
        return true;
    }
    for (const auto& s : kSnapWords)
        if (word == s.word) {
            // SnapWord searches the table again by the same word, so both loops rely on the words
            // being unique.
            SnapWord(word);
            EndCommand(false, false, true, true);
            return true;
        }
    if (word == "ZOOM") {
        m_nInputState = 54;
        SetPrompt(208, IDS_ZOOM, false);
        return true;
    }
    if (word == "LWEIGHT_T") {
        ToggleLineweights();
        EndCommand(false, false, true, true);
        return true;
    }
    if (word == "MOVE" || word == "ROTATE" || word == "SCALE") {
        EndCommand(false, true, true, false);
        if (word == "MOVE") {
            if (!NeedsSelection(word, IDS_VERB_MOVING))
                transformCommand(64, 247, IDS_MOVE_BASE);
        } else if (word == "ROTATE") {
            // Options left from an earlier run are dropped before the selection is checked, so
            // they are also off if the command has to wait.
            m_cmd.copyFlag = m_cmd.referenceFlag = 0;
            if (!NeedsSelection(word, IDS_VERB_ROTATING))
                transformCommand(65, 250, IDS_ROTATE_CENTRE);
        } else {
            m_cmd.copyFlag = 0;
            if (!NeedsSelection(word, IDS_VERB_SCALING))
                transformCommand(66, 255, IDS_SCALE_BASE);
        }
        return true;
    }
    if (word == "ID") {
        m_nInputState = 81;
        SetPrompt(318, IDS_SPECIFY_POINT, false);
        return true;
    }
    if (word == "DIST") {
        m_nInputState = 82;
        SetPrompt(319, IDS_FIRST_POINT, false);
        return true;
    }
    if (word == "MOVE_UCS_ORIGIN") {
        m_nInputState = 93;
        SetPrompt(351, IDS_NEW_ORIGIN, false);
        return true;
    }
    if (word == "AREA") {
        // Vertices, total and mode persist between runs, so a new AREA must clear them or it would
        // go on adding to the last result.
        m_cmd.areaVertices.RemoveAll();
        m_cmd.areaTotal = 0.0;
        m_cmd.areaMode = 0;
        m_nInputState = 83;
        SetPrompt(321, IDS_AREA_FIRST, false);
        return true;
    }
    if (word == "LAYOUT") {
        ShowLayout();
        return true;
    }
    if (word == "OPTIONS") {
        ShowOptions();
        return true;
    }
    if (word == "PROPERTY") {
        // With nothing selected the command just ends; unlike ERASE or MOVE it does not wait for a
        // selection.
        if (CountSelected() > 0)
            ShowProperties();
        else
            EndCommand(false, true, false, true);
        return true;
    }
    if (word == "FULL_UNDO_SCRIPT") {
        // The flag is global, so the toggle affects every view and not just this one.
        TogglePrompt(&g_nFullUndoScript);
        return true;
    }
    if (word == "WPOLYGON" || word == "CPOLYGON") {
        // The running command is suspended, not ended, so the polygon can select elements for it.
        // The old vertices and both temporary elements are cleared before the first point, or the
        // last polygon would still be there.
        SuspendCommand();
        m_cmd.polygonKind = word == "WPOLYGON" ? 1 : 0;
        m_nInputState = 46;
        m_cmd.polygonVertices.RemoveAll();
        m_tempElements[3].Clear(false, false);
        m_tempElements[4].Clear(false, false);
        SetPrompt(194, IDS_POLYGON, false);
        return true;
    }
    // Not a word of the view: ParseCommand passes the false on and keeps the last command word.
    return false;
}
