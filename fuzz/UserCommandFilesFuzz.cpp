// The user command readers: the first byte chooses the script language, the
// rest is split at the first NUL into a ".ucm" settings file and its script.
// Besides crashes and sanitizer reports, a fault is a registered command
// whose script the checker does not find the function in.

#include "FuzzFiles.h"

#include "cad/ScriptSource.h"
#include "cad/UserCommandMenu.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = MakeFuzzFolder("tf_user_commands");
    if (size == 0)
        return 0;
    const int language = data[0] % 3;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = rest.find('\0');
    const std::string settings = rest.substr(0, split);
    const std::string script = split == std::string::npos ? std::string() : rest.substr(split + 1);

    CScriptSource source;
    source.SetText(script, language);
    // Every head found is found again by its name (an unknown language finds none).
    for (const std::string& name : source.GetFunctions())
        if ((source.FindFunction(name) < 0) != (language == 2))
            std::abort();

    const std::string scriptPath = folder + "script.txt";
    WriteFuzzFile(scriptPath, reinterpret_cast<const uint8_t*>(script.data()), script.size());
    const std::string ucm = "[Settings]\nScriptFileName=" + scriptPath +
                            "\nScriptLanguage=" + std::to_string(language) + "\n" + settings;
    WriteFuzzFile(folder + "cmd.ucm", reinterpret_cast<const uint8_t*>(ucm.data()), ucm.size());
    CUserCommandMenu::Load(folder);
    std::string file, function;
    int registered = -1;
    if (CUserCommandMenu::FindCommand("CMD", &file, &function, &registered, nullptr) >= 0) {
        CScriptSource check;
        if (!check.Load(file, registered) || check.FindFunction(function) < 0)
            std::abort();
    }
    return 0;
}
