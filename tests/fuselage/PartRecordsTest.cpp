/*
 * Saves fuselage parts to sections of a settings file and reads them back, checking the names and
 * order of the keys, the defaults for missing keys and the files' bytes. The usual path is to fill
 * an object, save it, load the section into a second object, save that to another file and compare
 * the two files. A settings file opened with mode 0 writes straight to disc, so its keys can be
 * read back at once, while one opened on existing text with mode 1 or in document mode is loaded
 * first.
 */
#include "RecordTestSupport.h"

#include "common/CommaLocale.h"
#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"
#include "drawing/element/ShapePayloads.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/CanopySlot.h"
#include "fuselage/parts/LighteningHole.h"
#include "fuselage/parts/NormCurve.h"
#include "fuselage/parts/SparList.h"
#include "fuselage/parts/WingSlot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives the paired From and To fields different values, so that a key written from the wrong one
// of a pair shows up.
void FillSpar(CSpar& s)
{
    // Contains the character that separates key and value, so the reader has to keep all that
    // follows the first one.
    s.Nome = "Keel = main";
    s.IdOrdinataFrom = 3;
    s.IdOrdinataTo = 9;
    s.IndOrdinataFrom = 2;
    s.IndOrdinataTo = 6;
    s.CodiceWizard = 4;
    s.TipoPosizionamento = SPAR_LOWER;
    s.PosPerc = 0.5;
    s.USE_POSX_PERC = 1;
    s.PosXPerc_From = 0.1;
    s.PosXPerc_To = 0.2;
    s.PosXMM_From = 1.25;
    s.PosXMM_To = 2.25;
    s.USE_POSY_PERC = 1;
    s.PosYPerc_From = -0.3;
    s.PosYPerc_To = -0.4;
    s.PosYMM_From = -3.5;
    s.PosYMM_To = -4.5;
    s.Angolo_From = 15;
    s.Angolo_To = 30;
    s.INTERPOLA_DRITTO_TOP = 0;
    s.INTERPOLA_DRITTO_SIDE = 0;
    s.INTERPOLA_RADIAL = 1;
    s.CUT_INLINE = 0;
    s.CUSTOM_PATH = 1;
    s.CustomPathPointsSideMM.AddPoint(100, -20, 1);
    s.CustomPathPointsTopMM.AddPoint(100, 5, 1);
    s.CustomPathPointsSidePerc.AddPoint(0.5, -0.25, 1);
    s.CustomPathPointsTopPerc.AddPoint(0.5, 0.125, 1);
    s.Forma = 5;
    s.Tapered = 1;
    s.WidthMM = 10;
    s.HeightMM = 6;
    s.WidthEndMM = 5;
    s.HeightEndMM = 3;
    s.OffsetStartMM = 1;
    s.OffsetEndMM = 2;
    s.ArrayIdOrdinateEccezione.push_back(4);
    s.ArrayIdOrdinateEccezione.push_back(5);
    s.Phantom = 1;
    s.Id = 12;
}

} // namespace

TEST(SparRecord, KeysInOrderAndTheBytesAgainAfterReading)
{
    // Stays in force over both saving and loading: numbers must keep their decimal point whatever
    // the locale uses, or -4.5 would not come back.
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    TempDir dir;
    CSpar spar;
    FillSpar(spar);
    CSettingsFile first(dir.file("a.ini"), 0);
    spar.Save(first, 1);
    // The order is part of the format and is not the order in which FillSpar sets the fields:
    // CUT_INLINE, for one, comes after Phantom. A list writes its count first and then its
    // numbered items.
    const std::vector<std::string> expected = {"Id",
                                               "Nome",
                                               "IdOrdinataFrom",
                                               "IdOrdinataTo",
                                               "IndOrdinataFrom",
                                               "IndOrdinataTo",
                                               "CodiceWizard",
                                               "TipoPosizionamento",
                                               "PosPerc",
                                               "USE_POSX_PERC",
                                               "PosXPerc_From",
                                               "PosXPerc_To",
                                               "PosXMM_From",
                                               "PosXMM_To",
                                               "USE_POSY_PERC",
                                               "PosYPerc_From",
                                               "PosYPerc_To",
                                               "PosYMM_From",
                                               "PosYMM_To",
                                               "Angolo_From",
                                               "Angolo_To",
                                               "INTERPOLA_DRITTO_TOP",
                                               "INTERPOLA_DRITTO_SIDE",
                                               "INTERPOLA_RADIAL",
                                               "CUSTOM_PATH",
                                               "CustomPathPointsSideMM_NumItems",
                                               "CustomPathPointsSideMM_#0_x",
                                               "CustomPathPointsSideMM_#0_y",
                                               "CustomPathPointsTopMM_NumItems",
                                               "CustomPathPointsTopMM_#0_x",
                                               "CustomPathPointsTopMM_#0_y",
                                               "CustomPathPointsSidePerc_NumItems",
                                               "CustomPathPointsSidePerc_#0_x",
                                               "CustomPathPointsSidePerc_#0_y",
                                               "CustomPathPointsTopPerc_NumItems",
                                               "CustomPathPointsTopPerc_#0_x",
                                               "CustomPathPointsTopPerc_#0_y",
                                               "Forma",
                                               "Tapered",
                                               "WidthMM",
                                               "HeightMM",
                                               "WidthEndMM",
                                               "HeightEndMM",
                                               "OffsetStartMM",
                                               "OffsetEndMM",
                                               "Phantom",
                                               "CUT_INLINE",
                                               "ArrayIdOrdinateEccezione_NumItems",
                                               "ArrayIdOrdinateEccezione_#0",
                                               "ArrayIdOrdinateEccezione_#1"};
    // The section number is the index passed to Save, 1 here, and not the spar's Id of 12.
    EXPECT_EQ(SectionKeys(dir.file("a.ini"), "Spar_#1"), expected);

    CSpar back;
    back.Load(first, 1);
    EXPECT_EQ(back.Nome, "Keel = main");
    EXPECT_EQ(back.Id, 12);
    EXPECT_EQ(back.PosYMM_To, -4.5);
    EXPECT_EQ(back.ArrayIdOrdinateEccezione.size(), 2u);
    CSettingsFile second(dir.file("b.ini"), 0);
    back.Save(second, 1);
    // Equal bytes cover the fields that are not compared one by one above.
    EXPECT_EQ(ReadAll(dir.file("a.ini")), ReadAll(dir.file("b.ini")));
}

TEST(SparRecord, MissingKeysReadTheirOwnDefaults)
{
    TempDir dir;
    // Only the two sizes are present, so all else has to come from the defaults for reading.
    WriteAll(dir.file("s.ini"), "[Spar_#0]\r\nWidthMM=12\r\nHeightMM=4\r\n");
    CSettingsFile settings(dir.file("s.ini"), 1);
    settings.Load();
    CSpar fresh, loaded;
    // Filled first to prove that Load overwrites each checked field and empties the lists, instead
    // of leaving old values where a key is missing.
    FillSpar(loaded);
    loaded.Load(settings, 0);
    // A new spar and a spar read without keys do not get the same defaults: the Id is -1 against 0
    // and INTERPOLA_RADIAL is 0 against 1. Merging the two sets would change how files that lack
    // these keys are read.
    EXPECT_EQ(fresh.Id, -1);
    EXPECT_EQ(loaded.Id, 0);
    EXPECT_EQ(fresh.INTERPOLA_RADIAL, 0);
    EXPECT_EQ(loaded.INTERPOLA_RADIAL, 1);
    EXPECT_EQ(loaded.IdOrdinataFrom, 1);
    EXPECT_EQ(loaded.IdOrdinataTo, 2);
    // No end size: the section is not tapered in effect.
    EXPECT_EQ(loaded.WidthEndMM, 12);
    EXPECT_EQ(loaded.HeightEndMM, 4);
    EXPECT_EQ(loaded.Nome, "");
    EXPECT_TRUE(loaded.CustomPathPointsSideMM.empty());
    EXPECT_TRUE(loaded.ArrayIdOrdinateEccezione.empty());
}

TEST(SparList, IdsCopiesAndItsSections)
{
    CSparList list;
    // An empty list counts as having a largest Id of 0, which makes the first new Id 1.
    EXPECT_EQ(list.GetMaxId(), 0);
    EXPECT_EQ(list.FindById(1), -1);
    // Allowed on an empty list, and the next Id is still 1.
    list.DeleteLast();
    EXPECT_EQ(list.AddNew()->GetId(), 1);
    list.AddNew()->SetId(5);
    list.GetAt(1)->m_bHighlight = 1;
    // New Ids follow the largest one in use, 5 + 1, and not the number of spars.
    EXPECT_EQ(list.AddNew()->GetId(), 6);
    // AddCopy returns the index of the copy, 3, and gives it a new Id, 7, so that Ids stay unique
    // within the list. Copying a whole list with CopyFrom keeps the Ids instead.
    EXPECT_EQ(list.AddCopy(*list.GetAt(1)), 3);
    EXPECT_EQ(list.GetAt(3)->GetId(), 7);
    EXPECT_EQ(list.FindById(5), 1);
    list.ClearHighlights();
    EXPECT_EQ(list.GetAt(1)->m_bHighlight, 0);

    CSparList copy;
    copy.CopyFrom(list);
    ASSERT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(copy.GetAt(3)->GetId(), 7) << "copies keep their Ids";
    copy.DeleteLast();
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.AddNew()->GetId(), 7) << "the largest Id left + 1";

    TempDir dir;
    CSettingsFile out(dir.file("spars.ini"), 0);
    list.Save(out);
    CSparList back;
    back.Load(out);
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_EQ(back.GetAt(1)->GetId(), 5);
}

// The lists kept as a section each: a count the file cannot hold is
// damaged, and the sections that are there, up to the first missing, are
// the list, said once and saved as read.
TEST(SectionLists, ADamagedCountReadsTheSectionsThatAreThere)
{
    // Generic over the list type, since the four lists share AddNew, Save, Load and GetCount. A
    // fatal assertion leaves only this lambda, so the other lists are still checked.
    const auto check = [](auto& list, const char* countSection) {
        SCOPED_TRACE(countSection);
        for (int i = 0; i < 3; ++i)
            list.AddNew();
        CSettingsFile settings(std::string(), 1);
        list.Save(settings);
        // Replaces the right count of 3, while only three sections exist to be read.
        settings.WriteInt(countSection, "Num", 50);
        // Created after the saving, so that only messages from Load are counted.
        MessageRecorder messages;
        // Loads into the list that still holds its three items; the count of 3 below shows that
        // they are replaced and not added to.
        list.Load(settings);
        EXPECT_EQ(list.GetCount(), 3);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find(std::string("[") + countSection + "] Num=50"),
                  std::string::npos)
            << messages.messages[0].text;
        CSettingsFile again(std::string(), 1);
        list.Save(again);
        // A default of -1 tells a missing key from a stored count.
        EXPECT_EQ(again.GetInt(countSection, "Num", -1), 3);
    };
    COrdinataList formers;
    CSparList spars;
    CWingSlotList wingSlots;
    CCanopySlotList canopySlots;
    check(formers, "Ordinate");
    check(spars, "Spars");
    check(wingSlots, "WingSlots");
    check(canopySlots, "CanopySlots");
}

TEST(HoleRecord, KeysOfEachTypeAndTheHolesThatHaveNoRegion)
{
    TempDir dir;
    const std::string path = dir.file("holes.ini");
    CLighteningHoleList holes;
    // A polygon hole with four corners; the ellipse below is the other kind whose keys are
    // checked.
    holes.AddNew()->Build({-20, -10}, {20, -10}, {20, 10}, {-20, 10}, 4, 1);
    holes.AddNew(); // a free shape without a shape: no region
    holes.AddNew()->SetElliptical(CPointListPoint(0, 30), 16, 8, 0.5);
    // The test needs one hole with a region and one without, so it stops here if the setup did not
    // give them.
    ASSERT_TRUE(holes.GetAt(0)->m_bValid);
    ASSERT_FALSE(holes.GetAt(1)->m_bValid);
    CSettingsFile settings(path, 0);
    // Saving changes the list itself: the hole without a region is removed and the ellipse moves
    // from index 2 to 1. Indices taken before a save may therefore no longer fit.
    holes.Save(settings, "Ordinata_#0", "CustomAlleggs");
    EXPECT_EQ(holes.GetCount(), 2) << "saving drops the hole without a region";
    // The start of the section: the count, the first hole's own fields, then its vertices, with
    // only their x keys listed.
    const std::vector<std::string> expected = Joined({
        {"CustomAlleggs_NumItems", "CustomAlleggs_#0TipoGeom", "CustomAlleggs_#0AlsoXMirrored",
         "CustomAlleggs_#0AlsoYMirrored", "CustomAlleggs_#0ThicknessMM", "CustomAlleggs_#0TipoWeb",
         "CustomAlleggs_#0ModoAsseSimmetria", "CustomAlleggs_#0Shape_Vertici_NumItems"},
        Numbered("CustomAlleggs_#0Shape_Vertici_#", 4, "_x"),
    });
    std::vector<std::string> keys = SectionKeys(path, "Ordinata_#0");
    // The vertices' y keys follow each x key.
    std::vector<std::string> xs;
    // Drops the y keys of the vertices and keeps all other keys, so that the x keys stand next to
    // each other as in the expected list.
    for (const std::string& key : keys)
        if (key.find("Shape_Vertici") == std::string::npos || key.back() != 'y')
            xs.push_back(key);
    // Cuts the list to the 12 keys under test. Were there fewer, the empty strings added here
    // would make the comparison fail.
    xs.resize(expected.size());
    EXPECT_EQ(xs, expected);
    // The end of the section: the polygon's fillet radii and then the whole ellipse, which has a
    // centre, two values and an angle in place of the shape keys.
    const std::vector<std::string> fillets =
        Joined({Numbered("CustomAlleggs_#0Shape_FilletRadiusX", 4),
                Numbered("CustomAlleggs_#0Shape_FilletRadiusY", 4),
                {"CustomAlleggs_#1TipoGeom", "CustomAlleggs_#1AlsoXMirrored", "CustomAlleggs_#1AlsoYMirrored",
                 "CustomAlleggs_#1PcMM.x", "CustomAlleggs_#1PcMM.y", "CustomAlleggs_#1Value1MM",
                 "CustomAlleggs_#1Value2MM", "CustomAlleggs_#1Angolo"}});
    // Compares the last 16 keys, 4 + 4 radii and 8 for the ellipse.
    EXPECT_EQ(std::vector<std::string>(keys.end() - long(fillets.size()), keys.end()), fillets);
    EXPECT_EQ(settings.GetInt("Ordinata_#0", "CustomAlleggs_NumItems", 0), 2);

    CLighteningHoleList back;
    back.Load(settings, "Ordinata_#0", "CustomAlleggs");
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetAt(1)->TipoGeom, HOLE_ELLIPSE);
    // No area or region is stored, so equal areas show that Load rebuilds each region from the
    // saved shape.
    EXPECT_NEAR(back.GetAt(0)->Area(), holes.GetAt(0)->Area(), 1e-6);
    EXPECT_NEAR(back.GetAt(1)->Area(), holes.GetAt(1)->Area(), 1e-6);
    CSettingsFile again(dir.file("again.ini"), 0);
    back.Save(again, "Ordinata_#0", "CustomAlleggs");
    EXPECT_EQ(ReadAll(path), ReadAll(dir.file("again.ini")));

    // A hole's keys go with it, a key of the user's among them: with the
    // first hole deleted, the second's keys are the first's; with every hole
    // deleted, none is left.
    WriteAll(path, ReadAll(path) + "CustomAlleggs_#1Note=mine\r\n");
    // The passes build on each other: the first leaves one hole in the file, and the second loads
    // that file and deletes the rest.
    for (const bool all : {false, true}) {
        // Edits the existing file: keys that the program does not know, such as the note, have to
        // survive the saving.
        CSettingsFile edited(path, CSettingsFile::kDocumentMode);
        ASSERT_EQ(edited.Load(), 1);
        CLighteningHoleList kept;
        kept.Load(edited, "Ordinata_#0", "CustomAlleggs");
        // Deletes the first hole or all of them. The list is then saved over a section that still
        // holds the old keys, so Save also has to renumber and remove.
        kept.erase(kept.begin(), all ? kept.end() : kept.begin() + 1);
        kept.Save(edited, "Ordinata_#0", "CustomAlleggs");
        // In this mode the file on disc changes only here, so the keys are read again after it.
        ASSERT_EQ(edited.Save(), 1);
        keys = SectionKeys(path, "Ordinata_#0");
        // Searching for the prefix at position 0 also finds the user's note under the old number,
        // which must have moved along with its hole.
        EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                                [](const std::string& key) { return key.find("CustomAlleggs_#1") == 0; }),
                  0);
        // With one hole left: the count, the ellipse's 8 keys and the note make 10. With none
        // left, only the count remains.
        EXPECT_EQ(keys.size(), all ? 1u : 10u);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "CustomAlleggs_#0Note"), all ? 0 : 1);
        // The settings object opened at the start sees what another one wrote to the file. The
        // default of -1 stands for a key that is gone.
        EXPECT_EQ(settings.GetInt("Ordinata_#0", "CustomAlleggs_#0TipoGeom", -1), all ? -1 : HOLE_ELLIPSE);
    }
}

TEST(NormCurveRecord, KeysUnderTheNameAndOnlyNormalisedValues)
{
    TempDir dir;
    const std::string path = dir.file("curve.ini");
    CNormCurve curve;
    // The box runs from (10, 10) to (30, 40), so it is 20 wide and 30 high.
    curve.SetStartTangent({10, 10}, {12, 10});
    curve.AddSmoothPoint({20, 15});
    curve.AddEndPoint({30, 40}, {30, 45});
    curve.Normalize();
    CSettingsFile settings(path, 0);
    curve.Save(settings, "Ordinata_#2", "Lower");
    std::vector<std::string> expected{"LowerRCPNum"};
    // Seven keys for each of the three points, after the count: 22 in all.
    for (int i = 0; i < 3; ++i)
        for (const char* key : {"PuntoNormX", "PuntoNormY", "TipoPunto", "Tang0XNorm", "Tang0YNorm",
                                "Tang1XNorm", "Tang1YNorm"})
            expected.push_back("LowerRCP_#" + std::to_string(i) + "_" + key);
    EXPECT_EQ(SectionKeys(path, "Ordinata_#2"), expected);
    // (20 - 10) / 20 = 0.5 for the point and (12 - 10) / 20 = 0.1 for the tangent, written with
    // eight decimals.
    EXPECT_EQ(settings.GetString("Ordinata_#2", "LowerRCP_#1_PuntoNormX", ""), "0.50000000");
    EXPECT_EQ(settings.GetString("Ordinata_#2", "LowerRCP_#0_Tang0XNorm", ""), "0.10000000");

    CNormCurve back;
    back.Load(settings, "Ordinata_#2", "Lower");
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetAt(1)->TipoPunto, 2);
    EXPECT_EQ(back.GetAt(2)->PuntoNorm.y, 1.0);
    // A loaded curve has to be placed with Denormalize before its real points can be used.
    EXPECT_EQ(back.GetAt(1)->m_Punto.x, 0.0) << "real values are not stored";
    // Nothing was saved under this name, and loading it empties the curve instead of keeping the
    // three points read before.
    back.Load(settings, "Ordinata_#2", "Upper");
    EXPECT_TRUE(back.empty());
}
