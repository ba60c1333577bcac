#include "core/StoredCount.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"

#include <charconv>

namespace {

constexpr int kMiscounted = 64913; // "[%s] %s=%s does not count the items stored ... the %i item(s) ..."
constexpr int kLongerList = 64914; // "[%s] %s=%i: the first %i were read and the other %i left out ..."
constexpr int kMiscountedLongerList = 64921; // "[%s] %s=%s does not count ... of the %i items found ..."
constexpr int kEmptyItemSection = 65041;     // "%s: a section that holds nothing makes no item, ..."
// Empty sections named in the message; the count tells the rest.
constexpr size_t kEmptyNamed = 5;

// The stored text read as a whole number: digits after an optional sign,
// white space around them; false for anything else.
bool WholeNumber(const std::string& text, int* value)
{
    const size_t first = text.find_first_not_of(" \t\r");
    const size_t last = text.find_last_not_of(" \t\r");
    if (first == std::string::npos)
        return false;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+')
        ++begin;
    const auto [at, error] = std::from_chars(begin, end, *value);
    return error == std::errc() && at == end;
}

} // namespace

std::vector<int> ReadStoredItems(CSettingsFile& settings, const std::string& section, const std::string& key,
                                 std::vector<int> stored, int most)
{
    const int found = int(stored.size());
    int count = -1;
    const std::string text = settings.GetString(section, key, {});
    const bool counted = HasStoredKey(settings, section, key) && WholeNumber(text, &count) && count >= 0;
    if (found > most)
        stored.resize(size_t(most));
    if (counted && count == found) {
        if (found > most)
            AfxMessageBox(FormatC(LoadString(kLongerList).c_str(), section.c_str(), key.c_str(), count, most,
                                  count - most),
                          MB_ICONWARNING);
        return stored;
    }
    // No count stored and nothing there: an empty list, as ever.
    if (found == 0 && !HasStoredKey(settings, section, key))
        return stored;
    if (found <= most)
        AfxMessageBox(
            FormatC(LoadString(kMiscounted).c_str(), section.c_str(), key.c_str(), text.c_str(), found),
            MB_ICONWARNING);
    else
        AfxMessageBox(FormatC(LoadString(kMiscountedLongerList).c_str(), section.c_str(), key.c_str(),
                              text.c_str(), found, most, found - most),
                      MB_ICONWARNING);
    return stored;
}

std::vector<int> StoredSectionsWithKeys(CSettingsFile& settings, const std::string& prefix)
{
    std::vector<int> numbers = settings.NumberedSections(prefix);
    std::string empty;
    size_t count = 0;
    std::erase_if(numbers, [&](int n) {
        const std::string section = prefix + std::to_string(n);
        if (settings.CountKeys(section) > 0)
            return false;
        if (++count <= kEmptyNamed)
            empty += (empty.empty() ? "[" : ", [") + section + "]";
        return true;
    });
    if (count > kEmptyNamed)
        empty += FormatC(", ... (%zu)", count);
    if (count > 0)
        AfxMessageBox(FormatC(LoadString(kEmptyItemSection).c_str(), empty.c_str()), MB_ICONWARNING);
    return numbers;
}

bool HasStoredKey(CSettingsFile& settings, const std::string& section, const std::string& key)
{
    // No stored value holds this byte, so it marks a missing key.
    const std::string missing(1, '\x01');
    return settings.GetString(section, key, missing) != missing;
}
