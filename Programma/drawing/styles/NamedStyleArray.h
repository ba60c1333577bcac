#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// Upper-cased key of a style name: names of one table differ in more than
// letter case.
std::string StyleNameKey(const std::string& name);

// Owned styles in index order with an index of their upper-cased names.
// Named entries are indexed with no duplicates; unnamed entries (removed
// slots of a drawing's table) keep their index and are never indexed.
// T needs a public `name` and a copy assignment.
template <class T> class CNamedStyleArray : public std::vector<std::unique_ptr<T>>
{
public:
    CNamedStyleArray() = default;
    virtual ~CNamedStyleArray() = default;
    CNamedStyleArray(const CNamedStyleArray&) = delete;
    CNamedStyleArray& operator=(const CNamedStyleArray&) = delete;

    int GetCount() const { return int(this->size()); }
    T* GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? (*this)[size_t(index)].get() : nullptr;
    }
    bool IsValidIndex(int index) const { return GetAt(index) && !GetAt(index)->name.empty(); }

    // Index of the named entry, -1 when absent.
    int IndexOfName(const std::string& name) const
    {
        auto it = m_index.find(StyleNameKey(name));
        return it == m_index.end() ? -1 : it->second;
    }

    // Appends a copy; -1 when a named entry of that name exists.
    int AddCopy(const T& item)
    {
        if (!item.name.empty() && IndexOfName(item.name) >= 0)
            return -1;
        auto copy = std::make_unique<T>();
        *copy = item;
        return Append(copy);
    }
    // Takes the object over; on -1 the caller keeps it.
    int Append(std::unique_ptr<T>& item)
    {
        if (!item->name.empty()) {
            if (IndexOfName(item->name) >= 0)
                return -1;
            m_index[StyleNameKey(item->name)] = GetCount();
        }
        this->push_back(std::move(item));
        return GetCount() - 1;
    }

    // While the name is taken it becomes the entry name + "_1", "_2" ...
    void MakeUniqueName(T* item) const
    {
        const std::string base = item->name;
        for (int k = 1; !item->name.empty() && IndexOfName(item->name) >= 0; ++k)
            item->name = base + "_" + std::to_string(k);
    }

    void RebuildIndex()
    {
        m_index.clear();
        for (int i = 0; i < GetCount(); ++i)
            if (!GetAt(i)->name.empty())
                m_index.emplace(StyleNameKey(GetAt(i)->name), i);
    }
    // Deletes the entry; later indices move down.
    void RemoveAt(int index)
    {
        if (index < 0 || index >= GetCount())
            return;
        this->erase(this->begin() + index);
        RebuildIndex();
    }
    // Empties the entry's name; the slot keeps its index.
    void RemoveKeepingIndex(int index)
    {
        if (T* item = GetAt(index); item && !item->name.empty()) {
            m_index.erase(StyleNameKey(item->name));
            item->name.clear();
        }
    }
    void RemoveAll()
    {
        this->clear();
        m_index.clear();
    }

private:
    std::map<std::string, int> m_index;
};
