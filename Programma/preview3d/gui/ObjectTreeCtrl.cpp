/*
 * Shows a two-level tree of groups and objects with check boxes and reads it back as plain items.
 * Fill rebuilds the widget from the items, and GetTree collects texts, data and check states from
 * it. A click on a box passes its state down to the children, after which checksChanged is emitted
 * once. The flag m_filling marks the changes made by the code itself, so that OnItemChanged
 * ignores them.
 */
#include "preview3d/gui/ObjectTreeCtrl.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kDataRole = Qt::UserRole;

// Small drawn icons: a folder for groups, a solid for objects, a picture for
// background pictures.
QIcon makeIcon(int image)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case CObjectTreeItem::GroupImage:
        p.setBrush(QColor(230, 190, 80));
        p.setPen(QColor(150, 110, 20));
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 3);
        break;
    case CObjectTreeItem::ObjectImage:
        p.setBrush(QColor(90, 160, 230));
        p.setPen(QColor(30, 80, 150));
        p.drawPolygon(QPolygon(
            {QPoint(8, 1), QPoint(15, 5), QPoint(15, 12), QPoint(8, 15), QPoint(1, 12), QPoint(1, 5)}));
        break;
    // Taken for the picture image and for any other value.
    default:
        p.setBrush(QColor(250, 250, 250));
        p.setPen(QColor(90, 90, 90));
        p.drawRect(1, 2, 14, 12);
        p.setBrush(QColor(80, 170, 90));
        p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(7, 6), QPoint(11, 13)}));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

CObjectTreeCtrl::CObjectTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    setStyleSheet("QTreeWidget { background: white; }");
    // itemChanged reports changes made by code as well as clicks, hence the m_filling check in the
    // slot.
    connect(this, &QTreeWidget::itemChanged, this, &CObjectTreeCtrl::OnItemChanged);
}

void CObjectTreeCtrl::Fill(const std::vector<CObjectTreeItem>& tree)
{
    // The items belong to the tree as soon as they are constructed, so each setter below would
    // otherwise run OnItemChanged. For the same reason filling emits no checksChanged.
    m_filling = true;
    clear();
    for (const CObjectTreeItem& group : tree) {
        auto* groupItem = new QTreeWidgetItem(this, QStringList(QString::fromStdString(group.text)));
        groupItem->setIcon(0, makeIcon(group.image));
        groupItem->setData(0, kDataRole, group.data);
        groupItem->setFlags(groupItem->flags() | Qt::ItemIsUserCheckable);
        groupItem->setCheckState(0, group.checked ? Qt::Checked : Qt::Unchecked);
        for (const CObjectTreeItem& child : group.children) {
            auto* item = new QTreeWidgetItem(groupItem, QStringList(QString::fromStdString(child.text)));
            item->setIcon(0, makeIcon(child.image));
            item->setData(0, kDataRole, child.data);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, child.checked ? Qt::Checked : Qt::Unchecked);
        }
        groupItem->setExpanded(true);
    }
    m_filling = false;
}

std::vector<CObjectTreeItem> CObjectTreeCtrl::GetTree() const
{
    std::vector<CObjectTreeItem> tree;
    for (int g = 0; g < topLevelItemCount(); ++g) {
        const QTreeWidgetItem* groupItem = topLevelItem(g);
        CObjectTreeItem group;
        group.text = groupItem->text(0).toStdString();
        group.data = groupItem->data(0, kDataRole).toUInt();
        group.checked = groupItem->checkState(0) == Qt::Checked;
        for (int c = 0; c < groupItem->childCount(); ++c) {
            const QTreeWidgetItem* item = groupItem->child(c);
            CObjectTreeItem child;
            child.text = item->text(0).toStdString();
            child.data = item->data(0, kDataRole).toUInt();
            child.checked = item->checkState(0) == Qt::Checked;
            // The icon cannot be turned back into an image number, so it is derived from the kind
            // in the data: values from 3 * kObjectKindFactor to just below 4 * kObjectKindFactor
            // are pictures.
            child.image = child.data / kObjectKindFactor == 3 ? CObjectTreeItem::PictureImage
                                                              : CObjectTreeItem::ObjectImage;
            group.children.push_back(child);
        }
        tree.push_back(group);
    }
    return tree;
}

// Each setCheckState emits itemChanged again, so the caller must have set m_filling. Parents are
// not touched: unchecking a child leaves its group's box as it was.
void CObjectTreeCtrl::PropagateCheck(QTreeWidgetItem* item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        item->child(i)->setCheckState(0, state);
        PropagateCheck(item->child(i), state);
    }
}

void CObjectTreeCtrl::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling || column != 0)
        return;
    m_filling = true;
    PropagateCheck(item, item->checkState(0));
    m_filling = false;
    // Emitted after all children have their new state, so a listener that calls GetTree sees the
    // final checks.
    emit checksChanged();
}
