// The parts-milling export's settings: every key read back into an equal
// record, damaged values clamped, and the safe Z rule of the origin face.
#include "cam/export/ExportCamSettings.h"
#include "cam/window/CamHandOver.h"
#include "common/TempDir.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds the record that the round-trip tests write. Its values have to stay within the ranges the
// reading accepts, such as a spacing of at least 5, a disposition of at most 3 and bridgeMin not
// above bridgeMax; otherwise reading would alter them and the comparison would fail for the wrong
// reason. They should also differ from the defaults, since a key that is lost leaves the default
// in the record being read.
CExportCamSettings Unusual()
{
    CExportCamSettings s;
    s.width = 812.5;
    s.height = 433.25;
    s.thickness = 6.5;
    s.originIndex = 13; // top face, middle row, right column
    s.spacing = 7.5;
    s.labels = 0;
    s.labelStyle.name = "Standard";
    s.labelStyle.face = "DejaVu Sans";
    s.labelStyle.styleByte = 2;
    s.labelStyle.height = 6.5f;
    s.formerAxes = 0;
    s.upperEntry = 1;
    s.lowerEntry = 0;
    // The two tools share their numbers but differ in description and type, so mixing up their
    // keys would show there.
    for (CTool* t : {&s.cuttingTool, &s.engravingTool}) {
        t->m_strDescription = t == &s.cuttingTool ? "Flat end mill 3 mm" : "V bit";
        // A comma and quotation marks inside a value check that the settings file gives such text
        // back whole.
        t->m_strNotes = "notes, with \"quotes\"";
        t->m_nType = t == &s.cuttingTool ? TOOL_SLOT_DRILL : TOOL_V_BIT;
        t->m_nNumber = 7;
        t->m_nUnits = 1;
        t->m_nRateUnits = 4;
        t->m_dDiameter = 3.175;
        t->m_dAngle = 60;
        t->m_dFeedRate = 12.5;
        t->m_dPlungeRate = 4.25;
        t->m_dStepDown = 1.5;
        t->m_dSpindleSpeed = 18000;
        t->m_dMinorHeight = 0.125;
    }
    s.engraving = 1;
    s.engravingDepth = 0.75;
    // With the origin on the top face this is also the clearance. On the bottom face the clearance
    // would be 12 - 6.5 = 5.5.
    s.safeZ = 12.0;
    s.homeX = -5;
    s.homeY = 4;
    s.homeZ = 30;
    s.bridges = 1;
    s.bridgeMode = 1;
    s.bridgeCount = 6;
    s.bridgeMin = 3;
    s.bridgeMax = 9;
    s.bridgeDistance = 55;
    s.bridgeLength = 4;
    s.bridgeHeight = 1.5;
    s.precision = 3;
    s.disposition = 2;
    s.rotate180 = 1;
    return s;
}

void ExpectEqual(const CExportCamSettings& a, const CExportCamSettings& b)
{
    // The leading std::pair fixes the element type of the list, so the doubles and the integers
    // need a loop each. A new field has to be added to the loop of its type. The tolerance leaves
    // room for values stored as decimal text.
    for (auto [x, y] : {std::pair{a.width, b.width},
                        {a.height, b.height},
                        {a.thickness, b.thickness},
                        {a.spacing, b.spacing},
                        {a.engravingDepth, b.engravingDepth},
                        {a.safeZ, b.safeZ},
                        {a.homeX, b.homeX},
                        {a.homeY, b.homeY},
                        {a.homeZ, b.homeZ},
                        {a.bridgeDistance, b.bridgeDistance},
                        {a.bridgeLength, b.bridgeLength},
                        {a.bridgeHeight, b.bridgeHeight}})
        EXPECT_NEAR(x, y, 1e-7);
    for (auto [x, y] : {std::pair{a.originIndex, b.originIndex},
                        {a.labels, b.labels},
                        {a.formerAxes, b.formerAxes},
                        {a.upperEntry, b.upperEntry},
                        {a.lowerEntry, b.lowerEntry},
                        {a.engraving, b.engraving},
                        {a.bridges, b.bridges},
                        {a.bridgeMode, b.bridgeMode},
                        {a.bridgeCount, b.bridgeCount},
                        {a.bridgeMin, b.bridgeMin},
                        {a.bridgeMax, b.bridgeMax},
                        {a.precision, b.precision},
                        {a.disposition, b.disposition},
                        {a.rotate180, b.rotate180}})
        EXPECT_EQ(x, y);
    EXPECT_TRUE(a.labelStyle.IsEqual(b.labelStyle));
    EXPECT_TRUE(a.cuttingTool.IsEqual(b.cuttingTool));
    EXPECT_TRUE(a.engravingTool.IsEqual(b.engravingTool));
    // Compared on its own, so that the check of the type does not rest on what IsEqual covers.
    EXPECT_EQ(a.cuttingTool.m_nType, b.cuttingTool.m_nType);
}

} // namespace

TEST(ExportCamSettings, EveryKeyReadsBackIntoAnEqualRecord)
{
    TempDir dir;
    const std::string ini = dir.file("t.ini");
    const CExportCamSettings written = Unusual();
    {
        CSettingsFile file(ini.c_str());
        written.WriteMaterialKeys(file);
        written.WriteCuttingKeys(file);
        written.WriteNestingKeys(file);
    }
    // Starts from the defaults and reads through a new settings object, after the one that wrote
    // has gone out of scope.
    CExportCamSettings read;
    CSettingsFile file(ini.c_str());
    read.ReadMaterialKeys(file);
    read.ReadCuttingKeys(file);
    read.ReadNestingKeys(file);
    ExpectEqual(written, read);
    // The clearance is what is stored: with the origin on the top face it is the safe Z.
    EXPECT_NEAR(file.GetDouble("ExportCam", "ZSafeClearance_mm", 0), 12.0, 1e-9);
}

// The fields of the cutting page and of the tool editor take up to 6
// decimals in the unit shown; the keys keep millimetres with 8, enough for
// every such value typed in inches or inches per second to show again as
// typed.
TEST(ExportCamSettings, ValuesTypedInInchesWithSixDecimalsShowAgainAsTyped)
{
    constexpr double kMmPerInch = 25.4;
    CExportCamSettings written = Unusual();
    // Six decimals of an inch times 25.4 need at most seven decimals in millimetres: 0.123457
    // becomes 3.1358078, which eight decimals hold exactly.
    written.homeX = -0.123457 * kMmPerInch;
    written.homeY = 39.370079 * kMmPerInch;
    written.homeZ = 0.0625 * kMmPerInch;
    // The smallest step is 0.0000254 mm; with only four decimals it would be stored as zero.
    written.engravingDepth = 0.000001 * kMmPerInch;
    CTool& tool = written.cuttingTool;
    tool.m_dDiameter = tool.FromToolUnits(0.123457);
    tool.m_dStepDown = tool.FromToolUnits(0.0625);
    // Has to come before the two rates, because RateFromToolUnits takes no unit and goes by the
    // tool's own setting; Unusual() left it at 4.
    tool.m_nRateUnits = 3; // inches per second
    tool.m_dFeedRate = tool.RateFromToolUnits(5.123457);
    tool.m_dPlungeRate = tool.RateFromToolUnits(0.000003);
    TempDir dir;
    const std::string ini = dir.file("t.ini");
    {
        CSettingsFile file(ini.c_str());
        written.WriteCuttingKeys(file);
    }
    CExportCamSettings read;
    CSettingsFile file(ini.c_str());
    read.ReadCuttingKeys(file);
    // Shows at least 3 and at most 6 decimals, dropping spare zeros between: 0.0625 stays as it
    // is, while the 6, 6 used for the step down gives 0.062500.
    const auto inches = [](double mm) { return FormatDecimalsUpTo(mm / kMmPerInch, 3, 6); };
    EXPECT_EQ(inches(read.homeX), "-0.123457");
    EXPECT_EQ(inches(read.homeY), "39.370079");
    EXPECT_EQ(inches(read.homeZ), "0.0625");
    EXPECT_EQ(inches(read.engravingDepth), "0.000001");
    const CTool& back = read.cuttingTool;
    EXPECT_EQ(FormatDecimalsUpTo(back.ToToolUnits(back.m_dDiameter), 5, 6), "0.123457");
    EXPECT_EQ(FormatDecimalsUpTo(back.ToToolUnits(back.m_dStepDown), 6, 6), "0.062500");
    EXPECT_EQ(FormatDecimalsUpTo(back.RateToToolUnits(back.m_dFeedRate), 3, 6), "5.123457");
    EXPECT_EQ(FormatDecimalsUpTo(back.RateToToolUnits(back.m_dPlungeRate), 3, 6), "0.000003");
}

TEST(ExportCamSettings, DamagedValuesAreClampedToUsableOnes)
{
    TempDir dir;
    const std::string ini = dir.file("t.ini");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // settings object opens it.
    std::ofstream(ini)
        << "[ExportCam]\r\niPO=99\r\nSpazioMM=1\r\nWidthMaterialMM=nan\r\n"
           "TipoPrecisioneNesting=-4\r\nTipoDisposizioneNesting=12\r\nEnableRot180=5\r\n"
           "ToolItem.Tipo=77\r\nToolItem.RateUnits=-3\r\nNumMinBridges=9\r\nNumMaxBridges=2\r\n"
           "StileTesto.Altezza=-1\r\nStileTesto.StileFont=250\r\n";
    CExportCamSettings s;
    CSettingsFile file(ini.c_str());
    s.ReadMaterialKeys(file);
    s.ReadCuttingKeys(file);
    s.ReadNestingKeys(file);
    // Whole numbers out of range move to the nearest end: 99 becomes the last spot, 17, and a
    // precision of -4 becomes 0. The spacing of 1 rises likewise to its least value, 5.
    EXPECT_EQ(s.originIndex, 17);
    EXPECT_DOUBLE_EQ(s.spacing, 5.0);
    // A value that is not a number has no nearest end, so the width falls back to 300; the
    // negative text height below falls back to 8 in the same way.
    EXPECT_DOUBLE_EQ(s.width, 300.0);
    EXPECT_EQ(s.precision, 0);
    EXPECT_EQ(s.disposition, 3);
    EXPECT_EQ(s.rotate180, 1);
    EXPECT_EQ(s.cuttingTool.m_nType, TOOL_TYPE_COUNT - 1);
    EXPECT_EQ(s.cuttingTool.m_nRateUnits, 0);
    // The file gives a minimum of 9 and a maximum of 2. Only their order is checked, not which of
    // them gives way.
    EXPECT_GE(s.bridgeMax, s.bridgeMin);
    EXPECT_FLOAT_EQ(s.labelStyle.height, 8.0f);
    EXPECT_LE(s.labelStyle.styleByte, 3);
}

TEST(ExportCamSettings, OriginFacesAndTheSafeZRule)
{
    CExportCamSettings s;
    s.thickness = 5;
    // Bottom face: safe Z stands above the material.
    s.originIndex = 4;
    // Index 4 is 3 + 1 on the first face, so both factors are 1 and the face is 0.
    EXPECT_EQ(s.XFactor(), 1);
    EXPECT_EQ(s.YFactor(), 1);
    EXPECT_EQ(s.ZIndex(), 0);
    // Zero lies under the material here, so its thickness is added: 10 + 5 = 15, and 15 - 5 = 10
    // on the way back.
    EXPECT_DOUBLE_EQ(s.SafeZFromClearance(10), 15);
    s.safeZ = 15;
    EXPECT_DOUBLE_EQ(s.ClearanceFromSafeZ(), 10);
    // Top face: the clearance itself.
    s.originIndex = 9 + 2 * 3 + 2;
    // Index 17 takes off 9 for the top face and leaves 8 = 2 * 3 + 2, so both factors are 2.
    EXPECT_EQ(s.XFactor(), 2);
    EXPECT_EQ(s.YFactor(), 2);
    EXPECT_DOUBLE_EQ(s.SafeZFromClearance(10), 10);
    const CCamHandOverSettings h = s.ToHandOver();
    EXPECT_EQ(h.xOrigin, 2);
    EXPECT_EQ(h.zOrigin, 1);
    // safeZ is still 15 from above. On the top face nothing is subtracted, so the whole of it is
    // handed over as clearance.
    EXPECT_DOUBLE_EQ(h.safeClearance, 15);

    // A quarter turn swaps the largest part's sides: 250 x 100 at 10 mm.
    double w = 0, hgt = 0;
    s.spacing = 10;
    s.rotation = 1;
    s.MinimumMaterial(250, 100, w, hgt);
    // The spacing is added on both sides after the turn: 100 + 2 * 10 = 120 wide and 250 + 2 * 10
    // = 270 high.
    EXPECT_DOUBLE_EQ(w, 120);
    EXPECT_DOUBLE_EQ(hgt, 270);
}
