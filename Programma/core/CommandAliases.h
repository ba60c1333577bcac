#pragma once

#include <map>
#include <string>

// The command aliases: alias -> command word, and command word -> alias.
// The command interpreters look aliases up in the first; the alias list
// edits both.
extern std::map<std::string, std::string> g_aliasToCommand;
extern std::map<std::string, std::string> g_commandToAlias;

// The alias file in the user data folder: one pair a line, the alias and
// the command word, both in double quotes.
inline constexpr const char* kCommandAliasFileName = "CommandAliases.txt";

// Replaces both maps with the file's pairs. False without a message when the
// file does not exist (the maps are then empty); false after the file-error
// report when it cannot be read. Lines that cannot be read are skipped; a
// later pair for the same alias or command replaces the earlier one.
bool LoadCommandAliases(const std::string& path);
// Writes every pair, replacing the file atomically; false after the
// file-error report when it cannot be written (the old file stays).
bool SaveCommandAliases(const std::string& path);
