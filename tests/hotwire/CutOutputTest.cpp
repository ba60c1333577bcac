#include "CutSheetFixture.h"

#include "common/MessageRecorder.h"
#include "common/ScriptedSave.h"
#include "core/FileChoiceService.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/TextFile.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/CutSettingsEditors.h"
#include "hotwire/FoamCutValues.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The last pages' output commands, run with scripted answers.
namespace {

class CutOutput : public HotwireTest
{
protected:
    CutOutput()
    {
        project.m_strName = "Plane";
        g_strDocumentsFolder = dir.folder() + "Documents/";
        // The blank in the folder name matters to the controller test, where the path must still
        // arrive as one argument.
        g_strTempFolder = dir.folder() + "Temp files/";
        std::filesystem::create_directories(g_strTempFolder);
        for (CBlockCutSheet* sheet :
             {static_cast<CBlockCutSheet*>(&single), static_cast<CBlockCutSheet*>(&multi)}) {
            // Both sides get the same number of points, which the outputs insist on; the right
            // side moves half as far as the left.
            for (auto [x, flag] : {std::pair{0.0, 1}, {10.0, 0}, {20.0, 0}, {0.0, 1}}) {
                sheet->m_CarriagePathLeft.AddPoint(x, 5, uint8_t(flag));
                sheet->m_CarriagePathRight.AddPoint(x / 2, 6, uint8_t(flag));
                sheet->m_FacePointsLeft.AddPoint(x, 5, uint8_t(flag));
                sheet->m_FacePointsRight.AddPoint(x / 2, 6, uint8_t(flag));
            }
            sheet->m_dBlockWidth = 50;
            sheet->m_dL = sheet->m_dR = 75;
        }
    }
    ~CutOutput() override
    {
        // The folders are globals that outlive the test, so they have to be put back.
        g_strDocumentsFolder = m_documents;
        g_strTempFolder = m_temp;
    }
    std::string Read(const std::string& path)
    {
        std::string text;
        ReadFileBytes(path, text);
        return text;
    }

    // These initialisers run before the constructor's body, so they still see the folders as they
    // were before it changes them.
    std::string m_documents = g_strDocumentsFolder;
    std::string m_temp = g_strTempFolder;
    // Declared before the sheets, which keep a pointer to it, so that it is destroyed after them.
    CProgetto project{""};
    CCutBlockSheet single{&project};
    CCutBlocksSheet multi{&project};
    ScriptedSave saves;
    MessageRecorder messages;
};

TEST_F(CutOutput, EachWizardRemembersItsOwnConfirmedNames)
{
    saves.answers = {dir.file("mine.nc"), dir.file("again.nc"), dir.file("multi.nc")};
    ASSERT_TRUE(single.CreateGCodeFile());
    ASSERT_TRUE(single.CreateGCodeFile());
    saves.answers.clear(); // Cancel keeps the name
    EXPECT_FALSE(single.CreateGCodeFile());
    saves.answers = {dir.file("multi.nc")};
    ASSERT_TRUE(multi.CreateGCodeFile());
    const std::string first = g_strDocumentsFolder + "Plane.nc";
    // The third proposal belongs to the cancelled call. The last is the default name again,
    // because the other wizard has confirmed nothing yet.
    EXPECT_EQ(saves.proposed,
              (std::vector<std::string>{first, dir.file("mine.nc"), dir.file("again.nc"), first}));
    // Names are remembered by kind of file: confirming a G-code name leaves the others at folder,
    // project name and ending.
    EXPECT_EQ(single.RememberedName("_Left.dxf"), g_strDocumentsFolder + "Plane_Left.dxf");
    EXPECT_EQ(single.RememberedName("_CM.hgl"), g_strDocumentsFolder + "Plane_CM.hgl");
    EXPECT_TRUE(messages.messages.empty());
}

// Nothing computed, or a failed computation: every output of the main cut
// says so and writes nothing, asks for no file and starts nothing.
TEST_F(CutOutput, EmptyOrUnequalPathsAreRefusedWithAMessage)
{
    // The simulations return a number, so they are compared with 0 to fit the same signature.
    const std::vector<std::pair<const char*, std::function<bool()>>> commands = {
        {"G-code", [&] { return single.CreateGCodeFile(); }},
        {"GMFC", [&] { return single.CreateGmfcCutFile(); }},
        {"DXF", [&] { return single.CreateLeftDxfFile(); }},
        {"DAT", [&] { return single.CreateRightDatFile(); }},
        {"HPGL", [&] { return single.CreateLeftHpglFile(); }},
        {"simulation", [&] { return single.SimulateMainCut() != 0; }},
        {"controller", [&] { return single.RunSelectedApplication(2, false); }},
        {"controller file", [&] { return single.WriteGCodeForMachineControl(dir.file("c.nc")); }},
        {"pre-cut G-code", [&] { return single.CreateMaterialGCodeFile(); }},
        {"pre-cut simulation", [&] { return single.SimulateMaterialCut() != 0; }},
    };
    // The order matters: the first pass empties both paths, and the second adds one point on the
    // left while the right one is still empty.
    for (bool unequal : {false, true}) {
        single.m_CarriagePathLeft.RemoveAll();
        if (unequal)
            single.m_CarriagePathLeft.AddPoint(0, 0, 1);
        else
            single.m_CarriagePathRight.RemoveAll();
        for (const auto& [name, command] : commands) {
            messages.messages.clear();
            // An answer lies ready, so a command that asked for a file would get one and be found
            // out below.
            saves.answers = {dir.file("out")};
            EXPECT_FALSE(command()) << name;
            ASSERT_EQ(messages.messages.size(), 1u) << name;
            EXPECT_EQ(messages.messages[0].text,
                      "There is no cutting path to write.\nPlease compute the path first.");
            EXPECT_TRUE(saves.proposed.empty()) << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.nc")));
    // The controller command puts its file in the temp folder, so a file there would show that it
    // went on after the message.
    EXPECT_TRUE(std::filesystem::is_empty(g_strTempFolder));
}

TEST_F(CutOutput, MaterialJobValuesTurnTheMaterialAndWidenTheCarriages)
{
    struct Case {
        // The carriages stand 200 apart and the material is 180 long, so 10 is left on each side.
        // At 150 they do not fit: a message is shown, and the distance becomes 180 + 2 * 20 = 220.
        // Exactly 180 is accepted with nothing left over.
        double D, Le, ox, homeX, homeY;
        int jointsRear, upper;
        // Half of ox, but at most 10, goes to the extent and the rest is the offset: 30 gives an
        // offset of 20 and an extent of 50 + 10 + 10 = 70. The last 10 is half of homeX. Rear
        // joints add their height of 10, and cutting the upper side adds half of homeY to the
        // height.
        double L, distance, extentX, height, offsetX;
        bool message;
    } cases[] = {
        {200, 180, 10, 20, 20, 0, 1, 10, 200, 50 + 5 + 10, 40 + 10, 5, false},
        {150, 180, 10, 20, 20, 0, 1, 20, 220, 65, 50, 5, true},
        {180, 180, 10, 20, 20, 0, 1, 0, 180, 65, 50, 5, false},
        {200, 180, 30, 20, 20, 0, 1, 10, 200, 70, 50, 20, false},
        {200, 180, 8, 20, 20, 0, 1, 10, 200, 64, 50, 4, false},
        {200, 180, 10, 20, 20, 1, 0, 10, 200, 75, 40, 5, false},
        {200, 180, 10, 6, 8, 0, 1, 10, 200, 58, 44, 5, false},
    };
    for (const Case& c : cases) {
        CCutBlockSettings& s = single.m_Settings;
        s.m_dDistanzaCarrelli_MM = c.D;
        s.m_dCutMaterialOx_MM = c.ox;
        s.m_dCutMaterialOy_MM = 3;
        s.m_dCutMaterialToHomeSafeX_MM = c.homeX;
        s.m_dCutMaterialToHomeSafeY_MM = c.homeY;
        s.m_bJointsCutRear = c.jointsRear;
        s.m_dJointHeightRear_MM = 10;
        s.m_bCutUpperMaterial = c.upper;
        single.m_dMaterialLength = c.Le;
        single.m_dMaterialHeight = 40;
        messages.messages.clear();
        const CFoamCutValues v = single.GetMaterialCutJobValues();
        EXPECT_EQ(v.D, c.distance);
        EXPECT_EQ(v.L, c.L);
        EXPECT_EQ(v.R, c.L);
        EXPECT_EQ(v.Le, c.extentX);
        EXPECT_EQ(v.H, c.height);
        // The turn of the material: its length now lies between the carriages, where the main cut
        // has the block width.
        EXPECT_EQ(v.W, c.Le);
        EXPECT_EQ(v.OX, c.offsetX);
        EXPECT_EQ(v.OY, 3);
        EXPECT_EQ(messages.messages.size(), c.message ? 1u : 0u);
    }
}

// Only PlanetCNC gets the parameter lines of its own; both get the
// controller preset, not the stored settings.
TEST_F(CutOutput, ControllerFilesCarryThePresetAndTheirTarget)
{
    {
        CSettingsFile settings;
        // Were the stored settings used, this letter would appear in the files; the last check of
        // the test looks for it.
        settings.WriteString("GCode4Assi", "NomeAsseHL", "Q"); // a stored axis letter the preset overrides
    }
    ASSERT_TRUE(single.WriteGCodeForMachineControl(dir.file("drosk.nc")));
    ASSERT_TRUE(single.WriteGCodeForPlanetCnc(dir.file("planet.nc")));
    for (auto [file, target] : {std::pair{"drosk.nc", 0}, {"planet.nc", 1}}) {
        CGCode4AxisDlg writer;
        CProgetto::ApplyControllerGCodePreset(writer);
        // The expected file comes from the same writing routine, so this compares the choice of
        // preset and target, not the G-code itself.
        ASSERT_TRUE(single.WriteBlocksGCode(dir.file("expected.nc"), writer, target));
        EXPECT_EQ(Read(dir.file(file)), Read(dir.file("expected.nc"))) << file;
    }
    // Would fail if the target were ignored, as both files would then be equal.
    EXPECT_NE(Read(dir.file("drosk.nc")), Read(dir.file("planet.nc")));
    EXPECT_EQ(Read(dir.file("drosk.nc")).find('Q'), std::string::npos);
}

// Command 1917: each run its own Temp file, the stand-in controller started
// once with that file, blanks and all, as its only argument.
TEST_F(CutOutput, RunningTheControllerUsesAFreshTempFileEachTime)
{
    const std::string fifo = dir.file("calls");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string program = dir.file("controller");
    WriteAll(program, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + fifo + "'\n");
    ::chmod(program.c_str(), 0755);
    {
        CSettingsFile settings;
        settings.WriteString("FoamCuttingWizard", "PlanetcncExe", program);
    }
    // The first file is still there on the second run, so the name gets a number instead of
    // overwriting it.
    for (const char* name : {"GCodePlanetcnc.nc", "GCodePlanetcnc_1.nc"}) {
        ASSERT_TRUE(single.RunSelectedApplication(2, false));
        // Reading before the next run starts keeps the two calls apart; the script waits at the
        // pipe until it is opened here.
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        std::string call;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            call.append(buffer, size_t(n));
        ::close(fd);
        EXPECT_EQ(call, "1|" + g_strTempFolder + name + "|");
        EXPECT_TRUE(std::filesystem::exists(g_strTempFolder + name));
    }
    EXPECT_FALSE(single.RunSelectedApplication(3, false));
}

TEST_F(CutOutput, SettingsDialogsCanCancelAndPathTestTextsListProblems)
{
    // An editor that returns false plays Cancel in the G-code settings, which must end the command
    // before a file name is asked for.
    auto previous = SetGCodeSettingsEditor([](CGCode4AxisDlg&) { return false; });
    saves.answers = {dir.file("never.nc")};
    EXPECT_FALSE(single.CreateGCodeFile());
    EXPECT_TRUE(saves.proposed.empty());
    // The editor is shared by the whole program, so later tests need the previous one back.
    SetGCodeSettingsEditor(previous);

    EXPECT_EQ(CBlockCutSheet::FormatPathTestResult({}), "Test OK!");
    EXPECT_EQ(CBlockCutSheet::FormatPathTestResult({"a", "b"}), "Test NOT OK:\n\n- a\n- b\n");
}

} // namespace
