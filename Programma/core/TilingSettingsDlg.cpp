/*
 * Moves the tiling settings between the object's fields and one section of the settings file,
 * where Load and Save must use the same keys.
 */
#include "core/TilingSettingsDlg.h"

#include "core/SettingsFile.h"
#include "core/UnitsDialog.h"

namespace {

const char* const kSection = "TilingSetting";

} // namespace

CTilingSettingsDlg::CTilingSettingsDlg()
{
    Load();
}

void CTilingSettingsDlg::Load()
{
    CSettingsFile settings;
    fanfold = settings.GetInt(kSection, "FoglioContinuo", 0);
    overlapX = settings.GetDouble(kSection, "SovrappX", 10.0);
    overlapY = settings.GetDouble(kSection, "SovrappY", 10.0);
    // Only a label: the overlaps are not converted here, and Save does not store it.
    unitName = g_pUnitsDialog != nullptr ? g_pUnitsDialog->GetUnitName() : "mm";
}

void CTilingSettingsDlg::Save() const
{
    CSettingsFile settings;
    settings.WriteInt(kSection, "FoglioContinuo", fanfold);
    settings.WriteDouble(kSection, "SovrappX", overlapX);
    settings.WriteDouble(kSection, "SovrappY", overlapY);
}
