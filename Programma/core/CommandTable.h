#pragma once

#include <string>
#include <vector>

// The program's command words with their captions and categories, as the
// shell loads them from "CadComm.cmd" at start-up (one global table).
class CCommandTable
{
public:
    void Add(const std::string& name, const std::string& caption, int category);
    void RemoveAll() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The index must lie in 0..count-1.
    const std::string& GetName(int index) const { return m_entries[index].name; }
    const std::string& GetCaption(int index) const { return m_entries[index].caption; }
    int GetCategory(int index) const { return m_entries[index].category; }
    // Index of the command whose word equals name exactly, or -1.
    int Find(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        std::string caption;
        int category;
    };
    std::vector<Entry> m_entries;
};

extern CCommandTable g_commandTable;
