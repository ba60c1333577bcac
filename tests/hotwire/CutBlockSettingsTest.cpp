/*
 * Checks how the cut block settings of the single-block and multi-block wizards are written to the
 * settings file and read back. The first test saves both kinds together with a strategy, compares
 * the key order of the sections, and loads the values into fresh objects. The second writes
 * damaged files by hand and checks which values loading puts in their place.
 */
#include "HotwireFixture.h"

#include "core/SettingsFile.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/cut/CutBlockSettings.h"

#include <sstream>
#include <vector>

namespace {

class CutBlockSettingsTest : public HotwireTest
{
protected:
    // The keys of one section of the saved file, in their order.
    std::vector<std::string> SavedKeys(const std::string& section)
    {
        std::istringstream in(ReadAll(IniPath()));
        std::vector<std::string> keys;
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            // getline cuts at the line feed only and the file ends its lines with CR LF, so
            // without this the comparison with "]" below would fail for the section headers.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Every header line decides afresh whether the wanted section is open, so the keys of
            // the following section are not collected.
            if (!line.empty() && line.front() == '[')
                inside = line == "[" + section + "]";
            else if (inside)
                keys.push_back(line.substr(0, line.find('=')));
        }
        return keys;
    }
};

TEST_F(CutBlockSettingsTest, EachWizardKeepsItsOwnKeysInOrderAroundTheStrategy)
{
    CGCodeStrategy strategy;
    CCutBlockSettings single(CCutBlockSettings::singleBlock);
    CCutBlockSettings multi(CCutBlockSettings::multiBlock);
    // The two kinds start with opposite values here: turning over is off for a single block and on
    // for several.
    EXPECT_EQ(single.m_bInvertTopDown, 0);
    EXPECT_EQ(multi.m_bInvertTopDown, 1);

    strategy.m_nTipoCalcoloF = CGCodeStrategy::feedMean;
    // Changed in one object only, to a value other than the 0.2 that loading falls back to, so the
    // reload below cannot pass by accident.
    single.m_dToll_MM = 0.35;
    // Both saves go to the same file, and each also writes the strategy.
    single.Save(strategy);
    multi.Save(strategy);
    // Keys that both wizards write in the same order; the single-block one puts APPLY_VERTICAL_CUT
    // between this group and the tail.
    const std::vector<std::string> common = {"KerfType",      "MeanKerf_MM",    "HotWireDiameter_MM",
                                             "LongerKerf_MM", "ShorterKerf_MM", "SpeedMM_Sec"};
    const std::vector<std::string> tail = {"KerfTypeSafeHeight_MM",
                                           "Toll_MM",
                                           "DistanzaCarrelli_MM",
                                           "MaxXCarrello_MM",
                                           "MaxYCarrello_MM",
                                           "OX_MM",
                                           "OY_MM",
                                           "CutMaterialOx_MM",
                                           "CutMaterialOy_MM",
                                           "CutMaterialKerf_MM",
                                           "CUT_UPPER_MATERIAL",
                                           "JOINTS_CUT_FRONT",
                                           "JointFormaFront",
                                           "JointWidthFront_MM",
                                           "JointHeightFront_MM",
                                           "Joint1OyFront_MM",
                                           "Joint2OyFront_MM",
                                           "JOINTS_CUT_REAR",
                                           "JointFormaRear",
                                           "JointWidthRear_MM",
                                           "JointHeightRear_MM",
                                           "Joint1OyRear_MM",
                                           "Joint2OyRear_MM",
                                           "CutMaterialToHomeType",
                                           "CutMaterialToHomeSafeY_MM",
                                           "CutMaterialToHomeSafeX_MM",
                                           "DxfType"};
    std::vector<std::string> singleKeys = {"BlockYDistance_MM", "INVERT_TOPDOWN"};
    singleKeys.insert(singleKeys.end(), common.begin(), common.end());
    singleKeys.push_back("APPLY_VERTICAL_CUT");
    singleKeys.insert(singleKeys.end(), tail.begin(), tail.end());
    // The multi-block wizard has more keys of its own in front, and nothing between the common
    // group and the tail.
    std::vector<std::string> multiKeys = {"BlockToBlockDistance_MM", "BlockYDistance_MM", "YPlacementType",
                                          "SAVE_MATERIAL",           "INVERT_TOPDOWN",    "SPLIT"};
    multiKeys.insert(multiKeys.end(), common.begin(), common.end());
    multiKeys.insert(multiKeys.end(), tail.begin(), tail.end());
    EXPECT_EQ(SavedKeys("CCutBlockSheet"), singleKeys);
    EXPECT_EQ(SavedKeys("CCutBlocksSheet"), multiKeys);
    // Numbers are written with eight decimals, and lines end with CR LF.
    EXPECT_NE(ReadAll(IniPath()).find("Toll_MM=0.35000000\r\n"), std::string::npos);
    // The strategy was saved twice, yet its section holds six keys, so the second save replaced
    // the first instead of adding to it.
    EXPECT_EQ(SavedKeys("GCodeStrategy").size(), 6u);

    CGCodeStrategy loadedStrategy;
    CCutBlockSettings loaded(CCutBlockSettings::singleBlock);
    loaded.Load(loadedStrategy);
    EXPECT_EQ(loaded.m_dToll_MM, 0.35);
    EXPECT_EQ(loadedStrategy.m_nTipoCalcoloF, CGCodeStrategy::feedMean);
}

// A damaged or hand-edited file cannot hand the computations a zero
// tolerance, a zero speed, a negative kerf or a value that is no number.
TEST_F(CutBlockSettingsTest, LoadingKeepsThePagesLimits)
{
    struct Case {
        const char* line;
        // A pointer to member lets one loop check a different field in each case.
        double CCutBlockSettings::*member;
        double expected;
    };
    // Finite numbers beyond a limit move to it: a tolerance of 0 or 1e-300 becomes 0.01, a kerf of
    // -3 becomes 0. NaN and infinities do not go to the limit but to another value, such as 0.2
    // for the tolerance. Values within range stay, and OY_MM may be negative, so -12.5 is kept.
    const Case cases[] = {
        {"Toll_MM=0", &CCutBlockSettings::m_dToll_MM, 0.01},
        {"Toll_MM=1e-300", &CCutBlockSettings::m_dToll_MM, 0.01},
        {"Toll_MM=nan", &CCutBlockSettings::m_dToll_MM, 0.2},
        {"Toll_MM=0.5", &CCutBlockSettings::m_dToll_MM, 0.5},
        {"SpeedMM_Sec=0", &CCutBlockSettings::m_dSpeedMM_Sec, 0.01},
        {"SpeedMM_Sec=inf", &CCutBlockSettings::m_dSpeedMM_Sec, 2.0},
        {"MeanKerf_MM=-3", &CCutBlockSettings::m_dMeanKerf_MM, 0.0},
        {"CutMaterialKerf_MM=-inf", &CCutBlockSettings::m_dCutMaterialKerf_MM, 3.0},
        {"DistanzaCarrelli_MM=-1", &CCutBlockSettings::m_dDistanzaCarrelli_MM, 0.0},
        {"OY_MM=-12.5", &CCutBlockSettings::m_dOY_MM, -12.5},
        {"Joint2OyRear_MM=nan", &CCutBlockSettings::m_dJoint2OyRear_MM, -20.0},
    };
    for (const Case& c : cases) {
        // The whole file is rewritten for each case, so one number is tested at a time, next to
        // two choices that are out of range.
        WriteAll(IniPath(),
                 std::string("[CCutBlockSheet]\r\n") + c.line + "\r\nKerfType=7\r\nDxfType=-2\r\n");
        CGCodeStrategy strategy;
        // A fresh object keeps a value loaded by one case from reaching the next.
        CCutBlockSettings settings(CCutBlockSettings::singleBlock);
        settings.Load(strategy);
        EXPECT_EQ(settings.*c.member, c.expected) << c.line;
        // Choices move to the nearest valid one: 7 becomes 1, and -2 below becomes 0.
        EXPECT_EQ(settings.m_nKerfType, 1) << c.line;
        EXPECT_EQ(settings.m_nDxfType, 0) << c.line;
    }
}

} // namespace
