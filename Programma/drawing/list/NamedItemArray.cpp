/*
 * Looks up, inserts, removes and stores block definitions in a vector ordered by name without
 * regard to case. Find, AddSorted and RemoveByName go through Search, so they work only while that
 * order holds. Read appends through AddNew and does no sorting, so the order in the file has to be
 * right already. The vector owns the definitions, and the raw pointers handed out die with their
 * entries.
 */
#include "drawing/list/NamedItemArray.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"

#include <strings.h>

namespace {

int CompareNoCase(const std::string& a, const std::string& b)
{
    int c = strcasecmp(a.c_str(), b.c_str());
    return (c > 0) - (c < 0);
}

} // namespace

CBlockDefinition* CNamedItemArray::Find(const std::string& name) const
{
    bool found = false;
    int index = Search(name, &found);
    return found ? (*this)[size_t(index)].get() : nullptr;
}

// On a miss the last probed entry decides the place: before it if the name sorts lower, otherwise
// after it. Among A, C, E a search for D probes C, then E, and returns 2. An empty list skips the
// loop and returns 0.
int CNamedItemArray::Search(const std::string& name, bool* found) const
{
    *found = false;
    int lo = 0, hi = GetCount() - 1;
    int probe = hi / 2;
    int last = 0;
    int cmp = -1;
    while (lo <= hi) {
        cmp = CompareNoCase(name, (*this)[size_t(probe)]->name);
        if (cmp == 0) {
            *found = true;
            return probe;
        }
        last = probe;
        if (cmp < 0)
            hi = probe - 1;
        else
            lo = probe + 1;
        probe = lo + (hi - lo) / 2;
    }
    return cmp < 0 ? last : last + 1;
}

CBlockDefinition* CNamedItemArray::AddSorted(CDDKCurves* holder, const std::string& name)
{
    bool found = false;
    int index = Search(name, &found);
    if (found)
        return nullptr;
    auto definition = std::make_unique<CBlockDefinition>(holder);
    CBlockDefinition* raw = definition.get();
    insert(begin() + index, std::move(definition));
    return raw;
}

CBlockDefinition* CNamedItemArray::AddNew(CDDKCurves* holder)
{
    push_back(std::make_unique<CBlockDefinition>(holder));
    return back().get();
}

int CNamedItemArray::RemoveByName(const std::string& name)
{
    bool found = false;
    int index = Search(name, &found);
    if (!found)
        return -1;
    erase(begin() + index);
    return index;
}

bool CNamedItemArray::Write(CFile* file, bool all)
{
    WriteLengthPrefixedString(file, kFormatVersion);
    // This pass uses the same condition as the writing loop below, so the stored count matches the
    // definitions that follow.
    int32_t count = 0;
    for (const auto& d : *this)
        count += all || !d->IsErased();
    WriteInt32LE(file, count);
    for (const auto& d : *this) {
        if (all || !d->IsErased())
            d->Write(file);
    }
    return true;
}

bool CNamedItemArray::Read(CFile* file, CDDKCurves* holder)
{
    // The version is checked before clear(), so a rejected record leaves the present definitions
    // alone.
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    clear();
    int32_t count = ReadInt32LE(file);
    if (count < 0)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    // A definition holds at least its version, name, flags, two bodies and
    // its fixed fields.
    RequireRemaining(file, uint64_t(count), 4 + 5 + 4 + 2 + 2 * (9 + 32 + 4) + 16 + 8 + 16 + 1 + 12 + 4 + 2);
    for (int32_t i = 0; i < count; ++i) {
        if (!AddNew(holder)->Read(file))
            return false;
    }
    return true;
}

int CNamedItemArray::UndoErase(int16_t group, const std::list<std::string>& names)
{
    int count = 0;
    for (const auto& d : *this) {
        // Group 5 turns marks of 5 into -5, and group -5 turns them back into 5. The named
        // definitions below get the same sign, whatever group their mark belongs to.
        if (d->eraseMark == group) {
            d->eraseMark = int16_t(-group);
            ++count;
        }
    }
    for (const std::string& name : names) {
        if (CBlockDefinition* d = Find(name)) {
            int16_t a = int16_t(std::abs(int(d->eraseMark)));
            d->eraseMark = (uint16_t(group) & 0x8000) ? a : int16_t(-a);
        }
    }
    return count + int(names.size());
}

void CNamedItemArray::CountLayerUse()
{
    for (const auto& d : *this) {
        d->content->CountLayerUse(false);
    }
}
