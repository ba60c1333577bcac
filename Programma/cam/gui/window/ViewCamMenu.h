#pragma once

#include <vector>

class CCommandMap;
class CViewCam;

// A menu or toolbar command that becomes a command word: parsed words run
// at once (echoed after the prompt), the others are written into the
// command line and run from there.
struct SCamMenuWord {
    unsigned id;
    const char* word;
    bool parse;
};
const std::vector<SCamMenuWord>& CamMenuWords();

// The view's commands and the states of the whole command range,
// registered on its frame's command map.
void InstallViewCamCommands(CCommandMap& commands, CViewCam& view);
