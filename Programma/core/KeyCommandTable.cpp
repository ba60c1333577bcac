/*
 * Keeps key bindings in a map and moves them to and from a text file, one record of two text
 * fields a line. Load and Save both use the path given by SetPath, and CRecordParser reads and
 * writes the fields.
 */
#include "core/KeyCommandTable.h"

#include "core/MessageService.h"
#include "core/RecordParser.h"
#include "core/TextFile.h"

#include <sys/stat.h>

namespace {

bool NamesUserCommand(const std::string& command)
{
    return command.size() >= 2 && (command[0] == 'M' || command[0] == 'm') && command[1] == '_';
}

} // namespace

CKeyCommandTable g_KeyCommandTable;

bool CKeyCommandTable::Load(const UserCommandFinder& findUserCommand)
{
    // Emptied before the file is looked at, so a failed load leaves no bindings.
    m_bindings.clear();
    struct stat st {};
    if (::stat(m_strPath.c_str(), &st) != 0)
        return false;

    std::vector<std::string> lines;
    CFileException error;
    if (!ReadTextFileLines(m_strPath, lines, &error)) {
        ReportFileException(m_strPath, error);
        return false;
    }

    CRecordParser parser;
    for (std::string& record : lines) {
        // Save takes the last separator off each record; the parser gets a line end in its place.
        record += '\n';
        std::string key, command;
        if (!parser.NextTextField(record, key) || !parser.NextTextField(record, command))
            continue;
        // Without a finder every "M_" binding is dropped, and a later Save would write the file
        // without them.
        if (NamesUserCommand(command) && !(findUserCommand && findUserCommand(command)))
            continue;
        // When a key is repeated, the last line wins.
        m_bindings[key] = command;
    }
    return true;
}

bool CKeyCommandTable::Save() const
{
    CRecordParser parser;
    std::vector<std::string> lines;
    lines.reserve(m_bindings.size());
    for (const auto& [key, command] : m_bindings) {
        std::string record;
        parser.AppendTextField(record, key);
        parser.AppendTextField(record, command);
        record.pop_back(); // the last separator; the file writer ends the line
        lines.push_back(std::move(record));
    }
    CFileException error;
    if (!WriteTextFileLines(m_strPath, lines, &error)) {
        ReportFileException(m_strPath, error);
        return false;
    }
    return true;
}

bool CKeyCommandTable::Lookup(const std::string& key, std::string& command) const
{
    auto it = m_bindings.find(key);
    if (it == m_bindings.end())
        return false;
    command = it->second;
    return true;
}
