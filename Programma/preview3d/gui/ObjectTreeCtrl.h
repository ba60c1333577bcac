#pragma once

#include "preview3d/ObjectTree.h"

#include <QTreeWidget>

// The tree of the 3D Preview: groups and objects with check boxes. Ticking or
// unticking an item (mouse or space bar) gives all its descendants the same
// state and then emits checksChanged once.
class CObjectTreeCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CObjectTreeCtrl(QWidget* parent = nullptr);

    // Replaces the items by the tree's, with the three icons.
    void Fill(const std::vector<CObjectTreeItem>& tree);
    // The items and their checks as the model's tree.
    std::vector<CObjectTreeItem> GetTree() const;

signals:
    void checksChanged();

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    static void PropagateCheck(QTreeWidgetItem* item, Qt::CheckState state);

    bool m_filling = false;
};
