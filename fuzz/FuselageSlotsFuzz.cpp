// Feeds arbitrary bytes as a project's settings file to the loaders of the
// wing slots and the canopy slots; computes what they hold against a project
// on the default outlines (outlines, regions, fillets, the drawing layers).
// The records read are written, computed and written, read back and written
// again: the three writes must be equal byte for byte.

#include "FuzzGuiApp.h"
#include "core/MessageService.h"
#include "core/SettingsFile.h"
#include "fuselage/project/Progetto.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

const std::string& Folder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/tf_fuselage_slots_fuzz_XXXXXX";
        const char* made = mkdtemp(name);
        if (!made)
            std::abort();
        return std::string(made) + "/";
    }();
    return folder;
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

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// Written sorted (in-memory form): the document form's line search would
// cost the fuzzer most of its time.
std::string Write(CProgetto& project, const std::string& path)
{
    std::remove(path.c_str());
    CSettingsFile settings(path, 1);
    project.m_WingSlots.Save(settings);
    project.m_CanopySlots.Save(settings);
    if (!settings.Save())
        std::abort();
    return ReadFile(path);
}

void Load(CProgetto& project, CSettingsFile& settings)
{
    project.m_WingSlots.Load(settings);
    project.m_CanopySlots.Load(settings);
}

// At most this many slots of each kind are computed: the loaders are what is fuzzed.
constexpr int kComputedSlots = 3;

void Compute(CProgetto& project)
{
    while (project.m_WingSlots.GetCount() > kComputedSlots)
        project.m_WingSlots.pop_back();
    while (project.m_CanopySlots.GetCount() > kComputedSlots)
        project.m_CanopySlots.pop_back();
    project.m_WingSlots.ApplyAll(false);
    project.m_CanopySlots.ComputeAll(project, false);
}

CProgetto& Project()
{
    static CProgetto* project = [] {
        auto* p = new CProgetto("");
        if (!p->CreaCurveRenderedOutlines(0))
            std::abort();
        return p;
    }();
    return *project;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzGuiApplication();
    static SilentMessages silent;
    SetMessageService(&silent);
    const std::string input = Folder() + "in.ini";
    WriteFile(input, data, size);

    // Both parsers of the settings file.
    CSettingsFile document(input, CSettingsFile::kDocumentMode);
    document.Load();
    Load(Project(), document);
    CSettingsFile settings(input, 1);
    settings.Load();
    Load(Project(), settings);

    // Computing changes none of the stored values.
    const std::string a = Write(Project(), Folder() + "a.ini");
    Compute(Project());
    const std::string b = Write(Project(), Folder() + "b.ini");
    CSettingsFile written(Folder() + "a.ini", 1);
    written.Load();
    Load(Project(), written);
    const std::string c = Write(Project(), Folder() + "c.ini");
    if (a != b || a != c)
        std::abort();
    return 0;
}
