/*
 * Fills the command table from a comma-separated file and finds words in it. Word, description and
 * command id sit at the same index of three parallel arrays, so an entry must be added to all
 * three or to none. Categories come from the string table and do not depend on the file.
 */
#include "core/CommandTable.h"

#include "core/FileException.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "core/RecordParser.h"
#include "core/StringTable.h"
#include "core/TextFile.h"

#include <algorithm>

CCommandTable g_CommandTable;

void CCommandTable::Load(const std::string& folder)
{
    // Every array starts empty: a second load must not pair the new words
    // with the ids or categories of the first.
    m_words.clear();
    m_descriptions.clear();
    m_commandIds.clear();
    m_categories.clear();
    // The order of these ids fixes the index that GetCategory takes.
    for (int id : {63151, 63148, 63149, 63150, 63153, 63215, 63222, 63233, 63242, 63628, 63688, 63843, 63276,
                   64041, 63152})
        m_categories.push_back(LoadString(id));

    const std::string path = JoinPath(folder, "CadComm.cmd");
    std::vector<std::string> lines;
    CFileException error;
    if (!ReadTextFileLines(path, lines, &error)) {
        ReportFileException(path, error);
        return;
    }
    const CRecordParser parser(',', '"');
    for (const std::string& line : lines) {
        std::string record = line + "\n";
        std::string word, description;
        long stringId = 0, commandId = 0;
        // The fields are read in file order, and a line lacking one is skipped before anything is
        // stored, which keeps the arrays in step.
        if (!parser.NextTextField(record, word) || !parser.NextTextField(record, description) ||
            !parser.NextLong(record, stringId) || !parser.NextLong(record, commandId))
            continue;
        if (description.empty()) {
            // String-table prompts hold the description, a line feed and a tooltip.
            description = LoadString(int(stringId));
            // "Draw a line\nLine" becomes "Draw a line"; without a line feed find gives npos and
            // the whole text stays.
            description = description.substr(0, description.find('\n'));
        }
        m_words.push_back(word);
        m_descriptions.push_back(description);
        m_commandIds.push_back(uint32_t(commandId));
    }
}

int CCommandTable::FindWord(const std::string& word) const
{
    // A linear search, so the first of several equal words wins.
    const auto it = std::find(m_words.begin(), m_words.end(), word);
    return it == m_words.end() ? -1 : int(it - m_words.begin());
}
