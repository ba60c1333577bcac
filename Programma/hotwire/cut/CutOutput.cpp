// The output commands of the block-cutting wizards' last pages: G-code,
// GMFC, DXF, DAT and HPGL files, controller runs, simulations and reports,
// of the main cut (both carriage paths) and of the material pre-cut (one
// path for both carriages).
#include "core/FileChoiceService.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/StdioFile.h"
#include "core/StringTable.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/CarriagePathFiles.h"
#include "hotwire/ControllerLaunch.h"
#include "hotwire/CutReports.h"
#include "hotwire/CutSettingsEditors.h"
#include "hotwire/FoamCutValues.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/GmfcCutDlg.h"
#include "hotwire/Simulator4Job.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/cut/FoamProgramFile.h"

#include <QSettings>

#include <algorithm>
#include <map>

namespace {

enum : int {
    kTestOk = 64508,         // "Test OK!"
    kTestNotOk = 64509,      // "Test NOT OK:\n\n"
    kGCodeFilter = 64510,    // "G-Code file (*.nc)|*.nc|All files (*.*)|*.*||"
    kWiderCarriages = 64527, // "To Cut the Material you need here a larger distance ..."
    kGmfcFilter = 64528,     // "GMFC cut file (*.cut)|*.cut||"
    kNothingToWrite = 64557, // "There is no cutting path to write..."
};

// CreateGCodeForSelectedApplication checks a selection against the first and last of these values,
// so they must stay contiguous and in this order.
enum { selectionDroskFoam = 0, selectionDroskFoamLE = 1, selectionPlanetCnc = 2 };

// The interface language the application keeps (0 Italian); English when unset.
int InterfaceLanguageCode()
{
    QSettings settings(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"));
    return settings.value(QStringLiteral("Impostazioni/CodLingua"), 1).toInt();
}

// A path both carriages can follow: refused, with a message, when it is
// empty (nothing computed, or the computation failed) or the two differ.
bool Writable(const CPointList& left, const CPointList& right)
{
    // Testing left for emptiness is enough, because equal sizes then rule out an empty right.
    // Callers with a single path for both carriages pass it twice, which reduces the test to "not
    // empty".
    if (!left.empty() && left.size() == right.size())
        return true;
    AfxMessageBox(kNothingToWrite, MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

// Returns a reference into a static map, so a caller's assignment is what remembers the user's
// choice. Later insertions do not invalidate it, since std::map keeps its elements in place. The
// first request for a suffix fills in documents folder, project name and suffix, joined without a
// separator: a project "Model" with "_CM.nc" gives a name ending in "Model_CM.nc".
std::string& CBlockCutSheet::RememberedName(const std::string& suffix)
{
    // Per wizard kind, for as long as the program runs.
    static std::map<std::string, std::string> names[2];
    std::string& name = names[m_Settings.GetKind() == CCutBlockSettings::multiBlock ? 1 : 0][suffix];
    if (name.empty())
        name = g_strDocumentsFolder + (m_pProject ? m_pProject->m_strName : std::string()) + suffix;
    return name;
}

// The silent form of the test in CheckedMainCut: same condition, no message.
bool CBlockCutSheet::HaveMainCut() const
{
    return !m_CarriagePathLeft.empty() && m_CarriagePathLeft.size() == m_CarriagePathRight.size();
}

bool CBlockCutSheet::CheckedMainCut()
{
    return Writable(m_CarriagePathLeft, m_CarriagePathRight);
}

CFoamCutValues CBlockCutSheet::GetMainCutJobValues() const
{
    const CCutBlockSettings& s = m_Settings;
    // These values are matched by position, so their order must follow CFoamCutValues; a swapped
    // pair of doubles would still compile.
    return {s.m_dDistanzaCarrelli_MM, s.m_dMaxXCarrello_MM, s.m_dMaxYCarrello_MM, m_dL,       m_dR,
            m_dMaterialLength,        m_dMaterialHeight,    m_dBlockWidth,        s.m_dOX_MM, s.m_dOY_MM};
}

// Describes the pre-cut as a job of its own, in which the slab's length Le takes the place that
// the block width has in the main cut. It may show a message, so call it once per output and after
// the path has been checked.
CFoamCutValues CBlockCutSheet::GetMaterialCutJobValues()
{
    const CCutBlockSettings& s = m_Settings;
    const double Le = m_dMaterialLength;
    // Each margin is half its setting but at most 10: a setting of 12 gives 6, a setting of 30
    // gives 10.
    const double a = std::min(s.m_dCutMaterialOx_MM * 0.5, 10.0);
    const double b = std::min(s.m_dCutMaterialToHomeSafeX_MM * 0.5, 10.0);
    const double c = std::min(s.m_dCutMaterialToHomeSafeY_MM * 0.5, 10.0);
    CFoamCutValues v;
    v.D = s.m_dDistanzaCarrelli_MM;
    v.MaxX = s.m_dMaxXCarrello_MM;
    v.MaxY = s.m_dMaxYCarrello_MM;
    v.L = v.R = (s.m_dDistanzaCarrelli_MM - Le) * 0.5;
    // The extra a at the start is taken off OX again below, so the material grows towards the
    // origin while its far part keeps its place. With m_dCutMaterialOx_MM 12, a is 6 and OX
    // becomes 6.
    v.Le = m_dBlockWidth + a + b + (s.m_bJointsCutRear ? s.m_dJointHeightRear_MM : 0.0);
    v.H = m_dMaterialHeight + (s.m_bCutUpperMaterial ? c : 0.0);
    v.W = Le;
    v.OX = s.m_dCutMaterialOx_MM - a;
    v.OY = s.m_dCutMaterialOy_MM;
    // A negative value means the slab is longer than the carriage distance. With distance 1000 and
    // Le 1100 it is -50, so 20 is used on both sides and D becomes 1140, which keeps D = L + Le +
    // R. The settings themselves are not changed.
    if (v.L < 0.0) {
        v.L = v.R = 20.0;
        v.D = Le + 40.0;
        AfxMessageBox(kWiderCarriages, MB_OK | MB_ICONINFORMATION);
    }
    return v;
}

// The common end of the G-code commands. For the material cut a single path serves as left path,
// right path and both face lists; the main cut has its own list for each.
bool CBlockCutSheet::WriteOneGCode(const std::string& path, CGCode4AxisDlg& settings, int target,
                                   bool material)
{
    const CPointList& left = material ? m_MaterialCut.m_Path : m_CarriagePathLeft;
    const CPointList& right = material ? m_MaterialCut.m_Path : m_CarriagePathRight;
    // Checked before the job values are computed, so an empty material path gives one message and
    // not the carriage distance message as well.
    if (!Writable(left, right))
        return false;
    const CFoamCutValues values = material ? GetMaterialCutJobValues() : GetMainCutJobValues();
    const CPointList& leftFace = material ? m_MaterialCut.m_Path : m_FacePointsLeft;
    const CPointList& rightFace = material ? m_MaterialCut.m_Path : m_FacePointsRight;
    const std::string label = material ? "Material" : "Blocks";
    return WriteFoamProgramFile(path, settings, target, values, m_pProject, left, right, leftFace, rightFace,
                                m_Settings.m_dSpeedMM_Sec, label);
}

bool CBlockCutSheet::WriteBlocksGCode(const std::string& path, CGCode4AxisDlg& settings, int target)
{
    return WriteOneGCode(path, settings, target, false);
}

bool CBlockCutSheet::WriteMaterialGCode(const std::string& path, CGCode4AxisDlg& settings, int target)
{
    return WriteOneGCode(path, settings, target, true);
}

// The path is checked before a dialog opens, so the user is not asked for settings and a file name
// when there is nothing to write. The dialogs work on a copy of the name, and cancelling either
// one leaves the remembered name as it was.
bool CBlockCutSheet::CreateGCodeFile()
{
    std::string& name = RememberedName(".nc");
    if (!CheckedMainCut())
        return false;
    CGCode4AxisDlg settings;
    std::string path = name;
    if (!EditGCodeSettings(settings) || !ChooseSaveFile(path, LoadString(kGCodeFilter), ""))
        return false;
    name = path;
    return WriteBlocksGCode(path, settings, kGCodeTargetStandard);
}

bool CBlockCutSheet::CreateMaterialGCodeFile()
{
    // The "_CM" suffix gives the pre-cut its own remembered name, so its default does not collide
    // with the main cut's file.
    std::string& name = RememberedName("_CM.nc");
    if (!Writable(m_MaterialCut.m_Path, m_MaterialCut.m_Path))
        return false;
    CGCode4AxisDlg settings;
    std::string path = name;
    if (!EditGCodeSettings(settings) || !ChooseSaveFile(path, LoadString(kGCodeFilter), ""))
        return false;
    name = path;
    return WriteMaterialGCode(path, settings, kGCodeTargetStandard);
}

bool CBlockCutSheet::WriteControllerGCode(const std::string& path, int target, bool material)
{
    // The main cut is refused here and the material cut inside WriteOneGCode. Returning at once
    // keeps the message from appearing twice.
    if (!material && !HaveMainCut()) {
        AfxMessageBox(kNothingToWrite, MB_OK | MB_ICONWARNING);
        return false;
    }
    CGCode4AxisDlg settings;
    // No settings dialog here: the controller preset replaces the user's choices.
    CProgetto::ApplyControllerGCodePreset(settings);
    return WriteOneGCode(path, settings, target, material);
}

bool CBlockCutSheet::WriteGCodeForMachineControl(const std::string& path)
{
    return WriteControllerGCode(path, kGCodeTargetStandard, false);
}

bool CBlockCutSheet::WriteGCodeForPlanetCnc(const std::string& path)
{
    return WriteControllerGCode(path, kGCodeTargetPlanetCnc, false);
}

bool CBlockCutSheet::WriteMaterialGCodeForMachineControl(const std::string& path)
{
    return WriteControllerGCode(path, kGCodeTargetStandard, true);
}

bool CBlockCutSheet::WriteMaterialGCodeForPlanetCnc(const std::string& path)
{
    return WriteControllerGCode(path, kGCodeTargetPlanetCnc, true);
}

// Writes the G-code to a uniquely named file in the temp folder and starts the controller program
// only when the writing succeeded. The first two selections share the standard target; selection
// is passed on to tell their programs apart. An unknown selection returns false without writing.
bool CBlockCutSheet::RunSelectedApplication(int selection, bool materialCut)
{
    if (selection == selectionDroskFoam || selection == selectionDroskFoamLE) {
        const std::string file = MakeUniqueFileName(g_strTempFolder + "GCodeDroskFoam.nc");
        const bool written =
            materialCut ? WriteMaterialGCodeForMachineControl(file) : WriteGCodeForMachineControl(file);
        return written && RunMachineControlProgram(file, selection);
    }
    if (selection == selectionPlanetCnc) {
        const std::string file = MakeUniqueFileName(g_strTempFolder + "GCodePlanetcnc.nc");
        const bool written =
            materialCut ? WriteMaterialGCodeForPlanetCnc(file) : WriteGCodeForPlanetCnc(file);
        return written && RunPlanetCncController(file);
    }
    return false;
}

bool CBlockCutSheet::CreateGCodeForSelectedApplication(int selection, bool materialCut)
{
    // Refused before the file dialog opens. Past this test, whatever is not selectionPlanetCnc is
    // one of the two standard-target selections.
    if (selection < selectionDroskFoam || selection > selectionPlanetCnc)
        return false;
    // Built afresh from the project name on each call; unlike CreateGCodeFile, the chosen path is
    // not remembered.
    std::string path = g_strDocumentsFolder + (m_pProject ? m_pProject->m_strName : std::string()) + ".nc";
    if (!ChooseSaveFile(path, LoadString(kGCodeFilter), ""))
        return false;
    if (selection == selectionPlanetCnc)
        return materialCut ? WriteMaterialGCodeForPlanetCnc(path) : WriteGCodeForPlanetCnc(path);
    return materialCut ? WriteMaterialGCodeForMachineControl(path) : WriteGCodeForMachineControl(path);
}

bool CBlockCutSheet::CreateGmfcCutFile()
{
    std::string& name = RememberedName(".cut");
    if (!CheckedMainCut())
        return false;
    CGmfcCutDlg settings;
    std::string path = name;
    if (!EditGmfcSettings(settings) || !ChooseSaveFile(path, LoadString(kGmfcFilter), ""))
        return false;
    // Stored before writing, so the chosen name is kept even if the write fails.
    name = path;
    return settings.WriteGmfcCutFile(path, m_CarriagePathLeft, m_CarriagePathRight);
}

bool CBlockCutSheet::CreateMaterialGmfcCutFile()
{
    std::string& name = RememberedName("_CM.cut");
    if (!Writable(m_MaterialCut.m_Path, m_MaterialCut.m_Path))
        return false;
    CGmfcCutDlg settings;
    std::string path = name;
    if (!EditGmfcSettings(settings) || !ChooseSaveFile(path, LoadString(kGmfcFilter), ""))
        return false;
    name = path;
    return settings.WriteGmfcCutFile(path, m_MaterialCut.m_Path, m_MaterialCut.m_Path);
}

// Writes one path straight to its remembered name, without a file dialog. which must be 0 (left),
// 1 (right) or 2 (material), as it indexes kSides unchecked: which 1 with ".dat" gives a name
// ending in "_Right.dat".
bool CBlockCutSheet::WritePathFile(int which, const std::string& extension)
{
    static const char* const kSides[] = {"_Left", "_Right", "_CM"};
    const CPointList& path = which == 0   ? m_CarriagePathLeft
                             : which == 1 ? m_CarriagePathRight
                                          : m_MaterialCut.m_Path;
    // For one side of the main cut both sides are still checked, so a left file is not written
    // while the right path is missing or of another length.
    if (which == 2 ? !Writable(path, path) : !CheckedMainCut())
        return false;
    std::string& name = RememberedName(kSides[which] + extension);
    if (extension == ".dxf")
        return WriteCarriagePathDxf(name, path, m_Settings.m_nDxfType);
    if (extension == ".dat")
        return WriteCarriagePathDat(name, path);
    // An extension other than ".dxf" and ".dat" ends up here and is written as HPGL.
    return WriteCarriagePathHpgl(name, path);
}

// Returns 0 when there is no usable path, otherwise the simulator call's own result.
int CBlockCutSheet::SimulateMainCut()
{
    if (!CheckedMainCut())
        return 0;
    return CProgetto::SendCutToSimulator4(m_CarriagePathLeft, m_CarriagePathRight, GetMainCutJobValues());
}

int CBlockCutSheet::SimulateMaterialCut()
{
    if (!Writable(m_MaterialCut.m_Path, m_MaterialCut.m_Path))
        return 0;
    return CProgetto::SendCutToSimulator4(m_MaterialCut.m_Path, m_MaterialCut.m_Path,
                                          GetMaterialCutJobValues());
}

CCutReportValues CBlockCutSheet::GetReportValues() const
{
    const CCutBlockSettings& s = m_Settings;
    CCutReportValues v;
    v.projectName = m_pProject ? m_pProject->m_strName : std::string();
    v.listRows = GetListRows();
    v.W = m_dBlockWidth;
    v.Le = m_dMaterialLength;
    v.H = m_dMaterialHeight;
    // This is the distance from the settings, even where GetMaterialCutJobValues would enlarge it
    // for a long slab.
    v.carriageDistance = s.m_dDistanzaCarrelli_MM;
    v.maxX = s.m_dMaxXCarrello_MM;
    v.maxY = s.m_dMaxYCarrello_MM;
    v.L = m_dL;
    v.R = m_dR;
    v.OX = s.m_dOX_MM;
    v.OY = s.m_dOY_MM;
    v.cutMaterialOx = s.m_dCutMaterialOx_MM;
    v.cutMaterialOy = s.m_dCutMaterialOy_MM;
    v.jointsCutRear = s.m_bJointsCutRear != 0;
    v.jointHeightRear = s.m_dJointHeightRear_MM;
    return v;
}

bool CBlockCutSheet::ShowCutReport()
{
    // The leading :: is needed, because inside the class the plain name finds this member and
    // hides the free function.
    return ::ShowCutReport(GetReportValues(), InterfaceLanguageCode());
}

bool CBlockCutSheet::ShowMaterialCutReport()
{
    return ::ShowMaterialCutReport(GetReportValues(), InterfaceLanguageCode());
}

// An empty list means the test passed. Otherwise each problem gets its own line after the heading:
// "A" and "B" add "- A" and "- B".
std::string CBlockCutSheet::FormatPathTestResult(const std::vector<std::string>& problems)
{
    if (problems.empty())
        return LoadString(kTestOk);
    std::string text = LoadString(kTestNotOk);
    for (const std::string& problem : problems)
        text += "- " + problem + "\n";
    return text;
}
