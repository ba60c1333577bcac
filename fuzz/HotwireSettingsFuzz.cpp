// Feeds arbitrary text as the program's settings file to the loaders of the
// hot-wire settings (the G-code strategy and the machine map, both from
// their default and their sheet sections, the four-axis writer, the GMFC
// file and the unit setting), then writes a fixture cut with what was
// loaded: the G-code of both targets, GMFC, DAT, HPGL and the simulation
// job; the block-cutting sheets, loading the same file, recompute a fixture
// block (one half block, two blocks of a slab) into carriage paths. Saving
// what was loaded and loading it again must give the same values.
// Any crash, hang, sanitizer report or failed check is a fault.

#include "FuzzFiles.h"
#include "FuzzMessages.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "core/PointList.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StdioFile.h"
#include "core/UnitsDialog.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/CarriagePathFiles.h"
#include "hotwire/FoamCutValues.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/GmfcCutDlg.h"
#include "hotwire/Simulator4Job.h"
#include "hotwire/cut/CutBlockSettings.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"
#include "hotwire/cut/MaterialCutPath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A folder of this process as the user data folder.
struct Workspace {
    std::string folder = MakeFuzzFolder("tf_hotwire_fuzz");
    Workspace()
    {
        g_strUserDataFolder = folder;
        static SilentFuzzMessages messages;
        SetMessageService(&messages);
    }
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        const std::string path = folder + name;
        WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return path;
    }
    std::string Read(const std::string& name) const { return ReadFuzzFile(folder + name); }
};

const Workspace& Space()
{
    static const Workspace space;
    return space;
}

// A cut with home moves, corners, a repeated point and a skewed wire.
struct FixtureCut {
    CPointList left, right, leftFace, rightFace;
    CFoamCutValues values;
    FixtureCut()
    {
        const double face[][3] = {{0, 0, 1},   {0, 20, 1},  {10, 20, 0}, {60, 20, 0}, {60, 50, 0},
                                  {60, 50, 0}, {10, 50, 0}, {10, 20, 0}, {0, 20, 1},  {0, 0, 1}};
        for (const auto& p : face) {
            const uint8_t flag = uint8_t(p[2]);
            leftFace.AddPoint(p[0], p[1], flag);
            rightFace.AddPoint(flag ? p[0] : p[0] * 0.5 + 5, flag ? p[1] : p[1] * 0.5 + 10, flag);
            left.AddPoint(p[0] * 1.2, p[1] * 1.1, flag);
            right.AddPoint(p[0] * 0.4, p[1] * 0.6, flag);
        }
        values = {400, 600, 250, 100, 100, 85, 60, 200, 10, 5};
    }
};

struct Records {
    CGCodeStrategy strategy;
    CAdvancedPathSettings pathSettings;
    CGCode4AxisDlg writer;
    CGmfcCutDlg gmfc;
    CUnitsDialog units;

    // The sheets' and the project's sections over the defaults.
    void LoadSheetSections(const std::string& path)
    {
        CSettingsFile settings(path, CSettingsFile::kDocumentMode);
        settings.Load();
        strategy.Load(settings, "");
        pathSettings.Load(settings, "");
        for (CCutBlockSettings* sheet : {&single, &multi}) {
            sheet->Load(settings, strategy);
            // What the computations divide by or subdivide with.
            if (!(sheet->m_dToll_MM >= CCutBlockSettings::kLeastTolerance) ||
                !(sheet->m_dSpeedMM_Sec >= CCutBlockSettings::kLeastSpeed) ||
                !std::isfinite(sheet->m_dToll_MM) || !std::isfinite(sheet->m_dSpeedMM_Sec) ||
                !(sheet->m_dCutMaterialKerf_MM >= 0.0) || !std::isfinite(sheet->m_dCutMaterialKerf_MM))
                std::abort();
        }
    }
    CCutBlockSettings single{CCutBlockSettings::singleBlock};
    CCutBlockSettings multi{CCutBlockSettings::multiBlock};
    void Save(CSettingsFile& settings) const
    {
        strategy.Save(settings, "");
        pathSettings.Save(settings, "");
        writer.SaveSettings(settings);
        gmfc.SaveSettings(settings);
    }
    void Load(CSettingsFile& settings)
    {
        strategy.Load(settings, "");
        pathSettings.Load(settings, "");
        writer.LoadSettings(settings);
        gmfc.LoadSettings(settings);
    }
};

void WriteCut(Records& r, const FixtureCut& cut)
{
    for (int target : {kGCodeTargetStandard, kGCodeTargetPlanetCnc}) {
        CStdioFile file;
        file.OpenInMemory();
        WriteGCodeParamHeader(r.writer, file, target, cut.values);
        if (!WriteFoamGCode(r.writer, file, r.strategy, r.pathSettings, cut.left, cut.right, cut.leftFace,
                            cut.rightFace, 3.0, "Blocks"))
            std::abort();
        ApplyControllerGCodePreset(r.writer);
    }
    double seconds = 0.0;
    const std::string gmfc = r.gmfc.FormatGmfcCut(cut.left, cut.right, seconds);
    if (!std::isfinite(seconds) || seconds <= 0.0 || gmfc.empty())
        std::abort();
    FormatCuttingTime(seconds);
    FormatCarriagePathDat("fuzz", cut.left);
    FormatCarriagePathHpgl(cut.right);
    CMioMemFile job;
    WriteSimulator4Job(job, cut.left, cut.right, cut.values);
    CMaterialCutPath material;
    if (material.Build(r.single, 120.0, 80.0) == CMaterialCutPath::builtOk && material.m_Path.empty())
        std::abort();
}

// A face of the fixture block: a rounded outline from the centre line's top
// round to its bottom, in block coordinates.
void AddFace(CDDKCurves& set, double width, double height)
{
    CElement outline;
    outline.MakePolyline(0, height);
    outline.AddVertex(width * 0.6, height);
    outline.AddVertex(width, height * 0.5);
    outline.AddVertex(width * 0.6, -height);
    outline.AddVertex(0, -height);
    set.AddCopy(outline, -998);
}

void AddSection(CElement& section, double width, double height)
{
    CElement boundary;
    boundary.MakePolyline(-width, -height);
    boundary.AddVertex(width, -height);
    boundary.AddVertex(width, height);
    boundary.AddVertex(-width, height);
    boundary.AddVertex(-width, -height);
    section.MakeRegion(&boundary, false, false, nullptr);
}

// Both sheets load the settings file; the steps after the project's block
// builders run on the fixture block. Paths come out paired or not at all.
void RecomputeFixtureBlock()
{
    CCutBlockSheet single(nullptr);
    AddSection(single.m_Record.sectionA, 30, 20);
    AddSection(single.m_Record.sectionB, 25, 18);
    single.m_dMaterialHeight = 80;
    single.CheckBlockPlacement();
    single.ComputeKerfs();
    AddFace(single.m_Record.leftPath, 30, 20);
    AddFace(single.m_Record.rightPath, 25, 18);
    single.m_Record.tableY = single.m_Settings.m_dBlockYDistance_MM;

    CCutBlocksSheet multi(nullptr);
    for (int i = 0; i < 2; ++i) {
        CCutBlockRecord& r = *multi.m_Records.AddNew();
        AddSection(r.sectionA, 30 - 5 * i, 20);
        AddSection(r.sectionB, 25, 18 + i);
    }
    multi.m_dMaterialHeight = 80;
    multi.CheckBlockPlacement();
    multi.ComputeKerfs();
    for (auto& r : multi.m_Records) {
        AddFace(r->leftPath, 30, 20);
        AddFace(r->rightPath, 25, 18);
        r->leftPath.MoveAll(r->tableX, r->tableY);
        r->rightPath.MoveAll(r->tableX, r->tableY);
    }

    single.AssembleCutPaths();
    multi.AssembleCutPaths();
    for (CBlockCutSheet* sheet :
         {static_cast<CBlockCutSheet*>(&single), static_cast<CBlockCutSheet*>(&multi)}) {
        sheet->m_dBlockWidth = 40;
        sheet->m_dL = sheet->m_dR = (sheet->m_Settings.m_dDistanzaCarrelli_MM - 40) / 2;
        std::vector<std::string> problems;
        if (sheet->SyncPaths() && sheet->ExtendToCarriages()) {
            sheet->MakeCarriageCurves();
            if (sheet->m_CarriagePathLeft.size() != sheet->m_CarriagePathRight.size())
                std::abort();
        } else if (!sheet->m_CarriagePathLeft.empty() || sheet->TestPathLimits(problems)) {
            std::abort();
        }
        sheet->TestPathLimits(problems);
        sheet->BuildMaterialCutPath();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Workspace& space = Space();
    static const FixtureCut cut;
    const std::string input =
        space.Write("TavroFoam.INI", std::string_view(reinterpret_cast<const char*>(data), size));

    // The constructors load the default sections and the writers' own.
    Records records;
    records.LoadSheetSections(input);
    CUnitsDialog* previousUnits = g_pUnitsDialog;
    g_pUnitsDialog = &records.units;
    WriteCut(records, cut);
    g_pUnitsDialog = previousUnits;
    RecomputeFixtureBlock();

    // Saved, loaded by fresh records and saved again: the same keys and
    // values (kept in memory: the file format's own rules are core's).
    CSettingsFile saved((space.folder + "saved.ini").c_str(), 1);
    records.Save(saved);
    Records fresh;
    fresh.Load(saved);
    CSettingsFile again((space.folder + "again.ini").c_str(), 1);
    fresh.Save(again);
    if (!saved.Save() || !again.Save() || space.Read("saved.ini") != space.Read("again.ini"))
        std::abort();
    return 0;
}
