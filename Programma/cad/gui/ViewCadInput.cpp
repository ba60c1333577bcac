// The typed line: split into tokens, each taken by the transparent words,
// by the running step, as a point fed to the mouse path, or as a word.
#include "cad/gui/ViewCad.h"

#include "cad/gui/ViewCad_EditPanel.h"
#include "cad/input/CommandTokens.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

namespace {

// Runs a typed line token by token, as if each had been entered alone. InterpretaComandoUtente
// splits the line and hands each token to ProcessCommandInput, which offers it to TransparentWord
// while a command runs, then to the running step, and last to PointOrWord. A false result from a
// token drops the rest of the line. Typed coordinates go through the mouse methods, so they end up
// on the same path as a click.
enum : int { IDS_SELECTED = 62937, IDS_SNAP = 63306, IDS_ZOOM = 63326 };

} // namespace

bool CViewCad::InterpretaComandoUtente(const std::string& line)
{
    Guarded(("CViewCad::InterpretaComandoUtente - " + line).c_str(), [&] {
        if (line.empty()) {
            // An empty line while waiting with no step code sets code 246 and ends the wait,
            // before the empty token is processed.
            if (m_nWaiting && m_nStepCode == 0) {
                m_nStepCode = 246;
                m_nWaiting = 0;
            }
            ProcessCommandInput({});
            return;
        }
        const std::vector<std::string> tokens = SplitCommandLine(line);
        for (size_t i = 0; i < tokens.size(); ++i) {
            std::string token = tokens[i];
            // ENTER inside a line stands for an empty token when a command is running; with none
            // running it ends the line, so that it does not repeat the last command.
            if (token == "ENTER") {
                if (m_nInputState == 0)
                    break;
                token.clear();
            } else if (token == "ESC") {
                CancelCommand(true);
                break;
            }
            // Only the last token's prompt shows.
            m_bQuietPrompts = i + 1 < tokens.size() ? 1 : 0;
            if (!ProcessCommandInput(token))
                break;
        }
    });
    // Reset outside the guarded block, so that each way out of the loop passes here and later
    // prompts are not left quiet.
    m_bQuietPrompts = 0;
    return true;
}

// Returns whether the tokens after this one may still run. An exception is reported and counts as
// true, so one failing token does not drop the rest of the line.
bool CViewCad::ProcessCommandInput(const std::string& token)
{
    bool result = true;
    try {
        // A suspended command takes no transparent words, so a second one cannot be started on top
        // of the first. A word taken here returns before the simulated mouse move below.
        if (m_nInputState != 0 && !m_bSuspended && !token.empty() && TransparentWord(token))
            return true;
        const int step = TypedStep(token);
        // A negative step means the running step did not want the token, which then goes on to
        // PointOrWord; 0 becomes false and a positive value true.
        result = step >= 0 ? step != 0 : PointOrWord(token);
        SimulateMouseMove(nullptr);
    } catch (const std::exception& e) {
        ReportException("CViewCad::ScrollLine", &e);
        result = true;
    } catch (...) {
        ReportException("CViewCad::ScrollLine", nullptr);
        result = true;
    }
    return result;
}

// Handles words that may be typed in the middle of a command. Snap and lineweight words act at
// once and show the prompt again; GRID, SNAP, the polar words and ZOOM suspend the command and ask
// something of their own. False passes the word on to the running step.
bool CViewCad::TransparentWord(const std::string& token)
{
    auto showPromptAgain = [&] {
        if (m_pPanel)
            m_pPanel->ShowPrompt(m_strLastPrompt, true, 1000);
    };
    if (token == "ENDP" || token == "VER" || token == "MID" || token == "NEA" || token == "NON") {
        SnapWord(token);
        showPromptAgain();
        return true;
    }
    if (token == "GRID") {
        SuspendCommand();
        m_snap.m_bPolarSnap = m_snap.m_bOrthoSnap = 0;
        TogglePrompt(&m_bGridDisplay);
        return true;
    }
    if (token == "SNAP") {
        SuspendCommand();
        m_nInputState = 49;
        SetPromptText(199, FormatC(LoadString(IDS_SNAP).c_str(), g_Opzioni.GridSizeX, g_Opzioni.GridSizeY),
                      false);
        return true;
    }
    if (token == "POLAR" || token == "SMART_POLAR") {
        SuspendCommand();
        ClearPolarTracking();
        m_snap.m_bOrthoSnap = m_snap.m_bGridSnap = 0;
        TogglePrompt(token == "POLAR" ? &m_snap.m_bPolarSnap : &m_snap.m_bSmartPolarSnap);
        return true;
    }
    if (token == "ZOOM") {
        SuspendCommand();
        m_nInputState = 54;
        SetPrompt(208, IDS_ZOOM, false);
        return true;
    }
    if (token == "LWEIGHT_T") {
        ToggleLineweights();
        showPromptAgain();
        return true;
    }
    if (token == "AI_SELALL_AL") {
        if (CDDKCurves* curves = Curves()) {
            if (CLayerTable* layers = curves->GetLayerTable())
                curves->SelectLayer(int16_t(layers->GetCurrentIndex()), true, 0);
            ShowMessageId(IDS_SELECTED, curves->CountSelected());
        }
        // Unlike the other words here, this one ends the running command.
        EndCommand(false, false, true, true);
        RefreshView(false);
        return true;
    }
    return false;
}

bool CViewCad::PointOrWord(const std::string& token)
{
    if (!token.empty()) {
        // The cursor position goes in as the starting value of x and y, and the parser writes the
        // typed point over it.
        double x = CursorPoint().x, y = CursorPoint().y;
        if (ParseCoordinate(token, &x, &y)) {
            // A typed point is a click there.
            SetInputPoint(x, y);
            m_bTypedMove = 1;
            MouseMove(x, y, -1, -1, 0, false);
            // The press is armed just around this call, after the move has brought the cursor to
            // the point. The client position is -1, -1 because no pixel was clicked.
            m_cmd.pressArmed = 1;
            ProcessPointInput(x, y, -1, -1, 0, false);
            m_cmd.pressArmed = 0;
            if (m_pPanel) {
                const std::string text = m_pPanel->GetText();
                if (!text.empty() && text.back() == '\n')
                    m_pPanel->AppendText({}, 1000);
            }
            return true;
        }
        if (ParseCommand(token, false))
            return true;
    } else if (m_nInputState == 0 && !m_strCommandWord.empty() && ParseCommand(m_strCommandWord, true)) {
        return true;
    }
    // Nothing recognised the token, or it was an empty one with no command to repeat; false then
    // stops the rest of the line.
    FinishOrRepeatPrompt(token);
    return false;
}
