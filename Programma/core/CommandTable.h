#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command words of the CAD command line ("CadComm.cmd"): each word with
// its description and the menu command it runs, and the fixed list of
// command categories the keyboard and alias editors show.
class CCommandTable
{
public:
    // Replaces the table with the file "CadComm.cmd" of the folder; a file
    // that cannot be read is reported and leaves the table empty.
    void Load(const std::string& folder);

    const std::string& GetWord(int index) const { return m_words[size_t(index)]; }
    const std::string& GetDescription(int index) const { return m_descriptions[size_t(index)]; }
    int GetCommandId(int index) const { return int(m_commandIds[size_t(index)]); }
    // The first entry whose word equals word exactly, or -1.
    int FindWord(const std::string& word) const;
    int GetCategoryCount() const { return int(m_categories.size()); }
    const std::string& GetCategory(int index) const { return m_categories[size_t(index)]; }

    std::vector<std::string> m_words;
    std::vector<std::string> m_descriptions;
    std::vector<uint32_t> m_commandIds;
    std::vector<std::string> m_categories;
};

// The program's command table, loaded at start-up.
extern CCommandTable g_CommandTable;
