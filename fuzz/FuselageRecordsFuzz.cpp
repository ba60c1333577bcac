// Feeds arbitrary bytes as a project's settings file to the settings parser
// (both in-memory forms) and to the loaders of the former list, the spars,
// the custom holes and the normalised curves; then computes the loaded
// formers (section, shape, sheeting, half outline) on default outlines. The
// records read are written, read back and written again: the two writes
// must be equal byte for byte. The first item of each list is deleted and
// the lists saved over the settings they were read from: their sections and
// keys go with them, and a read finds the items left.

#include "FuzzFiles.h"
#include "FuzzMessages.h"
#include "core/SettingsFile.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/SparList.h"

#include <cstdint>
#include <string>

namespace {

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
    static const std::string folder = MakeFuzzFolder("tf_fuselage_fuzz");
    return folder;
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
        return ReadFuzzFile(path);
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
    static SilentFuzzMessages silent;
    SetMessageService(&silent);
    static FuzzHost host;
    const std::string input = Folder() + "in.ini";
    WriteFuzzFile(input, data, size);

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

    Records kept;
    kept.Load(settings);
    const auto dropFirst = [](auto& list) {
        if (!list.empty())
            list.erase(list.begin());
    };
    dropFirst(kept.formers);
    dropFirst(kept.spars);
    dropFirst(kept.holes);
    kept.formers.Save(settings);
    kept.spars.Save(settings);
    kept.holes.Save(settings, "Holes", "CustomAlleggs");
    Records left;
    left.Load(settings);
    if (left.formers.GetCount() != kept.formers.GetCount() ||
        left.spars.GetCount() != kept.spars.GetCount() || left.holes.GetCount() != kept.holes.GetCount())
        std::abort();
    return 0;
}
