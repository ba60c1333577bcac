#include "core/CommandTable.h"

CCommandTable g_commandTable;

void CCommandTable::Add(const std::string& name, const std::string& caption, int category)
{
    m_entries.push_back({name, caption, category});
}

int CCommandTable::Find(const std::string& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return static_cast<int>(i);
    return -1;
}
