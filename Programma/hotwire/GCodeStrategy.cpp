/*
 * Loads and saves the options for feed calculation, speed limit and corner dwell. Construction
 * goes through LoadDefaults to Load, which lays the stored default section over the member
 * initialisers; a later Load of another section then changes only the keys found there. Save
 * writes every option, so a saved section is complete.
 */
#include "hotwire/GCodeStrategy.h"

#include "core/SettingsFile.h"
#include "hotwire/SettingsLimits.h"

namespace {

// Shared by Load and Save so that an empty name leads both to the same section.
std::string SectionOrDefault(const std::string& section)
{
    return section.empty() ? CGCodeStrategy::GetSectionName() : section;
}

} // namespace

CGCodeStrategy::CGCodeStrategy()
{
    LoadDefaults();
}

void CGCodeStrategy::Load(CSettingsFile& settings, const std::string& section)
{
    const std::string name = SectionOrDefault(section);
    // Each member serves as its own fallback, which is what lets several sections be loaded on top
    // of one another.
    m_bApplySpeedExtrapolation =
        settings.GetInt(name, "APPLY_SPEED_EXTRAPOLATION", m_bApplySpeedExtrapolation);
    m_nTipoCalcoloF = settings.GetInt(name, "TipoCalcoloF", m_nTipoCalcoloF);
    m_bApplySpeedLimit = settings.GetInt(name, "APPLY_SPEED_LIMIT", m_bApplySpeedLimit);
    // A stored limit of 0 becomes 0.1, and one that is not a finite number leaves the current
    // limit, raised to 0.1 if lower.
    m_dSpeedLimitMM_Sec =
        GetDoubleAtLeast(settings, name, "SpeedLimitMM_Sec", m_dSpeedLimitMM_Sec, kMinSpeedLimit);
    m_bAddDwellCommandOnCorners =
        settings.GetInt(name, "AddDwellCommandOnCorners", m_bAddDwellCommandOnCorners);
    m_strDwellCommandOnCorners_Text =
        settings.GetString(name, "DwellCommandOnCorners_Text", m_strDwellCommandOnCorners_Text);
}

void CGCodeStrategy::Save(CSettingsFile& settings, const std::string& section) const
{
    const std::string name = SectionOrDefault(section);
    settings.WriteInt(name, "APPLY_SPEED_EXTRAPOLATION", m_bApplySpeedExtrapolation);
    settings.WriteInt(name, "TipoCalcoloF", m_nTipoCalcoloF);
    settings.WriteInt(name, "APPLY_SPEED_LIMIT", m_bApplySpeedLimit);
    settings.WriteDouble(name, "SpeedLimitMM_Sec", m_dSpeedLimitMM_Sec);
    settings.WriteInt(name, "AddDwellCommandOnCorners", m_bAddDwellCommandOnCorners);
    settings.WriteString(name, "DwellCommandOnCorners_Text", m_strDwellCommandOnCorners_Text);
}

void CGCodeStrategy::LoadDefaults()
{
    CSettingsFile settings(nullptr, CSettingsFile::kDocumentMode);
    settings.Load();
    Load(settings, GetDefaultSectionName());
}

void CGCodeStrategy::SaveDefaults() const
{
    CSettingsFile settings;
    Save(settings, GetDefaultSectionName());
}
