// The toolpath record, its list and preset files.
#include "cam/records/Toolpath.h"

#include "cam/records/RecordFields.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/MessageService.h"
#include "core/NextRecordId.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The smallest toolpath record: version, empty name, kind, id, flag, count,
// a tool, eight doubles, two int32, a double, an int32 and a tool.
constexpr uint64_t kMinToolpathBytes =
    (4 + 5) + 4 + 16 + CTool::kMinRecordBytes + 84 + CTool::kMinRecordBytes;

// A depth within this of a whole number of steps takes no further pass.
constexpr double kPassEps = 1e-7;

} // namespace

// One field list serves the writer, the reader and the finite-number check, so its order is the
// stream order and a change here changes the file format. The kind must be set before the call,
// because it decides which fields follow. Fields of other kinds are neither stored nor checked,
// and keep their defaults in a record just read.
template <class Self, class Archive> void CToolpath::Parameters(Self& path, Archive& archive)
{
    for (auto* value : {&path.m_dStartDepth, &path.m_dFinalDepth, &path.m_dAllowance, &path.m_dTolerance,
                        &path.m_dSafeZ, &path.m_dHomeX, &path.m_dHomeY, &path.m_dHomeZ})
        archive(*value);
    if (path.m_nKind == TOOLPATH_CLEARING) {
        archive(path.m_nClearStrategy);
        archive(path.m_dClearParam);
    } else if (path.m_nKind == TOOLPATH_DRILLING) {
        archive(path.m_dDrillClearance);
        archive(path.m_bDrillPeck);
        archive(path.m_bDrillCentres);
        archive(path.m_bDrillVertices);
    }
}

// Unlike the clearing and drilling values, these are stored for every kind, whether or not
// pre-drilling is on.
template <class Self, class Archive> void CToolpath::PreDrilling(Self& path, Archive& archive)
{
    archive(path.m_bPreDrill);
    archive(path.m_bPreDrillBridges);
    archive(path.m_dPlungeClearance);
    archive(path.m_bPeckDrill);
}

// ReadRecord takes the fields in exactly this order: the main tool stands between the curve ids
// and the parameters, the pre-drilling tool ends the record.
int CToolpath::Write(CFile* file) const
{
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    out(m_strName);
    out(m_nKind);
    out(m_nId);
    out(m_bEnabled);
    out(uint32_t(m_curveIds.size()));
    for (uint32_t id : m_curveIds)
        out(id);
    m_tool.Write(file);
    Parameters(*this, out);
    PreDrilling(*this, out);
    m_preDrillTool.Write(file);
    return 1;
}

bool CToolpath::Read(CFile* file)
{
    return ReadRecord(file) == ERecordRead::ok;
}

// Fills a local toolpath and assigns it only at the end, so a failed or refused record leaves this
// one as it was.
ERecordRead CToolpath::ReadRecord(CFile* file, std::string* refusedName)
{
    try {
        if (!AcceptFormatVersion(file))
            return ERecordRead::failed;
        CToolpath read;
        CCamRecordReader in(file);
        in(read.m_strName);
        in(read.m_nKind);
        in(read.m_nId);
        in(read.m_bEnabled);
        const uint32_t count = ReadBoundedCount(file, 4);
        read.m_curveIds.resize(count);
        for (uint32_t& id : read.m_curveIds)
            in(id);
        // Only a failed tool ends the read here. After a refused one the remaining fields are
        // still read, so that the stream stands behind the record and a list can go on with the
        // next.
        const ERecordRead tool = read.m_tool.ReadRecord(file);
        if (tool == ERecordRead::failed)
            return tool;
        Parameters(read, in);
        PreDrilling(read, in);
        const ERecordRead preDrillTool = read.m_preDrillTool.ReadRecord(file);
        if (preDrillTool == ERecordRead::failed)
            return preDrillTool;
        if (tool == ERecordRead::refused || preDrillTool == ERecordRead::refused) {
            if (refusedName)
                *refusedName = read.m_strName;
            return ERecordRead::refused;
        }
        *this = std::move(read);
        return ERecordRead::ok;
    } catch (const CFileException&) {
        return ERecordRead::failed;
    }
}

bool CToolpath::IsMachinable() const
{
    CFiniteFieldCheck finite;
    Parameters(*this, finite);
    PreDrilling(*this, finite);
    if (!finite.Finite())
        return false;
    // The comparisons are negated so that a NaN fails them as well. That matters for the drilling
    // clearance below: it is tested for every kind, but the finite check visits it only for
    // drilling.
    for (double level : {m_dStartDepth, m_dFinalDepth, m_dAllowance})
        if (!(std::fabs(level) <= kMaxDepth))
            return false;
    for (double place : {m_dSafeZ, m_dHomeX, m_dHomeY, m_dHomeZ, m_dDrillClearance, m_dPlungeClearance})
        if (!(std::fabs(place) <= kMaxReach))
            return false;
    if (ClearanceBelowTop() || CutsWithImpossibleTool())
        return false;
    const double depth = m_dFinalDepth - m_dStartDepth;
    // Drilling without pecks plunges once, whatever the stepdown.
    const bool mainPasses = m_nKind != TOOLPATH_DRILLING || m_bDrillPeck;
    // A depth of 30 with a stepdown of 0.002 needs 15000 passes and is refused. The pre-drilling
    // tool has its own stepdown, which counts only when pre-drilling is on and pecks.
    if (mainPasses && PassCount(depth, m_tool.m_dStepDown) > kMaxPasses)
        return false;
    return !(m_bPreDrill && m_bPeckDrill && PassCount(depth, m_preDrillTool.m_dStepDown) > kMaxPasses);
}

bool CToolpath::ClearanceBelowTop() const
{
    return (m_nKind == TOOLPATH_DRILLING && m_dDrillClearance < 0) || (m_bPreDrill && m_dPlungeClearance < 0);
}

bool CToolpath::CutsWithImpossibleTool() const
{
    // A tool not chosen yet (a preset may be saved before) has no size.
    auto impossible = [](const CTool& tool) { return tool.IsDefined() && !tool.HasPossibleSize(); };
    return impossible(m_tool) || (m_bPreDrill && impossible(m_preDrillTool));
}

// Expects a toolpath that has already failed IsMachinable and does not test that itself. When
// several reasons apply, the first one tested here is named; the last message covers everything
// else, such as values that are not finite.
std::string CToolpath::LeftOutText(const std::string& path) const
{
    if (ClearanceBelowTop())
        return FormatC(LoadString(64980).c_str(), path.c_str(), m_strName.c_str());
    if (CutsWithImpossibleTool())
        return FormatC(LoadString(64981).c_str(), path.c_str(), m_strName.c_str(), int(CTool::kMaxSize));
    return FormatC(LoadString(64997).c_str(), path.c_str(), m_strName.c_str(), kMaxPasses);
}

// Depth 10 in steps of 3 gives n = 3 with 1 left over, so 4 passes; depth 9 gives 3.
int CToolpath::PassCount(double d, double step)
{
    if (!(d > kPassEps))
        return 0;
    // A step of 0 or below, or a NaN, means the whole depth in one pass.
    if (!(step > 0.0))
        return 1;
    const double q = d / step;
    // Capped before the cast, since a double beyond the int range has no defined conversion. The
    // cap leaves room for n + 1 and lies far above kMaxPasses, so IsMachinable refuses such a
    // depth.
    if (!(q < double(INT_MAX - 1)))
        return INT_MAX - 1;
    const int n = int(q);
    // Also makes up for a quotient rounded down: 0.3 / 0.1 comes out just under 3 and n is 2, but
    // the depth left over adds the third pass.
    return d - kPassEps > step * n ? n + 1 : n;
}

bool CToolpath::SaveToFile(const std::string& path) const
{
    return SaveRecordFile(path, [this](CFile* file) {
        RefuseUnstorable(file, IsMachinable());
        Write(file);
    });
}

// Reads into a local toolpath, so this one changes only when the preset both reads and can be
// machined. The stored id is taken over too; AddCopy and InsertCopyAt give their copies a fresh
// one.
bool CToolpath::LoadFromFile(const std::string& path)
{
    CToolpath read;
    if (!LoadRecordFile(path, [&read](CFile* file) { return read.Read(file); }))
        return false;
    if (!read.IsMachinable()) {
        AfxMessageBox(read.LeftOutText(path), MB_ICONERROR);
        return false;
    }
    *this = std::move(read);
    return true;
}

int CToolpath::IndexOfCurve(uint32_t id) const
{
    auto it = std::find(m_curveIds.begin(), m_curveIds.end(), id);
    return it == m_curveIds.end() ? -1 : int(it - m_curveIds.begin());
}

int CToolpath::CurveOrderDiffers(const std::vector<uint32_t>& ids) const
{
    return ids != m_curveIds ? 1 : 0;
}

int CToolpath::DefaultNameId(int32_t kind)
{
    switch (kind) {
    case TOOLPATH_PROFILE:
        return 64318;
    case TOOLPATH_CLEARING:
        return 64341;
    case TOOLPATH_ALONG_VECTOR:
        return 64395;
    case TOOLPATH_DRILLING:
        return 64347;
    default:
        return 0;
    }
}

std::string CToolpathList::NewName(int32_t kind) const
{
    int id = 64342;
    switch (kind) {
    case TOOLPATH_CLEARING:
        id = 64343;
        break;
    case TOOLPATH_ALONG_VECTOR:
        id = 64344;
        break;
    case TOOLPATH_DRILLING:
        id = 64348;
        break;
    default:
        break;
    }
    const std::string format = LoadString(id);
    // With three toolpaths the first number tried is 4; if one of them already bears that name, 5
    // is next.
    for (size_t number = size() + 1;; ++number) {
        std::string name = FormatC(format.c_str(), int(number));
        if (std::none_of(begin(), end(), [&](const auto& path) { return path->m_strName == name; }))
            return name;
    }
}

int CToolpath::OrderById(CDDKCurves*)
{
    if (m_curveIds.size() < 2)
        return 1;
    const std::vector<uint32_t> saved = m_curveIds;
    // Repeated selection of the smallest id, the first of equals first: a
    // stable sort gives the same order.
    std::stable_sort(m_curveIds.begin(), m_curveIds.end());
    return CurveOrderDiffers(saved) ? 0 : 2;
}

// --- the list ---

CToolpath* CToolpathList::AddNew()
{
    // The id is sought before anything is created, so a list with none left stays unchanged.
    const int id = NextId();
    if (id < 0)
        return nullptr;
    auto toolpath = std::make_unique<CToolpath>();
    toolpath->m_nId = id;
    push_back(std::move(toolpath));
    // The pointer stays good while the list grows or is reordered, because the list holds pointers
    // and not the toolpaths themselves.
    return back().get();
}

int CToolpathList::AddCopy(const CToolpath& toolpath)
{
    const int id = NextId();
    if (id < 0)
        return -1;
    auto copy = std::make_unique<CToolpath>(toolpath);
    // The copy carries its source's id, which would clash when the source is in this list.
    copy->m_nId = id;
    push_back(std::move(copy));
    return int(size()) - 1;
}

bool CToolpathList::InsertCopyAt(int index, const CToolpath& toolpath)
{
    const int id = NextId();
    if (id < 0)
        return false;
    auto copy = std::make_unique<CToolpath>(toolpath);
    copy->m_nId = id;
    InsertOrAppend(index, std::move(copy));
    return true;
}

int CToolpathList::GetMaxId() const
{
    // Starting from 0 keeps negative ids, such as the -1 of a new record, out of the result.
    int32_t highest = 0;
    for (const auto& toolpath : *this)
        highest = std::max(highest, toolpath->m_nId);
    return highest;
}

int CToolpathList::NextId() const
{
    const int id = NextRecordId(
        *this, GetMaxId(), [](const CToolpath& toolpath) { return toolpath.m_nId; }, CToolpath::kMaxId);
    return id > 0 ? id : -1;
}

// Works in three passes: settle who keeps an id, give ids to the rest in list order, then close
// the gaps. Stored ids 5, 5, 0, 2 become 5, 6, 7, 2, and the result is (5, 6), (0, 7). A stored id
// in a pair may still belong to the toolpath that kept it, or occur in several pairs, so it does
// not identify one toolpath.
std::vector<std::pair<int32_t, int32_t>> CToolpathList::GiveStageIds(std::vector<std::string>* leftOut)
{
    // The first toolpath holding a stage id keeps it; the ids given follow
    // the highest kept, then fill the gaps.
    std::vector<std::pair<int32_t, size_t>> byId;
    for (size_t i = 0; i < size(); ++i)
        if (CToolpath::IsStageId((*this)[i]->m_nId))
            byId.emplace_back((*this)[i]->m_nId, i);
    // Pairs sort by id and then by position, which puts the earliest holder first in each run of
    // equal ids.
    std::sort(byId.begin(), byId.end());
    std::vector<bool> keeps(size(), false);
    std::vector<int> used;
    for (size_t k = 0; k < byId.size(); ++k) {
        if (k > 0 && byId[k].first == byId[k - 1].first)
            continue;
        keeps[byId[k].second] = true;
        used.push_back(byId[k].first);
    }
    CFreeRecordIds freeIds(std::move(used), CToolpath::kMaxId);
    std::vector<std::pair<int32_t, int32_t>> changed;
    std::vector<bool> out(size(), false);
    for (size_t i = 0; i < size(); ++i) {
        if (keeps[i])
            continue;
        CToolpath& toolpath = *(*this)[i];
        const int id = freeIds.Next();
        if (id > 0) {
            changed.emplace_back(toolpath.m_nId, id);
            toolpath.m_nId = id;
            continue;
        }
        out[i] = true;
        changed.emplace_back(toolpath.m_nId, -1);
        if (leftOut)
            leftOut->push_back(toolpath.m_strName);
    }
    // Moves the remaining toolpaths forward in their order; the resize then drops the emptied
    // tail.
    size_t kept = 0;
    for (size_t i = 0; i < size(); ++i) {
        if (out[i])
            continue;
        if (kept != i)
            (*this)[kept] = std::move((*this)[i]);
        ++kept;
    }
    resize(kept);
    return changed;
}

// Ids can repeat between Read and GiveStageIds; the first match is returned then. The list still
// owns it.
CToolpath* CToolpathList::FindById(int32_t id) const
{
    for (const auto& toolpath : *this) {
        if (toolpath->m_nId == id)
            return toolpath.get();
    }
    return nullptr;
}

std::unique_ptr<CToolpath> CToolpathList::DetachAt(int index)
{
    if (index < 0 || index >= int(size()))
        return nullptr;
    // Ownership is taken before the erase, which then removes only an empty pointer.
    std::unique_ptr<CToolpath> taken = std::move((*this)[size_t(index)]);
    erase(begin() + index);
    return taken;
}

void CToolpathList::InsertOrAppend(int index, std::unique_ptr<CToolpath> toolpath)
{
    // The other methods follow every entry without a null test, so a null must not get in. The id
    // is left alone: a toolpath detached and put back keeps its own.
    if (!toolpath)
        return;
    if (index < 0 || index > int(size()))
        push_back(std::move(toolpath));
    else
        insert(begin() + index, std::move(toolpath));
}

int CToolpathList::Write(CFile* file) const
{
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    out(uint32_t(size()));
    for (const auto& toolpath : *this)
        toolpath->Write(file);
    return 1;
}

bool CToolpathList::Read(CFile* file, std::vector<std::string>* leftOut, uint32_t* counted)
{
    if (counted)
        *counted = 0;
    try {
        if (!AcceptFormatVersion(file))
            return false;
        clear();
        const uint32_t count = ReadUInt32LE(file);
        if (counted)
            *counted = count;
        // The count comes from the file and may be damaged, so no more room is reserved than the
        // remaining bytes could fill with the smallest records.
        reserve(size_t(std::min<uint64_t>(count, file->GetRemaining() / kMinToolpathBytes)));
        // Past the count, records are read on while the next bytes begin one.
        for (uint32_t i = 0; i < count || NextIsRecord(file); ++i) {
            // The stored id is kept as it stands: no fresh one is needed.
            auto toolpath = std::make_unique<CToolpath>();
            std::string name;
            // Remembered for the step back after a failure.
            const uint64_t start = file->GetPosition();
            const ERecordRead read = toolpath->ReadRecord(file, &name);
            if (read == ERecordRead::failed) {
                // What follows may still be read from the record's start: a
                // count one too large stops here, before the file's trailer.
                file->Seek(int64_t(start), CFile::begin);
                return false;
            }
            if (read == ERecordRead::ok)
                push_back(std::move(toolpath));
            else if (leftOut)
                leftOut->push_back(name);
        }
        // Also true when records were refused, so a caller learns of those only through leftOut.
        return true;
    } catch (const CFileException&) {
        // An exception after the clear leaves the new records read so far, not the old list.
        return false;
    }
}
