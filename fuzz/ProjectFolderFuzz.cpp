// Feeds arbitrary bytes as the "Settings.ini" of a project folder: the
// project is read (folder copied to the working folder, drawing, settings,
// records), its one-line description taken as the projects list does, then
// saved and read once more.

#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "fuselage/project/Progetto.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

std::string MakeFolder()
{
    char name[] = "/tmp/tf_project_fuzz_XXXXXX";
    const char* made = mkdtemp(name);
    if (!made)
        std::abort();
    return std::string(made) + "/";
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages silent;
    SetMessageService(&silent);
    static const std::string root = MakeFolder();
    g_strProjectsFolder = root + "Projects/";
    g_strTempProjectFolder = root + "TempProject/";
    g_strTempFolder = root;
    std::filesystem::remove_all(g_strProjectsFolder);
    std::filesystem::create_directories(g_strProjectsFolder + "P");
    std::filesystem::create_directories(g_strTempProjectFolder);
    WriteFile(g_strProjectsFolder + "P/Settings.ini", data, size);

    CProgetto::ReadProjectDescription("P");
    {
        CProgetto project("P");
        project.m_bModified = 1;
        project.WriteFolder();
    }
    CProgetto again("P");
    return 0;
}
