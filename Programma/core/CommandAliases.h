#pragma once

#include <map>
#include <string>

// The command aliases: alias -> command word, and command word -> alias.
// The command interpreters look aliases up in the first; the alias list
// edits both.
extern std::map<std::string, std::string> g_aliasToCommand;
extern std::map<std::string, std::string> g_commandToAlias;
