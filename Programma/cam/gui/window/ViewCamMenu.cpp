// The CAM view's menu and toolbar commands: most become command words, the
// rest switch display aids, edit the selected toolpath or open a window.
#include "cam/gui/window/ViewCamMenu.h"

#include "app/MainFrame.h"
#include "app/TavroFoamApp.h"
#include "cad/ClipboardFile.h"
#include "cad/gui/MenuWordIds.h"
#include "cad/gui/SnapBar.h"
#include "cad/gui/View2D.h"
#include "cad/gui/ViewChoices.h"
#include "cad/gui/dialogs/SelectFilterDlg.h"
#include "cam/gui/CamDialogs.h"
#include "cam/gui/window/CamFileInfoDlg.h"
#include "cam/gui/window/NewCamProjectDlg.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/gui/window/ViewCamFormat.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/window/MaterialSetup.h"
#include "core/HelpService.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/ProgramContext.h"
#include "core/StringTable.h"
#include "core/SystemFunctions.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/MainWindow.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/bars/ToolBarFrame.h"
#include "ui/menu/NewFrame.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMimeData>

#include <initializer_list>

namespace {

// Texts for OnMaterialSetup and OnToolpathEdit. IDS_TOGGLED serves both as the message and as the
// undo caption.
enum : int {
    IDS_Z_WARNING = 64350,
    IDS_TOGGLED = 64327,
    IDS_DELETED = 64328,
    IDS_DELETING = 64329,
    IDS_SORTED = 64335,
    IDS_SORTING = 64336,
    IDS_NOTHING_TO_SORT = 64337,
    IDS_ALREADY_SORTED = 64338,
};

// An id added here needs an entry in MenuCommandIds as well as its handling under RunMenuCommand;
// without the entry InstallViewCamCommands sets no handler for it.
enum : unsigned {
    ID_REDRAW = 32810,
    ID_CLOSE = 32859,
    ID_SHOW_GRID = 33156,
    ID_SYNC_VIEWS = 33683,
    ID_REFERENCE_LINES = 33816,
    ID_SELECTION_FILTER = 33828,
    ID_CURSOR_TOOLTIP = 33818,
    ID_SHOW_ORIGIN = 33820,
    ID_SHOW_PRINT_AREA = 34042,
    ID_SHOW_PRINT_TILING = 34045,
    ID_EXPORT_DXF = 34143,
    ID_SAVE_GCODE = 34149,
    ID_SIMULATE = 34151,
    ID_FILE_INFO = 34153,
    ID_MATERIAL = 34113,
    ID_TOOL_DATABASE = 34114,
    ID_DELETE_TP = 34121,
    ID_TOGGLE_TP = 34123,
    ID_SHOW_NUMBERS = 34131,
    ID_INNER_FIRST = 34132,
    ID_OPTIMIZE = 34133,
    ID_BY_ID = 34134,
    ID_APPLY_THICKNESS = 34137,
    ID_SHOW_PREDRILL = 34145,
    ID_SHOW_MAIN = 34146,
    ID_ABOUT_BRIDGES = 34096,
    ID_HELP_KEY = 57670,
    ID_TEST2 = 33687,
};

enum : unsigned {
    ID_ZOOM_WINDOW = 33142,
    ID_OSNAP_NONE = 33166,
    ID_GRID_SNAP = 33210,
    ID_POLAR_SNAP = 33211,
    ID_COLORS = 33742,
    ID_LAYERS = 33749,
    ID_ORTHO_SNAP = 33756,
    ID_OBJECT_SNAP = 33757,
    ID_SMART_POLAR = 33882,
};

// The View > Toolbars commands: show and customise, by toolbar.
constexpr struct {
    // The first id shows the toolbar, the second opens its customisation; toolbar is the number
    // both calls receive.
    unsigned show;
    unsigned customize;
    int toolbar;
} kToolbarCommands[] = {
    {34082, 34086, 469}, {34083, 34087, 134}, {34084, 34088, 131}, {34085, 34089, 130}, {34104, 34105, 135},
};

// Returns nullptr when the id has no command word. The pointer leads into the static table of
// CamMenuWords and stays valid while the program runs.
const SCamMenuWord* FindMenuWord(unsigned id)
{
    for (const SCamMenuWord& w : CamMenuWords())
        if (w.id == id)
            return &w;
    return nullptr;
}

// Null when there is no main window or it is not a QMainWindow, so callers test the result.
QMainWindow* Frame()
{
    return qobject_cast<QMainWindow*>(GetMainWindow());
}

} // namespace

// The last field picks the route in RunMenuCommand: true hands the word straight to ParseCommand,
// false sends it through SendCommandLine as if typed. An id must appear once only, because
// FindMenuWord stops at the first match.
const std::vector<SCamMenuWord>& CamMenuWords()
{
    static const std::vector<SCamMenuWord> words = {
        {33147, "AI_SELNONE", true},
        {33149, "AI_SELINV", true},
        {33148, "AI_SELALL", true},
        {33823, "AI_SELALL_AL", true},
        {33227, "REDO", true},
        {33235, "CUTCLIP", true},
        {33233, "COPYCLIP", true},
        {33234, "PASTECLIP", true},
        {33236, "COPYBASE", true},
        {33238, "COPY", true},
        {33150, "ERASE", true},
        {33239, "MIRROR", true},
        {33586, "WPOLYGON", true},
        {33811, "CPOLYGON", true},
        {33688, "REGEN", true},
        {33751, "AI_MOLC", true},
        {33152, "U", false},
        {33794, "ZOOM D", false},
        {33848, "MOVE", false},
        {33857, "ROTATE", false},
        {33862, "SCALE", false},
        {33894, "DIST", false},
        {33896, "AREA", false},
        {33895, "ID", false},
        {33976, "MOVE_UCS_ORIGIN", false},
        {34061, "OPTIONS", false},
        {34071, "PROPERTY", false},
        {34091, "SHOW_START_POINT", false},
        {34092, "MOVE_START_POINT", false},
        {34093, "INVERT_ROT", false},
        {34094, "SHOW_VERTICES", false},
        {34095, "SHOW_BRIDGES", false},
        {34097, "ADD_BRIDGES", false},
        {34098, "ADD_BRIDGE", false},
        {34099, "MOVE_BRIDGE", false},
        {34100, "DEL_BRIDGE", false},
        {34112, "BRIDGES_PAR", false},
        {34115, "ADD_PROFILING_TP", false},
        {34135, "ADD_AREA_CLEARANCE_TP", false},
        {34139, "ADD_MACHINE_ALONG_VECTOR_TP", false},
        {34141, "ADD_DRILLING_TP", false},
        {34122, "MOD_TP", false},
    };
    return words;
}

// The ids for which the view can be given handlers, gathered once on first use: command words,
// toolbar pairs, snap kinds, drawing aids and the remaining commands. InstallViewCamCommands walks
// this list, so an id left out never reaches OnMenuCommand from the menu.
const std::vector<unsigned>& CViewCam::MenuCommandIds()
{
    static const std::vector<unsigned> ids = [] {
        std::vector<unsigned> all = MenuWordIds(CamMenuWords());
        for (const auto& t : kToolbarCommands) {
            all.push_back(t.show);
            all.push_back(t.customize);
        }
        for (unsigned id : SnapKindCommands())
            all.push_back(id);
        for (unsigned id : std::initializer_list<unsigned>{ID_ZOOM_WINDOW, ID_OSNAP_NONE, ID_GRID_SNAP,
                                                           ID_POLAR_SNAP, ID_COLORS, ID_LAYERS, ID_ORTHO_SNAP,
                                                           ID_OBJECT_SNAP, ID_SMART_POLAR})
            all.push_back(id);
        for (unsigned id : std::initializer_list<unsigned>{ID_REDRAW,
                                                           ID_CLOSE,
                                                           ID_SHOW_GRID,
                                                           ID_SYNC_VIEWS,
                                                           ID_REFERENCE_LINES,
                                                           ID_SELECTION_FILTER,
                                                           ID_CURSOR_TOOLTIP,
                                                           ID_SHOW_ORIGIN,
                                                           ID_SHOW_PRINT_AREA,
                                                           ID_SHOW_PRINT_TILING,
                                                           ID_EXPORT_DXF,
                                                           ID_SAVE_GCODE,
                                                           ID_SIMULATE,
                                                           ID_FILE_INFO,
                                                           ID_MATERIAL,
                                                           ID_TOOL_DATABASE,
                                                           ID_DELETE_TP,
                                                           ID_TOGGLE_TP,
                                                           ID_SHOW_NUMBERS,
                                                           ID_INNER_FIRST,
                                                           ID_OPTIMIZE,
                                                           ID_BY_ID,
                                                           ID_APPLY_THICKNESS,
                                                           ID_SHOW_PREDRILL,
                                                           ID_SHOW_MAIN,
                                                           ID_ABOUT_BRIDGES,
                                                           ID_HELP_KEY,
                                                           ID_TEST2,
                                                           32888u,
                                                           32889u})
            all.push_back(id);
        return all;
    }();
    return ids;
}

void CViewCam::SendCommandLine(const std::string& word)
{
    // With a panel the word is written there first and then executed from it, so it shows like
    // typed input. Without one it goes directly to the interpreter.
    if (m_pPanel) {
        m_pPanel->AppendText(word, 1000);
        ExecuteCommandLine();
    } else {
        InterpretaComandoUtente(word);
    }
}

bool CViewCam::GetSnapSwitch(ESnapSwitch which) const
{
    return SnapSwitchState(m_snap, m_bShowGrid, which);
}

void CViewCam::ToggleSnapSwitch(ESnapSwitch which)
{
    // Goes through OnMenuCommand, so a click on the snap bar follows the same exclusion rules as
    // the menu and also emits SnapSwitchesChanged.
    Guarded("CViewCam::OnSnapBar", [&] { OnMenuCommand(SnapSwitchCommand(which)); });
}

bool CViewCam::OnMenuCommand(unsigned id)
{
    // Runs before the signal, so that listeners asking GetSnapSwitch already read the new state.
    const bool handled = RunMenuCommand(id);
    // The snap bar shows the drawing aids these commands switch.
    for (unsigned aid :
         std::initializer_list<unsigned>{ID_OSNAP_NONE, ID_OBJECT_SNAP, ID_GRID_SNAP, ID_POLAR_SNAP,
                                         ID_SMART_POLAR, ID_ORTHO_SNAP, ID_SHOW_GRID})
        if (id == aid)
            emit SnapSwitchesChanged();
    return handled;
}

// Tries the command words first, then toolbars, snap kinds, display switches and finally the
// switch below; the first taker wins. True means the id was recognised, even if there was nothing
// to do, for example without a drawing. False leaves it to others.
bool CViewCam::RunMenuCommand(unsigned id)
{
    if (const SCamMenuWord* w = FindMenuWord(id)) {
        if (w->parse) {
            // A word nobody takes leaves its echo and a fresh prompt, so the
            // next word does not land on the same line.
            if (!ParseCommand(w->word, true) && m_nCommand == 0 && m_pPanel)
                m_pPanel->ShowPrompt({}, false, 1000);
        } else
            SendCommandLine(w->word);
        return true;
    }
    for (const auto& t : kToolbarCommands) {
        if (id == t.show) {
            if (QMainWindow* frame = Frame())
                ShowToolbar(frame, t.toolbar, -1);
            return true;
        }
        if (id == t.customize) {
            // While the switch is 0, UpdateEditingHints adds no boxes, except under command 6. It
            // has to go back to 1 when the dialog closes, or the hints stay away. The other
            // dialogs opened in this class are bracketed in the same way.
            g_nOverlaySwitch = 0;
            if (QMainWindow* frame = Frame())
                GetToolbarForCustomize(frame, t.toolbar);
            g_nOverlaySwitch = 1;
            return true;
        }
    }
    // A zero bit means that the id is not a snap kind. Xor flips just that kind: 5 ^ 4 gives 1,
    // and the same command again gives 5.
    if (const int bit = SnapKindBit(id)) {
        m_snap.m_nObjectSnapKinds ^= bit;
        return true;
    }
    if (OnDisplaySwitch(id))
        return true;
    // May be null, so the cases that touch the drawing test it first.
    CCamDrawing* drawing = GetDrawing();
    switch (id) {
    case ID_ZOOM_WINDOW:
        // The zoom window's first corner; no object snap is searched meanwhile.
        m_cmd.polygon.RemoveAll();
        m_nCommand = 3;
        // With pick mode 0, UpdateEditingHints also drops the cursor tip and the reference lines.
        m_nPickMode = 0;
        SetPrompt(208, 62890);
        return true;
    case ID_OSNAP_NONE:
        // Clears the chosen kinds and the other aids, but leaves m_bObjectSnap itself as it was.
        m_snap.m_nObjectSnapKinds = 0;
        m_snap.m_bGridSnap = m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = 0;
        if (drawing)
            drawing->m_bRasterSnap = 0;
        return true;
    case ID_OBJECT_SNAP:
        m_snap.m_bObjectSnap = m_snap.m_bObjectSnap ? 0 : 1;
        return true;
    case ID_GRID_SNAP:
        m_snap.m_bGridSnap = m_snap.m_bGridSnap ? 0 : 1;
        // Grid snap cannot share the cursor with the polar, ortho or raster aids. Switching it off
        // again does not bring them back.
        if (m_snap.m_bGridSnap) {
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = 0;
            if (drawing)
                drawing->m_bRasterSnap = 0;
        }
        return true;
    case ID_POLAR_SNAP:
    case ID_SMART_POLAR: {
        // A reference, so that one piece of code flips either switch. Polar and smart polar may be
        // on together; turning either on ends grid and ortho snap.
        int& snap = id == ID_POLAR_SNAP ? m_snap.m_bPolarSnap : m_snap.m_bSmartPolarSnap;
        snap = snap ? 0 : 1;
        if (snap)
            m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
        viewport()->repaint();
        return true;
    }
    case ID_ORTHO_SNAP:
        m_snap.m_bOrthoSnap = m_snap.m_bOrthoSnap ? 0 : 1;
        // Ortho stands alone: turning it on ends polar, smart polar and grid snap.
        if (m_snap.m_bOrthoSnap)
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bGridSnap = 0;
        viewport()->repaint();
        return true;
    case ID_COLORS:
        ChooseColour(0);
        return true;
    case ID_LAYERS:
        OpenLayersManager();
        return true;
    case ID_REDRAW:
        RefreshView(true);
        return true;
    case ID_CLOSE:
        // The view sits inside its MDI sub-window, so the parents are climbed until that is found
        // and closed. If there is none, nothing closes.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
                frame->close();
                break;
            }
        return true;
    case ID_SHOW_GRID:
        OnShowGrid();
        return true;
    case ID_SYNC_VIEWS:
        if (drawing)
            drawing->m_bSyncViews = drawing->m_bSyncViews ? 0 : 1;
        return true;
    case ID_REFERENCE_LINES:
        ToggleAndRedraw(g_Opzioni.VisualizzaLineediRiferimento);
        return true;
    case ID_SELECTION_FILTER:
        OnSelectionFilter();
        return true;
    case ID_EXPORT_DXF:
        Guarded("CViewCam::ExportToolpathTo3dDXF", [this] { DoExportToolpathTo3dDXF(); });
        return true;
    case ID_SAVE_GCODE:
        Guarded("CViewCam::ExportToolpathToGCode", [this] { DoExportToolpathToGCode(); });
        return true;
    case ID_SIMULATE:
        DoSimulateToolpaths();
        return true;
    case ID_FILE_INFO:
        OnFileInfo();
        return true;
    case ID_MATERIAL:
        OnMaterialSetup();
        return true;
    case ID_TOOL_DATABASE:
        g_nOverlaySwitch = 0;
        RunToolDatabaseDialog(this);
        g_nOverlaySwitch = 1;
        return true;
    case ID_DELETE_TP:
    case ID_TOGGLE_TP:
    case ID_INNER_FIRST:
    case ID_OPTIMIZE:
    case ID_BY_ID:
        OnToolpathEdit(id);
        return true;
    case ID_SHOW_NUMBERS:
        // The option and the display's copy must change together: GatherCommandState reads the
        // option for the menu's check mark, while m_toolpathDisplay holds the view's value.
        g_Opzioni.CAM_SHOW_ELEMENTS_NUMBER = g_Opzioni.CAM_SHOW_ELEMENTS_NUMBER ? 0 : 1;
        m_toolpathDisplay.showLabels = g_Opzioni.CAM_SHOW_ELEMENTS_NUMBER;
        RefreshView(false);
        return true;
    case ID_APPLY_THICKNESS:
        // The option is treated as on for any positive value: 2 becomes 0, then 0 becomes 1.
        g_Opzioni.Cam_ApplyThickness_Type = g_Opzioni.Cam_ApplyThickness_Type > 0 ? 0 : 1;
        m_toolpathDisplay.applyWidth = g_Opzioni.Cam_ApplyThickness_Type;
        RefreshView(false);
        return true;
    case ID_SHOW_PREDRILL:
        ToggleAndRedraw(m_toolpathDisplay.showPreDrill);
        return true;
    case ID_SHOW_MAIN:
        ToggleAndRedraw(m_toolpathDisplay.showMain);
        return true;
    case ID_ABOUT_BRIDGES:
        GetHelpService()->ShowNamedTopic("AUG.60.141.htm");
        return true;
    case ID_HELP_KEY:
        OnHelp();
        return true;
    case ID_TEST2:
        // A developer's check on files of its own drive: nothing to do here.
        return true;
    case 32888:
    case 32889:
        // The language items are the application's; here only their states.
        return false;
    default:
        return false;
    }
}

// Without a running command the contents page opens. Otherwise the topic is named after the
// command: a last word of MOVE gives ACR.MOVE.htm. States 12 and 16 have topics of their own,
// because the last word does not name the arc or circle being drawn then.
void CViewCam::OnHelp()
{
    IHelpService* help = GetHelpService();
    if (m_nCommand == 0) {
        help->ShowHelpContents();
        return;
    }
    const std::string word = m_nCommandState == 12   ? std::string("ARC")
                             : m_nCommandState == 16 ? std::string("CIRCLE")
                                                     : m_strLastWord;
    help->ShowNamedTopic("ACR." + word + ".htm");
}

void CViewCam::OnSelectionFilter()
{
    CSelectFilterDlg dialog(uint32_t(m_nKindMask), this);
    g_nOverlaySwitch = 0;
    dialog.InitDialog();
    // Only OK stores the new mask; any other result keeps the old filter. UpdateHover uses the
    // same mask, so the choice also limits what is highlighted under the cursor.
    if (RunDialog(dialog) == IDOK)
        m_nKindMask = int32_t(dialog.kindMask);
    g_nOverlaySwitch = 1;
}

void CViewCam::OnFileInfo()
{
    CCamFileInfoDlg dialog(this);
    dialog.m_strFileName = m_pDocument ? m_pDocument->GetPathName() : std::string();
    dialog.m_pDrawing = GetDrawing();
    g_nOverlaySwitch = 0;
    // A runner, when set, takes the place of DoModal and receives a dialog on which InitDialog has
    // already run.
    if (m_fileInfoRunner) {
        dialog.InitDialog();
        m_fileInfoRunner(dialog);
    } else {
        dialog.DoModal();
    }
    g_nOverlaySwitch = 1;
}

void CViewCam::OnMaterialSetup()
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    // The dialog works on these values, not on the drawing, so leaving it without OK changes
    // nothing.
    CNewCamProjectValues values = ReadMaterialSetup(*drawing);
    // Stays a cancel unless a dialog or runner reports otherwise.
    int result = IDCANCEL;
    g_nOverlaySwitch = 0;
    if (m_runMaterialDialog) {
        result = m_runMaterialDialog(values);
    } else {
        CNewCamProjectDlg dialog(this, true);
        dialog.m_values = values;
        dialog.m_strUnitName = values.unitName;
        result = dialog.DoModal();
        values = dialog.m_values;
    }
    g_nOverlaySwitch = 1;
    if (result != IDOK)
        return;
    const SMaterialSetupResult applied = ApplyMaterialSetup(*drawing, values);
    // The tolerance goes to the program context, not only to this drawing, so it holds beyond this
    // view.
    ProgramContext().GeometricTolerance = values.tolerance;
    // Once the contents have moved, the earlier fit no longer matches, so its flag is cleared
    // before zooming.
    if (applied.moved) {
        m_zoom.extentsFitted = 0;
        OnZoomExtents();
    }
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    // Comes after the values are applied: the message informs the user and does not undo the
    // setup.
    if (applied.warnZ)
        AfxMessageBox(IDS_Z_WARNING, MB_ICONWARNING);
    RefreshView(false);
}

// Deletes, switches or sorts the toolpath selected in the tree as one undo step. Does nothing
// without a drawing or when the index lies outside the toolpath list.
void CViewCam::OnToolpathEdit(unsigned id)
{
    CCamDrawing* drawing = GetDrawing();
    const int index = SelectedTreeIndex();
    if (!drawing || index < 0 || index >= int(drawing->m_toolpaths.size()))
        return;
    CToolpath& toolpath = *drawing->m_toolpaths[size_t(index)];
    // Tested before the undo action opens, so a refused command leaves no action pending.
    if (id == ID_INNER_FIRST && toolpath.m_nKind != TOOLPATH_PROFILE)
        return;
    // A copy, because deleting removes the toolpath from the list before the caption and message
    // are made from its name.
    const std::string name = toolpath.m_strName;
    drawing->SetUndoAction(19);
    // The defaults fit the three sorting commands; deleting and switching replace the texts. They
    // leave order at 0, which passes the test for a sort without effect.
    int done = IDS_SORTED, caption = IDS_SORTING, order = 0, select = index;
    switch (id) {
    case ID_DELETE_TP:
        // The elements carry items under the toolpath's id in stages 1 to 3. These go first, while
        // the id can still be read from the toolpath; an id of 0 or less is skipped.
        if (CDDKCurves* curves = Curves(); curves && toolpath.m_nId > 0)
            for (CElement* e : *curves)
                if (CElementAttachment* attachment = e->GetAttachment())
                    for (int stage = 1; stage <= 3; ++stage)
                        attachment->RemoveItems(stage, toolpath.m_nId);
        drawing->m_toolpaths.erase(drawing->m_toolpaths.begin() + index);
        m_nSelectedToolpath = index;
        done = IDS_DELETED;
        caption = IDS_DELETING;
        // The selection moves to the toolpath before the deleted one: deleting index 3 selects 2,
        // while deleting index 0 keeps 0.
        select = index > 0 ? index - 1 : 0;
        break;
    case ID_TOGGLE_TP:
        toolpath.m_bEnabled = toolpath.m_bEnabled ? 0 : 1;
        done = caption = IDS_TOGGLED;
        break;
    case ID_INNER_FIRST:
        order = toolpath.OrderInnerFirst(Curves());
        break;
    case ID_BY_ID:
        order = toolpath.OrderById(Curves());
        break;
    default:
        order = toolpath.OrderByNearest(Curves());
        break;
    }
    // Result 1 means nothing to sort and 2 already in order. Either way the opened undo action is
    // dropped, and the tree and view are left alone.
    if (order == 1 || order == 2) {
        ShowMessage(LoadString(order == 1 ? IDS_NOTHING_TO_SORT : IDS_ALREADY_SORTED));
        drawing->ResetUndoState();
        return;
    }
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(FormatC(LoadString(caption).c_str(), name.c_str()));
    ShowMessage(FormatC(LoadString(done).c_str(), name.c_str()));
    if ((id == ID_DELETE_TP || id == ID_TOGGLE_TP) && m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    RebuildTree(select);
    RefreshView(false);
}

// Takes a snapshot of all that the command states depend on, so CamCommandState can decide from
// the id and this value alone. OnUpdateCommandRange calls it afresh for each action, and each call
// walks the whole element list, so work added here is repeated for every updated command.
SCamViewState CViewCam::GatherCommandState() const
{
    SCamViewState s;
    const CCamDrawing* drawing = GetDrawing();
    if (drawing) {
        s.canUndo = drawing->m_undo.CanUndo();
        s.canRedo = drawing->m_undo.CanRedo();
        if (s.canUndo)
            s.undoCaption = drawing->m_undo.GetUndoCaption();
        if (s.canRedo)
            s.redoCaption = drawing->m_undo.GetRedoCaption();
        s.syncViews = drawing->m_bSyncViews;
    }
    if (const CDDKCurves* curves = Curves())
        for (const CElement* e : *curves) {
            // Erased elements can still be in the list and must not enable commands, so they are
            // passed over before counting.
            if (e->IsErased())
                continue;
            s.selectedCount += e->IsSelected() ? 1 : 0;
            s.regionCount += e->GetKind() == ELEM_REGION ? 1 : 0;
            // The two masks differ only in bit 0x200, which the drilling count has in addition.
            s.vectorCurveCount += e->MatchesKindMask(0x829) ? 1 : 0;
            s.drillCurveCount += e->MatchesKindMask(0xA29) ? 1 : 0;
            s.hasPrintLayout |= e->GetKind() == ELEM_PRINT_AREA;
        }
    s.canPaste = ClipboardFileHasData(ClipboardFilePath());
    // The clipboard may offer no data object at all; clipboardText then keeps its default.
    if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
        s.clipboardText = mime->hasText();
    // The cast is needed because SelectedTreeIndex cannot be called on a const view.
    const int index = const_cast<CViewCam*>(this)->SelectedTreeIndex();
    if (drawing && index >= 0 && index < int(drawing->m_toolpaths.size()))
        s.selectedToolpathKind = drawing->m_toolpaths[size_t(index)]->m_nKind;
    if (const CTavroFoamApp* app = GetTavroFoamApp())
        s.language = app->m_nLanguage;
    s.showGrid = m_bShowGrid;
    s.objectSnapKinds = m_snap.m_nObjectSnapKinds;
    s.objectSnap = m_snap.m_bObjectSnap;
    s.gridSnap = m_snap.m_bGridSnap;
    s.polarSnap = m_snap.m_bPolarSnap;
    s.smartPolar = m_snap.m_bSmartPolarSnap;
    s.ortho = m_snap.m_bOrthoSnap;
    s.drawingSnapState = drawing && drawing->m_bRasterSnap;
    s.suspended = m_cmd.isSuspended;
    s.cursorTooltip = g_Opzioni.VisualizzaTooltipSuCursore;
    s.referenceLines = g_Opzioni.VisualizzaLineediRiferimento;
    s.showOrigin = m_bShowOrigin;
    s.showPrintArea = m_bShowPrintArea;
    s.showPrintTiling = m_bShowPrintTiling;
    const QMainWindow* frame = Frame();
    for (int i = 0; i < 5; ++i) {
        // Without a main window no bar is looked up, and all five toolbars count as not shown.
        const CToolBarEx* bar = frame ? CToolBarEx::FindToolBar(frame, kCamToolbarIds[i]) : nullptr;
        // The stored setting and the actual bar must agree. isHidden tells of explicit hiding
        // only, so a bar whose window is itself not visible still counts as shown.
        s.toolbarShown[i] = IsToolbarShown(kCamToolbarIds[i]) && bar && !bar->isHidden();
    }
    s.showStartPoints = m_bShowStartPoints;
    s.showVertices = m_bShowVertices;
    s.showBridges = m_bShowBridges;
    s.showElementNumbers = g_Opzioni.CAM_SHOW_ELEMENTS_NUMBER;
    s.applyThickness = g_Opzioni.Cam_ApplyThickness_Type > 0;
    s.showPreDrill = m_toolpathDisplay.showPreDrill;
    s.showMain = m_toolpathDisplay.showMain;
    return s;
}

void CViewCam::OnUpdateCommandRange(unsigned id, QAction* action)
{
    const SCamCommandState state = CamCommandState(id, GatherCommandState());
    // Only the parts the state claims to set are written; the action otherwise keeps what it had.
    if (state.setsEnabled)
        action->setEnabled(state.enabled);
    if (state.setsChecked) {
        action->setCheckable(true);
        action->setChecked(state.checked);
    }
    if (!state.text.empty()) {
        // The menu shows the key after the tab; a button's tip does not.
        action->setText(QString::fromStdString(state.text));
        // Keeps the part before the first tab: a text of "Undo", a tab and "Ctrl+Z" gives the tip
        // "Undo".
        action->setToolTip(QString::fromStdString(state.text).section(QLatin1Char('\t'), 0, 0));
    }
}

// Binds the command map to this view. The stored functions keep a plain pointer to it, so they
// must not run after the view is gone. Updaters are set for ids 32771 to 37771, and only where
// CamCommandState sets the enabled or checked part for a default state; a command that changes its
// text alone gets none. ID_HELP_KEY lies beyond the range and so has a handler but no updater.
void InstallViewCamCommands(CCommandMap& commands, CViewCam& view)
{
    CViewCamFormat::Attach(view);
    CViewCam* v = &view;
    // The two language ids are in the list but skipped here, since RunMenuCommand declines them
    // and a handler would take them without effect.
    for (unsigned id : CViewCam::MenuCommandIds())
        if (id != 32888 && id != 32889)
            commands.SetHandler(
                id, [v, id] { v->Guarded("CViewCam::OnCommand", [v, id] { v->OnMenuCommand(id); }); });
    // Every command of the range takes its state from the view, whatever
    // handles it.
    for (unsigned id = 32771; id <= 37771; ++id)
        if (CamCommandState(id, SCamViewState{}).setsEnabled ||
            CamCommandState(id, SCamViewState{}).setsChecked)
            commands.SetUpdater(id, [v, id](QAction* action) { v->OnUpdateCommandRange(id, action); });
}
