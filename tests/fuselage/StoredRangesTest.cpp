// Numbers of a project's settings file beyond what any fuselage can hold are
// read at the nearer end of their range; real values are saved as stored.
#include "FuselageTestSupport.h"

#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A project whose settings file holds the sections, saved: what the section
// and key then hold.
struct RangeCase {
    // Printed with each failed check, so it must tell the rows apart by itself.
    const char* name;
    // The whole text of Settings.ini before the project is made. A row about a list entry brings
    // its count along, such as Num=1 ahead of [Ordinata_#0].
    const char* stored;
    const char* section;
    const char* key;
    // Compared as text, so the digits count too: lengths carry eight decimals ("10000.00000000"),
    // the pixel size none ("16777216").
    const char* saved;
};

// The limit depends on the key: 10000 for lengths in mm, 10 for PosPerc and the airfoil points, 0
// as the lower end of SpessoreAlleggMM. The sign picks the end, so -1e12 is saved as
// -10000.00000000. Rows with a value inside its range expect it back digit for digit.
const RangeCase kRangeCases[] = {
    {"a sheeting a light year thick", "[Coperture]\nTipoCopertura=1\nSpessoreCoperturaUniformeMM=1e308\n",
     "Coperture", "SpessoreCoperturaUniformeMM", "10000.00000000"},
    {"a real sheeting", "[Coperture]\nTipoCopertura=1\nSpessoreCoperturaUniformeMM=2.35000000\n", "Coperture",
     "SpessoreCoperturaUniformeMM", "2.35000000"},
    {"a fuselage of minus 1e12 mm", "[Gen]\nLunghezzaMM=-1e12\n", "Gen", "LunghezzaMM", "-10000.00000000"},
    {"a fuselage taller than any", "[Gen]\nLunghezzaMM=1200.00000000\nAltezzaApproxMM=1e12\n", "Gen",
     "AltezzaApproxMM", "10000.00000000"},
    {"a fuselage shorter than wide keeps its width for the length to be corrected",
     "[Gen]\nLunghezzaMM=20.00000000\nLarghezzaApproxMM=160.19000000\n", "Gen", "LarghezzaApproxMM",
     "160.19000000"},
    {"a fuselage of no length keeps its height for the length to be corrected",
     "[Gen]\nLunghezzaMM=0\nAltezzaApproxMM=150.00000000\n", "Gen", "AltezzaApproxMM", "150.00000000"},
    {"a picture wider than 32 bits allow", "[Immagini]\nImmagineFullSizePixel.cx=2147483647\n", "Immagini",
     "ImmagineFullSizePixel.cx", "16777216"},
    {"a former's sheeting", "[Ordinate]\nNum=1\n[Ordinata_#0]\nSpessoreCoperturaParteMM2=1e200\n",
     "Ordinata_#0", "SpessoreCoperturaParteMM2", "10000.00000000"},
    {"a station far behind the tail", "[Ordinate]\nNum=1\n[Ordinata_#0]\nPosPerc=1e300\n", "Ordinata_#0",
     "PosPerc", "10.00000000"},
    {"a lightening-hole web below nothing", "[Ordinate]\nNum=1\n[Ordinata_#0]\nSpessoreAlleggMM=-1\n",
     "Ordinata_#0", "SpessoreAlleggMM", "0.00000000"},
    {"a hole wider than the fuselage",
     "[Ordinate]\nNum=1\n[Ordinata_#0]\nTipoAlleggV2=2\nCustomAlleggs_NumItems=1\n"
     "CustomAlleggs_#0TipoGeom=1\nCustomAlleggs_#0Value1MM=1e20\n",
     "Ordinata_#0", "CustomAlleggs_#0Value1MM", "10000.00000000"},
    {"a spar a kilometre wide", "[Spars]\nNum=1\n[Spar_#0]\nTipoPosizionamento=1\nWidthMM=1e6\n", "Spar_#0",
     "WidthMM", "10000.00000000"},
    {"a real spar fraction", "[Spars]\nNum=1\n[Spar_#0]\nTipoPosizionamento=1\nPosYPerc_From=-0.54142172\n",
     "Spar_#0", "PosYPerc_From", "-0.54142172"},
    {"a wing tube of 1e12 mm", "[WingSlots]\nNum=1\n[WingSlot_#0]\nTipoProfilo=1\nDiameterMM=1e12\n",
     "WingSlot_#0", "DiameterMM", "10000.00000000"},
    {"an airfoil point far out",
     "[WingSlots]\nNum=1\n[WingSlot_#0]\nXYProfilo_NumItems=1\nXYProfilo_#0_x=0.5\nXYProfilo_#0_y=-1e9\n",
     "WingSlot_#0", "XYProfilo_#0_y", "-10.00000000"},
    {"a canopy corner far ahead", "[CanopySlots]\nNum=1\n[CanopySlot_#0]\nPFrontMM.x=-1e50\n",
     "CanopySlot_#0", "PFrontMM.x", "-10000.00000000"},
};

} // namespace

TEST(StoredRanges, NumbersBeyondAnyFuselageReadAtTheNearerEnd)
{
    for (const RangeCase& c : kRangeCases) {
        // A fresh folder for each row, as they all use the project name P.
        ProjectsFolder folder;
        MessageRecorder messages;
        std::filesystem::create_directory(folder.file("P"));
        // Must come before the project is constructed, which gets nothing but the folder's name.
        WriteAll(folder.file("P/Settings.ini"), c.stored);
        CProgetto project("P");
        // Set by hand, since the test changes no value of the project before saving it.
        project.m_bModified = 1;
        // A failed save ends the whole test, while a wrong value below lets the remaining rows
        // run.
        ASSERT_TRUE(project.WriteFolder()) << c.name;
        // Read back from the disk through a separate object, so the check sees what was written
        // and not what the project holds in memory.
        CSettingsFile saved(folder.file("P/Settings.ini"), 1);
        saved.Load();
        // No row expects "missing", so a key that was not written fails too.
        EXPECT_EQ(saved.GetString(c.section, c.key, "missing"), c.saved) << c.name;
    }
}
