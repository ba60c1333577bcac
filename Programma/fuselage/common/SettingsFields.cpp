/*
 * Moves single fields between a record and the settings file, one pair of overloads per type. The
 * constness of the argument selects the overload, and that overload returns at once unless the
 * walk's direction matches it. Reading replaces a missing or unusable number before it reaches the
 * record; writing stores the value unchanged. Both build the key through the same prefix, so what
 * one writes the other finds.
 */
#include "fuselage/common/SettingsFields.h"

#include "core/PointList.h"
#include "core/SettingsFile.h"
#include "core/StoredDWordArray.h"

#include <cmath>

// The settings file is held by reference and must outlive this object; section and prefix are its
// own.
CSettingsFields::CSettingsFields(CSettingsFile& settings, Direction direction, std::string section,
                                 std::string prefix)
    : m_settings(settings), m_direction(direction), m_section(std::move(section)), m_prefix(std::move(prefix))
{
}

void CSettingsFields::Int(const std::string& key, int32_t& value, int32_t defaultValue,
                          const CStoredRange& range)
{
    if (!Reads())
        return;
    // The default passes through the clamp too, so a default outside the range is not what the
    // record gets.
    value = int32_t(range.Clamp(m_settings.GetInt(m_section, Key(key), defaultValue)));
}

void CSettingsFields::Int(const std::string& key, const int32_t& value, int32_t, const CStoredRange&)
{
    if (Reads())
        return;
    m_settings.WriteInt(m_section, Key(key), value);
}

void CSettingsFields::Short(const std::string& key, int16_t& value, int16_t defaultValue)
{
    if (!Reads())
        return;
    // The cast keeps the low 16 bits and does not clamp: a stored 40000 is read as -25536.
    value = int16_t(m_settings.GetInt(m_section, Key(key), defaultValue));
}

void CSettingsFields::Short(const std::string& key, const int16_t& value, int16_t)
{
    if (Reads())
        return;
    m_settings.WriteInt(m_section, Key(key), value);
}

void CSettingsFields::Double(const std::string& key, double& value, double defaultValue,
                             const CStoredRange& range)
{
    if (!Reads())
        return;
    value = m_settings.GetDouble(m_section, Key(key), defaultValue);
    // Finiteness is tested before clamping, since a NaN fails both comparisons in Clamp and would
    // pass through, and an infinity would become an end of the range instead of the default.
    value = std::isfinite(value) ? range.Clamp(value) : defaultValue;
}

void CSettingsFields::Double(const std::string& key, const double& value, double, const CStoredRange&)
{
    if (Reads())
        return;
    m_settings.WriteDouble(m_section, Key(key), value);
}

void CSettingsFields::Text(const std::string& key, std::string& value, const std::string& defaultValue)
{
    if (!Reads())
        return;
    value = m_settings.GetString(m_section, Key(key), defaultValue);
}

void CSettingsFields::Text(const std::string& key, const std::string& value, const std::string&)
{
    if (Reads())
        return;
    m_settings.WriteString(m_section, Key(key), value);
}

void CSettingsFields::Points(const std::string& key, CPointList& list, const CStoredRange& range)
{
    if (!Reads())
        return;
    list.LoadFromSettings(&m_settings, m_section, Key(key));
    // The list is loaded first and then corrected in place, point by point.
    for (const auto& p : list) {
        p->x = range.Clamp(p->x);
        p->y = range.Clamp(p->y);
    }
}

void CSettingsFields::Points(const std::string& key, const CPointList& list, const CStoredRange&)
{
    if (Reads())
        return;
    list.SaveToSettings(&m_settings, m_section, Key(key));
}

void CSettingsFields::Words(const std::string& key, CStoredDWordArray& array)
{
    if (!Reads())
        return;
    array.Load(m_settings, m_section, Key(key));
}

void CSettingsFields::Words(const std::string& key, const CStoredDWordArray& array)
{
    if (Reads())
        return;
    array.Save(m_settings, m_section, Key(key));
}
