/*
 * Cuts a typed line at each blank or line break in one pass, keeping empty tokens.
 */
#include "cad/input/CommandTokens.h"

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> tokens;
    if (line.empty())
        return tokens;
    std::string token;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != ' ' && c != '\r' && c != '\n') {
            token += c;
            continue;
        }
        if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n')
            ++i;
        tokens.push_back(std::move(token));
        token.clear();
    }
    // Pushed even when empty: "LINE " gives "LINE" and an empty token.
    tokens.push_back(std::move(token));
    return tokens;
}
