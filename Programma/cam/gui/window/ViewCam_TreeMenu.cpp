// The toolpath tree's right-button menu and its typing: commands go to the
// CAM window's command map, characters to the command line.
#include "cam/gui/window/ViewCam_Tree.h"

#include "cam/gui/window/ViewCam.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/menu/NewFrame.h"
#include "ui/menu/NewMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <functional>

namespace {

// Builds the tree's right-button menu and routes typed keys, in both cases through the view's
// Guarded wrapper. A right click first makes the item under the pointer current, then
// ShowContextMenu reads that selection, so the order decides which toolpath the menu is about.
// Each entry takes its state from the frame's command map, then loses it if the drawing or the
// selection rules the command out. The chosen id runs in the same command map.
enum : unsigned {
    ID_TOOLPATH_MENU = 471,
    ID_ADD_BRIDGES = 34097,
    ID_ADD_BRIDGE = 34098,
    ID_NEW_PROFILING = 34115,
    ID_NEW_VECTOR = 34139,
    ID_DELETE_TOOLPATH = 34121,
    ID_MODIFY_TOOLPATH = 34122,
    ID_TOGGLE_TOOLPATH = 34123,
    ID_INNER_FIRST = 34132,
    ID_OPTIMIZE_RAPIDS = 34133,
    ID_BY_ID = 34134,
};

// Walks up the parent chain, starting with the widget itself. Gives null when no such frame
// encloses it, so callers have to test the result.
CNewMDIChildWnd* ChildFrame(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* child = qobject_cast<CNewMDIChildWnd*>(w))
            return child;
    return nullptr;
}

} // namespace

void CViewCam_Tree::ShowContextMenu(QPoint at)
{
    CCamDrawing* drawing = m_pView ? m_pView->GetDrawing() : nullptr;
    CNewMDIChildWnd* frame = ChildFrame(this);
    if (!drawing || !drawing->GetCurves())
        return;
    CNewMenu menu;
    if (!menu.LoadMenu(int(ID_TOOLPATH_MENU)))
        return;
    for (int toolbar : {469, 134, 131, 130, 132, 135})
        menu.LoadToolBar(toolbar);
    CNewMenu::SetMenuDrawMode(2);
    CNewMenu* popup = menu.GetSubMenu(0);
    if (!popup || !popup->GetMenu())
        return;

    // A region counts in both totals: one region and two lines give regions 1 and curves 3, which
    // grays the bridge and profiling commands but leaves the new vector command alone.
    int regions = 0, curves = 0;
    for (CElement* e : *drawing->GetCurves()) {
        if (e->IsErased())
            continue;
        const int kind = e->GetKind();
        regions += kind == ELEM_REGION;
        curves += kind == ELEM_LINE || kind == ELEM_ARC || kind == ELEM_POLYLINE || kind == ELEM_REGION;
    }
    // With false a selected curve item gives -1, so the toolpath commands are gray on a curve even
    // though its parent is a toolpath.
    const int selected = GetSelectedItemData(false);
    const CToolpath* toolpath = selected >= 0 && selected < int(drawing->m_toolpaths.size())
                                    ? drawing->m_toolpaths[size_t(selected)].get()
                                    : nullptr;
    for (QAction* action : popup->GetMenu()->actions()) {
        const unsigned id = ActionCommandId(action);
        if (id == 0)
            continue;
        // The window's own state of the command, then what the tree knows.
        if (!frame || !frame->Commands().Update(id, action))
            action->setEnabled(frame && frame->Commands().HasHandler(id));
        // This test can only take a command away; it never enables one that the window itself has
        // disabled.
        bool gray = false;
        switch (id) {
        case ID_ADD_BRIDGES:
        case ID_ADD_BRIDGE:
        case ID_NEW_PROFILING:
            // The stock block is a region too.
            gray = regions <= 1;
            break;
        case ID_NEW_VECTOR:
            gray = curves <= 1;
            break;
        case ID_MODIFY_TOOLPATH:
        case ID_DELETE_TOOLPATH:
        case ID_TOGGLE_TOOLPATH:
        case ID_OPTIMIZE_RAPIDS:
        case ID_BY_ID:
            gray = !toolpath;
            break;
        case ID_INNER_FIRST:
            gray = !toolpath || (toolpath->m_nKind != 1 && toolpath->m_nKind != 2);
            break;
        default:
            break;
        }
        if (gray)
            action->setEnabled(false);
    }
    const QPoint screen = viewport()->mapToGlobal(at);
    const unsigned chosen =
        m_menuTracker ? m_menuTracker(*popup->GetMenu(), screen) : popup->TrackPopupMenu(screen, this);
    viewport()->update();
    // A result of 0 means nothing was chosen. The view cannot be null here, since the drawing came
    // from it.
    if (chosen && frame)
        m_pView->Guarded("CViewCam_Tree::OnCommand", [&] { frame->Commands().Execute(chosen); });
}

void CViewCam_Tree::contextMenuEvent(QContextMenuEvent* event)
{
    // A click on empty space keeps the current item, so the menu then applies to the earlier
    // selection.
    if (QTreeWidgetItem* item = itemAt(event->pos()))
        setCurrentItem(item);
    if (m_pView)
        m_pView->Guarded("CViewCam_Tree::ShowContextMenu", [&] { ShowContextMenu(event->pos()); });
    event->accept();
}

void CViewCam_Tree::keyPressEvent(QKeyEvent* event)
{
    // Shift is left out of the mask, so shifted characters still count as typing, while Ctrl and
    // Alt combinations stay with the tree.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Return needs its own branch, because its character lies below '!' and would fail the range
    // test further down.
    if (m_pView && plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_pView->Guarded("CViewCam_Tree::OnChar", [&] { m_pView->OnChar("\r"); });
        return;
    }
    if (m_pView && plain && event->key() == Qt::Key_Backspace) {
        m_pView->Guarded("CViewCam_Tree::OnChar", [&] { m_pView->OnKeyCommand(CView2D::ID_BACKSPACE, {}); });
        return;
    }
    const QString text = event->text();
    // Only the first character is tested. Space, control characters and everything after 'z' in
    // the code order, such as '{' or accented letters, fall through to the tree.
    if (m_pView && plain && !text.isEmpty() && text[0] >= QChar('!') && text[0] <= QChar('z')) {
        m_pView->Guarded("CViewCam_Tree::OnChar", [&] { m_pView->OnChar(text.toStdString()); });
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
