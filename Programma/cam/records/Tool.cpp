// The tool record, its list and the tool database files.
#include "cam/records/Tool.h"

#include "cam/records/RecordFields.h"
#include "core/File.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <cmath>

namespace {

constexpr double kMmToInch = 0.03937007874015748;

} // namespace

// The child list exists from the start, empty for a leaf: copying, writing and ClearCurrentFlags
// use m_pChildren without a null test.
CTool::CTool() : m_pChildren(std::make_unique<CToolList>()) {}

CTool::~CTool() = default;

// The list must be made before the assignment, which swaps the copied children into it.
CTool::CTool(const CTool& other) : m_pChildren(std::make_unique<CToolList>())
{
    *this = other;
}

// The order of the calls is the file format, shared by Write, Read and the finite check in
// HasStorableValues. Moving or inserting a field here makes existing files read wrongly.
template <class Self, class Archive> void CTool::Fields(Self& tool, Archive& archive)
{
    // The children's list stream sits between the flags and the number;
    // Write and Read walk it themselves.
    archive(tool.m_nNumber);
    archive(tool.m_nUnits);
    archive(tool.m_nRateUnits);
    for (auto* value :
         {&tool.m_dStepOver, &tool.m_dSpindleSpeed, &tool.m_dFeedRate, &tool.m_dPlungeRate, &tool.m_dStepDown,
          &tool.m_dDiameter, &tool.m_dTipRadius, &tool.m_dAngle, &tool.m_dFluteLength, &tool.m_dFlatRadius,
          &tool.m_dInnerDiameter, &tool.m_dStep, &tool.m_dHeight2, &tool.m_dMinorHeight, &tool.m_dReserved1})
        archive(*value);
    archive(tool.m_nReserved);
    archive(tool.m_dReserved2);
}

// Copies the whole subtree, so the two tools share no child afterwards.
CTool& CTool::operator=(const CTool& other)
{
    if (this == &other)
        return *this;
    m_strDescription = other.m_strDescription;
    m_strNotes = other.m_strNotes;
    m_nType = other.m_nType;
    m_bExpanded = other.m_bExpanded;
    m_bCurrent = other.m_bCurrent;
    // A copy first: the other tool may sit inside this one's subtree.
    CToolList children;
    children.Assign(*other.m_pChildren, false);
    // The old children now sit in the local list and live until the return. That keeps the other
    // tool valid for the lines below when it is one of them.
    m_pChildren->swap(children);
    m_nNumber = other.m_nNumber;
    m_nUnits = other.m_nUnits;
    m_nRateUnits = other.m_nRateUnits;
    m_dStepOver = other.m_dStepOver;
    m_dSpindleSpeed = other.m_dSpindleSpeed;
    m_dFeedRate = other.m_dFeedRate;
    m_dPlungeRate = other.m_dPlungeRate;
    m_dStepDown = other.m_dStepDown;
    m_dDiameter = other.m_dDiameter;
    m_dTipRadius = other.m_dTipRadius;
    m_dAngle = other.m_dAngle;
    m_dFluteLength = other.m_dFluteLength;
    m_dFlatRadius = other.m_dFlatRadius;
    m_dInnerDiameter = other.m_dInnerDiameter;
    m_dStep = other.m_dStep;
    m_dHeight2 = other.m_dHeight2;
    m_dMinorHeight = other.m_dMinorHeight;
    m_dReserved1 = other.m_dReserved1;
    m_nReserved = other.m_nReserved;
    m_dReserved2 = other.m_dReserved2;
    return *this;
}

// Compares what describes the tool itself; the expanded and current flags, the children and the
// reserved fields do not count.
bool CTool::IsEqual(const CTool& other) const
{
    if (m_strDescription != other.m_strDescription || m_strNotes != other.m_strNotes ||
        m_nType != other.m_nType || m_nNumber != other.m_nNumber || m_nUnits != other.m_nUnits ||
        m_nRateUnits != other.m_nRateUnits)
        return false;
    // The two arrays are compared index by index, so a field added to one must take the same place
    // in the other.
    const double mine[] = {m_dStepOver,      m_dSpindleSpeed, m_dFeedRate, m_dPlungeRate,  m_dStepDown,
                           m_dDiameter,      m_dTipRadius,    m_dAngle,    m_dFluteLength, m_dFlatRadius,
                           m_dInnerDiameter, m_dStep,         m_dHeight2,  m_dMinorHeight};
    const double theirs[] = {other.m_dStepOver,   other.m_dSpindleSpeed,  other.m_dFeedRate,
                             other.m_dPlungeRate, other.m_dStepDown,      other.m_dDiameter,
                             other.m_dTipRadius,  other.m_dAngle,         other.m_dFluteLength,
                             other.m_dFlatRadius, other.m_dInnerDiameter, other.m_dStep,
                             other.m_dHeight2,    other.m_dMinorHeight};
    for (size_t i = 0; i < std::size(mine); ++i) {
        // Differences up to 1e-7 count as equal: 6.0 matches 6.00000005 but not 6.000001. The
        // negated form makes a NaN unequal, even to another NaN.
        if (!(std::fabs(mine[i] - theirs[i]) <= 1e-7))
            return false;
    }
    return true;
}

// The diameter must be above 0, while the other sizes may be 0. The negated tests also turn down
// NaN, for which every comparison is false.
bool CTool::HasPossibleSize() const
{
    if (!(m_dDiameter > 0 && m_dDiameter <= kMaxSize))
        return false;
    for (double size : {m_dTipRadius, m_dFlatRadius, m_dInnerDiameter, m_dStep, m_dHeight2, m_dMinorHeight})
        if (!(size >= 0 && size <= kMaxSize))
            return false;
    return true;
}

// Looks at this tool's own reals only; each child is checked when its own record is written or
// read.
bool CTool::HasStorableValues() const
{
    CFiniteFieldCheck finite;
    Fields(*this, finite);
    return finite.Finite();
}

int CTool::Write(CFile* file) const
{
    return WriteAtDepth(file, 0);
}

int CTool::WriteAtDepth(CFile* file, int depth) const
{
    // Comes before the first byte of this record. The depth limit is the one ReadAtDepth applies,
    // so a tree nested too deeply for the reader is not saved to a file.
    RefuseUnstorable(file, depth <= kMaxDepth && HasStorableValues());
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    out(m_strDescription);
    out(m_strNotes);
    out(m_nType);
    out(m_bExpanded);
    out(m_bCurrent);
    // The list hands this depth on unchanged to its tools, so a root tool is at 0, its children at
    // 1 and theirs at 2.
    m_pChildren->WriteAtDepth(file, depth + 1);
    Fields(*this, out);
    return 1;
}

// Folds refused and failed into false; a caller that wants to go on past a refused record needs
// ReadRecord.
bool CTool::Read(CFile* file)
{
    return ReadRecord(file) == ERecordRead::ok;
}

ERecordRead CTool::ReadRecord(CFile* file)
{
    return ReadAtDepth(file, 0);
}

ERecordRead CTool::ReadAtDepth(CFile* file, int depth)
{
    // Bounds the recursion between tool and list, however deeply the stream nests its records.
    if (depth > kMaxDepth)
        return ERecordRead::failed;
    try {
        if (!AcceptFormatVersion(file))
            return ERecordRead::failed;
        // Read into a new node so that a damaged record changes nothing.
        CTool read;
        CCamRecordReader in(file);
        in(read.m_strDescription);
        in(read.m_strNotes);
        in(read.m_nType);
        in(read.m_bExpanded);
        in(read.m_bCurrent);
        const ERecordRead children = read.m_pChildren->ReadAtDepth(file, depth + 1);
        // After a failure the stream's position means nothing, so the fields below cannot be read.
        if (children == ERecordRead::failed)
            return children;
        // Read even when a child was refused, because these fields end the record and the next
        // tool starts behind them.
        Fields(read, in);
        // One refused child refuses its parent as well, and so on up to the tool at the top of the
        // branch.
        if (children == ERecordRead::refused || !read.HasStorableValues())
            return ERecordRead::refused;
        // The children are moved, not copied again.
        std::unique_ptr<CToolList> moved = std::move(read.m_pChildren);
        // The assignment below reads through this pointer, which the move left null; it copies an
        // empty list and the real children are put in after it.
        read.m_pChildren = std::make_unique<CToolList>();
        *this = read;
        m_pChildren = std::move(moved);
        return ERecordRead::ok;
    } catch (const CFileException&) {
        return ERecordRead::failed;
    }
}

double CTool::ToToolUnits(double mm) const
{
    // Unit 1 is inches: 25.4 mm gives 1. Any other value leaves the millimetres as they are.
    return m_nUnits == 1 ? mm * kMmToInch : mm;
}

double CTool::FromToolUnits(double value) const
{
    return m_nUnits == 1 ? value * 25.4 : value;
}

double CTool::RateToToolUnits(double mmPerSecond) const
{
    // Indexed by m_nRateUnits, independently of m_nUnits. With index 1, 10 mm/s becomes 600 per
    // minute.
    static const double factors[] = {
        1.0, 60.0, 0.06, 0.03937007874015748, 2.3622047244094486, 0.19685039370078738};
    return m_nRateUnits >= 0 && m_nRateUnits < 6 ? mmPerSecond * factors[m_nRateUnits] : mmPerSecond;
}

double CTool::RateFromToolUnits(double value) const
{
    // The reciprocals of the table in RateToToolUnits, in the same order: with index 1, 600 comes
    // back as 10. Both methods pass a value through unchanged for an index outside 0 to 5, so the
    // round trip still holds.
    static const double factors[] = {1.0,  0.016666666666666666, 16.666666666666668,
                                     25.4, 0.4233333333333333,   5.08};
    return m_nRateUnits >= 0 && m_nRateUnits < 6 ? value * factors[m_nRateUnits] : value;
}

void CTool::ClearCurrentFlags()
{
    m_bCurrent = 0;
    m_pChildren->ClearCurrentFlags();
}

int CTool::TypeNameId(int32_t type)
{
    // Relies on the name strings having consecutive ids in the order of the type values; 0 stands
    // for an unknown type.
    return type >= 0 && type < TOOL_TYPE_COUNT ? 64281 + type : 0;
}

// --- the list ---

CTool* CToolList::AddNew()
{
    // The list owns the tool. The returned pointer survives growth of the vector, which moves only
    // the unique_ptrs, but not the tool's removal.
    push_back(std::make_unique<CTool>());
    return back().get();
}

int CToolList::AddCopy(const CTool& tool)
{
    push_back(std::make_unique<CTool>(tool));
    return int(size()) - 1;
}

void CToolList::DeleteAt(int index)
{
    // An index out of range is ignored; a valid one destroys the tool together with its subtree.
    if (index >= 0 && index < int(size()))
        erase(begin() + index);
}

void CToolList::Assign(const CToolList& other, bool append)
{
    if (&other == this) {
        if (append) {
            // Appending a list to itself goes through a copy, since push_back while iterating the
            // same vector would invalidate the iterators. A list of A, B becomes A, B, A, B.
            CToolList copy;
            copy.Assign(other, false);
            for (auto& tool : copy)
                push_back(std::move(tool));
        }
        // Without append nothing is left to do, and the clear below would destroy the source.
        return;
    }
    if (!append)
        clear();
    for (const auto& tool : other)
        AddCopy(*tool);
}

int CToolList::Write(CFile* file) const
{
    return WriteAtDepth(file, 0);
}

int CToolList::WriteAtDepth(CFile* file, int depth) const
{
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    out(uint32_t(size()));
    for (const auto& tool : *this)
        tool->WriteAtDepth(file, depth);
    return 1;
}

bool CToolList::Read(CFile* file)
{
    return ReadAtDepth(file, 0) == ERecordRead::ok;
}

ERecordRead CToolList::ReadAtDepth(CFile* file, int depth)
{
    try {
        if (!AcceptFormatVersion(file))
            return ERecordRead::failed;
        // Only after the version is accepted, so a newer version leaves the list as it was. A
        // later failure keeps the tools read up to then.
        clear();
        const uint32_t count = ReadBoundedCount(file, CTool::kMinRecordBytes);
        ERecordRead result = ERecordRead::ok;
        for (uint32_t i = 0; i < count; ++i) {
            auto tool = std::make_unique<CTool>();
            const ERecordRead read = tool->ReadAtDepth(file, depth);
            if (read == ERecordRead::failed)
                return read;
            // The stream stands at the end of the refused record, so the loop goes on. If the
            // second of three tools is refused, the list holds the first and third and the result
            // is still refused.
            if (read == ERecordRead::refused)
                result = read;
            else
                push_back(std::move(tool));
        }
        return result;
    } catch (const CFileException&) {
        return ERecordRead::failed;
    }
}

bool CToolList::SaveToFile(const std::string& path) const
{
    // Write's return value is dropped because it is constant; a failure arrives as a
    // CFileException, which SaveRecordFile reports.
    return SaveRecordFile(path, [this](CFile* file) { Write(file); });
}

namespace {

// Takes out of the tree every tool of no possible size, with its subtree;
// counts them and names the first in tree order.
void LeaveOutImpossibleTools(CToolList& list, int& count, std::string& first)
{
    CToolList kept;
    for (auto& tool : list) {
        // A tool for which IsDefined is false stays whatever its sizes, and its children are still
        // examined.
        if (tool->IsDefined() && !tool->HasPossibleSize()) {
            // Tools below a removed one are not counted separately, as the walk does not enter its
            // subtree.
            if (count++ == 0)
                first = tool->m_strDescription;
            continue;
        }
        LeaveOutImpossibleTools(*tool->m_pChildren, count, first);
        kept.push_back(std::move(tool));
    }
    // Moved tools left null pointers in the old vector; the swap puts the complete one in place,
    // and the removed tools are destroyed with the other on return.
    list.swap(kept);
}

} // namespace

bool CToolList::LoadFromFile(const std::string& path)
{
    // Filled apart from this list, which therefore keeps its tools when the load fails. Read also
    // gives false for a single refused tool, so such a file is not loaded at all.
    CToolList read;
    if (!LoadRecordFile(path, [&read](CFile* file) { return read.Read(file); }))
        return false;
    int count = 0;
    std::string first;
    LeaveOutImpossibleTools(read, count, first);
    if (count > 0)
        AfxMessageBox(
            FormatC(LoadString(64986).c_str(), path.c_str(), count, first.c_str(), int(CTool::kMaxSize)),
            MB_ICONERROR);
    swap(read);
    return true;
}

void CToolList::ClearCurrentFlags()
{
    // Together with CTool::ClearCurrentFlags this walks the whole tree, not just the top level.
    for (auto& tool : *this)
        tool->ClearCurrentFlags();
}
