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
    const int count =
        ReadStoredCount(settings, section, key + "_NumItems", settings.CountKeys(section),
                        [&](int i) { return HasStoredKey(settings, section, ItemKey(key, i)); });
    // A value no key can hold tells a missing item from a stored one.
    const std::string missing(1, '\x01');
    for (int i = 0; i < count; ++i) {
        std::string text = settings.GetString(section, ItemKey(key, i), missing);
        if (text == missing)
            break;
        push_back(static_cast<std::uint32_t>(AtoiC(text)));
    }
}

void CStoredDWordArray::Save(CSettingsFile& settings, const std::string& section,
                             const std::string& key) const
{
    settings.WriteInt(section, key + "_NumItems", static_cast<int>(size()));
    for (size_t i = 0; i < size(); ++i)
        settings.WriteInt(section, ItemKey(key, static_cast<int>(i)), static_cast<int>((*this)[i]));
}
