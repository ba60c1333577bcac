#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSettingsFile;

// A word array kept in a settings file as numbered keys: "<key>_NumItems"
// holds the count, "<key>_#<i>" item i (written as a signed integer).
class CStoredDWordArray : public std::vector<std::uint32_t>
{
public:
    // Replaces the contents with the stored items. A count of 0 or less gives
    // an empty array; the first missing item ends it, so a damaged count
    // cannot make the array longer than what the file holds.
    void Load(CSettingsFile& settings, const std::string& section, const std::string& key);
    // Items of a former, longer array beyond the count stay in the file.
    void Save(CSettingsFile& settings, const std::string& section, const std::string& key) const;
};
