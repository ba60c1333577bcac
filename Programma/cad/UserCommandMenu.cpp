/*
 * Keeps one process-wide list of user commands, rebuilt from a folder of registration files by
 * Load and read by the lookups. Load validates each registration against its script before listing
 * it and deletes some of the files that fail, so it changes the disk as well as memory. An index
 * is a position in the list and holds only until the next Load.
 */
#include "cad/UserCommandMenu.h"

#include "cad/ScriptSource.h"
#include "core/FileException.h"
#include "core/FileNames.h"
#include "core/IniDocument.h"
#include "core/MessageService.h"
#include "core/SettingsFile.h"
#include "core/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kExtension = ".ucm";
constexpr const char* kSection = "Settings";

std::string Upper(std::string text)
{
    // The unsigned char parameter matters because toupper is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

std::vector<CUserCommandMenu::Command>& CUserCommandMenu::Commands()
{
    // Being local to the function, the list is constructed on first use, whatever the order in
    // which other static objects are initialised.
    static std::vector<Command> commands;
    return commands;
}

void CUserCommandMenu::Load(const std::string& folder)
{
    std::vector<Command>& commands = Commands();
    commands.clear();
    const size_t extensionLength = std::string(kExtension).size();
    for (const auto& [fileName, isFolder] : ListFolder(folder)) {
        if (isFolder || !MatchFileNamePattern(fileName, std::string("*") + kExtension))
            continue;
        const std::string path = JoinPath(folder, fileName);
        // A registration that cannot be read says nothing about its script:
        // it is reported and kept, not taken for one without a script.
        std::string bytes;
        CFileException unreadable;
        // The bytes serve only as a readability test. Without it, an unreadable file could yield
        // the empty default for ScriptFileName and be deleted below.
        if (!ReadFileBytes(path, bytes, &unreadable, CIniDocument::kMaxFileBytes)) {
            ReportFileException(path, unreadable);
            continue;
        }
        CSettingsFile settings(path, 0);
        Command command;
        // The pattern match guarantees the extension, so cutting its length leaves the bare name:
        // "draw.ucm" becomes "DRAW".
        command.name = Upper(fileName.substr(0, fileName.size() - extensionLength));
        command.scriptFile = settings.GetString(kSection, "ScriptFileName", "");
        command.function = settings.GetString(kSection, "Function", "");
        command.language = settings.GetInt(kSection, "ScriptLanguage", 0);
        command.menuName = settings.GetString(kSection, "MenuName", "");
        settings.GetInt(kSection, "MenuNamePos", 999);
        std::error_code error;
        if (command.scriptFile.empty() || !std::filesystem::exists(command.scriptFile, error)) {
            std::remove(path.c_str());
            continue;
        }
        CScriptSource source;
        if (!source.Load(command.scriptFile, command.language))
            continue;
        // Only a script that has loaded can show that the function is absent, so this test must
        // stay after Load. The removal is permanent: the registration is gone from the folder, not
        // just from the list.
        if (source.FindFunction(command.function) < 0) {
            std::remove(path.c_str());
            continue;
        }
        commands.push_back(std::move(command));
    }
}

int CUserCommandMenu::FindCommand(const std::string& name, std::string* scriptFile, std::string* function,
                                  int* language, std::string* menuName)
{
    // Stored names are already upper case, so converting the key once makes the comparison ignore
    // case. If two names coincide, the first in the list wins.
    const std::string key = Upper(name);
    const std::vector<Command>& commands = Commands();
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i].name == key) {
            GetCommand(int(i), nullptr, scriptFile, function, language, menuName);
            return int(i);
        }
    return -1;
}

bool CUserCommandMenu::GetCommand(int index, std::string* name, std::string* scriptFile,
                                  std::string* function, int* language, std::string* menuName)
{
    const std::vector<Command>& commands = Commands();
    // The negative test comes before the cast, which would turn -1 into a huge size. The -1 of a
    // failed FindCommand can therefore be passed in and gives false.
    if (index < 0 || size_t(index) >= commands.size())
        return false;
    const Command& command = commands[size_t(index)];
    if (name)
        *name = command.name;
    if (scriptFile)
        *scriptFile = command.scriptFile;
    if (function)
        *function = command.function;
    if (language)
        *language = command.language;
    if (menuName)
        *menuName = command.menuName;
    return true;
}

int CUserCommandMenu::GetCount()
{
    return int(Commands().size());
}
