#include "fuselage/common/SettingsFields.h"

#include "core/PointList.h"
#include "core/SettingsFile.h"
#include "core/StoredDWordArray.h"

#include <cmath>

CSettingsFields::CSettingsFields(CSettingsFile& settings, std::string section, std::string prefix)
    : m_settings(settings), m_section(std::move(section)), m_prefix(std::move(prefix))
{
}

void CSettingsFields::Int(const std::string& key, int32_t& value, int32_t defaultValue)
{
    value = m_settings.GetInt(m_section, Key(key), defaultValue);
}

void CSettingsFields::Int(const std::string& key, const int32_t& value, int32_t)
{
    m_settings.WriteInt(m_section, Key(key), value);
}

void CSettingsFields::Short(const std::string& key, int16_t& value, int16_t defaultValue)
{
    value = int16_t(m_settings.GetInt(m_section, Key(key), defaultValue));
}

void CSettingsFields::Short(const std::string& key, const int16_t& value, int16_t)
{
    m_settings.WriteInt(m_section, Key(key), value);
}

void CSettingsFields::Double(const std::string& key, double& value, double defaultValue)
{
    value = m_settings.GetDouble(m_section, Key(key), defaultValue);
    if (!std::isfinite(value))
        value = defaultValue;
}

void CSettingsFields::Double(const std::string& key, const double& value, double)
{
    m_settings.WriteDouble(m_section, Key(key), value);
}

void CSettingsFields::Text(const std::string& key, std::string& value, const std::string& defaultValue)
{
    value = m_settings.GetString(m_section, Key(key), defaultValue);
}

void CSettingsFields::Text(const std::string& key, const std::string& value, const std::string&)
{
    m_settings.WriteString(m_section, Key(key), value);
}

void CSettingsFields::Points(const std::string& key, CPointList& list)
{
    list.LoadFromSettings(&m_settings, m_section, Key(key));
}

void CSettingsFields::Points(const std::string& key, const CPointList& list)
{
    list.SaveToSettings(&m_settings, m_section, Key(key));
}

void CSettingsFields::Words(const std::string& key, CStoredDWordArray& array)
{
    array.Load(m_settings, m_section, Key(key));
}

void CSettingsFields::Words(const std::string& key, const CStoredDWordArray& array)
{
    array.Save(m_settings, m_section, Key(key));
}
