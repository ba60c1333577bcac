/*
 * Converts carriage coordinates into machine coordinates and keeps the factors for that in a
 * settings section. Load and Save run the same ordered list of value pairs through one template,
 * so a stored key and its member cannot drift apart. Construction resets first and then loads the
 * default section over the reset values. Each of the four Machine functions reads index 0 for the
 * left carriage or index 1 for the right.
 */
#include "hotwire/AdvancedPathSettings.h"

#include "core/SettingsFile.h"
#include "hotwire/HotwireUnits.h"
#include "hotwire/SettingsLimits.h"

namespace {

// The stored pairs in their order: "<key>0", "<key>1".
template <typename Visit> void ForEachPair(Visit&& visit, auto& settings)
{
    // The key stems are part of the stored format: renaming one here would make Load miss values
    // saved earlier.
    visit("XHomeIn", settings.m_dXHomeIn);
    visit("YHomeIn", settings.m_dYHomeIn);
    visit("XHomeOut", settings.m_dXHomeOut);
    visit("YHomeOut", settings.m_dYHomeOut);
    visit("kx", settings.m_dKx);
    visit("ky", settings.m_dKy);
    visit("ox", settings.m_dOx);
    visit("oy", settings.m_dOy);
}

std::string SectionOrDefault(const std::string& section)
{
    return section.empty() ? CAdvancedPathSettings::GetSectionName() : section;
}

} // namespace

CAdvancedPathSettings::CAdvancedPathSettings()
{
    // Reset has to come first, because Load uses the current member values as fallbacks for
    // missing keys.
    Reset();
    LoadDefaults();
}

void CAdvancedPathSettings::Reset()
{
    m_bApplyHomeIn = 0;
    m_bApplyHomeOut = 0;
    for (int i = 0; i < 2; ++i) {
        m_dXHomeIn[i] = m_dYHomeIn[i] = m_dXHomeOut[i] = m_dYHomeOut[i] = 0.0;
        // A factor of 1 with an offset of 0 makes the map pass display lengths through unchanged.
        m_dKx[i] = m_dKy[i] = 1.0;
        m_dOx[i] = m_dOy[i] = 0.0;
    }
}

void CAdvancedPathSettings::Load(CSettingsFile& settings, const std::string& section)
{
    const std::string name = SectionOrDefault(section);
    // The present value is handed in as the default, so a missing key changes nothing.
    m_bApplyHomeIn = settings.GetInt(name, "APPLY_HOME_IN", m_bApplyHomeIn);
    m_bApplyHomeOut = settings.GetInt(name, "APPLY_HOME_OUT", m_bApplyHomeOut);
    ForEachPair(
        [&](const char* key, double(&values)[2]) {
            // The index is appended to the stem: "kx" is read from "kx0" for the left carriage and
            // "kx1" for the right.
            for (int i = 0; i < 2; ++i)
                values[i] = GetFiniteDouble(settings, name, key + std::to_string(i), values[i]);
        },
        *this);
}

void CAdvancedPathSettings::Save(CSettingsFile& settings, const std::string& section) const
{
    const std::string name = SectionOrDefault(section);
    settings.WriteInt(name, "APPLY_HOME_IN", m_bApplyHomeIn);
    settings.WriteInt(name, "APPLY_HOME_OUT", m_bApplyHomeOut);
    ForEachPair(
        [&](const char* key, const double(&values)[2]) {
            for (int i = 0; i < 2; ++i)
                settings.WriteDouble(name, key + std::to_string(i), values[i]);
        },
        *this);
}

void CAdvancedPathSettings::LoadDefaults()
{
    CSettingsFile settings(nullptr, CSettingsFile::kDocumentMode);
    settings.Load();
    Load(settings, GetDefaultSectionName());
}

void CAdvancedPathSettings::SaveDefaults() const
{
    CSettingsFile settings;
    Save(settings, GetDefaultSectionName());
}

double CAdvancedPathSettings::MachineXLeft(double x) const
{
    // The offset is added after the unit conversion and the factor, so it is in display units: a
    // display length of 10 with k 2 and o 0.5 gives 20.5.
    return ToDisplayLength(x) * m_dKx[0] + m_dOx[0];
}

double CAdvancedPathSettings::MachineYLeft(double y) const
{
    return ToDisplayLength(y) * m_dKy[0] + m_dOy[0];
}

double CAdvancedPathSettings::MachineXRight(double x) const
{
    return ToDisplayLength(x) * m_dKx[1] + m_dOx[1];
}

double CAdvancedPathSettings::MachineYRight(double y) const
{
    return ToDisplayLength(y) * m_dKy[1] + m_dOy[1];
}
