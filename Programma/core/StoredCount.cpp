#include "core/StoredCount.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"

#include <charconv>

namespace {

constexpr int kDamagedCount = 64913; // "[%s] %s=%s is not a count ... the %i item(s) found there ..."
constexpr int kLongerList = 64914;   // "[%s] %s=%i: the first %i were read and the other %i left out ..."
constexpr int kDamagedLongerList = 64921; // "[%s] %s=%s is not a count ... of the %i items found ..."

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

int ReadStoredCount(CSettingsFile& settings, const std::string& section, const std::string& key, int capacity,
                    const std::function<bool(int)>& present, int most)
{
    // A count that is no whole number would read as none: it is damaged.
    int count = 0;
    const bool stored = HasStoredKey(settings, section, key);
    if (stored && !WholeNumber(settings.GetString(section, key, {}), &count))
        count = -1;
    if (count >= 0 && count <= capacity) {
        if (count <= most)
            return count;
        AfxMessageBox(
            FormatC(LoadString(kLongerList).c_str(), section.c_str(), key.c_str(), count, most, count - most),
            MB_ICONWARNING);
        return most;
    }
    // A damaged count: the items that are there are what the list holds.
    int found = 0;
    while (found < capacity && present(found))
        ++found;
    const std::string text = settings.GetString(section, key, {});
    if (found <= most) {
        AfxMessageBox(
            FormatC(LoadString(kDamagedCount).c_str(), section.c_str(), key.c_str(), text.c_str(), found),
            MB_ICONWARNING);
        return found;
    }
    AfxMessageBox(FormatC(LoadString(kDamagedLongerList).c_str(), section.c_str(), key.c_str(), text.c_str(),
                          found, most, found - most),
                  MB_ICONWARNING);
    return most;
}

bool HasStoredKey(CSettingsFile& settings, const std::string& section, const std::string& key)
{
    // No stored value holds this byte, so it marks a missing key.
    const std::string missing(1, '\x01');
    return settings.GetString(section, key, missing) != missing;
}
