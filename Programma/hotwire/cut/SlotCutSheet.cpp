/*
 * Places the fuselage blocks that a slot passes through on the cutting machine and hands the
 * finished carriage path to the preview, the simulator, the file writers and the report. A derived
 * wizard supplies the slot and ComputePath, which fills m_CarriagePath; SelectBlocksForSlot and
 * BuildBlockRegion provide the block range, silhouette and dimensions it rests on. The outputs
 * read these stored results and do not compute them again, so the path has to be computed first.
 */
#include "hotwire/cut/SlotCutSheet.h"
#include "hotwire/cut/FoamProgramFile.h"

#include "core/FileException.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StdioFile.h"
#include "core/WaitCursor.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/CarriagePathFiles.h"
#include "hotwire/CutReports.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GmfcCutDlg.h"

#include <algorithm>

namespace {

constexpr double kChord = 0.1;
constexpr int kDottedLine = 2;
// Indexed by EOutput, so the order must follow that enum; a new output needs its suffix here, or
// its entry would be a null pointer.
const char* const kSuffixes[CSlotCutSheet::outCount] = {".nc", ".cut", ".dxf", ".dat", ".hgl"};

} // namespace

CSlotCutSheet::CSlotCutSheet(CProgetto& project, const char* section)
    : m_pProject(&project), m_section(section)
{
}

CSlotCutSheet::~CSlotCutSheet() = default;

void CSlotCutSheet::LoadSettings()
{
    // The file is read first; the overload then takes the values from this wizard's section.
    CSettingsFile settings(nullptr, CSettingsFile::kDocumentMode);
    settings.Load();
    LoadSettings(settings);
}

void CSlotCutSheet::SaveSettings() const
{
    CSettingsFile settings;
    SaveSettings(settings);
}

int CSlotCutSheet::GetFormerCount() const
{
    return m_pProject->m_OrdinateWork.GetCount();
}

// The index must lie within 0 to GetFormerCount() - 1, as the former is used without a check.
CDoubleRect CSlotCutSheet::GetFormerBox(int index) const
{
    CDoubleRect box;
    m_pProject->m_OrdinateWork.GetAt(index)->Computed().m_Outline.GetBoundingRect(box);
    return box;
}

double CSlotCutSheet::GetFormerStation(int index) const
{
    return m_pProject->m_OrdinateWork.GetAt(index)->m_XMM;
}

// Block i lies between formers i and i + 1, and the search relies on stations that ascend. With
// stations 0, 100, 200, 300 and a slot from 120 to 200, former 2 is the first beyond the left end
// and also reaches the right end, so first and last are both block 1. The tolerance keeps a slot
// that ends on a former from taking in the next block.
void CSlotCutSheet::SelectBlocksForSlot()
{
    const CDoubleRect r = GetSlotBounds();
    const int n = GetFormerCount();
    int first = -1, last = n - 1;
    for (int i = 0; i < n; ++i) {
        const double x = GetFormerStation(i);
        if (first < 0 && x > r.left + 1e-7)
            first = i - 1;
        if (x > r.right - 1e-7) {
            last = i - 1;
            break;
        }
    }
    // A slot that starts ahead of the first former gives -1, and one that runs past the last
    // former gives n - 1, which is no block; both are pulled back into range.
    m_nFirstBlock = std::max(first, 0);
    m_nLastBlock = std::min(last, n - 2);
}

void CSlotCutSheet::ResetYHeight()
{
    // A lowest point at -40 gives a height of 50, which moves it to 10.
    m_dYHeight = 10.0 - m_pProject->m_SideLower.GetExtents(false).bottom;
}

// Brings the first selected former to XOffsetMM: offset 10 and station 300 give -290, so x = 300
// lands at 10. If the first block is out of range, the plain offset is used.
double CSlotCutSheet::GetMachineOffsetX() const
{
    if (m_nFirstBlock < 0 || m_nFirstBlock >= GetFormerCount())
        return m_Settings.XOffsetMM;
    return m_Settings.XOffsetMM - GetFormerStation(m_nFirstBlock);
}

CPointListPoint CSlotCutSheet::ToMachinePoint(const CPointListPoint& p) const
{
    CPointListPoint q = p;
    q.x = ToMachineX(p.x);
    q.y = ToMachineY(p.y);
    // Marks the point as a connecting move; points along the slot get flag 0 from
    // AppendCurvePoints.
    q.flag = 1;
    return q;
}

// Uses the offsets directly and not ToMachineX and ToMachineY, so a class that overrides those
// must override this too if elements and points are to stay aligned.
void CSlotCutSheet::MoveToMachine(CElement& element) const
{
    element.Move(GetMachineOffsetX(), GetMachineOffsetY());
}

void CSlotCutSheet::ClearResults()
{
    m_BlockRegion.Clear(false, false);
    m_PlacedBlockRegion.Clear(false, false);
    m_PlacedBlockOutline.Clear(false, false);
    m_CarriagePath.RemoveAll();
}

void CSlotCutSheet::BuildBlockRegion()
{
    W = 0.0;
    const int n = GetFormerCount();
    const int first = std::clamp(m_nFirstBlock, 0, std::max(n - 1, 0));
    // The last block ends at the former after it, hence the + 1: blocks 1 to 2 need formers 1 to
    // 3.
    const int last = std::clamp(m_nLastBlock + 1, 0, n - 1);
    CElement outline;
    bool started = false;
    for (int i = first; i <= last; ++i) {
        const CDoubleRect box = GetFormerBox(i);
        if (!started)
            outline.MakePolyline(GetFormerStation(i), box.top);
        else
            outline.AddVertex(GetFormerStation(i), box.top);
        started = true;
        W = std::max(W, box.Width());
    }
    // The bottom edge is followed backwards, so that the outline goes round once without crossing
    // itself.
    for (int i = last; i >= first && started; --i)
        outline.AddVertex(GetFormerStation(i), GetFormerBox(i).bottom);
    if (started) {
        outline.CloseWithSegment();
        m_BlockRegion.MakeRegion(&outline, false, false, nullptr);
        m_BlockRegion.SetRegionFillColor(2);
        m_BlockRegion.SetRegionTransparency(80);
    }
    m_PlacedBlockRegion.Copy(m_BlockRegion);
    MoveToMachine(m_PlacedBlockRegion);
    m_PlacedBlockOutline.Copy(outline);
    MoveToMachine(m_PlacedBlockOutline);
    CDoubleRect placed;
    m_PlacedBlockRegion.GetBoundingRect(placed);
    Le = placed.Width();
    H = placed.Height();
    OY = placed.bottom;
    OX = m_Settings.XOffsetMM;
    // The widest former is centred between the carriages: a distance of 200 and W 120 leave 40 on
    // both sides.
    L = R = (m_Settings.DistanzaCarrelli_MM - W) * 0.5;
}

bool CSlotCutSheet::AppendCurvePoints(CElement& element, CPointList& path)
{
    return element.FlattenArcsToPoints(kChord, &path, 0);
}

void CSlotCutSheet::DrawPreview(CDDKCurves& list)
{
    list.RemoveAll();
    list.AddCopy(m_PlacedBlockRegion, -998);
    CDoubleRect r;
    m_PlacedBlockRegion.GetBoundingRect(r);
    CElement line;
    line.MakeSegment({0.0, 0.0}, {r.right + 10.0, 0.0}, 1);
    list.AddCopy(line, -998);
    line.MakeSegment({0.0, 0.0}, {0.0, r.top + 10.0}, 1);
    list.AddCopy(line, -998);
    const int n = GetFormerCount();
    // Only the formers between selected blocks are drawn; the two outer ones already bound the
    // region. Blocks 1 to 3 give lines at formers 2 and 3.
    for (int i = m_nFirstBlock + 1; i <= m_nLastBlock && i < n; ++i) {
        const CDoubleRect box = GetFormerBox(i);
        line.MakeSegment({GetFormerStation(i), box.top}, {GetFormerStation(i), box.bottom}, 1);
        line.SetColor(1);
        line.SetLineType(kDottedLine);
        MoveToMachine(line);
        list.AddCopy(line, -998);
    }
    // Fuselage height 0 lies at m_dYHeight on the machine, and r is already placed, so this line
    // is not moved.
    line.MakeSegment({r.right, m_dYHeight}, {r.left, m_dYHeight}, 1);
    line.SetColor(5);
    line.SetLineType(kDottedLine);
    list.AddCopy(line, -998);
    AddSlotToPreview(list);
    list.AddPolylinesFromPointList(m_CarriagePath, 3, 1);
}

CFoamCutValues CSlotCutSheet::GetCutValues() const
{
    CFoamCutValues v;
    v.D = m_Settings.DistanzaCarrelli_MM;
    v.MaxX = m_Settings.MaxXCarrello_MM;
    v.MaxY = m_Settings.MaxYCarrello_MM;
    // L to OY stem from the last BuildBlockRegion, while the carriage distance and limits above
    // are read from the settings at the time of the call.
    v.L = L;
    v.R = R;
    v.Le = Le;
    v.H = H;
    v.W = W;
    v.OX = OX;
    v.OY = OY;
    return v;
}

int CSlotCutSheet::SimulateCut()
{
    return CProgetto::SendCutToSimulator4(m_CarriagePath, m_CarriagePath, GetCutValues());
}

bool CSlotCutSheet::WriteSlotGCode(const std::string& path, CGCode4AxisDlg& settings, int target)
{
    // One path serves as both carriage paths and both face paths, since the two ends of the wire
    // move alike.
    return WriteFoamProgramFile(path, settings, target, GetCutValues(), m_pProject, m_CarriagePath,
                                m_CarriagePath, m_CarriagePath, m_CarriagePath, m_Settings.SpeedMM_Sec,
                                GetCutLabel());
}

bool CSlotCutSheet::WriteGCodeForMachineControl(const std::string& path)
{
    CGCode4AxisDlg settings;
    CProgetto::ApplyControllerGCodePreset(settings);
    return WriteSlotGCode(path, settings, kGCodeTargetStandard);
}

bool CSlotCutSheet::WriteGCodeForPlanetCnc(const std::string& path)
{
    CGCode4AxisDlg settings;
    CProgetto::ApplyControllerGCodePreset(settings);
    return WriteSlotGCode(path, settings, kGCodeTargetPlanetCnc);
}

bool CSlotCutSheet::WriteGmfcCut(const std::string& path, CGmfcCutDlg& settings)
{
    return settings.WriteGmfcCutFile(path, m_CarriagePath, m_CarriagePath);
}

bool CSlotCutSheet::CreateDxfFile()
{
    return WriteCarriagePathDxf(RememberedName(outDxf), m_CarriagePath, m_Settings.DxfType);
}

bool CSlotCutSheet::CreateDatFile()
{
    return WriteCarriagePathDat(RememberedName(outDat), m_CarriagePath);
}

bool CSlotCutSheet::CreateHpglFile()
{
    return WriteCarriagePathHpgl(RememberedName(outHpgl), m_CarriagePath);
}

bool CSlotCutSheet::ShowCutReport(int languageCode)
{
    CWaitCursor wait;
    CCutReportValues v;
    v.projectName = m_pProject->m_strName;
    for (int b = m_nFirstBlock; b <= m_nLastBlock; ++b)
        v.listRows.push_back(b);
    v.W = W;
    v.Le = Le;
    v.H = H;
    v.carriageDistance = m_Settings.DistanzaCarrelli_MM;
    v.maxX = m_Settings.MaxXCarrello_MM;
    v.maxY = m_Settings.MaxYCarrello_MM;
    v.L = v.R = (m_Settings.DistanzaCarrelli_MM - W) * 0.5;
    v.OX = m_Settings.XOffsetMM;
    v.OY = OY;
    // The :: is needed because the member of the same name hides the free function.
    return ::ShowCutReport(v, languageCode);
}

std::string& CSlotCutSheet::RememberedName(EOutput which)
{
    // Returns a reference into the wizard's storage, so a caller can replace the name. The default
    // is made only while the entry is empty; a later change of the project's name does not alter
    // it.
    std::string& name = RememberedNames()[which];
    if (name.empty())
        name = g_strDocumentsFolder + m_pProject->m_strName + kSuffixes[which];
    return name;
}

std::string CSlotCutSheet::ControllerFileName(int application)
{
    return application == 2 ? "GCodePlanetcnc.nc" : "GCodeDroskFoam.nc";
}
