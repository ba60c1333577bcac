#pragma once

#include "ui/proptree/PropertyTreeCtrl.h"

#include <map>
#include <set>

// The property tree of a properties dialog: rows carry a key (a text, or a
// number written as text) by which the dialog finds them again, and
// categories are made in one call with the dialog's colours.
class CKeyedPropertyTreeCtrl : public CPropertyTreeCtrl
{
    Q_OBJECT

public:
    explicit CKeyedPropertyTreeCtrl(QWidget* parent = nullptr, unsigned options = 0, int id = 0);

    CPropertyTreeItem* AddCategory(const QString& label);
    CPropertyTreeItem* AddCategory(int labelStringId);
    // Inserts the caller's item under parent; null when not inserted. A null
    // key, label or description sets nothing; a key replaces an earlier
    // entry with the same text.
    CPropertyTreeItem* AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent, const char* key,
                               const char* label, const char* description);
    CPropertyTreeItem* AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent, int key, const char* label,
                               const char* description);
    // String-table ids; 0 sets nothing.
    CPropertyTreeItem* AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent, const char* key,
                               int labelId, int descriptionId);
    CPropertyTreeItem* AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent, int key, int labelId,
                               int descriptionId);

    CPropertyTreeItem* FindItem(const QString& key) const;
    CPropertyTreeItem* FindItem(int key) const;
    void GetItemKey(const CPropertyTreeItem* item, QString& key) const;
    // -1 without key.
    int GetItemIntKey(const CPropertyTreeItem* item) const;
    void DeleteAllItems();

    QColor GetCategoryBackColor() const { return m_categoryBack; }
    QColor GetCategoryTextColor() const { return m_categoryText; }

protected:
    // A deleted row leaves no key behind that would point at freed memory.
    void OnDeletingItem(CPropertyTreeItem* item) override;

private:
    CPropertyTreeItem* Keyed(CPropertyTreeItem* item, CPropertyTreeItem* parent, const char* key);

    std::map<QString, CPropertyTreeItem*> m_keys;
    std::set<CPropertyTreeItem*> m_inserted;
    QColor m_categoryBack = QColor(0, 90, 132);
    QColor m_categoryText = QColor(255, 255, 255);
};
