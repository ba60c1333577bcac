#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The window classes a program's sources declare, found in the sources
// themselves: every class that derives, directly or through others, from
// QDialog, QWizardPage or the program's property page base. Only the
// leaves: a class another window class derives from is reached through that
// one. A new dialog or page is found without a list.
inline std::set<std::string> WindowClassesInSources(const std::string& root,
                                                    const std::vector<std::string>& folders)
{
    std::map<std::string, std::vector<std::string>> bases;
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)");
    const std::regex base(R"((?:public|protected|private)\s+(?:\w+::)*(\w+))");
    for (const std::string& folder : folders) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(root) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator d(source.begin(), source.end(), declaration), end; d != end; ++d) {
                const std::string list = (*d)[2];
                std::vector<std::string>& of = bases[(*d)[1]];
                for (std::sregex_iterator b(list.begin(), list.end(), base); b != end; ++b)
                    of.push_back((*b)[1]);
            }
        }
    }
    // Whether the class derives from the root class, within the sources.
    const auto derives = [&](const std::string& name, const std::string& rootClass) {
        std::set<std::string> seen;
        std::vector<std::string> open{name};
        while (!open.empty()) {
            const std::string current = open.back();
            open.pop_back();
            if (!seen.insert(current).second)
                continue;
            if (current == rootClass)
                return true;
            if (auto found = bases.find(current); found != bases.end())
                open.insert(open.end(), found->second.begin(), found->second.end());
        }
        return false;
    };
    std::set<std::string> windows;
    for (const auto& [name, of] : bases)
        if (derives(name, "QDialog") || derives(name, "QWizardPage") || derives(name, "CContextPropertyPage"))
            windows.insert(name);
    std::set<std::string> leaves = windows;
    for (const auto& [name, of] : bases)
        if (windows.count(name))
            for (const std::string& b : of)
                leaves.erase(b);
    return leaves;
}
