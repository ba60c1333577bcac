/*
 * Checks how a former's settings travel between a COrdinata, its section of a settings file and
 * another COrdinata. FillFormer supplies a former with known values; the tests save it, load it
 * into a second one and compare keys, bytes or fields, or they write a section by hand to see what
 * Load makes of absent, odd or contradictory entries. The section is named after the index given
 * to Save and Load, not after the Id. The last two tests turn to CopyFrom and to the computed
 * curves, which are kept apart from the settings and come into being on first use.
 */
#include "RecordTestSupport.h"

#include "common/CommaLocale.h"
#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"
#include "drawing/element/ShapePayloads.h"
#include "fuselage/former/Ordinata.h"

#include <gtest/gtest.h>

namespace {

// A former whose every stored value differs from both kinds of default.
void FillFormer(COrdinata& f)
{
    // A new former has the Id -1 and a section without the key loads 0, so a 7 read back can come
    // only from the stored value.
    f.Id = 7;
    f.PosPerc = 0.3125;
    f.TipoOrdinata = 1;
    for (int k = 0; k < 4; ++k) {
        f.m_RaggioPerc[k] = 0.125 * (k + 1);
        f.TipoInterpRaggio[k] = k;
    }
    f.TipoRound[0] = 2;
    f.TipoRound[1] = 1;
    f.SlantAngle = -12.5;
    f.InterpSlantAngle = 0;
    // The start and the end make two points. Normalize comes after both, since the section stores
    // the points in normalised form. The lower path stays empty, so a list without items is saved
    // too.
    f.m_CustomPath[0].SetStartTangent({0, 0}, {0.5, 0});
    f.m_CustomPath[0].AddEndPoint({10, 20}, {10, 25});
    f.m_CustomPath[0].Normalize();
    f.OffsetYPuntoRaccordoPerc = 0.2;
    f.TipoInterpOffsetYPuntoRaccordo = 2;
    for (int k = 0; k < 3; ++k) {
        f.TipoCoperturaParte[k] = 2 - k;
        f.SpessoreCoperturaParteMM[k] = 1.5 + k;
        f.TimeStampSpessoreCoperturaParteAvanti[k] = 10 + k;
        f.TimeStampSpessoreCoperturaParteDietro[k] = 20 + k;
    }
    f.TipoAllegg = 2;
    f.SpessoreAlleggMM = 6.25;
    f.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(5, -5), 20, 10, 0.25);
    f.APPLICA_SPLIT_ORIZZ = 1;
    f.TipoSplitOrizz = 3;
    f.YSplitOrizzMM = -4.5;
    f.SplitOffsetMM = 0.0; // what every loaded former has
    f.PuntoUpperImmaginePixel[0] = 11;
    f.PuntoUpperImmaginePixel[1] = 12;
    f.PuntoLowerImmaginePixel[0] = 13;
    f.PuntoLowerImmaginePixel[1] = 14;
    f.ImageWidth = 640;
    f.ImageHeight = 480;
    f.iColorCurvaEsterna = 33;
    f.TipoInterpolazione = 1;
    CDrawingParameter* synchro = f.SynchroPoints0.AddNew();
    synchro->point = {1.5, 2.5};
    synchro->index = 3;
    synchro->parameter = 3.75;
    f.GHOST = 1;
}

} // namespace

TEST(FormerRecord, SaveWritesTheKeysInTheirStoredOrder)
{
    TempDir dir;
    const std::string path = dir.file("Settings.ini");
    COrdinata former;
    FillFormer(former);
    CSettingsFile settings(path, 0);
    former.Save(settings, 4);

    const std::vector<std::string> point = {"PuntoNormX", "PuntoNormY", "TipoPunto", "Tang0XNorm",
                                            "Tang0YNorm", "Tang1XNorm", "Tang1YNorm"};
    std::vector<std::string> upper = {"UpperRCPNum"};
    for (int i = 0; i < 2; ++i)
        for (const std::string& key : point)
            upper.push_back("UpperRCP_#" + std::to_string(i) + "_" + key);
    // The whole sequence is compared, so a key that is added, dropped or moved fails here. Empty
    // lists still write their count, as LowerRCPNum and SynchroPoints1SYPNum show.
    const std::vector<std::string> expected = Joined({
        {"Id", "PosPerc", "TipoOrdinata"},
        Numbered("m_RaggioPerc", 4),
        Numbered("TipoRound", 2),
        Numbered("TipoInterpRaggio", 4),
        {"SlantAngle", "InterpSlantAngle"},
        upper,
        {"LowerRCPNum", "OffsetYPuntoRaccordoPerc", "TipoInterpOffsetYPuntoRaccordo"},
        Numbered("TipoCoperturaParte", 3),
        Numbered("SpessoreCoperturaParteMM", 3),
        Numbered("TimeStampSpessoreCoperturaParteAvanti", 3),
        Numbered("TimeStampSpessoreCoperturaParteDietro", 3),
        {"TipoAlleggV2", "SpessoreAlleggMM", "CustomAlleggs_NumItems", "CustomAlleggs_#0TipoGeom",
         "CustomAlleggs_#0AlsoXMirrored", "CustomAlleggs_#0AlsoYMirrored", "CustomAlleggs_#0PcMM.x",
         "CustomAlleggs_#0PcMM.y", "CustomAlleggs_#0Value1MM", "CustomAlleggs_#0Value2MM",
         "CustomAlleggs_#0Angolo"},
        {"APPLICA_SPLIT_VERT", "APPLICA_SPLIT_ORIZZ", "TipoSplitOrizz", "YSplitOrizzMM", "SplitOffsetMM",
         "PuntoUpperImmaginePixel.x", "PuntoUpperImmaginePixel.y", "PuntoLowerImmaginePixel.x",
         "PuntoLowerImmaginePixel.y", "ImageWidth", "ImageHeight", "iColorCurvaEsterna",
         "TipoInterpolazione"},
        {"SynchroPoints0SYPNum", "SynchroPoints0SYP_#0_PX", "SynchroPoints0SYP_#0_PY",
         "SynchroPoints0SYP_#0_Index", "SynchroPoints0SYP_#0_Parameter", "SynchroPoints1SYPNum", "GHOST"},
    });
    EXPECT_EQ(SectionKeys(path, "Ordinata_#4"), expected);
    // The slant is stored with a decimal point and eight decimals, and the line ends in CR LF.
    EXPECT_NE(ReadAll(path).find("SlantAngle=-12.50000000\r\n"), std::string::npos);
}

TEST(FormerRecord, WriteReadWriteGivesTheSameBytesAlsoUnderACommaLocale)
{
    // The locale has to be in force before the first number is written, as writing and reading are
    // both on trial: a reader that followed it would stop at the point in -12.50000000 and return
    // -12.
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    TempDir dir;
    COrdinata former;
    FillFormer(former);
    CSettingsFile first(dir.file("a.ini"), 0);
    former.Save(first, 0);

    COrdinata back;
    back.Load(first, 0);
    EXPECT_EQ(back.Id, 7);
    EXPECT_EQ(back.SlantAngle, -12.5);
    EXPECT_EQ(back.m_CustomPath[0].GetCount(), 2);
    EXPECT_EQ(back.m_CustomAlleggs.GetCount(), 1);
    EXPECT_EQ(back.SynchroPoints0[0]->parameter, 3.75);
    CSettingsFile second(dir.file("b.ini"), 0);
    back.Save(second, 0);
    // Comparing the bytes also covers the stored fields not checked one by one above: a value that
    // Load altered would show up in the second file.
    EXPECT_EQ(ReadAll(dir.file("a.ini")), ReadAll(dir.file("b.ini")));
}

TEST(FormerRecord, MissingKeysLoadTheirDefaultsNotANewFormersValues)
{
    TempDir dir;
    WriteAll(dir.file("empty.ini"), "[Ordinata_#0]\r\n");
    CSettingsFile settings(dir.file("empty.ini"), 1);
    ASSERT_EQ(settings.Load(), 1);
    COrdinata loaded, fresh;
    // Filled first: every value must come from the load.
    FillFormer(loaded);
    loaded.Load(settings, 0);
    // The constructor and Load have different defaults for some fields, as for the Id, -1 against
    // 0. Bringing the two into line would change what a section without those keys loads as.
    EXPECT_EQ(loaded.Id, 0);
    EXPECT_EQ(fresh.Id, -1);
    EXPECT_EQ(loaded.PosPerc, 0.0);
    EXPECT_EQ(loaded.InterpSlantAngle, 1);
    EXPECT_EQ(loaded.TipoInterpRaggio[2], 0);
    EXPECT_EQ(fresh.TipoInterpRaggio[2], 2);
    EXPECT_EQ(loaded.SpessoreCoperturaParteMM[1], 3.0);
    EXPECT_EQ(loaded.TimeStampSpessoreCoperturaParteAvanti[0], 1);
    EXPECT_EQ(fresh.TimeStampSpessoreCoperturaParteAvanti[0], 0);
    EXPECT_EQ(loaded.TimeStampSpessoreCoperturaParteDietro[2], 1);
    EXPECT_EQ(loaded.SpessoreAlleggMM, 8.0);
    EXPECT_EQ(loaded.iColorCurvaEsterna, 5);
    EXPECT_EQ(loaded.APPLICA_SPLIT_VERT, 1);
    EXPECT_EQ(loaded.SplitOffsetMM, 0.0);
    EXPECT_EQ(fresh.SplitOffsetMM, 10.0);
    EXPECT_EQ(loaded.GHOST, 0);
    // Load empties the lists that FillFormer filled; appending to them would leave the old items
    // behind.
    EXPECT_TRUE(loaded.m_CustomPath[0].empty());
    EXPECT_TRUE(loaded.m_CustomAlleggs.empty());
    EXPECT_TRUE(loaded.SynchroPoints0.empty());
}

TEST(FormerRecord, OddValuesOfTheSection)
{
    TempDir dir;
    const std::string path = dir.file("odd.ini");
    // The colour keeps 16 bits; a number that is not finite takes the
    // default; the split is always vertical without a gap.
    WriteAll(path, "[Ordinata_#0]\r\niColorCurvaEsterna=65541\r\nPosPerc=nan\r\nSlantAngle=inf\r\n"
                   "APPLICA_SPLIT_VERT=0\r\nSplitOffsetMM=25\r\n");
    CSettingsFile settings(path, 1);
    settings.Load();
    COrdinata former;
    former.Load(settings, 0);
    // 65541 is 65536 + 5, so the low 16 bits give 5.
    EXPECT_EQ(former.iColorCurvaEsterna, 5);
    EXPECT_EQ(former.PosPerc, 0.0);
    EXPECT_EQ(former.SlantAngle, 0.0);
    // The section says 0 and 25, but Load puts 1 and 0 in their place. An offset other than 0 in
    // FillFormer would therefore not survive the round trip.
    EXPECT_EQ(former.APPLICA_SPLIT_VERT, 1);
    EXPECT_EQ(former.SplitOffsetMM, 0.0);
}

// A count is no list: the items that are there are read, in the order of
// their numbers, whatever the count says; each list whose count disagrees
// says so once, and the save writes what was read.
TEST(FormerRecord, ListsReadTheItemsThatAreThereWhateverTheirCounts)
{
    TempDir dir;
    const std::string path = dir.file("counts.ini");
    // The counts are too large, negative or too small: 2000000000 for three upper points, -5 for
    // no lower ones, 1 for two holes, 2147483647 for one synchro point and 4 for none.
    WriteAll(path, "[Ordinata_#0]\r\nUpperRCPNum=2000000000\r\nLowerRCPNum=-5\r\n"
                   "CustomAlleggs_NumItems=1\r\nSynchroPoints0SYPNum=2147483647\r\nSynchroPoints1SYPNum=4\r\n"
                   "UpperRCP_#0_PuntoNormX=0.25\r\nUpperRCP_#0_TipoPunto=1\r\nUpperRCP_#1_PuntoNormX=0.5\r\n"
                   "UpperRCP_#2_TipoPunto=1\r\nUpperRCP_#4_PuntoNormX=1\r\n"
                   "CustomAlleggs_#0TipoGeom=2\r\nCustomAlleggs_#1TipoGeom=1\r\nCustomAlleggs_#1PcMM.x=30\r\n"
                   "SynchroPoints0SYP_#0_PX=4.5\r\n");
    CSettingsFile settings(path, 1);
    settings.Load();
    COrdinata former;
    MessageRecorder messages;
    former.Load(settings, 0);
    // A point is there when its first key is: #2 holds only a later one.
    ASSERT_EQ(former.m_CustomPath[0].GetCount(), 3);
    // Gaps close up: points #0, #1 and #4 become items 0, 1 and 2, so the number in a key gives
    // the order and not the final position.
    EXPECT_EQ(former.m_CustomPath[0].GetAt(0)->TipoPunto, 1);
    EXPECT_EQ(former.m_CustomPath[0].GetAt(1)->PuntoNorm.x, 0.5);
    EXPECT_EQ(former.m_CustomPath[0].GetAt(2)->PuntoNorm.x, 1);
    EXPECT_TRUE(former.m_CustomPath[1].empty());
    ASSERT_EQ(former.m_CustomAlleggs.GetCount(), 2) << "past a count too small";
    EXPECT_EQ(former.m_CustomAlleggs.GetAt(1)->TipoGeom, HOLE_RECTANGLE);
    EXPECT_EQ(former.m_CustomAlleggs.GetAt(1)->PcMM.x, 30);
    ASSERT_EQ(former.SynchroPoints0.size(), 1u);
    EXPECT_EQ(former.SynchroPoints0[0]->point.x, 4.5);
    EXPECT_TRUE(former.SynchroPoints1.empty()) << "none invented";
    std::string told;
    for (const auto& message : messages.messages)
        told += message.text + "\n";
    // There is one message for each of the five wrong counts and none for the skipped point #2.
    EXPECT_EQ(messages.messages.size(), 5u) << told;
    for (const char* key :
         {"[Ordinata_#0] UpperRCPNum=2000000000", "[Ordinata_#0] LowerRCPNum=-5",
          "[Ordinata_#0] CustomAlleggs_NumItems=1", "[Ordinata_#0] SynchroPoints0SYPNum=2147483647",
          "[Ordinata_#0] SynchroPoints1SYPNum=4"})
        EXPECT_NE(told.find(key), std::string::npos) << key << "\n" << told;

    CSettingsFile out(std::string(), 1);
    former.Save(out, 0);
    // The default of -1 tells a count saved as 0 from a key that was not saved.
    EXPECT_EQ(out.GetInt("Ordinata_#0", "UpperRCPNum", -1), 3);
    EXPECT_EQ(out.GetInt("Ordinata_#0", "LowerRCPNum", -1), 0);
    EXPECT_EQ(out.GetInt("Ordinata_#0", "CustomAlleggs_NumItems", -1), 2);
    EXPECT_EQ(out.GetInt("Ordinata_#0", "SynchroPoints0SYPNum", -1), 1);
    EXPECT_EQ(out.GetInt("Ordinata_#0", "SynchroPoints1SYPNum", -1), 0);
}

TEST(FormerRecord, TheHoleOfAnOlderSectionStaysUnlessTheSectionHasItsOwnList)
{
    TempDir dir;
    const std::string path = dir.file("old.ini");
    // The older form has a TipoAllegg key and a single hole given by its corners. Without the
    // newer keys, Load turns this into a list of one hole and changes the type from 1 to 2.
    std::string older = "[Ordinata_#0]\r\nTipoAllegg=1\r\n";
    const double corners[4][2] = {{-30, -20}, {30, -20}, {30, 20}, {-30, 20}};
    for (int i = 0; i < 4; ++i) {
        older += "AlleggCustom_Vert" + std::to_string(i) + ".x=" + std::to_string(corners[i][0]) + "\r\n";
        older += "AlleggCustom_Vert" + std::to_string(i) + ".y=" + std::to_string(corners[i][1]) + "\r\n";
        older += "AlleggCustom_FR" + std::to_string(i) + ".x=5\r\nAlleggCustom_FR" + std::to_string(i) +
                 ".y=5\r\n";
    }
    WriteAll(path, older);
    CSettingsFile settings(path, 1);
    settings.Load();
    COrdinata former;
    former.Load(settings, 0);
    ASSERT_EQ(former.m_CustomAlleggs.GetCount(), 1);
    EXPECT_EQ(former.TipoAllegg, 2);
    // This refers to an item in the former's own list, so it may be used only until former is
    // loaded again below.
    CLighteningHole& hole = *former.m_CustomAlleggs.GetAt(0);
    EXPECT_EQ(hole.TipoGeom, HOLE_FREE_SHAPE);
    // The 60 x 40 rectangle with its four corners rounded off by 5 mm.
    EXPECT_NEAR(hole.Value1MM, 60, 1e-9);
    EXPECT_NEAR(hole.Value2MM, 40, 1e-9);
    // Straight cuts across the corners would take 4 * 12.5 = 50 from 2400, and sharp corners would
    // take nothing. Round ones take about 21.5, so an area between 2350 and 2399 tells them from
    // both.
    EXPECT_GT(hole.Area(), 60 * 40 - 4 * 25 / 2.0);
    EXPECT_LT(hole.Area(), 60 * 40 - 1.0);

    // Written again, the section holds the hole in its list form.
    CSettingsFile saved(dir.file("new.ini"), 0);
    former.Save(saved, 0);
    COrdinata again;
    again.Load(saved, 0);
    ASSERT_EQ(again.m_CustomAlleggs.GetCount(), 1);
    EXPECT_NEAR(again.m_CustomAlleggs.GetAt(0)->Area(), hole.Area(), 1e-6);

    // A section with the newer keys: they win.
    WriteAll(path, older + "TipoAlleggV2=0\r\nCustomAlleggs_NumItems=0\r\n");
    CSettingsFile newer(path, 1);
    newer.Load();
    // The same former is loaded while it still holds the older hole, so the empty newer list has
    // to remove it and the type has to go from 2 to 0.
    former.Load(newer, 0);
    EXPECT_TRUE(former.m_CustomAlleggs.empty());
    EXPECT_EQ(former.TipoAllegg, 0);
}

TEST(FormerRecord, CopyFromCopiesEverythingTheIdIncluded)
{
    COrdinata source;
    FillFormer(source);
    // These values have no keys in the section. CopyFrom works in memory and carries them over,
    // which Save followed by Load would not.
    source.m_HeightMM = 42;
    source.m_nSourceIndex = 3;
    source.m_strMessages = " Former #1: x";
    source.Computed().m_PartUpper.MakePolyline(0, 0);
    source.Computed().m_PartUpper.AddVertex(10, 5);
    source.Computed().m_InnerContour.AddNew()->MakePolyline(1, 1);
    source.Computed().m_StripEdgeA[1].AddPoint(2, 3, 1);
    source.Computed().m_PreviewSteps[4].m_bValid = 1;
    COrdinata copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Id, 7);
    EXPECT_EQ(copy.m_nSourceIndex, 3);
    EXPECT_EQ(copy.m_HeightMM, 42);
    EXPECT_EQ(copy.m_strMessages, source.m_strMessages);
    EXPECT_EQ(copy.Computed().m_PartUpper.GetLength(), source.Computed().m_PartUpper.GetLength());
    EXPECT_EQ(copy.Computed().m_InnerContour.GetCount(), 1);
    EXPECT_EQ(copy.Computed().m_StripEdgeA[1][0]->y, 3);
    EXPECT_EQ(copy.Computed().m_PreviewSteps[4].m_bValid, 1);
    EXPECT_EQ(copy.m_CustomAlleggs.GetCount(), 1);
    // The hole itself is duplicated, so a change to the hole of one former does not reach the
    // other.
    EXPECT_NE(copy.m_CustomAlleggs.GetAt(0), source.m_CustomAlleggs.GetAt(0));
    EXPECT_EQ(copy.SynchroPoints0.size(), 1u);
    // Step 4 comes after step 2 and loses its validity in the copy alone, which shows that the
    // computed data is not shared.
    copy.InvalidateStepsFrom(2);
    EXPECT_EQ(copy.Computed().m_PreviewSteps[4].m_bValid, 0);
    EXPECT_EQ(source.Computed().m_PreviewSteps[4].m_bValid, 1);
}

// A former read from its record holds its settings alone, and a look at its
// curves makes none; a copy of such a former leaves a target that had
// computed curves without them, not stale.
TEST(FormerRecord, ComputedCurvesAreMadeOnFirstUseAndACopyOfNoneClearsThem)
{
    TempDir dir;
    COrdinata former;
    FillFormer(former);
    CSettingsFile file(dir.file("a.ini"), 0);
    former.Save(file, 0);
    COrdinata read;
    read.Load(file, 0);
    // Asking HasComputed does not count as a first use, unlike calling Computed on a former that
    // is not const.
    EXPECT_FALSE(read.HasComputed());
    EXPECT_EQ(read.m_CustomAlleggs.GetCount(), 1);
    // Holes belong to the settings, so they are valid after Load without any computed curves.
    EXPECT_TRUE(read.m_CustomAlleggs.GetAt(0)->m_bValid);

    COrdinata target;
    target.Computed().m_PartUpper.MakePolyline(0, 0);
    target.Computed().m_PartUpper.AddVertex(10, 5);
    target.Computed().m_ShapeHoles.AddNew()->MakePolyline(1, 1);
    target.Computed().m_MouldSamplesRear.AddPoint(2, 3, 1);
    target.Computed().m_PreviewSteps[2].m_bValid = 1;
    // The address is kept to show that CopyFrom empties the curves in place. Replacing the object
    // that holds them would leave such a pointer dangling.
    CElement* const upper = &target.Computed().m_PartUpper;
    target.CopyFrom(read);
    EXPECT_EQ(target.Id, 7);
    EXPECT_EQ(&target.Computed().m_PartUpper, upper); // what was handed out stays
    EXPECT_EQ(target.Computed().m_PartUpper.GetLength(), 0.0);
    EXPECT_EQ(target.Computed().m_ShapeHoles.GetCount(), 0);
    EXPECT_EQ(target.Computed().m_MouldSamplesRear.size(), 0u);
    EXPECT_EQ(target.Computed().m_PreviewSteps[2].m_bValid, 0);
    // A look through a const former makes nothing either.
    const COrdinata& looked = read;
    // Since looked is const, this picks the read-only Computed, which gives empty curves when
    // there are none. The non-const one would create them, and HasComputed would then be true.
    EXPECT_EQ(looked.Computed().m_Shape.GetCount(), 0);
    EXPECT_TRUE(looked.Computed().m_MouldSamplesFront.empty());
    EXPECT_FALSE(read.HasComputed());
}
