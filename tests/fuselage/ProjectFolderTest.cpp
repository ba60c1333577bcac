#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "common/FilePermissionsEnforced.h"
#include "common/FileSizeLimit.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/ProgramUnderFileSizeLimit.h"
#include "core/IniDocument.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/project/ProjectFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Every plain file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadAll(entry.path().string());
    return files;
}

// Every entry of a folder as it stands on the disk: a file written again,
// replaced or touched in any way shows (its inode, size and change time),
// and so does any file added.
std::map<std::string, std::tuple<ino_t, off_t, int64_t>> Identities(const std::string& folder)
{
    std::map<std::string, std::tuple<ino_t, off_t, int64_t>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        files[entry.path().filename().string()] = {
            st.st_ino, st.st_size, int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    }
    return files;
}

// The drawing file holds its save time: one fixed time makes saves comparable.
void FixSaveTime(CProgetto& project)
{
    ASSERT_TRUE(project.m_pDrawing);
    project.m_pDrawing->m_tFixedSaveTime = 1700000000;
}

// Where two files first differ; npos when they are the same.
size_t FirstDifference(const std::string& a, const std::string& b)
{
    const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return a == b ? std::string::npos : size_t(at - a.begin());
}

// The save time a drawing file holds: the second last field of its
// trailer, before four empty words.
int32_t SaveTime(const std::string& drawing)
{
    int32_t time = 0;
    if (drawing.size() >= 20)
        std::memcpy(&time, drawing.data() + drawing.size() - 20, 4);
    return time;
}

void SaveNew(const std::string& name)
{
    CProgetto project("");
    project.m_strName = name;
    project.Descrizione = "Two\r\nlines";
    project.LarghezzaApproxMM = 82.5;
    project.m_Ordinate.AddNew()->PosPerc = 0.3;
    FixSaveTime(project);
    ASSERT_EQ(project.SaveWithChecks(), 1);
}

} // namespace

TEST(ProjectFolder, NamesAreCleanedPerCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  Glider.X?  ", "Glider-X-"},
        {"M\xC3\xBCller", "M-ller"},
        {"a*b:c\\d|e\"f<g>h/i", "a-b-c-d-e-f-g-h-i"},
        {"Tom & Jerry", "Tom & Jerry"},
        {".", "-"},
        {"..", "--"},
        {" \t ", ""},
        {"Caf\xE9", "Caf-"}, // a Windows-1252 byte counts as one character
    };
    for (const auto& [raw, clean] : cases)
        EXPECT_EQ(CProgetto::CleanProjectName(raw), clean) << raw;
}

TEST(ProjectFolder, ImportedNamesAreMadeFreeUnderTheCleanedName)
{
    ProjectsFolder folder;
    std::string name = "Jet.2", path;
    CProgetto::MakeUniqueProjectName(name, path);
    EXPECT_EQ(name, "Jet-2");
    EXPECT_EQ(path, folder.file("Jet-2") + "/");

    // The folder tested is the one the project is later read from.
    fs::create_directories(folder.file("Jet-2"));
    name = "Jet.2";
    CProgetto::MakeUniqueProjectName(name, path);
    EXPECT_EQ(name, "Jet,2_1");
    fs::create_directories(folder.file("Jet,2_1"));
    name = "Jet.2";
    CProgetto::MakeUniqueProjectName(name, path);
    EXPECT_EQ(name, "Jet,2_2");
    EXPECT_EQ(path, CProgetto::GetProjectFolder(name));

    // Neither the projects folder itself nor its parent can be named.
    for (const char* dots : {".", ".."}) {
        name = dots;
        CProgetto::MakeUniqueProjectName(name, path);
        EXPECT_NE(fs::path(path).parent_path(), fs::path(folder.file("")).parent_path()) << dots;
        EXPECT_EQ(fs::path(path).parent_path().parent_path(), fs::path(folder.file("")).parent_path())
            << dots;
    }
}

TEST(ProjectFolder, ARoundTripWritesTheSameBytes)
{
    ProjectsFolder folder;
    SaveNew("Glider");
    {
        // Loading normalises a few former values; from here on nothing changes.
        CProgetto project("Glider");
        FixSaveTime(project);
        ASSERT_EQ(project.SaveWithChecks(), 1);
    }
    const auto first = Snapshot(folder.file("Glider"));
    ASSERT_TRUE(first.count("Settings.ini") && first.count("MainDraw.mk1"));
    const std::string& settings = first.at("Settings.ini");
    EXPECT_NE(settings.find("Descrizione=Two<BR>lines\r\n"), std::string::npos);
    EXPECT_NE(settings.find("LarghezzaApproxMM=82.50000000\r\n"), std::string::npos);
    for (size_t at = settings.find('\n'); at != std::string::npos; at = settings.find('\n', at + 1))
        ASSERT_EQ(settings[at - 1], '\r') << "every line ends in CR LF";

    CProgetto loaded("Glider");
    EXPECT_EQ(loaded.Descrizione, "Two\r\nlines");
    EXPECT_EQ(loaded.LarghezzaApproxMM, 82.5);
    EXPECT_EQ(CProgetto::ReadProjectDescription("Glider"), "Two lines");
    loaded.m_bModified = 1;
    FixSaveTime(loaded);
    ASSERT_EQ(loaded.SaveWithChecks(), 1);
    EXPECT_TRUE(Snapshot(folder.file("Glider")) == first);
}

// The sample as shipped is a project as it computes: opened and saved, or
// prepared and saved, any number of times, it keeps every byte (its save
// time given back to it).
TEST(ProjectFolder, TheShippedSampleSavesUnchangedToTheSameBytes)
{
    ShippedSampleFolder folder;
    const auto shipped = Snapshot(folder.folder());
    ASSERT_TRUE(shipped.count("Settings.ini") && shipped.count("MainDraw.mk1"));
    for (bool prepare : {false, true, true}) {
        SCOPED_TRACE(prepare ? "prepared" : "opened");
        {
            CProgetto project(ShippedSampleFolder::kName);
            if (prepare) {
                ASSERT_EQ(project.PrepareForOutput(), 1);
            }
            project.m_pDrawing->m_tFixedSaveTime = SaveTime(shipped.at("MainDraw.mk1"));
            ASSERT_EQ(project.WriteFolder(), 1);
        }
        const auto saved = Snapshot(folder.folder());
        ASSERT_EQ(saved.size(), shipped.size());
        for (const auto& [name, bytes] : shipped) {
            ASSERT_TRUE(saved.count(name)) << name;
            EXPECT_EQ(FirstDifference(saved.at(name), bytes), std::string::npos) << name;
        }
    }
}

TEST(ProjectFolder, SavingUnderANewNameMovesTheFolder)
{
    ProjectsFolder folder;
    SaveNew("Glider");
    const auto before = Snapshot(folder.file("Glider"));
    CProgetto project("Glider");
    FixSaveTime(project);
    project.m_strName = "Glider II";
    ASSERT_EQ(project.SaveWithChecks(), 1);
    EXPECT_FALSE(fs::exists(folder.file("Glider")));
    EXPECT_EQ(Snapshot(folder.file("Glider II")).at("MainDraw.mk1"), before.at("MainDraw.mk1"));
    EXPECT_EQ(project.m_strLoadedName, "Glider II");

    // Case counts: "glider ii" is another project and is asked about.
    SaveNew("glider ii");
    MessageRecorder messages;
    messages.answers = {IDNO};
    project.m_strName = "glider ii";
    EXPECT_EQ(project.SaveWithChecks(), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("already in archive"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder.file("Glider II/Settings.ini")));
}

TEST(ProjectFolder, AFailedDrawingSaveLeavesTheLastSaveAsItWas)
{
    ProjectsFolder folder;
    SaveNew("Glider");
    const auto before = Snapshot(folder.file("Glider"));
    for (const char* newName : {"Glider", "Renamed"}) {
        CProgetto project("Glider");
        project.Descrizione = "changed";
        project.m_strName = newName;
        // The drawing cannot be written where a folder stands in its place.
        fs::remove(folder.working("MainDraw.mk1"));
        fs::create_directories(folder.working("MainDraw.mk1"));
        MessageRecorder messages;
        EXPECT_EQ(project.SaveWithChecks(), 0) << newName;
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_NE(messages.messages.back().text.find("has not been saved"), std::string::npos);
        EXPECT_TRUE(Snapshot(folder.file("Glider")) == before) << newName;
        EXPECT_FALSE(fs::exists(folder.file("Renamed")));
        EXPECT_EQ(project.m_strLoadedName, "Glider");
        fs::remove_all(folder.working("MainDraw.mk1"));
    }
}

// A save that cannot write every file of the project leaves the saved
// project as it was, file for file, and says so: past the file-size limit
// (a picture of the project larger than the limit, after the drawing and
// the settings, which fit) and into a read-only folder.
TEST(ProjectFolder, ASaveIsAllOrNothing)
{
    enum Fault { kSizeLimit, kReadOnly };
    for (Fault fault : {kSizeLimit, kReadOnly}) {
        SCOPED_TRACE(fault == kSizeLimit ? "size limit" : "read-only");
        ProjectsFolder folder;
        SaveNew("Glider");
        WriteAll(folder.file("Glider/TopView.gif"), std::string(300000, 'p'));
        const auto before = Snapshot(folder.file("Glider"));
        CProgetto project("Glider");
        project.Descrizione = "changed";
        project.m_Ordinate.AddNew()->PosPerc = 0.6;
        project.m_bModified = 1;
        FixSaveTime(project);
        MessageRecorder messages;
        int saved = 1;
        if (fault == kSizeLimit) {
            FileSizeLimit limit(200000);
            saved = project.SaveWithChecks();
        } else {
            chmod(folder.file("Glider").c_str(), 0555);
            FilePermissionsEnforced permissions;
            saved = project.SaveWithChecks();
        }
        chmod(folder.file("Glider").c_str(), 0755);
        EXPECT_EQ(saved, 0);
        // The file that could not be written and why, then the save's message.
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[0].text,
                  fault == kSizeLimit
                      ? "Failure on " + folder.file("Glider/TopView.gif") + "\nFile too large"
                      : "Failure on " + folder.file("Glider/MainDraw.mk1") + "\nAccess denied");
        EXPECT_NE(messages.messages.back().text.find("has not been saved"), std::string::npos);
        EXPECT_TRUE(Snapshot(folder.file("Glider")) == before);
        EXPECT_EQ(project.m_bModified, 1);

        // With room again the same save goes through whole.
        ASSERT_EQ(project.SaveWithChecks(), 1);
        const auto after = Snapshot(folder.file("Glider"));
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.at("TopView.gif"), before.at("TopView.gif"));
        EXPECT_NE(after.at("Settings.ini").find("Descrizione=changed"), std::string::npos);
    }
}

// A project whose settings or drawing are there but cannot be read is not
// opened: one message names the file and why, and no save of it writes into
// its folder, under its name or a new one, nor when its wizard closes.
TEST(ProjectFolder, AnUnreadableProjectIsRefusedAndNeverWrittenOver)
{
    const std::string fixture = std::string(TF_TEST_DATA_DIR) + "/projects/twelve_formers/";
    {
        // As it is, the project opens whole.
        ProjectsFolder folder;
        fs::copy(fixture, folder.file("Glider"));
        MessageRecorder messages;
        CProgetto project("Glider");
        EXPECT_FALSE(project.IsUnreadable());
        EXPECT_EQ(project.m_Ordinate.GetCount(), 12);
        EXPECT_TRUE(messages.messages.empty());
    }
    const struct {
        const char* fault;
        const char* file;
        std::function<void(const std::string&)> spoil;
        const char* why;
    } cases[] = {
        {"settings past the size cap", "Settings.ini",
         [](const std::string& path) { fs::resize_file(path, CIniDocument::kMaxFileBytes + 1); },
         "File too large"},
        {"settings not readable", "Settings.ini", [](const std::string& path) { chmod(path.c_str(), 0); },
         "Access denied"},
        {"settings a folder", "Settings.ini",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "Not a regular file"},
        {"drawing a pipe", "MainDraw.mk1",
         [](const std::string& path) {
             fs::remove(path);
             ::mkfifo(path.c_str(), 0600);
         },
         "Not a regular file"},
        {"drawing not readable", "MainDraw.mk1", [](const std::string& path) { chmod(path.c_str(), 0); },
         "Access denied"},
        {"drawing damaged", "MainDraw.mk1", [](const std::string& path) { fs::resize_file(path, 200); },
         "is damaged"},
        {"drawing of another kind", "MainDraw.mk1",
         [](const std::string& path) { WriteAll(path, "[Gen]\r\n"); }, "Unknown file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ProjectsFolder folder;
        fs::copy(fixture, folder.file("Glider"));
        const std::string spoilt = folder.file("Glider/") + c.file;
        c.spoil(spoilt);
        const auto before = Identities(folder.file("Glider"));
        FilePermissionsEnforced permissions;
        MessageRecorder messages;
        {
            const long memory = PeakResidentKb();
            CProgetto project("Glider");
            EXPECT_LT(PeakResidentKb() - memory, 16 << 10) << "refused unread";
            EXPECT_TRUE(project.IsUnreadable());
            ASSERT_EQ(messages.messages.size(), 1u);
            const std::string& text = messages.messages[0].text;
            EXPECT_EQ(text.rfind("The Project 'Glider' cannot be opened", 0), 0u) << text;
            EXPECT_NE(text.find("\n" + spoilt + "\n"), std::string::npos) << text;
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
            EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
            EXPECT_TRUE(ListPlainFiles(folder.working("")).empty()) << "nothing of it kept to be saved";

            project.m_bModified = 1;
            EXPECT_EQ(project.WriteFolder(), 0);
            EXPECT_EQ(project.SaveWithChecks(), 0);
            messages.answers = {IDYES, IDOK, IDNO};
            EXPECT_EQ(project.ConfirmClose(), 0);
            project.m_strName = "Renamed";
            EXPECT_EQ(project.WriteFolder(), 0);
            EXPECT_EQ(project.SaveWithChecks(), 0);
            EXPECT_EQ(project.m_bModified, 1);
        }
        EXPECT_FALSE(fs::exists(folder.file("Renamed")));
        EXPECT_TRUE(Identities(folder.file("Glider")) == before);
        chmod(spoilt.c_str(), 0644);
    }
}

// Past the file-size limit (ulimit -f) a save fails as on a full disk, says
// so, and the program goes on: the saved project and the working folder keep
// no trace of it.
TEST(ProjectFolder, ASaveUnderAFileSizeLimitFailsAndTheProgramGoesOn)
{
    ProjectsFolder folder;
    SaveNew("Glider");
    const auto before = Snapshot(folder.file("Glider"));
    for (const auto& [name, bytes] : before)
        ASSERT_LT(bytes.size(), 16384u) << name << " opens under the limit";
    const int status = RunProgramUnderFileSizeLimit(16384, [] {
        MessageRecorder messages;
        CProgetto project("Glider");
        project.Descrizione = std::string(20000, 'x');
        project.m_bModified = 1;
        const bool refused = project.SaveWithChecks() == 0 && project.m_bModified == 1;
        const bool told = !messages.messages.empty() &&
                          messages.messages.back().text.find("has not been saved") != std::string::npos;
        return refused && told ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "128 + 25 is SIGXFSZ";
    EXPECT_TRUE(Snapshot(folder.file("Glider")) == before);
    for (const std::string& name : ListPlainFiles(folder.working("")))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}
