#pragma once

#include <QColor>
#include <QFont>
#include <QTreeWidget>

#include <map>

// A tree whose chosen items are drawn in their own colour and font, and
// whose bold items use the bold font. Styles follow the items: deleting an
// item through the control drops its style.
class CTreeCtrlEx : public QTreeWidget
{
    Q_OBJECT

public:
    struct ItemStyle {
        QColor color;   // invalid: the window-text colour
        QString family; // empty: the control's font
        int pointSize = -1;
        bool italic = false;
    };

    explicit CTreeCtrlEx(QWidget* parent = nullptr, int id = 0);

    void SetItemBold(QTreeWidgetItem* item, bool bold);
    bool IsItemBold(const QTreeWidgetItem* item) const;
    void SetItemStyle(QTreeWidgetItem* item, const ItemStyle& style);
    bool HasItemStyle(const QTreeWidgetItem* item) const { return m_styles.count(item) != 0; }
    void DeleteItem(QTreeWidgetItem* item);
    void DeleteAllItems();

    // The font and colour an item is drawn with now: a styled item that is
    // neither selected nor drop-highlighted, or any styled item while the
    // tree lacks the focus, takes its style; other items the control's own.
    QFont ItemFont(const QTreeWidgetItem* item) const;
    QColor ItemColor(const QTreeWidgetItem* item) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    bool UsesStyle(const QTreeWidgetItem* item) const;
    void DropStyles(QTreeWidgetItem* item);

    std::map<const QTreeWidgetItem*, ItemStyle> m_styles;
};
