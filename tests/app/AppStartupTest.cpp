/*
 * Runs the whole start and exit of the application against temporary folders. One test starts
 * twice with user changes in between, to tell what is seeded once from what is refreshed; the
 * other keeps a first instance alive while later ones hand it their files. State passes between
 * runs through files and program globals, so the order of steps within each test matters.
 */
#include "AppFixture.h"
#include "ZipFixture.h"

#include "app/TavroFoamApp.h"
#include "common/MessageRecorder.h"
#include "core/CommandAliases.h"
#include "core/CommandTable.h"
#include "core/KeyCommandTable.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "kernel/GeomKernel.h"
#include "ui/menu/NewFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class AppStartup : public AppFixture
{
protected:
    void SetUp() override
    {
        // The base creates the program folder that the files below are written to.
        AppFixture::SetUp();
        settingsName = CSettingsFile::GetProgramName() + ".ini";
        WriteAll(ProgramFile(settingsName), "[Settings]\r\nRisoluzionePreview3D=3\r\n");
        // Overwrites the command table written by the base fixture, so the tests can expect
        // exactly one word, LINE, with id 33001.
        WriteAll(ProgramFile("CadComm.cmd"), "\"LINE\",\"Draws lines\",0,33001\r\n");
        WriteAll(ProgramFile("TavroFoam.uni"), "units");
        fs::create_directories(program + "InstPics");
        WriteAll(program + "InstPics/wing.png", "picture");
        fs::create_directories(program + "LinePatterns");
        WriteAll(program + "LinePatterns/dash.lnp", "pattern");
        fs::create_directories(program + "InstProgetti");
        // The sample project is a zip archive here; the first start is expected to unpack it into
        // a folder named Glider.
        ASSERT_TRUE(WriteZip(program + "InstProgetti/Glider.tvfp", {{"Settings.ini", "[P]"}}));
    }

    // A start and its exit, with the messages recorded.
    bool Start(CTavroFoamApp& app, const QStringList& arguments = {})
    {
        // Must be set before InitInstance, which is where the start happens.
        app.m_bWindowServices = false;
        return app.InitInstance(arguments, program);
    }

    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks once more after the loop, so a condition met in the last round still counts after
        // the 5 seconds are over.
        return done();
    }

    std::string settingsName;
    MessageRecorder messages;
};

} // namespace

TEST_F(AppStartup, FoldersAreCreatedAndSeededOnceAndSettingsSurviveARestart)
{
    {
        // The first start finds no user folders, so what it finds there afterwards comes from the
        // program folder.
        CTavroFoamApp app;
        ASSERT_TRUE(Start(app));
        const std::string docs = home + "/Documents/TavroFoam/";
        EXPECT_EQ(g_strDocumentsFolder, docs);
        EXPECT_TRUE(g_strUserDataFolder.ends_with("/TavroFoam/"));
        EXPECT_EQ(g_strProgramFolder, program);
        for (const std::string* folder :
             {&g_strTempFolder, &g_strProjectsFolder, &g_strLinePatternsFolder, &g_strToolsDBFolder,
              &g_strPicsFolder, &g_strRasterFolder, &g_strSharedFolder})
            EXPECT_TRUE(fs::is_directory(*folder)) << *folder;
        EXPECT_EQ(ReadAll(g_strPicsFolder + "wing.png"), "picture");
        EXPECT_EQ(ReadAll(g_strLinePatternsFolder + "dash.lnp"), "pattern");
        EXPECT_EQ(ReadAll(g_strProjectsFolder + "Glider/Settings.ini"), "[P]");
        EXPECT_EQ(ReadAll(g_strUserDataFolder + "TavroFoam.uni"), "units");

        // Loaded: the settings from the seeded file, the units object, the command table.
        EXPECT_EQ(app.m_nPreview3DResolution, 3);
        EXPECT_EQ(app.m_nDisable3D, 0);
        EXPECT_DOUBLE_EQ(app.m_dNearlyVerticalAngle, 2.0);
        EXPECT_NE(g_pUnitsDialog, nullptr);
        ASSERT_EQ(g_CommandTable.m_words.size(), 1u);
        EXPECT_EQ(g_CommandTable.GetCommandId(0), 33001);
        EXPECT_DOUBLE_EQ(gk_get_zero_tolerance(), 1e-6);
        // With a tolerance of 1e-6 the factor has to be 10000 to give 0.01.
        EXPECT_DOUBLE_EQ(gk_get_zero_tolerance() * gk_get_tolerance_factor(), 0.01);
        // Changed in memory only; the exit below has to write these values for the next start to
        // see them.
        app.m_nDisable3D = 1;
        g_aliasToCommand = {{"L", "LINE"}};
        g_commandToAlias = {{"LINE", "L"}};
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(g_pUnitsDialog, nullptr);
        // Start-up measured "Arial"; exit kept the factor for the next run.
        EXPECT_NE(ReadAll(g_strUserDataFolder + "FontsSizeK.txt").find("\"Arial\","), std::string::npos);
    }
    // Neither the first start nor its exit may have shown a message.
    EXPECT_TRUE(messages.messages.empty());
    {
        CSettingsFile saved;
        // rfind with position 0 tests the beginning: the settings file in use lies in the user's
        // folder, not the program's.
        EXPECT_EQ(saved.GetPath().rfind(g_strUserDataFolder, 0), 0u);
        EXPECT_EQ(saved.GetInt("Settings", "DISABILITA_3D", -1), 1);
        EXPECT_EQ(saved.GetInt("Settings", "GLOBAL_ELIMINA_QUASI_VERTICALI", -1), 0);
    }
    QSettings registry(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"));
    EXPECT_EQ(registry.value("Installazione/ExeFileName").toString(),
              QCoreApplication::applicationFilePath());

    // The user's changes between the runs.
    WriteAll(g_strUserDataFolder + "CadComm.cmd", "\"EDITED\",\"\",0,1\r\n");
    // The next start must treat these two deletions differently: the line pattern stays away, the
    // picture comes back.
    fs::remove(g_strLinePatternsFolder + "dash.lnp");
    fs::remove(g_strPicsFolder + "wing.png");
    WriteAll(g_strProjectsFolder + "Glider/Settings.ini", "[P] edited");
    // A file inside nested folders checks that the temporary folder is emptied all the way down.
    fs::create_directories(g_strTempFolder + "old/deeper");
    WriteAll(g_strTempFolder + "old/deeper/left.tmp", "x");
    WriteAll(g_strTempFolder + "left.tmp", "x");
    // The maps are global and outlive the first application object. Clearing them proves that the
    // second start reads the aliases from disk.
    g_aliasToCommand.clear();
    g_commandToAlias.clear();
    // The user's key bindings; one names a user command that does not exist.
    WriteAll(g_strUserDataFolder + "CadKeys.acc", "\"F5\",\"ZOOM\"\r\n\"F6\",\"M_NOSUCH\"\r\n");

    CTavroFoamApp app;
    ASSERT_TRUE(Start(app));
    // The user's command aliases come back.
    EXPECT_EQ(g_aliasToCommand.at("L"), "LINE");
    std::string bound;
    EXPECT_TRUE(g_KeyCommandTable.Lookup("F5", bound));
    EXPECT_EQ(bound, "ZOOM");
    // The binding to the missing user command is dropped, while the one in the line before it
    // stays.
    EXPECT_FALSE(g_KeyCommandTable.Lookup("F6", bound));
    // The shipped command table wins; the edited settings file stays.
    EXPECT_EQ(g_CommandTable.GetWord(0), "LINE");
    // The value saved at the first exit, not the default 0 and not a fresh copy of the seeded
    // file.
    EXPECT_EQ(app.m_nDisable3D, 1);
    EXPECT_EQ(app.m_nPreview3DResolution, 3);
    EXPECT_FALSE(fs::exists(g_strLinePatternsFolder + "dash.lnp"));
    EXPECT_TRUE(fs::exists(g_strPicsFolder + "wing.png"));
    // An existing project folder is not unpacked over, so the user's edit survives.
    EXPECT_EQ(ReadAll(g_strProjectsFolder + "Glider/Settings.ini"), "[P] edited");
    EXPECT_TRUE(fs::is_directory(g_strTempFolder));
    // The folder itself is kept and only its contents go.
    EXPECT_TRUE(fs::is_empty(g_strTempFolder));
    app.ExitInstance();
}

TEST_F(AppStartup, ASecondStartHandsItsFileToTheFirstAndEnds)
{
    CTavroFoamApp first;
    // Holds the single-instance lock for most of the test; the later starts fail because of it.
    ASSERT_TRUE(Start(first));
    const std::string drawing = g_strDocumentsFolder + "wing plan.mk1";
    SaveEmptyDrawing(drawing);

    {
        CTavroFoamApp second;
        // False means the start ended early, here after the path had been handed over.
        EXPECT_FALSE(Start(second, {QString::fromStdString(drawing)}));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, LoadString(64406));
        EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
    }
    // The first has no main frame yet: the file waits for it.
    const std::vector<std::string> waiting{drawing};
    // The path arrives through the first instance's event loop, so it has to be awaited.
    EXPECT_TRUE(WaitFor([&] { return first.m_filesToReopen == waiting; }));
    // A file named by a later start that does not exist is not handed over.
    {
        CTavroFoamApp third;
        EXPECT_FALSE(Start(third, {QString::fromStdString(g_strDocumentsFolder + "gone.mk1")}));
    }
    // Gives a wrongly sent path the chance to arrive; without this the next check would prove
    // nothing.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(first.m_filesToReopen, waiting);

    CNewMultiDocTemplate cad(278);
    CNewMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    // Attaching the frame opens the waiting file, which the recent list then shows.
    first.AttachMainFrame(&frame);
    EXPECT_EQ(first.GetRecentFiles(), QStringList{QString::fromStdString(drawing)});
    // Once the frame is there a handed-over file opens at once.
    const std::string tail = g_strDocumentsFolder + "tail.mk1";
    SaveEmptyDrawing(tail);
    {
        CTavroFoamApp fourth;
        EXPECT_FALSE(Start(fourth, {QString::fromStdString(tail)}));
    }
    // The newest file comes first.
    const QStringList recent{QString::fromStdString(tail), QString::fromStdString(drawing)};
    EXPECT_TRUE(WaitFor([&] { return first.GetRecentFiles() == recent; }));

    // The recent files survive the exit; the lock is free again.
    first.ExitInstance();
    // The first object still exists here, so this start succeeds only if ExitInstance itself
    // released the lock.
    CTavroFoamApp next;
    ASSERT_TRUE(Start(next));
    EXPECT_EQ(next.GetRecentFiles(), recent);
    next.ExitInstance();
}
