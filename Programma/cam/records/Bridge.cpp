// The bridge record and list: streams, selection and transforms.
#include "cam/records/Bridge.h"

#include "cam/records/RecordFields.h"
#include "core/DoubleRect.h"
#include "core/File.h"
#include "core/MioMemFile.h"

#include <cmath>
#include <vector>

CBridge::CBridge(const CPointListPoint& position, double length, double height, int32_t curveId)
    : m_pos(position), m_dLength(length), m_nCurveId(curveId), m_dHeight(height)
{
}

namespace {

// Running total for the thread of the bridges that list reads left out. It is not reset between
// reads, so the count for one load is the difference between LeftOutCount before and after it.
thread_local int g_leftOutBridges = 0;

} // namespace

bool CBridge::IsPlace(double x, double y)
{
    // NaN fails both comparisons, so it is no place, just as it is no size in IsSize.
    return std::fabs(x) <= kMaxPlace && std::fabs(y) <= kMaxPlace;
}

bool CBridge::IsSize(double value)
{
    return value >= 0.0 && value <= kMaxSize;
}

bool CBridge::IsStorable() const
{
    return IsPlace(m_pos.x, m_pos.y) && IsSize(m_dLength) && IsSize(m_dHeight);
}

bool CBridge::SetLength(double length)
{
    if (!IsSize(length))
        return false;
    m_dLength = length;
    return true;
}

int CBridge::Write(CFile* file) const
{
    RefuseUnstorable(file, IsStorable());
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    out(m_pos.x);
    out(m_pos.y);
    out(m_dLength);
    out(m_nCurveId);
    // A memory image carries the height and owner of each bridge. Elsewhere the list's single
    // height stands for them, written after the records.
    if (IsInMemoryImage(file)) {
        out(m_dHeight);
        out(m_nOwnerId);
    }
    return 1;
}

bool CBridge::Read(CFile* file)
{
    return ReadRecord(file) == ERecordRead::ok;
}

// Tells a stream that cannot be read on (failed) from a record that was read whole but holds
// values out of range (refused). After a refusal the stream stands at the next record, so a list
// can go on.
ERecordRead CBridge::ReadRecord(CFile* file)
{
    try {
        if (!AcceptFormatVersion(file))
            return ERecordRead::failed;
        // Reading goes into a copy, so this bridge stays as it was unless the whole record is
        // accepted. Fields the stream lacks keep their present values.
        CBridge read = *this;
        CCamRecordReader in(file);
        in(read.m_pos.x);
        in(read.m_pos.y);
        in(read.m_dLength);
        in(read.m_nCurveId);
        if (IsInMemoryImage(file)) {
            in(read.m_dHeight);
            in(read.m_nOwnerId);
        }
        if (!read.IsStorable())
            return ERecordRead::refused;
        *this = read;
        return ERecordRead::ok;
    } catch (const CFileException&) {
        return ERecordRead::failed;
    }
}

int CBridgeList::LeftOutCount()
{
    return g_leftOutBridges;
}

int CBridgeList::AddNew(const CPointListPoint& position, double length, double height, int32_t curveId)
{
    return AddCopy(CBridge(position, length, height, curveId));
}

// Returns the index of the new bridge, or -1 when its values cannot be stored. The list's height
// follows the bridge added last.
int CBridgeList::AddCopy(const CBridge& bridge)
{
    if (!bridge.IsStorable())
        return -1;
    push_back(std::make_unique<CBridge>(bridge));
    m_dHeight = bridge.m_dHeight;
    return int(size()) - 1;
}

bool CBridgeList::SetHeight(double height)
{
    if (!CBridge::IsSize(height))
        return false;
    m_dHeight = height;
    return true;
}

void CBridgeList::Assign(const CBridgeList& other, bool append)
{
    // Clearing first would otherwise empty the very list to be copied.
    if (&other == this)
        return;
    if (!append)
        clear();
    m_dHeight = other.m_dHeight;
    for (const auto& bridge : other)
        AddCopy(*bridge);
}

void CBridgeList::AppendFrom(CBridgeList& other, int32_t ownerId)
{
    // The count is fixed beforehand, so appending a list to itself copies each bridge once instead
    // of running on. The bridges of the other list are themselves given the new owner and height.
    const size_t count = other.size();
    for (size_t i = 0; i < count; ++i) {
        CBridge& bridge = *other[i];
        bridge.m_nOwnerId = ownerId;
        bridge.m_dHeight = other.m_dHeight;
        AddCopy(bridge);
    }
}

void CBridgeList::SelectAll(bool on)
{
    for (auto& bridge : *this)
        bridge->m_bSelected = on ? 1 : 0;
}

int CBridgeList::CountSelected() const
{
    int count = 0;
    for (const auto& bridge : *this)
        count += bridge->m_bSelected ? 1 : 0;
    return count;
}

void CBridgeList::SelectInWindow(const CPointListPoint& corner1, const CPointListPoint& corner2)
{
    CDoubleRect window;
    // Bridges inside are added to the selection; those outside keep their state.
    window.SetFromCorners(corner1, corner2);
    for (auto& bridge : *this) {
        if (window.ContainsPoint(bridge->m_pos.x, bridge->m_pos.y))
            bridge->m_bSelected = 1;
    }
}

int CBridgeList::PickNearest(double x, double y, double pickDistance, bool select, bool shift)
{
    int nearest = -1;
    // Also the farthest reach of a pick: a bridge at this distance or beyond is not found. Of
    // equally near ones the first in the list wins.
    double best = 99999.0;
    for (size_t i = 0; i < size(); ++i) {
        const double d = std::hypot((*this)[i]->m_pos.x - x, (*this)[i]->m_pos.y - y);
        if (d < best) {
            best = d;
            nearest = int(i);
        }
    }
    // A pick distance of zero or less sets no limit. With a limit of 2, a nearest bridge 3 away
    // gives -1 and no selection changes.
    if (pickDistance > 0 && pickDistance < best)
        return -1;
    if (nearest >= 0 && select) {
        CBridge& bridge = *(*this)[size_t(nearest)];
        // Shift toggles the bridge, a plain pick selects it; the other bridges are left as they
        // are.
        bridge.m_bSelected = shift ? uint8_t(!bridge.m_bSelected) : uint8_t(1);
    }
    return nearest;
}

void CBridgeList::Translate(double dx, double dy)
{
    for (auto& bridge : *this) {
        bridge->m_pos.x += dx;
        bridge->m_pos.y += dy;
        // A moved bridge no longer counts as lying on its curve: TakeNextOnCurve passes it over
        // until it is snapped again.
        bridge->m_bSnapped = 0;
    }
    DropUnplaced();
}

void CBridgeList::TransformPositions1(const CPointListPoint& centre, double angle)
{
    // Rotation about the centre by an angle in radians: a quarter turn about the origin takes (1,
    // 0) to (0, 1).
    const double c = std::cos(angle), s = std::sin(angle);
    for (auto& bridge : *this) {
        const double dx = bridge->m_pos.x - centre.x, dy = bridge->m_pos.y - centre.y;
        bridge->m_pos.x = centre.x + dx * c - dy * s;
        bridge->m_pos.y = centre.y + dx * s + dy * c;
        bridge->m_bSnapped = 0;
    }
    DropUnplaced();
}

void CBridgeList::TransformPositions2(const CPointListPoint& base, double factor)
{
    for (auto& bridge : *this) {
        // Scales the distance from the base: with base 10 and factor 2, an x of 12 becomes 14. The
        // bridge's length and height keep their size.
        bridge->m_pos.x = base.x + (bridge->m_pos.x - base.x) * factor;
        bridge->m_pos.y = base.y + (bridge->m_pos.y - base.y) * factor;
        bridge->m_bSnapped = 0;
    }
    DropUnplaced();
}

void CBridgeList::TransformPositions3(const CPointListPoint& p1, const CPointListPoint& p2)
{
    // Reflection in the line through p1 along u: p' = p1 + 2 (d.u) u - d.
    const double ux = p2.x - p1.x, uy = p2.y - p1.y;
    const double length2 = ux * ux + uy * uy;
    for (auto& bridge : *this) {
        // Two equal points give no line, so the positions stay, though the snap marks are still
        // cleared. For the line from (0, 0) to (2, 0), the point (3, 1) has k = 3 and goes to (3,
        // -1).
        if (length2 > 0) {
            const double dx = bridge->m_pos.x - p1.x, dy = bridge->m_pos.y - p1.y;
            const double k = 2 * (dx * ux + dy * uy) / length2;
            bridge->m_pos.x = p1.x + k * ux - dx;
            bridge->m_pos.y = p1.y + k * uy - dy;
        }
        bridge->m_bSnapped = 0;
    }
    DropUnplaced();
}

// Removes bridges whose place has gone out of range or become NaN, which could not be stored.
// Indexes and pointers taken before a transform may no longer hold after it.
void CBridgeList::DropUnplaced()
{
    std::erase_if(*this, [](const std::unique_ptr<CBridge>& bridge) {
        return !CBridge::IsPlace(bridge->m_pos.x, bridge->m_pos.y);
    });
}

void CBridgeList::ClearMarks()
{
    for (auto& bridge : *this)
        bridge->m_bSnapped = bridge->m_bUsed = 0;
}

void CBridgeList::ClearUsed()
{
    for (auto& bridge : *this)
        bridge->m_bUsed = 0;
}

// Hands out the snapped bridges of one piece in order of m_dParam, one for each call, and null
// when none is left. The used mark carries the progress, so ClearUsed must run before the piece is
// gone through again. The list still owns the bridge returned.
CBridge* CBridgeList::TakeNextOnCurve(int32_t pieceId)
{
    CBridge* next = nullptr;
    for (auto& bridge : *this) {
        if (bridge->m_bUsed || !bridge->m_bSnapped || bridge->m_nPieceId != pieceId)
            continue;
        if (!next || bridge->m_dParam < next->m_dParam)
            next = bridge.get();
    }
    if (next)
        next->m_bUsed = 1;
    return next;
}

int CBridgeList::Write(CFile* file) const
{
    RefuseUnstorable(file, CBridge::IsSize(m_dHeight));
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    out(uint32_t(size()));
    for (const auto& bridge : *this)
        bridge->Write(file);
    out(m_dHeight);
    return 1;
}

bool CBridgeList::Read(CFile* file)
{
    try {
        // A version that is not accepted leaves the list untouched. Any later failure returns
        // false with the list cleared or holding the bridges read so far.
        if (!AcceptFormatVersion(file))
            return false;
        clear();
        const uint32_t count = ReadBoundedCount(file, CBridge::kMinRecordBytes);
        for (uint32_t i = 0; i < count; ++i) {
            auto bridge = std::make_unique<CBridge>();
            const ERecordRead read = bridge->ReadRecord(file);
            if (read == ERecordRead::failed)
                return false;
            // A refused record is counted and the next one read; its bytes are already behind.
            if (read == ERecordRead::refused)
                ++g_leftOutBridges;
            else
                push_back(std::move(bridge));
        }
        CCamRecordReader in(file);
        double height = 0.0;
        in(height);
        // Without their height the bridges cannot be machined.
        if (!CBridge::IsSize(height)) {
            // The bridges already read are dropped and counted too: of five records, one refused
            // and then a bad height give 1 + 4 = 5. The list is left empty with the default
            // height, and the read still succeeds.
            g_leftOutBridges += int(size());
            clear();
            height = CBridgeList().m_dHeight;
        }
        m_dHeight = height;
        return true;
    } catch (const CFileException&) {
        return false;
    }
}
