// The CAM drawing and its .mk2 file.
#include "drawing/files/CamDrawing.h"

#include "cam/records/RecordFields.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramContext.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>

namespace {

constexpr int kDamagedFile = 64990;
constexpr int kBridgesLeftOut = 64965;
constexpr int kToolpathsLeftOut = 64966;
constexpr int kToolpathCount = 64922;
constexpr int kMoreNotMachinable = 64969;
constexpr int kNoFreeId = 64968;
// Names listed in the message; the count tells the rest.
constexpr size_t kNamesShown = 20;
// Toolpaths that cannot be machined told with their own reasons; a count
// tells the rest.
constexpr size_t kReasonsShown = 5;

std::string ListedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        text += (i ? ", '" : "'") + names[i] + "'";
    if (names.size() > kNamesShown)
        text += ", ...";
    return text;
}

} // namespace

CCamDrawing::CCamDrawing() : m_dTolerance(ProgramContext().GeometricTolerance) {}

CCamDrawing::~CCamDrawing()
{
    // The backup worker reads this drawing's virtual functions: it ends first.
    WaitBackup();
}

CSortedStringArray& CCamDrawing::OpenChainList()
{
    static CSortedStringArray chain(true);
    return chain;
}

CSortedStringArray& CCamDrawing::ReportedChainList()
{
    static CSortedStringArray reported(true);
    return reported;
}

bool CCamDrawing::ReadStream(CFile* file, int elementFlag)
{
    if (!m_pCurves)
        m_pCurves = std::make_unique<CDDKCurves>();
    m_rasterBytes.clear();
    m_pRaster = QImage();
    m_strRasterFile.clear();
    m_toolpaths.clear();
    const int bridgesLeftOut = CBridgeList::LeftOutCount();
    std::vector<std::string> damage;
    std::vector<int32_t> doubtful;
    bool result = false;
    try {
        const std::string version = ReadFileMagic(file, "mk2V", kCamFileVersion);
        if (!version.empty()) {
            const CDoubleRect extents = ReadExtentsRecord(file);
            m_rcFileExtents = extents;
            m_bFileExtentsRead = 1;
            // Reading always sets the kernel to the drawing's size.
            const double l = ToleranceLength(extents);
            gk_set_tolerance_factor(l);
            gk_set_zero_tolerance(std::min(1e-8, ProgramContext().GeometricTolerance * 0.01 / l));
            bool body = false;
            result =
                m_settings.Read(file) && ((body = m_pCurves->Read(file, true, true, false, elementFlag)) ||
                                          m_pCurves->WasIncomplete());
            // A damaged element record was told: the elements before it are
            // kept, and the sections after them cannot be found.
            if (result && body)
                result = ReadRasterSection(file);
            if (result) {
                m_dStockWidth = m_settings.valueC;
                m_dStockDepth = m_settings.valueD;
                m_dStockThickness = m_settings.valueE;
                m_nZOrigin = m_settings.intValue;
                m_dTolerance = m_settings.tolerance;
                if (!GetElement1Extents(m_rcStock))
                    m_rcStock.SetNull();
            }
            if (result && body) {
                ReadSharedSections(file);
                ReadToolpathSection(file, damage, doubtful);
                if (CompareVersion(version, "V0.02") >= 0)
                    ReadTrailer(file, 5);
            }
        }
    } catch (const CFileException& e) {
        if (!result)
            ReportReadFailure(file, e);
    }
    // What was left out is told once, after whatever else the read told.
    if (const int bridges = CBridgeList::LeftOutCount() - bridgesLeftOut; bridges > 0)
        damage.push_back(FormatC(LoadString(kBridgesLeftOut).c_str(), file->GetFilePath().c_str(), bridges));
    if (!damage.empty()) {
        std::string text;
        for (const std::string& line : damage)
            text += (text.empty() ? "" : "\n") + line;
        AfxMessageBox(text, MB_ICONSTOP);
    }
    // Whatever failed, the toolpaths read so far keep only curves that exist,
    // and the curves only the stages of those toolpaths: a damaged toolpath
    // section or element list loses the others. Stages tagged with the
    // stored id of a toolpath left out or given another id, or with an id
    // given, may be another toolpath's: they are dropped and computed again
    // when needed, never machined for a toolpath they are not of.
    m_toolpaths.ApplyToCurves(m_pCurves.get());
    std::vector<int> codes, dropped;
    for (const auto& toolpath : m_toolpaths)
        codes.push_back(toolpath->m_nId);
    for (int32_t id : doubtful)
        dropped.push_back(-int(CElementAttachment::TagOf(id)));
    std::sort(codes.begin(), codes.end());
    std::sort(dropped.begin(), dropped.end());
    std::erase_if(codes,
                  [&dropped](int code) { return std::binary_search(dropped.begin(), dropped.end(), code); });
    for (CElement* element : *m_pCurves) {
        if (CElementAttachment* attachment = element->GetAttachment())
            for (int stage : {1, 2, 3})
                attachment->KeepItemsOf(stage, codes);
    }
    return result;
}

void CCamDrawing::ReadToolpathSection(CFile* file, std::vector<std::string>& damage,
                                      std::vector<int32_t>& doubtful)
{
    // A newer record is refused with its own message; damage is told by the
    // caller: the records refused for their values, by name, and a stream
    // that ends or breaks before the last record.
    const std::string path = file->GetFilePath();
    const int refused = RefusedVersionCount();
    std::vector<std::string> leftOut;
    uint32_t counted = 0;
    const bool whole = m_toolpaths.Read(file, &leftOut, &counted);
    if (!leftOut.empty())
        damage.push_back(FormatC(LoadString(kToolpathsLeftOut).c_str(), path.c_str(), int(leftOut.size()),
                                 ListedNames(leftOut).c_str()));
    // Every toolpath read whole is kept, whatever the count said.
    const uint64_t found = m_toolpaths.size() + leftOut.size();
    if (RefusedVersionCount() == refused && found != counted)
        damage.push_back(FormatC(LoadString(kToolpathCount).c_str(), path.c_str(),
                                 FormatC("%u", counted).c_str(), int(m_toolpaths.size())));
    else if (!whole && RefusedVersionCount() == refused)
        damage.push_back(FormatC(LoadString(kDamagedFile).c_str(), path.c_str()));
    // A toolpath whose values no machine can cut is left out, with why.
    size_t notMachinable = 0, kept = 0;
    for (size_t i = 0; i < m_toolpaths.size(); ++i) {
        const CToolpath& toolpath = *m_toolpaths[i];
        if (toolpath.IsMachinable(m_pCurves.get())) {
            if (kept != i)
                m_toolpaths[kept] = std::move(m_toolpaths[i]);
            ++kept;
            continue;
        }
        if (++notMachinable <= kReasonsShown)
            damage.push_back(toolpath.LeftOutText(path));
        doubtful.push_back(toolpath.m_nId);
    }
    m_toolpaths.resize(kept);
    if (notMachinable > kReasonsShown)
        damage.push_back(FormatC(LoadString(kMoreNotMachinable).c_str(), path.c_str(),
                                 int(notMachinable - kReasonsShown)));
    // Each toolpath gets an id its stages can be told by; beyond what ids
    // can tell apart, toolpaths are left out.
    std::vector<std::string> noId;
    for (const auto& [stored, given] : m_toolpaths.GiveStageIds(&noId)) {
        doubtful.push_back(stored);
        if (given > 0)
            doubtful.push_back(given);
    }
    if (!noId.empty())
        damage.push_back(FormatC(LoadString(kNoFreeId).c_str(), path.c_str(), int(CToolpath::kMaxId),
                                 int(noId.size()), ListedNames(noId).c_str()));
}

void CCamDrawing::WriteStream(CFile* file, bool showProgress)
{
    // A toolpath the reader would leave out is not written: the save fails
    // before anything is.
    for (const auto& toolpath : m_toolpaths)
        RefuseUnstorable(file, toolpath->IsMachinable(m_pCurves.get()));
    const char magic[9] = {'m', 'k', '2', 'V', '0', '.', '0', '2', '\0'};
    file->Write(magic, 9);
    m_pCurves->RecalcExtents(false);
    WriteExtentsRecord(file, m_pCurves->GetExtents(false));
    m_settings.valueC = m_dStockWidth;
    m_settings.valueD = m_dStockDepth;
    m_settings.valueE = m_dStockThickness;
    m_settings.intValue = m_nZOrigin;
    m_settings.tolerance = m_dTolerance;
    m_settings.Write(file);
    m_pCurves->Write(file, false, showProgress);
    WriteSharedSections(file);
    m_toolpaths.Write(file);
    WriteTrailer(file, 5);
}

std::string CCamDrawing::GetBackupPath() const
{
    std::string base = m_strPathName.empty() ? g_strUserDataFolder + "unnamed.mk2" : m_strPathName;
    const size_t dot = base.find_last_of('.');
    const size_t slash = base.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return base.substr(0, dot) + ".bck2";
}

std::string CCamDrawing::GetBackupTempPath() const
{
    const std::string target = GetBackupPath();
    return target.empty() ? target : target + ".temp";
}

void CCamDrawing::AdaptTolerances()
{
    if (!m_pCurves)
        return;
    const double l = ToleranceLength(m_pCurves->GetExtents(false));
    gk_set_tolerance_factor(2 * l);
    gk_set_zero_tolerance(std::min(1e-9, ProgramContext().GeometricTolerance * 0.01 / l));
}

void CCamDrawing::SetUndoAction(int code)
{
    const bool changed = !GetUndoState() || GetUndoState()->action != code;
    CCadDrawing::SetUndoAction(code);
    if (changed && code == UNDO_TOOLPATHS)
        GetUndoState()->SaveToolpaths(m_toolpaths);
}

void CCamDrawing::ShiftFrames(double dx, double dy)
{
    CCadDrawing::ShiftFrames(dx, dy);
    m_rcStock.Offset(dx, dy);
}

double CCamDrawing::FromUnits(double value, double scale) const
{
    return m_pCurves ? m_pCurves->FromUnits(value, scale) : 1.0;
}

bool CCamDrawing::GetElement1Extents(CDoubleRect& out) const
{
    CElement* stock = m_pCurves ? m_pCurves->FindById(1) : nullptr;
    if (!stock)
        return false;
    stock->GetBoundingRect(out);
    return true;
}

CPointListPoint CCamDrawing::GetOriginOffset() const
{
    CDoubleRect stock;
    if (!GetElement1Extents(stock))
        return CPointListPoint(0, 0, 1);
    return CPointListPoint(-stock.left, -stock.bottom, 1);
}

bool CCamDrawing::IsInches() const
{
    return m_pCurves && m_pCurves->IsInches();
}

int CCamDrawing::RecomputeToolpaths(int option)
{
    for (auto& toolpath : m_toolpaths) {
        toolpath->ComputeStage1(m_pCurves.get(), option != 0);
        toolpath->ComputeStage2(m_pCurves.get(), option != 0);
        toolpath->ComputeStage3(m_pCurves.get(), option != 0);
    }
    return 1;
}
