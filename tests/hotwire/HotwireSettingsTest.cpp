/*
 * Checks how the settings of the G-code strategy, the path map, the 4-axis writer and the cut-file
 * dialog start, save and load. The objects read the INI file of the test's own folder as they are
 * constructed, so a test writes the file first, by hand or through a save, and then builds fresh
 * objects to see what was loaded. Changing an object in memory does not reach the file until it is
 * saved.
 */
#include "HotwireFixture.h"

#include "core/SettingsFile.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/GmfcCutDlg.h"

#include <cmath>
#include <functional>

namespace {

// Both helpers use the path the settings objects themselves read and write. The text is compared
// with its CR LF line ends, so these belong to the checked format.
class HotwireSettings : public HotwireTest
{
protected:
    std::string SavedText() { return ReadAll(IniPath()); }
    void WriteIni(const std::string& text) { WriteAll(IniPath(), text); }
};

// No file exists yet, so each value seen here has to come from the code itself.
TEST_F(HotwireSettings, AFreshFileGivesTheBuiltInValues)
{
    CGCodeStrategy strategy;
    EXPECT_EQ(strategy.m_bApplySpeedExtrapolation, 1);
    EXPECT_EQ(strategy.m_nTipoCalcoloF, 6);
    EXPECT_EQ(strategy.m_bApplySpeedLimit, 0);
    EXPECT_EQ(strategy.m_dSpeedLimitMM_Sec, 10.0);
    EXPECT_EQ(strategy.m_bAddDwellCommandOnCorners, 0);
    EXPECT_EQ(strategy.m_strDwellCommandOnCorners_Text, "G4 P2000");

    CAdvancedPathSettings path;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(path.m_dKx[i], 1.0);
        EXPECT_EQ(path.m_dKy[i], 1.0);
        EXPECT_EQ(path.m_dOx[i], 0.0);
        EXPECT_EQ(path.m_dOy[i], 0.0);
    }
    // Scale 1 and offset 0 make the machine map the identity.
    EXPECT_EQ(path.MachineXLeft(12.5), 12.5);

    CGCode4AxisDlg writer;
    // Joined in the order left pair, right pair, so one comparison catches a wrong letter as well
    // as two swapped axes.
    EXPECT_EQ(writer.m_strNomeAsseHL + writer.m_strNomeAsseVL + writer.m_strNomeAsseHR +
                  writer.m_strNomeAsseVR,
              "XYAZ");
    EXPECT_EQ(writer.m_nNumBloccoIniziale, 100);
    EXPECT_EQ(writer.m_nNumBloccoPasso, 5);
    EXPECT_EQ(writer.m_strComandoWaitRiscaldamento, "G4 P4000");
    EXPECT_EQ(writer.m_strPrefissoCommento, ";");
    EXPECT_EQ(writer.m_strHeader, "");
    EXPECT_EQ(writer.m_strFooter, "");

    CGmfcCutDlg gmfc;
    EXPECT_EQ(gmfc.m_strFoamName, "default");
    EXPECT_EQ(gmfc.m_dCutSpeed, 2.0);
    EXPECT_EQ(gmfc.m_dFastSpeed, 4.0);
    EXPECT_EQ(gmfc.m_nHeat, 50);
    // Reading wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

// Every key under its documented name, in its order and format.
TEST_F(HotwireSettings, SavingWritesTheDocumentedKeysInOrder)
{
    // Only a few values are changed, each to something other than its default, so the expected
    // text shows both altered and untouched keys. Index 0 and index 1 are altered in different
    // arrays, which would expose a mix-up of the two sides.
    CGCodeStrategy strategy;
    strategy.m_nTipoCalcoloF = 2;
    strategy.m_dSpeedLimitMM_Sec = 3.25;
    strategy.SaveDefaults();
    CAdvancedPathSettings path;
    path.m_dKx[1] = -1.0;
    path.m_dOy[0] = 2.5;
    path.SaveDefaults();
    CGCode4AxisDlg writer;
    // A line break would end the INI entry, so CR LF is stored as <CR>: this header becomes
    // %<CR>O1000 on one line.
    writer.m_strHeader = "%\r\nO1000";
    writer.m_strFooter = "M30\r\n%\r\n";
    writer.SaveSettings();
    CGmfcCutDlg gmfc;
    gmfc.m_strTableName = "Table 1";
    gmfc.SaveSettings();

    // The sections stand in the order of the four saves above. Real numbers carry eight decimals,
    // so 3.25 is stored as 3.25000000, while switches and counts are plain integers.
    EXPECT_EQ(SavedText(), "[GCodeStrategy_Default]\r\n"
                           "APPLY_SPEED_EXTRAPOLATION=1\r\n"
                           "TipoCalcoloF=2\r\n"
                           "APPLY_SPEED_LIMIT=0\r\n"
                           "SpeedLimitMM_Sec=3.25000000\r\n"
                           "AddDwellCommandOnCorners=0\r\n"
                           "DwellCommandOnCorners_Text=G4 P2000\r\n"
                           "[AdvancedPathSettings_Default]\r\n"
                           "APPLY_HOME_IN=0\r\n"
                           "APPLY_HOME_OUT=0\r\n"
                           "XHomeIn0=0.00000000\r\nXHomeIn1=0.00000000\r\n"
                           "YHomeIn0=0.00000000\r\nYHomeIn1=0.00000000\r\n"
                           "XHomeOut0=0.00000000\r\nXHomeOut1=0.00000000\r\n"
                           "YHomeOut0=0.00000000\r\nYHomeOut1=0.00000000\r\n"
                           "kx0=1.00000000\r\nkx1=-1.00000000\r\n"
                           "ky0=1.00000000\r\nky1=1.00000000\r\n"
                           "ox0=0.00000000\r\nox1=0.00000000\r\n"
                           "oy0=2.50000000\r\noy1=0.00000000\r\n"
                           "[GCode4Assi]\r\n"
                           "Header=%<CR>O1000\r\n"
                           "Footer=M30<CR>%<CR>\r\n"
                           "AbilitaNumBlocchi=0\r\n"
                           "NumBloccoIniziale=100\r\n"
                           "NumBloccoPasso=5\r\n"
                           "CoordRelative=0\r\n"
                           "AddSpazio=0\r\n"
                           "AddSpazioDopoG=0\r\n"
                           "UsaGXX=0\r\n"
                           "NomeAsseHL=X\r\nNomeAsseVL=Y\r\nNomeAsseHR=A\r\nNomeAsseVR=Z\r\n"
                           "NomeFiloOn=M3\r\nNomeFiloOff=M5\r\n"
                           "ComandoWaitRiscaldamento=G4 P4000\r\n"
                           "AddCommenti=0\r\n"
                           "PrefissoCommento=;\r\n"
                           "PostfissoCommento=\r\n"
                           "[CutFile]\r\n"
                           "FoamName=default\r\n"
                           "TableName=Table 1\r\n"
                           "CutSpeed=2.00000000\r\n"
                           "FastSpeed=4.00000000\r\n"
                           "Heat=50\r\n");

    // Read back by fresh objects, line breaks restored.
    CGCode4AxisDlg again;
    EXPECT_EQ(again.m_strHeader, writer.m_strHeader);
    EXPECT_EQ(again.m_strFooter, writer.m_strFooter);
    // Temporaries are enough here: constructing one reads the file, so the 2 can only have come
    // through the saved text.
    EXPECT_EQ(CGCodeStrategy().m_nTipoCalcoloF, 2);
    // The right side uses index 1, where the saved scale is -1 and the offset 0, so 4 maps to -4.
    EXPECT_EQ(CAdvancedPathSettings().MachineXRight(4.0), -4.0);
    EXPECT_EQ(CGmfcCutDlg().m_strTableName, "Table 1");

    // A footer the user emptied stays empty.
    writer.m_strFooter.clear();
    // The file still holds the M30 footer of the first save. The second save has to overwrite it
    // with an empty value; skipping empty strings would bring the old footer back.
    writer.SaveSettings();
    EXPECT_EQ(CGCode4AxisDlg().m_strFooter, "");
}

// Load changes only the keys it finds in the named section, so one record can be filled from
// several sections in turn, the last one winning.
TEST_F(HotwireSettings, StrategyAndPathSectionsLoadOverWhatTheRecordHolds)
{
    WriteIni("[GCodeStrategy]\r\nTipoCalcoloF=3\r\n[AdvancedPathSettings]\r\nky1=2.5\r\n"
             "[Project]\r\nTipoCalcoloF=4\r\n");
    CSettingsFile settings(IniPath(), 0);
    CGCodeStrategy strategy;
    // The built-in value is 0, so a Load that reset missing keys would be noticed.
    strategy.m_bAddDwellCommandOnCorners = 1;
    strategy.Load(settings, ""); // the empty name stands for "GCodeStrategy"
    EXPECT_EQ(strategy.m_nTipoCalcoloF, 3);
    EXPECT_EQ(strategy.m_bAddDwellCommandOnCorners, 1); // missing key: kept
    // The same key stands in two sections with 3 and 4; getting 4 proves that the section name is
    // obeyed.
    strategy.Load(settings, "Project");
    EXPECT_EQ(strategy.m_nTipoCalcoloF, 4);

    CAdvancedPathSettings path;
    path.m_dOx[0] = 7.0;
    path.Load(settings, "");
    EXPECT_EQ(path.m_dKy[1], 2.5);
    EXPECT_EQ(path.m_dOx[0], 7.0);
    // Reset drops both the 2.5 that came from the file and the 7.0 set by hand.
    path.Reset();
    EXPECT_EQ(path.m_dKy[1], 1.0);
    EXPECT_EQ(path.m_dOx[0], 0.0);
}

// A damaged or hand-edited file cannot feed the writers a value outside
// what the dialogs accept; a value that is no finite number keeps the
// default.
TEST_F(HotwireSettings, LoadedValuesKeepTheDialogsLimits)
{
    // The loaded member is a function and not a number, because the object must be constructed
    // after the case's file has been written.
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        std::function<double()> loaded;
        double expected;
    };
    auto strategyLimit = [] { return CGCodeStrategy().m_dSpeedLimitMM_Sec; };
    auto cutSpeed = [] { return CGmfcCutDlg().m_dCutSpeed; };
    auto fastSpeed = [] { return CGmfcCutDlg().m_dFastSpeed; };
    auto heat = [] { return double(CGmfcCutDlg().m_nHeat); };
    auto kx0 = [] { return CAdvancedPathSettings().m_dKx[0]; };
    auto oy1 = [] { return CAdvancedPathSettings().m_dOy[1]; };
    // Finite values are moved to the nearest limit: Heat 250 becomes 100 and -3 becomes 0,
    // CutSpeed 1e-300 becomes 0.01. For nan and inf there is no nearest limit, so the default
    // stays, 2.0 for CutSpeed. 1e999 is too large for a double and counts as not finite. A
    // negative scale such as -0.5 is accepted, as it mirrors an axis.
    const Case cases[] = {
        {"GCodeStrategy_Default", "SpeedLimitMM_Sec", "0", strategyLimit, 0.1},
        {"GCodeStrategy_Default", "SpeedLimitMM_Sec", "-5", strategyLimit, 0.1},
        {"GCodeStrategy_Default", "SpeedLimitMM_Sec", "nan", strategyLimit, 10.0},
        {"GCodeStrategy_Default", "SpeedLimitMM_Sec", "7.5", strategyLimit, 7.5},
        {"CutFile", "CutSpeed", "0", cutSpeed, 0.01},
        {"CutFile", "CutSpeed", "1e-300", cutSpeed, 0.01},
        {"CutFile", "CutSpeed", "inf", cutSpeed, 2.0},
        {"CutFile", "FastSpeed", "-inf", fastSpeed, 4.0},
        {"CutFile", "FastSpeed", "12", fastSpeed, 12.0},
        {"CutFile", "Heat", "250", heat, 100.0},
        {"CutFile", "Heat", "-3", heat, 0.0},
        {"AdvancedPathSettings_Default", "kx0", "nan", kx0, 1.0},
        {"AdvancedPathSettings_Default", "kx0", "-0.5", kx0, -0.5},
        {"AdvancedPathSettings_Default", "oy1", "1e999", oy1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key + "=" + c.stored);
        // The text holds one section with one key, so a case depends on nothing but its own value.
        WriteIni(std::string("[") + c.section + "]\r\n" + c.key + "=" + c.stored + "\r\n");
        EXPECT_EQ(c.loaded(), c.expected);
    }
}

} // namespace
