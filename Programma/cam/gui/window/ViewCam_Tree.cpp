/*
 * Shows the drawing's toolpaths as top-level items with their curves below them, and turns drops
 * and double clicks into changes of the toolpath list. Items hold no pointers, only a number under
 * Qt::UserRole: the list index for a toolpath, the element id for a curve, -1 for the empty-list
 * line. Those indexes go stale when the list changes, so DropItem rebuilds the tree after each
 * move. Both edits set the undo action first, change the list, save the state, then report through
 * the view.
 */
#include "cam/gui/window/ViewCam_Tree.h"

#include "cam/gui/window/ViewCam.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>

namespace {

enum : int {
    IDS_CURVE_ITEM = 64326,
    IDS_TOGGLE_TOOLPATH = 64327,
    IDS_ORDER_DONE = 64332,
    IDS_ORDER_CAPTION = 64333,
    IDS_EMPTY_LIST = 64334,
};
constexpr int kUndoToolpaths = 19;
constexpr int kImageRole = Qt::UserRole + 1;

// True for the empty-list line too, which has no parent either; CanDrop therefore also checks the
// target's index.
bool IsToolpathItem(const QTreeWidgetItem* item)
{
    return item && !item->parent();
}

} // namespace

CViewCam_Tree::CViewCam_Tree(QWidget* parent) : QTreeWidget(parent)
{
    header()->hide();
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setExpandsOnDoubleClick(false);
    // The chosen toolpath is drawn highlighted.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_pView)
            m_pView->RefreshView(false);
    });
}

CCamDrawing* CViewCam_Tree::Drawing() const
{
    return m_pView ? m_pView->GetDrawing() : nullptr;
}

// A select of 0 or more chooses that toolpath; a negative one restores the earlier choice, a
// toolpath by its index or a curve by its id.
void CViewCam_Tree::Rebuild(int select)
{
    // Both must be read before clear(), which deletes the items they come from.
    const int keptToolpath = GetSelectedItemData(true);
    const int keptCurve = GetSelectedChildData();
    clear();
    CCamDrawing* drawing = Drawing();
    if (!drawing || drawing->m_toolpaths.empty()) {
        auto* empty = new QTreeWidgetItem(this, {QString::fromStdString(LoadString(IDS_EMPTY_LIST))});
        // The -1 fails the range checks, so this line can be neither toggled nor used as a drop
        // target.
        empty->setData(0, Qt::UserRole, -1);
        return;
    }
    CDDKCurves* curves = drawing->GetCurves();
    for (size_t i = 0; i < drawing->m_toolpaths.size(); ++i) {
        const CToolpath& toolpath = *drawing->m_toolpaths[i];
        auto* item = new QTreeWidgetItem(this, {QString::fromStdString(toolpath.m_strName)});
        item->setData(0, Qt::UserRole, int(i));
        item->setData(0, kImageRole, GetToolpathImage(toolpath.m_nKind, toolpath.m_bEnabled != 0));
        bool curveSelected = false;
        for (size_t k = 0; k < toolpath.m_curveIds.size(); ++k) {
            CElement* e = curves ? curves->FindById(int32_t(toolpath.m_curveIds[k])) : nullptr;
            // The number shown is the place in m_curveIds, so skipped curves leave gaps: with the
            // second of three erased, the labels read 1 and 3.
            if (!e || e->IsErased())
                continue;
            const std::string text = FormatC(LoadString(IDS_CURVE_ITEM).c_str(), int(k + 1),
                                             e->GetOutlineCaption().c_str(), long(e->GetId()));
            auto* child = new QTreeWidgetItem(item, {QString::fromStdString(text)});
            child->setData(0, Qt::UserRole, int(e->GetId()));
            child->setData(0, kImageRole, toolpath.m_bEnabled ? 1 : 0);
            child->setFlags(child->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
            // The id alone is not enough, since the same curve may be listed under several
            // toolpaths.
            if (select < 0 && int(i) == keptToolpath && e->GetId() == keptCurve) {
                setCurrentItem(child);
                curveSelected = true;
            }
        }
        item->setExpanded(true);
        // A kept curve that is no longer listed does not fall back on its toolpath; keptCurve must
        // be negative for that.
        if (select == int(i) || (select < 0 && int(i) == keptToolpath && keptCurve < 0 && !curveSelected))
            setCurrentItem(item);
    }
}

// For a curve, parentForChild decides between the index of its toolpath and -1. Rebuild wants the
// former, while ToggleSelectedToolpath passes false and so ignores curves.
int CViewCam_Tree::GetSelectedItemData(bool parentForChild) const
{
    const QTreeWidgetItem* item = currentItem();
    if (!item)
        return -1;
    if (item->parent())
        return parentForChild ? item->parent()->data(0, Qt::UserRole).toInt() : -1;
    return item->data(0, Qt::UserRole).toInt();
}

int CViewCam_Tree::GetSelectedChildData() const
{
    const QTreeWidgetItem* item = currentItem();
    return item && item->parent() ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Toolpaths change places only among themselves, and a curve never leaves its toolpath.
// dragMoveEvent asks this for the pointer's feedback, and DropItem asks again before changing
// anything.
bool CViewCam_Tree::CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const
{
    if (!dragged || !target || dragged == target)
        return false;
    if (IsToolpathItem(dragged))
        return IsToolpathItem(target) && target->data(0, Qt::UserRole).toInt() >= 0;
    // A curve: onto a curve of its own toolpath or onto that toolpath.
    return target == dragged->parent() || target->parent() == dragged->parent();
}

// Moves the dragged entry to the place the target held and returns true only if the list was
// changed. Both items are deleted by the Rebuild inside, so callers must not use them afterwards.
bool CViewCam_Tree::DropItem(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target)
{
    CCamDrawing* drawing = Drawing();
    if (!drawing || !CanDrop(dragged, target))
        return false;
    CToolpathList& list = drawing->m_toolpaths;
    const auto inRange = [&](int i) { return i >= 0 && i < int(list.size()); };
    drawing->SetUndoAction(kUndoToolpaths);
    bool moved = false;
    if (IsToolpathItem(dragged)) {
        const int from = dragged->data(0, Qt::UserRole).toInt(), to = target->data(0, Qt::UserRole).toInt();
        if (inRange(from) && inRange(to)) {
            // The target index applies after the detach. In A B C D, moving 0 to 2 gives B C A D,
            // and moving 3 to 1 gives A D B C.
            list.InsertOrAppend(to, list.DetachAt(from));
            moved = true;
        }
    } else {
        const int index = dragged->parent()->data(0, Qt::UserRole).toInt();
        if (inRange(index)) {
            CToolpath& toolpath = *list[size_t(index)];
            const uint32_t id = uint32_t(dragged->data(0, Qt::UserRole).toInt());
            const int from = toolpath.IndexOfCurve(id);
            // A drop on the toolpath itself means the last place: with four curves, 3.
            const int to = IsToolpathItem(target)
                               ? int(toolpath.m_curveIds.size()) - 1
                               : toolpath.IndexOfCurve(uint32_t(target->data(0, Qt::UserRole).toInt()));
            if (from >= 0 && to >= 0) {
                // Erasing first keeps the insertion in range, since to is at most the shortened
                // size. Ids 10 20 30 with from 0 and to 2 become 20 30, then 20 30 10.
                toolpath.m_curveIds.erase(toolpath.m_curveIds.begin() + from);
                toolpath.m_curveIds.insert(toolpath.m_curveIds.begin() + to, id);
                moved = true;
            }
        }
    }
    if (!moved) {
        // The undo action was set before the indexes were checked, so a drop that moved nothing
        // has to discard it.
        drawing->ResetUndoState();
        return false;
    }
    Rebuild(-1);
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(LoadString(IDS_ORDER_CAPTION));
    if (m_pView) {
        m_pView->ShowMessage(LoadString(IDS_ORDER_DONE));
        m_pView->EndCommand(false, true);
        if (m_pView->GetDocument())
            m_pView->GetDocument()->SetModifiedFlag(true);
    }
    return true;
}

// Switches the current toolpath on or off as one undo step. With a curve, the empty-list line or
// nothing current, the index is -1 and nothing happens.
bool CViewCam_Tree::ToggleSelectedToolpath()
{
    CCamDrawing* drawing = Drawing();
    const int index = GetSelectedItemData(false);
    if (!drawing || index < 0 || index >= int(drawing->m_toolpaths.size()))
        return false;
    CToolpath& toolpath = *drawing->m_toolpaths[size_t(index)];
    drawing->SetUndoAction(kUndoToolpaths);
    toolpath.m_bEnabled = toolpath.m_bEnabled ? 0 : 1;
    const std::string text = FormatC(LoadString(IDS_TOGGLE_TOOLPATH).c_str(), toolpath.m_strName.c_str());
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(text);
    // The list order is unchanged, so the index still names the same toolpath; the rebuild renews
    // its image and those of its curves.
    Rebuild(index);
    if (m_pView) {
        m_pView->ShowMessage(text);
        m_pView->EndCommand(false, true);
        if (m_pView->GetDocument())
            m_pView->GetDocument()->SetModifiedFlag(true);
    }
    return true;
}

void CViewCam_Tree::dragMoveEvent(QDragMoveEvent* event)
{
    const QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // Drags from other widgets are refused, because the dragged entry is taken to be this tree's
    // current item.
    if (event->source() == this && CanDrop(currentItem(), target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CViewCam_Tree::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    QTreeWidgetItem* dragged = currentItem();
    // The list changes and the tree is rebuilt: Qt moves no item itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (m_pView)
        m_pView->Guarded("CViewCam_Tree::DropItem", [&] { DropItem(dragged, target); });
}

void CViewCam_Tree::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // ToggleSelectedToolpath acts on the current item, so the clicked one must become current
    // first.
    if (item)
        setCurrentItem(item);
    if (m_pView)
        m_pView->Guarded("CViewCam_Tree::OnDblClk", [&] { ToggleSelectedToolpath(); });
    event->accept();
}
