#pragma once

#include <climits>
#include <functional>
#include <string>

class CSettingsFile;

// How many items of a stored list a read takes, from the count stored under
// key. Each item keeps at least one key (or one section) of its own, so a
// count above capacity, the keys of the section (or the sections of the
// file), cannot be true, nor can one below 0: such a count is damaged, and
// the items found from the first on (present) are what the list holds, up
// to the first one missing. Of a list longer than the program keeps (most),
// the first most are read. Either way one warning names the section and the
// key and says what was read and what left out: nothing stored is dropped
// unsaid, and the next save writes what was read.
int ReadStoredCount(CSettingsFile& settings, const std::string& section, const std::string& key, int capacity,
                    const std::function<bool(int)>& present, int most = INT_MAX);

// Whether the section holds the key, whatever its value.
bool HasStoredKey(CSettingsFile& settings, const std::string& section, const std::string& key);
