/*
 * Checks how the machine controller program is found and started, and what happens when it cannot
 * start. The fixture puts a shell script in the controller's place and swaps the file choice and
 * message services for recorders, so no dialog waits for a user. The tests store a program path in
 * the settings, launch, and compare the call read back from a named pipe with what was offered,
 * shown and remembered.
 */
#include "HotwireFixture.h"

#include "core/FileChoiceService.h"
#include "core/MessageService.h"
#include "core/SettingsFile.h"
#include "hotwire/ControllerLaunch.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Installs itself as the file choice service and puts the previous one back when destroyed, so it
// has to live as long as a launch may ask for a file.
class OpenChoice : public IFileChoiceService
{
public:
    OpenChoice() : m_previous(SetFileChoiceService(this)) {}
    ~OpenChoice() override { SetFileChoiceService(m_previous); }
    bool ChooseSaveFile(std::string&, const std::string&, const std::string&) override { return false; }
    bool ChooseOpenFile(std::string& path, const std::string&, const std::string&) override
    {
        // Recorded before the assignment below, because path carries the offered name in and the
        // chosen name out.
        offered.push_back(path);
        // An empty answer plays the user pressing Cancel.
        if (answer.empty())
            return false;
        path = answer;
        return true;
    }
    std::string answer;
    std::vector<std::string> offered;

private:
    IFileChoiceService* m_previous;
};

class Messages : public IMessageService
{
public:
    Messages() : m_previous(SetMessageService(this)) {}
    ~Messages() override { SetMessageService(m_previous); }
    int ShowMessage(const std::string& text, unsigned type, int) override
    {
        shown.push_back(text);
        return DefaultMessageAnswer(type);
    }
    std::vector<std::string> shown;

private:
    IMessageService* m_previous;
};

class ControllerLaunch : public HotwireTest
{
protected:
    ControllerLaunch()
    {
        std::filesystem::create_directories(dir.file("Program Files/CNC USB Controller"));
        fifo = dir.file("calls");
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // The stand-in controller tells how it was called through the pipe.
        program = dir.file("Program Files/CNC USB Controller/CNC USB Controller");
        // printf repeats its format for each argument, so one argument "a b" arrives as "1|a b|",
        // while a name split at its blank would give "2|a|b|".
        WriteAll(program, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + fifo + "'\n");
        ::chmod(program.c_str(), 0755);
    }
    void Remember(const char* key, const std::string& path)
    {
        CSettingsFile settings;
        settings.WriteString("FoamCuttingWizard", key, path);
    }
    std::string Remembered(const char* key)
    {
        CSettingsFile settings;
        return settings.GetString("FoamCuttingWizard", key, "");
    }
    // Blocks until the stand-in has written its call.
    std::string Call()
    {
        // Opening the pipe waits for a writer, so call this only after a launch has succeeded, or
        // the test hangs here.
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        std::string text;
        char buffer[512];
        ssize_t n;
        // read returns 0 once the script has closed its end, which marks the call as complete.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        ::close(fd);
        return text;
    }

    std::string fifo;
    std::string program;
    // Blanks, quotes and a semicolon would break this name apart if it went through a shell
    // command line unquoted.
    const std::string gcode = "/tmp/my cuts/block \"one\"; rm -rf x.nc";
    OpenChoice choice;
    Messages messages;
};

TEST_F(ControllerLaunch, TheRememberedProgramGetsTheFileAsItsOnlyArgument)
{
    Remember("PlanetcncExe", program);
    ASSERT_TRUE(RunPlanetCncController(gcode));
    EXPECT_EQ(Call(), "1|" + gcode + "|");
    EXPECT_TRUE(choice.offered.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ControllerLaunch, AMissingProgramIsChosenAndRemembered)
{
    // Each edition has its own key; a stale path is offered in the dialog.
    Remember("DroskFoamLE", dir.file("gone/DroskFoamLE"));
    choice.answer = program;
    ASSERT_TRUE(RunMachineControlProgram(gcode, editionDroskFoamLE));
    EXPECT_EQ(Call(), "1|" + gcode + "|");
    EXPECT_EQ(choice.offered, std::vector<std::string>{dir.file("gone/DroskFoamLE")});
    EXPECT_EQ(Remembered("DroskFoamLE"), program);
    // The other edition's key stays empty, so the choice was stored for one edition only.
    EXPECT_EQ(Remembered("DroskFoam"), "");

    // Cancel, or a chosen name that is no file: nothing starts, nothing is said.
    choice.answer.clear();
    EXPECT_FALSE(RunMachineControlProgram(gcode, editionDroskFoam));
    choice.answer = dir.file("nothing here");
    EXPECT_FALSE(RunMachineControlProgram(gcode, editionDroskFoam));
    EXPECT_EQ(Remembered("DroskFoam"), "");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ControllerLaunch, AProgramThatCannotStartIsReported)
{
    const std::string notProgram = dir.file("readme.txt");
    WriteAll(notProgram, "text");
    Remember("DroskFoam", notProgram);
    EXPECT_FALSE(RunMachineControlProgram(gcode, editionDroskFoam));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find("Impossible to run the application\n" + notProgram + "\n"),
              std::string::npos);
    // A failed start keeps the remembered path.
    EXPECT_EQ(Remembered("DroskFoam"), notProgram);
}

} // namespace
