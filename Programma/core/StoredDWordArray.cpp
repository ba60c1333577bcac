/*
 * Stores an array of 32-bit words as a count and numbered keys, and reads back the items whose
 * keys are present.
 */
#include "core/StoredDWordArray.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"

namespace {

std::string ItemKey(const std::string& key, int index)
{
    return FormatC("%s_#%i", key.c_str(), index);
}

} // namespace

void CStoredDWordArray::Load(CSettingsFile& settings, const std::string& section, const std::string& key)
{
    clear();
    // Walks the numbers found, not 0 to count: keys 0 and 2 load as two adjacent items, which Save
    // numbers 0 and 1.
    for (int i : ReadStoredItems(settings, section, key + "_NumItems",
                                 settings.NumberedKeys(section, key + "_#", {})))
        push_back(static_cast<std::uint32_t>(AtoiC(settings.GetString(section, ItemKey(key, i), {}))));
}

void CStoredDWordArray::Save(CSettingsFile& settings, const std::string& section,
                             const std::string& key) const
{
    settings.WriteInt(section, key + "_NumItems", static_cast<int>(size()));
    for (size_t i = 0; i < size(); ++i)
        settings.WriteInt(section, ItemKey(key, static_cast<int>(i)), static_cast<int>((*this)[i]));
    // Runs after the writes, since document mode takes unwritten keys as stale. The empty field
    // limits removal to keys ending at the number.
    settings.RemoveStaleItems(section, key + "_#", static_cast<int>(size()), {""});
}
