// Feeds arbitrary bytes as a project's settings file to the loaders of the
// wing slots and the canopy slots; computes what they hold against a project
// on the default outlines (outlines, regions, fillets, the drawing layers).
// The records read are written and read back, computed and written, read
// back, computed and written again: each pair of writes must be equal byte
// for byte.

#include "FuzzFiles.h"
#include "FuzzGuiApp.h"
#include "FuzzMessages.h"
#include "core/SettingsFile.h"
#include "fuselage/project/Progetto.h"

#include <cstdint>
#include <string>

namespace {

const std::string& Folder()
{
    static const std::string folder = MakeFuzzFolder("tf_fuselage_slots_fuzz");
    return folder;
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
    return ReadFuzzFile(path);
}

void Load(CProgetto& project, CSettingsFile& settings)
{
    project.m_WingSlots.Load(settings);
    project.m_CanopySlots.Load(settings);
}

void Reload(CProgetto& project, const std::string& path)
{
    CSettingsFile settings(path, 1);
    settings.Load();
    Load(project, settings);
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
    static SilentFuzzMessages silent;
    SetMessageService(&silent);
    const std::string input = Folder() + "in.ini";
    WriteFuzzFile(input, data, size);

    // Both parsers of the settings file.
    CSettingsFile document(input, CSettingsFile::kDocumentMode);
    document.Load();
    Load(Project(), document);
    CSettingsFile settings(input, 1);
    settings.Load();
    Load(Project(), settings);

    // The records read come back byte for byte.
    const std::string a = Write(Project(), Folder() + "a.ini");
    Reload(Project(), Folder() + "a.ini");
    if (Write(Project(), Folder() + "b.ini") != a)
        std::abort();
    // Computing only puts a rear-first canopy slot front-first: a second
    // computation of what the first one stored changes nothing.
    Compute(Project());
    const std::string c = Write(Project(), Folder() + "c.ini");
    Reload(Project(), Folder() + "c.ini");
    Compute(Project());
    if (Write(Project(), Folder() + "d.ini") != c)
        std::abort();
    return 0;
}
