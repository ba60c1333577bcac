/*
 * Keeps a map from key text to tree row beside the property tree, so that rows can be found
 * without walking the tree. The AddItem overloads insert through Keyed, which records the key, and
 * then set label and description; integer keys are turned into decimal text first. The map holds
 * plain pointers, so it has to follow each deletion, which OnDeletingItem and DeleteAllItems take
 * care of.
 */
#include "ui/proptree/KeyedPropertyTreeCtrl.h"

#include "core/StringTable.h"

#include <cstdlib>

CKeyedPropertyTreeCtrl::CKeyedPropertyTreeCtrl(QWidget* parent, unsigned options, int id)
    : CPropertyTreeCtrl(parent, options, id)
{
    SetGutterFace(false);
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::AddCategory(const QString& label)
{
    // A null parent is passed for categories, and styling is skipped when the insertion gives
    // null.
    CPropertyTreeItem* item = InsertItem(new CPropertyTreeItem, nullptr);
    if (item) {
        item->SetCategoryBackColor(m_categoryBack);
        item->SetCategoryTextColor(m_categoryText);
        item->SetLabel(label);
    }
    return item;
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::AddCategory(int labelStringId)
{
    return AddCategory(QString::fromStdString(LoadString(labelStringId)));
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::Keyed(CPropertyTreeItem* item, CPropertyTreeItem* parent,
                                                 const char* key)
{
    // The key is recorded only after a successful insertion, so a refused item leaves an earlier
    // entry intact. When a key is reused, the older row stays in the tree but that key no longer
    // finds it.
    if (!InsertItem(item, parent))
        return nullptr;
    if (key)
        m_keys[QString::fromUtf8(key)] = item;
    m_inserted.insert(item);
    return item;
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent,
                                                   const char* key, const char* label,
                                                   const char* description)
{
    if (!Keyed(item, parent, key))
        return nullptr;
    if (label)
        item->SetLabel(QString::fromUtf8(label));
    if (description)
        item->SetDescription(QString::fromUtf8(description));
    return item;
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent,
                                                   int key, const char* label, const char* description)
{
    // The temporary byte array lives until the call returns, long enough for Keyed to copy the
    // text. Key 12 is stored as "12", so both FindItem overloads reach it.
    return AddItem(item, parent, QByteArray::number(key).constData(), label, description);
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent,
                                                   const char* key, int labelId, int descriptionId)
{
    if (!Keyed(item, parent, key))
        return nullptr;
    if (labelId)
        item->SetLabel(labelId);
    if (descriptionId)
        item->SetDescription(descriptionId);
    return item;
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::AddItem(CPropertyTreeItem* item, CPropertyTreeItem* parent,
                                                   int key, int labelId, int descriptionId)
{
    return AddItem(item, parent, QByteArray::number(key).constData(), labelId, descriptionId);
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::FindItem(const QString& key) const
{
    // The text must match exactly: a row stored under "07" is not found by the number 7.
    const auto it = m_keys.find(key);
    return it == m_keys.end() ? nullptr : it->second;
}

CPropertyTreeItem* CKeyedPropertyTreeCtrl::FindItem(int key) const
{
    return FindItem(QString::number(key));
}

void CKeyedPropertyTreeCtrl::GetItemKey(const CPropertyTreeItem* item, QString& key) const
{
    key.clear();
    // Searches by row, so the cost grows with the number of keys. A row with several keys yields
    // the first in text order, where "10" comes before "9".
    for (const auto& [text, keyed] : m_keys)
        if (keyed == item) {
            key = text;
            return;
        }
}

int CKeyedPropertyTreeCtrl::GetItemIntKey(const CPropertyTreeItem* item) const
{
    QString key;
    GetItemKey(item, key);
    if (key.isEmpty())
        return -1;
    // Text that does not start with a number gives 0, and a stored key of -1 cannot be told from
    // no key.
    return static_cast<int>(std::atol(key.toUtf8().constData()));
}

void CKeyedPropertyTreeCtrl::DeleteAllItems()
{
    CPropertyTreeCtrl::DeleteAllItems();
    m_keys.clear();
    m_inserted.clear();
}

void CKeyedPropertyTreeCtrl::OnDeletingItem(CPropertyTreeItem* item)
{
    for (auto it = m_keys.begin(); it != m_keys.end();)
        it = it->second == item ? m_keys.erase(it) : std::next(it);
    m_inserted.erase(item);
}
