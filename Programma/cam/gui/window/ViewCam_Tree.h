#pragma once

#include <QTreeWidget>

#include <functional>

class CCamDrawing;
class CViewCam;
class QMenu;

// The toolpath tree of a CAM window: one item per toolpath (its index as
// item data) with its curves under it in machining order (their ids as
// item data). A double click enables or disables a toolpath; dragging
// reorders toolpaths, or curves inside one toolpath. Qt never moves the
// items itself: a drop changes the toolpath list and the tree is rebuilt.
class CViewCam_Tree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CViewCam_Tree(QWidget* parent = nullptr);

    void SetView(CViewCam* view) { m_pView = view; }
    // Refills the tree; select -1 keeps the toolpath or curve chosen before.
    void Rebuild(int select);
    // The toolpath index of the selected item; for a curve item its
    // toolpath's with parentForChild, else -1; -1 with nothing selected.
    int GetSelectedItemData(bool parentForChild) const;
    // The curve id of a selected curve item, else -1.
    int GetSelectedChildData() const;
    static int GetToolpathImage(int kind, bool enabled) { return 2 * kind + (enabled ? 1 : 0); }
    bool CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const;
    bool DropItem(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target);
    // Double click on a toolpath item: enabled on or off, as one undo step.
    bool ToggleSelectedToolpath();
    // The toolpath menu at the client point; the chosen command goes to the
    // window's commands, as if chosen in the CAM window's own menu.
    void ShowContextMenu(QPoint at);
    // Picks an item of the menu (tests choose one); null: the menu's own loop.
    std::function<unsigned(QMenu& menu, QPoint screen)> m_menuTracker;

protected:
    void dropEvent(QDropEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Characters typed in the tree go to the command line.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CCamDrawing* Drawing() const;
    CViewCam* m_pView = nullptr;
};
