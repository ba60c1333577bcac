// The CAD view's menu and toolbar commands: most become command words, the
// rest switch snaps and display aids or open a window.
#include "cad/gui/ViewCadMenu.h"

#include "cad/gui/FileInfoDlg.h"
#include "cad/gui/MenuWordIds.h"
#include "cad/gui/SnapBar.h"
#include "cad/gui/ViewCad.h"
#include "cad/gui/ViewChoices.h"
#include "core/ColorRefQt.h"
#include "core/HelpService.h"
#include "core/Opzioni.h"
#include "drawing/files/CadDrawing.h"
#include "ui/menu/NewFrame.h"

#include <QColorDialog>

#include <algorithm>

namespace {

// Carries out the view's menu, toolbar and snap bar commands. InstallViewCadCommands registers a
// handler and a state updater for each id in MenuCommandIds, and the handler calls OnMenuCommand,
// which tries command words first, then snap kinds, display switches and its own cases. The snap
// bar goes through the same method, so both routes have the same effects. Toggles end by sending
// SnapSwitchesChanged where a snap or display state must be shown elsewhere.
enum : unsigned {
    ID_SHOW_CAD_OBJECTS = 33143,
    ID_SHOW_GRID = 33156,
    ID_OSNAP_NONE = 33166,
    ID_SHOW_RASTER = 33206,
    ID_GRID_SNAP = 33210,
    ID_POLAR_SNAP = 33211,
    ID_COLORS = 33742,
    ID_LAYERS = 33749,
    ID_ORTHO_SNAP = 33756,
    ID_OBJECT_SNAP = 33757,
    ID_LINEWEIGHTS = 33810,
    ID_CURSOR_TOOLTIP = 33818,
    ID_SHOW_ORIGIN = 33820,
    ID_SMART_POLAR = 33882,
    ID_SHOW_PRINT_AREA = 34042,
    ID_SHOW_PRINT_TILING = 34045,
    ID_REMOVE_RASTER = 34073,
    ID_HATCH_RENDERING = 33819,
    ID_RASTER_LINE_COLOR = 33208,
    ID_FILE_INFO = 34153,
    ID_LOW_PREVIEW = 32810,
    ID_HELP_KEY = 57670,
};

// Returns null for an id that is not a command word; echo is then left untouched, so the caller
// has to set it beforehand.
const char* MenuWord(unsigned id, bool* echo)
{
    for (const SCadMenuWord& w : CadMenuWords())
        if (w.id == id) {
            *echo = w.echo;
            return w.word;
        }
    return nullptr;
}

} // namespace

// One table serves both the lookup in OnMenuCommand and the registration in MenuCommandIds, so a
// word added here gets its handler without further changes.
const std::vector<SCadMenuWord>& CadMenuWords()
{
    // The clipboard's words (Cut, Copy, Paste, Copy with Base Point) come
    // with their commands.
    static const std::vector<SCadMenuWord> words = {
        {33147, "AI_SELNONE", true}, {33148, "AI_SELALL", true},
        {33149, "AI_SELINV", true},  {33823, "AI_SELALL_AL", true},
        {33260, "AI_SELLAST", true}, {33586, "WPOLYGON", true},
        {33811, "CPOLYGON", true},   {33227, "REDO", true},
        {33238, "COPY", true},       {33150, "ERASE", true},
        {33239, "MIRROR", true},     {33688, "REGEN", true},
        {33152, "U", false},         {33794, "ZOOM D", false},
        {33848, "MOVE", false},      {33857, "ROTATE", false},
        {33862, "SCALE", false},     {33894, "DIST", false},
        {33896, "AREA", false},      {33895, "ID", false},
        {34071, "PROPERTY", false},  {33976, "MOVE_UCS_ORIGIN", false},
    };
    return words;
}

// Built once, on the first call, and shared from then on. An id handled in OnMenuCommand but
// absent from this list gets no handler or updater from InstallViewCadCommands.
const std::vector<unsigned>& CViewCad::MenuCommandIds()
{
    static const std::vector<unsigned> ids = [] {
        std::vector<unsigned> all = MenuWordIds(CadMenuWords());
        for (unsigned id : SnapKindCommands())
            all.push_back(id);
        for (unsigned id : {ID_OSNAP_NONE,      ID_OBJECT_SNAP,       ID_GRID_SNAP,        ID_POLAR_SNAP,
                            ID_ORTHO_SNAP,      ID_SMART_POLAR,       ID_SHOW_CAD_OBJECTS, ID_SHOW_GRID,
                            ID_SHOW_RASTER,     ID_LINEWEIGHTS,       ID_CURSOR_TOOLTIP,   ID_SHOW_ORIGIN,
                            ID_SHOW_PRINT_AREA, ID_SHOW_PRINT_TILING, ID_COLORS,           ID_LAYERS,
                            ID_REMOVE_RASTER,   ID_FILE_INFO,         ID_LOW_PREVIEW,      ID_HELP_KEY,
                            ID_HATCH_RENDERING, ID_RASTER_LINE_COLOR})
            all.push_back(id);
        return all;
    }();
    return ids;
}

// Returns false for an id that none of its stages takes. The order matters: an id accepted by an
// earlier stage never reaches the switch below.
bool CViewCad::OnMenuCommand(unsigned id)
{
    bool echo = false;
    if (const char* word = MenuWord(id, &echo)) {
        if (echo)
            ParseCommand(word, true);
        else
            SendCommandLine(word);
        return true;
    }
    // A bit of 0 means the id is not a snap kind.
    if (const int bit = SnapKindBit(id)) {
        ToggleObjectSnapKind(bit);
        emit SnapSwitchesChanged();
        return true;
    }
    if (OnDisplaySwitch(id))
        return true;
    switch (id) {
    case ID_OSNAP_NONE:
        ObjectSnapNone();
        // The raster snap is kept in the drawing and not in the view's snap settings, so it is
        // cleared separately.
        if (CCadDrawing* drawing = GetDrawing())
            drawing->m_bRasterSnap = 0;
        emit SnapSwitchesChanged();
        return true;
    case ID_OBJECT_SNAP:
        OnToggleObjectSnap();
        return true;
    case ID_GRID_SNAP:
        OnToggleGridSnap();
        return true;
    case ID_POLAR_SNAP:
        OnTogglePolarSnap();
        return true;
    case ID_ORTHO_SNAP:
        OnToggleOrthoSnap();
        return true;
    case ID_SMART_POLAR:
        OnToggleSmartPolarSnap();
        return true;
    case ID_SHOW_GRID:
        OnShowGrid();
        return true;
    case ID_SHOW_CAD_OBJECTS:
        ToggleAndRedraw(m_bShowCadObjects);
        return true;
    case ID_SHOW_RASTER:
        ToggleAndRedraw(m_bShowRaster);
        return true;
    case ID_LINEWEIGHTS:
        ToggleLineweights();
        emit SnapSwitchesChanged();
        return true;
    case ID_COLORS:
        ChooseColor(0);
        return true;
    case ID_LAYERS:
        // The overlay switch is off while the window is open and has to be set back to 1
        // afterwards.
        g_nOverlaySwitch = 0;
        ShowLayersManager();
        g_nOverlaySwitch = 1;
        return true;
    case ID_REMOVE_RASTER:
        if (CCadDrawing* drawing = GetDrawing())
            drawing->ClearRaster();
        RefreshView(false);
        return true;
    case ID_FILE_INFO:
        OnFileInfo();
        return true;
    case ID_HATCH_RENDERING:
        m_canvas.drawFills = m_canvas.drawFills ? 0 : 1;
        emit SnapSwitchesChanged();
        RefreshView(false);
        return true;
    case ID_RASTER_LINE_COLOR:
        OnRasterLineColor();
        return true;
    case ID_LOW_PREVIEW:
        RefreshView(false);
        return true;
    case ID_HELP_KEY:
        OnHelp();
        return true;
    default:
        return false;
    }
}

// Flips the main switch and leaves the chosen snap kinds alone, so they are still there when it is
// turned on again.
void CViewCad::OnToggleObjectSnap()
{
    m_snap.m_bObjectSnap = m_snap.m_bObjectSnap ? 0 : 1;
    emit SnapSwitchesChanged();
}

void CViewCad::OnToggleGridSnap()
{
    ToggleGridSnap();
    // Grid snap and raster snap exclude each other in this direction: turning the grid on drops
    // the raster snap, turning it off does not bring it back.
    if (m_snap.m_bGridSnap)
        if (CCadDrawing* drawing = GetDrawing())
            drawing->m_bRasterSnap = 0;
    emit SnapSwitchesChanged();
}

// Turning polar on switches grid and ortho off; turning it off restores neither. With ortho on,
// one call leaves polar on and ortho off, and a second leaves both off. Smart polar is not touched
// and may be on together with polar.
void CViewCad::OnTogglePolarSnap()
{
    ClearPolarTracking();
    m_snap.m_bPolarSnap = m_snap.m_bPolarSnap ? 0 : 1;
    if (m_snap.m_bPolarSnap)
        m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
    viewport()->repaint();
    emit SnapSwitchesChanged();
}

// Ortho is the strictest of these modes: turning it on switches off polar, smart polar and grid
// snap.
void CViewCad::OnToggleOrthoSnap()
{
    m_snapEngineFlags[0] = 0;
    m_snap.m_bOrthoSnap = m_snap.m_bOrthoSnap ? 0 : 1;
    if (m_snap.m_bOrthoSnap)
        m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bGridSnap = 0;
    viewport()->repaint();
    emit SnapSwitchesChanged();
}

// The polar tracking is cleared whichever way the switch goes. Plain polar keeps its state, while
// grid and ortho give way.
void CViewCad::OnToggleSmartPolarSnap()
{
    ClearPolarTracking();
    m_snap.m_bSmartPolarSnap = m_snap.m_bSmartPolarSnap ? 0 : 1;
    if (m_snap.m_bSmartPolarSnap)
        m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
    viewport()->repaint();
    emit SnapSwitchesChanged();
}

void CViewCad::OnShowGrid()
{
    m_bGridDisplay = m_bGridDisplay ? 0 : 1;
    RefreshView(false);
    emit SnapSwitchesChanged();
}

// While a command runs, the topic is built from its word, so MOVE opens ACR.MOVE.htm; with no
// command or no word the contents are shown.
void CViewCad::OnHelp()
{
    IHelpService* help = GetHelpService();
    if (m_nInputState == 0 || m_strCommandWord.empty())
        help->ShowHelpContents();
    else
        help->ShowNamedTopic("ACR." + m_strCommandWord + ".htm");
}

void CViewCad::OnFileInfo()
{
    CFileInfoDlg dialog(this);
    // A view without a document gives the dialog an empty file name.
    dialog.m_strFileName = m_pDocument ? m_pDocument->GetPathName() : std::string();
    dialog.m_pDrawing = GetDrawing();
    g_nOverlaySwitch = 0;
    RunDialog(dialog);
    g_nOverlaySwitch = 1;
}

bool CViewCad::GetSnapSwitch(ESnapSwitch which) const
{
    return SnapSwitchState(m_snap, m_bGridDisplay, which);
}

// Translates the switch into its menu command, so a click on the bar follows the same exclusions
// between modes as the menu.
void CViewCad::ToggleSnapSwitch(ESnapSwitch which)
{
    Guarded("CViewCad::OnSnapBar", [&] { OnMenuCommand(SnapSwitchCommand(which)); });
}

QWidget* CViewCad::GetSnapBarFocus()
{
    return this;
}

// The handlers keep a plain pointer to the view, so it must live as long as they can be called.
// Each handler has its own copy of the id and runs under Guarded; the updaters call
// OnUpdateCommand directly.
void InstallViewCadCommands(CCommandMap& commands, CViewCad& view)
{
    CViewCad* v = &view;
    for (unsigned id : CViewCad::MenuCommandIds()) {
        commands.SetHandler(
            id, [v, id] { v->Guarded("CViewCad::OnCommand", [v, id] { v->OnMenuCommand(id); }); });
        commands.SetUpdater(id, [v, id](QAction* action) { v->OnUpdateCommand(id, action); });
    }
}

void CViewCad::OnRasterLineColor()
{
    CCadDrawing* drawing = GetDrawing();
    // Returning before the overlay switch is touched means there is nothing to restore on this
    // path.
    if (!drawing)
        return;
    g_nOverlaySwitch = 0;
    // Repaints at once with the overlay switched off, before the colour dialog covers the view.
    viewport()->repaint();
    const COLORREF current = drawing->m_crRasterFade;
    const QColor chosen =
        m_colorChooser ? m_colorChooser(ToQColor(current)) : QColorDialog::getColor(ToQColor(current), this);
    // An invalid colour is what the Qt dialog returns on cancel; the raster then keeps its present
    // colour.
    if (chosen.isValid()) {
        drawing->m_crRasterFade = RGB(chosen.red(), chosen.green(), chosen.blue());
        drawing->FadeRaster(drawing->m_crRasterFade);
        RefreshView(false);
    }
    g_nOverlaySwitch = 1;
}
