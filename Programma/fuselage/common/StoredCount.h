#pragma once

#include <string>

class CSettingsFile;

// A count of stored items read under key. Each item keeps at least one key
// (or one section) of its own, so a count above capacity, the keys of the
// section (or the sections of the file), cannot be true: like a negative
// one it is damaged and gives 0, never a list of what it claims.
int ReadStoredCount(CSettingsFile& settings, const std::string& section, const std::string& key,
                    int capacity);
