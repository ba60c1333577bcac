#pragma once

#include <vector>

class CCommandMap;
class CViewCad;

// A menu or toolbar command that becomes a command word: echoed words run as
// if typed after the prompt (the word shows once), the others are written
// into the command line and run from there.
struct SCadMenuWord {
    unsigned id;
    const char* word;
    bool echo;
};
const std::vector<SCadMenuWord>& CadMenuWords();

// The view's commands and their states, registered on its frame's command map.
void InstallViewCadCommands(CCommandMap& commands, CViewCad& view);
