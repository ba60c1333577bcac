// Feeds arbitrary bytes as a project's settings file to the settings parser
// (both in-memory forms) and to the loaders of the former list, the spars,
// the custom holes and the normalised curves; then computes the loaded
// formers (section, shape, sheeting, half outline) on default outlines. The
// records read are written, read back and written again: the two writes
// must be equal byte for byte.

#include "core/MessageService.h"
#include "core/SettingsFile.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/SparList.h"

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

// The default outlines of a new project, moved to the nose.
class FuzzHost : public CFormerHost
{
public:
    FuzzHost() { TakeDefaultOutlines(); }
    void AddFormerMessage(const std::string&, int) override {}
    void AddFormerMessageId(int, int) override {}
};

const std::string& Folder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/tf_fuselage_fuzz_XXXXXX";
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

struct Records {
    COrdinataList formers;
    CSparList spars;
    CNormCurve curve;
    CLighteningHoleList holes;

    void Load(CSettingsFile& settings)
    {
        formers.Load(settings);
        spars.Load(settings);
        curve.Load(settings, "Curve", "Upper");
        holes.Load(settings, "Holes", "CustomAlleggs");
    }

    // Written sorted (in-memory form): the document form's line search
    // would cost the fuzzer most of its time.
    std::string Write(const std::string& path)
    {
        std::remove(path.c_str());
        CSettingsFile settings(path, 1);
        formers.Save(settings);
        spars.Save(settings);
        curve.Save(settings, "Curve", "Upper");
        holes.Save(settings, "Holes", "CustomAlleggs");
        if (!settings.Save())
            std::abort();
        return ReadFile(path);
    }
};

// At most this many formers are computed: the loaders are what is fuzzed.
constexpr int kComputedFormers = 2;

void Compute(COrdinataList& formers, CSparList& spars, FuzzHost& host)
{
    for (int i = 0; i < formers.GetCount() && i < kComputedFormers; ++i) {
        COrdinata& f = *formers.GetAt(i);
        f.CheckParameters(host, i);
        f.ComputeSection(host, i);
        f.BuildSectionGeometry(host);
        for (int k = 0; k < 4; ++k)
            f.FilletFromFraction(k);
        f.CheckSize(host, i);
        f.CreateShape();
        f.ApplySheeting(host);
        f.BuildHalfOutline();
        f.UpdateSynchroPoints();
    }
    spars.ResolveFormerRanges(formers);
    for (int i = 0; i < spars.GetCount(); ++i)
        spars.GetAt(i)->ClipCustomPaths(formers);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages silent;
    SetMessageService(&silent);
    static FuzzHost host;
    const std::string input = Folder() + "in.ini";
    WriteFile(input, data, size);

    // Both parsers of the settings file.
    CSettingsFile document(input, CSettingsFile::kDocumentMode);
    document.Load();
    document.CountSections();
    CSettingsFile settings(input, 1);
    settings.Load();

    Records first;
    first.Load(settings);
    host.TipoCopertura = size % 3;
    Compute(first.formers, first.spars, host);
    COrdinataList copy;
    copy.CopyFrom(first.formers);

    const std::string a = first.Write(Folder() + "a.ini");
    CSettingsFile written(Folder() + "a.ini", 1);
    written.Load();
    Records second;
    second.Load(written);
    const std::string b = second.Write(Folder() + "b.ini");
    if (a != b)
        std::abort();
    return 0;
}
