#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "common/FilePermissionsEnforced.h"
#include "common/FileSizeLimit.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/ProgramUnderFileSizeLimit.h"
#include "core/IniDocument.h"
#include "core/SettingsFile.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/project/ProjectFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <deque>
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
            MessageRecorder messages;
            CProgetto project(ShippedSampleFolder::kName);
            EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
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

// What the read of a project leaves out is said in one warning that names
// the file and each loss; the save then writes what was read, and that
// opens with nothing to say.
TEST(ProjectFolder, WhatAReadLeavesOutIsToldOnceAndTheSaveWritesWhatWasRead)
{
    ProjectsFolder folder;
    SaveNew("Glider");
    const std::string path = CProgetto::GetProjectSettingsPath("Glider");
    {
        CSettingsFile settings(path, CSettingsFile::kDocumentMode);
        ASSERT_TRUE(settings.Load());
        settings.WriteInt("Ordinata_#0", "TipoAlleggV2", 2);
        settings.WriteString("Ordinata_#0", "CustomAlleggs_NumItems", "1000000");
        for (int i = 0; i < 3; ++i)
            settings.WriteInt("Ordinata_#0", "CustomAlleggs_#" + std::to_string(i) + "TipoGeom",
                              HOLE_ELLIPSE);
        settings.WriteInt("Spars", "Num", 2);
        for (int i = 0; i < 2; ++i) {
            settings.WriteString(CSpar::GetSectionName(i), "Nome", i ? "Keel" : "Top");
            settings.WriteInt(CSpar::GetSectionName(i), "TipoPosizionamento", i ? SPAR_FREE : SPAR_UPPER);
        }
        settings.WriteInt("Coperture", "TipoCopertura", 2);
        ASSERT_TRUE(settings.Save());
    }
    // The drawing's reader leaves out a line beyond the coordinate limit.
    const std::string drawing = CProgetto::GetProjectFolder("Glider") + "MainDraw.mk1";
    {
        CCadDrawing outlines;
        ASSERT_TRUE(outlines.OpenFile(drawing, true, 0));
        outlines.GetCurves()->AddNew()->SetLine(0, 0, 2e12, 0);
        ASSERT_TRUE(outlines.SaveFile(drawing, false));
    }
    {
        MessageRecorder messages;
        CProgetto project("Glider");
        ASSERT_FALSE(project.IsUnreadable());
        ASSERT_EQ(messages.messages.size(), 1u);
        const std::string& text = messages.messages[0].text;
        EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
        for (const std::string& piece :
             {std::string("'Glider'"), "'" + drawing + "': 1.", path,
              std::string("[Ordinata_#0] CustomAlleggs_NumItems=1000000"), std::string("the 3 item(s)"),
              std::string("1 Spar(s)"), std::string("'Keel'"), std::string("sheeting")})
            EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
        // The spars' sections name no Id and no formers: the defaults are
        // told (the formers are not there), and only 'Keel' is left out.
        EXPECT_NE(text.find("Spar #1 ('Top') names the former Id 2"), std::string::npos) << text;
        const size_t leftOut = text.find("Spar(s) placed");
        EXPECT_EQ(text.substr(leftOut, text.find('\n', leftOut) - leftOut).find("'Top'"), std::string::npos)
            << text;
        EXPECT_EQ(project.m_Ordinate.GetAt(0)->m_CustomAlleggs.GetCount(), 3);
        FixSaveTime(project);
        ASSERT_EQ(project.SaveWithChecks(), 1);
    }
    CSettingsFile saved(path, 1);
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetInt("Ordinata_#0", "CustomAlleggs_NumItems", -1), 3);
    EXPECT_EQ(saved.GetInt("Spars", "Num", -1), 1);
    EXPECT_EQ(saved.GetString("Spar_#0", "Nome", ""), "Top");
    EXPECT_EQ(saved.GetInt("Coperture", "TipoCopertura", -1), 0);
    MessageRecorder messages;
    CProgetto again("Glider");
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    EXPECT_EQ(again.m_Ordinate.GetAt(0)->m_CustomAlleggs.GetCount(), 3);
}

TEST(ProjectFolder, SavingUnderANewNameMovesTheFolder)
{
    ProjectsFolder folder;
    SaveNew("Glider");
    WriteAll(folder.file("Glider/notes.txt"), "the user's");
    const auto before = Snapshot(folder.file("Glider"));
    const auto notes = Identities(folder.file("Glider")).at("notes.txt");
    CProgetto project("Glider");
    FixSaveTime(project);
    project.m_strName = "Glider II";
    ASSERT_EQ(project.SaveWithChecks(), 1);
    EXPECT_FALSE(fs::exists(folder.file("Glider")));
    EXPECT_EQ(Snapshot(folder.file("Glider II")).at("MainDraw.mk1"), before.at("MainDraw.mk1"));
    EXPECT_EQ(project.m_strLoadedName, "Glider II");
    // The user's file moved along (its change time with it), not copied.
    EXPECT_EQ(std::get<0>(Identities(folder.file("Glider II")).at("notes.txt")), std::get<0>(notes));
    EXPECT_EQ(ReadAll(folder.file("Glider II/notes.txt")), "the user's");

    // Case counts: "glider ii" is another project and is asked about.
    // No, and Return (the default button), keep both.
    SaveNew("glider ii");
    project.m_strName = "glider ii";
    for (const std::deque<int>& answers : {std::deque<int>{IDNO}, std::deque<int>{}}) {
        MessageRecorder messages;
        messages.answers = answers;
        EXPECT_EQ(project.SaveWithChecks(), 0);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("already in archive"), std::string::npos);
        EXPECT_TRUE(fs::exists(folder.file("Glider II/Settings.ini")));
    }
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
        EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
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

// A project folder may hold more than the project: the user's files (one of
// gigabytes, thousands of small ones, names like ours that are not ours)
// and what saves stopped half-way left. The user's files are neither read,
// copied nor written: opening and saving cost them no memory nor room and
// they stay as they were, while what the stopped saves left goes with the
// next save.
TEST(ProjectFolder, FilesThatAreNotTheProjectsCostNothingAndStayAsTheyAre)
{
    ProjectsFolder folder;
    fs::copy(std::string(TF_TEST_DATA_DIR) + "/projects/twelve_formers/", folder.file("Glider"));
    const std::string glider = folder.file("Glider") + "/";
    WriteSparseFile(glider + "stray.bin", uint64_t(3) << 30);
    for (int i = 0; i < 2000; ++i)
        WriteAll(glider + "note" + std::to_string(i) + ".txt", std::to_string(i));
    for (const char* name : {"notes.txt.tmpAbC123", "Settings.ini.tmp", "Settings.ini.tmpAbC12",
                             "MainDraw.mk1.old_0", "BackImOrdId007.gif", "settings.ini"})
        WriteAll(glider + name, name);
    const std::vector<std::string> leftovers = {"Settings.ini.tmpAbC123", "MainDraw.mk1.old4242_0",
                                                "BackImOrdId3.gif.tmpZz9Yy8", "TopView.gif.old17_2"};
    for (const std::string& name : leftovers)
        WriteAll(glider + name, std::string(100000, 'L'));
    auto users = Identities(glider);
    for (const std::string& name : leftovers)
        users.erase(name);
    users.erase("Settings.ini");
    users.erase("MainDraw.mk1");

    const int memory = PeakGrowthMbInChild([] {
        MessageRecorder messages;
        CProgetto project("Glider");
        const bool opened = !project.IsUnreadable() && project.m_Ordinate.GetCount() == 12 &&
                            ListPlainFiles(g_strTempProjectFolder) ==
                                std::vector<std::string>{"MainDraw.mk1", "Settings.ini"};
        project.Descrizione = "changed";
        project.m_bModified = 1;
        if (!opened || project.SaveWithChecks() != 1 || !messages.messages.empty())
            _exit(255);
    });
    EXPECT_LT(memory, 64);
    const auto after = Identities(glider);
    for (const std::string& name : leftovers)
        EXPECT_EQ(after.count(name), 0u) << name;
    for (const auto& [name, identity] : users) {
        ASSERT_EQ(after.count(name), 1u) << name;
        EXPECT_EQ(after.at(name), identity) << name;
    }
    EXPECT_EQ(after.size(), users.size() + 2);
    EXPECT_NE(ReadAll(glider + "Settings.ini").find("Descrizione=changed"), std::string::npos);
    CProgetto reopened("Glider");
    EXPECT_EQ(reopened.Descrizione, "changed");
    EXPECT_EQ(reopened.m_Ordinate.GetCount(), 12);
}

// Saved under the name of another project, a project takes the user's files
// along into that folder but never over one of the same name there: that
// one stays in the old folder, which then stays, and a message says where.
TEST(ProjectFolder, AUsersFileThatCannotMoveWithARenamedProjectStaysAndIsNamed)
{
    ProjectsFolder folder;
    SaveNew("Glider");
    SaveNew("Other");
    WriteAll(folder.file("Glider/notes.txt"), "Glider's notes");
    WriteAll(folder.file("Glider/photo.jpg"), "Glider's photo");
    WriteAll(folder.file("Other/photo.jpg"), "Other's photo");
    CProgetto project("Glider");
    project.m_strName = "Other";
    MessageRecorder messages;
    messages.answers = {IDYES};
    ASSERT_EQ(project.SaveWithChecks(), 1);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text,
              "Files that are not part of the Project were left where they are, in '" +
                  folder.file("Glider") + "/':\nphoto.jpg");
    EXPECT_EQ(ReadAll(folder.file("Other/notes.txt")), "Glider's notes");
    EXPECT_EQ(ReadAll(folder.file("Other/photo.jpg")), "Other's photo");
    EXPECT_EQ(ListPlainFiles(folder.file("Glider")), std::vector<std::string>{"photo.jpg"});
    EXPECT_EQ(ReadAll(folder.file("Glider/photo.jpg")), "Glider's photo");
}

// A save copies the project's files into its folder in pieces: a picture of
// hundreds of megabytes costs the memory of one piece.
TEST(ProjectFolder, TheProjectsFilesAreCopiedInPieces)
{
    TempDir dir;
    fs::create_directories(dir.file("from"));
    fs::create_directories(dir.file("to"));
    constexpr uint64_t kBytes = uint64_t(256) << 20;
    WriteSparseFile(dir.file("from/TopView.gif"), kBytes);
    WriteAll(dir.file("from/Settings.ini"), "[Gen]\r\n");
    const std::string from = dir.file("from/"), to = dir.file("to/");
    EXPECT_LT(PeakGrowthMbInChild([&] {
                  if (!CopyFilesTogether(from, {"Settings.ini", "TopView.gif"}, to))
                      _exit(255);
              }),
              32);
    EXPECT_EQ(fs::file_size(dir.file("to/TopView.gif")), kBytes);
    EXPECT_EQ(ReadAll(dir.file("to/Settings.ini")), "[Gen]\r\n");
}

// The files a project is made of, by the names the program gives them, and
// what a save of one of them leaves when it is stopped.
TEST(ProjectFolder, TheProjectsFilesAreKnownByName)
{
    for (const char* name :
         {"Settings.ini", "MainDraw.mk1", "SideView.gif", "TopView.gif", "FullView.gif", "BackImOrdId0.gif",
          "BackImOrdId12.gif", "BackImOrdId-3.gif", "TempBackImOrdId12.gif", "BackImOrdId2147483647.gif"})
        EXPECT_TRUE(IsProjectFile(name)) << name;
    for (const char* name :
         {"settings.ini", "Settings.ini.bak", "BackImOrdId.gif", "BackImOrdId007.gif", "BackImOrdId+7.gif",
          "BackImOrdId2147483648.gif", "BackImOrdId12.GIF", "BackImOrdId12.gif.gif", "XBackImOrdId12.gif",
          "TempTempBackImOrdId1.gif", "MainDraw.mk1.tmpAbC123"})
        EXPECT_FALSE(IsProjectFile(name)) << name;
    for (const char* name : {"MainDraw.mk1.tmpAbC123", "BackImOrdId5.gif.tmp000000", "Settings.ini.old1_0",
                             "FullView.gif.old4194304_99"})
        EXPECT_TRUE(IsLeftoverOfSave(name)) << name;
    for (const char* name :
         {"notes.txt.tmpAbC123", "MainDraw.mk1.tmpAbC12", "MainDraw.mk1.tmpAbC1234", "MainDraw.mk1.tmpAb-123",
          "MainDraw.mk1.TMPAbC123", "Settings.ini.old_0", "Settings.ini.old1_", "Settings.ini.oldx_1",
          "Settings.ini.old1_0.txt", "Settings.ini"})
        EXPECT_FALSE(IsLeftoverOfSave(name)) << name;
}
