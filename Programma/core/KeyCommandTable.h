#pragma once

#include <functional>
#include <map>
#include <string>

// The command-key file "CadKeys.acc": one binding a line, the key text and
// the command word, both in double quotes.
class CKeyCommandTable
{
public:
    // Whether a user command script of that name is loaded.
    using UserCommandFinder = std::function<bool(const std::string& name)>;

    void SetPath(const std::string& path) { m_strPath = path; }
    const std::string& GetPath() const { return m_strPath; }

    // Replaces the bindings with the file's. False without a message when the
    // file does not exist; false after the file-error report when it cannot be
    // read. A binding to a user command ("M_..." in any case) is kept only when
    // the finder knows the command. Lines that cannot be read are skipped.
    bool Load(const UserCommandFinder& findUserCommand = nullptr);
    // Writes every binding, replacing the file atomically; false after the
    // file-error report when it cannot be written.
    bool Save() const;

    bool Lookup(const std::string& key, std::string& command) const;
    void SetAt(const std::string& key, const std::string& command) { m_bindings[key] = command; }
    int GetCount() const { return static_cast<int>(m_bindings.size()); }
    const std::map<std::string, std::string>& GetBindings() const { return m_bindings; }

private:
    std::map<std::string, std::string> m_bindings; // key text -> command word
    std::string m_strPath;
};

// The program-wide table, loaded at start-up from the user data folder.
extern CKeyCommandTable g_KeyCommandTable;
