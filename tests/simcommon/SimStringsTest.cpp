/*
 * Checks that one string id gives different text depending on the built-in table chosen, and that
 * a language file overlays that table until it is reset. The tables are global state, so the test
 * must end with the overlay dropped and the default table restored.
 */
#include "SimStringsFixture.h"
#include "core/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SimStrings, EachProgramChoosesItsTableAndItalianOverlay)
{
    // Read before any switch, to compare with the text after the last one.
    std::string designText = LoadString(61456);
    SetBuiltInStrings(g_tavrosim4StringEntries);
    EXPECT_EQ(LoadString(61456), "Right distance (R) = %.4lf %s");
    ASSERT_TRUE(LoadLanguageStrings(std::string(TF_SOURCE_DIR) + "/resources/program/TavroSim4ITA.txt"));
    EXPECT_EQ(LoadString(32771), "Avvia");
    EXPECT_EQ(LoadString(61456), "Distanza destra (R) = %.4lf %s");
    ResetLanguageStrings();
    SetBuiltInStrings(g_pevraStringEntries);
    EXPECT_EQ(LoadString(32807), "Paths");
    ASSERT_TRUE(LoadLanguageStrings(std::string(TF_SOURCE_DIR) + "/resources/program/PevraITA.txt"));
    EXPECT_EQ(LoadString(32807), "Percorsi");
    EXPECT_EQ(LoadString(61450).rfind("Il file '%s'", 0), 0u);
    ResetLanguageStrings();
    // The design program's table comes back unchanged.
    SetBuiltInStrings(nullptr);
    EXPECT_EQ(LoadString(61456), designText);
    EXPECT_EQ(designText, "Failure on %s\n");
}

} // namespace
