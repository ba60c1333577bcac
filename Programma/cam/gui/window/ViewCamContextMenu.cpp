// The right button's menu of the CAM view: the options of the prompt
// showing, Enter, Esc, Properties and the snap switches with their state.
#include "cam/gui/window/ViewCam.h"

#include "cad/gui/ViewChoices.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "drawing/list/DDKCurves.h"
#include "ui/menu/NewMenu.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace {

// Shows the right-button menu of the CAM view and carries out the choice. The menu is loaded,
// given the options of the panel's last prompt line, and ticked to match the snap switches before
// it is tracked. A chosen option is typed into the panel and executed, Enter and Esc go through
// the key handler, Properties goes through ParseCommand, and the snap items change m_snap
// directly. g_nOverlaySwitch is 0 while the menu is prepared and shown, and goes back to 1 on both
// ways out.
enum : unsigned {
    ID_CONTEXT_MENU = 470,
    ID_ENTER = 33153,
    ID_ESC = 33154,
    ID_PROPERTIES = 34071,
    ID_SMART_POLAR = 33882,
    ID_GRID_SNAP = 33210,
    ID_POLAR_SNAP = 33211,
    ID_ORTHO_SNAP = 33756,
    ID_VERTEX = 33158,
    ID_END_POINT = 33788,
    ID_MID_POINT = 33159,
    ID_NEAREST = 33165,
    ID_NODE = 33758,
    ID_NONE = 33166,
    ID_OBJECT_SNAP = 33757,
};

// The object snap bit of a menu command, 0 for other commands.
int SnapBit(unsigned id)
{
    // The bits must stay equal to those ParseCommand flips for ENDP, VER, MID and NEA. The result
    // 0 also tells callers that the id is no object snap.
    switch (id) {
    case ID_VERTEX:
        return 0x1000;
    case ID_END_POINT:
        return 0x1;
    case ID_MID_POINT:
        return 0x2;
    case ID_NEAREST:
        return 0x80;
    case ID_NODE:
        return 0x400;
    default:
        return 0;
    }
}

} // namespace

void CViewCam::ShowContextMenu(int x, int y)
{
    g_nOverlaySwitch = 0;
    CNewMenu menu;
    CNewMenu* popup = LoadViewContextMenu(menu, ID_CONTEXT_MENU, {469, 134, 131, 130, 132, 135});
    if (!popup) {
        // The switch was turned off above, so this early exit has to turn it on again.
        g_nOverlaySwitch = 1;
        return;
    }
    QMenu* items = popup->GetMenu();

    // The keys are kept in the order of their menu ids, because the choice is turned back into an
    // index into this list.
    m_cmd.optionKeys = InsertPromptOptions(*popup, m_pPanel ? m_pPanel->GetLastLine() : std::string());

    CDDKCurves* curves = Curves();
    const int mask = m_snap.m_nObjectSnapKinds;
    // A std::function, because the lambda calls itself for submenus.
    std::function<void(QMenu*)> update = [&](QMenu* m) {
        for (QAction* action : m->actions()) {
            if (action->menu()) {
                update(action->menu());
                continue;
            }
            const unsigned id = ActionCommandId(action);
            bool checked = false;
            switch (id) {
            case ID_SMART_POLAR:
                checked = m_snap.m_bSmartPolarSnap;
                break;
            case ID_GRID_SNAP:
                checked = m_snap.m_bGridSnap;
                break;
            case ID_POLAR_SNAP:
                checked = m_snap.m_bPolarSnap;
                break;
            case ID_ORTHO_SNAP:
                checked = m_snap.m_bOrthoSnap;
                break;
            case ID_NONE:
                checked = mask == 0;
                break;
            case ID_OBJECT_SNAP:
                checked = m_snap.m_bObjectSnap;
                break;
            case ID_PROPERTIES:
                // Properties is only enabled or disabled; the continue keeps it from being made
                // checkable.
                action->setEnabled(curves && curves->CountSelected() > 0);
                continue;
            default:
                // Items that are neither a switch nor an object snap keep the state they were
                // loaded with.
                if (!SnapBit(id))
                    continue;
                // With a mask of 0x3, End point and Mid point are ticked, while Vertex and None
                // are not.
                checked = (mask & SnapBit(id)) != 0;
            }
            action->setCheckable(true);
            action->setChecked(checked);
        }
    };
    update(items);

    const QPoint screen = viewport()->mapToGlobal(QPoint(x, y));
    // Set for the whole time the menu is tracked, with the cursor shape updated on both sides of
    // it.
    m_bContextMenuOpen = 1;
    UpdateCursorShape(ButtonState());
    // A tracker, when set, stands in for the real popup and returns the chosen id in the same way.
    const unsigned chosen =
        m_menuTracker ? m_menuTracker(*items, screen) : popup->TrackPopupMenu(screen, this);
    m_bContextMenuOpen = 0;
    UpdateCursorShape(ButtonState());
    g_nOverlaySwitch = 1;
    viewport()->update();

    Guarded("CViewCam::ShowContextMenu", [&] {
        if (chosen >= kFirstPromptOptionId && chosen < kFirstPromptOptionId + kMaxPromptOptions) {
            // The third option has the first id plus 2, which gives index 2. The size check below
            // guards against an id beyond the options offered this time.
            const size_t i = chosen - kFirstPromptOptionId;
            if (i < m_cmd.optionKeys.size() && m_pPanel) {
                m_pPanel->AppendText(m_cmd.optionKeys[i], 1000);
                ExecuteCommandLine();
            }
            return;
        }
        switch (chosen) {
        case ID_ENTER:
        case ID_ESC:
            OnKeyCommand(chosen, Qt::NoModifier);
            break;
        case ID_PROPERTIES:
            ParseCommand("PROPERTY", true);
            break;
        case ID_SMART_POLAR:
            m_snap.m_bSmartPolarSnap = !m_snap.m_bSmartPolarSnap;
            break;
        case ID_GRID_SNAP:
            m_snap.m_bGridSnap = !m_snap.m_bGridSnap;
            // Only switching grid snap on clears the other modes; switching it off leaves them as
            // they are.
            if (m_snap.m_bGridSnap)
                m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = 0;
            break;
        case ID_POLAR_SNAP:
            m_snap.m_bPolarSnap = !m_snap.m_bPolarSnap;
            if (m_snap.m_bPolarSnap)
                m_snap.m_bOrthoSnap = m_snap.m_bGridSnap = 0;
            break;
        case ID_ORTHO_SNAP:
            m_snap.m_bOrthoSnap = !m_snap.m_bOrthoSnap;
            if (m_snap.m_bOrthoSnap)
                m_snap.m_bPolarSnap = m_snap.m_bGridSnap = 0;
            break;
        case ID_NONE:
            m_snap.m_nObjectSnapKinds = 0;
            break;
        case ID_OBJECT_SNAP:
            m_snap.m_bObjectSnap = !m_snap.m_bObjectSnap;
            break;
        default:
            // An id without a snap bit gives 0 here and changes nothing.
            if (const int bit = SnapBit(chosen))
                m_snap.m_nObjectSnapKinds ^= bit;
            break;
        }
        // Sent after each choice other than a prompt option, even if no switch changed, so
        // receivers should simply read the current state.
        emit SnapSwitchesChanged();
    });
}
