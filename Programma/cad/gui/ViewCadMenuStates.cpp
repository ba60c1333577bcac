// The states of the CAD view's commands (enabled, checked, the Undo and Redo
// texts) and the right button's context menu.
#include "cad/gui/ViewCad.h"

#include "cad/ClipboardFile.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "cad/gui/ViewChoices.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/menu/NewMenu.h"

#include <QAction>
#include <QMenu>

namespace {

// Keeps menus and buttons in step with the view and runs the right button's menu. OnUpdateCommand
// reads the view, its snap settings and the drawing, and sets one action's text, check or enabled
// state. ShowContextMenu adds the options of the showing prompt, passes the other items through
// OnUpdateCommand, tracks the menu and sends the choice on as a typed option, a key command or a
// menu command.
enum : int {
    IDS_UNDO = 63379,
    IDS_REDO = 63380,
    IDS_UNDO_CAPTION = 63381,
    IDS_REDO_CAPTION = 63382,
};

enum : unsigned {
    ID_CONTEXT_MENU = 289,
    ID_FIRST_OPTION = kFirstPromptOptionId,
    kMaxOptions = kMaxPromptOptions
};

// An action has to be checkable to show a check, so that is set first. Callers pass flags and bit
// masks too; a value other than 0 counts as on.
void Check(QAction* action, bool on)
{
    action->setCheckable(true);
    action->setChecked(on);
}

} // namespace

// Returns true for the ids it knows and false for others, whose action is left as it was. The
// drawing and its curves may be null, so the cases that use them test them first.
bool CViewCad::OnUpdateCommand(unsigned id, QAction* action)
{
    CCadDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    const bool raster = drawing && !drawing->m_strRasterFile.empty();
    const int kinds = m_snap.m_nObjectSnapKinds;
    switch (id) {
    case 33143:
        Check(action, m_bShowCadObjects);
        return true;
    case 33152:
    case 33227: {
        // Both commands share this code: 33152 is undo and 33227 is redo. The caption of the step
        // goes into the text only when there is one to undo or redo; otherwise the plain text is
        // used.
        const bool undo = id == 33152;
        const bool can = drawing && (undo ? drawing->m_undo.CanUndo() : drawing->m_undo.CanRedo());
        action->setEnabled(can);
        const std::string text =
            can ? FormatC(
                      LoadString(undo ? IDS_UNDO_CAPTION : IDS_REDO_CAPTION).c_str(),
                      (undo ? drawing->m_undo.GetUndoCaption() : drawing->m_undo.GetRedoCaption()).c_str())
                : LoadString(undo ? IDS_UNDO : IDS_REDO);
        // The menu shows the key after the tab; a button's tip does not.
        action->setText(QString::fromStdString(text));
        // Taking the part before the first tab leaves a text without a tab whole.
        action->setToolTip(QString::fromStdString(text).section(QLatin1Char('\t'), 0, 0));
        return true;
    }
    case 33156:
        Check(action, m_bGridDisplay);
        return true;
    case 33158:
    case 33159:
    case 33165:
    case 33758:
    case 33788: {
        // Each command stands for one bit of the snap kinds. With kinds at 0x0402 the items 33159
        // (0x0002) and 33758 (0x0400) are checked and the other three are not.
        const int bit = id == 33158   ? 0x1000
                        : id == 33159 ? 0x0002
                        : id == 33165 ? 0x0080
                        : id == 33758 ? 0x0400
                                      : 0x0001;
        Check(action, kinds & bit);
        return true;
    }
    case 33166:
        // Checked when no snap kind is chosen and the raster, grid, polar, ortho and smart polar
        // snaps are all off. The main object snap switch has no part in it.
        Check(action, kinds == 0 && !(drawing && drawing->m_bRasterSnap) && !m_snap.m_bGridSnap &&
                          !m_snap.m_bPolarSnap && !m_snap.m_bOrthoSnap && !m_snap.m_bSmartPolarSnap);
        return true;
    case 33202:
    case 33208:
    case 34073:
        action->setEnabled(raster);
        return true;
    case 33206:
        action->setEnabled(raster);
        // The raster setting can be on with no raster loaded, so the check needs both.
        Check(action, m_bShowRaster && raster);
        return true;
    case 33210:
        Check(action, m_snap.m_bGridSnap);
        return true;
    case 33211:
        Check(action, m_snap.m_bPolarSnap);
        return true;
    case 33756:
        Check(action, m_snap.m_bOrthoSnap);
        return true;
    case 33757:
        Check(action, m_snap.m_bObjectSnap);
        return true;
    case 33882:
        Check(action, m_snap.m_bSmartPolarSnap);
        return true;
    case 33233:
    case 33235:
    case 33236:
        action->setEnabled(curves && curves->CountSelected() > 0);
        return true;
    case 33234:
    case 33571:
        action->setEnabled(curves && ClipboardFileHasData(ClipboardFilePath()));
        return true;
    case 33683:
        Check(action, drawing && drawing->m_bSyncViews);
        return true;
    case 33794:
        // Disabled while a command is suspended, since the view then already has one interrupted.
        action->setEnabled(!m_bSuspended);
        return true;
    case 33810:
        Check(action, m_bShowLineweights);
        return true;
    case 33818:
        Check(action, g_Opzioni.VisualizzaTooltipSuCursore);
        return true;
    case 33819:
        Check(action, m_canvas.drawFills);
        return true;
    case 33820:
        Check(action, m_bShowOrigin);
        return true;
    case 34042:
        Check(action, m_bShowPrintArea);
        return true;
    case 34045:
        Check(action, m_bShowPrintTiling);
        return true;
    case 34071:
        action->setEnabled(curves && curves->GetFirstSelected() != nullptr);
        return true;
    default:
        return false;
    }
}

// Shows the menu at a viewport position and waits for the choice. The overlay is off meanwhile,
// and each way out has to set it back to 1.
void CViewCad::ShowContextMenu(int x, int y)
{
    g_nOverlaySwitch = 0;
    CNewMenu menu;
    CNewMenu* popup = LoadViewContextMenu(menu, ID_CONTEXT_MENU, {278, 325, 294, 295});
    if (!popup) {
        g_nOverlaySwitch = 1;
        return;
    }
    QMenu* items = popup->GetMenu();

    // The options of the prompt showing, above Enter.
    m_optionKeys = InsertPromptOptions(*popup, m_pPanel ? m_pPanel->GetLastLine() : std::string());

    // Checks and states as the menus show them.
    std::function<void(QMenu*)> update = [&](QMenu* m) {
        for (QAction* action : m->actions()) {
            if (action->menu())
                update(action->menu());
            else if (const unsigned id = ActionCommandId(action);
                     id < ID_FIRST_OPTION || id >= ID_FIRST_OPTION + kMaxOptions)
                OnUpdateCommand(id, action);
        }
    };
    update(items);

    // The arrow is forced just while the menu is tracked; both flags are restored before the
    // choice is run, so the command starts with the normal cursor and overlay.
    m_bForceArrow = 1;
    const QPoint screen = viewport()->mapToGlobal(QPoint(x, y));
    const unsigned chosen =
        m_menuTracker ? m_menuTracker(*items, screen) : popup->TrackPopupMenu(screen, this);
    m_bForceArrow = 0;
    g_nOverlaySwitch = 1;
    viewport()->repaint();

    if (chosen >= ID_FIRST_OPTION && chosen < ID_FIRST_OPTION + kMaxOptions) {
        // The option ids run in step with m_optionKeys: the id ID_FIRST_OPTION + 2 sends the third
        // key. The id range may be wider than the options added, hence the size check.
        const size_t i = chosen - ID_FIRST_OPTION;
        if (i < m_optionKeys.size())
            SendCommandLine(m_optionKeys[i]);
    } else if (chosen == 33153 || chosen == 33154) {
        // These two ids are passed on as key commands without modifiers and not through
        // OnMenuCommand.
        OnKeyCommand(chosen, Qt::NoModifier);
    } else if (chosen) {
        Guarded("CViewCad::ShowContextMenu", [&] { OnMenuCommand(chosen); });
    }
}
