/*
 * Fills a view's snap switches from the settings file, with a default for each key that is absent.
 */
#include "core/SnapSettings.h"

#include "core/Opzioni.h"
#include "core/SettingsFile.h"

void CSnapSettings::Load()
{
    CSettingsFile file;
    m_bObjectSnap = file.GetInt(kOptionsSection, "AbilitaObjectSnap", 1);
    m_bGridSnap = file.GetInt(kOptionsSection, "AbilitaGridSnap", 0);
    m_bPolarSnap = file.GetInt(kOptionsSection, "AbilitaPolarSnap", 0);
    m_bSmartPolarSnap = file.GetInt(kOptionsSection, "AbilitaSmartPolarSnap", 1);
    m_bSmartPolarSnap45 = file.GetInt(kOptionsSection, "AbilitaSmartPolarSnap45", 0);
    m_bOrthoSnap = file.GetInt(kOptionsSection, "AbilitaSnapOrto", 0);
    // These two have no stored key, so loading again resets them.
    m_nObjectSnapKinds = 0;
    m_bRadialSnap = 0;
}
