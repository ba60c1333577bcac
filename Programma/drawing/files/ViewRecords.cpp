/*
 * Keeps the windows a view has shown, a table of windows saved by name, and a cache of point
 * pairs. Adding to the history and stepping back through it both rest on IsSameView, which has a
 * tolerance, so small pans leave no record. The named table is stored as a version string, a
 * count, then name and rectangle pairs.
 */
#include "drawing/files/ViewRecords.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"

#include <algorithm>
#include <cmath>

namespace {
// Push tests the size before it adds, so 100 records still grow to 101; from then on each added
// view drops the oldest.
constexpr size_t kMaxHistory = 100;
}

bool CViewRecord::IsSameView(const CViewRecord& other) const
{
    const CDoubleRect& a = rect;
    const CDoubleRect& b = other.rect;
    // A pan counts on two edges: a 100 by 50 window shifted sideways by 2 gives d = 4 and 4 / 100
    // = 0.04, the same view; shifted by 3 it gives 0.06, another view.
    double d = std::fabs(b.top - a.top) + std::fabs(b.right - a.right) + std::fabs(b.bottom - a.bottom) +
               std::fabs(b.left - a.left);
    if (d < 1e-7)
        return true;
    double s =
        std::max({std::fabs(b.Width()), std::fabs(b.Height()), std::fabs(a.Width()), std::fabs(a.Height())});
    // Two windows without measurable size count as the same, which also keeps s = 0 out of the
    // division.
    return !(s >= 1e-7 && d / s >= 0.05);
}

bool CViewHistory::Push(const CDoubleRect& rect)
{
    CViewRecord record;
    record.Init(rect);
    if (!m_records.empty() && m_records.front().IsSameView(record))
        return false;
    if (m_records.size() > kMaxHistory)
        m_records.pop_back();
    m_records.push_front(record);
    return true;
}

bool CViewHistory::PopPrevious(CViewRecord current, CViewRecord& out)
{
    while (!m_records.empty()) {
        // Written before the test, so after a false result out may hold a dropped window.
        out.rect = m_records.front().rect;
        if (!current.IsSameView(m_records.front()))
            return true;
        m_records.pop_front();
    }
    return false;
}

bool CNamedViewMap::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, int32_t(m_views.size()));
    for (const auto& [name, record] : m_views) {
        WriteLengthPrefixedString(file, name);
        record.rect.Write(file);
    }
    return true;
}

bool CNamedViewMap::Read(CFile* file)
{
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    int32_t count = ReadInt32LE(file);
    // A name's length and a rectangle at the least.
    RequireRemaining(file, uint64_t(std::max(count, 0)), 4 + 32);
    for (int32_t i = 0; i < count; ++i) {
        std::string name = ReadRecordString(file);
        CDoubleRect rect;
        rect.Read(file);
        // Adds to the views already held; a repeated name takes the later rectangle.
        SetView(name, rect);
    }
    return true;
}

void CNamedViewMap::SetView(const std::string& name, const CDoubleRect& rect)
{
    m_views[name].Init(rect);
}

const CViewRecord* CNamedViewMap::Find(const std::string& name) const
{
    auto it = m_views.find(name);
    return it == m_views.end() ? nullptr : &it->second;
}

void CPointCache::AddSlot()
{
    // The four arrays grow together so that current indexes them all; it must name an existing
    // slot.
    done1.push_back(0);
    done2.push_back(0);
    points1.push_back({0.0, 0.0, 1});
    points2.push_back({0.0, 0.0, 1});
}

void CPointCache::RemoveAll()
{
    done1.clear();
    done2.clear();
    points1.clear();
    points2.clear();
}

CPointListPoint CPointCache::GetFirstPoint(int& stored) const
{
    stored = int(done1[size_t(current)]);
    return points1[size_t(current)];
}

void CPointCache::SetFirstStored()
{
    done1[size_t(current)] = 1;
}

CPointListPoint CPointCache::GetSecondPoint(int& stored) const
{
    stored = int(done2[size_t(current)]);
    return points2[size_t(current)];
}

void CPointCache::SetSecondStored()
{
    done2[size_t(current)] = 1;
}
