/*
 * Checks that tiling settings load from an INI file in the user data folder, fall back to defaults
 * and survive a save. A fixture points the global folder at a temporary one and restores it
 * afterwards. Constructing the settings object does the loading, so a test must prepare the file
 * or the units global first.
 */
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "core/TilingSettingsDlg.h"
#include "core/UnitsDialog.h"

#include <gtest/gtest.h>

namespace {

class TilingSettingsFixture : public ::testing::Test
{
protected:
    // dir is declared before m_oldUserData, so the folder exists before the body redirects the
    // global to it.
    TilingSettingsFixture() : m_oldUserData(g_strUserDataFolder) { g_strUserDataFolder = dir.folder(); }
    ~TilingSettingsFixture() override { g_strUserDataFolder = m_oldUserData; }

    TempDir dir;

private:
    std::string m_oldUserData;
};

} // namespace

TEST_F(TilingSettingsFixture, DefaultsWithoutSettings)
{
    CTilingSettingsDlg settings;
    EXPECT_EQ(settings.fanfold, 0);
    EXPECT_DOUBLE_EQ(settings.overlapX, 10.0);
    EXPECT_DOUBLE_EQ(settings.overlapY, 10.0);
}

TEST_F(TilingSettingsFixture, SavedValuesAreReadBack)
{
    WriteAll(dir.file("TavroFoam.INI"), "[TilingSetting]\r\nSovrappY=4.5\r\n");
    CTilingSettingsDlg settings;
    EXPECT_DOUBLE_EQ(settings.overlapY, 4.5);
    EXPECT_DOUBLE_EQ(settings.overlapX, 10.0);

    settings.fanfold = 1;
    settings.overlapX = 12.25;
    settings.Save();
    CTilingSettingsDlg again;
    EXPECT_EQ(again.fanfold, 1);
    EXPECT_DOUBLE_EQ(again.overlapX, 12.25);
    EXPECT_DOUBLE_EQ(again.overlapY, 4.5);
}

TEST_F(TilingSettingsFixture, UnitNameFollowsTheUnits)
{
    CUnitsDialog units;
    units.SetUnitCode(CUnitsDialog::unitInches);
    // The name is fetched during construction, so the global can be restored before units goes out
    // of scope.
    CUnitsDialog* old = g_pUnitsDialog;
    g_pUnitsDialog = &units;
    CTilingSettingsDlg settings;
    g_pUnitsDialog = old;
    EXPECT_EQ(settings.unitName, units.GetUnitName());
    EXPECT_EQ(settings.unitName, "inches");
}
