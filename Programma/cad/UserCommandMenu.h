#pragma once

#include <string>
#include <vector>

// The user commands: each ".ucm" settings file of the "UserCommands" folder
// registers its file name, in upper case, as a command naming a function of
// a script file. Loading drops (and deletes) the files whose script is
// missing or lacks the function; a script that exists but cannot be read
// now is only skipped, so a passing failure keeps the registration.
class CUserCommandMenu
{
public:
    static void Load(const std::string& folder);
    // The index of the command (any letter case), -1 when none; the outputs
    // that are not null are filled on a match.
    static int FindCommand(const std::string& name, std::string* scriptFile, std::string* function,
                           int* language, std::string* menuName);
    static bool GetCommand(int index, std::string* name, std::string* scriptFile, std::string* function,
                           int* language, std::string* menuName);
    static int GetCount();

private:
    struct Command {
        std::string name;
        std::string scriptFile;
        std::string function;
        int language = 0;
        std::string menuName;
    };
    static std::vector<Command>& Commands();
};
