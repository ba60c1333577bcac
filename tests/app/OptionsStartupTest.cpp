#include "AppFixture.h"

#include "app/TavroFoamApp.h"
#include "common/FileSizeLimit.h"
#include "common/MessageRecorder.h"
#include "core/IniDocument.h"
#include "core/Opzioni.h"
#include "core/ProgramGlobals.h"
#include "ui/menu/NewFrame.h"

using OptionsStartup = AppFixture;

// Loaded once the main frame exists, with the working tolerance reset;
// written back at exit.
TEST_F(OptionsStartup, LoadedWithTheFrameAndSavedAtExit)
{
    MessageRecorder messages;
    const COpzioni saved = g_Opzioni;
    CTavroFoamApp app;
    app.m_bWindowServices = false;
    ASSERT_TRUE(app.InitInstance({}, program));
    const std::string ini = g_strUserDataFolder + "TavroFoam.INI";
    WriteAll(ini, "[Options]\r\nTollUnits=0.5\r\nCadBGColor=5\r\n");
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    app.AttachMainFrame(&frame);
    EXPECT_EQ(g_Opzioni.CadBGColor, 5);
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.02);
    g_Opzioni.GripSizePixel = 9;
    app.ExitInstance();
    CIniDocument written;
    ASSERT_TRUE(written.Load(ini));
    EXPECT_EQ(written.GetValue("Options", "GripSizePixel").value_or(""), "9");
    EXPECT_EQ(written.GetValue("Options", "TollUnits").value_or(""), "0.02000000");
    g_Opzioni = saved;
}

// A save at exit that cannot be written (a full disk) says so with the file
// error of the other saves; the old file stays byte for byte.
TEST_F(OptionsStartup, AFailedSaveAtExitSaysSoAndKeepsTheOldFile)
{
    const COpzioni saved = g_Opzioni;
    CTavroFoamApp app;
    app.m_bWindowServices = false;
    ASSERT_TRUE(app.InitInstance({}, program));
    const std::string ini = g_strUserDataFolder + "TavroFoam.INI";
    WriteAll(ini, "[Options]\r\nCadBGColor=5\r\n");
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    app.AttachMainFrame(&frame);
    const std::string old = ReadAll(ini);
    g_Opzioni.GripSizePixel = 9;
    MessageRecorder messages;
    {
        FileSizeLimit full(old.size());
        app.ExitInstance();
    }
    EXPECT_EQ(ReadAll(ini), old);
    bool reported = false;
    for (const auto& m : messages.messages)
        reported = reported || m.text.rfind("Failure on " + ini, 0) == 0;
    EXPECT_TRUE(reported);
    g_Opzioni = saved;
}
