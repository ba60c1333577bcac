/*
 * Reads the key names of an INI section back from a file and builds lists of expected names to
 * compare them with, by numbering a name and by joining lists.
 */
#include "RecordTestSupport.h"

#include <fstream>

std::vector<std::string> SectionKeys(const std::string& path, const std::string& section)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> keys;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // The binary stream keeps the carriage return, which would spoil the comparison with the
        // section header.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Each header decides anew, so a section that occurs twice contributes both times.
            inside = line == "[" + section + "]";
            continue;
        }
        // The key is the untrimmed text before the first equals sign; lines without one are
        // skipped.
        const size_t eq = line.find('=');
        if (inside && eq != std::string::npos)
            keys.push_back(line.substr(0, eq));
    }
    return keys;
}

std::vector<std::string> Numbered(const std::string& name, int n, const std::string& suffix)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(name + std::to_string(i) + suffix);
    return out;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}
