/*
 * With a capacity of 5, a stored 5 is kept, while 6, -1 or a missing key gives 0.
 */
#include "fuselage/common/StoredCount.h"

#include "core/SettingsFile.h"

int ReadStoredCount(CSettingsFile& settings, const std::string& section, const std::string& key, int capacity)
{
    const int count = settings.GetInt(section, key, 0);
    return count < 0 || count > capacity ? 0 : count;
}
