/*
 * Loads and saves the pairs of alias and command word held in two global maps. Loading fills both
 * maps and keeps them inverse to each other; saving writes from the alias map alone and relies on
 * that.
 */
#include "core/CommandAliases.h"

#include "core/MessageService.h"
#include "core/RecordParser.h"
#include "core/TextFile.h"

#include <sys/stat.h>

std::map<std::string, std::string> g_aliasToCommand;
std::map<std::string, std::string> g_commandToAlias;

bool LoadCommandAliases(const std::string& path)
{
    // Cleared before the file is looked for, so a missing or unreadable file leaves no old pairs
    // behind.
    g_aliasToCommand.clear();
    g_commandToAlias.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    std::vector<std::string> lines;
    CFileException error;
    if (!ReadTextFileLines(path, lines, &error)) {
        ReportFileException(path, error);
        return false;
    }
    CRecordParser parser;
    for (std::string& record : lines) {
        record += '\n';
        std::string alias, command;
        if (!parser.NextTextField(record, alias) || !parser.NextTextField(record, command) || alias.empty() ||
            command.empty())
            continue;
        // Keep the maps each other's inverse.
        if (auto old = g_commandToAlias.find(command); old != g_commandToAlias.end())
            g_aliasToCommand.erase(old->second);
        // With L held for LINE, reading L for LAYER removes LINE from the second map; otherwise
        // LINE would still name an alias that now runs another command.
        if (auto old = g_aliasToCommand.find(alias); old != g_aliasToCommand.end())
            g_commandToAlias.erase(old->second);
        g_aliasToCommand[alias] = command;
        g_commandToAlias[command] = alias;
    }
    return true;
}

bool SaveCommandAliases(const std::string& path)
{
    CRecordParser parser;
    std::vector<std::string> lines;
    // The map is ordered, so the file comes out sorted by alias.
    for (const auto& [alias, command] : g_aliasToCommand) {
        std::string record;
        parser.AppendTextField(record, alias);
        parser.AppendTextField(record, command);
        // Drops the character after the last field; loading adds a line feed to each line in its
        // place.
        record.pop_back();
        lines.push_back(std::move(record));
    }
    CFileException error;
    if (!WriteTextFileLines(path, lines, &error)) {
        ReportFileException(path, error);
        return false;
    }
    return true;
}
