/*
 * Checks how user commands are loaded from a folder of ".ucm" registrations, each naming a script,
 * a function in it and a language. Load reads every registration, looks for the function in the
 * script and deletes registrations that no longer fit, while a file it merely cannot read is
 * reported and kept. The resulting list is static and replaced by each Load, so every test loads
 * its own temporary folder before it queries. The last test feeds that list to the key table,
 * which needs the commands loaded first.
 */
#include "cad/UserCommandMenu.h"
#include "cad/ScriptSource.h"
#include "common/FilePermissionsEnforced.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/IniDocument.h"
#include "core/KeyCommandTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

// The menu name is derived from the function, so a lookup can show that both came from the same
// file.
void WriteUcm(const std::string& path, const std::string& script, const std::string& function, int language)
{
    WriteAll(path, "[Settings]\r\nScriptFileName=" + script + "\r\nFunction=" + function +
                       "\r\nScriptLanguage=" + std::to_string(language) + "\r\nMenuName=Menu " + function +
                       "\r\n");
}

} // namespace

// Each case: a script, the function the ".ucm" names and whether the
// registration survives the load.
TEST(UserCommandMenu, LoadKeepsFilesWhoseScriptHoldsTheFunction)
{
    // Language 1 compares names exactly, language 0 without case, and language 2 is never
    // accepted. Comments are blanked line by line: a block comment closed on its line hides the
    // function, one opened on an earlier line does not. The name may also stand after the bracket,
    // as in "function (a)".
    const struct {
        int language;
        const char* script;
        const char* function;
        bool kept;
    } cases[] = {
        {1, "function Main(a, b) {\n}\n", "Main", true},
        {1, "function Main(a, b) {\n}\n", "main", false},
        {0, "Sub MAIN()\nEnd Sub\n", "main", true},
        {0, "Sub Main\r\nEnd Sub", "MAIN", true},
        {0, "x = 1 ' Sub Main\n", "Main", false},
        {1, "var x; // function Main(a)\n", "Main", false},
        {1, "a /* function Main( */ b\n", "Main", false},
        {1, "/* open\nfunction Inside(a)\n*/\n", "Inside", true},
        {1, "x = function (a)\n", "a", true},
        {2, "function Main(a)\n", "Main", false},
    };
    TempDir dir;
    const std::string folder = dir.folder() + "UserCommands/";
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string script = dir.file("script" + std::to_string(i) + ".txt");
        WriteAll(script, cases[i].script);
        WriteUcm(folder + "cmd" + std::to_string(i) + ".ucm", script, cases[i].function, cases[i].language);
    }
    // A script that does not exist and an empty script name both count as a dead registration,
    // whose file Load removes. The text file beside them has another extension and must survive.
    WriteUcm(folder + "missing.ucm", dir.file("none.txt"), "Main", 1);
    WriteUcm(folder + "empty.ucm", "", "Main", 1);
    WriteAll(folder + "notes.txt", "kept");

    CUserCommandMenu::Load(folder);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::filesystem::exists(folder + "cmd" + std::to_string(i) + ".ucm"), cases[i].kept) << i;
    EXPECT_FALSE(std::filesystem::exists(folder + "missing.ucm"));
    EXPECT_FALSE(std::filesystem::exists(folder + "empty.ucm"));
    EXPECT_TRUE(std::filesystem::exists(folder + "notes.txt"));
    // Cases 0, 2, 3, 7 and 8 are kept, which makes five.
    EXPECT_EQ(CUserCommandMenu::GetCount(), 5);

    std::string script, function, menu;
    int language = -1;
    // A command goes by its file name without the extension. Outputs the caller does not want may
    // be null, as the next lookup shows.
    EXPECT_GE(CUserCommandMenu::FindCommand("cmd0", &script, &function, &language, &menu), 0);
    EXPECT_EQ(function, "Main");
    EXPECT_EQ(language, 1);
    EXPECT_EQ(menu, "Menu Main");
    EXPECT_EQ(CUserCommandMenu::FindCommand("cmd1", nullptr, nullptr, nullptr, nullptr), -1);
    std::string name;
    EXPECT_TRUE(CUserCommandMenu::GetCommand(0, &name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(CUserCommandMenu::GetCommand(-1, &name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(CUserCommandMenu::GetCommand(CUserCommandMenu::GetCount(), &name, nullptr, nullptr, nullptr,
                                              nullptr));
    // A folder that does not exist empties the list rather than leaving the five earlier commands
    // in it.
    CUserCommandMenu::Load(dir.folder() + "nowhere/");
    EXPECT_EQ(CUserCommandMenu::GetCount(), 0);
}

// A script that exists but cannot be read now (here a folder in its place)
// is reported and skipped; its registration stays on disk for the next start.
TEST(UserCommandMenu, AnUnreadableScriptKeepsItsRegistration)
{
    TempDir dir;
    const std::string folder = dir.folder();
    std::filesystem::create_directories(folder + "locked.js");
    WriteUcm(folder + "locked.ucm", folder + "locked.js", "Main", 1);
    // Has to exist before Load runs in order to catch its message.
    MessageRecorder messages;
    CUserCommandMenu::Load(folder);
    EXPECT_EQ(CUserCommandMenu::GetCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "locked.ucm"));
    ASSERT_EQ(messages.messages.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(messages.messages[0].text.rfind("Failure on ", 0), 0u);
}

// A registration that cannot be read itself (past the size of any
// settings file, or locked) is reported and stays on disk.
TEST(UserCommandMenu, AnUnreadableRegistrationIsReportedAndKept)
{
    TempDir dir;
    const std::string folder = dir.folder();
    const std::string script = dir.file("s.js");
    WriteAll(script, "function Main(a) {\n}\n");
    WriteUcm(folder + "big.ucm", script, "Main", 1);
    std::filesystem::resize_file(folder + "big.ucm", CIniDocument::kMaxFileBytes + 1);
    WriteUcm(folder + "huge.ucm", script, "Main", 1);
    // 3 GiB does not fit a signed 32-bit size, so a length cut to that width would turn negative
    // and slip under the limit. The cast keeps the shift itself from overflowing an int.
    std::filesystem::resize_file(folder + "huge.ucm", uint64_t(3) << 30);
    WriteUcm(folder + "locked.ucm", script, "Main", 1);
    ::chmod((folder + "locked.ucm").c_str(), 0);
    MessageRecorder messages;
    {
        FilePermissionsEnforced permissions;
        CUserCommandMenu::Load(folder);
    }
    EXPECT_EQ(CUserCommandMenu::GetCount(), 0);
    EXPECT_EQ(std::filesystem::file_size(folder + "big.ucm"), CIniDocument::kMaxFileBytes + 1);
    EXPECT_TRUE(std::filesystem::exists(folder + "locked.ucm"));
    // In the folder's order, which the system chooses.
    std::set<std::string> texts;
    // Gathering the texts in a set makes the comparison independent of the order in which the
    // files were visited.
    for (const auto& message : messages.messages)
        texts.insert(message.text);
    EXPECT_EQ(texts, (std::set<std::string>{"Failure on " + folder + "big.ucm\nFile too large",
                                            "Failure on " + folder + "huge.ucm\nFile too large",
                                            "Failure on " + folder + "locked.ucm\nAccess denied"}));
}

// The key table keeps a binding to a user command only while the command
// is registered.
TEST(UserCommandMenu, ShortcutsToUserCommandsNeedARegisteredCommand)
{
    TempDir dir;
    const std::string script = dir.file("s.vbs");
    WriteAll(script, "Function Go()\n");
    WriteUcm(dir.file("M_GO.ucm"), script, "go", 0);
    CUserCommandMenu::Load(dir.folder());
    // The three bindings cover a registered command written in another case, an unregistered one
    // and a built-in command. The callback answers false for LINE as well, yet that binding must
    // stay.
    WriteAll(dir.file("CadKeys.acc"), "\"F2\",\"m_go\"\r\n\"F3\",\"M_GONE\"\r\n\"F4\",\"LINE\"\r\n");
    CKeyCommandTable keys;
    keys.SetPath(dir.file("CadKeys.acc"));
    ASSERT_TRUE(keys.Load([](const std::string& command) {
        return CUserCommandMenu::FindCommand(command, nullptr, nullptr, nullptr, nullptr) >= 0;
    }));
    std::string command;
    EXPECT_TRUE(keys.Lookup("F2", command));
    EXPECT_FALSE(keys.Lookup("F3", command));
    EXPECT_TRUE(keys.Lookup("F4", command));
}
