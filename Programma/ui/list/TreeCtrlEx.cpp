/*
 * Draws chosen tree items in a colour and font of their own by painting their text a second time
 * over the row Qt has drawn. Styles sit in a map keyed by item pointer, while the bold flag is
 * stored in the item itself. UsesStyle decides whether a style applies at the moment, and
 * ItemFont, ItemColor and drawRow all follow it. Items must be deleted through DeleteItem or
 * DeleteAllItems so that the map keeps no pointer to a dead item.
 */
#include "ui/list/TreeCtrlEx.h"

#include <QPainter>

namespace {
constexpr int BoldRole = Qt::UserRole + 20;
}

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent, int id) : QTreeWidget(parent)
{
    setProperty("ctrlId", id);
    setHeaderHidden(true);
    // Painted whole, without erasing first: no flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTreeCtrlEx::SetItemBold(QTreeWidgetItem* item, bool bold)
{
    if (!item)
        return;
    item->setData(0, BoldRole, bold);
    QFont f = item->font(0);
    f.setBold(bold);
    item->setFont(0, f);
}

bool CTreeCtrlEx::IsItemBold(const QTreeWidgetItem* item) const
{
    return item && item->data(0, BoldRole).toBool();
}

void CTreeCtrlEx::SetItemStyle(QTreeWidgetItem* item, const ItemStyle& style)
{
    if (item)
        m_styles[item] = style;
    viewport()->update();
}

// Walks the whole subtree, because deleting an item also deletes its children. It has to run
// before the delete, while the child pointers can still be followed.
void CTreeCtrlEx::DropStyles(QTreeWidgetItem* item)
{
    m_styles.erase(item);
    for (int i = 0; i < item->childCount(); ++i)
        DropStyles(item->child(i));
}

void CTreeCtrlEx::DeleteItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    DropStyles(item);
    delete item;
}

void CTreeCtrlEx::DeleteAllItems()
{
    m_styles.clear();
    clear();
}

bool CTreeCtrlEx::UsesStyle(const QTreeWidgetItem* item) const
{
    if (!item || !m_styles.count(item))
        return false;
    // A selected item in a focused tree keeps the control's own look, so its text stays legible on
    // the highlight.
    return !item->isSelected() || !hasFocus();
}

QFont CTreeCtrlEx::ItemFont(const QTreeWidgetItem* item) const
{
    QFont f = font();
    if (UsesStyle(item)) {
        const ItemStyle& style = m_styles.at(item);
        // Size and italic count only together with a family; a style without one changes just the
        // colour.
        if (!style.family.isEmpty()) {
            f.setFamily(style.family);
            if (style.pointSize > 0)
                f.setPointSize(style.pointSize);
            f.setItalic(style.italic);
        }
    }
    // Bold comes from the item's flag, never from the style, and so is set last.
    f.setBold(IsItemBold(item));
    return f;
}

QColor CTreeCtrlEx::ItemColor(const QTreeWidgetItem* item) const
{
    if (UsesStyle(item)) {
        const QColor c = m_styles.at(item).color;
        return c.isValid() ? c : palette().color(QPalette::Text);
    }
    return item && item->isSelected() ? palette().color(QPalette::HighlightedText)
                                      : palette().color(QPalette::Text);
}

void CTreeCtrlEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    const QTreeWidgetItem* item = itemFromIndex(index);
    if (!UsesStyle(item))
        return;
    // The styled text covers the control's own, on the window colour.
    const QRect cell = visualRect(index);
    const QFont f = ItemFont(item);
    const QFontMetrics fm(f);
    QRect text(cell.left() + 2, cell.top() + 1, fm.horizontalAdvance(item->text(0)) + 4, cell.height() - 1);
    painter->save();
    painter->fillRect(text.intersected(cell), palette().color(QPalette::Base));
    painter->setFont(f);
    painter->setPen(ItemColor(item));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item->text(0));
    painter->restore();
}
