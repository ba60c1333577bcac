/*
 * Runs LoadProgramStyles against a temporary program folder and a temporary user folder, to see
 * which files are copied and what the tables hold afterwards. The folders are process-wide
 * globals, so they have to point at the temporary ones before loading and be put back after it.
 */
#include "common/TempDir.h"

#include "core/ProgramGlobals.h"
#include "drawing/styles/ProgramStyles.h"

#include <filesystem>
#include <gtest/gtest.h>

// Start-up seeds the line pattern folder from the program folder, keeps a
// folder that exists, and loads every table.
TEST(ProgramStyles, StartUpSeedsAndLoadsTheFolders)
{
    TempDir dir;
    const std::string program = dir.folder() + "program/";
    const std::string docs = dir.folder() + "docs/";
    std::filesystem::create_directories(program + "LinePatterns");
    // The hatch folder already exists while the line pattern folder doesn't, and Dash.lnp lies
    // only in the program folder. Finding it among the user's files therefore proves the copy.
    std::filesystem::create_directories(docs + "HatchStyles");
    CLineType dash("x");
    dash.SaveToFile(program + "LinePatterns/Dash.lnp");
    const auto saved = std::make_tuple(g_strProgramFolder, g_strUserDataFolder, g_strLinePatternsFolder,
                                       g_strHatchStylesFolder, g_strTextStylesFolder,
                                       g_strDimensionStylesFolder, g_strSymbolsFolder);
    g_strProgramFolder = program;
    g_strUserDataFolder = docs;
    g_strLinePatternsFolder = docs + "LinePatterns/";
    g_strHatchStylesFolder = docs + "HatchStyles/";
    g_strTextStylesFolder = docs + "TextStyles/";
    g_strDimensionStylesFolder = docs + "DimensionStyles/";
    g_strSymbolsFolder = docs + "Symbols/";
    {
        CProgramStyles styles;
        LoadProgramStyles(styles);
        EXPECT_TRUE(std::filesystem::exists(docs + "LinePatterns/Dash.lnp"));
        EXPECT_GE(styles.lineTypes.Find("Dash"), 0);
        // No text style folder was set up, yet the table holds one style.
        EXPECT_EQ(styles.textStyles.GetCount(), 1);
        EXPECT_EQ(styles.fontSizes.count("Arial"), 1u);
    }
    // Checked after styles has gone out of scope.
    EXPECT_TRUE(std::filesystem::exists(docs + "FontsSizeK.txt"));
    std::tie(g_strProgramFolder, g_strUserDataFolder, g_strLinePatternsFolder, g_strHatchStylesFolder,
             g_strTextStylesFolder, g_strDimensionStylesFolder, g_strSymbolsFolder) = saved;
}
