#pragma once

#include "common/TempDir.h"

#include <string>
#include <vector>

// The key names of one section of an INI file, in file order.
std::vector<std::string> SectionKeys(const std::string& path, const std::string& section);
// name0 .. name<n-1>, each followed by the suffix.
std::vector<std::string> Numbered(const std::string& name, int n, const std::string& suffix = "");
// The lists joined in order.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts);
