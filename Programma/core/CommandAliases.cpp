#include "core/CommandAliases.h"

std::map<std::string, std::string> g_aliasToCommand;
std::map<std::string, std::string> g_commandToAlias;
