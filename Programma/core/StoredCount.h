#pragma once

#include <climits>
#include <string>
#include <vector>

class CSettingsFile;

// The items of a stored list that a read takes. An item is there when its
// section is (a record of a section of its own) or its first key is (an
// item of keys under a prefix);
// stored holds the numbers of those found, ascending (NumberedSections,
// NumberedKeys). What is there is what the list holds, whatever its count
// under key says: a count that is missing, no whole number, or another
// number than the items found is told in one warning that names the
// section and the key and says what was read. Of a list longer than the
// program keeps (most), the first most are read, and that is told too.
// The numbers of the items to read, in their order.
std::vector<int> ReadStoredItems(CSettingsFile& settings, const std::string& section, const std::string& key,
                                 std::vector<int> stored, int most = INT_MAX);

// The numbers n, ascending, of the sections named prefix + n that hold a
// key: an empty one has nothing to make an item of, so it makes none and
// is told (a save then leaves it out).
std::vector<int> StoredSectionsWithKeys(CSettingsFile& settings, const std::string& prefix);

// Whether the section holds the key, whatever its value.
bool HasStoredKey(CSettingsFile& settings, const std::string& section, const std::string& key);
